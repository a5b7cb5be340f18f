#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sonoxa {

// The fields of a tag a save may clear, as bits of TagFields::cleared.
enum TagField : unsigned {
    kTagTitle = 1U << 0U,
    kTagArtist = 1U << 1U,
    kTagAlbum = 1U << 2U,
    kTagYear = 1U << 3U,
    kTagComment = 1U << 4U,
    kTagGenre = 1U << 5U,
};

// The texts of an ID3v1 tag, in UTF-8, with its genre number and track.
struct TagFields {
    std::string title;    // 30 bytes in the tag
    std::string artist;   // 30
    std::string album;    // 30
    std::string year;     // 4
    std::string comment;  // 30, or 28 with a track
    // Read: the tag's genre byte (255: none). Written: none keeps the tag's.
    std::optional<int> genre;
    // ID3v1.1's track number; none when the tag has none, or, written, keeps the tag's.
    std::optional<int> track;
    // Written: the fields the user emptied, which a save clears (an empty text keeps the tag's).
    unsigned cleared = 0;
};

// What a save changes in a tag: the texts that read otherwise than the tag's bytes (or every
// one that is not empty, without a tag), those cleared, and a genre of another number.
struct TagEdits {
    std::vector<std::pair<TagField, std::string>> texts;  // "" clears
    std::optional<int> genre;                             // kNoGenre clears
    bool empty() const { return texts.empty() && !genre; }
};
TagEdits tagEditsOf(const std::optional<TagFields>& tag, const TagFields& wanted);

inline constexpr int kNoGenre = 255;

// The songs whose ID3v1 tags the converter reads and writes: ".mp3" in any case.
bool hasMp3Extension(std::string_view path);

// The fields of a tag's 128 bytes; none when they do not begin with "TAG".
std::optional<TagFields> parseId3v1Tag(std::span<const char, 128> tag, bool chineseLocale);

// 1 when the file, a regular file of 128 bytes or more, ends with an ID3v1 tag and `fields`
// were filled; else 0. chineseLocale: how texts that are not UTF-8 are read.
int ReadId3v1Tag(const std::filesystem::path& path, TagFields& fields, bool chineseLocale);

enum class TagWrite {
    Written,
    Unchanged,    // the tag already held these bytes, or there was nothing to write
    NotWritable,  // not a regular file, no write permission, or cannot be opened
    Failed,       // the write failed; the file is as it was
};

// Whether the file is one a save may write: a regular file, no link, with a write bit.
bool isWritableSong(const std::filesystem::path& path);

// Writes the fields into the file's tag, or appends one. A text that reads as the tag's does
// keeps its bytes, so does an empty one unless cleared; others are written as encodeTagText
// says. A file without a tag gets none for empty fields. The file is opened as it is (never
// made or cut), written with one positioned write of the 128 bytes and synced; an append that
// fails is cut back off. chineseLocale: how the tag's texts read and edited ones are written.
TagWrite WriteId3v1Tag(const std::filesystem::path& path, const TagFields& fields,
                       bool chineseLocale);

}  // namespace sonoxa
