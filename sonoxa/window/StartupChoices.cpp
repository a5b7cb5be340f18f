/*
 * Settles the interface language number and finds the splash picture that belongs to it.
 */
#include "sonoxa/window/StartupChoices.h"

#include <cctype>
#include <string>

#include "platform/fs/FileLookup.h"

namespace sonoxa {

int uiLanguageFor(int languageSetting, bool simplifiedChineseLocale) {
    // Under a Simplified Chinese locale a setting of 2 becomes 1 while 0 stays 0; elsewhere 2
    // stays 2.
    return languageSetting != 0 && simplifiedChineseLocale ? 1 : languageSetting;
}

std::optional<std::filesystem::path> splashPicture(const std::filesystem::path& appFolder,
                                                   int uiLanguage) {
    if (uiLanguage != 0 && uiLanguage != 1) {
        return std::nullopt;
    }
    const auto skins = platform::findIgnoringCase(appFolder / "skins");
    // A missing folder just means no picture.
    if (!skins) {
        return std::nullopt;
    }
    return platform::findIgnoringCase(*skins /
                                      (uiLanguage == 0 ? "splash_en.bmp" : "splash_cn.bmp"));
}

}  // namespace sonoxa
