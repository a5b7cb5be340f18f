/*
 * Checks target types 7 to 11 (FLAC, ALAC, Opus, Vorbis and AAC) and the quality settings of MP3,
 * type 2. Most tests loop over kTargets, let convert() run a job that leaves rate, channels and
 * bits at zero, and inspect the file with probe(), which uses libavformat directly, or with the
 * ffmpeg tool's decoding. Lossless targets must give back the source's exact samples; lossy ones
 * are measured against FFmpeg's encoding of the same source. The quality tests pass the setting as
 * the first field of the tag text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/components/engine/EngineHarness.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/SoundComparison.h"
#include "tests/support/TaggedSources.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace xevo::test {
namespace {

namespace fs = std::filesystem;
using Tags = std::map<std::string, std::string>;

struct Target {
    int type;
    const char* extension;
    const char* codec;
    std::vector<std::string> ffmpegEncoding;  // the same settings for FFmpeg's own encoding
};

// Tests below pick entries by position: 0 and 1 are the lossless ones, 2 to 4 the lossy ones, 1
// and 4 the MP4 files. Reordering the table would silently change what they check. Entries 1 and 4
// also share an extension, so their targets for one source have the same name.
const Target kTargets[] = {
    {7, "flac", "flac", {"-c:a", "flac", "-compression_level", "5"}},
    {8, "m4a", "alac", {"-c:a", "alac"}},
    {9, "opus", "opus", {"-c:a", "libopus", "-b:a", "128k"}},
    {10, "ogg", "vorbis", {"-c:a", "libvorbis", "-q:a", "5"}},
    {11, "m4a", "aac", {"-c:a", "aac", "-b:a", "192k"}},
};

// The default values are also what a file that cannot be opened yields, so such a file fails the
// comparison of codec and rate.
struct Probe {
    std::string codec;
    int rate = 0;
    int channels = 0;
    Tags tags;  // the container's and the sound stream's
    int pictures = 0;
};

void collect(const AVDictionary* from, Tags& into) {
    const AVDictionaryEntry* tag = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // back in moves on to the next. A key already in the map is overwritten, so stream tags,
    // collected second, win over the container's.
    while ((tag = av_dict_get(from, "", tag, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
        into[tag->key] = tag->value;
    }
}

Probe probe(const fs::path& file) {
    Probe result;
    AVFormatContext* format = nullptr;
    // When opening fails, libavformat frees the context itself, so there is nothing to close on
    // this path.
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        return result;
    }
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        collect(format->metadata, result.tags);
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVStream& stream = *format->streams[i];
            // A cover is a video stream with this flag, so it is counted here and never reaches
            // the audio branch.
            if ((stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0) {
                ++result.pictures;
            } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
                result.codec = avcodec_get_name(stream.codecpar->codec_id);
                result.rate = stream.codecpar->sample_rate;
                result.channels = stream.codecpar->ch_layout.nb_channels;
                // Ogg files keep their tags on the stream, so the container's dictionary alone
                // would not be enough.
                collect(stream.metadata, result.tags);
            }
        }
    }
    avformat_close_input(&format);
    // The song's tags only: not MP4's brands and handler, nor an encoder's name.
    std::erase_if(result.tags,
                  [](const auto& tag) { return !testsupport::chordTags().contains(tag.first); });
    return result;
}

// The ffmpeg tool's decoding as 32-bit integers, channels as the file has them.
std::vector<std::uint8_t> decodedS32(const fs::path& file, const fs::path& scratch) {
    // The full file name, extension included, goes into the scratch name, which keeps "a.flac" and
    // "a.m4a" from sharing one raw file. Integer samples of up to 32 bits widen to this format
    // without loss, so equal bytes mean equal sound.
    const fs::path raw = scratch / (file.filename().string() + ".s32");
    // An empty result stands for a failed decoding. Callers must rule it out for the expected
    // side, or two failures would compare as equal.
    if (!testsupport::runFfmpeg({"-i", file.string(), "-vn", "-f", "s32le", raw.string()})) {
        return {};
    }
    return testsupport::readFileBytes(raw);
}

class EngineNewTargets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { folder_ = new testsupport::TempDir; }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Zeros for rate, channels, bits and bit rate leave the format to the engine. The target takes
    // the source's stem and goes into out_, so a source must not lie there under the same stem and
    // extension. A failed job is recorded with EXPECT, since ASSERT cannot be used in a function
    // that returns a value; the path comes back either way and the caller goes on.
    fs::path convert(const fs::path& source, const Target& target,
                     const std::string& tagText = {}) {
        const fs::path out = out_ / (source.stem().string() + "." + target.extension);
        // Has to exist before the job runs, to catch the reason that the failure message quotes.
        const ReportLog log;
        EXPECT_EQ(runJob(makeJob(source, out, target.type, 0, 0, 0, 0, tagText)), 0)
            << (log.failures().empty() ? "" : log.failures()[0].reason);
        return out;
    }

    static testsupport::TempDir* folder_;
    testsupport::TempDir out_;
};
testsupport::TempDir* EngineNewTargets::folder_ = nullptr;

TEST_F(EngineNewTargets, EverySourceReachesEveryTargetWithItsFormatAndTags) {
    for (const auto& source : testsupport::chordSources()) {
        for (const auto& target : kTargets) {
            SCOPED_TRACE(std::string(source.name) + " to " + target.codec);
            // RIFF INFO has no album artist or disc: what the source holds is what counts.
            const Tags expected = probe(testsupport::testMedia(source.name)).tags;
            const fs::path out = convert(testsupport::testMedia(source.name), target);
            const Probe result = probe(out);
            EXPECT_EQ(result.codec, target.codec);
            // Opus is decoded at 48000 Hz whatever went in, so only type 9 departs from the
            // source's rate.
            EXPECT_EQ(result.rate, target.type == 9 ? 48000 : source.rate);
            EXPECT_EQ(result.channels, source.channels);
            EXPECT_EQ(result.tags, expected);
            EXPECT_EQ(result.pictures, 0);
            // The ALAC and AAC targets share a name; removing each file keeps an old one from
            // passing for the next.
            fs::remove(out);
        }
    }
}

TEST_F(EngineNewTargets, LosslessTargetsDecodeToTheSourcesSamples) {
    for (const auto& source : testsupport::chordSources()) {
        if (!source.lossless) {
            continue;
        }
        const auto expected = decodedS32(testsupport::testMedia(source.name), out_.path());
        ASSERT_FALSE(expected.empty());
        for (const auto& target : {kTargets[0], kTargets[1]}) {
            SCOPED_TRACE(std::string(source.name) + " to " + target.codec);
            const auto decoded =
                decodedS32(convert(testsupport::testMedia(source.name), target), out_.path());
            EXPECT_EQ(decoded.size(), expected.size());
            // Compared as a plain bool, so that a mismatch does not print whole sample buffers;
            // the size check before it gives the readable hint.
            EXPECT_TRUE(decoded == expected);
        }
    }
}

// The lossy targets are judged against FFmpeg's own encoding of the source with the same
// settings: the RMS difference from the source of what each decodes to, at the source's rate,
// and the decoded length, which gapless players see.
TEST_F(EngineNewTargets, LossyTargetsMatchFfmpegsOwnEncodingAndKeepTheLength) {
    for (const auto& source : testsupport::chordSources()) {
        if (!source.lossless || source.channels > 2) {
            continue;
        }
        const fs::path file = testsupport::testMedia(source.name);
        const auto original = testsupport::decodeWithFfmpeg(file, source.rate, source.channels);
        ASSERT_FALSE(original.empty());
        for (const auto& target : {kTargets[2], kTargets[3], kTargets[4]}) {
            SCOPED_TRACE(std::string(source.name) + " to " + target.codec);
            // Decoded at the source's rate and channels, which brings Opus back from 48000 Hz so
            // that samples line up with the original.
            const auto ours =
                testsupport::decodeWithFfmpeg(convert(file, target), source.rate, source.channels);
            const fs::path reference = out_ / (std::string("ffmpeg.") + target.extension);
            std::vector<std::string> arguments = {"-i", file.string()};
            arguments.insert(arguments.end(), target.ffmpegEncoding.begin(),
                             target.ffmpegEncoding.end());
            arguments.push_back(reference.string());
            ASSERT_TRUE(testsupport::runFfmpeg(arguments));
            const auto theirs =
                testsupport::decodeWithFfmpeg(reference, source.rate, source.channels);
            const double ourDifference = testsupport::relativeDifference(ours, original);
            const double theirDifference = testsupport::relativeDifference(theirs, original);
            EXPECT_LT(ourDifference, 0.1);
            // The factor allows a quarter more difference than FFmpeg's, and the constant keeps
            // tiny values from failing on ratio alone: 0.02 for FFmpeg allows up to 0.03.
            EXPECT_LT(ourDifference, theirDifference * 1.25 + 0.005)
                << ourDifference << " against FFmpeg's " << theirDifference;
            // Within one codec frame: Opus's 20 ms, AAC's 1024 samples.
            const double frame = target.type == 9 ? 0.02 : 1024.0 / source.rate;
            // Samples are interleaved, so the count is divided by channels first: 176400 stereo
            // samples at 44100 Hz are 2 seconds.
            const double seconds = [&](const std::vector<std::int16_t>& samples) {
                return static_cast<double>(samples.size()) / source.channels / source.rate;
            }(ours);
            EXPECT_NEAR(seconds, 2.0, frame);
            fs::remove(reference);
        }
    }
}

TEST_F(EngineNewTargets, TheCoverComesOutOfEveryTargetByteForByte) {
    const fs::path cover = out_ / "cover.png";
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-f", "lavfi", "-i", "testsrc=size=64x64:d=1", "-frames:v", "1", cover.string()}));
    // Kept in folder_ and not in out_, because convert() names the FLAC target "covered.flac" too
    // and would otherwise write over its own source.
    const fs::path source = *folder_ / "covered.flac";
    // Sound comes from the first input and the picture from the second; the picture is
    // stream-copied, so its bytes enter the source unchanged.
    ASSERT_TRUE(testsupport::runFfmpeg(
        {"-i", testsupport::testMedia("chord-2s-wav16.wav").string(), "-i", cover.string(), "-map",
         "0:a", "-map", "1:v", "-c:v", "copy", "-disposition:v", "attached_pic", source.string()}));
    for (const auto& target : kTargets) {
        SCOPED_TRACE(target.codec);
        const fs::path out = convert(source, target);
        EXPECT_EQ(probe(out).pictures, 1);
        const fs::path extracted = out_ / "extracted.png";
        ASSERT_TRUE(testsupport::runFfmpeg(
            {"-i", out.string(), "-map", "0:v", "-c", "copy", "-f", "image2", extracted.string()}));
        EXPECT_EQ(testsupport::readFileBytes(extracted), testsupport::readFileBytes(cover));
        // Removed so that each round compares a picture taken from its own target.
        fs::remove(extracted);
    }
}

// Players and streaming start without reading to the end.
TEST_F(EngineNewTargets, Mp4TargetsHaveTheirMovieAtomFirst) {
    for (const auto& target : {kTargets[1], kTargets[4]}) {
        const auto bytes = testsupport::readFileBytes(
            convert(testsupport::testMedia("chord-2s-wav16.wav"), target));
        const std::string whole(bytes.begin(), bytes.end());
        // Atom names stand as plain ASCII in the file, so their first offsets show the order. A
        // missing moov gives npos, which is never less, and fails.
        EXPECT_LT(whole.find("moov"), whole.find("mdat")) << target.codec;
    }
}

// Bytes from the first MPEG audio frame after the ID3v2 tag.
std::string firstFrame(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    if (bytes.size() > 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        // The tag's size is four bytes of seven bits each and leaves out the 10-byte header: size
        // bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the frame starts at 267. Without a tag it
        // starts at 0.
        at = 10 + ((bytes[6] & 0x7FU) << 21 | (bytes[7] & 0x7FU) << 14 | (bytes[8] & 0x7FU) << 7 |
                   (bytes[9] & 0x7FU));
    }
    return std::string(bytes.begin() + static_cast<long>(at),
                       bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 200)));
}

TEST_F(EngineNewTargets, Mp3AtAVbrQualityHasLamesXingFrameAndItsLength) {
    const fs::path source = testsupport::testMedia("chord-2s-wav16.wav");
    std::map<std::string, std::uintmax_t> sizes;
    for (const std::string quality : {"V0", "V2", "V9"}) {
        SCOPED_TRACE(quality);
        const fs::path out = out_ / ("vbr " + quality + ".mp3");
        ASSERT_EQ(runJob(makeJob(source, out, 2, 0, 0, 0, 0, quality)), 0);
        const std::string frame = firstFrame(testsupport::readFileBytes(out));
        // LAME marks a variable bit rate with "Xing" and a constant one with "Info" in the same
        // place.
        EXPECT_NE(frame.find("Xing"), std::string::npos);
        EXPECT_NE(frame.find("LAME"), std::string::npos);
        const auto decoded = testsupport::decodeWithFfmpeg(out, 44100, 2);
        // The margin of 0.001 seconds is about 44 samples, far less than a frame of 1152, so the
        // encoder's delay and padding have to be recorded in the file and cut by the decoder.
        EXPECT_NEAR(static_cast<double>(decoded.size()) / 2 / 44100, 2.0, 0.001);
        sizes[quality] = fs::file_size(out);
    }
    // V0 is the highest quality and V9 the lowest, so the sizes must fall in that order; a setting
    // that was ignored would give equal files.
    EXPECT_GT(sizes["V0"], sizes["V2"]);
    EXPECT_GT(sizes["V2"], sizes["V9"]);
    // A constant bit rate keeps its Info frame.
    const fs::path cbr = out_ / "cbr.mp3";
    ASSERT_EQ(runJob(makeJob(source, cbr, 2, 44100, 2, 16, 128)), 0);
    EXPECT_NE(firstFrame(testsupport::readFileBytes(cbr)).find("Info"), std::string::npos);
}

TEST_F(EngineNewTargets, SettingsOnTheScaleAreTakenAndOthersRefusedNamingTheScale) {
    struct Setting {
        int type;
        const char* field;
        const char* scale;  // in the reason; nullptr: taken
    };
    // Both ends of each scale are taken and a value just past an end is refused. "5x" shows that
    // the whole field has to be a number, and a bare "9" for type 2 that the V is required.
    const Setting settings[] = {
        {7, "0", nullptr},       {7, "8", nullptr},    {7, "9", "0 to 8"},
        {7, "-1", "0 to 8"},     {7, "5x", "0 to 8"},  {9, "6", nullptr},
        {9, "256", nullptr},     {9, "5", "6 to 256"}, {9, "257", "6 to 256"},
        {10, "-1", nullptr},     {10, "10", nullptr},  {10, "11", "-1 to 10"},
        {10, "4.5", "-1 to 10"}, {11, "32", nullptr},  {11, "320", nullptr},
        {11, "31", "32 to 320"}, {2, "V0", nullptr},   {2, "V9", nullptr},
        {2, "V10", "V0 to V9"},  {2, "9", "V0 to V9"}, {8, "5", "no quality"},
    };
    const fs::path source = testsupport::testMedia("chord-2s-mono8k.wav");
    for (const auto& setting : settings) {
        SCOPED_TRACE(std::to_string(setting.type) + " " + setting.field);
        // A new log for each setting, so the count of one failure below belongs to this job alone.
        const ReportLog log;
        // Without an extension in the name, the target type alone has to decide the format.
        const fs::path out = out_ / "target";
        // The setting is the first field and "T" the next one. T is not a hex digit, so the escape
        // ends before it.
        const int result = runJob(
            makeJob(source, out, setting.type, 0, 0, 0, 0, std::string(setting.field) + "\x01T"));
        if (setting.scale == nullptr) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(log.failures().empty());
        } else {
            EXPECT_NE(result, 0);
            ASSERT_EQ(log.failures().size(), 1U);
            EXPECT_NE(log.failures()[0].reason.find(setting.scale), std::string::npos)
                << log.failures()[0].reason;
            EXPECT_FALSE(fs::exists(out));
        }
        // Does nothing when the file is absent, so it serves refused settings too; with it,
        // whatever is left at the end is a stray file.
        fs::remove(out);
    }
    EXPECT_TRUE(filesIn(out_.path()).empty());
}

}  // namespace
}  // namespace xevo::test
