#include "common/loudness/LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/loudness/TruePeak.h"

namespace loudness {

static_assert(std::endian::native == std::endian::little, "PCM is read as little-endian");

namespace {

constexpr int kMaxChannels = 8;
constexpr float kShortScale = 1.0F / 32768.0F;
constexpr float kIntScale = 1.0F / 2147483648.0F;
// The first block is complete after four steps.
constexpr std::size_t kStepsPerBlock = 4;

// FFmpeg's default layout for each channel count (mono, stereo, 2.1, 4.0, 5.0, 5.1, 6.1,
// 7.1), which is what a file without a channel mask is taken to have. libebur128 weighs only
// by place: left, right and centre 1, any surround or back channel 1.41, the LFE nothing.
constexpr int kLeft = EBUR128_LEFT;
constexpr int kRight = EBUR128_RIGHT;
constexpr int kCentre = EBUR128_CENTER;
constexpr int kSurround = EBUR128_LEFT_SURROUND;
constexpr int kLfe = EBUR128_UNUSED;
constexpr std::array<std::array<int, kMaxChannels>, kMaxChannels> kChannelMaps{{
    {kCentre},
    {kLeft, kRight},
    {kLeft, kRight, kLfe},
    {kLeft, kRight, kCentre, kSurround},
    {kLeft, kRight, kCentre, kSurround, kSurround},
    {kLeft, kRight, kCentre, kLfe, kSurround, kSurround},
    {kLeft, kRight, kCentre, kLfe, kSurround, kSurround, kSurround},
    {kLeft, kRight, kCentre, kLfe, kSurround, kSurround, kSurround, kSurround},
}};

struct Ebur128Free {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

}  // namespace

struct LoudnessMeter::State {
    std::unique_ptr<ebur128_state, Ebur128Free> meter;
    std::size_t channels = 0;
    std::size_t sampleBytes = 0;
    std::size_t stepFrames = 0;
    std::size_t framesInStep = 0;  // of the step being filled
    std::size_t steps = 0;         // completed
    // A frame cut by the end of a chunk, completed by the next.
    std::array<std::uint8_t, kMaxChannels * 4> partial{};
    std::size_t partialBytes = 0;
    // The samples of one step widened for libebur128, and at full scale 1.0 for the true
    // peak, made once.
    std::vector<std::int16_t> shorts;
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
    std::optional<TruePeak> truePeak;
    std::vector<double> blocks;

