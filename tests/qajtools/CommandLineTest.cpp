/*
 * Turns argument lists into typed commands and checks the result. parseCommandLine returns a
 * variant, and the tests ask for the alternative they expect before reading its fields. Sound
 * lines give an option struct, an empty list gives NoCommand, and faulty ones give a UsageError
 * whose message is searched for a telling fragment. The tests create no files, so parsing must
 * succeed for names that do not exist.
 */
#include <gtest/gtest.h>

#include "qajtools/cli/CommandLine.h"

namespace {

using namespace qaj::cli;

TEST(CommandLine, MakeClipOptions) {
    const auto command =
        parseCommandLine({"--make-clip", "v.mpg", "--start", "00:01:30", "--margins", "0,5,10,50",
                          "--mono", "--color-change", "-o", "out.QAJ"});
    const auto* o = std::get_if<MakeClipOptions>(&command);
    // get_if gives null for any other alternative, so the test must stop here before o is
    // dereferenced.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->video, "v.mpg");
    EXPECT_EQ(o->startTime, "00:01:30");
    EXPECT_EQ(o->margins.left, 0);
    EXPECT_EQ(o->margins.top, 5);
    EXPECT_EQ(o->margins.right, 10);
    EXPECT_EQ(o->margins.bottom, 50);
    EXPECT_TRUE(o->mono && o->colorChange);
    EXPECT_EQ(o->output, "out.QAJ");

    // With only the video given, the other fields must hold their defaults; an empty output means
    // that no -o was given.
    const auto defaults = parseCommandLine({"--make-clip", "v.mpg"});
    const auto* d = std::get_if<MakeClipOptions>(&defaults);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->startTime, "00:00:00");
    EXPECT_EQ(d->margins.left, 15);
    EXPECT_TRUE(d->output.empty());
}

TEST(CommandLine, InspectOptions) {
    const auto command =
        parseCommandLine({"--inspect", "c.QAJ", "--sheet", "s.png", "--mp3", "a.mp3"});
    const auto* o = std::get_if<InspectOptions>(&command);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->clip, "c.QAJ");
    EXPECT_EQ(o->sheet, "s.png");
    EXPECT_EQ(o->mp3, "a.mp3");
    EXPECT_TRUE(std::holds_alternative<NoCommand>(parseCommandLine({})));
}

TEST(CommandLine, MistakesAreExplained) {
    // A bottom margin of 50 is accepted above and 51 is refused here, so these two cases pin the
    // limit.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--make-clip"}, "needs a video"},
        {{"--make-clip", "v.mpg", "--start"}, "--start needs a value"},
        {{"--make-clip", "v.mpg", "--start", "1:30"}, "hh:mm:ss"},
        {{"--make-clip", "v.mpg", "--margins", "1,2,3"}, "four numbers"},
        {{"--make-clip", "v.mpg", "--margins", "1,2,3,51"}, "four numbers"},
        {{"--make-clip", "v.mpg", "--margins", "1,2,3,4,5"}, "four numbers"},
        {{"--make-clip", "v.mpg", "--margins", "a,2,3,4"}, "four numbers"},
        {{"--make-clip", "v.mpg", "--fast"}, "unknown option --fast"},
        {{"--inspect"}, "needs a clip"},
        {{"--inspect", "c.QAJ", "--sheet"}, "needs a file name"},
        {{"--convert"}, "unknown command --convert"},
    };
    for (const auto& [args, expected] : cases) {
        const auto command = parseCommandLine(args);
        const auto* error = std::get_if<UsageError>(&command);
        ASSERT_NE(error, nullptr) << args.back();
        EXPECT_NE(error->message.find(expected), std::string::npos) << error->message;
    }
}

}  // namespace
