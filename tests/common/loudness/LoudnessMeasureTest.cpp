#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/loudness/LoudnessMeasure.h"
#include "tests/common/loudness/FfmpegLoudness.h"
#include "tests/support/TestMedia.h"

namespace loudness::test {
namespace {

std::vector<double> blocksAt(std::initializer_list<std::pair<int, double>> runs) {
    std::vector<double> blocks;
    for (const auto& [count, lufs] : runs) {
        blocks.insert(blocks.end(), static_cast<std::size_t>(count), energyOfLufs(lufs));
    }
    return blocks;
}

// Worked by hand: ten blocks at -20 and ten at -35 have a mean of -22.9 LUFS, so the relative
// gate at -32.9 leaves the -20 ones alone; with -25 and -30 it is at -36.8 and keeps both.
TEST(GatedLoudness, TheAbsoluteAndTheRelativeGateLeaveOutWhatBs1770Says) {
    const struct {
        const char* what;
        std::vector<double> blocks;
        std::optional<double> lufs;
    } cases[] = {
        {"one level", blocksAt({{5, -23}}), -23.0},
        {"quiet blocks below the relative gate", blocksAt({{10, -20}, {10, -35}}), -20.0},
        {"quiet blocks above it", blocksAt({{10, -25}, {10, -30}}),
         lufsOfEnergy((energyOfLufs(-25) + energyOfLufs(-30)) / 2)},
        {"blocks below the absolute gate", blocksAt({{3, -65}, {100, -75}}), -65.0},
        {"only blocks below the absolute gate", blocksAt({{4, -71}}), std::nullopt},
        {"no blocks", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto gated = gatedLoudness(c.blocks);
        ASSERT_EQ(gated.has_value(), c.lufs.has_value());
        if (gated) {
            EXPECT_NEAR(*gated, *c.lufs, 1e-9);
        }
    }
}

// A soft song beside a loud one is gated out of the album, as it would be inside one song; the
// album's loudness is not the mean of its songs'.
TEST(AlbumLoudness, GatesAllSongsBlocksTogether) {
    const LoudnessMeasure loud{-20.0, 0.9, blocksAt({{10, -20}})};
    const LoudnessMeasure soft{-35.0, 0.2, blocksAt({{10, -35}})};
    const LoudnessMeasure silent{std::nullopt, 0.0, {}};
    const std::vector<LoudnessMeasure> songs{loud, soft, silent};
    const LoudnessMeasure album = albumLoudness(songs);
    ASSERT_TRUE(album.integratedLufs);
    EXPECT_NEAR(*album.integratedLufs, -20.0, 1e-9);
    EXPECT_EQ(album.truePeak, 0.9);
    EXPECT_EQ(album.blockEnergies.size(), 20U);
    EXPECT_FALSE(albumLoudness({}).integratedLufs);
}

// Songs measured apart against FFmpeg measuring them joined by its concat filter. Joined, the
// blocks across each boundary hold both songs, so the songs here are long or meet where both are
// gated out; each album has a song its louder one gates out.
TEST(AlbumLoudness, MatchesFfmpegOnTheSongsJoined) {
    struct Song {
        const char* name;
        int bits;
    };
    const std::vector<std::vector<Song>> albums = {
        {{"music-like-60s.wav", 16}, {"loudness-pink-stereo-20s-soft.wav", 16}},
        {{"music-like-60s.wav", 16},
         {"loudness-pink-48k-24bit.flac", 32},
         {"loudness-pink-stereo-20s-soft.wav", 16}},
        {{"loudness-pink-mono-loud-then-soft.wav", 16}, {"loudness-sine1000-minus60dbfs.wav", 16}},
    };
    for (const auto& songs : albums) {
        std::vector<LoudnessMeasure> measures;
        std::vector<std::filesystem::path> files;
        for (const Song& song : songs) {
            files.push_back(testsupport::testMedia(song.name));
            measures.push_back(measureFile(files.back(), song.bits));
        }
        SCOPED_TRACE(files.front().filename().string());
        const LoudnessMeasure album = albumLoudness(measures);
        const auto peer = ffmpegLoudness(files);
        ASSERT_TRUE(peer);
        ASSERT_TRUE(album.integratedLufs);
        std::printf("album from %s: I %.3f LUFS (FFmpeg %.1f), true peak %.3f dBTP (FFmpeg %.1f)\n",
                    songs.front().name, *album.integratedLufs, peer->integratedLufs,
                    decibels(album.truePeak), peer->truePeakDbfs);
        EXPECT_NEAR(*album.integratedLufs, peer->integratedLufs, 0.1);
        EXPECT_NEAR(decibels(album.truePeak), peer->truePeakDbfs, 0.2);
    }
}

}  // namespace
}  // namespace loudness::test
