#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sonoxa/plugins/PluginFilterText.h"

namespace {

using Extensions = std::vector<std::string>;

TEST(PluginFilterText, EveryPatternGivesItsWholeExtension) {
    struct Case {
        const char* filterText;
        Extensions expected;
    };
    const Case cases[] = {
        {"MPEG Audio(*.mp3;*.mp2)@*.mp3;*.mp2#", {"mp3", "mp2"}},
        {"Real Media(*.ra;*.rm)@*.ra;*.rm#", {"ra", "rm"}},
        {"Real(*.rm;*.ra)@*.rm;*.ra#", {"rm", "ra"}},
        // Longer than three letters, and the last pattern of a list, are whole.
        {"Lossless(*.flac;*.wv)@*.flac;*.wv#", {"flac", "wv"}},
        {"Sun(*.au;*.snd)@*.au;*.snd#", {"au", "snd"}},
        {"Ogg@*.ogg;*.opus", {"ogg", "opus"}},
        // Blanks around a pattern are not part of it; the text after the last dot is.
        {"A@ *.aiff ; *.tar.gz #", {"aiff", "gz"}},
        // Descriptions (before odd '@'s) are not read; the second pair's list is.
        {"A(*.aaa)@*.wav@B(*.bbb)@*.ogg#", {"wav", "ogg"}},
        // Nothing after the '#' counts.
        {"A@*.wav#@*.mp3#", {"wav"}},
        {"", {}},
        {"no separator *.mp3#", {}},
        // No extension: nothing after the dot, no dot, a wildcard, an overlong name.
        {"A@*.;*;*.*;*.m?3;*.abcdefghijklmnopq;*.abcdefghijklmnop#", {"abcdefghijklmnop"}},
        {"A@*.m", {"m"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::parsePluginExtensions(c.filterText), c.expected) << c.filterText;
    }
}

TEST(PluginFilterText, KeepsTwentyExtensions) {
    std::string text = "Many@";
    for (int i = 0; i < 25; ++i) {
        text += "*.e" + std::to_string(10 + i) + ";";
    }
    const auto extensions = sonoxa::parsePluginExtensions(text + "#");
    ASSERT_EQ(extensions.size(), sonoxa::kMaxPluginExtensions);
    EXPECT_EQ(extensions.front(), "e10");
    EXPECT_EQ(extensions.back(), "e29");
}

}  // namespace
