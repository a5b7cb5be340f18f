#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/WavFile.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/AddQueue.h"
#include "tests/sonoxa/songs/StagedPluginsTest.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::AcuKind;
using sonoxa::SongLists;
using Mode = sonoxa::SongLists::AddMode;

// The queue over real lists and the staged decoders, with the window's steps counted.
class AddQueueTest : public sonoxatest::StagedPluginsTest {
  protected:
    std::string makeWav(const fs::path& relative) {
        const fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        platform::media::WavWriter writer(file, {8000, 1, 16});
        writer.write(std::vector<std::uint8_t>(1600));
        writer.finish();
        return file.string();
    }
    static std::vector<std::string> listed(const sonoxa::SongRows& list) {
        std::vector<std::string> names;
        for (int row = 0; row < list.rowCount(); ++row) {
            names.push_back(list.kind() == sonoxa::ListKind::Song
                                ? list.songPath(row)
                                : list.text(row, sonoxa::urlcol::kUrl));
        }
        return names;
    }
    static sonoxa::AcuList acuList(AcuKind kind, const std::vector<std::string>& names) {
        sonoxa::AcuList list{kind, {}};
        for (const auto& name : names) {
            list.entries.push_back({name, {}});
        }
        return list;
    }

    testsupport::TempDir dir_;
    SongLists lists_{*plugins_, [](int) {}};
    int scheduled_ = 0;
    int urlListShown_ = 0;
    int slices_ = 0;
    // What the event loop does while it turns between slices.
    std::function<void()> onSlice_;
    // The window makes the URL list unless told it cannot.
    bool urlListMade_ = true;
    sonoxa::AddQueue queue_{lists_, *plugins_,
                            sonoxa::AddQueueSteps{
                                .schedule = [this] { ++scheduled_; },
                                .showUrlList =
                                    [this] {
                                        ++urlListShown_;
                                        if (urlListMade_) {
                                            lists_.createUrlList();
                                        }
                                    },
                                .endSlice =
                                    [this] {
                                        ++slices_;
                                        if (onSlice_) {
                                            onSlice_();
                                        }
                                    },
                            }};
};

TEST_F(AddQueueTest, SongsAndFoldersAreAddedInTheOrderTheyCameEachWhereItsModeSays) {
    const std::string loose = makeWav("loose.wav");
    makeWav("album/b.wav");
    makeWav("album/a.wav");
    makeWav("album/CD2/c.wav");
    std::ofstream(dir_ / "album" / "notes.txt") << "not a song";
    const std::string sameName = makeWav("other/loose.wav");
    const std::string bulk = makeWav("other/bulk.wav");

    queue_.addSong(loose, Mode::Shown);
    queue_.addSongs({(dir_ / "album").string(), sameName}, Mode::Shown);
    queue_.addSongs({bulk, (dir_ / "loose.wav").string()}, Mode::Bulk);
    // One add from the event loop takes them all.
    EXPECT_EQ(scheduled_, 1);
    const auto outcome = queue_.addAll();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->refused, 0);
    EXPECT_EQ(outcome->heldBack, 0);
    // The folder's songs directly in it, in name order and in its place; a bulk add lists a
    // file name once, a shown one a path.
    EXPECT_EQ(listed(lists_.songList()),
              (std::vector<std::string>{loose, (dir_ / "album" / "a.wav").string(),
                                        (dir_ / "album" / "b.wav").string(), sameName, bulk}));
    EXPECT_FALSE(queue_.adding());

    // Nothing waiting: an add that lists nothing, and a new song schedules a new add.
    EXPECT_TRUE(queue_.addAll());
    queue_.addSong(makeWav("later.wav"), Mode::Shown);
    EXPECT_EQ(scheduled_, 2);
}

