#pragma once

#include <filesystem>
#include <vector>

namespace wav2mp3 {

// The .wav files (any letter case) of `folder` that have no MP3 beside them yet, also in any
// letter case (clip.wav with clip.MP3 counts as done), sorted by name.
// Throws std::runtime_error with a sentence when the folder cannot be read.
std::vector<std::filesystem::path> wavsWithoutMp3(const std::filesystem::path& folder);

}  // namespace wav2mp3
