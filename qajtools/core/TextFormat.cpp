/*
 * Replaces the first placeholder in a copy of the format and returns at once, so a '%' inside the
 * inserted value is never scanned.
 */
#include "qajtools/core/TextFormat.h"

namespace qaj {

std::string fillPlaceholder(std::string_view format, std::string_view value) {
    std::string text(format);
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at + 1)) {
        if (text[at + 1] == 's' || text[at + 1] == 'd') {
            return text.replace(at, 2, value);
        }
    }
    return text;
}

}  // namespace qaj
