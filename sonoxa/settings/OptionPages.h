#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

// Keys of the PREFERENCE section with their new texts: what one save writes, at once.
using PreferenceWrites = std::vector<std::pair<std::string, std::string>>;

// Writes the keys into the settings file in one atomic replace; every other byte stays. Values
// are written so they read back as they are (outer blanks and quotes kept, line breaks as
// blanks). False when the file could not be written, which leaves it as it was.
bool writePreferences(const std::filesystem::path& iniPath, const PreferenceWrites& writes);

// What the General page shows.
struct GeneralPage {
    bool outputExe = false;
    bool shellMenu = false;
    bool autoPlay = false;
    bool p4 = false;
    bool p4Available = true;  // the processor has SSE2
    bool multiThread = false;
    int threadItem = 0;  // 0 ... 4 for "  1" ... "  5"
    bool searchHd = true;
    std::string favouriteFolder;
    ReplayGain replayGain = ReplayGain::None;
};

// Whether this processor runs SSE2, which "P4 Optimized" asks for.
bool processorHasSse2();

GeneralPage openGeneralPage(const Preferences& preferences, bool sse2);
// The page into the preferences; the keys to write. Every save stores a folder as typed and
// keeps in the preferences what LoadPreferences reads from that text ("~" expanded), so a
// folder means the same now as after the next start.
PreferenceWrites saveGeneralPage(const GeneralPage& page, Preferences& preferences);

// What a format page shows: the format list's choice and the output folder.
struct FormatPage {
    TargetType target = TargetType::Wav;
    int format = 0;
    std::string folder;
};

FormatPage openFormatPage(const Preferences& preferences, TargetType target);
// Format and folder when they changed; folders compare case-sensitively, as Linux names do.
PreferenceWrites saveFormatPage(const FormatPage& page, Preferences& preferences);

// A page of a target beside the first five: its format page, its quality on the target's
// scale (unused for ALAC) and the pattern its files are named by (empty: after their songs).
struct ScaledPage {
    FormatPage format;
    int quality = 0;
    std::string namePattern;
};
ScaledPage openScaledPage(const Preferences& preferences, TargetType target);
// Format, folder, quality (kept inside its scale) and pattern where they changed. The caller
// checks the pattern first.
PreferenceWrites saveScaledPage(const ScaledPage& page, Preferences& preferences);

// The Mp3 page's addition: VBR at LAME's -V (kept inside its scale), or none for the format
// entry's constant bit rate; the key when it changed.
PreferenceWrites saveMp3Vbr(std::optional<int> vbr, Preferences& preferences);

// The Ra page's additions: the target audiences' bits and the audio content.
inline constexpr std::array<int, 6> kRaAudienceBits = {1, 2, 4, 8, 16, 32};
struct RaPage {
    std::array<bool, 6> audiences{};
    int content = 0;  // 0 Voice, 1 with background music, 2 Music, 3 Stereo music
};
RaPage openRaPage(const Preferences& preferences);
PreferenceWrites saveRaPage(const RaPage& page, Preferences& preferences);

// The WMA encoder's profiles: audio only, each named with the bit rate it asks for.
std::vector<std::string> wmaProfiles();
// The bit rate a profile name asks for: the number after its first '(' mapped as the
// estimate maps it (56 gives 32), 128 for any other.
int wmaProfileBitRate(const std::string& profile);
// The profile to select: the stored one, compared without regard to case, else the first.
int wmaProfileIndex(const std::vector<std::string>& profiles, const std::string& stored);
// The profile when it is not empty and differs from the stored one.
PreferenceWrites saveWmaProfile(const std::string& profile, Preferences& preferences);

// "OutPut exe File Name": how self-playing albums are named.
struct ExeNameChoice {
    int style = 0;  // 0 ask, 1 fixed name, 2 automatic name
    std::string fixedName;
    std::string autoPrefix;
    std::string outputPath;
};
ExeNameChoice openExeName(const Preferences& preferences);
// The message that keeps the dialog open ("Please specify a file name" or "Please specify an
// auto name prefix"), or none.
std::optional<std::string> checkExeName(const ExeNameChoice& choice);
// The choice into the preferences; the four keys. Only for a choice that passed its check.
PreferenceWrites saveExeName(const ExeNameChoice& choice, Preferences& preferences);

}  // namespace sonoxa
