/*
 * Builds files and links in a scratch folder and checks when a set of outputs is refused because
 * one of them is an input or two of them are the same file. Existing files can be recognised by
 * identity whatever their path; files not yet written have none, so they must be matched by folder
 * and name. The result is empty when there is no clash, otherwise a message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/FileIdentities.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// An output reached through every spelling a user may give: each must be told to be the input.
TEST(OutputClash, AnOutputNamingAnInputBySomeSpellingIsRefused) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "in" / "sub");
    std::ofstream(dir / "in" / "a.wav") << "sound";
    // A hard link shares no part of its name with the input and resolves to itself, so comparing
    // resolved paths would miss it.
    fs::create_hard_link(dir / "in" / "a.wav", dir / "hard.wav");
    fs::create_directory_symlink(dir / "in", dir / "link");
    const fs::path input = dir / "in" / "a.wav";
    const std::vector<fs::path> spellings = {
        dir / "in" / "a.wav", dir / "in" / "sub" / ".." / "a.wav",     dir / "link" / "a.wav",
        dir / "hard.wav",     fs::relative(input, fs::current_path()),
    };
    for (const auto& spelling : spellings) {
        // Each span covers a single path, so a failure points to one spelling.
        const auto clash = platform::outputClash(std::span(&input, 1), std::span(&spelling, 1));
        ASSERT_TRUE(clash) << spelling;
        // The message names the input as it was passed in, not by the spelling of the output.
        EXPECT_NE(clash->find("is the input '" + input.string() + "'"), std::string::npos)
            << *clash;
    }
}

TEST(OutputClash, OutputsNotWrittenYetMeetByTheirSpelling) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "out");
    fs::create_directory_symlink(dir / "out", dir / "link");
    const std::vector<fs::path> none;
    // With no inputs, outputs are compared with each other. The linked folder and the dot lead to
    // one place and clash; r.json and R.json differ in case and stay two files.
    const struct {
        std::vector<fs::path> outputs;
        bool clash;
    } cases[] = {
        {{dir / "out" / "r.json", dir / "link" / "r.json"}, true},
        {{dir / "out" / "r.json", dir / "out" / "." / "r.json"}, true},
        {{dir / "out" / "r.json", dir / "out" / "R.json"}, false},
        {{dir / "out" / "r.json", dir / "out" / "album"}, false},
    };
    for (const auto& c : cases) {
        const auto clash = platform::outputClash(none, c.outputs);
        EXPECT_EQ(clash.has_value(), c.clash) << c.outputs.back();
        if (clash) {
            EXPECT_NE(clash->find("are the same file"), std::string::npos) << *clash;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "out" / "r.json")) << "asking writes nothing";
}

}  // namespace
