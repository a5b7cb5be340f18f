/*
 * Tests the main window's decisions without a window: batch progress, messages from other
 * processes, command line, dialog filters, context menu, state queries and button tips. Most are
 * functions from plain values to a result, so the tests run tables of cases through them. Those
 * that need songs use the WindowLogic fixture, which fills real song lists with small WAV files
 * from a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/media/WavFile.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/BatchProgress.h"
#include "sonoxa/window/CommandLine.h"
#include "sonoxa/window/ContextMenuRules.h"
#include "sonoxa/window/FileDialogFilters.h"
#include "sonoxa/window/IncomingMessages.h"
#include "sonoxa/window/WindowFlags.h"
#include "tests/sonoxa/songs/StagedPluginsTest.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::SongLists;
namespace cmd = sonoxa::cmd;

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// empty lists.
class WindowLogic : public sonoxatest::StagedPluginsTest {
  protected:
    std::string makeWav(const std::string& name) {
        const fs::path file = dir_ / name;
        // At 8000 samples a second, one channel and 16 bits, the 1600 zero bytes below make a
        // tenth of a second of silence.
        platform::media::WavWriter writer(file, {8000, 1, 16});
        writer.write(std::vector<std::uint8_t>(1600));
        // The file has to be complete before its path is handed to AddSong.
        writer.finish();
        return file.string();
    }
    // Names start at song0 on each call, so a second call writes the same files again and adds
    // their paths once more. A failed ASSERT leaves only this helper; the calling test goes on.
    void addRows(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(lists_.AddSong(makeWav("song" + std::to_string(i) + ".wav")), 1);
        }
    }

    testsupport::TempDir dir_;
    // Initialised from *plugins_ while the fixture is constructed, so the base class must have set
    // that pointer by then; doing it in SetUp would be too late.
    SongLists lists_{*plugins_, [](int) {}};
};

// The second argument places the window of rows whose stored progress is summed; rows before it
// count 100 each whatever they hold. In the last check it is 0, for a batch at its end: rows 0 to
// 14 give 1500, rows 15 to 19 add their stored 0, and 1500 / 20 is 75.
TEST_F(WindowLogic, BatchProgressCountsTheRowsBeforeItsWindowAsDone) {
    // A batch of the URL list leaves the song list empty: the bar stays at its start.
    EXPECT_EQ(sonoxa::batchProgressPercent(lists_, 3), 0);

    addRows(1);
    lists_.SetSongProgress(lists_.songList().songPath(0), 40);
    EXPECT_EQ(sonoxa::batchProgressPercent(lists_, 1), 40);

    // With the earlier one this makes 20 rows. Rows 0 and 1 share the path of song0.wav, so
    // progress is set by row number from here on.
    addRows(19);  // 20 rows
    for (int row = 0; row < 20; ++row) {
        lists_.setProgressAt(row, row < 10 ? 100 : 0);
    }
    // The sum is 500 + 500 + 50 = 1050, and 1050 / 20 gives 52 in whole numbers.
    lists_.setProgressAt(10, 50);
    // 10 done, the 11th at half: rows 5 ... 14 are summed, 0 ... 4 count as done.
    EXPECT_EQ(sonoxa::batchProgressPercent(lists_, 10), (5 * 100 + 5 * 100 + 50) / 20);
    // A failed song counts 1000.
    lists_.setProgressAt(9, 1000);
    // The failure mark goes into the sum as it is, not as 100: 1950 / 20 gives 97.
    EXPECT_EQ(sonoxa::batchProgressPercent(lists_, 10), (5 * 100 + 4 * 100 + 1000 + 50) / 20);
    // At the end only the last five rows are summed; those before count as done.
    EXPECT_EQ(sonoxa::batchProgressPercent(lists_, 0), 15 * 100 / 20);
}

// Delivers another process's message and adds the songs it names; the number added.
int deliver(const platform::CopyData& message, bool converting, SongLists& lists) {
    // AddSong returns 1 for a song it takes, so the sum is the number of new rows. Progress
    // reports act on the lists inside handleIncomingMessage and add nothing here.
    int added = 0;
    for (const auto& path : sonoxa::handleIncomingMessage(message, converting, lists).songs) {
        added += lists.AddSong(path);
    }
    return added;
}

TEST_F(WindowLogic, OtherProcessesAddSongsAndReportProgressOnlyWithinTheRules) {
    const std::string a = makeWav("a.wav");
    makeWav("b c.wav");
    // The first name has its full path and the next is bare, yet both are added: later names are
    // looked up in the first one's folder. The separator is a literal of its own because the hex
    // escape would otherwise swallow the b that follows.
    const std::string list = a + "\x01" + "b c.wav";
    EXPECT_EQ(deliver({2, 0, list}, false, lists_), 2);
    EXPECT_EQ(lists_.songList().rowCount(), 2);
    // A first name under three characters is no list, though its further names are songs.
    makeWav("c.wav");
    // The names below have no folder, so they resolve against the current one. That is shared by
    // the whole process and must be put back before other tests run and before dir_ is removed.
    const fs::path before = fs::current_path();
    fs::current_path(dir_.path());
    const std::string shortList = std::string("ab") + '\x01' + "c.wav";
    const std::string longList = std::string("abc") + '\x01' + "c.wav";
    const int shortFirst = deliver({2, 0, shortList}, false, lists_);
    const int longFirst = deliver({2, 0, longList}, false, lists_);
    fs::current_path(before);
    EXPECT_EQ(shortFirst, 0);
    // The three letters of abc are enough for a list; abc itself is no song, so c.wav is the one
    // added.
    EXPECT_EQ(longFirst, 1);
    // The same text under a message number other than 2 adds nothing.
    EXPECT_EQ(deliver({7, 0, list}, false, lists_), 0);

    const struct {
        unsigned value;
        bool converting;
        int progress;  // of row 0 afterwards
    } reports[] = {
        {40, false, 0},  // no batch runs
        {40, true, 40},           {100, true, 100}, {1000, true, 1000},
        {101, true, 1000},  // neither a percentage nor the failure mark: dropped
        {0xFFFFFFFF, true, 1000},
    };
    // The reports run in order on the same row, and a dropped one leaves the value before it. That
    // is why the last two cases still expect the 1000 set by the third true report.
    for (const auto& r : reports) {
        deliver({1, r.value, a}, r.converting, lists_);
        EXPECT_EQ(lists_.SongProgress(0), r.progress) << r.value;
    }
}

TEST(CommandLine, TheFirstSongListIsOpenedAndEverythingElseIsASong) {
    // Relative names are joined to the folder given second, and dot segments are resolved:
    // ../b.mp3 becomes /home/me/b.mp3.
    const auto files = sonoxa::CheckCommandLine(
        {"a.wav", "lists/Mine.ACU", "/abs/other.acu", "../b.mp3", "x.acu.wav"}, "/home/me/music");
    EXPECT_EQ(files.acuFile, "/home/me/music/lists/Mine.ACU");
    // The first .acu in any letter case becomes acuFile, and a later one is listed as a song.
    // x.acu.wav is judged by its last extension.
    EXPECT_EQ(files.songs,
              (std::vector<std::string>{"/home/me/music/a.wav", "/abs/other.acu", "/home/me/b.mp3",
                                        "/home/me/music/x.acu.wav"}));
    EXPECT_EQ(sonoxa::CheckCommandLine({}, "/").acuFile, "");
    // A folder given with a trailing slash is the folder itself; the root stays the root.
    EXPECT_EQ(sonoxa::CheckCommandLine({"Music/", "/"}, "/home/me").songs,
              (std::vector<std::string>{"/home/me/Music", "/"}));
}

TEST(fileDialogFilters, EachEntryOfTheDecodersFilterBecomesOneDialogFilter) {
    const struct {
        std::string filter;
        std::vector<std::string> expected;
    } cases[] = {
        {"All Support File@*.mp3;*.wav@Mp3 (mpeg)@*.mp3@All File(*.*)@*.*@@",
         {"All Support File (*.mp3 *.wav *.cue)", "Cue sheets (*.cue)", "Mp3 [mpeg] (*.mp3)",
          "All File[*.*] (*.*)"}},
        {"@@", {}},
        {"", {}},
        {"Cut@", {}},  // a name without patterns is no entry
    };
    // The input is a run of name@patterns@ pairs. Semicolons become spaces, and parentheses in a
    // name become brackets, since Qt reads parentheses as the pattern list. Cue sheets join the
    // first entry and get a filter of their own after it, but an input without entries gets none.
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::fileDialogFilters(c.filter), c.expected) << c.filter;
    }
}

TEST(ContextMenuRules, TheMenuFollowsTheListAndTheBatch) {
    using sonoxa::contextMenuFor;
    using sonoxa::kAutoSearchSubmenu;
    // No menu appears when the click falls outside the list or no list is shown, even with rows
    // present.
    EXPECT_FALSE(contextMenuFor({.listShown = true, .insideList = false, .rows = 3}).shown);
    EXPECT_FALSE(contextMenuFor({.listShown = false, .insideList = true}).shown);

    const auto empty = contextMenuFor({.listShown = true, .insideList = true, .rows = 0});
    // Stops the test here if there is no menu, since the checks below read its entries.
    ASSERT_TRUE(empty.shown);
    for (const int command : {cmd::kSaveList, cmd::kPlaySelected, cmd::kEditSong,
                              cmd::kDeleteSelected, cmd::kContinuePlay, cmd::kClearList}) {
        EXPECT_FALSE(empty.enabled.at(command)) << command;
    }
    // The targets beside the skin's five follow its buttons: songs and no batch running.
    for (const int command : sonoxa::kMoreFormatCommands) {
        EXPECT_FALSE(empty.enabled.at(command)) << command;
    }
    EXPECT_FALSE(empty.enabled.at(sonoxa::kMoreFormatsSubmenu));

    const struct {
        int selected;
        bool converting;
        bool playing;
        bool continuePlay;
        bool play, edit, remove, clear, continueItem, autoSearch, moreFormats;
    } cases[] = {
        {2, false, false, false, true, true, true, true, true, true, true},
        {2, true, false, true, true, true, false, false, true, true, false},
        {0, false, true, false, false, false, false, true, false, false, true},
        {0, true, false, true, false, false, false, false, false, true, false},
    };
    // The table separates the conditions. Play, edit and continue need a selection; delete needs a
    // selection and no batch; clear and the further formats need no batch; the automatic search
    // needs nothing playing. The row count stays at 4, so it decides nothing here.
    for (const auto& c : cases) {
        const auto looks = contextMenuFor({.listShown = true,
                                           .insideList = true,
                                           .rows = 4,
                                           .selectedRows = c.selected,
                                           .converting = c.converting,
                                           .playing = c.playing,
                                           .continuePlay = c.continuePlay});
        SCOPED_TRACE(std::to_string(c.selected) + " selected, converting " +
                     std::to_string(c.converting) + ", playing " + std::to_string(c.playing));
        EXPECT_EQ(looks.enabled.at(cmd::kPlaySelected), c.play);
        EXPECT_EQ(looks.enabled.at(cmd::kEditSong), c.edit);
        EXPECT_EQ(looks.enabled.at(cmd::kDeleteSelected), c.remove);
        EXPECT_EQ(looks.enabled.at(cmd::kClearList), c.clear);
        EXPECT_EQ(looks.enabled.at(cmd::kContinuePlay), c.continueItem);
        EXPECT_EQ(looks.enabled.at(kAutoSearchSubmenu), c.autoSearch);
        EXPECT_EQ(looks.enabled.at(sonoxa::kMoreFormatsSubmenu), c.moreFormats);
        for (const int command : sonoxa::kMoreFormatCommands) {
            EXPECT_EQ(looks.enabled.at(command), c.moreFormats) << command;
        }
        // Saving needs rows and nothing else, so it is enabled in every case.
        EXPECT_TRUE(looks.enabled.at(cmd::kSaveList));
        // The tick follows the setting even when the item is disabled, as in the last case with no
        // selection.
        EXPECT_EQ(looks.continuePlayChecked, c.continuePlay);
    }
}

// Each flag answers under its own kind and no other.
TEST(WindowFlags, StateQueriesAnswerByKind) {
    // Lies outside the kinds the loop tries, so a case marked with it expects 0 from every query
    // on that side.
    constexpr int kNone = 99;
    const struct {
        const char* flag;
        void (*set)(sonoxa::WindowFlags&);
        int mainKind;  // kNone: answered under no kind
        int listKind;
        int value;
    } cases[] = {
        {"playing", [](sonoxa::WindowFlags& f) { f.playing = true; }, 0, kNone, 1},
        {"continue play", [](sonoxa::WindowFlags& f) { f.continuePlay = true; }, 2, kNone, 1},
        {"converting", [](sonoxa::WindowFlags& f) { f.converting = true; }, 4, kNone, 1},
        {"song rows", [](sonoxa::WindowFlags& f) { f.songRows = 12; }, 5, 2, 12},
        {"URL rows", [](sonoxa::WindowFlags& f) { f.urlRows = 3; }, 6, kNone, 3},
        {"URL list showing", [](sonoxa::WindowFlags& f) { f.urlListShowing = true; }, 7, kNone, 1},
        {"searching", [](sonoxa::WindowFlags& f) { f.searching = true; }, 8, kNone, 1},
        {"output format", [](sonoxa::WindowFlags& f) { f.outputFormat = 5; }, kNone, 3, 5},
    };
    for (const auto& c : cases) {
        sonoxa::WindowFlags flags;
        // Sound is on by default and answers 1 under main kind 3. Switched off, it leaves the
        // case's own flag as the sole source of a value other than 0.
        flags.soundOn = false;
        c.set(flags);
        // Runs one past the used kinds at both ends, so unknown numbers such as -1 and 9 must
        // answer 0. The song rows are the one case that answers on both sides, under 5 and under
        // 2.
        for (int kind = -1; kind < 10; ++kind) {
            EXPECT_EQ(flags.GetMainState(kind), kind == c.mainKind ? c.value : 0)
                << c.flag << ", main state " << kind;
            EXPECT_EQ(flags.GetListInfo(kind), kind == c.listKind ? c.value : 0)
                << c.flag << ", list info " << kind;
        }
    }
    const sonoxa::WindowFlags fresh;
    EXPECT_EQ(fresh.GetMainState(3), 1) << "the sound is on at start";
}

TEST(WindowFlags, ThePlayButtonsTipSaysWhatAClickWillDo) {
    using sonoxa::buttonTipText;
    // The tip names the action, not the state: Pause while playing. Any language but 0 gives the
    // Chinese words.
    EXPECT_EQ(buttonTipText(cmd::kPlayPause, "Play", false, 0), "Play");
    EXPECT_EQ(buttonTipText(cmd::kPlayPause, "Play", true, 0), "Pause");
    EXPECT_EQ(buttonTipText(cmd::kPlayPause, "Play", false, 1), "播放");
    EXPECT_EQ(buttonTipText(cmd::kPlayPause, "Play", true, 2), "暂停");
    // Other buttons keep the text passed in, whatever the language and whether or not a song
    // plays.
    EXPECT_EQ(buttonTipText(cmd::kAddFiles, "Add files", true, 1), "Add files");
    EXPECT_EQ(buttonTipText(0, "", false, 0), "");
}

}  // namespace
