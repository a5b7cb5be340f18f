/*
 * Checks how songs and URLs get into the lists, and how rows are then removed, sorted and given a
 * progress value. Some cases add real files made in a temporary folder, since AddSong judges what
 * is on disk; others write rows straight into the list, where no file is needed. The plug-in table
 * comes from the base suite and is shared between cases, while the lists, the folder and the
 * record of posted commands are new for every case. That record shows when a list operation asks
 * for playback to stop and when it must stay quiet.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/media/WavFile.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/songs/SongFileInfo.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/songs/StagedPluginsTest.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::SongLists;
using sonoxa::SongRows;
namespace songcol = sonoxa::songcol;

class SongListsTest : public sonoxatest::StagedPluginsTest {
  protected:
    // One second of 44.1 kHz stereo silence.
    std::string makeWav(const fs::path& relative) {
        const fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        platform::media::WavWriter writer(file, {44100, 2, 16});
        // One second is 44100 frames of 2 channels at 2 bytes, so 4 bytes a frame and 176400 zero
        // bytes in all.
        writer.write(std::vector<std::uint8_t>(44100 * 4));
        writer.finish();
        return file.string();
    }
    std::string makeFile(const fs::path& relative, std::size_t size) {
        const fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        testsupport::writeFileBytes(file, std::vector<std::uint8_t>(size, 0x5A));
        return file.string();
    }
    // A list row with the name and path columns only, as a sort or a batch reads them.
    int addRow(const std::string& name, const std::string& size = {}) {
        SongRows& list = lists_.songList();
        const int row = list.appendRow();
        list.setText(row, songcol::kName, name);
        // The folder keeps its closing slash, so folder and name join to paths such as
        // "/music/two.mp3", which the progress case looks up. The ID column is left unwritten
        // here; the cases that check IDs rely on the list operation to number the rows.
        list.setText(row, songcol::kPath, "/music/");
        list.setText(row, songcol::kSize, size);
        return row;
    }
    std::vector<std::string> column(int col) const {
        std::vector<std::string> texts;
        for (int row = 0; row < lists_.songList().rowCount(); ++row) {
            texts.push_back(lists_.songList().text(row, col));
        }
        return texts;
    }

    testsupport::TempDir dir_;
    std::vector<int> posted_;
    // Declared after posted_ because the callback writes to it: members are built in order and
    // destroyed in reverse, so the vector outlives the lists.
    SongLists lists_{*plugins_, [this](int command) { posted_.push_back(command); }};
};

TEST(SongFileInfo, SizeTextsFollowTheThresholds) {
    // 1024 is still given in bytes and 1025 is the first size in KB. KB are cut, not rounded:
    // 1048575 / 1024 is just under 1024 and gives 1023. MB start at exactly 1048576 and have two
    // decimals. Zero gives an empty text.
    const struct {
        std::uint32_t size;
        const char* text;
    } cases[] = {{0, ""},
                 {1, "1 B"},
                 {1024, "1024 B"},
                 {1025, "1 KB"},
                 {1048575, "1023 KB"},
                 {1048576, "1.00 MB"},
                 {1572864, "1.50 MB"}};
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::sizeText(c.size), c.text) << c.size;
    }
    // The rate is cut to whole thousands too, so 128999 does not become 129.
    EXPECT_EQ(sonoxa::bitrateText(128999), "128 kbps");
}

TEST_F(SongListsTest, FilesThatCannotBeListedAreSkippedSilently) {
    const std::string listed = makeWav("listed.wav");
    // A good file goes in first, so the zeros below come from the bad inputs and not from lists
    // that take nothing.
    ASSERT_EQ(lists_.AddSong(listed), 1);
    const std::string cases[] = {makeFile("empty.wav", 0), (dir_ / "missing.wav").string(),
                                 makeFile("notes.xyz", 100), makeFile("no_extension", 100),
                                 (dir_ / "folder.mp3").string()};
    // The folder must exist before the loop runs: the case is a directory with a song's extension,
    // not a second missing file.
    fs::create_directories(dir_ / "folder.mp3");
    for (const auto& path : cases) {
        EXPECT_EQ(lists_.AddSong(path), 0) << path;
    }
    EXPECT_EQ(lists_.songList().rowCount(), 1);
    EXPECT_TRUE(posted_.empty());
}

TEST_F(SongListsTest, BulkAddingComparesNamesAndDroppingComparesPaths) {
    const std::string first = makeWav("a/Song.wav");
    const std::string second = makeWav("b/song.wav");
    EXPECT_EQ(lists_.AddSong(first, sonoxa::SongLists::AddMode::Bulk), 1);
    // The folders differ and the names differ in letter case alone, so the bulk add takes song.wav
    // for the Song.wav already listed.
    EXPECT_EQ(lists_.AddSong(second, sonoxa::SongLists::AddMode::Bulk), 0);
    // A full path never equals a name, so the drop path lets it in.
    EXPECT_EQ(lists_.AddSong(second), 1);
    EXPECT_EQ(lists_.songList().rowCount(), 2);
}

TEST_F(SongListsTest, RemovingSelectedRowsRenumbersAndStopsThePreviewWhenEmpty) {
    for (int i = 0; i < 5; ++i) {
        addRow("song" + std::to_string(i) + ".mp3");
    }
    SongRows& list = lists_.songList();
    // With no row selected the call must leave all five rows alone.
    lists_.RemoveSelectedSongs(list);
    EXPECT_EQ(list.rowCount(), 5);

    list.setSelected(1, true);
    list.setSelected(2, true);
    lists_.RemoveSelectedSongs(list);
    // Rows 1 and 2 go, and the three left are numbered from 1 again without gaps.
    EXPECT_EQ(column(songcol::kId), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column(songcol::kName),
              (std::vector<std::string>{"song0.mp3", "song3.mp3", "song4.mp3"}));
    EXPECT_TRUE(posted_.empty());

    for (int row = 0; row < 3; ++row) {
        list.setSelected(row, true);
    }
    lists_.RemoveSelectedSongs(list);
    EXPECT_EQ(list.rowCount(), 0);
    // Taking out the last rows posts one stop; the removal above, which left rows behind, posted
    // none.
    EXPECT_EQ(posted_, std::vector<int>{sonoxa::cmd::kStop});

    addRow("again.mp3");
    lists_.ClearSongs(list);
    EXPECT_EQ(list.rowCount(), 0);
    // Clearing a list that held a row posts a second command.
    EXPECT_EQ(posted_.size(), 2U);
}

TEST_F(SongListsTest, SortingBySizeNameOrTypeOnlyAndNeverWhileConverting) {
    addRow("b.mp3", "1.50 MB");
    addRow("c.mp3", "900 B");
    addRow("a.mp3", "12 KB");

    // The second argument stands for a conversion under way and blocks the sort. The rows start in
    // neither name nor size order, so a sort that ran by mistake would show.
    lists_.SortSongList(songcol::kSize, true);
    EXPECT_EQ(column(songcol::kName), (std::vector<std::string>{"b.mp3", "c.mp3", "a.mp3"}));
    lists_.SortSongList(songcol::kBitrate, false);
    EXPECT_EQ(column(songcol::kName), (std::vector<std::string>{"b.mp3", "c.mp3", "a.mp3"}));

    lists_.SortSongList(songcol::kSize, false);
    // Sizes are ordered by amount, not as text: 900 bytes, 12 KB, 1.5 MB. Compared as text, "1.50
    // MB" would come first and "900 B" last.
    EXPECT_EQ(column(songcol::kSize), (std::vector<std::string>{"900 B", "12 KB", "1.50 MB"}));
    EXPECT_EQ(column(songcol::kId), (std::vector<std::string>{"1", "2", "3"}));
    // Item parameters must follow the new order as well, so that row and parameter agree after a
    // sort.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(lists_.songList().itemParam(row), row);
    }
    lists_.SortSongList(songcol::kName, false);
    EXPECT_EQ(column(songcol::kName), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(SongListsTest, ProgressIsStoredByPathAndShownAsPercent) {
    addRow("one.mp3");
    addRow("two.mp3");
    // No row has this exact spelling, so the match that ignores letter case finds row 1. The value
    // 1 is stored as it is but shown as a single blank, not as "1%".
    lists_.SetSongProgress("/MUSIC/TWO.MP3", 1);
    EXPECT_EQ(lists_.songList().text(1, songcol::kStatus), " ");
    EXPECT_EQ(lists_.SongProgress(1), 1);
    lists_.ShowSongProgress(1);
    EXPECT_EQ(lists_.songList().text(1, songcol::kStatus), " ");

    // Values over 100 are neither capped nor refused; 1000 stays stored in row 1 and is checked
    // again below.
    const struct {
        int value;
        const char* shown;
    } cases[] = {{57, "57%"}, {100, "100%"}, {1000, "1000%"}};
    for (const auto& c : cases) {
        lists_.SetSongProgress("/music/two.mp3", c.value);
        lists_.ShowSongProgress(1);
        EXPECT_EQ(lists_.songList().text(1, songcol::kStatus), c.shown);
        EXPECT_EQ(lists_.LastProgress(), c.value);
    }
    // Two songs that differ in letter case alone: the exact path decides.
    addRow("TWO.MP3");
    lists_.SetSongProgress("/music/TWO.MP3", 44);
    EXPECT_EQ(lists_.SongProgress(2), 44);
    EXPECT_EQ(lists_.SongProgress(1), 1000);
    // An unknown path changes no row, yet the last progress still takes the value.
    lists_.SetSongProgress("/music/unknown.mp3", 33);
    EXPECT_EQ(lists_.SongProgress(0), 0);
    EXPECT_EQ(lists_.LastProgress(), 33);
}

TEST_F(SongListsTest, UrlsAreListedOnceWithTheirHost) {
    EXPECT_EQ(lists_.AddUrl("rtsp://media.example.com/live/show.rm"), 1);
    // The same URL in other letter case counts as a duplicate and adds no row, which is why
    // plain.ra gets ID 2 below.
    EXPECT_EQ(lists_.AddUrl("RTSP://MEDIA.EXAMPLE.COM/live/show.RM"), 0);
    EXPECT_EQ(lists_.AddUrl("plain.ra"), 1);
    SongRows* urls = lists_.urlList();
    ASSERT_NE(urls, nullptr);
    EXPECT_FALSE(lists_.songListShown());
    // The website is the part between "//" and the next slash; plain.ra has no such part and its
    // column stays empty.
    EXPECT_EQ(urls->text(0, sonoxa::urlcol::kWebsite), "media.example.com");
    EXPECT_EQ(urls->text(1, sonoxa::urlcol::kWebsite), "");
    EXPECT_EQ(urls->text(1, sonoxa::urlcol::kId), "2");
    // Keys under three characters never count as listed.
    EXPECT_EQ(lists_.IsListed("pl", *urls), 0);
}

}  // namespace
