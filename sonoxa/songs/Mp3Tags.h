#pragma once

#include <filesystem>

#include "sonoxa/songs/Id3v1Tag.h"

namespace sonoxa {

// Writes a song's edits into its MP3's tags: the ID3v1 tag as WriteId3v1Tag does, and the same
// edits, whole, into its ID3v2 tag, which players show first. An ID3v2 tag is added when an
// edited text has characters the ID3v1 tag cannot hold; it starts with the ID3v1 tag's texts.
// A file whose ID3v2 tag changes is replaced whole through a copy, with its permissions, as
// TagLib moves the song bytes to grow a tag; one whose ID3v2 tag holds the edits already is
// not rewritten.
TagWrite writeSongTags(const std::filesystem::path& path, const TagFields& fields,
                       bool chineseLocale);

}  // namespace sonoxa
