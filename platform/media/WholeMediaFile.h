#pragma once

#include <filesystem>
#include <optional>

namespace platform::media {

// Whether sound of `seconds` is all of what a container declares: within 2 % or 0.2 s, as
// decoders may hand out a little less (priming, padding).
bool reachesDeclaredLength(double seconds, double declaredSeconds);

// Whether a sound file is whole, judged by its container alone, without decoding: its sound
// track's packets read without error to the end its header declares (reachesDeclaredLength),
// and each MP3 or ADTS frame is as long as its header
// says. False for a file that cannot be opened, holds no sound, or declares no length where
// its frames cannot tell.
bool packetsReachDeclaredEnd(const std::filesystem::path& file);
// The same judgement, with the seconds its packets span when whole.
std::optional<double> wholeSoundSeconds(const std::filesystem::path& file);

// The seconds of a file's sound track: the length its header declares, else what its packets
// span by one demux pass, without decoding; nothing when neither tells (no sound, no
// timestamps) or the file cannot be opened.
std::optional<double> soundSeconds(const std::filesystem::path& file);

// Whether two lengths of one song agree within reachesDeclaredLength's tolerance both ways:
// a target still matches its source, not one that has grown or shrunk since.
bool sameLength(double seconds, double otherSeconds);

}  // namespace platform::media
