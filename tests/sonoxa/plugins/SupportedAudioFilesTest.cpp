#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/plugins/SupportedAudioFiles.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SupportedAudioFiles, ExistingFilesThatADecoderOfTheTableReads) {
    sonoxa::PluginTable plugins;
    ASSERT_GT(plugins.EnumeratePlugins(testsupport::appFolder() / "Dav2idi"), 0);
    const struct {
        const char* name;
        bool supported;
    } cases[] = {
        {"song.Mp3", true},  {"clip.WMV", true},  {"a.b.ra", true},   {"song.ogg", true},
        {"song.FLAC", true}, {"song.opus", true}, {"book.m4b", true}, {"track.cda", false},
        {"noext", false},    {"last.", false},    {"x.flac", false},  {"missing.mp3", false},
        {"pipe.wav", false},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        if (std::string_view(c.name) == "x.flac") {
            std::filesystem::create_directories(dir / c.name);
        } else if (std::string_view(c.name) == "pipe.wav") {
            ASSERT_EQ(mkfifo((dir / c.name).c_str(), 0600), 0);
        } else if (std::string_view(c.name) != "missing.mp3") {
            testsupport::writeFileBytes(dir / c.name, {1, 2, 3});
        }
    }
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        EXPECT_EQ(sonoxa::IsSupportedAudioFile(plugins, path.c_str()), c.supported) << c.name;
    }
    EXPECT_FALSE(sonoxa::IsSupportedAudioFile(plugins, nullptr));
    // An empty table reads nothing.
    EXPECT_FALSE(
        sonoxa::IsSupportedAudioFile(sonoxa::PluginTable{}, (dir / "song.Mp3").string().c_str()));
}

}  // namespace
