/*
 * Runs the converter program on whole folders and checks the files it leaves, the report it writes
 * and its exit status. The tests share one fixture: sources go below dir_/in, convert runs a batch
 * to its end while startConvert leaves it running so that it can be interrupted, and targets and
 * reports are then read back from disk. The expected statuses are 0 when no song fails, 1 when one
 * does, 2 for arguments that are refused and 130 after an interrupt. Small helpers list a tree as
 * a set of relative paths and count phrases in the report's text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/sonoxa/app/ConvertProgramTest.h"
#include "tests/support/AudioProbe.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using SonoxaBatchTree = testsupport::ConvertProgramTest;

// Every regular file below the folder, as paths relative to it.
std::set<std::string> treeOf(const fs::path& folder) {
    // A set makes the comparison independent of the order in which the file system lists its
    // entries.
    std::set<std::string> files;
    // Without the option a folder that may not be opened would end the walk with an exception.
    // Links to folders are not entered by default, so a link back up the tree cannot make this
    // loop endless.
    for (auto it = fs::recursive_directory_iterator(folder,
                                                    fs::directory_options::skip_permission_denied);
         it != fs::recursive_directory_iterator(); ++it) {
        // is_regular_file follows links, so a link to a song would pass for a song without the
        // second check.
        if (it->is_regular_file() && !it->is_symlink()) {
            // Works on the path's text alone and does not touch the disk, so the result has the
            // same form as the names the tests spell out, such as Album/CD1/song.mp3.
            files.insert(it->path().lexically_relative(folder).string());
        }
    }
    return files;
}

// A folder of `depth` levels of long names below `parent`, so its paths pass `bytes`.
fs::path deepFolder(const fs::path& parent, std::size_t bytes) {
    // Each level adds 201 bytes, a slash and 200 letters, which keeps every single name below the
    // usual limit of 255 bytes. Called with the length of "in" plus 300, the path starts 8 bytes
    // past "in" and grows to 209 and then 410, so it stops after two levels; for plus 1000 it
    // takes five.
    fs::path folder = parent;
    for (int level = 0; folder.string().size() < bytes; ++level) {
        folder /= std::string(200, static_cast<char>('a' + level % 26));
    }
    fs::create_directories(folder);
    return folder;
}

TEST_F(SonoxaBatchTree, ATreeKeepsItsShapeBelowTheOutputFolderAndNothingLeavesIt) {
    const fs::path in = dir_ / "in";
    makeSource("song.wav", "sine440-3s.wav");
    for (const char* folder : {"Album/CD1", "Album/CD2", "Other"}) {
        fs::create_directories(in / folder);
        fs::copy_file(in / "song.wav", in / folder / "song.wav");
    }
    // The text file is found by the walk and not named as an argument, so it must neither get a
    // target nor turn the exit status into a failure.
    fs::create_directories(in / "Album/notes");
    testsupport::writeFileBytes(in / "Album/notes/readme.txt", {'x'});
    // A link back up the tree, and one to a song elsewhere: neither is followed.
    fs::create_directory_symlink("..", in / "Album/CD1/loop");
    fs::create_symlink(in / "song.wav", in / "Other/linked.wav");
    // Paths past the old 259-byte limit, one past 1000 bytes.
    const fs::path deep300 = deepFolder(in / "deep300", in.string().size() + 300);
    const fs::path deep1000 = deepFolder(in / "deep1000", in.string().size() + 1000);
    fs::copy_file(in / "song.wav", deep300 / "song.wav");
    fs::copy_file(in / "song.wav", deep1000 / "song.wav");
    // A folder the user cannot read is passed over (root reads it all the same).
    fs::create_directories(in / "Locked");
    fs::copy_file(in / "song.wav", in / "Locked/song.wav");
    fs::permissions(in / "Locked", fs::perms::none);
    const bool rootReadsAll = geteuid() == 0;

    const auto before = treeOf(dir_.path());
    const fs::path out = dir_ / "out";
    const auto result = convert({"mp3", "--recursive", "--out", out.string(), in.string()});
    fs::permissions(in / "Locked", fs::perms::owner_all);
    EXPECT_EQ(result.exitCode, 0) << result.text;

    std::set<std::string> expected = {"song.mp3",
                                      "Album/CD1/song.mp3",
                                      "Album/CD2/song.mp3",
                                      "Other/song.mp3",
                                      (deep300 / "song.mp3").lexically_relative(in).string(),
                                      (deep1000 / "song.mp3").lexically_relative(in).string()};
    if (rootReadsAll) {
        expected.insert("Locked/song.mp3");
    }
    // Whole sets are compared, so a missing song fails the test just as a target made through one
    // of the links or from the text file does.
    EXPECT_EQ(treeOf(out), expected);
    // Nothing appeared outside the output folder but the converter's own state.
    std::set<std::string> outside;
    for (const auto& file : treeOf(dir_.path())) {
        const bool own = file.starts_with("out/") || file.starts_with("app/") ||
                         file.starts_with("config/") || file.starts_with("data/");
        if (!own && !before.contains(file)) {
            outside.insert(file);
        }
    }
    // The streamed part runs only when the check has failed, so begin() is not dereferenced on an
    // empty set.
    EXPECT_TRUE(outside.empty()) << *outside.begin();
}

std::string textOf(const fs::path& file) {
    const auto bytes = testsupport::readFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

// How many times `text` holds `part`.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search goes on one character after the last hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(SonoxaBatchTree, TheReportNamesEverySongOnceWithItsOutcome) {
    // The folder gives three songs and the missing path a fourth. second.wav is converted by a run
    // of its own first, so the reported run finds its target in place and skips it.
    makeSource("good.wav", "sine440-3s.wav");
    makeSource("second.wav", "sine440-3s.wav");
    testsupport::writeFileBytes(dir_ / "in/broken.mp3", std::vector<std::uint8_t>(4000, 0x55));
    const fs::path out = dir_ / "out";
    const fs::path report = dir_ / "report.json";
    // A converted song, one left as converted before, a bad one, one that is not there.
    ASSERT_EQ(convert({"wav", "--out", out.string(), (dir_ / "in/second.wav").string()}).exitCode,
              0);
    const auto result =
        convert({"wav", "--existing", "skip", "--report", report.string(), "--out", out.string(),
                 (dir_ / "in").string(), (dir_ / "in/missing.wav").string()});
    // One failed song is enough for status 1, although another was converted and a third skipped.
    EXPECT_EQ(result.exitCode, 1) << result.text;
    EXPECT_NE(result.text.find("1 of 4 file(s) converted, 1 already converted"), std::string::npos)
        << result.text;
    ASSERT_TRUE(reportFollowsSchema(report)) << textOf(report);
    const std::string json = textOf(report);
    for (const char* song : {"good.wav", "second.wav", "broken.mp3", "missing.wav"}) {
        // The closing quote and the "target" key are part of the phrase, so only the entry's
        // source path matches and not some other mention of the same name.
        EXPECT_EQ(occurrences(json, std::string("in/") + song + "\", \"target\""), 1U) << song;
    }
    // One converted, one skipped and two failed add up to the four songs, so no outcome is lost or
    // counted twice.
    EXPECT_EQ(occurrences(json, "\"outcome\": \"converted\""), 1U);
    EXPECT_EQ(occurrences(json, "\"outcome\": \"skipped\", \"reason\": \"already converted\""), 1U);
    EXPECT_EQ(occurrences(json, "\"outcome\": \"failed\""), 2U);
    EXPECT_EQ(occurrences(json, "\"stopped\": false"), 1U);

    // Quiet, with the report on standard output: nothing but the report when all went well.
    const auto quiet = convert({"wav", "--quiet", "--report", "-", "--out", out.string(),
                                (dir_ / "in/good.wav").string()});
    EXPECT_EQ(quiet.exitCode, 0);
    // The schema check takes a path, so the captured output is saved to a file first.
    testsupport::writeFileBytes(dir_ / "stdout.json", {quiet.text.begin(), quiet.text.end()});
    EXPECT_TRUE(reportFollowsSchema(dir_ / "stdout.json")) << quiet.text;
}

// A recording converted while it was still being written gave a whole but short target, which
// a later run took for converted; a song put back from a backup carries its old modification
// time, older than the target's.
TEST_F(SonoxaBatchTree, SkipConvertsAgainATargetShorterThanItsSourceIsNow) {
    const struct {
        const char* change;
        bool keepsOldTime;
    } cases[] = {{"grown in place", false}, {"restored with an older time", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        makeSource("recording.wav", "sine300-8s.wav");
        const fs::path song = dir_ / "in/recording.wav";
        const fs::path out = dir_ / "out";
        // Without this the second case would begin with the 20 s target of the first.
        fs::remove_all(out);
        const auto run = [&] {
            return convert({"mp3", "--existing", "skip", "--out", out.string(), song.string()});
        };
        ASSERT_EQ(run().exitCode, 0);
        // The second run shows that an unchanged song is skipped, so the conversion further down
        // can only come from the change to the source.
        const auto unchanged = run();
        EXPECT_NE(unchanged.text.find("1 already converted"), std::string::npos) << unchanged.text;

        makeSource("recording.wav", "sine300-20s.wav");
        if (c.keepsOldTime) {
            // One hour before the target's own time: a comparison of modification times alone
            // would take the target for up to date.
            fs::last_write_time(song, fs::last_write_time(out / "recording.mp3") - 1h);
        }
        const auto grown = run();
        EXPECT_EQ(grown.exitCode, 0) << grown.text;
        // The line break right after "converted" rules out a summary that goes on with a count of
        // songs already converted.
        EXPECT_NE(grown.text.find("1 of 1 file(s) converted\n"), std::string::npos) << grown.text;
        // The target from the first run lasts about 8 s, so 20 s shows that it was really
        // replaced.
        EXPECT_NEAR(testsupport::probeAudio(out / "recording.mp3").durationSeconds, 20.0, 0.1);
    }
}

TEST_F(SonoxaBatchTree, AStoppedBatchStillReportsEverySongAndExitsWith130) {
    makeSource("long.wav", "noise-300s.wav");
    makeSource("short.wav", "sine440-3s.wav");
    const fs::path out = dir_ / "out";
    const fs::path report = dir_ / "report.json";
    // With a single job the short song cannot be converted beside the long one, which is why both
    // are expected as stopped. The long source gives the interrupt time to arrive while work is
    // still going on.
    const pid_t pid = startConvert({"mp3", "--jobs", "1", "--report", report.string(), "--out",
                                    out.string(), (dir_ / "in").string()});
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The first file in the output folder shows that converting has begun; the deadline keeps the
    // test from hanging if none appears.
    while (filesIn(out).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGINT);
    // 130 is 128 plus 2, the number of SIGINT, as shells report it. Waiting for the exit here also
    // means the report is complete before it is read.
    EXPECT_EQ(exitStatusOf(pid), 130);
    ASSERT_TRUE(reportFollowsSchema(report)) << textOf(report);
    const std::string json = textOf(report);
    EXPECT_EQ(occurrences(json, "\"stopped\": true"), 1U);
    EXPECT_EQ(occurrences(json, "\"outcome\": \"stopped\""), 2U) << json;
}

TEST_F(SonoxaBatchTree, HelpAndVersionAnswerAndBadArgumentsExitWith2) {
    const auto help = platform::runCapturingOutput({sonoxa(), {"--help"}, {}});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--existing", "--recursive", "--report", "--quiet", "--play"}) {
        EXPECT_NE(help.text.find(option), std::string::npos) << option;
    }
    const auto version = platform::runCapturingOutput({sonoxa(), {"--version"}, {}});
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(version.text.rfind("Sonoxa ", 0), 0U) << version.text;
    // a.wav does not exist either, but a missing song would give 1; status 2 shows that the
    // unknown --existing value is refused before any song is looked at.
    EXPECT_EQ(convert({"mp3", "--existing", "keep", "a.wav"}).exitCode, 2);
}

}  // namespace
