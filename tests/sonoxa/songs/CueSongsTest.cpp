/*
 * Checks how SongLists turns a cue sheet, or a sheet embedded in an audio file, into one row per
 * track, and how those rows survive in a saved song list. The fixture writes the sheet into a
 * temporary folder beside a copied disc image, and the image has to be there before the sheet is
 * added, because a sheet whose audio is missing is refused. Saved lists come back through parseAcu
 * and addAcuEntry, one entry per track. The last test checks the formatting of lengths by itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cue/CueDisc.h"
#include "sonoxa/songs/AcuFile.h"
#include "sonoxa/songs/AcuLists.h"
#include "sonoxa/songs/CueSongs.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/songs/StagedPluginsTest.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::SongLists;
namespace songcol = sonoxa::songcol;

// Times are minutes, seconds and frames, 75 frames to the second, so track 3 starts at 9 + 37/75,
// about 9.49 s. Track 2 has a pregap from 4 s, but its start is INDEX 01 at 5 s. The sheet names
// disc.wav while the tests supply disc.flac, so the image has to be found under another extension.
const char* const kSheet =
    "PERFORMER \"Band\"\nTITLE \"Disc\"\nREM GENRE Rock\nFILE \"disc.wav\" WAVE\n"
    " TRACK 01 AUDIO\n  TITLE \"One\"\n  INDEX 01 00:00:00\n"
    " TRACK 02 AUDIO\n  TITLE \"A/B\"\n  INDEX 00 00:04:00\n  INDEX 01 00:05:00\n"
    " TRACK 03 AUDIO\n  INDEX 01 00:09:37\n";

class CueSongs : public sonoxatest::StagedPluginsTest {
  protected:
    std::vector<std::string> column(int col) const {
        std::vector<std::string> texts;
        for (int row = 0; row < lists_.songList().rowCount(); ++row) {
            texts.push_back(lists_.songList().text(row, col));
        }
        return texts;
    }
    // Each call overwrites the same disc.cue. The unnamed stream is closed at the end of its
    // statement, so the text is on disk before the path is returned.
    fs::path writeSheet(const std::string& text) {
        const fs::path sheet = dir_ / "disc.cue";
        std::ofstream(sheet) << text;
        return sheet;
    }

    testsupport::TempDir dir_;
    SongLists lists_{*plugins_, [](int) {}};
};

TEST_F(CueSongs, ASheetListsATrackPerRowWithItsLengthAndTexts) {
    testsupport::copyOfTestMedia("disc-12s.flac", dir_.path(), "disc.flac");
    const fs::path sheet = writeSheet(kSheet);
    ASSERT_EQ(lists_.AddSong(sheet.string()), 1);
    // The name is the last part of the row's path, so the slash in "A/B" becomes "_" there, while
    // the title column keeps it. A track without a title is named by its number and its title
    // stays empty.
    EXPECT_EQ(column(songcol::kName),
              (std::vector<std::string>{"01 - One", "02 - A_B", "03 - Track 03"}));
    EXPECT_EQ(column(songcol::kPath), std::vector<std::string>(3, sheet.string() + "/"));
    // Each track runs to the start of the next and the last to the end of the 12 s image: 5 s,
    // then 4.49 s shown as 0:04, then about 2.51 s rounded up to 0:03.
    EXPECT_EQ(column(songcol::kLength), (std::vector<std::string>{"0:05", "0:04", "0:03"}));
    EXPECT_EQ(column(songcol::kType), std::vector<std::string>(3, "flac"));
    EXPECT_EQ(column(songcol::kTitle), (std::vector<std::string>{"One", "A/B", ""}));
    EXPECT_EQ(column(songcol::kArtist), std::vector<std::string>(3, "Band"));
    EXPECT_EQ(column(songcol::kAlbum), std::vector<std::string>(3, "Disc"));
    EXPECT_FALSE(lists_.songList().text(0, songcol::kBitrate).empty());
    // Listed once, however often it is added.
    EXPECT_EQ(lists_.AddSong(sheet.string()), 0);
    EXPECT_EQ(lists_.songList().rowCount(), 3);
}

// An image lists its embedded sheet's tracks; a plain file, or one whose sheet it cannot hold
// (tags copied from the disc), lists itself.
TEST_F(CueSongs, AnImageListsItsEmbeddedSheetsTracksAndAnyOtherFileItself) {
    const auto carrying = testsupport::copyOfTestMedia("disc-12s-cuesheet.flac", dir_.path());
    const auto plain = testsupport::copyOfTestMedia("disc-12s.flac", dir_.path());
    const auto foreign =
        testsupport::copyOfTestMedia("disc-12s-foreign-cuesheet.flac", dir_.path());
    // The result is 1 although three rows are added, so it tells that the file was taken, not how
    // many tracks it has.
    ASSERT_EQ(lists_.AddSong(carrying.string()), 1);
    ASSERT_EQ(lists_.AddSong(plain.string()), 1);
    ASSERT_EQ(lists_.AddSong(foreign.string()), 1);
    EXPECT_EQ(column(songcol::kName),
              (std::vector<std::string>{"01 - One", "02 - Two", "03 - Three", "disc-12s.flac",
                                        "disc-12s-foreign-cuesheet.flac"}));
}

TEST_F(CueSongs, ARefusedSheetListsNothingAndSaysWhy) {
    testsupport::copyOfTestMedia("disc-12s.flac", dir_.path(), "disc.flac");
    // Each sheet breaks one rule, and `reason` is the part of the message that names it. In the
    // last, track 2 would start at 4 s, before track 1 at 5 s, and that INDEX stands on the
    // sheet's fifth line.
    const struct {
        std::string sheet;
        const char* reason;
    } cases[] = {
        {"FILE \"gone.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n", "\"gone.wav\""},
        {"FILE \"../disc.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n", "outside"},
        {"FILE \"disc.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:30:00\n", "past the end"},
        {"FILE \"disc.flac\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:05:00\n"
         " TRACK 02 AUDIO\n  INDEX 01 00:04:00\n",
         "line 5"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.sheet);
        EXPECT_EQ(lists_.AddSong(writeSheet(each.sheet).string()), 0);
        // The last sheet's first track is fine taken alone, yet no row appears: a sheet is listed
        // whole or not at all.
        EXPECT_EQ(lists_.songList().rowCount(), 0);
        EXPECT_NE(lists_.cueRefusal().find(each.reason), std::string::npos) << lists_.cueRefusal();
    }
    // The next song's failure is its own.
    EXPECT_EQ(lists_.AddSong((dir_ / "missing.wav").string()), 0);
    // The message of the last refused sheet must be cleared by the next AddSong, even when that
    // call fails too.
    EXPECT_EQ(lists_.cueRefusal(), "");
}

// A saved list keeps each track, however the disc's others were removed; its NAME is the sheet,
// which older readers list whole.
TEST_F(CueSongs, SongListFilesKeepTracksOneByOne) {
    testsupport::copyOfTestMedia("disc-12s.flac", dir_.path(), "disc.flac");
    const fs::path sheet = writeSheet(kSheet);
    ASSERT_EQ(lists_.AddSong(sheet.string()), 1);
    // Removing track 2 moves track 3 up to row 1, so the edit below belongs to track 3.
    lists_.songList().deleteRow(1);
    lists_.songList().setText(1, songcol::kTitle, "Edited");
    const fs::path saved = dir_ / "list.acu";
    ASSERT_TRUE(sonoxa::saveAcuList(lists_.songList(), saved, false));
    const auto bytes = testsupport::readFileBytes(saved);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("NAME=" + sheet.string() + "\r\n"), std::string::npos);
    // The number is the one in the sheet. Counting rows would have written 2.
    EXPECT_NE(text.find("TRACK=3\r\n"), std::string::npos);

    SongLists reread{*plugins_, [](int) {}};
    const sonoxa::AcuList list = sonoxa::parseAcu(text, false);
    for (const auto& entry : list.entries) {
        // Both entries have the same sheet as their NAME, so TRACK is what limits each to a single
        // row; the row count of 2 below confirms it.
        EXPECT_EQ(sonoxa::addAcuEntry(reread, list.kind, entry, false), 1);
    }
    const auto& rows = reread.songList();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.songPath(0), sheet.string() + "/01 - One");
    // The name is built from the sheet again, so the edited title does not alter the path.
    EXPECT_EQ(rows.songPath(1), sheet.string() + "/03 - Track 03");
    EXPECT_EQ(rows.text(1, songcol::kTitle), "Edited");
}

// A list whose disc is away (a drive unplugged) keeps each of its tracks, and lists them again
// once the disc is back, each once.
TEST_F(CueSongs, TracksOfADiscThatIsAwayAreKeptOneByOne) {
    const fs::path image = testsupport::copyOfTestMedia("disc-12s.flac", dir_.path(), "disc.flac");
    const fs::path sheet = writeSheet(kSheet);
    ASSERT_EQ(lists_.AddSong(sheet.string()), 1);
    const fs::path saved = dir_ / "list.acu";
    ASSERT_TRUE(sonoxa::saveAcuList(lists_.songList(), saved, false));
    // Reads the file anew on each call, so the later checks see whichever save came last.
    const auto textOf = [&] {
        const auto bytes = testsupport::readFileBytes(saved);
        return std::string(bytes.begin(), bytes.end());
    };
    // Parsed once while the disc is present; the same entries are offered again after it goes and
    // after it returns.
    const sonoxa::AcuList list = sonoxa::parseAcu(textOf(), false);
    ASSERT_EQ(list.entries.size(), 3U);

    fs::rename(image, dir_ / "away.flac");
    SongLists away{*plugins_, [](int) {}};
    for (const auto& entry : list.entries) {
        EXPECT_EQ(sonoxa::addAcuEntry(away, list.kind, entry, false), 0);
    }
    // Entries that could not be listed are held back in the song rows, and saveAcuList writes them
    // too, so a list with no visible rows still saves three tracks.
    EXPECT_EQ(away.songList().heldBack().size(), 3U);
    ASSERT_TRUE(sonoxa::saveAcuList(away.songList(), saved, false));
    for (const char* track : {"TRACK=1\r\n", "TRACK=2\r\n", "TRACK=3\r\n"}) {
        EXPECT_NE(textOf().find(track), std::string::npos) << track;
    }

    fs::rename(dir_ / "away.flac", image);
    for (const auto& entry : list.entries) {
        // Uses the same SongLists on purpose. A track that is listed must leave the held-back
        // entries, or the next save would write six instead of three.
        EXPECT_EQ(sonoxa::addAcuEntry(away, list.kind, entry, false), 1);
    }
    ASSERT_TRUE(sonoxa::saveAcuList(away.songList(), saved, false));
    EXPECT_EQ(sonoxa::parseAcu(textOf(), false).entries.size(), 3U) << "no track twice";
}

TEST(CueSongsLength, LengthsReadAsMinutesAndSeconds) {
    // Seconds are rounded before being split into minutes, so 59.5 gives "1:00" and not "0:60".
    // There is no hour part: 3725 s is 62 minutes and 5 seconds.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {4.6, "0:05"}, {59.5, "1:00"}, {3725, "62:05"}};
    for (const auto& each : cases) {
        EXPECT_EQ(sonoxa::lengthText(each.seconds), each.text);
    }
}

}  // namespace
