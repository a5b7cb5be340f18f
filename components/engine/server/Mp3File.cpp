#include "components/engine/server/Mp3File.h"

#include <algorithm>

#include "components/engine/server/AvioOutput.h"

namespace xevo {

namespace ff = platform::media::ffmpeg;

Mp3File::Mp3File(const std::filesystem::path& file, platform::media::PcmFormat format, int bitRate)
    : file_(file), format_(format), encoder_(format, bitRate) {
    ff::silenceLibraryLog();
    output_.reset(openForWriting(file_));
}

Mp3File::~Mp3File() = default;

void Mp3File::write(std::span<const std::uint8_t> pcm) {
    while (!pcm.empty()) {
        const auto part = pcm.first(std::min(pcm.size(), encoder_.maxInputBytes()));
        put(encoder_.encode(part));
        pcm = pcm.subspan(part.size());
    }
}

void Mp3File::finish() {
    put(encoder_.finish());
    AVIOContext* output = output_.release();
    closeWritten(output, file_);
}

void Mp3File::put(std::span<const std::uint8_t> mp3) {
    avio_write(output_.get(), mp3.data(), static_cast<int>(mp3.size()));
    checkWritten(*output_, file_);
}

}  // namespace xevo
