/*
 * Takes one batch from the song list to its end: prepare turns the rows into jobs, Start sets two
 * workers on them, and the test's thread pumps the calls they send until nothing is pending and
 * the last worker has ended. Two whole songs must convert, a shortened one must fail with its
 * reason, and a row without a folder must be refused before any worker runs. Finish comes after
 * the batch flag is cleared, and the records are read after that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/fs/MountTable.h"
#include "platform/media/WavFile.h"
#include "platform/thread/MainThreadCalls.h"
#include "sonoxa/convert/BatchRun.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/songs/ProgressValues.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One batch through the real engines, as the window and the command line both run it: each
// row's outcome and reason reach its record and the prepared list, each pool job's span is kept
// by its row, and the host hears once that the last worker ended.
TEST(BatchRun, EachRowGetsItsRecordAndTheHostHearsTheEnd) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "in");
    // Mono 16-bit sound at 8000 Hz has 2 bytes a frame, so 16000 frames are two seconds in 32000
    // bytes.
    const auto makeWav = [&](const std::string& name, std::size_t frames) {
        platform::media::WavWriter writer(dir / "in" / name, {8000, 1, 16});
        writer.write(std::vector<std::uint8_t>(frames * 2, 0x10));
        writer.finish();
        return name;
    };
    const std::vector<std::string> names = {makeWav("a.wav", 16000), makeWav("b.wav", 8000),
                                            makeWav("cut.wav", 48000)};
    // Its header promises twice the sound it holds.
    fs::resize_file(dir / "in" / "cut.wav", fs::file_size(dir / "in" / "cut.wav") / 2);

    sonoxa::PluginTable plugins;
    sonoxa::SongLists lists(plugins, [](int) {});
    for (const auto& name : names) {
        const int row = lists.songList().appendRow();
        lists.songList().setText(row, sonoxa::songcol::kName, name);
        // The folder is stored with its closing slash, apart from the name.
        lists.songList().setText(row, sonoxa::songcol::kPath, (dir / "in").string() + "/");
    }
    // No drive: it gets no job.
    lists.songList().setText(lists.songList().appendRow(), sonoxa::songcol::kName, "nowhere.wav");
    sonoxa::Preferences preferences;
    preferences.outputFolder(sonoxa::TargetType::Wav) = (dir / "out").string();
    // The mount table comes from this text, not from the system: one ext4 drive mounted at the
    // root, which covers the temporary folder wherever it lies.
    const auto mounts = platform::MountTable::parse("20 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    platform::MainThreadCalls calls;
    std::atomic<bool> converting{true};
    int ends = 0;
    sonoxa::BatchRun run(preferences, dir.path(), mounts, calls, converting, [&] { ++ends; });

    ASSERT_EQ(run.prepare(sonoxa::cmd::kToWav, lists), 1);
    // Four rows but three jobs. Row 3 has failed already, with its reason, and takes no part in
    // the wait for pending jobs.
    EXPECT_EQ(run.queuedJobs(), 3);
    EXPECT_EQ(run.record(3).state, sonoxa::JobState::Failed);
    EXPECT_EQ(run.record(3).reason, "not a file on a drive");
    ASSERT_TRUE(run.Start(2));
    // No pending jobs does not yet mean that the workers are gone, hence the second wait for their
    // end and for the host's callback. Its result is not tested there; a callback that never came
    // shows in the check of `ends`.
    ASSERT_TRUE(calls.pumpUntil([&] { return run.pendingJobs() == 0; },
                                std::chrono::steady_clock::now() + 60s));
    calls.pumpUntil([&] { return run.runningWorkers() == 0 && ends > 0; },
                    std::chrono::steady_clock::now() + 30s);
    converting.store(false);
    run.Finish();
    // Runs the calls that were still queued, so that the list and the records are complete before
    // they are read.
    calls.pumpPending();

    using sonoxa::JobState;
    const struct {
        JobState state;
        int progress;
    } expected[] = {{JobState::Converted, sonoxa::kProgressConverted},
                    {JobState::Converted, sonoxa::kProgressConverted},
                    {JobState::Failed, sonoxa::kProgressFailed}};
    for (int row = 0; row < 3; ++row) {
        const sonoxa::JobRecord& job = run.record(row);
        EXPECT_EQ(job.state, expected[row].state) << row;
        EXPECT_EQ(lists.SongProgress(row), expected[row].progress) << row;
        // Both ends must be present before the next line reads them, so this check leaves the test
        // when one is missing.
        ASSERT_TRUE(job.span.start && job.span.end) << row;
        EXPECT_LE(*job.span.start, *job.span.end) << row;
        EXPECT_FALSE(job.endedByTheStop) << row;
    }
    EXPECT_NE(run.record(2).reason.find("cut short"), std::string::npos) << run.record(2).reason;
    EXPECT_EQ(lists.songList().reason(2), run.record(2).reason);
    EXPECT_EQ(run.record(0).reason, "");
    EXPECT_TRUE(fs::exists(dir / "out" / "a.wav"));
    // The shortened song leaves no target, not even the part that could be read.
    EXPECT_FALSE(fs::exists(dir / "out" / "cut.wav"));
    // Row 4 lies past the last row; asking for it gives an empty record.
    EXPECT_EQ(run.record(4).state, JobState::None);
    EXPECT_EQ(ends, 1);
}

}  // namespace
