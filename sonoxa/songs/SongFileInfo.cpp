#include "sonoxa/songs/SongFileInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "common/decoding/DecoderSession.h"
#include "platform/text/AsciiText.h"

namespace sonoxa {

std::string sizeText(std::uint32_t size) {
    std::array<char, 32> text{};
    if (size == 0) {
        return {};
    }
    if (size <= 1024) {
        std::snprintf(text.data(), text.size(), "%u B", size);
    } else if (size < 1048576) {
        std::snprintf(text.data(), text.size(), "%u KB", size / 1024);
    } else {
        std::snprintf(text.data(), text.size(), "%.2f MB", size / 1024.0 / 1024.0);
    }
    return text.data();
}

std::string bitrateText(std::int32_t bitsPerSecond) {
    return std::to_string(bitsPerSecond / 1000) + " kbps";
}

std::optional<std::int32_t> SongBitrate(const AudioPluginDesc& decoder,
                                        const std::filesystem::path& file,
                                        std::string_view extension, bool* busy) {
    const auto equalsIgnoringCase = platform::sameIgnoringAsciiCase;
    DecoderSession session(decoder, file);
    if (session.state() == DecoderSession::State::Failed) {
        return std::nullopt;  // no sound in it: a system file named like a video, noise
    }
    if (session.state() == DecoderSession::State::Busy) {
        if (busy != nullptr) {
            *busy = true;
        }
        return 0;  // the preview holds the decoder: listed unread rather than lost
    }
    if (equalsIgnoringCase(extension, "avi")) {
        // The avi decoder hands out its rate in units of 100000 bits per second.
        const std::int64_t bitRate = std::int64_t{session.info(3)} * 100000;
        return static_cast<std::int32_t>(std::min<std::int64_t>(bitRate, INT32_MAX));
    }
    if (equalsIgnoringCase(extension, "wma") || equalsIgnoringCase(extension, "wmv") ||
        equalsIgnoringCase(extension, "asf")) {
        return 8000;
    }
    // Only the lower-case name gets the read test; other spellings fall through as before.
    if (extension == "dac") {
        std::array<char, 1024> buffer{};
        if (session.read(buffer.data(), static_cast<std::int32_t>(buffer.size())) <= 0) {
            return std::nullopt;
        }
        const std::int32_t bitRate = session.info(3);
        session.seek(0, 0);
        return bitRate;
    }
    return session.info(3);
}

}  // namespace sonoxa
