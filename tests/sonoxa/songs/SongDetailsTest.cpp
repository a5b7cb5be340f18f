/*
 * Checks that songs are listed at once and read afterwards by a pool working in the background.
 * AddSong puts a row into lists_ and asks pool_ for its details; the pool opens the song with its
 * decoder and keeps a result under the row's id until takeResults fetches it. Passed to
 * applyDetails, the result fills in the bit rate or takes a row without sound off the list. Some
 * tests go this whole way, others ask the pool directly with ids of their own. A Pause holds the
 * pool still while a test sets up its queue, so the outcome does not depend on which thread is
 * faster.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/decoding/DecoderSession.h"
#include "platform/media/WavFile.h"
#include "sonoxa/songs/AcuLists.h"
#include "sonoxa/songs/SongDetailsPool.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/songs/ReadSongDetails.h"
#include "tests/sonoxa/songs/StagedPluginsTest.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sonoxa::RowDetails;
using sonoxa::SongDetailsPool;
using sonoxa::SongRows;
namespace songcol = sonoxa::songcol;

constexpr platform::media::PcmFormat kCd{44100, 2, 16};        // 1411 kbps
constexpr platform::media::PcmFormat kPhone{8000, 1, 16};      // 128 kbps
// 22050 x 16 = 352800 bits a second, shown as 352 kbps: the list drops the fraction and does not
// round up to 353.
constexpr platform::media::PcmFormat kHalfMono{22050, 1, 16};  // 352 kbps

class SongDetails : public sonoxatest::StagedPluginsTest {
  protected:
    // Without this call added songs would stay Unread, as the first test shows with lists of its
    // own.
    SongDetails() { lists_.readDetailsWith(&pool_); }

    // A tenth of a second of silence.
    std::string makeWav(const std::string& name, platform::media::PcmFormat format = kCd) {
        const fs::path file = dir_ / name;
        platform::media::WavWriter writer(file, format);
        // The vector's zeros are the silence. In the CD format that is 4410 frames of 4 bytes,
        // 17640 bytes, which with the header shows as 17 KB.
        writer.write(std::vector<std::uint8_t>(
            static_cast<std::size_t>(format.sampleRate / 10 * format.bytesPerFrame())));
        writer.finish();
        return file.string();
    }
    // Bytes no decoder takes for sound, named like a song.
    std::string makeNoise(const std::string& name) {
        std::vector<std::uint8_t> noise(5000);
        for (std::size_t i = 0; i < noise.size(); ++i) {
            // Plain arithmetic and no random source, so every run gets the same bytes, beginning
            // 0, 187, 119.
            noise[i] = static_cast<std::uint8_t>((i * 2654435761U) >> 13);
        }
        testsupport::writeFileBytes(dir_ / name, noise);
        return (dir_ / name).string();
    }
    // For the tests that call the pool directly and so have to name the decoder themselves. The
    // staged plugins must include one for wav.
    const AudioPluginDesc& wave() const { return *plugins_->FindPluginByExt("wav"); }
    // Top to bottom, so that comparing one column checks the number of rows and their order along
    // with the texts.
    std::vector<std::string> column(int col) const {
        std::vector<std::string> texts;
        for (int row = 0; row < lists_.songList().rowCount(); ++row) {
            texts.push_back(lists_.songList().text(row, col));
        }
        return texts;
    }
    // The pool's results until it has read everything asked of it.
    std::vector<sonoxa::SongDetails> takeAllResults() {
        std::vector<sonoxa::SongDetails> all;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            // Asked before the results are taken. The other way round, a result arriving between
            // the two calls would be left behind while the pool already counts as idle.
            const bool idle = pool_.idle();
            const auto taken = pool_.takeResults();
            all.insert(all.end(), taken.begin(), taken.end());
            if (idle) {
                return all;
            }
            std::this_thread::sleep_for(1ms);
        }
        // The time limit turns a pool that never finishes into a failed test instead of one that
        // hangs.
        ADD_FAILURE() << "the pool did not read its songs";
        return all;
    }

    testsupport::TempDir dir_;
    // The callback does nothing, as the tests poll for results. The order of these members
    // matters: they are destroyed from the last to the first, so the lists go before the pool they
    // point to, and the pool before the directory its songs lie in.
    SongDetailsPool pool_{[] {}};
    sonoxa::SongLists lists_{*plugins_, [](int) {}};
};

TEST_F(SongDetails, ASongIsListedAtOnceFromTheFileSystemAndItsBitRateFollows) {
    const std::string path = makeWav("Song.One.WAV");
    ASSERT_EQ(lists_.AddSong(path), 1);
    const SongRows& list = lists_.songList();
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.text(0, songcol::kName), "Song.One.WAV");
    EXPECT_EQ(list.text(0, songcol::kPath), dir_.path().string() + "/");
    // 17640 bytes of sound and a short header, divided by 1024 and cut to a whole number.
    EXPECT_EQ(list.text(0, songcol::kSize), "17 KB");
    EXPECT_EQ(list.text(0, songcol::kType), "WAV");
    // Holds even if the pool has already read the song, because a row changes only when
    // applyDetails is given the result.
    EXPECT_EQ(list.details(0), RowDetails::Pending);
    sonoxatest::applyAllSongDetails(lists_, pool_);
    EXPECT_EQ(list.text(0, songcol::kBitrate), "1411 kbps");
    EXPECT_EQ(list.details(0), RowDetails::Read);

    // Without a pool (the command line) the row stays unread: its job opens the song.
    sonoxa::SongLists unopened(*plugins_, [](int) {});
    // Even noise is listed, since adding a song does not try to decode it; with no pool, nothing
    // takes the row away later either.
    ASSERT_EQ(unopened.AddSong(makeNoise("noise.mp3")), 1);
    EXPECT_EQ(unopened.songList().details(0), RowDetails::Unread);
    EXPECT_TRUE(unopened.songList().text(0, songcol::kBitrate).empty());
}

TEST_F(SongDetails, WhatNoDecoderOpensAsSoundLeavesTheListAndAListsSongIsHeldBack) {
    for (const auto& path : {makeWav("a.wav"), makeNoise("noise.mp3"), makeNoise("system.dat"),
                             makeWav("b.wav", kPhone), makeNoise("noise.wav")}) {
        ASSERT_EQ(lists_.AddSong(path), 1) << path;
    }
    sonoxa::AcuEntry entry{makeNoise("listed.mp3"), {"Title", "Artist"}, 0};
    ASSERT_EQ(sonoxa::addAcuEntry(lists_, sonoxa::AcuKind::Songs, entry, false), 1);
    EXPECT_EQ(lists_.songList().rowCount(), 6);

    // Rows count from 0. Two rows above this one, noise.mp3 and system.dat, will go, so the index
    // must drop from 3 to 1; noise.wav below it makes no difference.
    lists_.PlayIndex = 3;  // b.wav plays
    // Four files are no sound, but only the one that came from a song list counts as held back;
    // the three added by path just leave.
    EXPECT_EQ(sonoxatest::applyAllSongDetails(lists_, pool_), 1);
    EXPECT_EQ(column(songcol::kName), (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(lists_.PlayIndex, 1) << "the preview's row follows its song";
    // The numbers shown are given out anew after a removal, with no gaps.
    EXPECT_EQ(column(songcol::kId), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(column(songcol::kBitrate), (std::vector<std::string>{"1411 kbps", "128 kbps"}));
    // The list's song is kept for a save with its texts, as one that could not be listed.
    ASSERT_EQ(lists_.songList().heldBack().size(), 1U);
    EXPECT_EQ(lists_.songList().heldBack()[0].name, entry.name);
    EXPECT_EQ(lists_.songList().heldBack()[0].texts[1], "Artist");
}

TEST_F(SongDetails, ResultsFindTheirRowsWhateverWasRemovedOrSortedMeanwhile) {
    // No song may be read before the rows are removed and sorted, or the results would come while
    // the rows still stand as they were added.
    auto pause = std::make_unique<SongDetailsPool::Pause>(pool_);
    // Three different rates, so a result that lands on the wrong row shows in the bit rate column.
    for (const auto& path : {makeWav("c.wav", kHalfMono), makeWav("a.wav", kPhone),
                             makeNoise("d.mp3"), makeWav("b.wav")}) {
        ASSERT_EQ(lists_.AddSong(path), 1);
    }
    SongRows& list = lists_.songList();
    list.setSelected(0, true);  // c.wav goes before its result comes
    lists_.RemoveSelectedSongs(list);
    lists_.SortSongList(songcol::kName, false);
    ASSERT_EQ(column(songcol::kName), (std::vector<std::string>{"a.wav", "b.wav", "d.mp3"}));
    const std::string again = makeWav("e.wav", kHalfMono);
    ASSERT_EQ(lists_.AddSong(again), 1);
    pause.reset();

    // While a batch holds the rows by their places, the file that is no sound stays listed.
    sonoxatest::applyAllSongDetails(lists_, pool_, false);
    EXPECT_EQ(column(songcol::kName),
              (std::vector<std::string>{"a.wav", "b.wav", "d.mp3", "e.wav"}));
    // The result for d.mp3 has been applied too: its bit rate stays empty and its removal is put
    // off.
    EXPECT_EQ(column(songcol::kBitrate),
              (std::vector<std::string>{"128 kbps", "1411 kbps", "", "352 kbps"}));
    // No new results are passed, so the lists must remember from the call before which row was to
    // go.
    lists_.applyDetails({}, true);
    EXPECT_EQ(column(songcol::kName), (std::vector<std::string>{"a.wav", "b.wav", "e.wav"}));
    EXPECT_EQ(column(songcol::kBitrate),
              (std::vector<std::string>{"128 kbps", "1411 kbps", "352 kbps"}));
}

// Row ids are made up here, as the pool hands them back without needing a list.
TEST_F(SongDetails, SongsOfOneDecoderAreReadOneAtATimeAndEachIsRead) {
    std::set<sonoxa::RowId> asked;
    for (sonoxa::RowId row = 1; row <= 40; ++row) {
        pool_.request(row, wave(), makeWav("song" + std::to_string(row) + ".wav"), "wav");
        asked.insert(row);
    }
    std::set<sonoxa::RowId> answered;
    for (const auto& result : takeAllResults()) {
        answered.insert(result.row);
        // Two threads on one decoder would have found it busy and read 0.
        EXPECT_EQ(result.bitRate, std::optional<std::int32_t>(1411200)) << result.row;
    }
    // Sets, because the order in which songs are read is not promised; a missing or an unknown id
    // makes them differ.
    EXPECT_EQ(answered, asked);
}

// While the preview holds the decoder its songs wait, none taken for a song of rate 0, and
// are read once the preview lets go; a job's own check does not wait.
TEST_F(SongDetails, APausedPoolLetsThePreviewOpenItsSongAndReadsItsSongsOnceItLetsGo) {
    // Keeps the pool off the decoder until the preview has it; otherwise some songs could be read
    // before the preview opens.
    auto pause = std::make_unique<SongDetailsPool::Pause>(pool_);
    for (sonoxa::RowId row = 1; row <= 10; ++row) {
        pool_.request(row, wave(), makeWav("song" + std::to_string(row) + ".wav"), "wav");
    }
    const std::string playing = makeWav("playing.wav", kPhone);
    {
        // Lives until the end of this block, and the decoder stays taken for as long.
        const sonoxa::DecoderSession preview(wave(), playing);
        ASSERT_TRUE(preview.isOpen());
        pause.reset();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // Waits until all ten have been tried and put aside. Checking sooner could find no results
        // merely because the pool had not begun.
        while (pool_.heldForBusyDecoders() < 10 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(pool_.heldForBusyDecoders(), 10U);
        EXPECT_TRUE(pool_.takeResults().empty());
        EXPECT_FALSE(pool_.idle()) << "songs held back for the preview's decoder";
        // 0 means that the decoder was busy, and differs from no value, which means that the file
        // is no sound.
        EXPECT_EQ(pool_.readNow(wave(), playing, "wav"), std::optional<std::int32_t>(0));
    }
    // Comes after the block, when the preview has closed; any earlier, the songs would find the
    // decoder still taken.
    pool_.retryBusy();
    const auto results = takeAllResults();
    ASSERT_EQ(results.size(), 10U);
    for (const auto& result : results) {
        EXPECT_EQ(result.bitRate, std::optional<std::int32_t>(1411200)) << result.row;
    }
}

TEST_F(SongDetails, ReadNowGoesAheadOfTheQueueAndDroppedSongsAreNeverRead) {
    const std::string song = makeWav("song.wav");
    // Ends the pause from a second thread, because this one goes on to queue songs and call
    // readNow while the pause still stands. The 50 ms leave time for the queue to fill. The inner
    // lambda is mutable so that it can reset the pause it owns.
    const auto releaseSoon = [](std::unique_ptr<SongDetailsPool::Pause> pause) {
        return std::thread([held = std::move(pause)]() mutable {
            std::this_thread::sleep_for(50ms);
            held.reset();
        });
    };
    std::thread release = releaseSoon(std::make_unique<SongDetailsPool::Pause>(pool_));
    for (sonoxa::RowId row = 1; row <= 60; ++row) {
        pool_.request(row, wave(), song, "wav");
    }
    EXPECT_EQ(pool_.readNow(wave(), makeNoise("noise.wav"), "wav"), std::nullopt);
    // Sixty results here would mean that readNow had waited for the whole queue.
    EXPECT_LT(pool_.takeResults().size(), 60U);
    release.join();
    // Empties the pool, so that the count in the second half is not mixed with songs of the first.
    takeAllResults();

    release = releaseSoon(std::make_unique<SongDetailsPool::Pause>(pool_));
    for (sonoxa::RowId row = 1; row <= 60; ++row) {
        pool_.request(row, wave(), song, "wav");
    }
    pool_.dropQueued();
    // Asked for after the drop, with an id outside 1 to 60: dropping must clear what was queued
    // and still let new songs be read.
    pool_.request(7777, wave(), song, "wav");
    release.join();
    const auto results = takeAllResults();
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].row, 7777U);
}

TEST_F(SongDetails, AJobsCheckRefusesOnlyARegularFileNoDecoderOpensAsSound) {
    // A directory with a song's extension, to show that the name alone does not lead to a refusal.
    fs::create_directories(dir_ / "folder.wav");
    const struct {
        std::string path;
        std::optional<std::string> refusal;
    } cases[] = {
        {makeWav("song.wav"), std::nullopt},
        {makeNoise("noise.mp3"), "no decoder opens it as sound"},
        // What the engine will name itself: a file gone, no file, a cue track's path.
        {(dir_ / "gone.wav").string(), std::nullopt},
        {(dir_ / "folder.wav").string(), std::nullopt},
        {(dir_ / "disc.cue" / "01 - Intro").string(), std::nullopt},
    };
    // No value means that the song may go on to its job; a text is the reason for refusing it.
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::refusalOfSong(*plugins_, pool_, c.path), c.refusal) << c.path;
    }
}

}  // namespace
