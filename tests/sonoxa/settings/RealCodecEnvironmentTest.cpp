/*
 * Runs RealCodecEnvironment against a ConverterInstall and checks what it leaves in the registry,
 * the ini file, the system folder and the process. SetupRealCodecs takes one of two paths: with no
 * stored REALPATH it does the first-run work and then loads the libraries, and with one it just
 * hands the path over and loads. The loaded libraries are the witnesses: trevlaPath shows what was
 * handed over, tesmoraPluginCount how many plug-ins were registered. The tests declare the install
 * before the environment, so the environment is destroyed first, while the install still exists.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/DynamicLibrary.h"
#include "platform/fs/StaleTemporaries.h"
#include "sonoxa/settings/RealCodecEnvironment.h"
#include "tests/sonoxa/settings/ConverterInstall.h"
#include "tests/support/MediaFixtures.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::RealCodecEnvironment;
using testsupport::ConverterInstall;
using testsupport::isLoaded;

// Serves as the expected REALPATH, as the path handed to Trevla and as the parent of the
// Preferences subkeys. It has no trailing backslash, so folderValue adds the separator itself.
const std::string kKey = "Software\\Vevezovi\\Sonoxa";

// An absent value comes back as "<missing>", so a comparison fails with readable text instead of
// reading an empty optional.
std::string folderValue(ConverterInstall& install, const char* subkey) {
    return install.registry().value(kKey + "\\Preferences\\" + subkey, "").value_or("<missing>");
}

TEST(RealCodecEnvironment, FirstRunNamesTheFoldersInstallsTheRuntimeAndLoads) {
    ConverterInstall install;
    RealCodecEnvironment real(install.folders());
    real.SetupRealCodecs(install.registry());

    // A first run writes the key to both sections. The CONFIG_INFO entry alone is enough to make a
    // later start skip the first-run work, as the later-starts test shows by writing just that
    // one.
    EXPECT_EQ(install.iniValue("INSTALL", "REALPATH"), kKey);
    EXPECT_EQ(install.iniValue("CONFIG_INFO", "REALPATH"), kKey);
    const std::string app = install.app().string();
    EXPECT_EQ(folderValue(install, "DT_Codecs"), app + "/CODECS/");
    EXPECT_EQ(folderValue(install, "DT_Common"), app + "/COMMON/");
    EXPECT_EQ(folderValue(install, "DT_Plugins"), app + "/PLUGINS/");
    const auto installed = install.folders().systemFolder / "PNCRT.so";
    ASSERT_TRUE(fs::exists(installed));
    EXPECT_EQ(testsupport::readFileBytes(installed),
              testsupport::readFileBytes(install.app() / "windows/System/PNCRT.so"));
    EXPECT_EQ(std::distance(fs::directory_iterator(installed.parent_path()), {}), 1)
        << "no partial copy is left beside it";
    EXPECT_EQ(install.trevlaPath(), kKey);
    // The one plug-in comes from CODEC/GorvixReal.so; with that file removed the count is 0, as
    // the table of missing libraries shows.
    EXPECT_EQ(install.tesmoraPluginCount(), 1);
}

// A first start killed between the runtime's copy and its link left the copy for good.
TEST(RealCodecEnvironment, WhatAKilledFirstStartLeftIsClearedByTheNext) {
    ConverterInstall install;
    // The child ends at once and waitpid reaps it, which leaves a process id whose owner is gone.
    // Without the wait the child would stay a zombie, and its id would still count as a live
    // process.
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const fs::path system = install.folders().systemFolder;
    fs::create_directories(system);
    // The name is built by the production function from the dead process's id, so the file looks
    // like a copy that process began and never finished.
    const fs::path left = system / platform::temporaryNameFor("PNCRT.so", gone, 0);
    testsupport::writeFileBytes(left, {1, 2, 3});
    RealCodecEnvironment real(install.folders());
    real.SetupRealCodecs(install.registry());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(std::distance(fs::directory_iterator(system), {}), 1);
}

// A stored REALPATH loses one trailing backslash; the registry, the ini file and the system
// folder are not touched.
TEST(RealCodecEnvironment, LaterStartsOnlyHandOverThePathAndLoad) {
    // The third row shows that just one backslash is taken: the stored text is "Other" with two,
    // and the text handed over keeps one. The second row has none to lose and passes unchanged.
    const struct {
        const char* stored;
        const char* handedOver;
    } cases[] = {
        {"Software\\Vevezovi\\Sonoxa\\", "Software\\Vevezovi\\Sonoxa"},
        {"Software\\Vevezovi\\Sonoxa", "Software\\Vevezovi\\Sonoxa"},
        {"Other\\\\", "Other\\"},
    };
    for (const auto& c : cases) {
        ConverterInstall install;
        install.writeIni(std::string("[CONFIG_INFO]\r\nREALPATH=") + c.stored + "\r\n");
        // The whole text is kept, so even a rewrite that stores the same value in another layout
        // would be noticed.
        const auto before = install.iniText();
        RealCodecEnvironment real(install.folders());
        real.SetupRealCodecs(install.registry());

        EXPECT_EQ(install.trevlaPath(), c.handedOver) << c.stored;
        EXPECT_EQ(install.tesmoraPluginCount(), 1) << c.stored;
        EXPECT_EQ(install.iniText(), before) << c.stored;
        // A missing registry file shows that nothing was stored, and a missing system folder that
        // no copy of the runtime was begun.
        EXPECT_FALSE(fs::exists(install.registryFile())) << c.stored;
        EXPECT_FALSE(fs::exists(install.folders().systemFolder)) << c.stored;
    }
}

TEST(RealCodecEnvironment, RuntimeAlreadyInTheSystemFolderIsLeftAsItIs) {
    // The second spelling checks that the name is matched without regard to case. On a
    // case-sensitive file system an exact lookup would miss pncrt.SO and copy PNCRT.so beside it,
    // and the count below would be 2.
    for (const char* present : {"PNCRT.so", "pncrt.SO"}) {
        ConverterInstall install;
        const auto mine = install.folders().systemFolder / present;
        fs::create_directories(mine.parent_path());
        testsupport::writeFileBytes(mine, {'m', 'i', 'n', 'e'});
        RealCodecEnvironment real(install.folders());
        real.SetupRealCodecs(install.registry());

        EXPECT_EQ(testsupport::readFileBytes(mine),
                  (std::vector<std::uint8_t>{'m', 'i', 'n', 'e'}));
        EXPECT_EQ(std::distance(fs::directory_iterator(mine.parent_path()), {}), 1) << present;
        // Having nothing to copy does not stop the first run: REALPATH is still recorded.
        EXPECT_EQ(install.iniValue("CONFIG_INFO", "REALPATH"), kKey);
    }
}

TEST(RealCodecEnvironment, RegistryFailureLeavesTheFirstRunForTheNextStart) {
    ConverterInstall install;
    install.breakRegistry();
    RealCodecEnvironment real(install.folders());
    real.SetupRealCodecs(install.registry());

    // With REALPATH unwritten in both sections, the next start finds no stored path and takes the
    // first-run path again. Loading does not depend on this, so the plug-in is still counted
    // below.
    EXPECT_EQ(install.iniValue("CONFIG_INFO", "REALPATH"), "<none>");
    EXPECT_EQ(install.iniValue("INSTALL", "REALPATH"), "<none>");
    EXPECT_FALSE(fs::exists(install.folders().systemFolder));
    EXPECT_EQ(install.trevlaPath(), "");
    EXPECT_EQ(install.tesmoraPluginCount(), 1);
}

// Each missing or unusable library costs only itself; the rest is set up as usual.
TEST(RealCodecEnvironment, MissingOrUnusableLibrariesAreSilent) {
    // The plug-in count follows the dependency between the libraries: without Trevla or the
    // runtime it stays 1, without a usable wrapper TESMORA is there but holds 0, and without a
    // usable TESMORA there is nothing to ask, hence -1.
    const struct {
        const char* name;
        std::vector<std::uint8_t> replacement;  // empty: removed
        int plugins;                            // -1: TESMORA itself is gone
    } cases[] = {
        {"Trevla.so", {}, 1},
        {"TESMORA.so", {}, -1},
        {"TESMORA.so", {'n', 'o', 't'}, -1},
        {"CODEC/GorvixReal.so", {}, 0},
        {"CODEC/GorvixReal.so", {'n', 'o', 't'}, 0},
        {"windows/System/PNCRT.so", {}, 1},
    };
    for (const auto& c : cases) {
        ConverterInstall install;
        const auto file = install.app() / c.name;
        fs::remove(file);
        if (!c.replacement.empty()) {
            // These bytes have no library header, so the file exists but the loader rejects it.
            // That is a different failure from a file that is not found.
            testsupport::writeFileBytes(file, c.replacement);
        }
        RealCodecEnvironment real(install.folders());
        real.SetupRealCodecs(install.registry());

        EXPECT_EQ(install.tesmoraPluginCount(), c.plugins) << c.name;
        EXPECT_EQ(install.iniValue("CONFIG_INFO", "REALPATH"), kKey) << c.name;
        // The expected values are taken from the files on disk, so one set of checks serves the
        // whole table: just the first row lacks Trevla and just the last lacks the runtime.
        EXPECT_EQ(install.trevlaPath(),
                  fs::exists(install.app() / "Trevla.so") ? kKey : "<no Trevla>")
            << c.name;
        EXPECT_EQ(fs::exists(install.folders().systemFolder / "PNCRT.so"),
                  fs::exists(install.app() / "windows/System/PNCRT.so"))
            << c.name;
    }
}

TEST(RealCodecEnvironment, WrapperWithoutItsEntryIsFreedAndNotRegistered) {
    ConverterInstall install;
    // A real library, but not a wrapper: it lacks CreatePlayerPlugins.
    fs::copy_file(install.app() / "Trevla.so", install.app() / "CODEC/NotAWrapper.so");
    RealCodecEnvironment real(install.folders());
    // Called without SetupRealCodecs before it: LoadRealPlugins brings in TESMORA by itself.
    // TESMORA stays loaded even though the library offered to it is turned down and freed.
    real.LoadRealPlugins(install.app() / "CODEC/NotAWrapper.so");

    EXPECT_EQ(install.tesmoraPluginCount(), 0);
    EXPECT_FALSE(isLoaded(install.app() / "CODEC/NotAWrapper.so"));
    EXPECT_TRUE(isLoaded(install.app() / "TESMORA.so"));
}

TEST(RealCodecEnvironment, TeardownReleasesThePluginsAndFreesTheLibraries) {
    ConverterInstall install;
    const auto secondWrapper = install.app() / "CODEC/Second.so";
    fs::copy_file(install.app() / "CODEC/GorvixReal.so", secondWrapper);
    RealCodecEnvironment real(install.folders());
    real.SetupRealCodecs(install.registry());
    // Adds to what setup registered: one plug-in from GorvixReal.so and one from its copy make the
    // 2 asserted below.
    real.LoadRealPlugins(secondWrapper);
    {
        // This extra handle keeps TESMORA in the process after the environment lets go of it, so
        // the count can still be read. The block ends the handle before the check that TESMORA is
        // really gone.
        platform::DynamicLibrary tesmora(install.app() / "TESMORA.so");  // outlives teardown
        ASSERT_EQ(install.tesmoraPluginCount(), 2);
        real.TeardownRealCodecs();
        EXPECT_EQ(install.tesmoraPluginCount(), 0) << "code 67 was not called";
        EXPECT_FALSE(isLoaded(install.app() / "CODEC/GorvixReal.so"));
        EXPECT_FALSE(isLoaded(secondWrapper));
    }
    EXPECT_FALSE(isLoaded(install.app() / "TESMORA.so"));
    EXPECT_TRUE(isLoaded(install.app() / "Trevla.so")) << "the hook stays for the run";
    real.TeardownRealCodecs();  // a second time does nothing
    // Teardown is not final: the same object can load again, and just this one wrapper is counted
    // because setup is not repeated.
    real.LoadRealPlugins(secondWrapper);
    EXPECT_EQ(install.tesmoraPluginCount(), 1) << "the registry is loaded afresh";
}

TEST(RealCodecEnvironment, DestructionTearsDownWhatIsLeft) {
    ConverterInstall install;
    // Declared outside the inner block, so TESMORA can still report its count once the environment
    // has been destroyed.
    platform::DynamicLibrary tesmora(install.app() / "TESMORA.so");
    {
        RealCodecEnvironment real(install.folders());
        real.SetupRealCodecs(install.registry());
        ASSERT_EQ(install.tesmoraPluginCount(), 1);
    }
    EXPECT_EQ(install.tesmoraPluginCount(), 0);
    EXPECT_FALSE(isLoaded(install.app() / "CODEC/GorvixReal.so"));
    // Destruction goes further than TeardownRealCodecs, which leaves Trevla loaded.
    EXPECT_FALSE(isLoaded(install.app() / "Trevla.so"));
}

}  // namespace
