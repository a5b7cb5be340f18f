#include "qajtools/cli/HeadlessClipMaker.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include "platform/TerminalProgress.h"
#include "platform/fs/FileLookup.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/WorkingFolder.h"
#include "platform/media/AudioTrackDecoder.h"
#include "platform/media/MediaError.h"
#include "platform/media/PictureFit.h"
#include "platform/media/VideoSampler.h"
#include "platform/media/WavFile.h"
#include "platform/process/Process.h"
#include "qajtools/cli/HeadlessView.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipWizard.h"
#include "qajtools/core/StartTime.h"

namespace qaj::cli {

namespace fs = std::filesystem;

namespace {

// The intermediate files live in a folder of their own, so a run never touches a capture
// the wizard may have going in the working folder, and nothing of it outlives the run.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "qaj-make-clip-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder in " +
                                     fs::temp_directory_path().string());
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

void extractSound(const fs::path& video, const fs::path& wav, bool mono) {
    const platform::media::PcmFormat format{11025, mono ? 1 : 2, 16};
    platform::media::AudioTrackDecoder decoder(video, format);
    platform::media::WavWriter writer(wav, format);
    platform::TerminalProgress progress(std::cout, isatty(STDOUT_FILENO) != 0);
    progress.start("[1/4] sound to WAV");
    const double duration = decoder.durationSeconds();
    for (auto chunk = decoder.next(); !chunk.empty(); chunk = decoder.next()) {
        writer.write(chunk);
        if (duration > 0) {
            progress.progress(decoder.decodedSeconds() / duration);
        }
    }
    writer.finish();
    progress.progress(1.0);
    progress.end();
}

fs::path defaultOutput(const fs::path& video) {
    const fs::path folder = platform::defaultWorkingFolder();
    platform::ensureFolder(folder);
    return platform::replaceLastThree(folder / video.filename(), "QAJ");
}

}  // namespace

int HeadlessClipMaker::run(const MakeClipOptions& options) {
    const fs::path output =
        options.output.empty() ? defaultOutput(options.video) : fs::absolute(options.output);
    try {
        if (!fs::is_regular_file(options.video)) {
            throw std::runtime_error("cannot read the video '" + options.video + "'");
        }
        ScratchFolder work;
        make(options, work.path(), output);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "QAJTools: %s\n", e.what());
        return 1;
    }
    return 0;
}

void HeadlessClipMaker::make(const MakeClipOptions& options, const fs::path& work,
                             const fs::path& output) {
    const fs::path video = fs::absolute(options.video);
    const fs::path wav = platform::replaceLastThree(work / video.filename(), "wav");
    extractSound(video, wav, options.mono);
    encodeMp3(wav, platform::replaceLastThree(work / video.filename(), "mp3"));

    HeadlessView view(output.string());
    ClipWizard wizard(view, {work, work});
    wizard.OnInitDialog();
    wizard.settings().colorChange = options.colorChange;
    wizard.fields().m_strStartTime = options.startTime;
    wizard.fields().m_nLeft = options.margins.left;
    wizard.fields().m_nTop = options.margins.top;
    wizard.fields().m_nRight = options.margins.right;
    wizard.fields().m_nBottom = options.margins.bottom;
    if (!wizard.BeginCapture(video.string())) {
        throw std::runtime_error("cannot write the frame file in " + work.string());
    }
    wizard.MarkStarted();
    captureFrames(wizard, options);

    std::cout << "[4/4] merging" << std::endl;
    const MergeResult result = wizard.OnStep4Finish();
    const auto& messages = view.messages();
    // The last message of a written clip is the done text; the rest are warnings or errors.
    const std::size_t notes = messages.size() - (result == MergeResult::Written ? 1 : 0);
    for (std::size_t i = 0; i < notes; ++i) {
        std::fprintf(stderr, "QAJTools: %s\n", messages[i].c_str());
    }
    if (result == MergeResult::Empty) {
        throw std::runtime_error("the video has no sound or pictures after the start time");
    }
    if (result != MergeResult::Written) {
        throw std::runtime_error("no clip was written");
    }
    const auto bytes = fs::file_size(output);
    std::printf("clip: %s (%llu units, %.1f s)\n", output.c_str(),
                static_cast<unsigned long long>(bytes / clip::kUnitBytes),
                static_cast<double>(bytes / clip::kUnitBytes * clip::kAudioBytes) /
                    static_cast<double>(clip::kMp3BytesPerSecond));
}

void HeadlessClipMaker::encodeMp3(const fs::path& wav, const fs::path& mp3) {
    std::cout << "[2/4] WAV to 48 kbit/s MP3" << std::endl;
    const fs::path toolDir = appDir_ / platform::layout::kEncoderFolder;
    const int code = platform::runAndWait(
        {toolDir / platform::layout::kEncoderProgram, {wav.string()}, toolDir});
    fs::path made = wav;
    made.replace_extension(".mp3");
    if (code != 0 || !fs::exists(made)) {
        throw std::runtime_error("the MP3 encoder " +
                                 (toolDir / platform::layout::kEncoderProgram).string() +
                                 " did not make " + made.string());
    }
    if (made != mp3) {
        fs::rename(made, mp3);
    }
}

void HeadlessClipMaker::captureFrames(ClipWizard& wizard, const MakeClipOptions& options) {
    platform::media::VideoSampler sampler(fs::absolute(options.video));
    const CaptureGeometry geometry = wizard.geometry();
    const Rect window = geometry.sourcePlayer();
    const Rect picture =
        platform::media::fitKeepingAspect(window.width, window.height, sampler.displayAspect());
    sampler.setOutputSize(picture.width, picture.height);

    // The player's window: the picture on black, margins included; the crop is taken from it.
    platform::media::RgbImage frame;
    std::vector<std::uint32_t> screen(
        static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height),
        0xff000000u);
    const PixelSource source{screen.data(), window.width, window.height, window.width};

    const double start = wizard.startSecond();
    if (start > 0) {
        sampler.seek(start);
    }
    const double duration = sampler.durationSeconds();
    platform::TerminalProgress progress(std::cout, isatty(STDOUT_FILENO) != 0);
    progress.start("[3/4] pictures");
    for (long k = 0;; ++k) {
        const double t = start + static_cast<double>(k) / clip::kRecordsPerSecond;
        if (!sampler.pictureAt(t, frame)) {
            break;
        }
        for (int y = 0; y < frame.height; ++y) {
            std::copy_n(
                &frame.pixels[static_cast<std::size_t>(y * frame.width)], frame.width,
                &screen[static_cast<std::size_t>((picture.y + y) * window.width + picture.x)]);
        }
        if (!wizard.AppendFrame(source, geometry.margins.left, geometry.margins.top,
                                static_cast<int>(std::floor(t)))) {
            throw std::runtime_error("cannot write the frame file");
        }
        if (duration > start) {
            progress.progress((t - start) / (duration - start));
        }
    }
    progress.progress(1.0);
    progress.end();
}

}  // namespace qaj::cli
