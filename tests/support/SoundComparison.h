#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// Interleaved 16-bit samples of the file's first sound track as the ffmpeg tool decodes it,
// resampled to `rate` and `channels`; empty when ffmpeg fails.
std::vector<std::int16_t> decodeWithFfmpeg(const std::filesystem::path& file, int rate,
                                           int channels);

// Pearson correlation of two sample runs over their common length: 1 for the same sound.
double correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b);

// The root mean square of a − b over their common length, as a share of that of b.
double relativeDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b);

// Samples of two runs of 16-bit little-endian PCM that lie more than one step apart; -1 when
// the runs differ in length.
long samplesApartBeyondOneStep(const std::vector<std::uint8_t>& heard,
                               const std::vector<std::uint8_t>& expected);

}  // namespace testsupport
