#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/tags/TagText.h"
#include "common/tags/Utf8Text.h"
#include "sonoxa/songs/Id3v1Tag.h"

namespace {

void check(const std::string& text, std::size_t width, bool chinese) {
    // Every text comes out as UTF-8, and goes back into its field whole or cut, never over.
    if (!tags::isValidUtf8(text) || tags::encodeTagText(text, width, chinese).size() > width) {
        __builtin_trap();
    }
}

}  // namespace

// The last 128 bytes of a file, as the tag reader takes them, read in both locales.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 128) {
        return 0;
    }
    const std::span<const char, 128> tag(reinterpret_cast<const char*>(data) + size - 128, 128);
    for (const bool chinese : {false, true}) {
        const auto fields = sonoxa::parseId3v1Tag(tag, chinese);
        if (!fields) {
            continue;
        }
        for (const std::string* text :
             {&fields->title, &fields->artist, &fields->album, &fields->comment}) {
            check(*text, 30, chinese);
        }
        check(fields->year, 4, chinese);
        if (!fields->genre || *fields->genre < 0 || *fields->genre > 255) {
            __builtin_trap();
        }
    }
    return 0;
}
