#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/WholeMediaFile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The kinds of file the converter writes, made by the ffmpeg tool as our engine makes them.
struct Kind {
    const char* name;
    std::vector<std::string> encoding;
    // Its sound runs to the file's last byte, so a cut of three bytes cuts the sound; ASF and
    // RealMedia end with an index instead.
    bool soundToTheEnd;
};

const Kind kKinds[] = {
    {"song.wav", {}, true},
    {"song.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, true},
    {"song.wma", {"-c:a", "wmav2", "-b:a", "128k"}, false},
    {"song.ra", {"-c:a", "ac3", "-b:a", "128k", "-f", "rm"}, false},
    {"song.dac", {"-c:a", "aac", "-b:a", "128k", "-f", "adts"}, true},
    {"song.flac", {"-c:a", "flac"}, true},
    {"alac.m4a", {"-c:a", "alac", "-movflags", "+faststart"}, true},
    {"aac.m4a", {"-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart"}, true},
    {"song.opus", {"-c:a", "libopus", "-b:a", "128k"}, true},
    {"song.ogg", {"-c:a", "libvorbis", "-q:a", "5"}, true},
};

TEST(WholeMediaFile, AWholeFileReadsToItsEndAndACutOneDoesNot) {
    testsupport::TempDir dir;
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const fs::path whole = dir.path() / kind.name;
        std::vector<std::string> arguments = {"-f",  "lavfi", "-i", "sine=frequency=440:d=4",
                                              "-ac", "2"};
        arguments.insert(arguments.end(), kind.encoding.begin(), kind.encoding.end());
        arguments.push_back(whole.string());
        ASSERT_TRUE(testsupport::runFfmpeg(arguments));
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
