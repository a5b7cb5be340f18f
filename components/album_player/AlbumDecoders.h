#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/abi/AudioPluginDesc.h"
#include "platform/DynamicLibrary.h"

namespace melbrix {

// The decoder and the output an album of one type plays through: MP3, WAV and WMA with both
// built in; DAC and RA through the libraries packed beside the player, loaded from its folder
// under an entry point of their own, so the converter never takes them for its plug-ins.
class AlbumDecoders {
  public:
    // False for a type the album's folder has no decoder for; error() says why.
    bool load(const std::filesystem::path& folder, const std::string& type);

    const AudioPluginDesc* decoder() const { return decoder_; }
    // The output library's path, or none when the output is built in.
    const std::optional<std::filesystem::path>& outputLibrary() const { return outputLibrary_; }
    const std::string& error() const { return error_; }

  private:
    std::optional<platform::DynamicLibrary> library_;
    const AudioPluginDesc* decoder_ = nullptr;
    std::optional<std::filesystem::path> outputLibrary_;
    std::string error_;
};

}  // namespace melbrix
