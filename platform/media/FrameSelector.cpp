#include "platform/media/FrameSelector.h"

#include <algorithm>
#include <utility>

namespace platform::media {

namespace {

// Frame times are compared with this slack, so a frame due exactly at a requested time counts
// as on screen despite rounding in the time base.
constexpr double kTimeSlack = 1e-6;
constexpr const char* kKind = "video track";

}  // namespace

FrameSelector::FrameSelector(const std::filesystem::path& file, int threads)
    : threads_(threads),
      decoder_(file, AVMEDIA_TYPE_VIDEO, kKind, threads),
      timeBase_(av_q2d(decoder_.stream().time_base)),
      startTimestamp_(decoder_.stream().start_time != AV_NOPTS_VALUE ? decoder_.stream().start_time
                                                                     : 0) {
    const AVRational rate = av_guess_frame_rate(&decoder_.format(), &decoder_.stream(), nullptr);
    if (rate.num > 0 && rate.den > 0) {
        nominalFrameSeconds_ = av_q2d(av_inv_q(rate));
    }
}

double FrameSelector::displayAspect() {
    const AVCodecParameters& parameters = *decoder_.stream().codecpar;
    if (parameters.width <= 0 || parameters.height <= 0) {
        return 0.0;
    }
    AVRational pixel =
        av_guess_sample_aspect_ratio(&decoder_.format(), &decoder_.stream(), nullptr);
    if (pixel.num <= 0 || pixel.den <= 0) {
        pixel = AVRational{1, 1};
    }
    return av_q2d(pixel) * parameters.width / parameters.height;
}

void FrameSelector::reopen() {
    const std::filesystem::path file = decoder_.file();
    decoder_ = ffmpeg::StreamDecoder(file, AVMEDIA_TYPE_VIDEO, kKind, threads_);
    restart();
}

void FrameSelector::restart() {
    haveShown_ = false;
    haveUpcoming_ = false;
    primed_ = false;
    given_ = nullptr;
}

void FrameSelector::prime() {
    if (!primed_) {
        primed_ = true;
        haveUpcoming_ = decodeUpcoming();
    }
}

bool FrameSelector::decodeUpcoming() {
    if (!decoder_.receive(*upcoming_.frame)) {
        return false;
    }
    upcoming_.number = ++decoded_;
    const AVFrame& frame = *upcoming_.frame;
    if (frame.best_effort_timestamp != AV_NOPTS_VALUE) {
        upcoming_.start =
            static_cast<double>(frame.best_effort_timestamp - startTimestamp_) * timeBase_;
    } else {
        upcoming_.start = haveShown_ ? shown_.start + shown_.duration : 0.0;
    }
    const std::int64_t duration = ffmpeg::frameDuration(frame);
    if (duration > 0) {
        upcoming_.duration = static_cast<double>(duration) * timeBase_;
    } else if (nominalFrameSeconds_ > 0.0) {
        upcoming_.duration = nominalFrameSeconds_;
    } else {
        upcoming_.duration = haveShown_ ? std::max(upcoming_.start - shown_.start, 0.0) : 0.0;
    }
    return true;
}

void FrameSelector::seek(double seconds) {
    // Land early: containers without a key-frame index (MPEG-PS) may land after the target,
    // or in the middle of a group of pictures whose first frames the decoder drops, and after
    // a jump their parser can label the frames of the first pack with later times.
    for (double preroll = 1.0;; preroll *= 2.0) {
        const double target = seconds - preroll;
        if (target <= 0.0 ||
            !decoder_.seek(startTimestamp_ + static_cast<std::int64_t>(target / timeBase_))) {
            reopen();  // exact in every container
            return;
        }
        restart();
        prime();
        const bool landedPastEnd = !haveUpcoming_ && seconds < decoder_.durationSeconds();
        if (!landedPastEnd && (!haveUpcoming_ || upcoming_.start <= seconds + kTimeSlack)) {
            return;
        }
    }
}

const TimedFrame* FrameSelector::frameAt(double seconds) {
    prime();
    while (haveUpcoming_ && upcoming_.start <= seconds + kTimeSlack) {
        std::swap(shown_, upcoming_);
        haveShown_ = true;
        haveUpcoming_ = decodeUpcoming();
    }
    if (haveUpcoming_ && !haveShown_) {
        given_ = &upcoming_;  // before the first frame: show the first frame
    } else if (!haveShown_ ||
               (!haveUpcoming_ && seconds >= shown_.start + shown_.duration - kTimeSlack)) {
        given_ = nullptr;
    } else {
        given_ = &shown_;
    }
    return given_;
}

void FrameSelector::handOver(ffmpeg::FramePtr& into) {
    // Only its times are needed from here on, even for a frame still to come on screen.
    if (given_ != nullptr) {
        std::swap(given_->frame, into);
    }
}

}  // namespace platform::media
