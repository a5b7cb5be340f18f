#include "common/mp3/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace mp3 {

namespace {

constexpr std::size_t kFramesPerCall = 8192;
// LAME's own bound for a buffer that can never be too small.
constexpr std::size_t kMp3BytesPerCall = kFramesPerCall * 5 / 4 + 7200;
// The clip's quality; LAME's own default (3) is what songs get. 2 took 2.7 times as long as 5
// on five minutes of 11025 Hz stereo (0.95 s to 0.35 s).
constexpr int kClipQuality = 5;
constexpr std::array kMpegSampleRates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// LAME 3.100 fails part way when it has to resample up from a few hertz.
constexpr int kLowestInputRate = 1000;

void quiet(const char*, va_list) {}

std::string cannotEncodeText(const platform::media::PcmFormat& format, const std::string& rate) {
    std::string text = "LAME cannot encode ";
    text += std::to_string(format.sampleRate);
    text += format.channels == 1 ? " Hz mono at " : " Hz stereo at ";
    text += rate;
    return text;
}

void checkInput(const platform::media::PcmFormat& input, const lame_global_struct* lame) {
    if ((input.bitsPerSample != 8 && input.bitsPerSample != 16) || input.channels < 1 ||
        input.channels > 2) {
        throw std::invalid_argument("Mp3Encoder takes 8 or 16 bit mono or stereo PCM");
    }
    if (lame == nullptr) {
        throw Mp3Encoder::Error("LAME could not start: out of memory");
    }
}

}  // namespace

void Mp3Encoder::LameClose::operator()(lame_global_struct* lame) const {
    lame_close(lame);
}

Mp3Encoder::Mp3Encoder(const platform::media::PcmFormat& input, int kbitPerSecond, Mp3Use use)
    : lame_(lame_init()), input_(input), mp3_(kMp3BytesPerCall) {
    checkInput(input, lame_.get());
    auto* lame = lame_.get();
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbitPerSecond);
    if (use == Mp3Use::ClipTimeline) {
        lame_set_quality(lame, kClipQuality);
    }
    lame_set_bWriteVbrTag(lame, use == Mp3Use::Song ? 1 : 0);
    start(cannotEncodeText(input, std::to_string(kbitPerSecond).append(" kbit/s")));
}

Mp3Encoder::Mp3Encoder(const platform::media::PcmFormat& input, VbrQuality quality)
    : lame_(lame_init()), input_(input), mp3_(kMp3BytesPerCall) {
    checkInput(input, lame_.get());
    auto* lame = lame_.get();
    // vbr_default is LAME's newer VBR code, what its -V options use.
    lame_set_VBR(lame, vbr_default);
    lame_set_VBR_quality(lame, static_cast<float>(quality.value));
    lame_set_bWriteVbrTag(lame, 1);
    std::string scale = "V";
    scale += std::to_string(quality.value);
    start(cannotEncodeText(input, scale));
}

void Mp3Encoder::start(const std::string& refusal) {
    auto* lame = lame_.get();
    // Problems come back as return codes; LAME's own messages would only clutter the terminal.
    lame_set_errorf(lame, quiet);
    lame_set_debugf(lame, quiet);
    lame_set_msgf(lame, quiet);
    lame_set_in_samplerate(lame, input_.sampleRate);
    const bool mpegRate = std::find(kMpegSampleRates.begin(), kMpegSampleRates.end(),
                                    input_.sampleRate) != kMpegSampleRates.end();
    lame_set_out_samplerate(lame, mpegRate ? input_.sampleRate : 0);
    lame_set_num_channels(lame, input_.channels);
    lame_set_mode(lame, input_.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_write_id3tag_automatic(lame, 0);
    if (input_.sampleRate < kLowestInputRate || lame_init_params(lame) < 0) {
        throw Error(refusal);
    }
    // LAME's output grows with the rate it resamples up to; fewer frames per call keep it
    // within mp3_.
    const auto inRate = static_cast<std::size_t>(input_.sampleRate);
    const auto outRate = static_cast<std::size_t>(lame_get_out_samplerate(lame));
    framesPerCall_ = std::max<std::size_t>(1, kFramesPerCall * std::min(inRate, outRate) / outRate);
    samples_.resize(framesPerCall_ * static_cast<std::size_t>(input_.channels));
}

Mp3Encoder::~Mp3Encoder() = default;

std::size_t Mp3Encoder::maxInputBytes() const {
    return framesPerCall_ * static_cast<std::size_t>(input_.bytesPerFrame());
}

std::span<const std::uint8_t> Mp3Encoder::encode(std::span<const std::uint8_t> pcm) {
    if (pcm.size() > maxInputBytes() ||
        pcm.size() % static_cast<std::size_t>(input_.bytesPerFrame()) != 0) {
        throw std::invalid_argument(
            "Mp3Encoder::encode takes whole frames, maxInputBytes() at most");
    }
    std::size_t count = 0;
    if (input_.bitsPerSample == 8) {
        count = pcm.size();
        for (std::size_t i = 0; i < count; ++i) {
            samples_[i] = static_cast<short>((pcm[i] - 128) * 256);
        }
    } else {
        count = pcm.size() / 2;
        for (std::size_t i = 0; i < count; ++i) {
            samples_[i] = static_cast<short>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
        }
    }
    const auto frames = static_cast<int>(count / static_cast<std::size_t>(input_.channels));
    const auto room = static_cast<int>(mp3_.size());
    auto* lame = lame_.get();
    const int result =
        input_.channels == 2
            ? lame_encode_buffer_interleaved(lame, samples_.data(), frames, mp3_.data(), room)
            : lame_encode_buffer(lame, samples_.data(), samples_.data(), frames, mp3_.data(), room);
    return produced(result);
}

std::span<const std::uint8_t> Mp3Encoder::finish() {
    return produced(lame_encode_flush(lame_.get(), mp3_.data(), static_cast<int>(mp3_.size())));
}

std::span<const std::uint8_t> Mp3Encoder::infoFrame() {
    if (lame_get_bWriteVbrTag(lame_.get()) == 0) {
        return {};
    }
    // At low bit rates a frame cannot hold the tag, and LAME then wrote no frame for it.
    const std::size_t size = lame_get_lametag_frame(lame_.get(), mp3_.data(), mp3_.size());
    return std::span(mp3_).first(std::min(size, mp3_.size()));
}

int Mp3Encoder::outputSampleRate() const {
    return lame_get_out_samplerate(lame_.get());
}

int Mp3Encoder::kbitPerSecond() const {
    return lame_get_brate(lame_.get());
}

std::span<const std::uint8_t> Mp3Encoder::produced(int lameResult) const {
    if (lameResult < 0) {
        std::string why = "LAME failed with error ";
        why += std::to_string(lameResult);
        throw Error(why);
    }
    return std::span(mp3_).first(static_cast<std::size_t>(lameResult));
}

}  // namespace mp3
