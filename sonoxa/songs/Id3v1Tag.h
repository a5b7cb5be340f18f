#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sonoxa {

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
};

inline constexpr int kNoGenre = 255;

// The songs whose ID3v1 tags the converter reads and writes: ".mp3" in any case.
bool HasMp3Extension(std::string_view path);

// The fields of a tag's 128 bytes; none when they do not begin with "TAG".
std::optional<TagFields> ParseId3v1Tag(std::span<const char, 128> tag, bool chineseLocale);

// 1 when the file, a regular file of 128 bytes or more, ends with an ID3v1 tag and `fields`
// were filled; else 0. chineseLocale: how texts that are not UTF-8 are read.
int ReadId3v1Tag(const std::filesystem::path& path, TagFields& fields, bool chineseLocale);

enum class TagWrite {
    Written,
    Unchanged,    // the tag already held these bytes, or there was nothing to write
    NotWritable,  // not a regular file, no write permission, or cannot be opened
    Failed,       // the write failed; the file is as it was
};

// Writes the fields into the file's tag, or appends one: texts in Latin-1 when they fit it,
// else UTF-8 cut at a whole character. An empty text keeps the tag's;
// a file without a tag gets none for empty fields. The file is opened as it is (never made
// or cut), written with one positioned write of the 128 bytes and synced; an append that
// fails is cut back off.
TagWrite WriteId3v1Tag(const std::filesystem::path& path, const TagFields& fields);

}  // namespace sonoxa
