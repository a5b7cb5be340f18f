/*
 * Converts the tracks of a cue sheet one by one through the engine and checks their sound, their
 * tags and a failure. sheetFor() writes a three-track sheet for a given image name, and
 * openCueDisc() reads the tracks from it or from a sheet carried in a FLAC. cueTrackPath() joins
 * the sheet and a track into the source path that a job is given. Beyond the engine's own result,
 * the written files are decoded or their tags read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/cue/CueDisc.h"
#include "common/tags/TagEntries.h"
#include "platform/media/MediaTags.h"
#include "tests/components/engine/EngineHarness.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SoundComparison.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace xevo::test {
namespace {

namespace fs = std::filesystem;

// Track 2 has a pregap, which ends track 1; track 3 starts off a whole sample.
const std::string kSheetBody =
    " TRACK 01 AUDIO\n  TITLE \"One\"\n  INDEX 01 00:00:00\n"
    " TRACK 02 AUDIO\n  TITLE \"Two\"\n  PERFORMER \"Guest\"\n  SONGWRITER \"Writer\"\n"
    "  ISRC USRC17607839\n  INDEX 00 00:04:00\n"
    "  INDEX 01 00:05:00\n"
    " TRACK 03 AUDIO\n  TITLE \"Three\"\n  INDEX 01 00:09:37\n";

// PERFORMER and TITLE before the FILE line belong to the whole disc. The image name is the
// caller's, so a sheet can name a file that is not the one on disk.
std::string sheetFor(const std::string& image) {
    std::string sheet = "REM DATE 1999\nPERFORMER \"Band\"\nTITLE \"Disc\"\nFILE \"";
    sheet.append(image).append("\" WAVE\n").append(kSheetBody);
    return sheet;
}

// As FFmpeg reads the target's tags, any spelling of the name.
std::string tag(const fs::path& file, const std::string& name) {
    return tags::firstEntry(platform::media::readMediaTags(file).entries, {name});
}

// The ffmpeg tool's decoding as 16-bit stereo at 44.1 kHz, the image's format.
std::vector<std::int16_t> decoded(const fs::path& file) {
    return testsupport::decodeWithFfmpeg(file, 44100, 2);
}

struct Disc {
    const char* name;
    const char* image;  // test media copied beside the sheet
    const char* sheetNames;
    bool embedded;  // the image carries the sheet
};

// The numbers go to makeJob() as they stand. The FLAC row gives zeros for the format, yet its
// decoded samples still have to match the image's.
struct Target {
    int type;
    const char* extension;
    int rate, channels, bits;
};

TEST(EngineCueTracks, LosslessTracksJoinBackIntoTheImageSampleForSample) {
    // In the second row the folder holds disc.wav while the sheet says disc.flac, so the image has
    // to be found under another extension. The last row needs no sheet name, as sheetFor() is not
    // called for it.
    const Disc discs[] = {
        {"FLAC image", "disc-12s.flac", "disc.flac", false},
        {"WAV image named as FLAC", "disc-12s.wav", "disc.flac", false},
        {"FLAC carrying its sheet", "disc-12s-cuesheet.flac", nullptr, true},
    };
    const Target targets[] = {{3, "wav", 44100, 2, 16}, {7, "flac", 0, 0, 0}};
    for (const Disc& disc : discs) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(disc.name) + " to " + target.extension);
            testsupport::TempDir folder;
            const std::string image = disc.image;
            // For an image that carries its sheet, the image's own path serves as the sheet path
            // from here on.
            fs::path sheet = testsupport::copyOfTestMedia(
                image, folder.path(),
                disc.embedded ? image : "disc" + fs::path(image).extension().string());
            if (!disc.embedded) {
                sheet = folder / "disc.cue";
                // The unnamed stream closes at the end of this statement, so the sheet is complete
                // on disk before it is opened.
                std::ofstream(sheet) << sheetFor(disc.sheetNames);
            }
            const cue::CueDisc tracks = cue::openCueDisc(sheet, false);
            ASSERT_EQ(tracks.error, "");
            ASSERT_EQ(tracks.tracks.size(), 3U);
            std::vector<std::int16_t> joined;
            for (const auto& track : tracks.tracks) {
                const fs::path out = folder / (cue::cueTrackName(track) + "." + target.extension);
                const ReportLog log;
                ASSERT_EQ(runJob(makeJob(cue::cueTrackPath(sheet, track), out, target.type,
                                         target.rate, target.channels, target.bits, 0)),
                          0)
                    << (log.failures().empty() ? "" : log.failures()[0].reason);
                const auto pcm = decoded(out);
                // Two samples a frame.
                EXPECT_EQ(pcm.size(), static_cast<std::size_t>(track.end - track.start) * 2);
                // Tracks are added in disc order, so a sample lost, doubled or shifted at a join
                // shows in the comparison with the whole image.
                joined.insert(joined.end(), pcm.begin(), pcm.end());
            }
            const auto whole = decoded(testsupport::testMedia("disc-12s.wav"));
            EXPECT_EQ(joined.size(), whole.size());
            EXPECT_TRUE(joined == whole);
        }
    }
}

TEST(EngineCueTracks, EachTrackCarriesItsOwnTextsOverTheDiscs) {
    testsupport::TempDir folder;
    testsupport::copyOfTestMedia("disc-12s.flac", folder.path(), "disc.flac");
    const fs::path sheet = folder / "disc.cue";
    std::ofstream(sheet) << sheetFor("disc.flac");
    const auto tracks = cue::openCueDisc(sheet, false).tracks;
    ASSERT_EQ(tracks.size(), 3U);
    // The first track names no performer and so takes the disc's, and its composer and ISRC are
    // expected empty. The index counts from 0 and the tag from 1, so index 1 is expected as 2/3.
    const struct {
        std::size_t track;
        const char* title;
        const char* artist;
        const char* number;
        const char* composer;
        const char* isrc;
    } cases[] = {{0, "One", "Band", "1/3", "", ""},
                 {1, "Two", "Guest", "2/3", "Writer", "USRC17607839"}};
    for (const auto& each : cases) {
        const fs::path out = folder / (std::to_string(each.track) + ".flac");
        ASSERT_EQ(runJob(makeJob(cue::cueTrackPath(sheet, tracks[each.track]), out, 7, 0, 0, 0, 0)),
                  0);
        EXPECT_EQ(tag(out, "TITLE"), each.title);
        EXPECT_EQ(tag(out, "ARTIST"), each.artist);
        EXPECT_EQ(tag(out, "ALBUM"), "Disc");
        EXPECT_EQ(tag(out, "album_artist"), "Band");
        EXPECT_EQ(tag(out, "DATE"), "1999");
        EXPECT_EQ(tag(out, "track"), each.number);
        EXPECT_EQ(tag(out, "composer"), each.composer);
        EXPECT_EQ(tag(out, "ISRC"), each.isrc);
    }
}

TEST(EngineCueTracks, ATrackWhoseImageIsGoneFailsNamingItAndWritesNothing) {
    testsupport::TempDir folder;
    const fs::path image =
        testsupport::copyOfTestMedia("disc-12s.flac", folder.path(), "disc.flac");
    const fs::path sheet = folder / "disc.cue";
    std::ofstream(sheet) << sheetFor("disc.flac");
    // The sheet is read while the image is still there, so the failure comes from running the job
    // and not from opening the disc.
    const auto track = cue::openCueDisc(sheet, false).tracks.at(1);
    fs::remove(image);
    fs::create_directories(folder / "out");
    const ReportLog log;
    EXPECT_NE(
        runJob(makeJob(cue::cueTrackPath(sheet, track), folder / "out/t.flac", 7, 0, 0, 0, 0)), 0);
    ASSERT_EQ(log.failures().size(), 1U);
    EXPECT_NE(log.failures()[0].reason.find("\"disc.flac\", which is not in its folder"),
              std::string::npos)
        << log.failures()[0].reason;
    EXPECT_TRUE(filesIn(folder / "out").empty());
}

}  // namespace
}  // namespace xevo::test
