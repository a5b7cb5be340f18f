#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "components/output/OutputStream.h"
#include "platform/audio/NullAudioOutput.h"
#include "tests/support/HandTime.h"
#include "tests/support/TempDir.h"

namespace output {
namespace {

using namespace std::chrono_literals;

// 8000 Hz mono 8-bit: a byte is a frame, so byte counts read as sample counts. The low mark
// is 2000 bytes; the device runs 800 bytes ahead of what is heard.
constexpr std::intptr_t kRate = 8000;

// One test at a time drives the stream; the refill reaches it through this.
struct Feeder {
    // The test and the stream's thread both feed.
    std::mutex mutex;
    OutputStream* stream = nullptr;
    std::vector<std::uint8_t> song;
    std::atomic<std::size_t> at{0};  // also watched by the test without the lock
    std::size_t piece = 1000;
    std::atomic<int> refills{0};
};
Feeder feeder;

void feed() {
    const std::lock_guard lock(feeder.mutex);
    ++feeder.refills;
    if (feeder.at < feeder.song.size()) {
        const std::size_t n = std::min(feeder.piece, feeder.song.size() - feeder.at);
        feeder.stream->write(feeder.song.data() + feeder.at, static_cast<std::int32_t>(n));
        feeder.at += n;
    }
}

class OutputStreamTest : public ::testing::Test {
  protected:
    OutputStreamTest()
        : stream_([this](const platform::media::PcmFormat& format) {
              auto device = std::make_unique<platform::audio::NullAudioOutput>(time_);
              device->captureTo(capture_);
              device->open(format);
              return device;
          }) {
        feeder.stream = &stream_;
        feeder.song.clear();
        feeder.at = 0;
        feeder.refills = 0;
        stream_.setParam(4, kRate);
        stream_.setParam(5, 1);
        stream_.setParam(6, 8);
    }
    ~OutputStreamTest() override { stop(); }

    // A device write waits for time to move, as a sound card's does.
    void stop() {
        std::atomic<bool> stopped{false};
        std::thread ticking([&] {
            while (!stopped.load()) {
                time_.advance(0.01);
                std::this_thread::sleep_for(1ms);
            }
        });
        stream_.stop();
        stopped.store(true);
        ticking.join();
    }

    std::vector<std::uint8_t> heard() const {
        std::ifstream in(capture_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Moves time on in small steps until `done` or ten seconds of sound.
    template <typename Condition>
    bool playUntil(Condition done) {
        for (int step = 0; step < 1000 && !done(); ++step) {
            time_.advance(0.01);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    testsupport::TempDir dir_;
    std::filesystem::path capture_ = dir_.path() / "heard.pcm";
    testsupport::HandTime time_;
    OutputStream stream_;
};

std::vector<std::uint8_t> ramp(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

TEST_F(OutputStreamTest, PlaysEveryByteInOrderAndAsksOnlyBelowTheLowMark) {
    feeder.song = ramp(9000);
    ASSERT_TRUE(stream_.open(feed));
    // Nothing is asked for before the first write: the player is still opening its song.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(feeder.refills.load(), 0);
    feed();
    feed();
    ASSERT_TRUE(playUntil([] { return feeder.at == feeder.song.size(); }));
    ASSERT_TRUE(playUntil([&] { return stream_.heldBytes() == 0; }));
    EXPECT_EQ(heard(), feeder.song);
    // A refill is asked for while at most a quarter second is held, so it keeps up without
    // being called for every chunk the device takes.
    EXPECT_LE(feeder.refills.load(), 9 + 2);
}

TEST_F(OutputStreamTest, AsksOnceMoreWhenAllIsHeardAndThenWaitsWithoutSpinning) {
    feeder.song = ramp(1500);
    ASSERT_TRUE(stream_.open(feed));
    feed();
    feed();
    std::this_thread::sleep_for(50ms);
    // Held sound is reported until it is heard; the time has not moved.
    EXPECT_EQ(stream_.heldBytes(), 1500);
    const int askedBeforeTheEnd = feeder.refills.load();
    ASSERT_TRUE(playUntil([&] { return stream_.heldBytes() == 0; }));
    ASSERT_TRUE(playUntil([&] { return feeder.refills.load() > askedBeforeTheEnd; }));
    const int asked = feeder.refills.load();
    std::this_thread::sleep_for(100ms);
    time_.advance(5.0);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(feeder.refills.load(), asked);
    EXPECT_EQ(heard(), feeder.song);

    // A later write wakes it again.
    {
        const std::lock_guard lock(feeder.mutex);
        feeder.song.resize(3000, 9);
    }
    feed();
    ASSERT_TRUE(playUntil([&] { return heard().size() == 3000; }));
}

TEST_F(OutputStreamTest, StopDropsWhatIsHeldAndTheVolumeScalesWhatIsPlayed) {
    stream_.setParam(7, 0x8000 | 0x8000 << 16);
    feeder.song = std::vector<std::uint8_t>(8000, 228);  // 100 above silence
    ASSERT_TRUE(stream_.open(feed));
    feed();
    ASSERT_TRUE(playUntil([] { return feeder.at >= 3000; }));
    stop();
    EXPECT_EQ(stream_.heldBytes(), 0);
    const auto played = heard();
    EXPECT_LT(played.size(), feeder.song.size());
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), 128 + 50);

    // Muted, a new stream plays silence; the volume stays for the next song.
    stream_.setParam(8, 1);
    {
        const std::lock_guard lock(feeder.mutex);
        feeder.at = 0;
    }
    ASSERT_TRUE(stream_.open(feed));
    feed();
    ASSERT_TRUE(playUntil([&] { return heard().size() > played.size(); }));
    EXPECT_EQ(heard().back(), 128);
}

TEST_F(OutputStreamTest, AStopEndsAWriteThatWaitsForTheDeviceWithoutTimeMoving) {
    feeder.song = ramp(3000);
    ASSERT_TRUE(stream_.open(feed));
    feed();
    feed();
    feed();
    // The device takes its buffer and no more while time stands: the stream's next write waits.
    for (const auto start = std::chrono::steady_clock::now();
         heard().size() < 800 && std::chrono::steady_clock::now() - start < 5s;) {
        std::this_thread::sleep_for(1ms);
    }
    auto stopping = std::async(std::launch::async, [&] { stream_.stop(); });
    const bool promptly = stopping.wait_for(5s) == std::future_status::ready;
    while (stopping.wait_for(1ms) != std::future_status::ready) {
        time_.advance(0.01);
    }
    EXPECT_TRUE(promptly);
    EXPECT_EQ(stream_.heldBytes(), 0);
    EXPECT_EQ(heard().size(), 800U);
}

TEST_F(OutputStreamTest, RefusesFormatsNoDeviceCanPlayAndASecondOpen) {
    const struct {
        std::int32_t id;
        std::intptr_t value;
    } unplayable[] = {{4, 0}, {4, 999999}, {5, 0}, {5, 9}, {6, 12}, {6, 24}};
    for (const auto& param : unplayable) {
        OutputStream stream([](const platform::media::PcmFormat&) {
            return std::make_unique<platform::audio::NullAudioOutput>();
        });
        stream.setParam(4, kRate);
        stream.setParam(5, 1);
        stream.setParam(6, 8);
        stream.setParam(param.id, param.value);
        EXPECT_FALSE(stream.open(feed)) << param.id << " = " << param.value;
    }
    ASSERT_TRUE(stream_.open(feed));
    EXPECT_FALSE(stream_.open(feed));
    EXPECT_EQ(stream_.write(nullptr, 10), 0);
}

}  // namespace
}  // namespace output
