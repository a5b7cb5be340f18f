/*
 * Exercises the tag helpers on values in memory, without converting a file. The tests cover the
 * steps a song's texts go through: gathering them from a source's differently named entries,
 * merging them with the row's edited texts, converting or cutting them by character, and packing
 * them into an ID3v1 block when they fit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "common/tags/Id3v1Block.h"
#include "common/tags/Utf8Text.h"
#include "components/engine/server/SourceTags.h"
#include "components/engine/server/TagFields.h"

namespace {

TEST(Id3v1Block, WrittenOnlyWhenTheTextsFitWhole) {
    struct Case {
        const char* what;
        tags::SongTags song;
        bool written;
        int trackByte;  // 0: none, the comment has 30 bytes
        int genreByte;
    };
    // A track number takes the last two of the comment's 30 bytes, a zero and the number, so 29
    // bytes fit only without one. "3/12" stores 3, while 256 and "A1" store no track yet do not
    // prevent the block. Genre 255 stands for none.
    const Case cases[] = {
        {"Latin-1 texts", {.title = "Café", .track = "3/12", .genre = "Rock"}, true, 3, 17},
        {"thirty bytes", {.title = std::string(30, 't')}, true, 0, 255},
        {"thirty-one bytes", {.title = std::string(31, 't')}, false, 0, 0},
        {"CJK", {.artist = "夜"}, false, 0, 0},
        {"comment of 29 beside a track",
         {.track = "1", .comment = std::string(29, 'c')},
         false,
         0,
         0},
        {"comment of 29 without a track", {.comment = std::string(29, 'c')}, true, 0, 255},
        {"track beyond a byte", {.title = "t", .track = "256"}, true, 0, 255},
        {"track that is no number", {.title = "t", .track = "A1"}, true, 0, 255},
        {"a genre without a number", {.genre = "Chiptune"}, true, 0, 255},
        {"nothing at all", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto block = tags::Id3v1Block(c.song);
        ASSERT_EQ(block.has_value(), c.written);
        if (!block) {
            // For a block that is not written, the case's track and genre numbers mean nothing.
            continue;
        }
        EXPECT_EQ(std::memcmp(block->data(), "TAG", 3), 0);
        // The cast matters where char is signed: a stored 255 would otherwise compare as -1.
        EXPECT_EQ(static_cast<unsigned char>((*block)[126]), c.trackByte);
        EXPECT_EQ(static_cast<unsigned char>((*block)[127]), c.genreByte);
    }
}

TEST(Utf8Text, Utf16AndCutsKeepWholeCharacters) {
    // U+1D11E takes four bytes in UTF-8 and lies beyond 16 bits, so it must become a surrogate
    // pair.
    EXPECT_EQ(tags::ToUtf16("a\xF0\x9D\x84\x9E"), (std::u16string{u'a', 0xD834, 0xDD1E}));
    // The literal is split because "\xFFb" would be read as a single, longer hex escape.
    EXPECT_EQ(tags::ToUtf16("a\xFF"
                            "b"),
              u"ab");  // an invalid byte is dropped
    // Both characters take three bytes each, so a limit of 4 falls inside the second and leaves
    // just the first; 6 holds both.
    EXPECT_EQ(tags::cutAtCharacter("夜の", 4), "夜");
    EXPECT_EQ(tags::cutAtCharacter("夜の", 6), "夜の");
    EXPECT_FALSE(tags::toLatin1("夜"));
    EXPECT_EQ(tags::toLatin1("Zoë"), "Zo\xEB");
}

TEST(SourceTags, CommonNamesWinAndTotalsJoinTheirNumbers) {
    platform::media::MediaTags media;
    // Keys come in mixed case and under several names. TRACKTOTAL completes the bare "3" to
    // "3/12", but "1/2" already has its total, so DISCTOTAL's 3 must not change it.
    media.entries = {{"encoder", "Lavf59"},      {"TITLE", "Song"},    {"author", "By Author"},
                     {"TRACKNUMBER", "3"},       {"TRACKTOTAL", "12"}, {"disc", "1/2"},
                     {"DISCTOTAL", "3"},         {"WM/Year", "2001"},  {"description", "Notes"},
                     {"album artist", "Various"}};
    const auto song = xevo::songTagsFrom(media);
    EXPECT_EQ(song.title, "Song");
    EXPECT_EQ(song.artist, "By Author");
    EXPECT_EQ(song.track, "3/12");
    EXPECT_EQ(song.disc, "1/2");
    EXPECT_EQ(song.date, "2001");
    EXPECT_EQ(song.comment, "Notes");
    EXPECT_EQ(song.albumArtist, "Various");
    EXPECT_FALSE(song.cover);

    // With both present, "artist" is preferred to "author".
    media.entries.insert(media.entries.begin(), {"artist", "Artist"});
    EXPECT_EQ(xevo::songTagsFrom(media).artist, "Artist");
}

TEST(RowTexts, TheRowWinsUnlessItHoldsTheSourcesTextCutShort) {
    const std::string sep = "\x01";
    tags::SongTags source;
    source.title = "A Title Longer Than Thirty Bytes";
    source.artist = "Old";
    source.comment = "Kept";
    // For this target two fields come before the title; the mp3 rows in the engine's tag tests
    // have one. The blank last field reads as an empty comment.
    const auto row =
        xevo::rowTextsFromTagText(xevo::TargetType::Ra, "3" + sep + "1" + sep + "A Title" + sep +
                                                            "New" + sep + "(c)" + sep + " ");
    EXPECT_EQ(row.title, "A Title");
    EXPECT_EQ(row.copyright, "(c)");
    EXPECT_EQ(row.comment, "");
    const auto merged = xevo::withRowTexts(source, row);
    // "A Title" is how the source's title begins, so the longer one stays. "New" is no beginning
    // of "Old" and replaces it, and the empty comment leaves "Kept" alone.
    EXPECT_EQ(merged.title, source.title);
    EXPECT_EQ(merged.artist, "New");
    EXPECT_EQ(merged.copyright, "(c)");
    EXPECT_EQ(merged.comment, "Kept");
    EXPECT_EQ(xevo::rowTextsFromTagText(xevo::TargetType::Mp3, "").title, "");
}

}  // namespace
