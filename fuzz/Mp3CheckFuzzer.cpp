/*
 * Runs the MP3 check over arbitrary bytes, empty input included, and traps unless the bitrate lies
 * within 0 to 448.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "qajtools/core/Mp3BitrateCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = qaj::checkMp3Bytes(std::span<const std::uint8_t>(data, size));
    if (result.bitrate < 0 || result.bitrate > 448) {
        __builtin_trap();
    }
    return 0;
}
