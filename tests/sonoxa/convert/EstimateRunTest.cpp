/*
 * Checks that ending an estimate while a song is being read stops it there: of 3000 rows, a held
 * reader blocks the 100th, and no 101st may be asked for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/media/WavFile.h"
#include "sonoxa/convert/EstimateRun.h"
#include "sonoxa/songs/SongRows.h"
#include "tests/sonoxa/convert/HeldSongReader.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(EstimateRun, EndedMidWayItReadsNoFurtherSong) {
    testsupport::TempDir dir;
    {
        platform::media::WavWriter writer(dir / "song.wav", {8000, 1, 16});
        writer.write(std::vector<std::uint8_t>(16000));
        writer.finish();
    }
    sonoxa::SongRows rows(sonoxa::ListKind::Song);
    for (int i = 0; i < 3000; ++i) {
        const int row = rows.appendRow();
        rows.setText(row, sonoxa::songcol::kName, "song.wav");
        rows.setText(row, sonoxa::songcol::kPath, dir.path().string() + "/");
    }
    sonoxatest::HeldSongReader reader(100);
    auto run = std::make_unique<sonoxa::EstimateRun>(rows, sonoxa::TargetType::Mp3,
                                                     sonoxa::Preferences{}, reader.reader());
    EXPECT_EQ(run->described().songs, "3000");
    ASSERT_TRUE(reader.waitUntilHeld(30s));
    // The reader counts a song before it blocks, so 100 are asked for while only 99 are finished.
    EXPECT_EQ(run->songsRead(), 99U);
    EXPECT_FALSE(run->estimate());

    // Ended mid-way, as the window ends it once the dialog is left: the song being read is the
    // last one asked for.
    run->stop();
    // Releasing before the stop would let the run race on to song 101. One thread does both, so
    // stop() must return while the reader is still blocked.
    reader.release();
    run.reset();
    EXPECT_EQ(reader.asked(), 100U);
}

}  // namespace
