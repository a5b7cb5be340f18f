/*
 * Wraps iconv for whole texts held in memory: the conversion either takes in all the input or
 * yields nothing, so callers can try one character set after another.
 */
#include "common/tags/TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace tags {

std::optional<std::string> convertText(std::string_view bytes, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string in(bytes);
    // This size is only a first guess; the loop doubles it whenever iconv runs out of room.
    std::string out(bytes.size() * 2 + 16, '\0');
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    std::size_t done = 0;
    bool whole = true;
    while (inLeft > 0) {
        // Worked out anew each round, because the resize below may move the buffer. iconv itself
        // advances inAt and inLeft, so the next round goes on where the last one stopped.
        char* outAt = out.data() + done;
        std::size_t outLeft = out.size() - done;
        const std::size_t result = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
        done = out.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno != E2BIG) {
            whole = false;  // no such character, or one cut at the end
            break;
        }
        out.resize(out.size() * 2);
    }
    iconv_close(converter);
    if (!whole) {
        return std::nullopt;
    }
    out.resize(done);
    return out;
}

std::optional<std::string> fromUtf16WithBom(std::string bytes) {
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    if (!utf16) {
        return bytes;
    }
    // iconv takes the byte order from the BOM.
    return convertText(bytes, "UTF-16", "UTF-8");
}

}  // namespace tags
