#pragma once

#include <filesystem>

namespace qaj {

class PlaybackShared;

// Body of a playback's audio thread: plays the sound from `from` on and keeps the clock on
// what has been heard, until the sound ends or the session is to end.
void runAudioWorker(PlaybackShared& shared, const std::filesystem::path& file, double from);

}  // namespace qaj
