#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cue {

// CD frames: a cue sheet's positions count 75 to a second.
constexpr std::int64_t kCueFramesPerSecond = 75;
constexpr std::size_t kCueMaxBytes = std::size_t{1} << 20;
constexpr int kCueMaxTracks = 99;
constexpr std::size_t kCueMaxFiles = 99;

struct CueTexts {
    std::string title{};
    std::string performer{};
    std::string songwriter{};
};

struct CueFile {
    std::string name{};  // as the sheet spells it; not yet resolved against any folder
    std::string type{};  // WAVE, MP3, AIFF, BINARY...
};

// A position in one of the sheet's files.
struct CueIndex {
    std::size_t file = 0;
    std::int64_t frame = 0;
};

struct CueTrack {
    int number = 0;
    std::string type{};  // AUDIO, MODE1/2352...
    CueTexts texts{};
    std::string isrc{};
    std::optional<CueIndex> pregap{};  // INDEX 00
    CueIndex start{};                  // INDEX 01
};

struct CueSheet {
    CueTexts texts{};
    std::string date{};
    std::string genre{};
    std::string catalog{};
    std::vector<CueFile> files{};
    std::vector<CueTrack> tracks{};  // numbered one after another, each with its INDEX 01
};

struct CueParse {
    std::optional<CueSheet> sheet{};
    std::string error{};  // why the sheet was refused, with `line` (0: the sheet as a whole)
    int line = 0;
};

// A cue sheet's bytes: UTF-8 with or without a BOM, UTF-16 with a BOM, else read as the song
// lists read texts that are not UTF-8 (GBK in a Chinese locale, else Latin-1). Keywords are
// case-blind, unknown commands passed over; a sheet whose tracks or positions cannot be cut
// from its files is refused.
CueParse parseCueSheet(std::string_view bytes, bool chineseLocale);

}  // namespace cue
