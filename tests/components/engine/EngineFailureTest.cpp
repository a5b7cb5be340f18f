/*
 * Checks how the engine fails on bad sources, targets it cannot write, job records it cannot carry
 * out and a missing server. Conversions go through makeJob() and runJob(), with the reason read
 * from ReportLog. The tests of the job record and of the server call the engine's function table
 * directly, because they need the result of each step. Sources are made in the fixture's folder
 * and targets go mainly to its out folder, whose listing shows whether a partial or temporary file
 * stayed behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/DynamicLibrary.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace xevo::test {
namespace {

class EngineFailures : public ::testing::Test {
  protected:
    // Three seconds of stereo tone, in the kinds of file the cases need.
    void SetUp() override {
        for (const char* kind : {"wav", "mp3", "flac", "ogg", "opus", "m4a"}) {
            testsupport::copyOfTestMedia(std::string("sine440-3s-stereo.") + kind, dir_.path(),
                                         std::string("good.") + kind);
        }
        std::filesystem::create_directory(out_);
    }

    // The first `bytes` of a fixture as a new source file.
    std::filesystem::path cut(const std::string& fixture, std::size_t bytes) {
        auto data = testsupport::readFileBytes(dir_ / fixture);
        // Without the minimum, resize would pad a shorter fixture with zeros instead of leaving it
        // whole.
        data.resize(std::min(bytes, data.size()));
        const auto path = dir_ / ("cut-" + fixture);
        testsupport::writeFileBytes(path, data);
        return path;
    }

    testsupport::TempDir dir_;
    const std::filesystem::path out_ = dir_ / "out";
};

// A folder no file can be created in, even for root.
std::filesystem::path unwritableFolder(const std::filesystem::path& scratch) {
    // Permission bits do not stop root, so root is given /proc, where the kernel refuses new
    // files. Other users get a folder without write permission, which the caller has to make
    // writable again.
    if (geteuid() == 0) {
        return "/proc";
    }
    std::filesystem::create_directory(scratch);
    chmod(scratch.c_str(), 0555);
    return scratch;
}

TEST_F(EngineFailures, BadInputFailsWithAReasonAndLeavesNothing) {
    testsupport::writeFileBytes(dir_ / "empty.mp3", {});
    std::vector<std::uint8_t> noise(20000);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        // The noise follows from the index alone, so each run gets the same bytes: index 0 gives
        // 13 >> 3 = 1, and index 1 gives 7932 >> 3 = 991, cut to 223.
        noise[i] = static_cast<std::uint8_t>((i * 7919 + 13) >> 3);
    }
    testsupport::writeFileBytes(dir_ / "noise.mp3", noise);
    // A header that promises 200 MB of sound.
    auto lying = testsupport::readFileBytes(dir_ / "good.wav");
    const std::string_view tag = "data";
    // In a WAV file these four letters are followed by a four-byte size and then the samples. The
    // check below keeps the write at offset 4 inside the file. Only the size changes, and the
    // three seconds of sound stay.
    const auto dataTag = std::search(lying.begin(), lying.end(), tag.begin(), tag.end());
    ASSERT_LT(dataTag + 8, lying.end());
    const std::uint32_t huge = 200'000'000;
    std::memcpy(&*(dataTag + 4), &huge, 4);
    testsupport::writeFileBytes(dir_ / "lying.wav", lying);
    // Compressed songs cut at three fifths: FLAC and Ogg are played up to the cut by FFmpeg, an
    // M4A loses its index.
    const auto threeFifths = [this](const char* name) {
        return cut(name, std::filesystem::file_size(dir_ / name) * 3 / 5);
    };

    struct BadCase {
        std::filesystem::path source;
        std::filesystem::path target;
        int targetType;
        const char* reasonHas;
    };
    // The cut files and the locked folder are made while this table is filled, before the first
    // job runs. The out folder has to be empty after each row, so rows can share a target name.
    const BadCase cases[] = {
        {dir_ / "missing.mp3", out_ / "a.wav", 3, "missing.mp3"},
        {dir_ / "empty.mp3", out_ / "a.wav", 3, "empty.mp3"},
        {dir_ / "noise.mp3", out_ / "a.mp3", 2, "noise.mp3"},
        {cut("good.mp3", 12000), out_ / "a.wav", 3, "cut short"},
        {cut("good.wav", 100000), out_ / "a.mp3", 2, "cut short"},
        {dir_ / "lying.wav", out_ / "a.wma", 4, "cut short"},
        {threeFifths("good.flac"), out_ / "a.mp3", 2, "cut short"},
        {threeFifths("good.ogg"), out_ / "a.wav", 3, "cut short"},
        {threeFifths("good.opus"), out_ / "a.dac", 6, "cut short"},
        {threeFifths("good.m4a"), out_ / "a.mp3", 2, "cannot open"},
        {dir_ / "good.wav", out_ / "no such folder" / "a.wav", 3, "no such folder"},
        {dir_ / "good.wav", unwritableFolder(dir_ / "locked") / "a.wav", 3, "cannot write"},
    };
    const ReportLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.filename().string() + " -> " + c.target.string());
        // One log serves the whole table, so each row is judged by the growth of the list: exactly
        // one more failure, the last.
        const auto failuresBefore = log.failures().size();
        EXPECT_LT(runJob(makeJob(c.source, c.target, c.targetType, 44100, 2, 16, 128)), 0);
        const auto failures = log.failures();
        ASSERT_EQ(failures.size(), failuresBefore + 1);
        EXPECT_TRUE(failures.back().wellFormed);
        EXPECT_EQ(failures.back().source, c.source.string());
        EXPECT_NE(failures.back().reason.find(c.reasonHas), std::string::npos)
            << failures.back().reason;
        EXPECT_EQ(failures.back().reason.find('\n'), std::string::npos);
        EXPECT_EQ(failures.back().reason.find("/."), std::string::npos)
            << "the reason names the target, not the temporary file";
        EXPECT_FALSE(std::filesystem::exists(c.target));
        EXPECT_TRUE(filesIn(out_).empty());
    }
    // Undoes the read-only mode set by unwritableFolder(). For root no such folder was made and
    // the call changes nothing.
    chmod((dir_ / "locked").c_str(), 0755);
}

TEST_F(EngineFailures, SetJobRefusesRecordsItCannotCarryOut) {
    const auto good = makeJob(dir_ / "good.wav", out_ / "a.wav", 3, 44100, 2, 16, 128);
    // memset fills the field to its last byte, so no terminating zero is left in it.
    auto unterminated = good;
    std::memset(unterminated.tagText, 'x', sizeof unterminated.tagText);
    auto unterminatedPath = good;
    std::memset(unterminatedPath.targetPath, 'y', sizeof unterminatedPath.targetPath);
    // Options this engine does not know are refused rather than ignored (the bits are taken in
    // order, so the one after the known ones is the next unknown).
    auto unknownOption = good;
    unknownOption.options = CONVERT_JOB_KNOWN_OPTIONS + 1;
    auto highestOption = good;
    highestOption.options = 0x8000 | CONVERT_JOB_VERIFY;
    const ConvertJob refused[] = {
        makeJob(dir_ / "good.wav", out_ / "a.wav", 1, 44100, 2, 16, 128),
        makeJob(dir_ / "good.wav", out_ / "a.wav", 12, 44100, 2, 16, 128),
        makeJob("", out_ / "a.wav", 3, 44100, 2, 16, 128),
        makeJob(dir_ / "good.wav", "", 3, 44100, 2, 16, 128),
        makeJob(dir_ / "good.wav", out_ / "a.wav", 3, 0, 2, 16, 128),
        makeJob(dir_ / "good.wav", out_ / "a.wav", 3, 44100, 0, 16, 128),
        makeJob(dir_ / "good.wav", out_ / "a.wav", 3, 44100, 3, 16, 128),
        makeJob(dir_ / "good.wav", out_ / "a.wav", 3, 44100, 2, 12, 128),
        makeJob(dir_ / "good.wav", out_ / "a.mp3", 2, 44100, 2, 16, 0),
        unterminated,
        unterminatedPath,
        unknownOption,
        highestOption,
    };
    XevoObj* engine = nullptr;
    // The calls report their results differently: CreateXevoObj succeeds with a nonzero value,
    // SetJob with 0, and Init and Run fail with a negative one.
    ASSERT_NE(CreateXevoObj(&engine), 0);
    ASSERT_GE(engine->ops->Init(engine), 0);
    for (const auto& job : refused) {
        EXPECT_NE(engine->ops->SetJob(engine, &job), 0);
        EXPECT_LT(engine->ops->Run(engine), 0) << "a refused job must not run";
    }
    // The same engine takes a good job after the refusals, so a refused record must leave it
    // usable.
    EXPECT_EQ(engine->ops->SetJob(engine, &good), 0);
    EXPECT_EQ(engine->ops->Run(engine), 0);
    EXPECT_LT(engine->ops->Run(engine), 0) << "a job runs once";
    // Abort with no job running must not take away the finished target, which the last check looks
    // for.
    engine->ops->Abort(engine);
    engine->ops->Finish(engine);
    DeleteXevoObj(engine);
    EXPECT_EQ(filesIn(out_), std::set<std::string>{"a.wav"});
}

TEST_F(EngineFailures, InitFailsWhenTheServerIsNotBesideTheLibrary) {
    const auto lone = dir_ / "libXevolib.so";
    std::filesystem::copy_file(testsupport::appFolder() / "Dav2idi" / "libXevolib.so", lone);
    platform::DynamicLibrary library(lone);
    ASSERT_TRUE(library.loaded()) << library.error();
    // The functions come from the copied library, so the engine they make has no server beside it.
    // The library object outlives the engine, which has to be destroyed before its code is
    // unloaded.
    const auto create = library.symbol<int (*)(XevoObj**)>("CreateXevoObj");
    const auto destroy = library.symbol<void (*)(XevoObj*)>("DeleteXevoObj");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    XevoObj* engine = nullptr;
    ASSERT_NE(create(&engine), 0);
    EXPECT_LT(engine->ops->Init(engine), 0);
    const auto job = makeJob(dir_ / "good.wav", out_ / "a.wav", 3, 44100, 2, 16, 128);
    EXPECT_NE(engine->ops->SetJob(engine, &job), 0);
    engine->ops->Finish(engine);
    destroy(engine);
}

TEST_F(EngineFailures, ExistingTargetIsReplacedOnSuccessAndKeptOnFailure) {
    const auto target = out_ / "song.wav";
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    testsupport::writeFileBytes(target, old);

    EXPECT_LT(runJob(makeJob(dir_ / "missing.wav", target, 3, 22050, 1, 16, 128)), 0);
    EXPECT_EQ(testsupport::readFileBytes(target), old);

    // The source is stereo, so a single channel in the probe shows a real conversion in place of
    // the old bytes.
    ASSERT_EQ(runJob(makeJob(dir_ / "good.wav", target, 3, 22050, 1, 16, 128)), 0);
    const auto probe = testsupport::probeAudio(target);
    EXPECT_EQ(probe.sampleRate, 22050);
    EXPECT_EQ(probe.channels, 1);
    EXPECT_EQ(filesIn(out_), std::set<std::string>{"song.wav"});

    // The final rename fails: a folder stands where the target should go.
    const ReportLog log;
    // A file cannot be renamed over a folder, so this job fails only at its last step, after the
    // sound was converted. The listing then shows that its temporary file is gone too.
    std::filesystem::create_directory(out_ / "taken.wav");
    EXPECT_LT(runJob(makeJob(dir_ / "good.wav", out_ / "taken.wav", 3, 22050, 1, 16, 128)), 0);
    ASSERT_EQ(log.failures().size(), 1u);
    EXPECT_NE(log.failures().front().reason.find("taken.wav"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(out_ / "taken.wav"));
    EXPECT_EQ(filesIn(out_), (std::set<std::string>{"song.wav", "taken.wav"}));
}

}  // namespace
}  // namespace xevo::test
