/*
 * Turns a video into the wizard's frame records: each decoded picture is pasted into one
 * window-sized buffer, from which the wizard takes its crop, until the sequence returns no frame.
 * The wizard's geometry and start time are read once, before the loop.
 */
#include "qajtools/cli/ClipPictures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/TerminalProgress.h"
#include "platform/media/PictureFit.h"
#include "platform/media/PictureSequence.h"
#include "qajtools/cli/ClipPaths.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipWizard.h"

namespace qaj::cli {

void captureClipPictures(ClipWizard& wizard, const std::filesystem::path& video,
                         std::stop_token stop, std::ostream& out) {
    platform::media::PictureSequence pictures(video);
    const CaptureGeometry geometry = wizard.geometry();
    const Rect window = geometry.sourcePlayer();
    const Rect picture =
        platform::media::fitKeepingAspect(window.width, window.height, pictures.displayAspect());

    // The player's window: the picture on black, margins included; the crop is taken from it.
    std::vector<std::uint32_t> screen(
        static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height),
        0xff000000u);
    // Points into `screen`, so every paste below shows through it; the vector must not be resized
    // while the loop runs.
    const PixelSource source{screen.data(), window.width, window.height, window.width};

    const double start = wizard.startSecond();
    pictures.start(start, clip::kRecordsPerSecond, picture.width, picture.height);
    const double duration = pictures.durationSeconds();
    // Whole lines only: the sound path and the encoder tool print beside us.
    platform::TerminalProgress progress(out, false);
    progress.start("[3/4] pictures");
    for (;;) {
        // Checked once per picture, so a stop takes effect between two appended frames.
        throwIfStopped(stop);
        const auto [frame, t] = pictures.next();
        if (frame == nullptr) {
            break;
        }
        // Each frame covers the same rectangle, so the black around it stays. In a window 320 wide
        // with the picture at x 0, y 30, row 0 goes to index 9600.
        for (int y = 0; y < frame->height; ++y) {
            std::copy_n(
                &frame->pixels[static_cast<std::size_t>(y * frame->width)], frame->width,
                &screen[static_cast<std::size_t>((picture.y + y) * window.width + picture.x)]);
        }
        // The time goes in as whole seconds: 2.875 becomes 2, the same as 2.0.
        if (!wizard.appendFrame(source, geometry.margins.left, geometry.margins.top,
                                static_cast<int>(std::floor(t)))) {
            throw std::runtime_error("cannot write the frame file");
        }
        // A duration not beyond the start would make the divisor zero or negative.
        if (duration > start) {
            progress.progress((t - start) / (duration - start));
        }
    }
    progress.progress(1.0);
    progress.end();
}

}  // namespace qaj::cli
