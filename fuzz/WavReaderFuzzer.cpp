#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/media/MediaError.h"
#include "platform/media/WavFile.h"

namespace {

// The reader takes a path, so each input goes through one file per fuzzing process.
class ScratchFile {
  public:
    ScratchFile() {
        path_ = std::filesystem::temp_directory_path() / "wav-reader-fuzz-";
        path_ += std::to_string(getpid());
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& holding(const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    try {
        platform::media::WavReader reader(scratch.holding(data, size));
        const auto frame = static_cast<std::size_t>(reader.format().bytesPerFrame());
        // An odd size, so reads have to round down to whole frames.
        std::array<std::uint8_t, 4099> buffer{};
        std::uint64_t total = 0;
        while (const std::size_t got = reader.read(buffer)) {
            if (got % frame != 0) {
                std::abort();
            }
            total += got;
        }
        if (total != reader.dataBytes() || total > size) {
            std::abort();
        }
    } catch (const platform::media::MediaError&) {
        // Rejecting bad input with a sentence is the expected outcome.
    }
    return 0;
}
