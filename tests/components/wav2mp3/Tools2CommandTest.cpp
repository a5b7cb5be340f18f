/*
 * The command is run inside the test process, with its output and error text caught in string
 * streams. Each test fills a temporary folder, points QAJ_WORKDIR at it, runs the command, and
 * compares the exit code, the messages and the folder's full list of names. That list also shows
 * up temporary files left behind. The exit codes expected are 0 for success, 1 when a file or
 * folder fails, and 2 when the command line is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "components/wav2mp3/Tools2Command.h"
#include "tests/components/wav2mp3/Mp3Peer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace wav2mp3 {
namespace {

using test::namesIn;
using ::testing::HasSubstr;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

class Tools2Command : public ::testing::Test {
  protected:
    // With no file arguments the command takes its folder from this variable, so it must be set
    // before run().
    void SetUp() override { setenv("QAJ_WORKDIR", dir_.path().c_str(), 1); }
    // The environment belongs to the whole process, so the value would otherwise reach later
    // tests.
    void TearDown() override { unsetenv("QAJ_WORKDIR"); }

    // The streams keep their text between calls, so a test that runs more than once has to clear
    // what it checks.
    int run(const std::vector<std::string>& arguments) {
        return runTools2(arguments, out_, err_, false);
    }
    void makeWav(const std::string& name) {
        test::makeToneWav(dir_ / name, 11025, 2, "pcm_s16le", 0.5);
    }
    void makeNonWav(const std::string& name) { writeFileBytes(dir_ / name, {'n', 'o', 'p', 'e'}); }

    testsupport::TempDir dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(Tools2Command, WithoutFilesEncodesTheWavsOfTheWorkingFolderThatHaveNoMp3) {
    makeWav("a.wav");
    makeWav("B.WAV");
    makeWav("done.wav");
    // The extension is in capitals to show that the match ignores case. The three bytes are no
    // real MP3; they only reveal whether the file was overwritten.
    writeFileBytes(dir_ / "done.MP3", {1, 2, 3});
    makeNonWav("notes.txt");

    EXPECT_EQ(run({}), 0) << err_.str();

    EXPECT_EQ(namesIn(dir_.path()), (std::set<std::string>{"a.wav", "a.mp3", "B.WAV", "B.mp3",
                                                           "done.wav", "done.MP3", "notes.txt"}));
    EXPECT_EQ(readFileBytes(dir_ / "done.MP3"), (std::vector<std::uint8_t>{1, 2, 3}));
    const auto aBytes = std::filesystem::file_size(dir_ / "a.mp3");
    EXPECT_THAT(out_.str(), HasSubstr("a.wav -> a.mp3: 0.5 s, 48 kbit/s, " +
                                      std::to_string(aBytes) + " bytes\n"));
    EXPECT_THAT(out_.str(), HasSubstr("B.WAV -> B.mp3: 0.5 s, 48 kbit/s, "));
    EXPECT_THAT(out_.str(), HasSubstr("a.wav 0%\n"));
    EXPECT_THAT(out_.str(), HasSubstr("a.wav 100%\n"));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Tools2Command, WithNothingLeftToEncodeSaysSoAndSucceeds) {
    makeWav("clip.wav");
    writeFileBytes(dir_ / "clip.mp3", {1});

    EXPECT_EQ(run({}), 0);
    EXPECT_EQ(out_.str(), "no WAV without an MP3 in " + dir_.path().string() + "\n");
    EXPECT_EQ(namesIn(dir_.path()), (std::set<std::string>{"clip.wav", "clip.mp3"}));
}

TEST_F(Tools2Command, BadWavFailsAloneAndTheOthersAreEncoded) {
    makeWav("a.wav");
    makeNonWav("bad.wav");
    makeWav("c.wav");

    EXPECT_EQ(run({}), 1);

    EXPECT_EQ(namesIn(dir_.path()),
              (std::set<std::string>{"a.wav", "a.mp3", "bad.wav", "c.wav", "c.mp3"}));
    // Only the bad file is reported, once.
    std::string expected = "'";
    // The whole error text is compared, not a part of it, so a second message or one about a good
    // file would fail the test.
    expected += (dir_ / "bad.wav").string();
    expected += "' is not a PCM WAVE file: it has no RIFF WAVE header\n";
    EXPECT_EQ(err_.str(), expected);
}

TEST_F(Tools2Command, FilesNamedOnTheCommandLineAreEncodedBesideThemselves) {
    testsupport::TempDir elsewhere;
    test::makeToneWav(elsewhere / "x.wav", 22050, 1, "pcm_s16le", 0.5);
    // Files named as arguments replace the search of the working folder, so this WAV must stay
    // without an MP3.
    makeWav("ignored.wav");
    const auto missing = elsewhere / "missing.wav";

    // The missing file turns the exit code to 1, yet x.wav before it is still encoded.
    EXPECT_EQ(run({(elsewhere / "x.wav").string(), missing.string()}), 1);

    EXPECT_TRUE(std::filesystem::exists(elsewhere / "x.mp3"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "ignored.mp3"));
    EXPECT_THAT(err_.str(), HasSubstr("cannot open '" + missing.string() + "'"));
}

// A WAV named x.mp3 would become its own MP3, and b.wav and b.WAV would both become b.mp3.
TEST_F(Tools2Command, AnMp3ThatIsAnInputOrAnotherOutputRefusesTheRunBeforeAnyByte) {
    const struct {
        std::vector<std::string> wavs;
        const char* said;
    } cases[] = {
        {{"x.mp3"}, "is the input"},
        {{"a.wav", "a.mp3"}, "is the input"},
        {{"b.wav", "b.WAV"}, "are the same file"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        for (const auto& name : c.wavs) {
            // ffmpeg picks the container from the file's extension, so the WAV is made under a
            // .wav name and renamed afterwards.
            makeWav("made.wav");  // a WAV whatever its name says
            std::filesystem::rename(dir_ / "made.wav", dir_ / name);
            paths.push_back((dir_ / name).string());
        }
        const auto before = namesIn(dir_.path());
        const auto bytes = readFileBytes(dir_ / c.wavs.front());
        EXPECT_EQ(run(paths), 2) << c.wavs.front();
        EXPECT_THAT(err_.str(), HasSubstr(c.said));
        EXPECT_EQ(readFileBytes(dir_ / c.wavs.front()), bytes);
        EXPECT_EQ(namesIn(dir_.path()), before);
        // All cases share one folder and one error stream. Without this cleanup, files of one case
        // would meet the next, and the "is the input" text of the first case would satisfy the
        // second.
        for (const auto& name : c.wavs) {
            std::filesystem::remove(dir_ / name);
        }
        err_.str("");
    }
}

TEST_F(Tools2Command, UnwritableWorkingFolderIsAClearError) {
    makeWav("clip.wav");
    chmod(dir_.path().c_str(), 0555);
    // Root may write despite the mode, in which case the error cannot be provoked. The mode is put
    // back before skipping, so that the folder can be emptied again.
    if (access(dir_.path().c_str(), W_OK) == 0) {
        chmod(dir_.path().c_str(), 0755);
        GTEST_SKIP() << "permissions do not stop this user (root) from writing";
    }
    // The exit code is kept and the mode restored before anything is checked, so a failed check
    // cannot leave the folder read-only.
    const int exit = run({});
    chmod(dir_.path().c_str(), 0755);

    EXPECT_EQ(exit, 1);
    EXPECT_THAT(err_.str(), HasSubstr("cannot write '" + (dir_ / "clip.mp3").string() +
                                      "': Permission denied"));
    EXPECT_EQ(namesIn(dir_.path()), std::set<std::string>{"clip.wav"});
}

// Fails at the very end, when the finished MP3 is renamed into place; also as root.
TEST_F(Tools2Command, Mp3NameTakenByAFolderFailsAtTheEndAndLeavesNoTemporaryFile) {
    makeWav("clip.wav");
    std::filesystem::create_directory(dir_ / "clip.mp3");

    EXPECT_EQ(run({(dir_ / "clip.wav").string()}), 1);

    EXPECT_THAT(err_.str(), HasSubstr("cannot write '" + (dir_ / "clip.mp3").string() + "'"));
    EXPECT_EQ(namesIn(dir_.path()), (std::set<std::string>{"clip.wav", "clip.mp3"}));
    // The MP3 must not have been moved into the folder that holds its name.
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "clip.mp3"));
}

TEST_F(Tools2Command, MissingWorkingFolderIsAClearError) {
    const auto gone = dir_ / "gone";
    // Replaces the value from SetUp with a folder that is never created; TearDown clears it as
    // usual.
    setenv("QAJ_WORKDIR", gone.c_str(), 1);

    EXPECT_EQ(run({}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("cannot read the folder '" + gone.string() + "'"));
}

// One command line and its expected answer. The texts are looked for as substrings, and an empty
// one is found in anything, so "" leaves that stream unchecked.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* outText;
    const char* errText;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base.
class Tools2Options : public Tools2Command,
                      public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(Tools2Options, AnswerWithUsage) {
    // A WAV is waiting to be encoded, so an option that let the run go ahead would show itself by
    // creating clip.mp3.
    makeWav("clip.wav");
    EXPECT_EQ(run(GetParam().arguments), GetParam().exitCode);
    EXPECT_THAT(out_.str(), HasSubstr(GetParam().outText));
    EXPECT_THAT(err_.str(), HasSubstr(GetParam().errText));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "clip.mp3"));
}

INSTANTIATE_TEST_SUITE_P(
    Options, Tools2Options,
    ::testing::Values(CommandLineCase{"help", {"--help"}, 0, "usage: Tools2 [FILE.wav...]", ""},
                      CommandLineCase{
                          "unknown", {"--fast"}, 2, "", "unknown option '--fast'\nusage: Tools2"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& row) {
        // GoogleTest needs these names to be unique and made of letters, digits and underscores.
        return std::string(row.param.name);
    });

}  // namespace
}  // namespace wav2mp3
