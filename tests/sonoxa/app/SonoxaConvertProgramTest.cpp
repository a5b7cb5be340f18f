/*
 * Runs the converter program on songs of many formats and checks the sound it produces, the files
 * it must leave alone and the way it ends when things go wrong. Most tests put sources below
 * dir_/in, run convert and look at the exit status, the printed summary, the report and the exact
 * list of files in the output folder. That list matters because a failed or interrupted song must
 * leave no partial file behind. The interrupt and kill tests use startConvert instead and must
 * wait for the process before they judge what it left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/StaleTemporaries.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/process/Process.h"
#include "tests/sonoxa/app/ConvertProgramTest.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SourceFormats.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using SonoxaConvertProgram = testsupport::ConvertProgramTest;

// Format index 4 is expected to give 44100 Hz stereo for each of the five targets, so one set of
// checks serves them all and the sources must be brought to that rate.
TEST_F(SonoxaConvertProgram, FolderOfMixedFilesBecomesEveryTarget) {
    makeMixedFolder();
    const struct {
        const char* target;
        const char* container;
        const char* codec;
        int rate;
    } cases[] = {{"wav", "wav", "pcm_s16le", 44100},
                 {"mp3", "mp3", "mp3", 44100},
                 {"ra", "rm", "ac3", 44100},
                 {"wma", "asf", "wmav2", 44100},
                 {"dac", "aac", "aac", 44100}};
    for (const auto& c : cases) {
        // Each target gets its own folder, so the file count below covers that run alone.
        const fs::path out = dir_ / c.target;
        const auto result = convert({c.target, "--format-index", "4", "--out", out.string(),
                                     "--jobs", "2", (dir_ / "in").string()});
        EXPECT_EQ(result.exitCode, 0) << result.text;
        EXPECT_NE(result.text.find("3 of 3 file(s) converted"), std::string::npos) << result.text;
        for (const char* stem : {"tone", "tone22"}) {
            const fs::path file = out / (std::string(stem) + "." + c.target);
            const auto probe = testsupport::probeAudio(file);
            ASSERT_TRUE(probe.opened) << file;
            EXPECT_EQ(probe.container, c.container) << file;
            EXPECT_EQ(probe.codec, c.codec) << file;
            EXPECT_EQ(probe.sampleRate, c.rate) << file;
            EXPECT_EQ(probe.channels, 2) << file;
            // The margin leaves room for the lossy codecs, which work in whole frames and pad the
            // ends.
            EXPECT_NEAR(probe.durationSeconds, 3.0, 0.15) << file;
        }
        // Two songs named "tone" from one folder: the second keeps its own target.
        EXPECT_EQ(filesIn(out).size(), 3U) << c.target;
        EXPECT_TRUE(fs::exists(out / (std::string("tone (2).") + c.target))) << c.target;
    }
}

// The files people keep today, also under an upper-case name and under a name that lies
// about their content, become every target.
TEST_F(SonoxaConvertProgram, TodaysSongFilesBecomeEveryTarget) {
    const fs::path in = dir_ / "in";
    const auto& formats = testsupport::commonSourceFormats();
    for (const std::string name : {"flac16.flac", "vorbis.ogg", "speech.opus", "aac.m4a",
                                   "pcm.aiff", "wavpack.wv", "tones.ape", "flac.mka"}) {
        // Looked up by name in the shared table, so an entry renamed there stops the test here
        // instead of quietly leaving a format out.
        const auto format = std::find_if(formats.begin(), formats.end(),
                                         [&](const auto& f) { return f.name == name; });
        ASSERT_NE(format, formats.end()) << name;
        testsupport::makeSource(in, *format);
    }
    fs::copy_file(in / "flac16.flac", in / "LOUD.FLAC");
    // Opus data under a .flac name: it converts only if the decoder is chosen by what the file
    // holds and not by its extension.
    fs::copy_file(in / "speech.opus", in / "opus inside.flac");
    // Eight sources and the two copies. All ten stems differ, so no target gets a number added and
    // each name can be built directly from its stem.
    const std::vector<std::string> stems{"flac16",  "vorbis", "speech", "aac",  "pcm",
                                         "wavpack", "tones",  "flac",   "LOUD", "opus inside"};
    for (const char* target : {"wav", "mp3", "ra", "wma", "dac"}) {
        const fs::path out = dir_ / target;
        const auto result = convert({target, "--out", out.string(), in.string()});
        EXPECT_EQ(result.exitCode, 0) << result.text;
        EXPECT_NE(result.text.find("10 of 10 file(s) converted"), std::string::npos) << result.text;
        for (const auto& stem : stems) {
            const fs::path file = out / (stem + "." + target);
            const auto probe = testsupport::probeAudio(file);
            EXPECT_TRUE(probe.opened) << file;
            EXPECT_NEAR(probe.durationSeconds, testsupport::kSourceSeconds, 0.1) << file;
        }
    }
}

// An 8 s stereo a.wav and a 7 s 11 kHz mono a.mp3 to WAV, the output folder named through a
// link to their own folder: a.mp3's target once replaced the original a.wav.
TEST_F(SonoxaConvertProgram, OutputFolderThroughALinkNeverReplacesASong) {
    // Both songs want a.wav, which is itself a source once the link is resolved. The first
    // therefore becomes "a (2).wav", and the second, finding that name claimed as well, "a
    // (3).wav".
    const fs::path in = dir_ / "in";
    makeSource("a.wav", testsupport::stereoToneWav(8));
    makeSource("a.mp3", "sine660-7s-11025.mp3");
    const auto original = testsupport::readFileBytes(in / "a.wav");
    fs::create_directory_symlink(in, dir_ / "link");
    const auto run = convert({"wav", "--out", (dir_ / "link").string(), (in / "a.wav").string(),
                              (in / "a.mp3").string()});
    ASSERT_EQ(run.exitCode, 0) << run.text;
    EXPECT_EQ(testsupport::readFileBytes(in / "a.wav"), original);
    // The two sources differ in length and channels, so 8 s of stereo cannot be the converted
    // a.mp3.
    const auto probe = testsupport::probeAudio(in / "a.wav");
    EXPECT_EQ(probe.channels, 2);
    EXPECT_NEAR(probe.durationSeconds, 8.0, 0.05);
    // Sorted by bytes: a space comes before a dot, so the numbered names lead.
    EXPECT_EQ(filesIn(in), (std::vector<fs::path>{"a (2).wav", "a (3).wav", "a.mp3", "a.wav"}));
}

// A report or an album named like a song, a target or each other once replaced it and exited 0.
TEST_F(SonoxaConvertProgram, AReportOrAlbumThatWouldReplaceASongOrATargetRefusesTheBatch) {
    makeSource("a.wav", testsupport::stereoToneWav(3));
    makeSource("b.mp3", "sine440-3s.mp3");
    const fs::path in = dir_ / "in";
    const fs::path out = dir_ / "out";
    // Converted to mp3, these give the targets out/a.mp3 and out/b.mp3, which two of the cases
    // below aim at.
    const auto songs = std::vector<std::string>{(in / "a.wav").string(), (in / "b.mp3").string()};
    const auto bytes = testsupport::readFileBytes(in / "a.wav");
    // The cases hit a source directly, the same source through a detour in its path, the target of
    // either song, and finally the report and the album at one shared path.
    const struct {
        std::vector<std::string> options;
        const char* said;
    } cases[] = {
        {{"--report", (in / "a.wav").string()}, "is the input"},
        {{"--album", (in / "sub" / ".." / "a.wav").string()}, "is the input"},
        {{"--album", (out / "b.mp3").string()}, "are the same file"},
        {{"--report", (out / "a.mp3").string()}, "are the same file"},
        {{"--report", (dir_ / "x").string(), "--album", (dir_ / "x").string()},
         "are the same file"},
    };
    // The folder has to exist for "sub/.." to lead anywhere on disk; the detour then names the
    // same file as in/a.wav.
    fs::create_directories(in / "sub");
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"mp3", "--out", out.string()};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), songs.begin(), songs.end());
        const auto run = convert(arguments);
        // Status 2 and not 1: the batch is refused as a whole before any song is tried, which the
        // empty output folder below confirms.
        EXPECT_EQ(run.exitCode, 2) << c.options.back() << "\n" << run.text;
        EXPECT_NE(run.text.find(c.said), std::string::npos) << run.text;
        EXPECT_EQ(testsupport::readFileBytes(in / "a.wav"), bytes);
        EXPECT_EQ(filesIn(out), std::vector<fs::path>{}) << "nothing converted";
        EXPECT_FALSE(fs::exists(dir_ / "x"));
    }
}

// Some other file where the report goes is replaced, kept or passed over as targets are.
TEST_F(SonoxaConvertProgram, AReportOverAnotherFileFollowsTheExistingChoice) {
    makeSource("a.wav", testsupport::stereoToneWav(3));
    const fs::path out = dir_ / "out";
    const struct {
        const char* existing;
        const char* reportAt;  // the file that holds the report afterwards
        bool oldKept;
    } cases[] = {
        {"replace", "r.json", false},
        {"skip", nullptr, true},
        {"rename", "r (2).json", true},
    };
    for (const auto& c : cases) {
        // Each case starts with only the old r.json, or the file left by one choice would decide
        // the name that the next one gets.
        fs::remove_all(dir_ / "reports");
        fs::create_directories(dir_ / "reports");
        testsupport::writeFileBytes(dir_ / "reports" / "r.json", {'o', 'l', 'd'});
        const auto run =
            convert({"wav", "--existing", c.existing, "--out", out.string(), "--report",
                     (dir_ / "reports" / "r.json").string(), (dir_ / "in" / "a.wav").string()});
        // Passing over the report is no failure: under "skip" the run still ends with 0 although
        // no report was written.
        EXPECT_EQ(run.exitCode, 0) << c.existing << "\n" << run.text;
        const auto old = testsupport::readFileBytes(dir_ / "reports" / "r.json");
        // For "rename" the old file stays and the report goes beside it; for "replace" the same
        // path now holds the report.
        EXPECT_EQ(old == std::vector<std::uint8_t>({'o', 'l', 'd'}), c.oldKept) << c.existing;
        if (c.reportAt != nullptr) {
            const auto report = testsupport::readFileBytes(dir_ / "reports" / c.reportAt);
            EXPECT_NE(std::string(report.begin(), report.end()).find("\"outcome\""),
                      std::string::npos)
                << c.existing;
        } else {
            // No report is expected anywhere, so the old file must be the only one in the folder.
            EXPECT_EQ(filesIn(dir_ / "reports"), std::vector<fs::path>{"r.json"});
        }
    }
}

TEST_F(SonoxaConvertProgram, BadFilesAreReportedAndTheRestConverted) {
    makeSource("good.mp3", "sine440-3s.mp3");
    makeSource("later.mp3", "sine440-3s.mp3");
    // A known extension with bytes that are no sound: this one can only be refused once a decoder
    // has tried it.
    testsupport::writeFileBytes(dir_ / "in" / "noise.mp3", std::vector<std::uint8_t>(4000, 0x33));
    testsupport::writeFileBytes(dir_ / "in" / "empty.wav", {});
    testsupport::writeFileBytes(dir_ / "in" / "notes.xyz", {1, 2, 3});
    const fs::path out = dir_ / "out";
    // Good and bad songs alternate, so a batch that stopped at its first failure would miss
    // later.mp3. The last path is never created.
    const std::vector<std::string> songs = {
        (dir_ / "in" / "good.mp3").string(),  (dir_ / "in" / "noise.mp3").string(),
        (dir_ / "in" / "later.mp3").string(), (dir_ / "in" / "empty.wav").string(),
        (dir_ / "in" / "notes.xyz").string(), (dir_ / "in" / "missing.mp3").string()};
    // Songs are listed unopened: the noise is refused as its job runs, and a re-run that keeps
    // every other target still refuses it, with the same reason.
    const struct {
        const char* existing;
        const char* summary;
        const char* goodOutcome;
    } runs[] = {{"replace", "2 of 6 file(s) converted", "\"outcome\": \"converted\""},
                {"skip", "0 of 6 file(s) converted, 2 already converted",
                 "\"outcome\": \"skipped\", \"reason\": \"already converted\""}};
    for (const auto& run : runs) {
        // A report that is there follows --existing too.
        const fs::path report = dir_ / (std::string(run.existing) + ".json");
        std::vector<std::string> arguments = {
            "wav", "--out", out.string(), "--existing", run.existing, "--report", report.string()};
        arguments.insert(arguments.end(), songs.begin(), songs.end());
        const auto result = convert(arguments);
        EXPECT_EQ(result.exitCode, 1);
        // Each bad song must be named with its own reason, and the summary must count all six
        // songs, also those that were never opened.
        for (const char* line :
             {"noise.mp3: no decoder opens it as sound", "empty.wav: the file is empty",
              "notes.xyz: no decoder reads .xyz files", "missing.mp3: no such file", run.summary}) {
            EXPECT_NE(result.text.find(line), std::string::npos)
                << run.existing << ": " << line << "\n"
                << result.text;
        }
        const auto bytes = testsupport::readFileBytes(report);
        const std::string json(bytes.begin(), bytes.end());
        EXPECT_NE(
            json.find("\"outcome\": \"failed\", \"reason\": \"no decoder opens it as sound\""),
            std::string::npos)
            << json;
        std::size_t good = 0;
        for (auto at = json.find(run.goodOutcome); at != std::string::npos;
             at = json.find(run.goodOutcome, at + 1)) {
            ++good;
        }
        // Together with the reasons above this pins both good songs to the outcome of this run,
        // converted first and skipped after that.
        EXPECT_EQ(good, 2U) << run.existing << "\n" << json;
        // Holds after both runs: a failed song leaves neither a target nor a partial file.
        EXPECT_EQ(filesIn(out), (std::vector<fs::path>{"good.wav", "later.wav"}));
    }
}

TEST_F(SonoxaConvertProgram, UnwritableOutputFolderFailsEverySong) {
    makeMixedFolder();
    // Root writes into any folder it may enter, but not into /proc.
    const fs::path out = geteuid() == 0 ? fs::path("/proc") : dir_ / "locked";
    if (geteuid() != 0) {
        fs::create_directories(out);
        // Reading and entering stay allowed, so the folder can still be listed below, but no file
        // can be created in it.
        fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const auto result = convert({"mp3", "--out", out.string(), (dir_ / "in").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.text.find("0 of 3 file(s) converted"), std::string::npos) << result.text;
    EXPECT_FALSE(fs::exists(out / "tone.mp3"));
    // /proc is full of entries of its own, so only the locked folder can be expected to be empty.
    if (geteuid() != 0) {
        EXPECT_TRUE(filesIn(out).empty());
        fs::permissions(out, fs::perms::owner_all);
    }
}

// At 44100 Hz, stereo and 16 bits, 3 s take 529,200 bytes and 0.1 s takes 17,640. With 65,536
// bytes of room the big song cannot fit and the small one can, provided nothing of the big one is
// left in its way.
TEST_F(SonoxaConvertProgram, FullDiskFailsTheSongThatDoesNotFitAndGoesOn) {
    const fs::path out = dir_ / "small";
    fs::create_directories(out);
    // Mounting needs rights that an ordinary user lacks, so the test is skipped there and not
    // failed.
    if (platform::runAndWait(
            {"/bin/mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", out.string()}, {}}) != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    makeSource("big.mp3", "sine440-3s.mp3");
    makeSource("small.wav", "sine440-0.1s-stereo.wav");
    // One job at a time, so the two songs never compete for the little room there is.
    const auto result = convert({"wav", "--format-index", "4", "--jobs", "1", "--out", out.string(),
                                 (dir_ / "in").string()});
    // The files vanish with the mount, so they are listed before it is taken down. The checks come
    // last, so a failing one cannot leave the file system mounted.
    const auto left = filesIn(out);
    platform::runAndWait({"/bin/umount", {out.string()}, {}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.text.find("big.mp3: "), std::string::npos) << result.text;
    EXPECT_NE(result.text.find("1 of 2 file(s) converted"), std::string::npos) << result.text;
    // Only the small song remains, so the partial target of the big one was removed.
    EXPECT_EQ(left, std::vector<fs::path>{"small.wav"});
}

TEST_F(SonoxaConvertProgram, InterruptStopsTheBatchAndItsServers) {
    // Ten minutes of stereo noise, read where the shared test media keeps it.
    const fs::path longSong = testsupport::testMedia("noise-600s-stereo.wav");
    const fs::path out = dir_ / "out";
    const pid_t pid = startConvert({"mp3", "--out", out.string(), longSong.string()});
    ASSERT_GT(pid, 0);
    // Wait until the engine has started its temporary target, then interrupt.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Interrupting before any file exists would prove nothing about cleaning up, hence the check
    // after the loop that one really appeared.
    while (filesIn(out).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_FALSE(filesIn(out).empty());
    kill(pid, SIGINT);
    EXPECT_EQ(exitStatusOf(pid), 130);
    // The song was far from finished, so what stood here was its temporary file, and it must be
    // gone by the time the process has ended.
    EXPECT_TRUE(filesIn(out).empty());
    // No server lives on: one would still hold its target folder in its arguments.
    for (const auto& entry : fs::directory_iterator("/proc")) {
        // Entries that are no process have no such file, and a process may end during the walk.
        // Either way the stream fails to open, the text stays empty and the check below passes.
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string text;
        // The kernel separates the arguments with zero bytes; they are joined with spaces so that
        // a failure is easy to search and read.
        for (std::string part; std::getline(cmdline, part, '\0');) {
            text += part + ' ';
        }
        // Fails only for a process that matches both texts. The folder belongs to this test alone,
        // so servers started by other tests running at the same time do not count.
        EXPECT_TRUE(text.find("XevoSvr") == std::string::npos ||
                    text.find(out.string()) == std::string::npos)
            << entry.path();
    }
}

// Seconds of sound a file decodes to, read to its end.
double decodedSeconds(const fs::path& file) {
    // Decoding to the end measures the sound that is really there, where a length taken from a
    // header could hide a file that was cut short. An empty block marks the end, and the total is
    // asked for only after that.
    platform::media::AudioTrackDecoder decoder(file, {44100, 2, 16});
    while (!decoder.next().empty()) {
    }
    return decoder.decodedSeconds();
}

// Kills a batch 20 times without warning, checks after each kill that finished targets are whole,
// then lets one run complete the work and compares its output with that of a batch that was never
// disturbed.
TEST_F(SonoxaConvertProgram, BatchKilledAtRandomMomentsLeavesNothingBrokenAfterTheNextRun) {
    makeSource("song00.wav", testsupport::stereoToneWav(3));
    // Makes sixteen equal songs, song00 to song15. The padding gives song07 for 7 and song12 for
    // 12, and equal content lets a single length serve as the measure for all targets.
    for (int i = 1; i < 16; ++i) {
        fs::copy_file(
            dir_ / "in" / "song00.wav",
            dir_ / "in" / ("song" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".wav"));
    }
    const double seconds = decodedSeconds(dir_ / "in" / "song00.wav");
    const fs::path out = dir_ / "out";
    const fs::path clean = dir_ / "clean";
    // Both batches get the same arguments except for the folder, or their files could not be
    // compared byte for byte at the end.
    const auto batchInto = [&](const fs::path& folder) {
        return std::vector<std::string>{"mp3",   "--jobs",        "2",
                                        "--out", folder.string(), (dir_ / "in").string()};
    };
    const auto batch = batchInto(out);
    // A whole run tells how long a batch takes; the kills fall anywhere inside it.
    const auto started = std::chrono::steady_clock::now();
    // This run does double duty: it sets the time span for the kills and its output is the
    // reference for the last comparison.
    ASSERT_EQ(convert(batchInto(clean)).exitCode, 0);
    const auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);

    const unsigned seed = std::random_device()();
    // The seed changes with each run, so a failure has to show it for the same series of moments
    // to be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> moment(0, whole.count());
    std::size_t leftBehind = 0;
    // The counter hides the system function of the same name, which is why the call inside is
    // written with a leading "::". Each round starts on whatever the earlier kills left in the
    // folder.
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t pid = startConvert(batch);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the process is gone before the folder is judged, and clears its entry
        // from the process table.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // What stands under a target's name is always a whole song, whenever the kill came.
        for (const auto& name : filesIn(out)) {
            // The name alone tells a temporary file from a target. Temporary files may be
            // incomplete and are only counted; one that survives several rounds is counted each
            // time.
            if (platform::creatorOfTemporary(name.string())) {
                ++leftBehind;
            } else {
                ASSERT_NEAR(decodedSeconds(out / name), seconds, 0.1)
                    << name << " after kill " << kill;
            }
        }
    }
    std::cout << "temporary files seen after the kills: " << leftBehind << '\n';
    // If no kill had ever hit a song in progress, the checks above would have passed without
    // testing anything.
    ASSERT_GT(leftBehind, 0U) << "no kill came while a song was being written";
    const auto afterKills = filesIn(out);
    // Counts the songs that already have a target under its final name, which the loop above has
    // shown to be whole.
    const auto done = std::count_if(afterKills.begin(), afterKills.end(), [](const fs::path& name) {
        return !platform::creatorOfTemporary(name.string());
    });

    // The run again converts exactly the songs that have no whole target yet.
    std::vector<std::string> again = batch;
    const fs::path report = dir_ / "report.json";
    // The first argument is the target format and has to stay in front, so the options go in right
    // behind it.
    again.insert(again.begin() + 1, {"--existing", "skip", "--report", report.string()});
    const auto last = convert(again);
    ASSERT_EQ(last.exitCode, 0) << last.text;
    const auto bytes = testsupport::readFileBytes(report);
    const std::string json(bytes.begin(), bytes.end());
    // Returns a signed number because it is compared with the signed result of count_if.
    const auto count = [&](const std::string& outcome) {
        std::size_t n = 0;
        for (auto at = json.find(outcome); at != std::string::npos;
             at = json.find(outcome, at + 1)) {
            ++n;
        }
        return static_cast<long>(n);
    };
    // Both counts together must make 16: with 5 whole targets, 5 songs are skipped and 11
    // converted.
    EXPECT_EQ(count("\"outcome\": \"skipped\""), done) << json;
    EXPECT_EQ(count("\"outcome\": \"converted\""), 16 - done) << json;

    // File for file what a clean run gives: same names, same bytes.
    const auto names = filesIn(out);
    // Equal lists mean that all songs are there and that the last run cleared away the temporary
    // files of the killed ones.
    ASSERT_EQ(names, filesIn(clean)) << "no temporary file of a killed batch is left";
    for (const auto& name : names) {
        // This relies on the conversion giving the same bytes for the same source on each run; an
        // encoder that wrote a time or a random value would break it.
        EXPECT_EQ(testsupport::readFileBytes(out / name), testsupport::readFileBytes(clean / name))
            << name;
    }
    // Equal files could still be equally short, so one of them is decoded against the length of
    // the source.
    EXPECT_NEAR(decodedSeconds(out / names.front()), seconds, 0.1);
}

}  // namespace
