/*
 * Holds the tables of tagged songs and of chords, with the tags that go with them, and builds the
 * ffmpeg arguments for a chord. The tables are function-local statics: each is built at its first
 * use, so it can be asked for even while other files' globals are being initialised, and the
 * references returned stay valid until the program ends. chordRecipe() writes the very map
 * chordTags() returns, so a test can compare against that map.
 */
#include "tests/support/TaggedSources.h"

namespace testsupport {

const TagFields& librarySongTags() {
    // The title mixes accented Latin with Japanese, which no single-byte character set can hold,
    // so a lossy conversion shows. Track and disc carry number and total in one value.
    static const TagFields tags = {
        {"title", "Ça va 夜の歌"}, {"artist", "Zoë Ünter"},
        {"album", "专辑 One"},     {"album_artist", "Various Ärtists"},
        {"track", "3/12"},         {"disc", "1/2"},
        {"date", "1999"},          {"genre", "Synthpop"},
        {"comment", "Live 東京"},
    };
    return tags;
}

const std::vector<TaggedSource>& commonTaggedSources() {
    static const std::vector<TaggedSource> sources = [] {
        // A copy, so the erasures leave the shared map whole: the WAV row lists seven of the nine
        // tags, without album artist and disc.
        TagFields riffInfo = librarySongTags();
        riffInfo.erase("album_artist");
        riffInfo.erase("disc");
        return std::vector<TaggedSource>{
            {"tagged-id3v24.mp3", {"-id3v2_version", "4", "-write_id3v1", "1"}, librarySongTags()},
            {"tagged-vorbis.flac", {}, librarySongTags()},
            {"tagged-vorbis.ogg", {"-c:a", "libvorbis"}, librarySongTags()},
            {"tagged-itunes.m4a", {}, librarySongTags()},
            {"tagged-asf.wma", {}, librarySongTags()},
            {"tagged-info.wav", {}, riffInfo},
        };
    }();
    return sources;
}

const TaggedSource& longTitleSource() {
    // The title is 41 bytes and an ID3v1 title field holds 30, so that tag could keep only "A
    // Title Longer Than Thirty Byt"; the full text can come only from the ID3v2 tag.
    static const TaggedSource source{"tagged-edited.mp3",
                                     {"-id3v2_version", "3"},
                                     {{"title", "A Title Longer Than Thirty Bytes Of ID3v1"},
                                      {"artist", "Old Artist"},
                                      {"comment", "old comment"},
                                      {"album", "Album"},
                                      {"track", "7"},
                                      {"genre", "Rock"}}};
    return source;
}

const std::vector<ChordSource>& chordSources() {
    // The rate and channel count repeat what the options ask for and must be changed with them.
    // The Opus row sets no rate but states 48000, the rate Opus is decoded at. The last value is
    // true for the WAV and FLAC rows and false for the lossy ones.
    static const std::vector<ChordSource> sources = {
        {"chord-2s-wav16.wav", {"-ar", "44100", "-ac", "2"}, 44100, 2, true},
        {"chord-2s-wav24.wav", {"-ar", "48000", "-ac", "2", "-c:a", "pcm_s24le"}, 48000, 2, true},
        {"chord-2s-hires.flac", {"-ar", "96000", "-ac", "2", "-sample_fmt", "s32"}, 96000, 2, true},
        {"chord-2s-surround.flac", {"-ar", "48000", "-ac", "6"}, 48000, 6, true},
        {"chord-2s-mono8k.wav", {"-ar", "8000", "-ac", "1"}, 8000, 1, true},
        {"chord-2s-lossy.mp3", {"-ar", "44100", "-ac", "2", "-c:a", "libmp3lame"}, 44100, 2, false},
        {"chord-2s-lossy.m4a", {"-ar", "44100", "-ac", "2", "-c:a", "aac"}, 44100, 2, false},
        {"chord-2s-lossy.opus", {"-ac", "2", "-c:a", "libopus"}, 48000, 2, false},
    };
    return sources;
}

const TagFields& chordTags() {
    static const TagFields tags = {{"title", "Ça va 夜の歌"}, {"artist", "Zoë"},
                                   {"album", "专辑 One"},     {"album_artist", "Various"},
                                   {"track", "3/12"},         {"disc", "1/2"},
                                   {"date", "1999"},          {"genre", "Synthpop"},
                                   {"comment", "Live"}};
    return tags;
}

std::vector<std::string> chordRecipe(const ChordSource& source) {
    std::vector<std::string> arguments = {"-f", "lavfi", "-i", "sine=frequency=440:d=2"};
    // One more input per further channel, 110 Hz apart: stereo gets 440 and 550 Hz, six channels
    // run up to 990 Hz.
    for (int c = 1; c < source.channels; ++c) {
        arguments.insert(
            arguments.end(),
            {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(440 + 110 * c) + ":d=2"});
    }
    // Joins the separate mono inputs into one stream with a channel for each; a mono source has a
    // single input and nothing to join.
    if (source.channels > 1) {
        arguments.insert(arguments.end(),
                         {"-filter_complex", "amerge=inputs=" + std::to_string(source.channels)});
    }
    // Encoding options and tags apply to the output, so they follow all the inputs and stand
    // before the output path added later.
    arguments.insert(arguments.end(), source.encoding.begin(), source.encoding.end());
    for (const auto& [key, value] : chordTags()) {
        arguments.insert(arguments.end(), {"-metadata", key + "=" + value});
    }
    return arguments;
}

}  // namespace testsupport
