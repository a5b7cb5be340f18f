#pragma once

#include <string>

#include "components/engine/JobSettings.h"
#include "components/engine/server/SoundTally.h"

namespace xevo {

// Decodes the finished target file to its end at the format it was fed and throws
// platform::media::MediaError with a sentence for the user when it does not decode, is shorter
// than what was fed by more than one frame of its codec, or, for a lossless target, holds other
// samples.
void verifyTarget(const std::string& file, TargetType type, const SoundTally& fed);

}  // namespace xevo
