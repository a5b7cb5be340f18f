/*
 * Reads album descriptions with readAlbumDescription, first ones produced by the packer's own
 * functions, then handwritten ones with unusable names, counts or headers. The first test ties
 * reader and writer together, so a change of the format on one side alone shows up here.
 */
#include <gtest/gtest.h>

#include "components/melbrix/AlbumDescription.h"
#include "sonoxa/convert/AlbumContents.h"

namespace melbrix {
namespace {

using Files = std::vector<std::string>;

TEST(albumDescription, ReadsWhatThePackerWrites) {
    // Song number 1 is missing on purpose: the count is 4, but the reader skips the gap and
    // returns three names in order.
    const std::string written =
        sonoxa::albumDescription("dac", 4, {{0, "a.dac"}, {2, "一二三.dac"}, {3, "a (2).dac"}});
    const auto songs = readAlbumDescription(written);
    ASSERT_TRUE(songs);
    EXPECT_EQ(songs->type, "dac");
    EXPECT_EQ(songs->files, (Files{"a.dac", "一二三.dac", "a (2).dac"}));

    // The packer's names of awkward files read back exactly.
    const Files names = sonoxa::albumRecordNames({" a.mp3", "b\t.mp3", "c.mp3 ", "d\r\n.mp3"}, {});
    // The names described are those albumRecordNames returned, not the raw ones with their tabs
    // and line breaks, and so the comparison is with them too.
    std::vector<sonoxa::AlbumSong> described;
    for (std::size_t i = 0; i < names.size(); ++i) {
        described.push_back({static_cast<int>(i), names[i]});
    }
    const auto awkward = readAlbumDescription(
        sonoxa::albumDescription("mp3", static_cast<int>(names.size()), described));
    ASSERT_TRUE(awkward);
    EXPECT_EQ(awkward->files, names);
}

TEST(albumDescription, TakesOnlyNamesOfTheAlbumsOwnFolder) {
    // No value means the text is no album description, as without the !QB line or a Type. An empty
    // list means a valid description none of whose names is usable: "../x.mp3" is dropped while
    // its neighbour b.mp3 stays, and a count of -4 yields no songs.
    const struct {
        const char* text;
        std::optional<Files> files;
    } cases[] = {
        {"!QB\r\n[Info]\r\nType=mp3\r\nCount=2\r\n[Song0]\r\nName=../"
         "x.mp3\r\n[Song1]\r\nName=b.mp3\r\n",
         Files{"b.mp3"}},
        {"!QB\r\n[Info]\r\nType=mp3\r\nCount=3\r\n[Song0]\r\nName=.\r\n[Song2]\r\nName=/etc/x\r\n",
         Files{}},
        // No record carries these, so the stub would never have unpacked them.
        {"!QB\r\n[Info]\r\nType=mp3\r\nCount=3\r\n[Song0]\r\nName=a\x7f.mp3\r\n[Song1]\r\nName="
         "a\tb.mp3\r\n[Song2]\r\nName=abcdefghijklmnopqrstuvwxyz012.mp3\r\n",
         Files{}},
        // Sections past the count are not the album's.
        {"!QB\r\n[Info]\r\nType=wav\r\nCount=1\r\n[Song1]\r\nName=b.wav\r\n", Files{}},
        {"!QB\n[Info]\nType=wav\nCount=-4\n", Files{}},
        {"[Info]\r\nType=mp3\r\nCount=0\r\n", std::nullopt},
        {"!QB\r\n[Info]\r\nCount=1\r\n[Song0]\r\nName=a.mp3\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : cases) {
        const auto songs = readAlbumDescription(row.text);
        // Stopping on a mismatch keeps the comparison below from dereferencing a list the row does
        // not have.
        ASSERT_EQ(songs.has_value(), row.files.has_value()) << row.text;
        if (songs) {
            EXPECT_EQ(songs->files, *row.files) << row.text;
        }
    }
}

}  // namespace
}  // namespace melbrix
