#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/sonoxa/app/ConvertProgramTest.h"

namespace {

namespace fs = std::filesystem;

// The engine server's test seam (components/engine/server/TargetDamage.h).
constexpr const char* kDamage = "XEVO_TEST_DAMAGE";

class SonoxaVerifyProgram : public testsupport::ConvertProgramTest {
  protected:
    void TearDown() override { unsetenv(kDamage); }

    std::string reportText() const {
        const auto bytes = testsupport::readFileBytes(report_);
        return {bytes.begin(), bytes.end()};
    }

    const fs::path out_ = dir_ / "out";
    const fs::path report_ = dir_ / "report.json";
};

// A target damaged before its publication fails the song with the engine's reason, in the
// summary and the report, and the file at its name stays as it was; without --verify the same
// damage is published.
TEST_F(SonoxaVerifyProgram, ADamagedTargetFailsItsSongAndReplacesNothing) {
    makeSource("tone.wav", "sine440-3s-48000-stereo.wav");
    const std::string source = (dir_ / "in" / "tone.wav").string();
    const fs::path target = out_ / "tone.flac";
    fs::create_directories(out_);
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    testsupport::writeFileBytes(target, old);
    const std::vector<std::string> batch{"flac",        "--existing", "replace",        "--out",
                                         out_.string(), "--report",   report_.string(), source};
    auto verified = batch;
    verified.insert(verified.begin() + 1, "--verify");

    setenv(kDamage, "cut:50", 1);
    const auto failed = convert(verified);
    EXPECT_EQ(failed.exitCode, 1) << failed.text;
    const std::string reason = "the target is ";
    EXPECT_NE(failed.text.find(source + ": " + reason), std::string::npos) << failed.text;
    EXPECT_NE(failed.text.find(" ms shorter than its source"), std::string::npos) << failed.text;
    EXPECT_NE(reportText().find("\"outcome\": \"failed\", \"reason\": \"" + reason),
              std::string::npos)
        << reportText();
    EXPECT_EQ(testsupport::readFileBytes(target), old);
    EXPECT_EQ(filesIn(out_), std::vector<fs::path>{"tone.flac"});

    const auto unverified = convert(batch);
    EXPECT_EQ(unverified.exitCode, 0) << unverified.text;
    const auto damaged = testsupport::readFileBytes(target);
    EXPECT_NE(damaged, old);

    unsetenv(kDamage);
    const auto whole = convert(verified);
    EXPECT_EQ(whole.exitCode, 0) << whole.text;
    EXPECT_NE(reportText().find("\"outcome\": \"converted\", \"reason\": \"\""), std::string::npos)
        << reportText();
    // The file published without --verify was this one cut to half.
    EXPECT_EQ(damaged.size(), fs::file_size(target) / 2);
}

}  // namespace
