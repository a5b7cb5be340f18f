#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/WholeMediaFile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;

// The kinds of file the converter writes, made by the ffmpeg tool as our engine makes them:
// four seconds of stereo tone from the shared test media.
struct Kind {
    const char* name;
    const char* media;
    // Its sound runs to the file's last byte, so a cut of three bytes cuts the sound; ASF and
    // RealMedia end with an index instead.
    bool soundToTheEnd;
};

const Kind kKinds[] = {
    {"song.wav", "sine440-4s-stereo.wav", true},
    {"song.mp3", "sine440-4s-stereo-128k.mp3", true},
    {"song.wma", "sine440-4s-stereo-128k.wma", false},
    {"song.ra", "sine440-4s-stereo-128k.ra", false},
    {"song.dac", "sine440-4s-stereo-128k.dac", true},
    {"song.flac", "sine440-4s-stereo.flac", true},
    {"alac.m4a", "sine440-4s-stereo-alac.m4a", true},
    {"aac.m4a", "sine440-4s-stereo-192k-aac.m4a", true},
    {"song.opus", "sine440-4s-stereo-128k.opus", true},
    {"song.ogg", "sine440-4s-stereo-q5.ogg", true},
};

TEST(WholeMediaFile, AWholeFileReadsToItsEndAndACutOneDoesNot) {
    testsupport::TempDir dir;
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const fs::path whole = testsupport::copyOfTestMedia(kind.media, dir.path(), kind.name);
        EXPECT_TRUE(platform::media::packetsReachDeclaredEnd(whole));

        const auto bytes = testsupport::readFileBytes(whole);
        // Cut in the middle, and cut inside the last packet or near the end of the sound.
        const std::size_t late = kind.soundToTheEnd ? bytes.size() - 3 : bytes.size() * 9 / 10;
        for (const std::size_t kept : {bytes.size() / 2, late}) {
            SCOPED_TRACE(kept);
            const fs::path cut = dir.path() / (std::string("cut-") + kind.name);
            testsupport::writeFileBytes(
                cut, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept)});
            EXPECT_FALSE(platform::media::packetsReachDeclaredEnd(cut));
        }
    }
}

TEST(WholeMediaFile, WhatIsNoSoundIsNotWhole) {
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() / "noise.mp3", std::vector<std::uint8_t>(5000, 0x55));
    testsupport::writeFileBytes(dir.path() / "empty.wav", {});
    EXPECT_FALSE(platform::media::packetsReachDeclaredEnd(dir.path() / "noise.mp3"));
    EXPECT_FALSE(platform::media::packetsReachDeclaredEnd(dir.path() / "empty.wav"));
    EXPECT_FALSE(platform::media::packetsReachDeclaredEnd(dir.path() / "missing.wav"));
}

}  // namespace
