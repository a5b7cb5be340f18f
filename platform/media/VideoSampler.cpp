/*
 * Gives the picture on screen at a time by letting a FrameSelector find the decoded frame and a
 * PictureScaler convert it. Size and duration queries go to the selector's decoder.
 */
#include "platform/media/VideoSampler.h"

#include "platform/media/FrameSelector.h"
#include "platform/media/PictureScaler.h"

namespace platform::media {

struct VideoSampler::Impl {
    FrameSelector selector;
    PictureScaler scaler;

    // The selector opens the file; the scaler takes the path for its error sentences.
    explicit Impl(const std::filesystem::path& file) : selector(file), scaler(file) {}
};

VideoSampler::VideoSampler(const std::filesystem::path& file)
    : impl_(std::make_unique<Impl>(file)) {}

// Defaulted here, where Impl is complete, as unique_ptr needs to delete it.
VideoSampler::~VideoSampler() = default;

double VideoSampler::displayAspect() const {
    return impl_->selector.displayAspect();
}

int VideoSampler::codedWidth() const {
    // Taken from the stream's parameters, so setOutputSize() does not change it.
    return impl_->selector.decoder().stream().codecpar->width;
}

int VideoSampler::codedHeight() const {
    return impl_->selector.decoder().stream().codecpar->height;
}

double VideoSampler::durationSeconds() const {
    return impl_->selector.decoder().durationSeconds();
}

void VideoSampler::setOutputSize(int width, int height) {
    impl_->scaler.setOutputSize(width, height);
}

void VideoSampler::seek(double seconds) {
    impl_->selector.seek(seconds);
}

bool VideoSampler::pictureAt(double seconds, RgbImage& out) {
    const TimedFrame* onScreen = impl_->selector.frameAt(seconds);
    if (onScreen == nullptr) {
        return false;
    }
    // The frame stays with the selector, so a repeated time finds its picture again, though it is
    // scaled anew. On false, `out` is untouched.
    impl_->scaler.scale(*onScreen->frame, out);
    return true;
}

}  // namespace platform::media
