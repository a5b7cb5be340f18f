/*
 * Checks the layer table's parser, the scan for includes that break the table, and the search for
 * folders that include each other. Each test parses a small table given as text; those that scan
 * also write a source tree into a temporary folder and compare the findings by file and line.
 * Headers that the planted lines include are often not written at all, as an include is placed by
 * its path alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/layer_check/IncludeCycles.h"
#include "tools/layer_check/IncludeScan.h"
#include "tools/layer_check/LayerRules.h"

namespace layercheck {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// `app` has no line of its own, yet `tests` names it: it stands for the listed folders below it. A
// comment line, a trailing comment and an empty dependency list are here for the parser's sake.
constexpr const char* kTable = R"(# a comment
base:
app/lib: base     # trailing comment
app/ui: app/lib
app/main: app/ui
plugin: app/lib/abi base
app/lib/abi:
tests: app base plugin
)";

// The parent folders are made first because an ofstream creates only the file.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(LayerRules, DependenciesCarryWhatTheirFoldersMayInclude) {
    const auto rules = LayerRules::parse(kTable);
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    // Permission passes along dependencies: app/main reaches base through app/ui and app/lib. It
    // does not pass between a folder and one nested in it: plugin may use app/lib/abi but not
    // app/lib, and app/lib may not use app/lib/abi.
    const Case cases[] = {
        {"app/main", "app/ui", true},      {"app/main", "app/lib", true},
        {"app/main", "base", true},        {"app/lib", "app/ui", false},
        {"base", "app/lib", false},        {"plugin", "app/lib/abi", true},
        {"plugin", "app/lib", false},      {"tests", "app/lib/abi", true},
        {"tests", "app/main", true},       {"app/ui", "app/ui", true},
        {"app/lib", "app/lib/abi", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rules.allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    }
    EXPECT_TRUE(rules.cycle().empty());
}

TEST(LayerRules, AFileBelongsToTheLongestListedFolder) {
    const auto rules = LayerRules::parse(kTable);
    EXPECT_EQ(rules.unitOf("app/lib/abi/Record.h"), "app/lib/abi");
    EXPECT_EQ(rules.unitOf("app/lib/Job.cpp"), "app/lib");
    EXPECT_EQ(rules.unitOf("base/x/y.h"), "base");
    // A folder matches by whole path parts, so `baseline` is not in `base`. A file directly in
    // `app` has no unit, since only folders below it are listed.
    EXPECT_EQ(rules.unitOf("baseline/y.h"), std::nullopt);
    EXPECT_EQ(rules.unitOf("app/other.h"), std::nullopt);
}

TEST(LayerRules, ACycleIsFoundAndABadTableIsRefused) {
    // The cycle is given with its first folder repeated at the end. `d` leads into the ring but is
    // not on it, so it must not appear.
    const auto cyclic = LayerRules::parse("a: b\nb: c\nc: a\nd: a\n");
    EXPECT_THAT(cyclic.cycle(), ElementsAre("a", "b", "c", "a"));
    // In order: no colon, a folder listed twice, no folder before the colon, and a dependency that
    // is not listed.
    for (const char* bad : {"a b\n", "a:\na: b\n", ": b\n", "a: nowhere\n"}) {
        EXPECT_THROW(LayerRules::parse(bad), std::runtime_error) << bad;
    }
}

TEST(IncludeScan, AWrongWayIncludeIsNamedByFileAndLine) {
    testsupport::TempDir root;
    writeFile(root / "base/Text.h", "#pragma once\n");
    writeFile(root / "app/lib/Job.h", "#pragma once\n#include \"base/Text.h\"\n");
    writeFile(root / "app/ui/View.cpp", "#include \"app/lib/Job.h\"\n#include <vector>\n");
    // Planted: the library reaches up into the window.
    writeFile(root / "app/lib/Job.cpp",
              "#include \"app/lib/Job.h\"\n\n  #  include \"app/ui/View.h\"  // up\n"
              "#include \"lame/lame.h\"\n");
    writeFile(root / "plugin/P.cpp", "#include \"app/lib/abi/Record.h\"\n");
    // This one must show up neither as a violation nor as unplaced, so the scan has to pass over
    // the build folder.
    writeFile(root / "build/gen/Wrong.cpp", "#include \"app/main/Main.h\"\n");
    writeFile(root / "notes/Loose.cpp", "#include \"app/main/Main.h\"\n");

    const auto result = scanIncludes(root.path(), LayerRules::parse(kTable));
    ASSERT_EQ(result.violations.size(), 1U);
    const Include& v = result.violations[0];
    EXPECT_EQ(v.file, "app/lib/Job.cpp");
    // The blank line counts, and the spaces around `#` must not hide the directive.
    EXPECT_EQ(v.line, 3);
    EXPECT_EQ(v.included, "app/ui/View.h");
    EXPECT_EQ(v.fromUnit, "app/lib");
    EXPECT_EQ(v.toUnit, "app/ui");
    // The edge to base comes from Job.h and the one to app/ui from Job.cpp. Job.cpp's include from
    // its own folder adds no edge, nor does the one of lame.
    EXPECT_THAT(result.edges.at("app/lib"), ElementsAre("app/ui", "base"));
    EXPECT_THAT(result.edges.at("plugin"), ElementsAre("app/lib/abi"));
    EXPECT_THAT(result.unplaced, ElementsAre("notes/Loose.cpp"));
}

// Every include here is one the table allows, yet the top-level folders `app` and `kit` can
// come to include each other; `base/fs` and `base/ini` can only by a wrong-way include.
constexpr const char* kNestedTable = R"(base:
base/fs:
base/ini: base/fs
app:
app/abi:
app/core: app/abi base
app/ui: app/core kit
kit: app/abi base
kit/widgets: base
)";

// Runs the same tree three times, each with other files planted in it. Unchanged, its includes run
// one way only. Theme.cpp closes a ring that shows only once app/ui, kit/widgets and app/abi are
// taken as `app` and `kit`; File.cpp closes one that vanishes at that depth, where both its
// folders are `base`.
TEST(IncludeCycles, FoldersThatIncludeEachOtherAreNamedWithTheIncludesAtAnyListedDepth) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> planted;
        std::vector<std::string> folders;
        std::vector<std::string> includes;  // file:line along the cycle
    };
    const Case cases[] = {
        {"one way only", {}, {}, {}},
        {"top-level folders",
         {{"kit/Theme.cpp", "#include <map>\n#include \"app/abi/Record.h\"\n"}},
         {"app", "kit", "app"},
         {"app/ui/View.cpp:2", "kit/Theme.cpp:2"}},
        {"second-level folders",
         {{"base/fs/File.cpp", "#include \"base/fs/File.h\"\n#include \"base/ini/Ini.h\"\n"}},
         {"base/fs", "base/ini", "base/fs"},
         {"base/fs/File.cpp:2", "base/ini/Ini.cpp:1"}},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case keeps one case's planted file out of the next.
        testsupport::TempDir root;
        writeFile(root / "base/fs/File.h", "#pragma once\n");
        writeFile(root / "base/ini/Ini.cpp", "#include \"base/fs/File.h\"\n");
        writeFile(root / "app/core/Job.cpp", "#include \"app/abi/Record.h\"\n");
        writeFile(root / "app/ui/View.cpp",
                  "#include \"app/core/Job.h\"\n#include \"kit/widgets/Button.h\"\n");
        writeFile(root / "kit/widgets/Button.cpp", "#include \"base/fs/File.h\"\n");
        for (const auto& [file, text] : c.planted) {
            writeFile(root / file, text);
        }
        const auto rules = LayerRules::parse(kNestedTable);
        // The table itself has no cycle, so whatever is found below comes from the includes.
        ASSERT_TRUE(rules.cycle().empty());
        const auto cycles = includeCycles(rules, scanIncludes(root.path(), rules).crossings);
        if (c.folders.empty()) {
            EXPECT_TRUE(cycles.empty()) << c.name;
            continue;
        }
        // An assertion, not an expectation, because cycles[0] is read next.
        ASSERT_EQ(cycles.size(), 1U) << c.name;
        EXPECT_EQ(cycles[0].folders, c.folders) << c.name;
        std::vector<std::string> includes;
        // Include i leads from folder i to folder i + 1, so there is one include fewer than
        // folders.
        for (const auto& include : cycles[0].includes) {
            includes.push_back(include.file + ':' + std::to_string(include.line));
        }
        EXPECT_EQ(includes, c.includes) << c.name;
    }
}

}  // namespace
}  // namespace layercheck
