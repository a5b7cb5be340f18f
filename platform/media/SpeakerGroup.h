#pragma once

namespace platform::media {

// Where a channel's speaker stands, as loudness is weighed (ITU BS.1770, grouped as FFmpeg's
// ebur128 filter groups them): in front (the left, right and centre speakers, and any other
// not named below), around the listener (side, back and top-back speakers, weighed 1.41), or
// the low-frequency effects, which are not counted.
enum class SpeakerGroup { Front, Surround, LowFrequency };

}  // namespace platform::media
