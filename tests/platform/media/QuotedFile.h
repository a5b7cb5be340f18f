#pragma once

#include <string>

namespace platform::media {

// 'file', as error sentences name it.
inline std::string quoted(const std::string& file) {
    std::string text(1, '\'');
    text += file;
    text += '\'';
    return text;
}

}  // namespace platform::media
