#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/abi/TargetType.h"

namespace sonoxa {

struct Preferences;

// A file to pack and the name its record gives it.
struct AlbumFile {
    std::string recordName;
    std::filesystem::path source;
};

// Whether the album player plays the target's files: WAV, MP3 and WMA by its own decoder, DAC
// by the one an album carries. RA albums are never made (no RA decoder to carry), nor are
// albums of the targets beside the first five, which no album decoder reads.
bool albumPlayerPlays(TargetType target);

// The album player's files for a target, relative to the application folder, in packing
// order; empty for a target no album carries.
std::vector<std::filesystem::path> albumPlayerFiles(TargetType target);

// Record names for the converted files' names, in order: each cut to what a record holds at a
// character boundary, keeping its extension, made one the stub and the player take ('/' and
// control characters as '_', no blank at either end), and made distinct from the others and
// from `taken` without regard to ASCII case (" (2)" before the extension), so no two unpack
// onto one file.
std::vector<std::string> albumRecordNames(const std::vector<std::string>& fileNames,
                                          const std::vector<std::string>& taken);

// One song of the description: the row it came from and its record's name.
struct AlbumSong {
    int row = 0;
    std::string recordName;
};

// The description the player reads: the marker line, [Info] with the type and the list's
// row count, then [Song<row>] Name=<record name> for each packed row. CR LF lines.
std::string albumDescription(std::string_view type, int rowCount,
                             const std::vector<AlbumSong>& songs);

// Where an album goes by the name style (1 fixed, 2 automatic; others have no path here): in
// OUTPUTPATH when it is a folder, else in `documents`. The automatic counter lives for the run
// and passes over names that exist, so an earlier run's album is never replaced.
std::optional<std::filesystem::path> albumOutputPath(const Preferences& preferences,
                                                     const std::filesystem::path& documents,
                                                     int& counter);

}  // namespace sonoxa
