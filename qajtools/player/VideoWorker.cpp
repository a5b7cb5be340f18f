#include "qajtools/player/VideoWorker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "platform/media/VideoSampler.h"
#include "qajtools/player/PlaybackShared.h"

namespace qaj {

namespace {

using platform::media::RgbImage;
using platform::media::VideoSampler;

// Pictures are scaled once more when painted, to a control far smaller than this; the bound
// keeps a large video's colour conversion cheap.
constexpr int kMaxPictureWidth = 640;
constexpr int kMaxPictureHeight = 480;
// Short against a frame, so a grab shows the picture the clock has reached.
constexpr std::chrono::milliseconds kTick{10};

void boundPictureSize(VideoSampler& sampler) {
    const int width = sampler.codedWidth();
    const int height = sampler.codedHeight();
    if (width <= 0 || height <= 0) {
        return;
    }
    const double scale =
        std::min({1.0, double{kMaxPictureWidth} / width, double{kMaxPictureHeight} / height});
    if (scale < 1.0) {
        sampler.setOutputSize(std::max(1, static_cast<int>(std::lround(width * scale))),
                              std::max(1, static_cast<int>(std::lround(height * scale))));
    }
}

void play(PlaybackShared& shared, VideoSampler& sampler, double from) {
    if (from > 0.0) {
        sampler.seek(from);
    }
    double time = from;
    std::shared_ptr<const RgbImage> shown;
    RgbImage next;
    while (shared.waitForPictureWork()) {
        // The sampler wants times that never decrease; the clock may step back a little when
        // it is re-anchored to the sound.
        time = std::max(time, shared.clock().now());
        if (!sampler.pictureAt(time, next)) {
            return;
        }
        // The sampler hands out the frame on screen at every call; only a changed picture
        // makes the view repaint.
        if (!shown || shown->pixels != next.pixels || shown->width != next.width) {
            shown = std::make_shared<const RgbImage>(std::move(next));
            shared.publishPicture(shown);
        }
        if (!shared.sleep(kTick)) {
            return;
        }
    }
}

}  // namespace

void runVideoWorker(PlaybackShared& shared, const std::filesystem::path& file, double from) {
    try {
        VideoSampler sampler(file);
        shared.noteDuration(sampler.durationSeconds());
        shared.noteDisplayAspect(sampler.displayAspect());
        boundPictureSize(sampler);
        play(shared, sampler, from);
    } catch (const std::exception&) {
        // An unreadable or broken video shows no (more) pictures; the sound may still play.
    }
    shared.videoFinished();
}

}  // namespace qaj
