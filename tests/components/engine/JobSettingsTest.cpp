#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/engine/JobSettings.h"
#include "tests/components/engine/EngineHarness.h"

namespace xevo::test {
namespace {

// The library's reading of a record, sent as the server's arguments and read there, is the
// same job, options included.
TEST(JobSettings, ARecordReachesTheServerAsItWas) {
    auto verified = makeJob("/in/a.flac", "/out/a.wav", 3, 44100, 2, 16, 0);
    verified.options = CONVERT_JOB_VERIFY;
    const ConvertJob records[] = {
        makeJob("/in/a.flac", "/out/a.wav", 3, 44100, 2, 16, 0),
        verified,
        makeJob("/in/a.wav", "/out/a.ogg", 10, 0, 0, 0, 0, "3\x01Title"),
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.targetPath);
        const auto job = JobSettings::fromRecord(record);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->options, record.options);
        const auto arguments = job->toArguments();
        const auto received = JobSettings::fromArguments(arguments);
        ASSERT_TRUE(received);
        EXPECT_EQ(received->toArguments(), arguments);
    }
}

// The server refuses what the library would have refused, and options it does not know.
TEST(JobSettings, TheServerRefusesOptionsItDoesNotKnow) {
    auto job = JobSettings::fromRecord(makeJob("/in/a.flac", "/out/a.wav", 3, 44100, 2, 16, 0));
    ASSERT_TRUE(job);
    auto arguments = job->toArguments();
    const std::vector<std::string> refused{
        std::to_string(CONVERT_JOB_KNOWN_OPTIONS + 1), "32769", "65536", "-1", "", "1x"};
    for (const auto& options : refused) {
        SCOPED_TRACE(options);
        arguments.back() = options;
        EXPECT_FALSE(JobSettings::fromArguments(arguments));
    }
    arguments.back() = std::to_string(CONVERT_JOB_VERIFY);
    EXPECT_TRUE(JobSettings::fromArguments(arguments));
    arguments.pop_back();
    EXPECT_FALSE(JobSettings::fromArguments(arguments)) << "the options are not optional";
}

}  // namespace
}  // namespace xevo::test
