#pragma once

#include <filesystem>

namespace platform::media {

// Whether a sound file is whole, judged by its container alone, without decoding: its sound
// track's packets read without error to the end its header declares (within 2 % or 0.2 s, as
// decoders may hand out a little less), and an ADTS stream's last frame is as long as it says.
// False for a file that cannot be opened or holds no sound.
bool PacketsReachDeclaredEnd(const std::filesystem::path& file);

}  // namespace platform::media
