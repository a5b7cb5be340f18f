#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/cue/CueSheet.h"
#include "common/cue/CueTracks.h"

namespace cue {

// One track of a disc, cut from its image.
struct DiscTrack {
    int number = 0;
    std::filesystem::path image{};
    std::int64_t start = 0;  // samples of the image
    std::int64_t end = 0;
    // The last track of its image runs to whatever the image decodes to, so the tracks end to
    // end are the image whatever its declared length says.
    bool toImageEnd = false;
    int sampleRate = 0;
    std::int64_t imageSamples = 0;
    CueTrackTags tags{};

    double seconds() const { return static_cast<double>(end - start) / sampleRate; }
    // The track's share of its image's bytes; 0 when the image cannot be measured.
    std::uintmax_t bytes() const;
};

struct CueDisc {
    std::vector<DiscTrack> tracks{};  // none with `error`
    std::string error{};
    bool carriesNoSheet = false;  // an audio file without a CUESHEET tag: a song of its own
};

// Whether the file is a cue sheet by its name.
bool isCueSheetName(const std::filesystem::path& path);

// The tracks of a cue sheet, or of an audio file that carries its sheet in a CUESHEET tag (all
// of whose FILE lines are then the file itself). Images are resolved by resolveCueFile and
// their lengths read from their headers; a sheet that cannot be read or cut from its images is
// refused with the reason, naming the file.
CueDisc openCueDisc(const std::filesystem::path& path, bool chineseLocale,
                    bool keepHiddenPregap = false);

struct OpenedTrack {
    std::optional<DiscTrack> track{};  // none with `error`
    std::string error{};
};
// The track a track path names (cueTrackRef), its disc opened for it.
OpenedTrack openCueTrack(std::string_view path, bool chineseLocale);

// The bytes of a song path: a file's size, or a track's share of its image's; 0 when unknown.
std::uintmax_t songBytes(const std::string& path);

// A track's place in the song lists and the jobs: "<disc>/<NN - Title>". The disc is a regular
// file, so no file can have that path; the name is the track's row name.
std::string cueTrackPath(const std::filesystem::path& disc, const DiscTrack& track);
// "03 - Title" ("03 - Track 03" without one); '/' in a title becomes '_'.
std::string cueTrackName(const DiscTrack& track);

struct CueTrackRef {
    std::filesystem::path disc{};
    int number = 0;
};
// The disc and track a track path names; none for any other path.
std::optional<CueTrackRef> cueTrackRef(std::string_view path);

}  // namespace cue
