/*
 * Checks how a naming pattern such as "{artist}/{track:02} - {title}" becomes a target path below
 * an output folder. A table pairs patterns and tag values with exact paths; each pattern is
 * parsed, expanded with a "wav" extension and turned into a relative path. That path is then
 * tested by the unit's own staysInside and by two helpers that share none of its code. Further
 * tests cover the cut of long names, the wording and position of parse faults, and staysInside
 * alone. Paths are handled as text, so no file is created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "sonoxa/convert/TargetNamePattern.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::NameFields;
using sonoxa::TargetNamePattern;

// A pattern that fails to parse is recorded as a failure with its fault, and the pattern "x" is
// returned in its place, so the remaining cases of the table still run.
TargetNamePattern parsed(const std::string& text) {
    auto pattern = TargetNamePattern::parse(text);
    if (const auto* fault = std::get_if<std::string>(&pattern)) {
        ADD_FAILURE() << text << ": " << *fault;
        return std::get<TargetNamePattern>(TargetNamePattern::parse("x"));
    }
    return std::get<TargetNamePattern>(std::move(pattern));
}

// The song of most cases; each case changes what it is about.
NameFields song() {
    // albumArtist and folder stay unset on purpose: the fallback cases need
    // "{albumartist|artist|...}" to reach the artist, and one "{folder}/{stem}" case needs a
    // folder that drops out. Track "3/12" and disc "1/2" carry totals, of which the expected names
    // keep only 3 and 1.
    NameFields fields;
    fields.tags.title = "Song";
    fields.tags.artist = "Artist";
    fields.tags.album = "Album";
    fields.tags.track = "3/12";
    fields.tags.disc = "1/2";
    fields.tags.date = "1999-05-21";
    fields.tags.genre = "Rock";
    fields.stem = "01 source";
    return fields;
}

// Takes a plain function pointer, so a case can pass a lambda without captures right inside the
// table. The change works on a fresh song(), and no case affects another.
NameFields with(void (*change)(NameFields&)) {
    NameFields fields = song();
    change(fields);
    return fields;
}

// What a path joined to an output folder reaches, checked apart from the unit's own rules.
bool landsBelow(const fs::path& root, const std::string& relative) {
    // Normalising first resolves any ".." in the text: "../x.wav" under /out/wav becomes
    // /out/x.wav, whose path relative to the root starts with "..".
    const fs::path joined = (root / relative).lexically_normal();
    const fs::path back = joined.lexically_relative(root);
    // The absolute check reads the original text, because joining an absolute path replaces the
    // root. The test for an empty path comes before begin() is dereferenced, and a "." start means
    // that the path is the root itself and names no file.
    return !fs::path(relative).is_absolute() && !back.empty() && *back.begin() != ".." &&
           *back.begin() != ".";
}

// Counts bytes, not characters, for each component: 255 is the usual limit for one file name on
// Linux, and a character such as 夜 takes three of them.
bool componentsFit(const std::string& relative) {
    for (const auto& component : fs::path(relative)) {
        if (component.string().size() > 255) {
            return false;
        }
    }
    return true;
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

TEST(TargetNamePattern, ExpandsFieldsIntoAPathThatStaysBelowTheOutputFolder) {
    const struct {
        const char* pattern;
        NameFields fields;
        std::string expected;
    } cases[] = {
        {"{artist}/{track:02} - {title}", song(), "Artist/03 - Song.wav"},
        {"{albumartist}/{album}/{disc}-{track:03} {date} {genre}", song(),
         "Album/1-003 1999-05-21 Rock.wav"},
        {"{stem}", song(), "01 source.wav"},
        // A value is no path: its '/' stays in its component, and nothing climbs or hides.
        {"{title}", with([](NameFields& f) { f.tags.title = "../x"; }), "___x.wav"},
        {"{artist}/{title}", with([](NameFields& f) { f.tags.artist = "a/b"; }), "a_b/Song.wav"},
        {"{artist}/{title}", with([](NameFields& f) { f.tags.artist = ".."; }), "__/Song.wav"},
        {"{artist}/{title}", with([](NameFields& f) { f.tags.artist.assign(1, '.'); }),
         "_/Song.wav"},
        {"{title}", with([](NameFields& f) { f.tags.title = ".hidden"; }), "_hidden.wav"},
        {"{artist}/{title}", with([](NameFields& f) { f.tags.artist = "/etc"; }), "_etc/Song.wav"},
        {"../{title}", song(), "__/Song.wav"},
        {"{title}", with([](NameFields& f) {
             // The explicit length of 9 keeps the text behind the embedded NUL, where a plain C
             // string would end. The literal is split because a hex escape takes in all hex digits
             // that follow: "\x01c" would be one character.
             f.tags.title = std::string(
                 "a\tb\x01"
                 "c\x7F"
                 "d\0e",
                 9);
         }),
         "a_b_c_d_e.wav"},
        {"{title}", with([](NameFields& f) { f.tags.title = "x\xC2\x85y\nz"; }), "x_y_z.wav"},
        {"{title}", with([](NameFields& f) { f.tags.title = "  Song  "; }), "Song.wav"},
        {"{artist}{title}", with([](NameFields& f) {
             // Neither value holds a whole control character, but joined they form C2 85, the
             // UTF-8 form of U+0085. The single "_" expected shows that cleaning must see the
             // joined component, not each field alone.
             f.tags.artist = "a\xC2";
             f.tags.title = "\x85z";
         }),
         "a_z.wav"},
        // 300 bytes cut at whole characters: 83 and the extension, 85 in a folder; bytes that
        // are no character anywhere.
        {"{title}", with([](NameFields& f) { f.tags.title = repeated("夜", 100); }),
         repeated("夜", 83) + ".wav"},
        {"{album}/{title}", with([](NameFields& f) { f.tags.album = repeated("夜", 100); }),
         repeated("夜", 85) + "/Song.wav"},
        {"{title}", with([](NameFields& f) { f.tags.title = std::string(300, '\x80'); }),
         std::string(251, '\x80') + ".wav"},
        // Empty fields: a folder is left out, a file name is "_".
        {"{artist}/{album}/{title}", with([](NameFields& f) { f.tags.album.clear(); }),
         "Artist/Song.wav"},
        {"{album}/{title}", with([](NameFields& f) { f.tags.album = "   "; }), "Song.wav"},
        {"{artist}/{title}", NameFields{}, "_.wav"},
        // Fallbacks, the last a literal.
        {"{albumartist|artist|Unknown Artist}/{title}", song(), "Artist/Song.wav"},
        {"{albumartist|artist|Unknown Artist}/{title}",
         with([](NameFields& f) { f.tags.albumArtist = "Band"; }), "Band/Song.wav"},
        {"{albumartist|artist|Unknown Artist}/{title}",
         with([](NameFields& f) { f.tags.artist.clear(); }), "Unknown Artist/Song.wav"},
        {"{genre|Unknown: none}", with([](NameFields& f) { f.tags.genre.clear(); }),
         "Unknown: none.wav"},
        {"{title|stem}", with([](NameFields& f) { f.tags.title.clear(); }), "01 source.wav"},
        {"Only a literal", song(), "Only a literal.wav"},
        // Padding: numbers only, never shorter.
        {"{track:02}", with([](NameFields& f) { f.tags.track = "A1"; }), "A1.wav"},
        {"{track:1}", with([](NameFields& f) { f.tags.track = "012"; }), "012.wav"},
        {"{track:02}", with([](NameFields& f) { f.tags.track.clear(); }), "_.wav"},
        // The source's folder keeps its folders, each made safe.
        {"{folder}/{stem}", with([](NameFields& f) { f.folder = "Album/CD1"; }),
         "Album/CD1/01 source.wav"},
        {"{folder}/{stem}", song(), "01 source.wav"},
        {"{folder}/{stem}", with([](NameFields& f) { f.folder = ".git/..x"; }),
         "_git/__x/01 source.wav"},
    };
    const fs::path root = "/out/wav";
    for (const auto& c : cases) {
        // The fields go in after parsing, so braces or slashes in a tag are never read as pattern
        // syntax.
        const auto name = parsed(c.pattern).expand(c.fields, "wav");
        const std::string path = name.relativePath();
        EXPECT_EQ(path, c.expected) << c.pattern;
        EXPECT_TRUE(sonoxa::staysInside(path)) << path;
        EXPECT_TRUE(landsBelow(root, path)) << path;
        // The extension counts towards the limit: 83 characters of three bytes and ".wav" make 253
        // bytes, and one more character would make 256.
        EXPECT_TRUE(componentsFit(path)) << path;
    }
}

TEST(TargetNamePattern, SuffixAndExtensionStayWithinTheNameLimit) {
    const sonoxa::TargetName name{"a", std::string(300, 'x'), "wav"};
    // The stem gives way while suffix and extension stay whole: 247 + 4 for " (2)" + 4 for ".wav"
    // = 255. Cutting the finished name instead would lose the number that tells two targets apart.
    EXPECT_EQ(name.relativePath(" (2)"), "a/" + std::string(247, 'x') + " (2).wav");
    // An empty folder adds no leading '/', which would make the path absolute. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((sonoxa::TargetName{"", "song", "mp3"}.relativePath()), "song.mp3");
}

// Positions count characters from 1, not bytes: in "夜の{titel}" the name starts at 4, though six
// bytes precede the brace. A lone "{Unknown}" is refused because a literal is accepted only as the
// last of several alternatives.
TEST(TargetNamePattern, MalformedPatternsAreRefusedWithTheFaultAndItsPlace) {
    // Shared by the unknown-field messages; a new field or a changed order in the parser's list
    // has to be repeated here.
    const std::string fields =
        " (fields: title, artist, album, albumartist, track, disc, date, genre, stem, folder)";
    const struct {
        const char* pattern;
        std::string message;
    } cases[] = {
        {"", "the pattern is empty"},
        {"{artist}/{title", "the field opened at character 10 is not closed"},
        {"a}b", "'}' at character 2 closes no field"},
        {"{titel}", "unknown field 'titel' at character 2" + fields},
        {"夜の{titel}", "unknown field 'titel' at character 4" + fields},
        {"{Unknown}", "unknown field 'Unknown' at character 2" + fields},
        {"{Unknown|artist}", "unknown field 'Unknown' at character 2" + fields},
        {"{}", "an empty field at character 2"},
        {"{artist||title}", "an empty field at character 9"},
        {"{track:x}", "bad padding ':x' at character 7: give a width of 1 to 32, as in {track:02}"},
        {"{track:}", "bad padding ':' at character 7: give a width of 1 to 32, as in {track:02}"},
        {"{track:0}", "bad padding ':0' at character 7: give a width of 1 to 32, as in {track:02}"},
        {"{track:33}",
         "bad padding ':33' at character 7: give a width of 1 to 32, as in {track:02}"},
        {"{artist|track:-1}",
         "bad padding ':-1' at character 14: give a width of 1 to 32, as in {track:02}"},
        {"{a{title}}",
         "'{' at character 3 is inside the field opened at character 1: fields do not nest"},
        {"{artist/title}", "'/' at character 8 is inside a field: folders are made outside braces"},
        {"/{title}", "the pattern starts with '/': targets are named below the output folder"},
        {"{artist}/", "the pattern ends with '/': it names no file"},
        {"a\tb", "a control character at character 2"},
        {"a\xC2\x85", "a control character at character 2"},
    };
    for (const auto& c : cases) {
        const auto pattern = TargetNamePattern::parse(c.pattern);
        const auto* fault = std::get_if<std::string>(&pattern);
        // Stops the test at a pattern that was accepted, since the next line dereferences the
        // fault.
        ASSERT_NE(fault, nullptr) << c.pattern;
        EXPECT_EQ(*fault, c.message) << c.pattern;
    }
}

TEST(TargetNamePattern, OnlyPathsWithNamedComponentsStayInside) {
    // Only a whole component of "." or ".." is refused; names that merely begin with dots pass
    // here, although expand() rewrites such values.
    for (const char* path : {"a.wav", "a/b.wav", ".hidden/b.wav", "a/..b.wav"}) {
        EXPECT_TRUE(sonoxa::staysInside(path)) << path;
    }
    // "a/../b.wav" is refused even though it would normalise to a path inside the folder: the
    // check looks at components and does not resolve them. Empty components, as in "a//b.wav" or
    // "a/", are refused too.
    for (const char* path :
         {"", "/a.wav", "../a.wav", "a/../b.wav", "./a.wav", "a//b.wav", "a/", "a/.", "a/.."}) {
        EXPECT_FALSE(sonoxa::staysInside(path)) << path;
    }
}

}  // namespace
