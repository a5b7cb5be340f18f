#include <cstddef>
#include <cstdint>
#include <string>

#include "common/tags/TagText.h"
#include "common/tags/Utf8Text.h"
#include "sonoxa/songs/AcuFile.h"

namespace {

// An empty list has no first section to say its kind, so only its songs compare.
bool sameLists(const sonoxa::AcuList& a, const sonoxa::AcuList& b) {
    if (a.entries.size() != b.entries.size() || (!a.entries.empty() && a.kind != b.kind)) {
        return false;
    }
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        if (a.entries[i].name != b.entries[i].name || a.entries[i].texts != b.entries[i].texts) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Any text as a song-list file, in both locales: every text comes out as UTF-8 (names stay
// bytes), and what is read is written and read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = sonoxa::acuTextOf(std::string(reinterpret_cast<const char*>(data), size));
    if (!text) {
        return 0;
    }
    for (const bool chinese : {false, true}) {
        const sonoxa::AcuList list = sonoxa::parseAcu(*text, chinese);
        for (const auto& entry : list.entries) {
            if (entry.name.empty()) {
                __builtin_trap();
            }
            for (const auto& value : entry.texts) {
                if (!tags::isValidUtf8(value)) {
                    __builtin_trap();
                }
            }
        }
        const sonoxa::AcuList back = sonoxa::parseAcu(sonoxa::acuText(list), false);
        if (!sameLists(list, back)) {
            __builtin_trap();
        }
    }
    return 0;
}
