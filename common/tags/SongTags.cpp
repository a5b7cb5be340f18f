/*
 * Judges a date by its first four characters alone, so "1999-05-21" and "19990521" both give
 * "1999".
 */
#include "common/tags/SongTags.h"

#include <algorithm>
#include <cctype>

namespace tags {

std::string yearOf(const std::string& date) {
    if (date.size() < 4 || !std::all_of(date.begin(), date.begin() + 4, [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        })) {
        return {};
    }
    return date.substr(0, 4);
}

}  // namespace tags
