#include "platform/text/ChineseLocale.h"

#include <cctype>
#include <string>

namespace platform {

bool isSimplifiedChineseLocale(std::string_view localeName) {
    std::string name;
    for (const char c : localeName.substr(0, localeName.find('.'))) {
        name += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name != "zh" && !name.starts_with("zh_")) {
        return false;
    }
    // A script named decides; else the places that write Traditional are not code page 936.
    if (name.find("_hans") != std::string::npos) {
        return true;
    }
    return name.find("_hant") == std::string::npos && name.find("_tw") == std::string::npos &&
           name.find("_hk") == std::string::npos && name.find("_mo") == std::string::npos;
}

}  // namespace platform
