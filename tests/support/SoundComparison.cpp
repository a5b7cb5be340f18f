/*
 * Turns sound files into raw samples through the ffmpeg tool and measures how alike two sample
 * runs are. The two statistical measures cut the longer run to the shorter one's length and do not
 * search for a time shift, so a delay between the runs counts as a difference. The byte comparison
 * instead demands equal lengths.
 */
#include "tests/support/SoundComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace testsupport {

std::vector<std::int16_t> decodeWithFfmpeg(const std::filesystem::path& file, int rate,
                                           int channels) {
    const TempDir scratch;
    const auto raw = scratch / "decoded.s16";
    // The s16le output has no header, so the file's bytes are the samples themselves; -vn leaves
    // out video such as cover art.
    if (!runFfmpeg({"-i", file.string(), "-vn", "-ar", std::to_string(rate), "-ac",
                    std::to_string(channels), "-f", "s16le", "-c:a", "pcm_s16le", raw.string()})) {
        return {};
    }
    const auto bytes = readFileBytes(raw);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

double correlation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double meanA = 0;
    double meanB = 0;
    for (std::size_t i = 0; i < n; ++i) {
        meanA += a[i];
        meanB += b[i];
    }
    // Dividing by at least 1 keeps empty runs from giving 0/0; they end with a correlation of 0.
    meanA /= static_cast<double>(std::max<std::size_t>(n, 1));
    meanB /= static_cast<double>(std::max<std::size_t>(n, 1));
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = a[i] - meanA;
        const double y = b[i] - meanB;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    // A constant run has no variance, so silence yields 0 even against silence.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

double relativeDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double difference = 0;
    double reference = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = a[i] - b[i];
        difference += d * d;
        reference += static_cast<double>(b[i]) * b[i];
    }
    // If a is b at half volume this gives 0.5; a silent or empty b gives 1 instead of a division
    // by zero.
    return reference > 0 ? std::sqrt(difference / reference) : 1;
}

long samplesApartBeyondOneStep(const std::vector<std::uint8_t>& heard,
                               const std::vector<std::uint8_t>& expected) {
    if (heard.size() != expected.size()) {
        return -1;
    }
    long apart = 0;
    for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
        // The cast brings back the sign: bytes FF FF join to 65535 and become -1.
        const int a = static_cast<std::int16_t>(heard[i] | heard[i + 1] << 8);
        const int b = static_cast<std::int16_t>(expected[i] | expected[i + 1] << 8);
        apart += std::abs(a - b) > 1 ? 1 : 0;
    }
    return apart;
}

}  // namespace testsupport
