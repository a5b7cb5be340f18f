// QAJTools --make-clip and --inspect run as a user runs them, on videos made by FFmpeg.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/WavFile.h"
#include "platform/process/ChildProcesses.h"
#include "platform/process/Process.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/PixelConversion.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
namespace clip = qaj::clip;
using Bytes = std::vector<std::uint8_t>;

// Gives each test its own temporary folder, points the environment at it, and runs the real
// QAJTools program as a child process. The tests judge a run by its exit code, its text and the
// files it leaves, so the fixture also holds the checks for leftovers.
class HeadlessClip : public testing::Test {
  protected:
    // Must be declared before work and scratch: members are initialised in declaration order and
    // both paths are built from it.
    testsupport::TempDir dir;
    fs::path work = dir / "QAJ";
    fs::path scratch = dir / "tmp";

    // The programs started here inherit these; the test's own temporary folders must not.
    void SetUp() override {
        // The scratch folder has to exist before a run, and stay, because expectScratchEmpty looks
        // inside it. The work folder is only named here, so a run starts without it.
        fs::create_directories(scratch);
        setenv("QAJ_WORKDIR", work.c_str(), 1);
        setenv("TMPDIR", scratch.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QAJ_WORKDIR");
        unsetenv("TMPDIR");
    }

    platform::ProcessOutput qajtools(const std::vector<std::string>& args) {
        return platform::runCapturingOutput(
            {testsupport::appFolder() / "QAJTools", args, dir.path()});
    }

    // Red, green, blue and white two seconds each, 96 x 64, with a tone.
    fs::path colourVideo() {
        return testsupport::copyOfTestMedia("colours4-sine500.mpg", dir.path(), "colours.mpg");
    }

    // The MP3 the pipeline makes of the video's sound, made again the same way.
    Bytes referenceMp3(const fs::path& video, bool mono) {
        // The clip's bytes are compared with this MP3 one for one, so rate, channels and sample
        // size must equal what the pipeline feeds the encoder. A change there needs the same
        // change here.
        const platform::media::PcmFormat format{11025, mono ? 1 : 2, 16};
        const auto wav = dir / "reference.wav";
        {
            platform::media::AudioTrackDecoder decoder(video, format);
            platform::media::WavWriter writer(wav, format);
            // An empty chunk marks the end of the sound.
            for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
                writer.write(chunk);
            }
            writer.finish();
        }
        const auto tool = testsupport::appFolder() / "wav2mp3";
        // The encoder is given only the WAV's path and leaves its result beside it under the same
        // stem, which is where the next line reads it. EXPECT rather than ASSERT, because ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_EQ(platform::runAndWait({tool / "Tools2", {wav.string()}, tool}), 0);
        return testsupport::readFileBytes(dir / "reference.mp3");
    }

    // For a run that must fail: no clip at the output path, no partial file beside it and nothing
    // in the scratch folder.
    void expectNoLeftovers(const fs::path& output) {
        EXPECT_FALSE(fs::exists(output));
        expectNoPartIn(output.parent_path());
        expectScratchEmpty();
    }
    static void expectNoPartIn(const fs::path& folder) {
        std::error_code ec;
        // With the error code, a folder that is missing or is really a plain file gives an empty
        // loop instead of an exception. The failure cases rely on this, since their output folder
        // may not exist.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            EXPECT_FALSE(entry.path().string().ends_with(".part")) << "half a clip left behind";
        }
    }
    void expectScratchEmpty() {
        EXPECT_TRUE(fs::is_empty(scratch)) << "temporary files left behind";
    }
};

// Reads the pixel at row 32, column 48, the middle of the 96 x 64 picture, at two bytes a pixel
// after the unit's sound. The mask keeps the top three bits of each channel, so small losses from
// video coding and 565 rounding vanish: 0xf8 and 0xff both become 0xe0, and anything below 0x20
// becomes 0. Expected colours must be written in this masked form.
std::uint32_t pictureColour(const Bytes& c, std::size_t unit, bool colourChange) {
    const std::size_t at = unit * clip::kUnitBytes + clip::kAudioBytes + 2 * (32 * 96 + 48);
    return qaj::fromPixel565(c[at], c[at + 1], colourChange) & 0xffe0e0e0u;
}

