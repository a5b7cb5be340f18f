/*
 * Runs lame, ffprobe and ffmpeg as separate processes so that tests can make, inspect and decode
 * MP3 files with outside tools. Sound is judged by decoding an MP3 to a WAV and giving that to
 * channelSounds, which reduces each channel to an energy and the share of it found at one expected
 * frequency. When a tool fails, probeMp3 and decodeMp3 record a non-fatal test failure and still
 * return, while encodeWithLame leaves the verdict to its caller.
 */
#include "tests/components/wav2mp3/Mp3Peer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "platform/media/WavFile.h"
#include "platform/process/Process.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace wav2mp3::test {

void makeToneWav(const std::filesystem::path& wav, int sampleRate, int channels,
                 const std::string& codec, double seconds) {
    testsupport::copyOfTestMedia(testsupport::tonePairWav(sampleRate, channels, codec, seconds),
                                 wav.parent_path(), wav.filename().string());
}

bool encodeWithLame(const std::filesystem::path& wav, const std::filesystem::path& mp3,
                    const std::vector<std::string>& options) {
    std::vector<std::string> arguments{"--quiet"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // lame takes the input path before the output path, so these two must keep their order.
    arguments.push_back(wav.string());
    arguments.push_back(mp3.string());
    return platform::runAndWait({"/usr/bin/lame", arguments, {}}) == 0;
}

Mp3Probe probeMp3(const std::filesystem::path& mp3) {
    const testsupport::TempDir scratch;
    const auto report = scratch / "ffprobe.txt";
    const int exit = platform::runAndWait(
        {"/usr/bin/ffprobe",
         {"-v", "error", "-select_streams", "a:0", "-show_entries",
          "packet=pos,size:stream=codec_name,sample_rate,channels,bit_rate", "-of",
          "default=noprint_wrappers=1", "-o", report.string(), mp3.string()},
         {}});
    EXPECT_EQ(exit, 0) << "ffprobe cannot read " << mp3;
    Mp3Probe probe;
    std::ifstream in(report);
    // The report is flat key=value lines such as size=417, and the key alone tells packet values
    // from stream values. Packets are listed in file order, so the positions and sizes fill up
    // side by side.
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        const std::string key = line.substr(0, eq);
        // On a line without '=', eq is npos and npos + 1 wraps to 0, so the value becomes the
        // whole line instead of substr throwing.
        const std::string value = line.substr(eq + 1);
        if (key == "codec_name") {
            probe.codec = value;
        } else if (key == "sample_rate") {
            probe.sampleRate = std::stoi(value);
        } else if (key == "channels") {
            probe.channels = std::stoi(value);
        } else if (key == "bit_rate") {
            probe.bitRate = std::stol(value);
        } else if (key == "pos") {
            probe.framePositions.push_back(std::stoull(value));
        } else if (key == "size") {
            probe.frameSizes.push_back(std::stoull(value));
        }
    }
    return probe;
}

std::filesystem::path decodeMp3(const std::filesystem::path& mp3) {
    auto wav = mp3;
    wav.replace_extension(".decoded.wav");
    EXPECT_TRUE(testsupport::runFfmpeg({"-i", mp3.string(), "-c:a", "pcm_s16le", wav.string()}));
    return wav;
}

std::vector<ChannelSound> channelSounds(const std::filesystem::path& wav) {
    platform::media::WavReader reader(wav);
    const auto& format = reader.format();
    const auto channels = static_cast<std::size_t>(format.channels);
    const std::size_t sampleBytes = static_cast<std::size_t>(format.bitsPerSample) / 8;
    std::vector<std::vector<double>> samples(channels);
    std::vector<std::uint8_t> buffer(4096);
    while (const std::size_t got = reader.read(buffer)) {
        for (std::size_t at = 0; at < got; at += sampleBytes) {
            // Eight-bit WAV samples are unsigned around 128 and are scaled up to the 16-bit range:
            // 192 becomes (192 - 128) * 256 = 16384. Sixteen-bit samples come low byte first, and
            // the cast restores their sign.
            const double sample =
                sampleBytes == 1 ? (buffer[at] - 128) * 256.0
                                 : static_cast<std::int16_t>(buffer[at] | (buffer[at + 1] << 8));
            // Samples are interleaved: in 16-bit stereo the bytes at 0, 2, 4 and 6 belong to
            // channels 0, 1, 0 and 1. Counting restarts with each read, so a read has to begin at
            // channel 0.
            samples[at / sampleBytes % channels].push_back(sample);
        }
    }
    std::vector<ChannelSound> sounds;
    for (std::size_t channel = 0; channel < channels; ++channel) {
        const auto& x = samples[channel];
        double energy = 0;
        // The DFT at the tone: a pure tone puts all of its energy there.
        double re = 0;
        double im = 0;
        const double step =
            2 * std::numbers::pi * testsupport::kTonePairHertz[channel] / format.sampleRate;
        for (std::size_t i = 0; i < x.size(); ++i) {
            energy += x[i] * x[i];
            re += x[i] * std::cos(step * static_cast<double>(i));
            im += x[i] * std::sin(step * static_cast<double>(i));
        }
        const auto n = static_cast<double>(x.size());
        // A pure tone of amplitude A over n samples has an energy of about n*A*A/2, and re*re +
        // im*im is about (n*A/2) squared, which makes the share 1. A silent or empty channel gets
        // 0 rather than a division by zero.
        sounds.push_back(
            {energy / format.sampleRate, energy > 0 ? 2 * (re * re + im * im) / (n * energy) : 0});
    }
    return sounds;
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace wav2mp3::test
