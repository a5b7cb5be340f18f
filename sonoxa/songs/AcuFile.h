#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

// Which list a song-list file fills.
enum class AcuKind { Songs, Urls };

// The keys of a song's section after NAME, in the order they are written.
inline constexpr int kAcuTextCount = 7;
inline constexpr std::array<std::string_view, kAcuTextCount> kAcuTextKeys = {
    "TITLE", "ARTIST", "ALBUM", "GENRE", "ACQUISITION_TIME", "COPYRIGHT", "COMMENT"};

// One song of a song-list file: its path (or URL) and its texts in kAcuTextKeys' order, in
// UTF-8.
struct AcuEntry {
    std::string name;
    std::array<std::string, kAcuTextCount> texts;
    // A track of the cue sheet (or image carrying one) that `name` is, 1 to 99; 0 for a file.
    // Its own key, TRACK, which older readers pass over: they list the whole disc instead.
    int track = 0;
};

struct AcuList {
    AcuKind kind = AcuKind::Songs;
    std::vector<AcuEntry> entries;
};

// A song-list file's text: its [SongN] sections in the order of their numbers, gaps passed
// over, sections without a NAME left out; [Song0]'s URL=1 makes it a URL list, or the first
// song's where [Song0] holds none. Texts are cut to the
// lengths the format keeps; NAME is kept whole and as its bytes, since a cut or decoded path names
// another file. Texts that are not UTF-8 read as GBK in a Chinese locale, else as Latin-1.
AcuList parseAcu(std::string text, bool chineseLocale);

// A song-list file's bytes as the text parseAcu reads: a file in UTF-16 with a BOM (little or
// big endian, as Windows' editors save it) in UTF-8, any other as it is. None when UTF-16 is
// not whole (an odd length, a lone surrogate).
std::optional<std::string> acuTextOf(std::string bytes);

// The text of a song-list file: "!ACU", then a section of nine keys per song (and TRACK for a
// cue sheet's track), lines ending in CRLF. A line break inside a value becomes a blank, and a
// value whose outer blanks or quotes a reader would drop is quoted once more, so it reads back as
// it was.
std::string acuText(const AcuList& list);

}  // namespace sonoxa
