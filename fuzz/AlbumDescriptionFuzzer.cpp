// The album player reads the description packed with it; whatever it holds, the player only
// ever names files of its own folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/melbrix/AlbumDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto songs = melbrix::readAlbumDescription({reinterpret_cast<const char*>(data), size});
    if (songs) {
        for (const auto& file : songs->files) {
            if (file.empty() || file.find('/') != std::string::npos || file == "." ||
                file == "..") {
                __builtin_trap();
            }
        }
    }
    return 0;
}
