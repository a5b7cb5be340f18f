#pragma once

#include <filesystem>
#include <optional>

namespace sonoxa {

// The interface language: LANGUAGE of sonoxa.ini, made 1 (Chinese) when it asks for another
// language than English and the user's locale is Simplified Chinese; kept as read otherwise.
int uiLanguageFor(int languageSetting, bool simplifiedChineseLocale);

// The splash picture of the language, looked up without regard to case in the skins folder:
// splash_en.bmp for 0, splash_cn.bmp for 1, none for any other language or a missing file.
std::optional<std::filesystem::path> splashPicture(const std::filesystem::path& appFolder,
                                                   int uiLanguage);

}  // namespace sonoxa
