#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SoundComparison.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Converts songs with --album through the staged converter, then runs the album as a user
// would receive it: alone in an empty folder, with nothing of ours on the environment.
class SonoxaAlbumProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        converter_ = testsupport::copyOfAppFolder("Dav2idi", dir_ / "app");
        // Same-named songs from two folders and a name longer than a record holds.
        song("one/song.wav", "sine523-1.2s-stereo.wav");
        song("two/song.wav", "sine523-0.8s-22050.wav");
        song("一二三四五六七八九十一二.wav", "sine523-0.6s-48000-stereo.wav");
    }

    void song(const std::string& name, const std::string& media) {
        songs_.push_back(testsupport::copyOfTestMedia(media, dir_ / "in", name).string());
    }

    platform::ProcessOutput convert(const std::string& target, const fs::path& album) {
        std::vector<std::string> arguments{
            "--convert", target, "--out", (dir_ / "out").string(), "--album", album.string()};
        arguments.insert(arguments.end(), songs_.begin(), songs_.end());
        return platform::runCapturingOutput({converter_ / "Sonoxa", arguments, {}});
    }

    // The sound FFmpeg's own tool decodes from a file, as 16-bit samples.
    Bytes decoded(const fs::path& file) {
        // One scratch file serves all calls, hence -y. Raw samples have no header, so the results
        // of several calls can simply be joined.
        const fs::path pcm = dir_ / "decoded.pcm";
        EXPECT_TRUE(
            testsupport::runFfmpeg({"-y", "-i", file.string(), "-f", "s16le", pcm.string()}));
        return testsupport::readFileBytes(pcm);
    }

    testsupport::TempDir dir_;
    fs::path converter_;
    std::vector<std::string> songs_;
};

TEST_F(SonoxaAlbumProgram, AnAlbumPlaysItsConvertedSongsHeadlessFromAnEmptyFolder) {
    const struct {
        const char* target;
        std::vector<std::string> converted;  // as the converter named them, in list order
        std::size_t playerFiles;
    } cases[] = {
        {"mp3", {"song.mp3", "song (2).mp3", "一二三四五六七八九十一二.mp3"}, 1},
        {"dac", {"song.dac", "song (2).dac", "一二三四五六七八九十一二.dac"}, 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.target);
        fs::remove_all(dir_ / "out");
        // Each target gets its own folder, so the later count of one entry sees this album alone.
        const fs::path received = dir_ / row.target / "album";
        fs::create_directories(received.parent_path());
        const auto conversion = convert(row.target, received);
        ASSERT_EQ(conversion.exitCode, 0) << conversion.text;
        // Songs, the player's files and the description: a DAC album carries four files of
        // the player's.
        const Bytes album = testsupport::readFileBytes(received);
        // The count starts 18 bytes before the end, and a shorter file would make the index wrap
        // round.
        ASSERT_GT(album.size(), 18U);
        // The count is two bytes, low byte first: 05 00 is 5, the MP3 case of 3 songs, 1 player
        // file and 1 description. The DAC case gives 3 + 4 + 1 = 8.
        const auto count =
            static_cast<std::size_t>(album[album.size() - 18] | album[album.size() - 17] << 8);
        EXPECT_EQ(count, row.converted.size() + row.playerFiles + 1);

        // Songs are joined in list order with nothing between them, so a gap, a lost song or a
        // changed order would show in the comparison.
        Bytes expected;
        for (const auto& name : row.converted) {
            const Bytes sound = decoded(dir_ / "out" / name);
            expected.insert(expected.end(), sound.begin(), sound.end());
        }
        const fs::path heard = dir_ / "heard.pcm";
        // Without this the second case could pass on the sound captured in the first.
        fs::remove(heard);
        const auto played = platform::runCapturingOutput(
            {"/usr/bin/env",
             {"-i", "QAJ_AUDIO=null", std::string("QAJ_AUDIO_CAPTURE=").append(heard.string()),
              received.string(), "--once"},
             received.parent_path()});
        EXPECT_EQ(played.exitCode, 0) << played.text;
        EXPECT_EQ(
            testsupport::samplesApartBeyondOneStep(testsupport::readFileBytes(heard), expected), 0);
        // Nothing is left where the album ran or beside it.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(received.parent_path()), fs::directory_iterator()),
            1);

        // Unpacked, the album holds the converted files as they were, under names that fit.
        const fs::path unpacked = dir_ / row.target / "unpacked";
        // Unpacking must come after the entry count above, because it adds a folder beside the
        // album.
        ASSERT_EQ(
            platform::runCapturingOutput({received, {"--extract", unpacked.string()}, {}}).exitCode,
            0);
        // The third song is left out here because its name was shortened; it is compared below.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(testsupport::readFileBytes(unpacked / row.converted[i]),
                      testsupport::readFileBytes(dir_ / "out" / row.converted[i]));
        }
        // Nine characters of 3 bytes and the 4-byte ending make 31 bytes, where a tenth character
        // would make 34. The cut falls between whole characters and the ending stays.
        const std::string longName = std::string("一二三四五六七八九.").append(row.target);
        EXPECT_EQ(testsupport::readFileBytes(unpacked / longName),
                  testsupport::readFileBytes(dir_ / "out" / row.converted[2]));
        // The player needs only the system's libraries.
        const auto libraries =
            platform::runCapturingOutput({"/usr/bin/ldd", {(unpacked / "Melbrix").string()}, {}});
        // ldd prints "not found" for a library it cannot resolve; the other words would show a
        // dependence on the converter's own libraries or folder.
        for (const char* ours : {"not found", "Dav2idi", "libsonoxa", "libplatform"}) {
            EXPECT_EQ(libraries.text.find(ours), std::string::npos) << libraries.text;
        }
    }
}

TEST_F(SonoxaAlbumProgram, AMissingPlayerFileIsSaidAndAnOlderAlbumStays) {
    const fs::path album = dir_ / "album";
    testsupport::writeFileBytes(album, {'o', 'l', 'd'});
    // The songs can still be converted, but the album now lacks a file it has to carry.
    fs::remove(converter_ / "Melbrix");
    const auto conversion = convert("mp3", album);
    EXPECT_EQ(conversion.exitCode, 1);
    EXPECT_NE(conversion.text.find("File don't found"), std::string::npos) << conversion.text;
    EXPECT_EQ(testsupport::readFileBytes(album), (Bytes{'o', 'l', 'd'}));
    // A name starting with .album would be a half-written album left beside the old one.
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".album")) << entry.path();
    }
}

}  // namespace
