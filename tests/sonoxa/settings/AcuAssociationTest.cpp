/*
 * Registers the ACU file type in a scratch home and checks what the registry, the desktop's
 * databases and the user's default list then say. The fixture redirects the XDG variables, takes
 * the places from them and wraps the tool runner, so each tool is noted and then really run. The
 * tests call RegisterAcuType, some of them repeatedly with changed files or paths between the
 * calls, and read the result back through files, xdg-mime and Qt. The last test needs none of this
 * and only looks at the desktop entry's text.
 */
#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/process/Process.h"
#include "sonoxa/settings/AcuAssociation.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A scratch XDG home for the desktop's databases and the registry store; the tools run for real.
class AcuAssociation : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string because the setenv calls below may invalidate the pointer. An
            // unset variable is kept as nullopt, so TearDown can unset it again.
            saved_.emplace_back(
                name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        // Must come after the two setenv calls, so that the places lie in the scratch home and not
        // in the user's own.
        places_ = sonoxa::userAcuAssociationPlaces();
        // Keeps the real runner under another name: calling places_.runTool from inside its
        // replacement would recurse without end.
        const auto run = places_.runTool;
        places_.runTool = [this, run](const std::string& tool, const fs::path& folder) {
            toolsRun_.push_back(tool);
            run(tool, folder);
        };
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }
    // A missing file reads as empty text, so a search in it finds nothing and the test fails on
    // its expectation.
    std::string read(const fs::path& file) {
        return platform::readFileContents(file).value_or(std::string());
    }
    // Starts the tool directly, not through places_.runTool, so these queries do not appear in
    // toolsRun_.
    platform::ProcessOutput run(const std::string& tool, std::vector<std::string> arguments) {
        return platform::runCapturingOutput(
            {fs::path("/usr/bin") / tool, std::move(arguments), {}});
    }

    testsupport::TempDir home_;
    // Built from home_, which therefore has to be declared before it.
    platform::RegistryStore registry_{home_ / "registry"};
    sonoxa::AcuAssociationPlaces places_;
    std::vector<std::string> toolsRun_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AcuAssociation, TheDesktopTypesAcuFilesAndOpensThemWithTheConverter) {
    const fs::path exe = "/opt/my apps/Dav2idi/Sonoxa";
    sonoxa::RegisterAcuType(exe, registry_, places_);

    // The path holds a blank, so it is quoted; "%1" has its own quotes for the same reason. Both
    // shell verbs carry this one command.
    const std::string command = "\"/opt/my apps/Dav2idi/Sonoxa\" \"%1\"";
    EXPECT_EQ(registry_.value("acufile", ""), "Vevezovi ACU filelist");
    EXPECT_EQ(registry_.value("acufile\\DefaultIcon", ""), exe.string() + ",-123");
    EXPECT_EQ(registry_.value("acufile\\Shell\\Open\\Command", ""), command);
    EXPECT_EQ(registry_.value("acufile\\Shell\\ACU\\Command", ""), command);
    EXPECT_EQ(registry_.value(".acu", ""), "acufile");

    const fs::path entry = home_ / "data" / "applications" / "sonoxa.desktop";
    // %F stands outside the quotes, since the desktop entry format does not allow field codes
    // inside a quoted argument.
    EXPECT_NE(read(entry).find("Exec=\"/opt/my apps/Dav2idi/Sonoxa\" %F\n"), std::string::npos);
    const auto validated = run("desktop-file-validate", {entry.string()});
    EXPECT_EQ(validated.exitCode, 0) << validated.text;
    const auto query = run("xdg-mime", {"query", "default", sonoxa::kAcuMimeType});
    EXPECT_EQ(query.text, "sonoxa.desktop\n");

    // Named either way, or by its first bytes alone.
    const QMimeDatabase types;
    // MatchExtension looks at the name only, so the file need not exist.
    EXPECT_EQ(types.mimeTypeForFile(QStringLiteral("x.acu"), QMimeDatabase::MatchExtension).name(),
              QLatin1String(sonoxa::kAcuMimeType));
    EXPECT_EQ(types.mimeTypeForFile(QStringLiteral("X.ACU"), QMimeDatabase::MatchExtension).name(),
              QLatin1String(sonoxa::kAcuMimeType));
    EXPECT_EQ(types.mimeTypeForData(QByteArray("!ACU\r\n[Song0]\r\n")).name(),
              QLatin1String(sonoxa::kAcuMimeType));
    // The type is made known before the entry that refers to it, and each tool runs just once.
    EXPECT_EQ(toolsRun_,
              (std::vector<std::string>{"update-mime-database", "update-desktop-database"}));
}

