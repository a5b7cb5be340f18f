#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A song's tags by FFmpeg's names for them.
using TagFields = std::map<std::string, std::string>;

// Accented and CJK texts, a track and disc with totals: what a tagged library holds.
const TagFields& librarySongTags();

// Half a second of tone in the shared test media, tagged by the ffmpeg tool.
struct TaggedSource {
    std::string name;                   // its file in the shared test media
    std::vector<std::string> encoding;  // the tool's output options
    TagFields tags;
};

// The library's tags in every common tagged container (RIFF INFO without the album artist and
// the disc, which it cannot hold).
const std::vector<TaggedSource>& commonTaggedSources();

// An MP3 whose title is longer than ID3v1 holds, with an ID3v2.3 tag.
const TaggedSource& longTitleSource();

// Two seconds of a tone per channel, a different one in each, at the rate, channels and depth
// of its encoding, tagged with chordTags(): the sources the engine's newer targets start from.
struct ChordSource {
    const char* name;                   // its file in the shared test media
    std::vector<std::string> encoding;  // the tool's output options
    int rate;
    int channels;
    bool lossless;
};
const std::vector<ChordSource>& chordSources();
const TagFields& chordTags();
// The tool's arguments that make it, without the output file.
std::vector<std::string> chordRecipe(const ChordSource& source);

}  // namespace testsupport
