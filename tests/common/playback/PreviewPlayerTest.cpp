#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "common/playback/PreviewPlayer.h"
#include "components/output/OutputDescriptor.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/media/WavFile.h"
#include "sonoxa/plugins/PluginTable.h"
#include "tests/support/HandTime.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace sonoxa {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 11025;

// A mono song whose every sample differs from the others, so where a stretch of heard sound
// came from can be read off its values.
std::vector<std::uint8_t> writeCountingSong(const std::filesystem::path& file, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::uint8_t> pcm(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = static_cast<std::uint16_t>(i - 30000);
        pcm[2 * i] = static_cast<std::uint8_t>(value & 0xff);
        pcm[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    platform::media::WavWriter writer(file, {kRate, 1, 16});
    writer.write(pcm);
    writer.finish();
    return pcm;
}

std::size_t sampleIndexAt(const std::vector<std::uint8_t>& heard, std::size_t byte) {
    const auto value = static_cast<std::uint16_t>(heard[byte] | heard[byte + 1] << 8);
    return static_cast<std::uint16_t>(value + 30000);
}

class PreviewPlayerTest : public ::testing::Test {
  protected:
    PreviewPlayerTest() {
        // The null output keeps what it plays here (the test main keeps every output null).
        ::setenv("QAJ_AUDIO_CAPTURE", heardFile_.c_str(), 1);
        plugins_.EnumeratePlugins(testsupport::appFolder() / "Dav2idi");
    }
    ~PreviewPlayerTest() override { ::unsetenv("QAJ_AUDIO_CAPTURE"); }

    PreviewPlayer& player(PreviewPlayer::Use use = PreviewPlayer::Use::Preview) {
        if (!player_) {
            player_ = std::make_unique<PreviewPlayer>(
                [this](const std::string& extension) {
                    return plugins_.FindPluginByExt(extension.c_str());
                },
                [this] {
                    const std::lock_guard lock(mutex_);
                    heardAtEnd_.push_back(heard().size());
                    ended_.notify_all();
                },
                use);
            EXPECT_TRUE(player_->LoadOutputLibrary(testsupport::appFolder() / "Dav2idi" /
                                                   "DllFile" / "Plonka.so"));
        }
        return *player_;
    }

    std::vector<std::uint8_t> heard() const {
        return std::filesystem::exists(heardFile_) ? testsupport::readFileBytes(heardFile_)
                                                   : std::vector<std::uint8_t>{};
    }

    bool waitForEnd() {
        std::unique_lock lock(mutex_);
        return ended_.wait_for(lock, 20s, [&] { return !heardAtEnd_.empty(); });
    }

    testsupport::TempDir dir_;
    std::filesystem::path heardFile_ = dir_ / "heard.pcm";
    PluginTable plugins_;
    std::mutex mutex_;
    std::condition_variable ended_;
    // What had been heard each time the end was told.
    std::vector<std::size_t> heardAtEnd_;
    std::unique_ptr<PreviewPlayer> player_;
};

TEST_F(PreviewPlayerTest, ASongShorterThanTheFirstBuffersIsHeardWholeBeforeItsEnd) {
    // Under the ten buffers queued at the start.
    const auto song = writeCountingSong(dir_ / "short.wav", 0.4);
    ASSERT_TRUE(player().PlaySong((dir_ / "short.wav").string()));
    ASSERT_TRUE(waitForEnd());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(heard(), song);
    const std::lock_guard lock(mutex_);
    EXPECT_EQ(heardAtEnd_, std::vector<std::size_t>{song.size()});
    EXPECT_EQ(player_->GetPercent(), 100.0);
}

TEST_F(PreviewPlayerTest, APauseResumesWithTheFirstSoundNotHeard) {
    const auto song = writeCountingSong(dir_ / "long.wav", 2.5);
    ASSERT_TRUE(player().PlaySong((dir_ / "long.wav").string()));
    const auto start = std::chrono::steady_clock::now();
    while (heard().size() < song.size() / 3 && std::chrono::steady_clock::now() - start < 10s) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(player_->TogglePause());
    const std::size_t heardBeforePause = heard().size();
    ASSERT_GT(heardBeforePause, 0U);
    ASSERT_LT(heardBeforePause, song.size());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(heard().size(), heardBeforePause);
    ASSERT_TRUE(player_->TogglePause());
    ASSERT_TRUE(waitForEnd());

    const auto all = heard();
    const std::size_t paused = sampleIndexAt(all, heardBeforePause - 2);
    const std::size_t resumed = sampleIndexAt(all, heardBeforePause);
    // Nothing is skipped. What comes twice is at most what the device had been handed and not
    // played (a tenth of a second), which a sound card drops at the pause.
    EXPECT_LE(resumed, paused + 1);
    EXPECT_GT(resumed + kRate * 3 / 20, paused);
    EXPECT_EQ(sampleIndexAt(all, all.size() - 2), song.size() / 2 - 1);
}

TEST_F(PreviewPlayerTest, RefusesWhatItMayNotOrCannotPlay) {
    writeCountingSong(dir_ / "song.wav", 0.2);
    // Files the converter plays are never previewed, whatever their content.
    for (const char* name : {"a.wma", "b.WMV", "c.asf", "d.Avi"}) {
        std::filesystem::copy_file(dir_ / "song.wav", dir_ / name);
    }
    std::filesystem::copy_file(dir_ / "song.wav", dir_ / "e.nodecoder");
    const struct {
        const char* name;
        PreviewPlayer::Use use;
        bool plays;
        bool playingAfter;
    } cases[] = {
        {"song.wav", PreviewPlayer::Use::Preview, true, true},
        {"a.wma", PreviewPlayer::Use::Preview, false, false},
        {"b.WMV", PreviewPlayer::Use::Preview, false, false},
        {"c.asf", PreviewPlayer::Use::Preview, false, false},
        {"d.Avi", PreviewPlayer::Use::Preview, false, false},
        {"e.nodecoder", PreviewPlayer::Use::Preview, false, false},
        // No file to play: the song that plays goes on.
        {"missing.wav", PreviewPlayer::Use::Preview, false, true},
        {"", PreviewPlayer::Use::Preview, false, true},
        // The album player plays what the preview may not.
        {"a.wma", PreviewPlayer::Use::Album, true, true},
    };
    for (const auto& row : cases) {
        player_.reset();
        PreviewPlayer& preview = player(row.use);
        ASSERT_TRUE(preview.PlaySong((dir_ / "song.wav").string()));
        const std::string path = *row.name ? (dir_ / row.name).string() : std::string();
        EXPECT_EQ(preview.PlaySong(path), row.plays) << row.name;
        // A song refused for what it is stops the one that played.
        EXPECT_EQ(preview.playing(), row.playingAfter) << row.name;
    }
}

TEST_F(PreviewPlayerTest, SeeksStayInsideTheSongAndGoNowhereWithoutOne) {
    PreviewPlayer& preview = player();
    EXPECT_EQ(preview.GetPercent(), 0.0);
    EXPECT_FALSE(preview.SeekPercent(50));
    EXPECT_FALSE(preview.SeekForward());
    EXPECT_FALSE(preview.TogglePause());

    writeCountingSong(dir_ / "song.wav", 2.0);
    ASSERT_TRUE(preview.PlaySong((dir_ / "song.wav").string()));
    ASSERT_TRUE(preview.TogglePause());
    const struct {
        double percent;
        double lands;
    } table[] = {{150, 100}, {-5, 0}, {50, 50}, {100, 100}, {0, 0}};
    for (const auto& row : table) {
        ASSERT_TRUE(preview.SeekPercent(row.percent));
        EXPECT_NEAR(preview.GetPercent(), row.lands, 0.01) << row.percent;
    }
    // A tenth of the song each way, never before the start.
    ASSERT_TRUE(preview.SeekPercent(5));
    ASSERT_TRUE(preview.SeekBack());
    EXPECT_NEAR(preview.GetPercent(), 0.0, 0.01);
    ASSERT_TRUE(preview.SeekForward());
    ASSERT_TRUE(preview.SeekForward());
    EXPECT_NEAR(preview.GetPercent(), 20.0, 0.05);
    // Nothing was heard meanwhile: a paused song only moves.
    EXPECT_EQ(heard().size() % 2, 0U);
    const std::size_t before = heard().size();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(heard().size(), before);
}

TEST_F(PreviewPlayerTest, APausedSeekResumesAtTheAskedTime) {
    const auto song = writeCountingSong(dir_ / "song.wav", 2.0);
    const std::size_t frames = song.size() / 2;
    PreviewPlayer& preview = player();
    for (const double percent : {0.0, 37.5, 99.9, -5.0}) {
        ASSERT_TRUE(preview.PlaySong((dir_ / "song.wav").string()));
        // The pause closes the output: what it has heard is all it hears before the resume.
        ASSERT_TRUE(preview.TogglePause());
        const std::size_t before = heard().size();
        ASSERT_TRUE(preview.SeekPercent(percent));
        ASSERT_TRUE(preview.TogglePause());
        const auto start = std::chrono::steady_clock::now();
        while (heard().size() < before + 2 && std::chrono::steady_clock::now() - start < 5s) {
            std::this_thread::sleep_for(2ms);
        }
        const auto all = heard();
        ASSERT_GE(all.size(), before + 2) << percent;
        const double asked = std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(frames);
        // Within 10 ms of the asked time.
        EXPECT_NEAR(static_cast<double>(sampleIndexAt(all, before)), asked, kRate / 100.0)
            << percent;
        preview.StopSong();
    }
    // Past the end there is nothing more to hear: the song ends.
    ASSERT_TRUE(preview.PlaySong((dir_ / "song.wav").string()));
    ASSERT_TRUE(preview.SeekPercent(150));
    EXPECT_EQ(preview.GetPercent(), 100.0);
    ASSERT_TRUE(waitForEnd());
}

TEST_F(PreviewPlayerTest, ABadFileIsRefusedOrEndsEarlyAndNothingHangs) {
    writeCountingSong(dir_ / "whole.wav", 1.0);
    const auto whole = testsupport::readFileBytes(dir_ / "whole.wav");
    testsupport::writeFileBytes(dir_ / "empty.mp3", {});
    std::vector<std::uint8_t> noise(20000);
    std::mt19937 random(3);
    for (auto& byte : noise) {
        byte = static_cast<std::uint8_t>(random());
    }
    testsupport::writeFileBytes(dir_ / "noise.mp3", noise);
    testsupport::writeFileBytes(dir_ / "cut.wav", {whole.begin(), whole.begin() + 44 + 4000});
    PreviewPlayer& preview = player();
    EXPECT_FALSE(preview.PlaySong((dir_ / "empty.mp3").string()));
    // Noise may hold what a decoder takes for a frame or two: refused, or over at once.
    if (preview.PlaySong((dir_ / "noise.mp3").string())) {
        ASSERT_TRUE(waitForEnd());
    }
    heardAtEnd_.clear();
    ASSERT_TRUE(preview.PlaySong((dir_ / "cut.wav").string()));
    ASSERT_TRUE(waitForEnd());
    heardAtEnd_.clear();
    // A song deleted while it plays goes on from what is open, to its end.
    std::filesystem::copy_file(dir_ / "whole.wav", dir_ / "gone.wav");
    ASSERT_TRUE(preview.PlaySong((dir_ / "gone.wav").string()));
    std::filesystem::remove(dir_ / "gone.wav");
    EXPECT_TRUE(preview.SeekPercent(50));
    ASSERT_TRUE(waitForEnd());
    preview.StopSong();
}

TEST_F(PreviewPlayerTest, TheRefillNeverMeetsASeekOrAStop) {
    writeCountingSong(dir_ / "song.wav", 3.0);
    PreviewPlayer& preview = player();
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(preview.PlaySong((dir_ / "song.wav").string()));
        for (int i = 0; i < 60; ++i) {
            switch (random() % 5) {
                case 0:
                    preview.SeekPercent(static_cast<double>(random() % 100));
                    break;
                case 1:
                    preview.SeekForward();
                    break;
                case 2:
                    preview.SeekBack();
                    break;
                case 3:
                    preview.TogglePause();
                    break;
                default:
                    EXPECT_LE(preview.GetPercent(), 100.0);
                    break;
            }
            std::this_thread::sleep_for(2ms);
        }
        preview.StopSong();
        EXPECT_EQ(preview.GetPercent(), 0.0);
    }
}

TEST_F(PreviewPlayerTest, ItsOwnVolumeAndMuteReachWhatIsHeard) {
    writeCountingSong(dir_ / "song.wav", 0.3);
    PreviewPlayer& preview = player();
    preview.setOutputMuted(true);
    ASSERT_TRUE(preview.PlaySong((dir_ / "song.wav").string()));
    ASSERT_TRUE(waitForEnd());
    const auto muted = heard();
    ASSERT_FALSE(muted.empty());
    EXPECT_EQ(muted, std::vector<std::uint8_t>(muted.size(), 0));
}

// The null devices a stream of the test plays on, one after another, each keeping what it is
// handed in a file of its own, over time the test moves. The test's thread alone opens them
// (through the player) and reads them.
struct HandDevices {
    testsupport::HandTime time;
    std::filesystem::path folder;
    std::vector<std::filesystem::path> captures;
    platform::audio::NullAudioOutput* newest = nullptr;  // lives until the stream stops
};
HandDevices handDevices;

output::OutputStream& handStream() {
    static output::OutputStream stream([](const platform::media::PcmFormat& format) {
        auto device = std::make_unique<platform::audio::NullAudioOutput>(handDevices.time);
        handDevices.captures.push_back(handDevices.folder /
                                       ("device" + std::to_string(handDevices.captures.size())));
        device->captureTo(handDevices.captures.back());
        device->open(format);
        handDevices.newest = device.get();
        return device;
    });
    return stream;
}

// Noise: no stretch of it comes twice, so where heard sound came from can be found.
std::vector<std::uint8_t> writeNoiseSong(const std::filesystem::path& file,
                                         platform::media::PcmFormat format, double seconds) {
    std::vector<std::uint8_t> pcm(static_cast<std::size_t>(seconds * format.sampleRate) *
                                  static_cast<std::size_t>(format.bytesPerFrame()));
    std::mt19937 random(11);
    for (auto& byte : pcm) {
        byte = static_cast<std::uint8_t>(random());
    }
    platform::media::WavWriter writer(file, format);
    writer.write(pcm);
    writer.finish();
    return pcm;
}

// The player over the project's output stream on null devices whose time the test moves, so
// what has been heard is known to the sample.
class HeardPositionTest : public ::testing::Test {
  protected:
    HeardPositionTest() {
        handDevices.folder = dir_.path();
        handDevices.captures.clear();
        plugins_.EnumeratePlugins(testsupport::appFolder() / "Dav2idi");
        EXPECT_TRUE(player_.useOutput(output::descriptorOver<handStream>()));
    }
    ~HeardPositionTest() override {
        creeping([&] { player_.StopSong(); });
    }

    // Moves time on in small steps until the newest device has played `seconds`.
    static void playTo(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        double played = 0.0;
        while ((played = handDevices.newest->playedSeconds()) < seconds - 1e-9 &&
               std::chrono::steady_clock::now() - start < 20s) {
            handDevices.time.advance(std::min(0.005, seconds - played));
            std::this_thread::sleep_for(200us);
        }
    }

    // Runs `operation` while time goes on at about its real pace, as a stop waits for the
    // device to take what it is being handed; returns how far time went.
    template <typename Operation>
    static double creeping(Operation operation) {
        const double before = handDevices.time.seconds();
        std::atomic<bool> done{false};
        std::thread ticking([&] {
            while (!done.load()) {
                handDevices.time.advance(0.001);
                std::this_thread::sleep_for(1ms);
            }
        });
        operation();
        done.store(true);
        ticking.join();
        return handDevices.time.seconds() - before;
    }

    // Where in `song` the sound the output plays next comes from, in seconds; -1 when it is
    // not from the song.
    static double heardNext(const std::vector<std::uint8_t>& song,
                            const platform::media::PcmFormat& format) {
        const auto frame = static_cast<std::size_t>(format.bytesPerFrame());
        const std::size_t from = static_cast<std::size_t>(std::llround(
                                     handDevices.newest->playedSeconds() * format.sampleRate)) *
                                 frame;
        const std::size_t stretch = 32 * frame;
        std::vector<std::uint8_t> handed;
        const auto start = std::chrono::steady_clock::now();
        while ((handed = testsupport::readFileBytes(handDevices.captures.back())).size() <
                   from + stretch &&
               std::chrono::steady_clock::now() - start < 5s) {
            std::this_thread::sleep_for(2ms);
        }
        if (handed.size() < from + stretch) {
            return -1.0;
        }
        const auto next = std::span(handed).subspan(from, stretch);
        for (auto at = std::search(song.begin(), song.end(), next.begin(), next.end());
             at != song.end(); at = std::search(at + 1, song.end(), next.begin(), next.end())) {
            const auto offset = static_cast<std::size_t>(at - song.begin());
            if (offset % frame == 0) {
                return static_cast<double>(offset / frame) / format.sampleRate;
            }
        }
        return -1.0;
    }

    testsupport::TempDir dir_;
    PluginTable plugins_;
    sonoxa::PreviewPlayer player_{[this](const std::string& extension) {
                                      return plugins_.FindPluginByExt(extension.c_str());
                                  },
                                  [] {}};
};

TEST_F(HeardPositionTest, ThePositionAndTheSeeksCountFromWhatWasHeard) {
    // The ten buffers queued at the start hold 20 s of the first, 7.4 s of the second and
    // 1.9 s of the third.
    const struct {
        platform::media::PcmFormat format;
        double heardAt;
    } cases[] = {{{8000, 1, 16}, 3.4}, {{22050, 1, 16}, 0.5}, {{44100, 2, 16}, 2.5}};
    constexpr double kSeconds = 6.0;
    constexpr double kStep = kSeconds / 10;
    // A seek lands within a few milliseconds; a position reads to a few more.
    constexpr double kSeekSlack = 0.02;
    constexpr double kPercentSlack = 0.5;
    const std::filesystem::path file = dir_ / "song.wav";
    for (const auto& row : cases) {
        SCOPED_TRACE(row.format.sampleRate);
        const auto song = writeNoiseSong(file, row.format, kSeconds);
        ASSERT_TRUE(player_.PlaySong(file.string()));
        playTo(row.heardAt);
        ASSERT_NEAR(handDevices.newest->playedSeconds(), row.heardAt, 1e-6);
        EXPECT_NEAR(player_.GetPercent(), 100 * row.heardAt / kSeconds, kPercentSlack);

        // Back a step from what was heard (never before the start), which is what is heard
        // next.
        const double moved = creeping([&] { EXPECT_TRUE(player_.SeekBack()); });
        const double back = heardNext(song, row.format);
        EXPECT_GE(back, std::max(row.heardAt - kStep, 0.0) - kSeekSlack);
        EXPECT_LE(back, std::max(row.heardAt + moved - kStep, 0.0) + kSeekSlack);
        EXPECT_NEAR(player_.GetPercent(), 100 * back / kSeconds, kPercentSlack);

        // A jump drops what the output held, too.
        creeping([&] { EXPECT_TRUE(player_.SeekPercent(75)); });
        EXPECT_NEAR(heardNext(song, row.format), 0.75 * kSeconds, kSeekSlack);
        creeping([&] { player_.StopSong(); });
    }
}

}  // namespace
}  // namespace sonoxa
