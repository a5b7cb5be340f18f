/*
 * Checks the WAV writer and reader against each other and against the ffmpeg tool, so that a
 * mistake the two share cannot pass unnoticed. Pattern bytes go through WavWriter to a file, which
 * WavReader and ffmpeg must both turn back into the same samples; files written by ffmpeg are then
 * read and compared with what ffmpeg decodes from them. The remaining tests build or damage files
 * byte by byte and expect either the samples that are left or a MediaError that names the file and
 * the reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/media/MediaError.h"
#include "platform/media/WavFile.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace platform::media {
namespace {

using testsupport::copyOfTestMedia;
using testsupport::readFileBytes;
using testsupport::runFfmpeg;
using testsupport::TempDir;
using testsupport::writeFileBytes;
using Bytes = std::vector<std::uint8_t>;

// Reads to the end with a buffer that is not a multiple of the frame size, checking that every
// read returns whole frames.
Bytes readAll(WavReader& reader, std::size_t bufferBytes = 1001) {
    const auto frame = static_cast<std::size_t>(reader.format().bytesPerFrame());
    Bytes all;
    Bytes buffer(bufferBytes);
    // A read of 0 bytes marks the end. With 4-byte frames a 1001-byte buffer has room for 250
    // whole frames, so a read may return at most 1000 bytes.
    while (const std::size_t got = reader.read(buffer)) {
        EXPECT_EQ(got % frame, 0u);
        // Only the first `got` bytes belong to this read; the rest of the buffer may be left from
        // the one before.
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return all;
}

// Bytes that reach every sample value and differ from frame to frame.
Bytes patternBytes(std::size_t count) {
    Bytes bytes(count);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Taken from the middle of the state because the low bits of such a generator repeat
        // quickly: the lowest byte has a period of only 256.
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// Names each parameterized case after its table row.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& row) {
    // GoogleTest accepts only letters, digits and underscores here, and each name once per suite,
    // so the tables have to keep to that.
    return row.param.name;
}

// The result serves both as ffmpeg's raw format and, after "pcm_", as its codec name. Whatever is
// not 8 bits counts as 16, so a new sample size needs a branch here.
const char* rawFormatOf(const PcmFormat& format) {
    return format.bitsPerSample == 8 ? "u8" : "s16le";
}

// What ffmpeg decodes from `wav` as raw samples in `format`; any resampling or remixing it has
// to do because the header says something else changes the bytes.
Bytes ffmpegDecode(const std::filesystem::path& wav, const PcmFormat& format) {
    // Goes next to the WAV, so that file has to be in a folder the test may write to.
    const auto raw = wav.parent_path() / "decoded.raw";
    const std::string codec = std::string("pcm_") + rawFormatOf(format);
    EXPECT_TRUE(runFfmpeg({"-i", wav.string(), "-ar", std::to_string(format.sampleRate), "-ac",
                           std::to_string(format.channels), "-c:a", codec, "-f",
                           rawFormatOf(format), raw.string()}));
    // Raw output has no header, so the whole file can be compared with the samples.
    return readFileBytes(raw);
}

struct WriterCase {
    const char* name;
    PcmFormat format;
    // Counted in frames, not bytes: 4410 frames of 16-bit stereo are 17640 bytes.
    std::size_t frames;
};

class WavWriterRoundTrip : public ::testing::TestWithParam<WriterCase> {
  protected:
    // Written in uneven pieces to check the writer keeps count across calls.
    std::filesystem::path writeWav(const Bytes& samples) {
        const auto file = dir_ / "out.wav";
        WavWriter writer(file, GetParam().format);
        const auto frame = static_cast<std::size_t>(GetParam().format.bytesPerFrame());
        // About a third of the data, rounded down to whole frames: 17640 bytes are 4410 frames, a
        // third is 1470, so 5880 bytes go first and 11760 follow.
        const std::size_t split = samples.size() / frame / 3 * frame;
        writer.write(std::span(samples).first(split));
        writer.write(std::span(samples).subspan(split));
        EXPECT_EQ(writer.dataBytes(), samples.size());
        // Without this call the writer's destructor would remove the file before the caller could
        // open it.
        writer.finish();
        return file;
    }

    TempDir dir_;
};

// The 44 bytes expected before the samples are 12 for RIFF and WAVE, 24 for the format chunk and 8
// for the data chunk's tag and size. With 1001 bytes of samples the file is 44 + 1001 + 1 = 1046
// bytes long.
TEST_P(WavWriterRoundTrip, ReaderGetsBackFormatAndSamples) {
    const auto& c = GetParam();
    const Bytes samples =
        patternBytes(c.frames * static_cast<std::size_t>(c.format.bytesPerFrame()));
    const auto file = writeWav(samples);

    // The canonical header, plus a pad byte after odd data.
    EXPECT_EQ(std::filesystem::file_size(file), 44 + samples.size() + samples.size() % 2);
    WavReader reader(file);
    EXPECT_EQ(reader.format(), c.format);
    // The pad byte is in the file but must not be counted or returned as sound.
    EXPECT_EQ(reader.dataBytes(), samples.size());
    EXPECT_EQ(readAll(reader), samples);
}

TEST_P(WavWriterRoundTrip, FfmpegDecodesTheSameSamples) {
    const auto& c = GetParam();
    const Bytes samples =
        patternBytes(c.frames * static_cast<std::size_t>(c.format.bytesPerFrame()));
    const auto file = writeWav(samples);
    EXPECT_EQ(ffmpegDecode(file, c.format), samples);
}

// Only the first row has an odd number of data bytes (1001) and so needs the pad byte; the others
// give 2000, 1554 and 17640.
INSTANTIATE_TEST_SUITE_P(Formats, WavWriterRoundTrip,
                         ::testing::Values(WriterCase{"u8_mono_odd", {11025, 1, 8}, 1001},
                                           WriterCase{"u8_stereo", {22050, 2, 8}, 1000},
                                           WriterCase{"s16_mono", {8000, 1, 16}, 777},
                                           WriterCase{"s16_stereo", {44100, 2, 16}, 4410}),
                         caseName<WriterCase>);

TEST(WavWriter, DestroyedWithoutFinishLeavesNoFile) {
    TempDir dir;
    const auto file = dir / "half.wav";
    {
        // The inner block ends the writer's life before the last check. The file must exist while
        // it is being written and be gone afterwards.
        WavWriter writer(file, {11025, 2, 16});
        writer.write(patternBytes(400));
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(WavWriter, UncreatableFileIsAnErrorNamingIt) {
    TempDir dir;
    // A regular file in the place of a folder makes creation fail whatever rights the user has,
    // which a read-only folder would not.
    writeFileBytes(dir / "plain", {1, 2, 3});
    const auto file = dir / "plain" / "out.wav";
    try {
        WavWriter writer(file, {11025, 2, 16});
        FAIL() << "created a file under a regular file";
    } catch (const MediaError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot create '" + file.string() + "'"));
    }
}

// Two tones of the shared test media, 0.3 s at 11025 Hz, as the ffmpeg tool writes them.
struct FfmpegWavCase {
    const char* name;
    const char* media;
    PcmFormat format;
};

class FfmpegWrittenWav : public ::testing::TestWithParam<FfmpegWavCase> {};

TEST_P(FfmpegWrittenWav, ReadsFormatAndTheSamplesFfmpegDecodes) {
    const auto& c = GetParam();
    TempDir dir;
    // Works on a copy in the test's own folder because ffmpegDecode puts its output beside the
    // file it reads.
    const auto file = copyOfTestMedia(c.media, dir.path(), "peer.wav");

    WavReader reader(file);
    EXPECT_EQ(reader.format(), c.format);
    const Bytes samples = readAll(reader);
    // In the streamed case the header gives no usable size, so the count has to come from the
    // length of the file.
    EXPECT_EQ(samples.size(), reader.dataBytes());
    EXPECT_FALSE(reader.cutShort()) << "a streamed WAV's size means 'to the end'";
    EXPECT_EQ(samples, ffmpegDecode(file, c.format));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FfmpegWrittenWav,
    ::testing::Values(
        FfmpegWavCase{"s16_stereo", "twotones-s16-stereo.wav", {11025, 2, 16}},
        FfmpegWavCase{"s16_mono", "twotones-s16-mono.wav", {11025, 1, 16}},
        FfmpegWavCase{"u8_mono_with_list_chunk", "twotones-u8-mono-list.wav", {11025, 1, 8}},
        FfmpegWavCase{"u8_stereo_22050", "twotones-u8-22050.wav", {22050, 2, 8}},
        // A two-channel layout other than plain stereo makes ffmpeg write WAVE_FORMAT_EXTENSIBLE.
        FfmpegWavCase{"extensible", "twotones-extensible.wav", {11025, 2, 16}},
        // Written as if to a pipe: the sizes stay 0xFFFFFFFF.
        FfmpegWavCase{"streamed", "twotones-streamed.wav", {11025, 2, 16}}),
    caseName<FfmpegWavCase>);

TEST(WavReader, DataSizeBeyondTheFileIsCutToWholeFramesPresent) {
    TempDir dir;
    const auto file = copyOfTestMedia("twotones-s16-stereo.wav", dir.path(), "lying.wav");
    Bytes full;
    {
        // The block closes this reader before the file is written again below.
        WavReader reader(file);
        full = readAll(reader);
    }
    Bytes bytes = readFileBytes(file);
    // Cut inside a frame, as a copy stopped half way would.
    bytes.resize(bytes.size() - 1003);
    writeFileBytes(file, bytes);

    WavReader reader(file);
    // 1003 bytes are 250 frames of 4 and 3 bytes more, so one byte of a broken frame is left at
    // the end. Rounding down drops it, which leaves 1004 bytes fewer than before.
    const std::size_t expected = (full.size() - 1003) / 4 * 4;
    EXPECT_EQ(reader.dataBytes(), expected);
    // A definite size that the file does not reach counts as cut short, unlike the open size of a
    // streamed file.
    EXPECT_TRUE(reader.cutShort());
    EXPECT_EQ(readAll(reader), Bytes(full.begin(), full.begin() + static_cast<long>(expected)));
}

// A RIFF WAVE file made of these chunks, each given with its tag and body.
Bytes riffWave(std::initializer_list<std::pair<std::string, Bytes>> chunks) {
    // The RIFF size stays 0, so the tests that read such files also show that the reader does not
    // depend on it.
    Bytes out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [tag, body] : chunks) {
        out.insert(out.end(), tag.begin(), tag.end());
        // The size leaves out the 8 bytes of tag and size as well as the pad byte: a body of 3
        // bytes takes 12 in the file but is recorded as 3.
        const auto size = static_cast<std::uint32_t>(body.size());
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<std::uint8_t>(size >> shift));
        }
        out.insert(out.end(), body.begin(), body.end());
        // Chunks start at even offsets, so an odd body is followed by one zero.
        if (body.size() % 2 != 0) {
            out.push_back(0);
        }
    }
    return out;
}

// 'fmt ' body for 16-bit mono 8000 Hz PCM.
const Bytes kFmtMono16{1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0};

// The chunks of 3 bytes and 1 byte stand before the format and before the data. A reader that
// forgot either pad byte would look for the next tag one byte too early.
TEST(WavReader, SkipsUnknownChunksWithTheirPadByte) {
    TempDir dir;
    const auto file = dir / "chunks.wav";
    const Bytes samples{1, 2, 3, 4, 5, 6};
    writeFileBytes(
        file,
        riffWave({{"junk", {9, 9, 9}}, {"fmt ", kFmtMono16}, {"odd!", {7}}, {"data", samples}}));
    WavReader reader(file);
    EXPECT_EQ(reader.format(), (PcmFormat{8000, 1, 16}));
    EXPECT_EQ(readAll(reader), samples);
}

struct BrokenCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

class BrokenWav : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWav, IsRejectedWithASentenceNamingTheFile) {
    TempDir dir;
    const auto file = dir / "broken.wav";
    writeFileBytes(file, GetParam().bytes);
    try {
        WavReader reader(file);
        FAIL() << "read a broken file";
    } catch (const MediaError& e) {
        // The name and the reason are checked separately, which leaves the wording between them
        // free.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'" + file.string() + "'"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
    }
}

Bytes withSizeUnknown(Bytes bytes, std::size_t sizeAt) {
    // Sets all four bytes of a size field to 0xFF, so at least four bytes must follow `sizeAt`.
    std::memset(&bytes[sizeAt], 0xFF, 4);
    return bytes;
}

Bytes firstBytes(Bytes bytes, std::size_t count) {
    // `count` must not exceed the size, or the file would grow by zeros instead of being cut.
    bytes.resize(count);
    return bytes;
}

// The offsets follow from riffWave's layout. Keeping 8 bytes leaves no WAVE tag, and 30 leaves 10
// of the 16 format bytes after 12 + 8 of headers. In the huge chunk case the format ends at 36, so
// the next tag fills 36 to 39 and its size starts at 40.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenWav,
    ::testing::Values(
        BrokenCase{"empty", {}, "is not a PCM WAVE file"},
        BrokenCase{"text", Bytes(100, 'x'), "is not a PCM WAVE file"},
        BrokenCase{"header_cut_in_riff", firstBytes(riffWave({{"fmt ", kFmtMono16}}), 8),
                   "has no RIFF WAVE header"},
        BrokenCase{"header_cut_in_fmt", firstBytes(riffWave({{"fmt ", kFmtMono16}}), 30),
                   "format chunk is cut short"},
        BrokenCase{"fmt_too_small", riffWave({{"fmt ", {1, 0, 1, 0}}, {"data", {0, 0}}}),
                   "format chunk is cut short"},
        BrokenCase{"no_data", riffWave({{"fmt ", kFmtMono16}, {"LIST", {1, 2, 3}}}),
                   "holds no sound data"},
        BrokenCase{"data_first", riffWave({{"data", {0, 0}}, {"fmt ", kFmtMono16}}),
                   "comes before its format"},
        // A chunk claiming 4 GB must not send the reader past the end of the file.
        BrokenCase{"huge_unknown_chunk",
                   withSizeUnknown(riffWave({{"fmt ", kFmtMono16}, {"junk", {}}}), 40),
                   "holds no sound data"}),
    caseName<BrokenCase>);

TEST(WavReader, MissingFileIsACannotOpenSentence) {
    TempDir dir;
    const auto file = dir / "absent.wav";
    try {
        WavReader reader(file);
        FAIL() << "opened a missing file";
    } catch (const MediaError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot open '" + file.string() + "'"));
        // The system's own reason must follow the name, so that a missing file can be told from
        // one that may not be read.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("No such file"));
    }
}

struct UnsupportedCase {
    const char* name;
    const char* media;
    // Part of the expected sentence, the part that tells the user what about the file is not
    // supported.
    const char* message;
};

class UnsupportedWav : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedWav, FfmpegWavIsRejectedWithTheReason) {
    TempDir dir;
    const auto file = copyOfTestMedia(GetParam().media, dir.path(), "other.wav");
    try {
        WavReader reader(file);
        FAIL() << "read " << GetParam().name;
    } catch (const MediaError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("'" + file.string() + "'"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
    }
}

// The first three rows are refused for their coding: 3 is float, 17 IMA ADPCM and 6 A-law. For the
// float file the number has to come from the sub-format, since the outer tag only says extensible.
// The last two are refused for their sample size and channel count.
INSTANTIATE_TEST_SUITE_P(
    Codecs, UnsupportedWav,
    ::testing::Values(
        // Float is written as WAVE_FORMAT_EXTENSIBLE with a float sub-format.
        UnsupportedCase{"f32", "twotones-f32.wav", "coded as format 3"},
        UnsupportedCase{"ima_adpcm", "twotones-ima-adpcm.wav", "coded as format 17"},
        UnsupportedCase{"alaw", "twotones-alaw.wav", "coded as format 6"},
        UnsupportedCase{"s24", "twotones-s24.wav", "24-bit samples"},
        UnsupportedCase{"six_channels", "twotones-six-channels.wav", "6 channels"}),
    caseName<UnsupportedCase>);

}  // namespace
}  // namespace platform::media
