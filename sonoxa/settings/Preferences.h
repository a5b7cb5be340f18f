#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sonoxa/settings/OutputFormats.h"

namespace sonoxa {

// What a batch does with a target that exists already (EXISTINGTARGET).
enum class ExistingTarget {
    Replace = 0,  // converted again over it
    Skip = 1,     // left as it is when it is whole; converted again when it is cut short
    Rename = 2,   // the new one takes the next free "name (2).ext"
};

// Whether a batch writes ReplayGain tags (REPLAYGAIN): each song's own gain, or with the gain
// of the album it belongs to as well.
enum class ReplayGain {
    None = 0,
    Track = 1,
    Album = 2,
};

// A target beside the first five: its folder, format entry, quality on its own scale and the
// pattern its files are named by (empty: after their songs).
struct TargetSettings {
    std::string folder;
    int format = 0;
    int quality = 0;
    std::string namePattern;
};
// Its settings before sonoxa.ini says otherwise: the quality its scale defaults to.
TargetSettings targetDefaults(TargetType target);

// The converter's settings from "sonoxa.ini", read once at start-up and kept for the run.
// Owned by the GUI thread; workers get copies of what a batch needs.
struct Preferences {
    std::string outWavPath, outMp3Path, outRaPath, outWmaPath, outDacPath;
    int outWavFormat = 4;
    int outMp3Format = 4;
    int outRaFormat = 4;
    int outWmaFormat = 4;
    int outDacFormat = 4;
    int fileNameStyle = 0;
    std::string fixedName;
    std::string autoPrefixName;
    std::string outputPath;
    bool isOutputExe = false;
    bool isShellMenu = true;
    bool isAutoPlay = false;
    bool isP4 = false;
    bool isMultiThread = true;
    int multiThreadNum = 5;
    bool isSearchHd = true;
    std::string searchFavourFolder;
    int raAudiences = 18;
    int raAudioContent = 1;
    std::string outWmaProfile;
    ExistingTarget existingTarget = ExistingTarget::Replace;
    ReplayGain replayGain = ReplayGain::None;
    TargetSettings flac = targetDefaults(TargetType::Flac);
    TargetSettings alac = targetDefaults(TargetType::Alac);
    TargetSettings opus = targetDefaults(TargetType::Opus);
    TargetSettings vorbis = targetDefaults(TargetType::Vorbis);
    TargetSettings aac = targetDefaults(TargetType::Aac);
    // MP3 in VBR at LAME's -V; none: the format entry's constant bit rate.
    std::optional<int> mp3Vbr;

    // The settings of a target beside the first five; null for the five.
    const TargetSettings* scaledSettings(TargetType target) const;
    TargetSettings* scaledSettings(TargetType target);

    // The folder setting and the stored format index of a target.
    const std::string& outputFolder(TargetType target) const;
    std::string& outputFolder(TargetType target);
    int formatIndex(TargetType target) const;
    int& formatIndex(TargetType target);
};

}  // namespace sonoxa
