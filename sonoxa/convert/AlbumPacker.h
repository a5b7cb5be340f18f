#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "sonoxa/convert/AlbumContents.h"

namespace sonoxa {

// Everything a build needs, taken on the GUI thread when the batch ended, so the build's
// thread reads nothing the window owns.
struct AlbumJob {
    std::filesystem::path stub;
    std::filesystem::path output;
    std::vector<AlbumFile> songs;
    std::vector<AlbumFile> playerFiles;
    std::string description;
};

struct AlbumOutcome {
    enum class Result {
        Built,
        SongMissing,        // a converted song cannot be found
        PlayerFileMissing,  // a file of the player is not installed
        Failed,             // the stub, a read or a write
        Stopped,
    };
    Result result = Result::Failed;
    std::filesystem::path output;
    // What failed, for the log: the file and the reason.
    std::string detail;
};

// Writes the album: the stub, each file followed by its record, the count and the marker,
// under a temporary name beside the output, made executable and renamed onto it when
// complete, so a failed or stopped build leaves any earlier album as it was. Files are copied
// through one buffer; each must hold the size it had when its copy began. `stop` is looked at
// between chunks.
AlbumOutcome packAlbum(const AlbumJob& job, const std::atomic<bool>& stop);

}  // namespace sonoxa
