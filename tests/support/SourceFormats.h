#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestMedia.h"

namespace testsupport {

// A kind of song file people keep, and how the test gets one: from the shared test media where
// FFmpeg has an encoder for it, else a committed fixture (Monkey's Audio) or a frame writer
// here (MPEG layer I).
struct SourceFormat {
    std::string name;  // the file's name, extension included
    int sampleRate;
    int channels;
    std::vector<std::string> encoding;  // ffmpeg's output options
    bool withVideo = false;
};

// Every common source: lossless, Ogg, MP4, AIFF, Matroska/WebM, AU, CAF, VOC, VOB, MP1, APE,
// a 5.1 and a 96 kHz FLAC. Each holds kSourceSeconds of distinct tones per channel.
const std::vector<SourceFormat>& commonSourceFormats();
inline constexpr double kSourceSeconds = 2.0;

// The shared test media's recipe of the source; none for those FFmpeg cannot encode.
std::optional<MediaRecipe> recipeOf(const SourceFormat& format);

// Puts the source in folder and returns its path; throws std::runtime_error when it cannot.
std::filesystem::path makeSource(const std::filesystem::path& folder, const SourceFormat& format);

// The committed files of tests/fixtures/.
std::filesystem::path committedFixture(const std::string& name);

}  // namespace testsupport