TEST_F(AcuAssociation, AnotherStartChangesNothingAndAMovedFolderIsFollowedByBoth) {
    const fs::path exe = "/opt/one/Dav2idi/Sonoxa";
    sonoxa::RegisterAcuType(exe, registry_, places_);
    const fs::path entry = home_ / "data" / "applications" / "sonoxa.desktop";
    // Compared after the second start: an equal time shows that the entry was not even rewritten
    // with the same text.
    const auto written = fs::last_write_time(entry);
    toolsRun_.clear();
    sonoxa::RegisterAcuType(exe, registry_, places_);
    EXPECT_TRUE(toolsRun_.empty());
    EXPECT_EQ(fs::last_write_time(entry), written);

    // The folder moved: the registry and the desktop entry both name the new place.
    sonoxa::RegisterAcuType("/opt/two/Sonoxa", registry_, places_);
    // The MIME tool does not run again: the move changes the path in the desktop entry, not the
    // type.
    EXPECT_EQ(toolsRun_, std::vector<std::string>{"update-desktop-database"});
    EXPECT_EQ(registry_.value("acufile\\Shell\\Open\\Command", ""), "\"/opt/two/Sonoxa\" \"%1\"");
    EXPECT_NE(read(entry).find("Exec=\"/opt/two/Sonoxa\" %F\n"), std::string::npos);
}

// A kill between publishing our files and running the desktop's tools once left its databases
// without our type and entry for good: later starts saw the files unchanged.
TEST_F(AcuAssociation, ADatabaseLeftStaleByAKillIsMendedByTheNextStart) {
    const fs::path exe = "/opt/one/Dav2idi/Sonoxa";
    sonoxa::RegisterAcuType(exe, registry_, places_);
    // Only what the tools generate is removed; the files they read stay as the first start wrote
    // them. Finding those unchanged is therefore not enough for the next start to skip the tools.
    fs::remove(home_ / "data" / "mime" / "types");
    fs::remove(home_ / "data" / "mime" / "mime.cache");
    fs::remove(home_ / "data" / "applications" / "mimeinfo.cache");
    toolsRun_.clear();
    sonoxa::RegisterAcuType(exe, registry_, places_);
    EXPECT_EQ(toolsRun_,
              (std::vector<std::string>{"update-mime-database", "update-desktop-database"}));
    const auto query = run("xdg-mime", {"query", "default", sonoxa::kAcuMimeType});
    EXPECT_EQ(query.text, "sonoxa.desktop\n");
    EXPECT_NE(read(home_ / "data" / "applications" / "mimeinfo.cache").find("sonoxa.desktop"),
              std::string::npos);
}

// A default added to another program's LF file once ended in CR LF.
TEST_F(AcuAssociation, TheDefaultJoinsTheUsersListInItsOwnLineEnds) {
    // An ofstream does not create folders, so without this the list would silently not be written.
    fs::create_directories(home_ / "config");
    std::ofstream(home_ / "config" / "mimeapps.list") << "[Default Applications]\n"
                                                      << "text/plain=editor.desktop\n";
    sonoxa::RegisterAcuType("/opt/Sonoxa", registry_, places_);
    // The whole file is compared, so the user's lines must survive and the new one must end in a
    // bare LF.
    EXPECT_EQ(read(home_ / "config" / "mimeapps.list"),
              std::string("[Default Applications]\ntext/plain=editor.desktop\n") +
                  sonoxa::kAcuMimeType + "=sonoxa.desktop\n");
}

TEST_F(AcuAssociation, TheUsersOwnDefaultIsKept) {
    fs::create_directories(home_ / "config");
    std::ofstream(home_ / "config" / "mimeapps.list") << "[Default Applications]\n"
                                                      << sonoxa::kAcuMimeType << "=other.desktop\n";
    sonoxa::RegisterAcuType("/opt/Sonoxa", registry_, places_);
    EXPECT_EQ(platform::getPrivateProfileString("Default Applications", sonoxa::kAcuMimeType, "",
                                                260, home_ / "config" / "mimeapps.list"),
              "other.desktop");
}

// Two layers of escaping add up. Quoting puts a backslash before each of ", $, ` and \, and the
// entry's string format then doubles every backslash: a quote ends up as \\" and a single
// backslash as four. A percent sign is doubled so that it is not read as a field code.
TEST(AcuDesktopEntry, ExecQuotesWhatTheDesktopWouldOtherwiseSplitOrExpand) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/a b/Sonoxa", "Exec=\"/a b/Sonoxa\" %F\n"},
        {"/100%/Sonoxa", "Exec=\"/100%%/Sonoxa\" %F\n"},
        {"/q\"$`/Sonoxa", "Exec=\"/q\\\\\"\\\\$\\\\`/Sonoxa\" %F\n"},
        {"/back\\slash/Sonoxa", "Exec=\"/back\\\\\\\\slash/Sonoxa\" %F\n"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(sonoxa::sonoxaDesktopEntry(c.path).find(c.exec), std::string::npos) << c.path;
    }
}

}  // namespace
