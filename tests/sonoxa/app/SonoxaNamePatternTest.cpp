/*
 * Checks how --name turns a song's tags into a path below the output folder. Four tagged songs are
 * converted with one pattern, the resulting tree is compared with the expected one, and the same
 * command is repeated with --existing skip to see that it changes nothing. A second test gives a
 * pattern with a misspelt field and expects a usage error before any output appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/sonoxa/app/ConvertProgramTest.h"
#include "tests/support/AudioProbe.h"

namespace {

namespace fs = std::filesystem;
using SonoxaNamePattern = testsupport::ConvertProgramTest;

// Every regular file below the folder, as paths relative to it.
std::set<std::string> treeOf(const fs::path& folder) {
    // A set, because directory iteration has no fixed order.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.insert(entry.path().lexically_relative(folder).string());
        }
    }
    return files;
}

TEST_F(SonoxaNamePattern, TargetsLandWhereThePatternSaysAndNothingLeavesTheOutputFolder) {
    makeSource("a.flac", "band-intro-3of12.flac");
    makeSource("b.mp3", "band-outro-12.mp3");
    makeSource("c.wma", "band-intro-3.wma");
    makeSource("d.mp3", "escaping-tags.mp3");
    const fs::path in = dir_ / "in";
    const fs::path out = dir_ / "out";
    // The options come first and the songs follow in the same order on both runs, so the two
    // commands differ only in their options.
    const auto convertSongs = [&](std::vector<std::string> arguments) {
        for (const char* song : {"a.flac", "b.mp3", "c.wma", "d.mp3"}) {
            arguments.push_back((in / song).string());
        }
        return convert(std::move(arguments));
    };
    const std::string pattern = "{artist}/{track:02} - {title}";
    const auto result = convertSongs({"wav", "--name", pattern, "--out", out.string()});
    ASSERT_EQ(result.exitCode, 0) << result.text;

    // Two songs come to Band/03 - Intro, and the later name gets (2) instead of overwriting the
    // first. In the last entry .._.._x is one plain file name, so its dots climb nowhere.
    const std::set<std::string> expected{"Band/03 - Intro.wav", "Band/12 - Outro.wav",
                                         "Band/03 - Intro (2).wav", "__/01 - .._.._x.wav"};
    EXPECT_EQ(treeOf(out), expected);
    for (const auto& target : expected) {
        const auto probe = testsupport::probeAudio(out / target);
        EXPECT_EQ(probe.container, "wav") << target;
        EXPECT_NEAR(probe.durationSeconds, 3.0, 0.15) << target;
    }
    // No source here is a .wav, so one found outside out/ anywhere in the test's folder must be a
    // target that escaped.
    for (const auto& file : treeOf(dir_.path())) {
        EXPECT_TRUE(!file.ends_with(".wav") || file.starts_with("out/")) << file;
    }
    EXPECT_EQ(treeOf(in), (std::set<std::string>{"a.flac", "b.mp3", "c.wma", "d.mp3"}));

    // Named by the pattern, a whole target is still found and kept.
    const auto again =
        convertSongs({"wav", "--existing", "skip", "--name", pattern, "--out", out.string()});
    EXPECT_EQ(again.exitCode, 0) << again.text;
    EXPECT_NE(again.text.find("0 of 4 file(s) converted, 4 already converted"), std::string::npos)
        << again.text;
    // An unchanged tree also shows that the numbered name was recognised, with no Intro (3) added.
    EXPECT_EQ(treeOf(out), expected);
}

TEST_F(SonoxaNamePattern, ABadPatternIsRefusedAtStartAndNothingIsConverted) {
    makeSource("a.wav", "sine440-3s.wav");
    const fs::path out = dir_ / "out";
    const auto result = convert({"wav", "--name", "{artist}/{titel}", "--out", out.string(),
                                 (dir_ / "in" / "a.wav").string()});
    EXPECT_EQ(result.exitCode, 2);
    // Characters are counted from one: {artist} takes 1 to 8, the slash is 9, the brace 10, and
    // titel begins at 11.
    EXPECT_NE(result.text.find("Sonoxa: --name: unknown field 'titel' at character 11"),
              std::string::npos)
        << result.text;
    EXPECT_NE(result.text.find("usage: Sonoxa --convert"), std::string::npos) << result.text;
    // The pattern is rejected before even the output folder is made.
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
