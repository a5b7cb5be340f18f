/*
 * Checks which file names a wildcard pattern takes, and how a name and a type number are joined
 * into such a pattern.
 */
#include <gtest/gtest.h>

#include <string>

#include "sonoxa/search/SearchPatterns.h"
#include "sonoxa/search/WildcardPattern.h"

namespace {

// The pattern has to cover the whole name: "a*b*c" takes aXbYc but not aXbYcZ, as nothing may
// follow the c. Letter case does not count.
TEST(WildcardPattern, MatchesAsWindowsDoes) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "song.mp3", true},
        {"*.*", "README", true},  // "*.*" takes names without a dot too
        {"love.*", "love", true},
        {"love.*", "love.mp3", true},
        {"love.*", "lovely.mp3", false},
        {"love.MP3", "LOVE.mp3", true},
        {"love.MP3", "love.mp3.wav", false},
        {"?ove.mp3", "love.mp3", true},
        {"?ove.mp3", "ove.mp3", false},
        {"*song*", "My Song Two.wav", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbYcZ", false},
        {"", "", true},
        {"", "x", false},
        {"*", "", true},
        {"歌*.mp3", "歌曲.mp3", true},
        {"歌*.mp3", "曲.mp3", false},
        {"?.mp3", "é.mp3", true},  // one character, two bytes
        {"??.mp3", "é.mp3", false},
        {"*?曲.mp3", "歌曲.mp3", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::matchesWildcard(c.pattern, c.name), c.matches)
            << c.pattern << " / " << c.name;
    }
}

TEST(WildcardPattern, ManyStarsStayFast) {
    // Backtracking matchers take exponential time on this; ours takes a moment.
    const std::string pattern = std::string(60, '*') + "b";
    // There is no b in the name, so a matcher can only fail after ruling out each place the stars
    // could end; with a b added, the same pattern fits.
    const std::string name(5000, 'a');
    EXPECT_FALSE(sonoxa::matchesWildcard(pattern, name));
    EXPECT_TRUE(sonoxa::matchesWildcard(pattern, name + "b"));
}

// Type 0 stands for any extension. An empty name adds no star, so type 18 gives just ".WMA".
TEST(SearchPatterns, NameAndTypeMakeThePattern) {
    EXPECT_EQ(sonoxa::searchPatternFor("love", 0), "love.*");
    EXPECT_EQ(sonoxa::searchPatternFor("love", 6), "love.MP3");
    EXPECT_EQ(sonoxa::searchPatternFor("", 18), ".WMA");
}

}  // namespace
