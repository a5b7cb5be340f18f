/*
 * Checks both directions of the job's textual form: a record becomes settings, the settings become
 * a list of arguments, and the list is read back into settings. Good records must survive that
 * trip, and lists with one altered or missing field must be refused where the value is out of
 * range or malformed.
 */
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
    auto measured = makeJob("/in/a.flac", "/out/a.mp3", 2, 44100, 2, 16, 128);
    measured.options = CONVERT_JOB_MEASURE_LOUDNESS | CONVERT_JOB_CHINESE_TEXTS;
    measured.normalizeLoudness = CONVERT_JOB_MOST_NORMALIZE;
    // The last record has zeros for rate, channels, bits and bit rate, and a text with the 0x01
    // separator inside; both must pass through the arguments unharmed.
    const ConvertJob records[] = {
        makeJob("/in/a.flac", "/out/a.wav", 3, 44100, 2, 16, 0),
        verified,
        measured,
        makeJob("/in/a.wav", "/out/a.ogg", 10, 0, 0, 0, 0, "3\x01Title"),
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.targetPath);
        const auto job = JobSettings::fromRecord(record);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->options, record.options);
        EXPECT_EQ(job->normalizeLoudness, record.normalizeLoudness);
        const auto arguments = job->toArguments();
        const auto received = JobSettings::fromArguments(arguments);
        ASSERT_TRUE(received);
        // Settings are compared by their arguments: reading a list and writing it again must give
        // the same list.
        EXPECT_EQ(received->toArguments(), arguments);
    }
}

// The server refuses what the library would have refused: options it does not know, a
// loudness beyond the gate's.
TEST(JobSettings, TheServerRefusesOptionsItDoesNotKnow) {
    auto job = JobSettings::fromRecord(makeJob("/in/a.flac", "/out/a.wav", 3, 44100, 2, 16, 0));
    ASSERT_TRUE(job);
    const auto arguments = job->toArguments();
    // These positions count from the end: options is the last field but one, normalization the
    // last. An argument appended after them would make the cases change the wrong fields.
    const std::size_t options = arguments.size() - 2;
    const std::size_t normalize = arguments.size() - 1;
    // 65536 would turn into 0 if it were narrowed to sixteen bits before the check, and "1x"
    // starts with a valid number, so range and trailing characters both matter.
    const struct {
        std::size_t field;
        std::string value;
        bool taken;
    } cases[] = {
        {options, std::to_string(CONVERT_JOB_KNOWN_OPTIONS + 1), false},
        {options, "32769", false},
        {options, "65536", false},
        {options, "-1", false},
        {options, "", false},
        {options, "1x", false},
        {options, std::to_string(CONVERT_JOB_VERIFY), true},
        {normalize, std::to_string(CONVERT_JOB_MOST_NORMALIZE + 1), false},
        {normalize, "-1", false},
        {normalize, "140", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.value);
        auto changed = arguments;
        changed[each.field] = each.value;
        EXPECT_EQ(JobSettings::fromArguments(changed).has_value(), each.taken);
    }
    auto shorter = arguments;
    shorter.pop_back();
    EXPECT_FALSE(JobSettings::fromArguments(shorter)) << "no field is optional";
}

}  // namespace
}  // namespace xevo::test
