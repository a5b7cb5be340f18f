#pragma once

namespace platform::audio {

// alsa-lib prints its own complaints (no card, unknown device) to stderr; a missing device is
// ordinary for us and answered with a null output or the software volume.
void quietAlsa();

}  // namespace platform::audio
