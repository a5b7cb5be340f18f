#pragma once

#include <filesystem>

namespace qaj {

class PlaybackShared;

// Body of a playback's video thread: publishes the picture on screen at the clock's time
// from `from` on, until the pictures end or the session is to end.
void runVideoWorker(PlaybackShared& shared, const std::filesystem::path& file, double from);

}  // namespace qaj
