#include "tests/support/TaggedSources.h"

namespace testsupport {

const TagFields& librarySongTags() {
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

}  // namespace testsupport
