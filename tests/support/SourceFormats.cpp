/*
 * Provides a short sound file in each of many formats, with known tones as content. recipeOf()
 * turns a table row into ffmpeg arguments: generated tones, a test picture where the row wants
 * video, then the row's encoding options. makeSource() chooses by file name between copying a
 * committed file, writing frames by hand and copying shared media. The two names that have no
 * recipe are tested in both functions, so a further one must be added to both.
 */
#include "tests/support/SourceFormats.h"

#include <array>
#include <cstdint>

#include "tests/support/MediaFixtures.h"

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// Channel k sounds at 110 * (k + 3) Hz, so a dropped, swapped or wrongly mixed channel shows.
std::string tones(int channels, int rate) {
    // Two channels give "0.3*sin(2*PI*330*t)|0.3*sin(2*PI*440*t)". Six reach 880 Hz, well below
    // half of the lowest rate in the table, 8000 Hz.
    std::string expression;
    for (int k = 0; k < channels; ++k) {
        if (k > 0) {
            expression += '|';
        }
        expression += "0.3*sin(2*PI*";
        expression += std::to_string(110 * (k + 3));
        expression += "*t)";
    }
    // The layout must have as many channels as there are expressions, so the counts that work here
    // are 1, 2 and 6.
    const char* layout = channels == 6 ? "5.1(side)" : channels == 2 ? "stereo" : "mono";
    return "aevalsrc=" + expression + ":s=" + std::to_string(rate) +
           ":d=" + std::to_string(kSourceSeconds) + ":c=" + layout;
}

// MPEG-1 layer I, 32 kHz mono at 128 kbit/s: 192-byte frames of 384 samples, with a low
// square wave in the first sub-band. FFmpeg decodes layer I but has no encoder for it.
void writeLayerOne(const fs::path& file) {
    constexpr std::size_t kFrameBytes = 192;
    // 2 * 32000 / 384 = 166.67 is cut to 166 whole frames, so the file lasts 1.992 seconds,
    // slightly less than kSourceSeconds.
    constexpr int kFrames = static_cast<int>(kSourceSeconds * 32000 / 384);
    std::vector<std::uint8_t> bytes;
    for (int f = 0; f < kFrames; ++f) {
        std::array<std::uint8_t, kFrameBytes> frame{0xFF, 0xFF, 0x48, 0xC0};
        // Writing starts right after the four header bytes.
        std::size_t bit = 32;
        // Writes the value's highest bit first and moves the cursor on. The frame starts zeroed,
        // so only ones are set: put(3, 4) at bit 32 makes byte 4 0x30, and a zero value just skips
        // its width.
        const auto put = [&](unsigned value, int width) {
            for (int i = width - 1; i >= 0; --i, ++bit) {
                if (((value >> i) & 1U) != 0) {
                    frame[bit / 8] |= static_cast<std::uint8_t>(0x80U >> (bit % 8));
                }
            }
        };
        put(3, 4);  // sub-band 0: 4-bit samples
        // An allocation of 0 means the band is silent, and neither a scale factor nor samples
        // follow for it.
        for (int band = 1; band < 32; ++band) {
            put(0, 4);
        }
        put(8, 6);  // its scale factor
        // Twelve samples in each of 32 sub-bands make the 384 of a frame. Two high and two low
        // repeat every four, at 1000 sub-band samples a second a 250 Hz wave, and twelve being a
        // multiple of four, it runs on unbroken into the next frame.
        for (int s = 0; s < 12; ++s) {
            put(s % 4 < 2 ? 0xE : 0x1, 4);
        }
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    writeFileBytes(file, bytes);
}

}  // namespace

const std::vector<SourceFormat>& commonSourceFormats() {
    // The layer1.mp1 row has to repeat the rate and channel count fixed in writeLayerOne();
    // nothing derives one from the other.
    static const std::vector<SourceFormat> formats{
        {"flac16.flac", 44100, 2, {"-c:a", "flac"}},
        {"flac24.flac", 48000, 2, {"-c:a", "flac", "-sample_fmt", "s32"}},
        {"hires.flac", 96000, 2, {"-c:a", "flac", "-sample_fmt", "s32"}},
        {"surround.flac", 44100, 6, {"-c:a", "flac"}},
        {"vorbis.ogg", 44100, 2, {"-c:a", "libvorbis"}},
        {"flac.oga", 44100, 2, {"-c:a", "flac", "-f", "ogg"}},
        {"speech.opus", 48000, 2, {"-c:a", "libopus", "-b:a", "96k"}},
        {"aac.m4a", 44100, 2, {"-c:a", "aac", "-b:a", "128k"}},
        {"alac.m4a", 44100, 2, {"-c:a", "alac"}},
        {"book.m4b", 22050, 1, {"-c:a", "aac", "-f", "mp4"}},
        {"pcm.aiff", 44100, 2, {"-c:a", "pcm_s16be"}},
        {"alaw.aifc", 8000, 1, {"-c:a", "pcm_alaw", "-f", "aiff"}},
        {"wavpack.wv", 44100, 2, {"-c:a", "wavpack"}},
        {"true.tta", 44100, 2, {"-c:a", "tta"}},
        {"flac.mka", 44100, 2, {"-c:a", "flac"}},
        {"opus.webm", 48000, 2, {"-c:a", "libopus"}},
        {"ulaw.au", 8000, 1, {"-c:a", "pcm_mulaw"}},
        {"pcm.caf", 44100, 2, {"-c:a", "pcm_s16be"}},
        // VOC keeps its rate as a divisor of 1 MHz: 8000 Hz is exact.
        {"bytes.voc", 8000, 1, {"-c:a", "pcm_u8"}},
        {"dvd.vob",
         48000,
         2,
         {"-c:v", "mpeg2video", "-c:a", "mp2", "-b:a", "192k", "-f", "vob"},
         true},
        {"layer1.mp1", 32000, 1, {}},
        {"tones.ape", 22050, 2, {}},
    };
    return formats;
}

fs::path committedFixture(const std::string& name) {
    return fs::path(TEST_SOURCE_DIR) / "tests" / "fixtures" / name;
}

std::optional<MediaRecipe> recipeOf(const SourceFormat& format) {
    if (format.name == "tones.ape" || format.name == "layer1.mp1") {
        return std::nullopt;
    }
    std::vector<std::string> args{"-f", "lavfi", "-i", tones(format.channels, format.sampleRate)};
    if (format.withVideo) {
        // ffmpeg applies options to the next file on its command line, so this second input has to
        // come before the encoding options. Its duration matches kSourceSeconds.
        args.insert(args.end(), {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25:duration=2"});
    }
    args.insert(args.end(), format.encoding.begin(), format.encoding.end());
    return MediaRecipe{format.name, args};
}

fs::path makeSource(const fs::path& folder, const SourceFormat& format) {
    const fs::path file = folder / format.name;
    if (format.name == "tones.ape") {
        // Overwriting lets a test ask twice for the same folder. A failed copy throws
        // filesystem_error, which is a std::runtime_error.
        fs::copy_file(committedFixture(format.name), file, fs::copy_options::overwrite_existing);
        return file;
    }
    if (format.name == "layer1.mp1") {
        writeLayerOne(file);
        return file;
    }
    return copyOfTestMedia(format.name, folder);
}

}  // namespace testsupport
