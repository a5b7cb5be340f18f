/*
 * The built program is started as a separate process, which checks what the in-process tests
 * cannot: that it is staged, reads QAJ_WORKDIR from its environment, and hands back the exit code.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/process/Process.h"
#include "tests/components/wav2mp3/Mp3Peer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace wav2mp3 {
namespace {

// The staged program, started the way the clip maker starts it.
class Tools2Program : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(std::filesystem::exists(program_)) << program_ << " is not staged";
        setenv("QAJ_WORKDIR", dir_.path().c_str(), 1);
    }
    void TearDown() override { unsetenv("QAJ_WORKDIR"); }

    const std::filesystem::path program_ = testsupport::appFolder() / "wav2mp3" / "Tools2";
    testsupport::TempDir dir_;
};

TEST_F(Tools2Program, FromItsOwnFolderWithoutArgumentsEncodesTheWorkingFolder) {
    test::makeToneWav(dir_ / "clip.wav", 11025, 2, "pcm_s16le", 1);

    // The program runs in its own folder, so an MP3 in dir_ shows that the variable decides, not
    // the current folder.
    EXPECT_EQ(platform::runAndWait({program_, {}, program_.parent_path()}), 0);

    const auto bytes = testsupport::readFileBytes(dir_ / "clip.mp3");
    // 48 kbit/s is 6000 bytes a second, and the clip lasts one second.
    ASSERT_GE(bytes.size(), 6000u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1] & 0xE0, 0xE0);
    EXPECT_EQ(test::probeMp3(dir_ / "clip.mp3").bitRate, 48000);
}

TEST_F(Tools2Program, WithPathsExitsWithOneWhenAFileFails) {
    test::makeToneWav(dir_ / "good.wav", 11025, 1, "pcm_s16le", 0.5);
    testsupport::writeFileBytes(dir_ / "bad.wav", {'R', 'I', 'F', 'F'});

    // The bad file comes first, so good.mp3 proves that the run continues after a failure.
    EXPECT_EQ(platform::runAndWait({program_,
                                    {(dir_ / "bad.wav").string(), (dir_ / "good.wav").string()},
                                    program_.parent_path()}),
              1);

    EXPECT_TRUE(std::filesystem::exists(dir_ / "good.mp3"));
    EXPECT_EQ(test::namesIn(dir_.path()),
              (std::set<std::string>{"good.wav", "good.mp3", "bad.wav"}));
}

}  // namespace
}  // namespace wav2mp3
