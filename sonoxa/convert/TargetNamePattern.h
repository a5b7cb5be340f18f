#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/tags/SongTags.h"

namespace sonoxa {

// What a target's name may be made of, for one song.
struct NameFields {
    tags::SongTags tags;
    std::string stem;    // the source's name without its extension
    std::string folder;  // the source's folder below the folder given, '/'-separated; or empty
};

// Where a target goes below the output folder.
struct TargetName {
    std::string folder;  // relative, '/'-separated; empty for the output folder itself
    std::string stem;    // the file name without its extension
    std::string extension;

    // stem, suffix (" (2)") and ".extension" within a file name's 255 bytes, the stem cut at a
    // character boundary to make room.
    std::string fileName(std::string_view suffix = {}) const;
    // The folder and the file name.
    std::string relativePath(std::string_view suffix = {}) const;
};

// The check every target path gets, however it was made: `relative` is not empty, not
// absolute, and none of its components is empty, "." or "..", so below a folder it stays there.
bool staysInside(std::string_view relative);

// A naming pattern such as "{albumartist|artist|Unknown Artist}/{track:02} - {title}", parsed
// once and expanded for each song of a batch. Fields: title, artist, album, albumartist, track,
// disc, date, genre (the song's tags), stem and folder (of its source). "{track:02}" pads a
// number with zeros to two digits (a track "3/12" is 3; a value that is no number is kept);
// "{a|b|Text}" takes the first that is not empty, a last alternative that names no field being
// a literal. A '/' outside braces makes folders.
//
// Values lose their blanks at either end; a '/' in one (but {folder}, whose folders are kept)
// stays in its component. Components are made safe after expansion: '/' and control characters
// become '_', leading dots too (no name is hidden, "." or ".."), each is cut to 255 bytes at a
// character boundary, the file name keeping its extension; a folder that expands empty is left
// out, its separator with it, and an empty file name is "_". Immutable once parsed: its owner's
// thread expands it (the GUI thread's job preparation).
class TargetNamePattern {
  public:
    // The pattern, or why it is refused: the fault and where, counted in characters from 1.
    static std::variant<TargetNamePattern, std::string> parse(std::string_view text);

    TargetName expand(const NameFields& song, std::string_view extension) const;

    // A parsed pattern is a row of pieces: text as written, the folder separator, and the
    // choice among alternatives (one field alone is a choice of one).
    enum class Field { Title, Artist, Album, AlbumArtist, Track, Disc, Date, Genre, Stem, Folder };
    struct FieldUse {
        Field field;
        std::size_t width = 0;  // zeros pad a number to it; 0 for none
    };
    struct Piece {
        enum class Kind { Text, Separator, Choice } kind = Kind::Text;
        std::string text;              // Text: as written; Choice: the literal alternative
        std::vector<FieldUse> fields;  // Choice: the fields in order
    };

  private:
    explicit TargetNamePattern(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

    std::vector<Piece> pieces_;
};

}  // namespace sonoxa
