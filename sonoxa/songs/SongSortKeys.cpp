/*
 * Supplies the sort's two comparisons: texts by the C library's current collation, sizes by their
 * numeric value.
 */
#include "sonoxa/songs/SongSortKeys.h"

#include <cstdlib>
#include <cstring>

namespace sonoxa {

bool textKeyLess(const std::string& left, const std::string& right) {
    return std::strcoll(left.c_str(), right.c_str()) < 0;
}

double sizeKey(const std::string& sizeText) {
    double value = std::strtod(sizeText.c_str(), nullptr);
    if (sizeText.size() >= 2) {
        // The unit letter is next to last: 'M' in "1.50 MB"; "900 B" has a blank there and stays
        // unscaled.
        const char unit = sizeText[sizeText.size() - 2];
        if (unit == 'M') {
            value *= 1000000;
        } else if (unit == 'K') {
            value *= 1000;
        }
    }
    return value;
}

}  // namespace sonoxa