TEST_F(HeadlessClip, ColoursAndSoundLineUpWithTheVideo) {
    const auto video = colourVideo();
    const auto out = dir / "out.QAJ";
    const auto run = qajtools({"--make-clip", video.string(), "--margins", "0,0,0,0", "--start",
                               "00:00:01", "-o", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.text;
    EXPECT_NE(run.text.find("clip: " + out.string()), std::string::npos) << run.text;
    expectScratchEmpty();
    expectNoPartIn(out.parent_path());

    const Bytes c = testsupport::readFileBytes(out);
    const std::size_t units = c.size() / clip::kUnitBytes;
    // From second 2 of an eight-second video about six seconds remain: 6 x 6000 / 1024 gives some
    // 35 units, so 25 leaves room for a shorter ending.
    ASSERT_GT(units, 25u);
    // A clip is whole units, optionally followed by one closing audio part of 1024 bytes without a
    // picture.
    EXPECT_TRUE(c.size() % clip::kUnitBytes == 0 || c.size() % clip::kUnitBytes == 1024);

    // Sound: one stretch of the MP3 from second 2 (the start second plus one).
    const Bytes mp3 = referenceMp3(video, false);
    ASSERT_GT(mp3.size(), 2u * 6000);
    // Runs on the byte offset rather than on the unit count, so that a closing audio part is
    // compared too.
    for (std::size_t u = 0; u * clip::kUnitBytes < c.size(); ++u) {
        // The MP3 runs at 6000 bytes a second, so second 2 begins at byte 12000 and each unit
        // takes the next 1024 bytes.
        const std::size_t from = 2 * 6000 + u * 1024;
        // The last part may reach past the end of the MP3, and only the bytes that exist are
        // compared. If the MP3 had 48000 bytes, unit 35 would start at 47840 and compare 160. The
        // inner min keeps the unsigned subtraction from wrapping.
        const std::size_t n = std::min<std::size_t>(1024, mp3.size() - std::min(from, mp3.size()));
        ASSERT_TRUE(std::equal(c.begin() + static_cast<long>(u * clip::kUnitBytes),
                               c.begin() + static_cast<long>(u * clip::kUnitBytes + n),
                               mp3.begin() + static_cast<long>(from)))
            << "audio part " << u;
    }

    // Pictures: the colour of their unit's second, give or take the one a frame may lag.
    const std::uint32_t colours[] = {0xffe00000u, 0xff00e000u, 0xff0000e0u, 0xffe0e0e0u};
    // The first picture gets no tolerance: second 2 is where green begins, so a start that is off
    // by a frame towards red shows here.
    EXPECT_EQ(pictureColour(c, 0, false), colours[1]);
    for (std::size_t u = 0; u < units; ++u) {
        // The second of the video at which this unit's sound starts. Unit 12 gives (12000 + 12288)
        // / 6000 = 4, the first second of blue.
        const std::size_t second = (2 * 6000 + u * 1024) / 6000;
        const std::uint32_t got = pictureColour(c, u, false);
        // Accepts the colour of the second itself or of either neighbour, so second 4 may be blue
        // or still green. The min holds times past the end on white, and second - 1 cannot wrap
        // because second starts at 2.
        const bool near = got == colours[std::min<std::size_t>(second / 2, 3)] ||
                          got == colours[std::min<std::size_t>((second + 1) / 2, 3)] ||
                          got == colours[std::min<std::size_t>((second - 1) / 2, 3)];
        EXPECT_TRUE(near) << "unit " << u << " second " << second << " colour " << std::hex << got;
    }
}

TEST_F(HeadlessClip, ColourOptionAndMonoSound) {
    const auto video = colourVideo();
    const auto out = dir / "mono.QAJ";
    const auto run = qajtools({"--make-clip", video.string(), "--margins", "0,0,0,0", "--mono",
                               "--color-change", "-o", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.text;
    const Bytes c = testsupport::readFileBytes(out);
    // Guards the fixed offsets read below, which all lie in the first unit.
    ASSERT_GT(c.size(), clip::kUnitBytes);
    EXPECT_EQ(c[clip::kAudioBytes], 0xF8);  // red, red in the high bits
    // Without --start the clip begins at second 1, which is still red. The option must be passed
    // to the conversion as well, since it decides which end of the 16 bits holds red.
    EXPECT_EQ(pictureColour(c, 0, true), 0xffe00000u);

    const Bytes mp3 = referenceMp3(video, true);
    // Second 1 is byte 6000 in mono too, as the bit rate checked below is the same 48000.
    EXPECT_TRUE(std::equal(c.begin(), c.begin() + 1024, mp3.begin() + 6000));

    // Takes the sound back out of the clip and lets ffprobe judge it, so the audio parts joined
    // together must form a readable MP3 stream.
    const auto sound = dir / "back.mp3";
    const auto inspect = qajtools({"--inspect", out.string(), "--mp3", sound.string()});
    ASSERT_EQ(inspect.exitCode, 0) << inspect.text;
    const auto probe = platform::runCapturingOutput(
        {"/usr/bin/ffprobe",
         {"-v", "error", "-show_entries", "stream=channels,sample_rate,bit_rate", "-of",
          "default=noprint_wrappers=1", sound.string()},
         {}});
    EXPECT_NE(probe.text.find("channels=1"), std::string::npos) << probe.text;
    EXPECT_NE(probe.text.find("sample_rate=11025"), std::string::npos) << probe.text;
    // 48000 bits are the 6000 bytes a second on which every offset and time in these tests rests.
    EXPECT_NE(probe.text.find("bit_rate=48000"), std::string::npos) << probe.text;
}

TEST_F(HeadlessClip, PicturesMatchTheVideoAsFFmpegDecodesIt) {
    // A busy picture with square pixels, 3:2, so it fills the frame exactly without margins.
    const auto video =
        testsupport::copyOfTestMedia("testsrc-192x128-5s.mpg", dir.path(), "pattern.mpg");
    const auto out = dir / "pattern.QAJ";
    const auto run =
        qajtools({"--make-clip", video.string(), "--margins", "0,0,0,0", "-o", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.text;

    const auto raw = dir / "frames.rgb";
    // The reference is the whole video at 8 frames a second, already at clip size, three bytes a
    // pixel and without headers, so frame f starts at f x 18432 and shows time f / 8.
    ASSERT_TRUE(testsupport::runFfmpeg({"-i", video.string(), "-vf", "fps=8,scale=96:64",
                                        "-pix_fmt", "rgb24", "-f", "rawvideo", raw.string()}));
    const Bytes peer = testsupport::readFileBytes(raw);
    const std::size_t frameBytes = 96 * 64 * 3;
    const std::size_t frames = peer.size() / frameBytes;
    ASSERT_GT(frames, 30u);

    const Bytes c = testsupport::readFileBytes(out);
    const std::size_t units = c.size() / clip::kUnitBytes;
    ASSERT_GT(units, 10u);
    // Each third unit is compared with all reference frames and the closest one kept. The likeness
    // and the time of that frame are then checked separately, so a wrong picture and a wrong
    // moment give different failures.
    for (std::size_t u = 0; u < units; u += 3) {
        double best = 1e9;
        std::size_t bestFrame = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            double diff = 0;
            // Every seventh pixel is enough and keeps the search quick. As 96 is not a multiple of
            // 7, the sampled columns shift from row to row.
            for (std::size_t p = 0; p < 96 * 64; p += 7) {
                const std::size_t at = u * clip::kUnitBytes + clip::kAudioBytes + 2 * p;
                const std::uint32_t rgb = qaj::fromPixel565(c[at], c[at + 1], false);
                const std::uint8_t* q = &peer[f * frameBytes + 3 * p];
                // The casts to int matter: on unsigned values a negative difference would wrap to
                // a huge one.
                diff += std::abs(static_cast<int>((rgb >> 16) & 0xff) - q[0]) +
                        std::abs(static_cast<int>((rgb >> 8) & 0xff) - q[1]) +
                        std::abs(static_cast<int>(rgb & 0xff) - q[2]);
            }
            // Turns the sum into a mean difference per channel, on the scale of 0 to 255. The
            // limit of 12 below leaves room for 565 rounding and for a different scaler.
            diff /= (96.0 * 64 / 7) * 3;
            if (diff < best) {
                best = diff;
                bestFrame = f;
            }
        }
        EXPECT_LT(best, 12.0) << "unit " << u;
        // The clip starts at second 1, hence the 6000. Unit 6 lies at (6000 + 6144) / 6000 = 2.02
        // s, so frame 16, at 2.0 s, would be a good match.
        const double unitTime = (6000.0 + static_cast<double>(u) * 1024) / 6000.0;
        EXPECT_NEAR(static_cast<double>(bestFrame) / 8.0, unitTime, 1.2) << "unit " << u;
    }
}

TEST_F(HeadlessClip, BadInputFailsClearlyAndLeavesNothing) {
    std::ofstream(dir / "noise.mpg") << std::string(50000, '\x5a');
    const auto silent = testsupport::copyOfTestMedia("red-2s-silent.mpg", dir.path(), "silent.mpg");
    const auto good = colourVideo();
    // A plain file used as a folder in an output path, so that the clip cannot be created there.
    testsupport::writeFileBytes(dir / "notafolder", {});

    // One failing command line, a phrase its message must contain, and the path where the clip
    // would have been. Without -o that path is the input's stem with .QAJ in the work folder.
    struct Case {
        std::vector<std::string> args;
        const char* says;
        fs::path output;
    };
    const Case cases[] = {
        {{"--make-clip", (dir / "missing.mpg").string()},
         "cannot read the video",
         work / "missing.QAJ"},
        {{"--make-clip", (dir / "noise.mpg").string()}, "noise.mpg", work / "noise.QAJ"},
        {{"--make-clip", silent.string()}, "sound", work / "silent.QAJ"},
        {{"--make-clip", good.string(), "-o", (dir / "notafolder" / "x.QAJ").string()},
         "Crate QAJ error",
         dir / "notafolder" / "x.QAJ"},
        {{"--make-clip", good.string(), "--start", "00:10:00", "-o", (dir / "late.QAJ").string()},
         "after the start time",
         dir / "late.QAJ"},
        {{"--make-clip", good.string(), "--margins", "1,2,3"},
         "four numbers",
         work / "colours.QAJ"},
    };
    for (const auto& c : cases) {
        const auto run = qajtools(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args[1];
        EXPECT_NE(run.text.find(c.says), std::string::npos) << run.text;
        // Checked after each case, so leftovers are reported for the run that made them.
        expectNoLeftovers(c.output);
    }
}

TEST_F(HeadlessClip, InspectShowsUnitsSheetAndStrayBytes) {
    // Three units and a closing audio part, with silent zero bytes as sound since inspection has
    // to accept any.
    Bytes units(3 * clip::kUnitBytes + 1024, 0x00);
    for (std::size_t u = 0; u < 3; ++u) {
        for (std::size_t p = 0; p < clip::kPictureBytes; p += 2) {
            // The high byte comes first and red sits in the low five bits, the layout used without
            // --color-change.
            units[u * clip::kUnitBytes + 1024 + p + 1] = 0x1F;  // red
        }
    }
    testsupport::writeFileBytes(dir / "three.QAJ", units);
    const auto sheet = dir / "sheet.png";
    const auto run = qajtools({"--inspect", (dir / "three.QAJ").string(), "--sheet", sheet.string(),
                               "--mp3", (dir / "a.mp3").string()});
    ASSERT_EQ(run.exitCode, 0) << run.text;
    // The closing part counts as sound but not as a unit or picture: 4 x 1024 / 6000 = 0.68 s.
    EXPECT_NE(run.text.find("3 units, 0.68 s of sound, 3 pictures, one closing audio part"),
              std::string::npos)
        << run.text;
    const Bytes png = testsupport::readFileBytes(sheet);
    ASSERT_GT(png.size(), 8u);
    // The second byte of the PNG signature.
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(fs::file_size(dir / "a.mp3"), 4u * 1024);

    // One byte more is neither whole units nor whole units plus 1024, so the file must be
    // rejected.
    units.push_back(1);
    testsupport::writeFileBytes(dir / "odd.QAJ", units);
    const auto odd = qajtools({"--inspect", (dir / "odd.QAJ").string()});
    EXPECT_EQ(odd.exitCode, 1);
    EXPECT_NE(odd.text.find("not a whole QAJ clip"), std::string::npos) << odd.text;
    EXPECT_EQ(qajtools({"--inspect", (dir / "none.QAJ").string()}).exitCode, 1);
}

}  // namespace

// Each of these once exited 0 having destroyed its input: the video became the clip, the clip
// its own sound or sheet.
TEST_F(HeadlessClip, AnOutputThatWouldReplaceAnInputOrAnotherOutputIsRefused) {
    const auto video = colourVideo();
    // A well-formed clip, so a refusal can only come from the paths.
    const Bytes units(2 * clip::kUnitBytes, 0x11);
    const auto clipFile = dir / "c.QAJ";
    testsupport::writeFileBytes(clipFile, units);
    // A second path to the same files. Comparing path strings would miss it, so the check has to
    // see what the paths lead to.
    fs::create_directory_symlink(dir.path(), dir / "link");
    const auto videoBytes = testsupport::readFileBytes(video);
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--make-clip", video.string(), "-o", video.string()}, "is the input"},
        {{"--make-clip", video.string(), "-o", (dir / "link" / "colours.mpg").string()},
         "is the input"},
        {{"--inspect", clipFile.string(), "--mp3", clipFile.string()}, "is the input"},
        {{"--inspect", clipFile.string(), "--sheet", (dir / "link" / "c.QAJ").string()},
         "is the input"},
        {{"--inspect", clipFile.string(), "--sheet", (dir / "s").string(), "--mp3",
          (dir / "s").string()},
         "are the same file"},
    };
    for (const auto& c : cases) {
        const auto run = qajtools(c.args);
        // Exit code 2 marks a refused command line, as against 1 for an inspection that fails on
        // its files.
        EXPECT_EQ(run.exitCode, 2) << c.args.back() << "\n" << run.text;
        EXPECT_NE(run.text.find(c.says), std::string::npos) << run.text;
        // The inputs are compared byte for byte after each case, because an error message alone
        // does not prove that they were left alone.
        EXPECT_EQ(testsupport::readFileBytes(video), videoBytes);
        EXPECT_EQ(testsupport::readFileBytes(clipFile), units);
        EXPECT_FALSE(fs::exists(dir / "s"));
        expectNoPartIn(dir.path());
        expectScratchEmpty();
    }
}

// A sound or sheet that cannot be published leaves what was at its name; it once deleted it.
TEST_F(HeadlessClip, InspectOutputsArePublishedWholeOrNotAtAll) {
    testsupport::writeFileBytes(dir / "c.QAJ", Bytes(3 * clip::kUnitBytes, 0x22));
    // A file cannot take the place of a folder, so publishing fails at both names. The folders are
    // empty, so a clean-up that removed whatever is at the name would succeed and be noticed
    // below.
    fs::create_directories(dir / "taken.mp3");
    fs::create_directories(dir / "taken.png");
    const auto run =
        qajtools({"--inspect", (dir / "c.QAJ").string(), "--mp3", (dir / "taken.mp3").string(),
                  "--sheet", (dir / "taken.png").string()});
    EXPECT_EQ(run.exitCode, 1) << run.text;
    // Both messages are expected from one run: failing on the sound must not keep the sheet from
    // being tried.
    EXPECT_NE(run.text.find("cannot write the sound"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("cannot write the sheet"), std::string::npos) << run.text;
    EXPECT_TRUE(fs::is_directory(dir / "taken.mp3"));
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
    expectNoPartIn(dir.path());
}

// Interrupted or killed while the encoder ran, a run once left its scratch folder (35 MB for
// eight minutes of video) and the encoder writing into it. A signal now ends both and removes
// the folder; after a kill the encoder ends with its parent and the next run clears the folder.
TEST_F(HeadlessClip, AStopOrAKillLeavesNoScratchNoClipAndNoEncoder) {
    // Ten minutes of video keep the encoder busy long enough to be caught at work.
    const auto video = testsupport::testMedia("testsrc-sine500-600s.mpg");
    const auto clipFile = dir / "c.QAJ";
    // The first three signals can be handled by the program; SIGKILL cannot, so it takes its own
    // branch below.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        const pid_t maker =
            platform::startRedirected({testsupport::appFolder() / "QAJTools",
                                       {"--make-clip", video.string(), "-o", clipFile.string()},
                                       {}},
                                      {});
        ASSERT_GT(maker, 0);
        std::vector<int> encoders;
        // Waits up to 30 seconds (3000 x 10 ms) for the encoder to appear as a child of this
        // maker. A signal sent earlier would not test the case of two running processes.
        for (int i = 0; i < 3000 && encoders.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            encoders = platform::childProcessesNamed("Tools2", maker);
        }
        ASSERT_EQ(encoders.size(), 1u) << "signal " << signal << ": the encoder never ran";
        ::kill(maker, signal);
        int status = 0;
        // Collects the maker's status, and ensures that it has ended before the encoder's second
        // starts to count.
        ASSERT_EQ(waitpid(maker, &status, 0), maker);
        // The encoder ends within a second of its parent.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // The encoder is the maker's child, not the test's, so waitpid cannot be used on it and
        // its end is polled for.
        while (platform::processRunning(encoders.front()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(platform::processRunning(encoders.front()))
            << "signal " << signal << ": encoder runs on";
        EXPECT_FALSE(fs::exists(clipFile));
        expectNoPartIn(dir.path());
        if (signal == SIGKILL) {
            EXPECT_TRUE(WIFSIGNALED(status));
            // Shows that the kill really left something behind; otherwise the clearing by the next
            // run would prove nothing.
            EXPECT_FALSE(fs::is_empty(scratch));
            const auto next = qajtools(
                {"--make-clip", colourVideo().string(), "-o", (dir / "next.QAJ").string()});
            EXPECT_EQ(next.exitCode, 0) << next.text;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
            // The same code for all three signals, not the shell's 128 plus the signal number,
            // which would give 143 for SIGTERM.
            EXPECT_EQ(WEXITSTATUS(status), 130) << "signal " << signal;
        }
        // Holds for both branches: the signalled run cleared its own folder, and after SIGKILL the
        // next run did. It also gives the following round an empty start.
        expectScratchEmpty();
    }
}
