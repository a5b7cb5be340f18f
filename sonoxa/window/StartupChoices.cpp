#include "sonoxa/window/StartupChoices.h"

#include <cctype>
#include <string>

#include "platform/fs/FileLookup.h"

namespace sonoxa {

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

int uiLanguageFor(int languageSetting, bool simplifiedChineseLocale) {
    return languageSetting != 0 && simplifiedChineseLocale ? 1 : languageSetting;
}

std::optional<std::filesystem::path> splashPicture(const std::filesystem::path& appFolder,
                                                   int uiLanguage) {
    if (uiLanguage != 0 && uiLanguage != 1) {
        return std::nullopt;
    }
    const auto skins = platform::findIgnoringCase(appFolder / "skins");
    if (!skins) {
        return std::nullopt;
    }
    return platform::findIgnoringCase(*skins /
                                      (uiLanguage == 0 ? "splash_en.bmp" : "splash_cn.bmp"));
}

}  // namespace sonoxa
