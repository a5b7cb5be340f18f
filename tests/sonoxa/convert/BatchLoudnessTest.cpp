/*
 * Checks the key by which albumKeyOf groups measured songs into albums. The folder comes from the
 * source path and the album tag from the target file, while a track of a cue sheet is keyed by its
 * sheet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/cue/CueDisc.h"
#include "sonoxa/convert/BatchLoudness.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::albumKeyOf;
using sonoxa::MeasuredSong;

// One album: the tracks of one sheet, or targets of one album tag from one folder.
TEST(BatchLoudness, AlbumsAreOneSheetOrOneAlbumTagInOneFolder) {
    testsupport::TempDir dir;
    const fs::path tagged = testsupport::copyOfTestMedia("tagged-vorbis.flac", dir.path());
    const fs::path other = testsupport::copyOfTestMedia("tagged-edited.mp3", dir.path());
    const fs::path untagged = testsupport::copyOfTestMedia("tagged-bare.wav", dir.path());
    const fs::path sheet = dir / "disc.cue";
    std::ofstream(sheet) << "";
    // The sources under /music are paths without files; just the targets are real. Keys of one
    // target under two source folders differ, so the source's folder is what counts.
    const auto key = [](const std::string& source, const fs::path& target) {
        return albumKeyOf(MeasuredSong{0, source, target.string(), {}});
    };
    const std::string one = key("/music/a/1.flac", tagged);
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(key("/music/a/2.flac", tagged), one) << "one album tag, one folder";
    EXPECT_NE(key("/music/b/1.flac", tagged), one) << "the same tag in another folder";
    EXPECT_NE(key("/music/a/3.mp3", other), one) << "another album tag";
    EXPECT_EQ(key("/music/a/4.wav", untagged), "") << "no album tag";
    // A track's source is the sheet's path with the track's name behind it. Even an untagged
    // target gets a key this way.
    const std::string disc = key(sheet.string() + "/01 - One", untagged);
    EXPECT_FALSE(disc.empty());
    EXPECT_EQ(key(sheet.string() + "/02 - Two", tagged), disc) << "the sheet decides, not tags";
}

}  // namespace
