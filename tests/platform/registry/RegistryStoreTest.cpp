/*
 * Checks RegistryStore through its calls and through the text file behind it, with most tests
 * working in a temporary folder of their own. Several write through one store and read through a
 * second one on the same path, so that the answer has to come from disk. Others plant file text by
 * hand, or read the raw text back, to pin down what loading tolerates and what a rewrite keeps.
 * Two tests reach outside the store object: one changes XDG_CONFIG_HOME and puts it back, and one
 * forks two writers onto a single file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

constexpr const char* kShellMenu = "*\\shellex\\ContextMenuHandlers\\RudaZevizConvertMenu";

TEST(RegistryStore, ValuesSurviveInTheFile) {
    testsupport::TempDir dir;
    // Nothing here creates the Sonoxa folder, so the first setValue has to make it before it can
    // write the file.
    const auto file = dir / "Sonoxa" / "registry";
    {
        // The inner scope destroys this store before `reopened` is built, so the values checked
        // below can only have come from the file.
        RegistryStore store(file);
        ASSERT_TRUE(store.setValue(kShellMenu, "", "{5C0E91A7-3D24-4B6F-A8E3-07F2C4D9B135}"));
        ASSERT_TRUE(store.setValue("acufile\\Shell\\Open\\Command", "", "/opt/app/Sonoxa %1"));
        ASSERT_TRUE(store.setValue(".acu", "", "acufile"));
        // Quotes, a backslash, a newline and a carriage return would break a one-line quoted
        // value, so they must be escaped on writing and restored on reading.
        ASSERT_TRUE(store.setValue(".acu", "Content Type", "text/\"acu\"\\x\nnext line\r"));
        // An empty value is still a value: it must read back as "", while a name that was not set
        // gives nullopt.
        ASSERT_TRUE(store.setValue("acufile\\DefaultIcon", "", ""));
    }
    const RegistryStore reopened(file);
    EXPECT_EQ(reopened.value(kShellMenu, ""), "{5C0E91A7-3D24-4B6F-A8E3-07F2C4D9B135}");
    EXPECT_EQ(reopened.value("acufile\\shell\\open\\command", ""), "/opt/app/Sonoxa %1");
    EXPECT_EQ(reopened.value(".ACU", "content type"), "text/\"acu\"\\x\nnext line\r");
    EXPECT_EQ(reopened.value("AcuFile\\DefaultIcon", ""), "");
    EXPECT_EQ(reopened.value(".acu", "missing"), std::nullopt);
    EXPECT_EQ(reopened.value("acufile", ""), std::nullopt) << "a key made on the way is empty";
}

TEST(RegistryStore, KeysAreCaseBlindAndKeepTheirFirstSpelling) {
    testsupport::TempDir dir;
    RegistryStore store(dir / "registry");
    ASSERT_TRUE(store.createKey("Software\\Vevezovi\\Sonoxa\\Preferences\\"));
    // A different spelling has to find the key made above. If it made a second one, the subkey
    // lists below would show both spellings.
    ASSERT_TRUE(store.setValue("SOFTWARE\\vevezovi\\sonoxa\\preferences\\DT_Codecs", "", "c/"));
    ASSERT_TRUE(store.setValue("software\\Vevezovi\\Sonoxa\\Preferences\\DT_Common", "", "m/"));
    EXPECT_TRUE(store.keyExists("software\\VEVEZOVI"));
    // Leading, doubled and trailing separators are dropped, so this is the same path as
    // Software\Vevezovi.
    EXPECT_TRUE(store.keyExists("\\Software\\\\Vevezovi\\"));
    // The empty path means the root, which exists without being created; createKey refuses that
    // same path.
    EXPECT_TRUE(store.keyExists(""));
    EXPECT_FALSE(store.keyExists("Software\\Vevezov"));
    EXPECT_THAT(store.subkeys("software\\vevezovi\\sonoxa\\PREFERENCES"),
                ElementsAre("DT_Codecs", "DT_Common"));
    EXPECT_THAT(store.subkeys(""), ElementsAre("Software"));
    EXPECT_THAT(store.subkeys("Nowhere"), ElementsAre());
}

TEST(RegistryStore, ValuesAreReplacedAndDeleted) {
    testsupport::TempDir dir;
    RegistryStore store(dir / "registry");
    ASSERT_TRUE(store.setValue(".acu", "", "acufile"));
    ASSERT_TRUE(store.setValue(".acu", "Name", "one"));
    ASSERT_TRUE(store.setValue(".ACU", "NAME", "two"));
    EXPECT_EQ(store.value(".acu", "name"), "two");
    EXPECT_TRUE(store.deleteValue(".acu", "name"));
    // The first call removed the value, so false here means that nothing was there to delete.
    EXPECT_FALSE(store.deleteValue(".acu", "name"));
    EXPECT_FALSE(store.deleteValue(".none", ""));
    EXPECT_EQ(store.value(".acu", "name"), std::nullopt);
    EXPECT_EQ(store.value(".acu", ""), "acufile");
}

TEST(RegistryStore, BadPathsAndUnwritableStoresFail) {
    testsupport::TempDir dir;
    RegistryStore store(dir / "registry");
    EXPECT_FALSE(store.createKey(""));
    // A lone separator reduces to the empty path, so it is refused like the root above.
    EXPECT_FALSE(store.setValue("\\", "", "v"));
    // The file is read line by line, so a newline inside a key would cut its header in two.
    EXPECT_FALSE(store.createKey("bad\nkey"));
    EXPECT_FALSE(store.keyExists("bad\nkey"));
    std::ofstream(dir / "plain") << "x";
    // `plain` is a regular file, so no folder can stand at that place and the write must fail. The
    // failed key must not show up in memory either.
    RegistryStore blocked(dir / "plain" / "registry");
    EXPECT_FALSE(blocked.createKey(".acu"));
    EXPECT_FALSE(blocked.keyExists(".acu"));
}

TEST(RegistryStore, DamagedLinesAreSkipped) {
    testsupport::TempDir dir;
    // Planted in order: a value before the first header, a good key with CRLF endings, two values
    // with broken quoting, an empty header, and a header with a tab in it. Only .acu and its
    // default value may come through.
    std::ofstream(dir / "registry")
        << "\"orphan\"=\"x\"\n[.acu]\r\n@=\"acufile\"\r\n"
        << "\"broken=\"x\"\n\"unclosed\"=\"x\n[]\n[\tbad]\n\"a\"=\"b\"\n";
    const RegistryStore store(dir / "registry");
    EXPECT_EQ(store.value(".acu", ""), "acufile");
    EXPECT_EQ(store.value(".acu", "unclosed"), std::nullopt);
    EXPECT_EQ(store.value(".acu", "a"), std::nullopt) << "after a bad header, values go nowhere";
    EXPECT_THAT(store.subkeys(""), ElementsAre(".acu"));
}

// A write once dropped every comment and line it did not understand.
TEST(RegistryStore, AWriteKeepsCommentsAndLinesItDoesNotUnderstand) {
    testsupport::TempDir dir;
    std::ofstream(dir / "registry") << "; my notes\n\"orphan\"=\"x\"\n[.acu]\n@=\"acufile\"\n"
                                    << "; why .acu\nFutureValue:dword=1\n";
    RegistryStore store(dir / "registry");
    ASSERT_TRUE(store.setValue(".acu", "Content Type", "text/plain"));
    ASSERT_TRUE(store.setValue("acufile", "", "list"));
    const std::string text = readFileContents(dir / "registry").value_or("");
    for (const char* line : {"; my notes\n", "\"orphan\"=\"x\"\n", "; why .acu\n",
                             "FutureValue:dword=1\n", "@=\"acufile\"\n", "[acufile]\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    // Kept under their key, and not doubled by later writes.
    EXPECT_LT(text.find("[.acu]"), text.find("; why .acu"));
    ASSERT_TRUE(store.setValue("acufile", "", "list 2"));
    const std::string second = readFileContents(dir / "registry").value_or("");
    // The first and last positions agree only if the text does not occur twice, so a rewrite that
    // added its kept lines again would fail here.
    EXPECT_EQ(second.find("; my notes"), second.rfind("; my notes"));
    EXPECT_EQ(second.find("HKEY_CLASSES_ROOT"), second.rfind("HKEY_CLASSES_ROOT"));
}

TEST(RegistryStore, DefaultFileFollowsXdgConfigHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may invalidate the text getenv pointed to. The pointer itself
    // is used later only to tell whether the variable was set.
    const std::string saved = savedXdg != nullptr ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", "/cfg/home", 1);
    EXPECT_EQ(RegistryStore::defaultFile(), "/cfg/home/Sonoxa/registry");
    // A relative XDG_CONFIG_HOME is ignored, and the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(RegistryStore::defaultFile(),
              std::filesystem::path(std::getenv("HOME")) / ".config/Sonoxa/registry");
    if (savedXdg != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(RegistryStore, TwoProcessesWritingAtOnceKeepEachOthersKeys) {
    testsupport::TempDir dir;
    const auto file = dir / "registry";
    constexpr int kKeysEach = 60;
    std::vector<pid_t> children;
    for (const char* writer : {"first", "second"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RegistryStore store(file);
            bool ok = true;
            for (int i = 0; i < kKeysEach; ++i) {
                // setValue stands before `&& ok`, so the remaining writes are still tried after
                // one has failed.
                ok = store.setValue(std::string(writer) + "\\" + std::to_string(i), "", writer) &&
                     ok;
            }
            // _exit ends the child on the spot: it does not return into gtest, and its copy of
            // `dir` is not destroyed while the parent and the other writer still use the folder.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const RegistryStore store(file);
    for (const char* writer : {"first", "second"}) {
        // A writer that saved its own view of the file without taking in the other's keys would
        // leave fewer than 60 here.
        EXPECT_EQ(store.subkeys(writer).size(), static_cast<std::size_t>(kKeysEach)) << writer;
        EXPECT_EQ(store.value(std::string(writer) + "\\17", ""), writer);
    }
}

}  // namespace
}  // namespace platform
