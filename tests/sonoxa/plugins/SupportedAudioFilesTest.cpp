#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sonoxa/plugins/SupportedAudioFiles.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SupportedAudioFiles, ExistingFilesWithAKnownExtensionInAnyCase) {
    testsupport::TempDir dir;
    for (const char* name : {"song.Mp3", "clip.WMV", "a.b.ra", "song.ogg", "noext", "last."}) {
        testsupport::writeFileBytes(dir / name, {1, 2, 3});
    }
    std::filesystem::create_directories(dir / "x.mp3");
    const struct {
        const char* name;
        bool supported;
    } cases[] = {{"song.Mp3", true}, {"clip.WMV", true}, {"a.b.ra", true}, {"song.ogg", false},
                 {"noext", false},   {"last.", false},   {"x.mp3", false}, {"missing.mp3", false}};
    for (const auto& c : cases) {
        const std::string path = (dir / c.name).string();
        EXPECT_EQ(sonoxa::IsSupportedAudioFile(path.c_str()), c.supported) << c.name;
    }
    EXPECT_FALSE(sonoxa::IsSupportedAudioFile(nullptr));
}

}  // namespace
