#pragma once

#include <array>
#include <string>

// Names of the table's families: files alike but for a few values, which their names carry.
namespace testsupport {

// makeToneWav's tones (tests/components/wav2mp3/Mp3Peer.h) at this rate, channels, PCM codec
// and length: these pitches on the left (or only) and the right channel.
inline constexpr std::array<int, 2> kTonePairHertz{440, 660};
std::string tonePairWav(int rate, int channels, const std::string& codec, double seconds);

// Two seconds of 440 Hz at this rate and channels, as a WAV.
std::string sineWav(int rate, int channels);
// The same through the ffmpeg tool's encoder `codec` (libmp3lame or mp2) at `kbps`.
std::string sineMpegAudio(const std::string& codec, int rate, int channels, int kbps);

// 300 Hz at 11025 Hz stereo, `seconds` long: what the clip maker's encoder makes its MP3 of.
std::string clipSoundWav(int seconds);

// 523 Hz at 22050 Hz mono, `seconds` long: a song of an album.
std::string albumSongWav(double seconds);

// 440 Hz stereo, `seconds` long: a song the converter's writers are killed writing.
std::string stereoToneWav(int seconds);

}  // namespace testsupport