TEST_F(AddQueueTest, AFullListRefusesSongsAndAListsUnlistableSongsAreHeldBack) {
    for (int row = 0; row < SongLists::kMaxRows - 2; ++row) {
        lists_.songList().appendRow();
    }
    const std::string gone = (dir_ / "gone.wav").string();
    const std::string alsoGone = (dir_ / "also gone.wav").string();
    queue_.addAcuList(acuList(AcuKind::Songs, {gone, makeWav("a.wav"), makeWav("b.wav"), alsoGone}),
                      false);
    queue_.addSong(makeWav("c.wav"), Mode::Shown);
    const auto outcome = queue_.addAll();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(lists_.songList().rowCount(), SongLists::kMaxRows);
    // The song after the list filled and the shown add were refused; the list's songs that
    // cannot be listed are both kept for a save, but only the one met before the list filled
    // is said as not found.
    EXPECT_EQ(outcome->refused, 2);
    EXPECT_EQ(outcome->heldBack, 1);
    ASSERT_EQ(lists_.songList().heldBack().size(), 2U);
    EXPECT_EQ(lists_.songList().heldBack()[0].name, gone);
    EXPECT_EQ(lists_.songList().heldBack()[1].name, alsoGone);
}

TEST_F(AddQueueTest, AUrlListFileShowsItsListAtItsFirstSongAndSongsBeforeItKeepTheirList) {
    const std::string before = makeWav("before.wav");
    const std::string after = makeWav("after.wav");
    queue_.addSong(before, Mode::Shown);
    queue_.addAcuList(acuList(AcuKind::Urls, {"rtsp://h.example/a.rm", "rtsp://h.example/b.rm"}),
                      false);
    queue_.addSong(after, Mode::Shown);
    ASSERT_TRUE(queue_.addAll());
    EXPECT_EQ(urlListShown_, 1);
    EXPECT_EQ(listed(lists_.songList()), std::vector<std::string>{before});
    ASSERT_NE(lists_.urlList(), nullptr);
    // Shown is the list shown when a song's turn comes: the URL list by then.
    EXPECT_EQ(listed(*lists_.urlList()),
              (std::vector<std::string>{"rtsp://h.example/a.rm", "rtsp://h.example/b.rm", after}));

    // A URL list the window could not make takes nothing, and nothing is held back.
    SongLists lists{*plugins_, [](int) {}};
    sonoxa::AddQueue queue{lists, *plugins_, {[] {}, [] {}, [] {}}};
    queue.addAcuList(acuList(AcuKind::Urls, {"rtsp://h.example/a.rm"}), false);
    const auto outcome = queue.addAll();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->heldBack, 0);
    EXPECT_EQ(lists.urlList(), nullptr);
}

TEST_F(AddQueueTest, TheEventLoopTurnsBetweenSlicesAndMayAddSongsOrStopTheAdd) {
    queue_.setSlice(std::chrono::milliseconds(0));
    std::vector<std::string> songs;
    for (int i = 0; i < 3; ++i) {
        songs.push_back(makeWav("song" + std::to_string(i) + ".wav"));
    }
    makeWav("folder/inside.wav");
    const std::string dropped = makeWav("dropped.wav");
    queue_.addSongs({songs[0], (dir_ / "folder").string(), songs[1]}, Mode::Shown);
    // A drop while the event loop turns joins the add under way, which an add asked for
    // meanwhile leaves alone.
    onSlice_ = [&] {
        EXPECT_TRUE(queue_.adding());
        if (slices_ == 1) {
            queue_.addSong(dropped, Mode::Shown);
            EXPECT_FALSE(queue_.addAll());
        }
    };
    ASSERT_TRUE(queue_.addAll());
    EXPECT_EQ(scheduled_, 1);
    // A slice after each song, none for the folder that put its song in its place.
    EXPECT_EQ(slices_, 4);
    EXPECT_EQ(listed(lists_.songList()),
              (std::vector<std::string>{songs[0], (dir_ / "folder" / "inside.wav").string(),
                                        songs[1], dropped}));

    // A close while the loop turns stops the add after its song; nothing is added after.
    queue_.addSongs({songs[2], makeWav("never.wav")}, Mode::Shown);
    onSlice_ = [&] { queue_.stop(); };
    EXPECT_FALSE(queue_.addAll());
    EXPECT_EQ(lists_.songList().rowCount(), 5);
    queue_.addSong(makeWav("after close.wav"), Mode::Shown);
    EXPECT_FALSE(queue_.addAll());
    EXPECT_EQ(lists_.songList().rowCount(), 5);
    EXPECT_EQ(scheduled_, 2);
}

}  // namespace