    std::size_t frameBytes() const { return channels * sampleBytes; }
};

namespace {

int channelType(LoudnessMeter::Weight weight) {
    switch (weight) {
        case LoudnessMeter::Weight::Front:
            return kCentre;  // weighs 1, as left and right do
        case LoudnessMeter::Weight::Surround:
            return kSurround;
        default:
            return kLfe;
    }
}

}  // namespace

LoudnessMeter::LoudnessMeter(int sampleRate, int channels, int bitsPerSample,
                             std::span<const Weight> weights)
    : state_(std::make_unique<State>()) {
    if (sampleRate < 10 || channels < 1 || channels > kMaxChannels ||
        (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 32) ||
        (!weights.empty() && weights.size() != static_cast<std::size_t>(channels))) {
        throw std::invalid_argument("no loudness meter for this PCM format");
    }
    State& s = *state_;
    s.meter.reset(ebur128_init(static_cast<unsigned>(channels),
                               static_cast<unsigned long>(sampleRate), EBUR128_MODE_I));
    if (!s.meter) {
        throw std::bad_alloc();
    }
    const auto& map = kChannelMaps[static_cast<std::size_t>(channels - 1)];
    for (unsigned c = 0; c < static_cast<unsigned>(channels); ++c) {
        ebur128_set_channel(s.meter.get(), c, weights.empty() ? map[c] : channelType(weights[c]));
    }
    s.channels = static_cast<std::size_t>(channels);
    s.sampleBytes = static_cast<std::size_t>(bitsPerSample / 8);
    // libebur128's own 100 ms, so its blocks and our steps end together.
    s.stepFrames = (static_cast<std::size_t>(sampleRate) + 5) / 10;
    if (bitsPerSample == 32) {
        s.ints.resize(s.stepFrames * s.channels);
    } else {
        s.shorts.resize(s.stepFrames * s.channels);
    }
    s.floats.resize(s.stepFrames * s.channels);
    s.truePeak.emplace(sampleRate, s.channels);
}

LoudnessMeter::~LoudnessMeter() = default;

void LoudnessMeter::add(std::span<const std::uint8_t> pcm) {
    State& s = *state_;
    const std::size_t frameBytes = s.frameBytes();
    if (s.partialBytes > 0) {
        const std::size_t taken = std::min(frameBytes - s.partialBytes, pcm.size());
        std::memcpy(s.partial.data() + s.partialBytes, pcm.data(), taken);
        s.partialBytes += taken;
        pcm = pcm.subspan(taken);
        if (s.partialBytes < frameBytes) {
            return;
        }
        feed(s.partial.data(), 1);
        s.partialBytes = 0;
    }
    const std::size_t whole = pcm.size() / frameBytes;
    std::size_t done = 0;
    while (done < whole) {
        const std::size_t count = std::min(whole - done, s.stepFrames - s.framesInStep);
        feed(pcm.data() + done * frameBytes, count);
        done += count;
    }
    const std::size_t rest = pcm.size() - whole * frameBytes;
    std::memcpy(s.partial.data(), pcm.data() + whole * frameBytes, rest);
    s.partialBytes = rest;
}

// Frames that do not pass the end of the current step.
void LoudnessMeter::feed(const std::uint8_t* frames, std::size_t count) {
    State& s = *state_;
    const std::size_t samples = count * s.channels;
    if (s.sampleBytes == 4) {
        std::memcpy(s.ints.data(), frames, samples * 4);
        ebur128_add_frames_int(s.meter.get(), s.ints.data(), count);
        std::transform(s.ints.begin(), s.ints.begin() + static_cast<std::ptrdiff_t>(samples),
                       s.floats.begin(),
                       [](std::int32_t v) { return static_cast<float>(v) * kIntScale; });
    } else {
        if (s.sampleBytes == 2) {
            std::memcpy(s.shorts.data(), frames, samples * 2);
        } else {
            // Unsigned 8-bit around 128, widened to the same full scale.
            std::transform(frames, frames + samples, s.shorts.begin(), [](std::uint8_t sample) {
                return static_cast<std::int16_t>((sample - 128) * 256);
            });
        }
        ebur128_add_frames_short(s.meter.get(), s.shorts.data(), count);
        std::transform(s.shorts.begin(), s.shorts.begin() + static_cast<std::ptrdiff_t>(samples),
                       s.floats.begin(),
                       [](std::int16_t v) { return static_cast<float>(v) * kShortScale; });
    }
    s.truePeak->add(s.floats.data(), count);
    s.framesInStep += count;
    if (s.framesInStep < s.stepFrames) {
        return;
    }
    s.framesInStep = 0;
    if (++s.steps < kStepsPerBlock) {
        return;
    }
    double momentary = 0;
    ebur128_loudness_momentary(s.meter.get(), &momentary);
    // Silence reads -inf; libebur128 keeps no block below the absolute gate either.
    const double energy = std::isfinite(momentary) ? energyOfLufs(momentary) : 0.0;
    if (energy >= energyOfLufs(kAbsoluteGateLufs)) {
        s.blocks.push_back(energy);
    }
}

LoudnessMeasure LoudnessMeter::finish() const {
    const State& s = *state_;
    LoudnessMeasure measure;
    measure.truePeak = s.truePeak->peak();
    measure.blockEnergies = s.blocks;
    measure.integratedLufs = gatedLoudness(measure.blockEnergies);
    return measure;
}

}  // namespace loudness
