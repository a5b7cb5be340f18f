#include "qajtools/cli/HeadlessClipMaker.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <span>
#include <stdexcept>
#include <syncstream>
#include <system_error>

#include "platform/fs/FileIdentities.h"
#include "platform/fs/FileLookup.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/RunFolder.h"
#include "platform/fs/WorkingFolder.h"
#include "qajtools/cli/ClipPictures.h"
#include "qajtools/cli/ClipSound.h"
#include "qajtools/cli/HeadlessView.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipWizard.h"

namespace qaj::cli {

namespace fs = std::filesystem;

namespace {

constexpr platform::RunFolderKind kScratchFolder{"qaj-make-clip-",
                                                 ".QAJTools-holds-this-while-it-makes-a-clip"};

// The intermediate files live in a folder of their own, so a run never touches a capture
// the wizard may have going in the working folder, and nothing of it outlives the run: a run
// that was killed leaves its folder to the next, which removes it.
class ScratchFolder {
  public:
    ScratchFolder() {
        const fs::path place = fs::temp_directory_path();
        platform::removeAbandonedRunFolders(place, kScratchFolder);
        folder_ = platform::makeRunFolder(place, kScratchFolder);
    }
    ~ScratchFolder() { platform::removeRunFolder(folder_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return folder_.path; }

  private:
    platform::RunFolder folder_;
};

fs::path defaultOutput(const fs::path& video) {
    const fs::path folder = platform::defaultWorkingFolder();
    platform::ensureFolder(folder);
    return platform::replaceLastThree(folder / video.filename(), "QAJ");
}

}  // namespace

int HeadlessClipMaker::run(const MakeClipOptions& options) {
    const fs::path output =
        options.output.empty() ? defaultOutput(options.video) : fs::absolute(options.output);
    const fs::path video = options.video;
    if (const auto clash = platform::outputClash(std::span(&video, 1), std::span(&output, 1))) {
        std::fprintf(stderr, "QAJTools: %s\n", clash->c_str());
        return 2;
    }
    try {
        if (!fs::is_regular_file(options.video)) {
            throw std::runtime_error("cannot read the video '" + options.video + "'");
        }
        ScratchFolder work;
        make(options, work.path(), output);
    } catch (const PathsInterrupted&) {
        std::fprintf(stderr, "QAJTools: stopped; no clip was written\n");
        return kInterruptedExit;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "QAJTools: %s\n", e.what());
        return 1;
    }
    return 0;
}

void HeadlessClipMaker::make(const MakeClipOptions& options, const fs::path& work,
                             const fs::path& output) {
    const fs::path video = fs::absolute(options.video);
    HeadlessView view(output.string());
    ClipWizard wizard(view, {work, work});
    wizard.OnInitDialog();
    wizard.settings().colorChange = options.colorChange;
    wizard.fields().m_strStartTime = options.startTime;
    wizard.fields().m_nLeft = options.margins.left;
    wizard.fields().m_nTop = options.margins.top;
    wizard.fields().m_nRight = options.margins.right;
    wizard.fields().m_nBottom = options.margins.bottom;
    // Begun before the MP3 exists: the view answers the wizard's question about it, so what
    // the capture writes cannot depend on how far the sound path got.
    if (!wizard.beginCapture(video.string())) {
        throw std::runtime_error("cannot write the frame file in " + work.string());
    }
    wizard.markStarted();

    // Each path writes files of its own in `work`. The wizard and its frame file belong to the
    // picture path until both are joined, then to this thread for the merge.
    const fs::path wav = platform::replaceLastThree(work / video.filename(), "wav");
    const fs::path mp3 = platform::replaceLastThree(work / video.filename(), "mp3");
    const fs::path encoderFolder = appDir_ / platform::layout::kEncoderFolder;
    runClipPaths(
        order_,
        [&](std::stop_token stop) {
            std::osyncstream out(std::cout);
            out << std::emit_on_flush;
            makeClipSound(video, options.mono, wav, mp3, encoderFolder, std::move(stop), out);
        },
        [&](std::stop_token stop) {
            std::osyncstream out(std::cout);
            out << std::emit_on_flush;
            captureClipPictures(wizard, video, std::move(stop), out);
        },
        interrupt_);

    // A stop that came as the paths ended still stops the run; one during the merge lets the
    // merge publish its clip whole.
    if (interrupt_.stop_requested()) {
        throw PathsInterrupted();
    }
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

}  // namespace qaj::cli
