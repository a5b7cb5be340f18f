/*
 * Checks which paths count as playable songs, using the staged plug-in table and a temporary
 * folder. Each case creates a file, a folder, a pipe or nothing under a given name and then asks
 * IsSupportedAudioFile(), which needs both a regular file and an extension some decoder serves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/plugins/SupportedAudioFiles.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

TEST(SupportedAudioFiles, ExistingFilesThatADecoderOfTheTableReads) {
    sonoxa::PluginTable plugins;
    // With an empty table the cases that expect false would pass for the wrong reason.
    ASSERT_GT(plugins.EnumeratePlugins(testsupport::appFolder() / "Dav2idi"), 0);
    enum class Kind { File, Folder, Pipe, Missing };
    // Only the text after the last dot counts, so "a.b.ra" is an ra file. "last." has nothing
    // after its dot, and ".flac" is a name with a leading dot, not an extension.
    const struct {
        const char* name;
        Kind kind;
        bool supported;
    } cases[] = {
        {"song.Mp3", Kind::File, true},
        {"clip.WMV", Kind::File, true},
        {"a.b.ra", Kind::File, true},
        {"song.ogg", Kind::File, true},
        {"song.FLAC", Kind::File, true},
        {"song.opus", Kind::File, true},
        {"book.m4b", Kind::File, true},
        {"track.cda", Kind::File, false},
        {"noext", Kind::File, false},
        {"last.", Kind::File, false},
        {".flac", Kind::File, false},
        {"x.flac", Kind::Folder, false},
        {"missing.mp3", Kind::Missing, false},
        // Opening a pipe named like a song would wait for a writer for ever.
        {"pipe.wav", Kind::Pipe, false},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        const std::filesystem::path path = dir / c.name;
        switch (c.kind) {
            case Kind::File:
                // Three bytes are no valid sound in any of these formats, so a true result shows
                // that the content is not examined.
                testsupport::writeFileBytes(path, {1, 2, 3});
                break;
            case Kind::Folder:
                std::filesystem::create_directories(path);
                break;
            case Kind::Pipe:
                ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                break;
            case Kind::Missing:
                break;
        }
        EXPECT_EQ(sonoxa::IsSupportedAudioFile(plugins, path.c_str()), c.supported) << c.name;
    }
    EXPECT_FALSE(sonoxa::IsSupportedAudioFile(plugins, nullptr));
    // An empty table reads nothing.
    EXPECT_FALSE(
        sonoxa::IsSupportedAudioFile(sonoxa::PluginTable{}, (dir / "song.Mp3").string().c_str()));
}

}  // namespace
