#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/abi/AudioPluginDesc.h"

namespace sonoxa {

// The Size column from the low 32 bits of a file's size; empty for 0, which is never listed.
std::string sizeText(std::uint32_t size);

// The Bitrate column: "%d kbps" of bits per second.
std::string bitrateText(std::int32_t bitsPerSecond);

// The source bit rate in bits per second as the song list asks the decoder of the file's
// extension; 0 while the decoder is busy with another stream (the preview's), which `busy`
// then says. Nothing when the file must not be listed: the decoder does not open it as sound,
// or a "dac" file's first read yields nothing. The one test of whether a file is a song that
// every list add makes.
std::optional<std::int32_t> SongBitrate(const AudioPluginDesc& decoder,
                                        const std::filesystem::path& file,
                                        std::string_view extension, bool* busy = nullptr);

}  // namespace sonoxa
