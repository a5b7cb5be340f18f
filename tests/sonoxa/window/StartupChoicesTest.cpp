/*
 * Checks two choices made at startup, the interface language and the splash picture. The language
 * follows from the setting and from whether the locale is Simplified Chinese. The picture follows
 * from that language and from the files in the program folder's skins folder.
 */
#include <gtest/gtest.h>

#include "platform/text/ChineseLocale.h"
#include "sonoxa/window/StartupChoices.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(StartupChoices, OnlyASimplifiedChineseLocaleTurnsAnotherLanguageIntoChinese) {
    const struct {
        const char* locale;
        bool simplified;
    } locales[] = {
        {"zh_CN.UTF-8", true},
        {"zh_CN", true},
        {"zh-Hans-SG", true},
        {"zh_SG.GB18030", true},
        {"zh", true},
        {"zh_TW.UTF-8", false},
        {"zh_HK", false},
        {"zh-Hant-MO", false},
        {"en_US.UTF-8", false},
        {"C", false},
        {"", false},
        {"zha_CN", false},
    };
    // zha_CN is refused although it begins with zh and ends in CN: the language part has to match
    // as a whole.
    for (const auto& l : locales) {
        EXPECT_EQ(platform::isSimplifiedChineseLocale(l.locale), l.simplified) << l.locale;
    }
    // The setting, the locale, the language.
    EXPECT_EQ(sonoxa::uiLanguageFor(0, true), 0);
    EXPECT_EQ(sonoxa::uiLanguageFor(1, true), 1);
    // Of the three settings only 2 gives way to the locale; 0 and 1 stand.
    EXPECT_EQ(sonoxa::uiLanguageFor(2, true), 1);
    EXPECT_EQ(sonoxa::uiLanguageFor(1, false), 1);
    EXPECT_EQ(sonoxa::uiLanguageFor(2, false), 2);
}

TEST(StartupChoices, TheSplashIsFoundWhateverTheLetterCaseAndOnlyForTheTwoLanguages) {
    testsupport::TempDir app;
    EXPECT_FALSE(sonoxa::splashPicture(app.path(), 0));  // no skins folder
    fs::create_directories(app / "SKINS");
    testsupport::writeFileBytes(app / "SKINS" / "Splash_EN.bmp", {'B', 'M'});
    EXPECT_EQ(sonoxa::splashPicture(app.path(), 0), app / "SKINS" / "Splash_EN.bmp");
    EXPECT_FALSE(sonoxa::splashPicture(app.path(), 1));  // no Chinese picture
    testsupport::writeFileBytes(app / "SKINS" / "splash_cn.bmp", {'B', 'M'});
    EXPECT_EQ(sonoxa::splashPicture(app.path(), 1), app / "SKINS" / "splash_cn.bmp");
    // Both pictures exist by now, so it is the language 2 itself that has none.
    EXPECT_FALSE(sonoxa::splashPicture(app.path(), 2));
}

}  // namespace
