/*
 * Checks how the converter's preferences are loaded from its settings file, with defaults, limits
 * and home folder expansion, and what the load does besides reading: it makes output folders, sets
 * the shell menu key in the registry and writes to the settings file. Each test builds a
 * ConverterInstall, usually writes a [PREFERENCE] section, loads, and compares the fields. HOME
 * and XDG_DATA_HOME belong to the whole process, so these tests cannot run side by side in
 * threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sonoxa/settings/LoadPreferences.h"
#include "sonoxa/settings/ShellMenu.h"
#include "tests/sonoxa/settings/ConverterInstall.h"
#include "tests/support/MediaFixtures.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::Preferences;
using sonoxa::TargetType;
using testsupport::ConverterInstall;

constexpr TargetType kTargets[] = {TargetType::Mp3, TargetType::Wav, TargetType::Wma,
                                   TargetType::Ra, TargetType::Dac};

// The codec environment lives only for this call; the preferences are returned by value and
// outlive it.
Preferences load(ConverterInstall& install) {
    sonoxa::RealCodecEnvironment real(install.folders());
    return sonoxa::LoadPreferences(install.folders(), install.registry(), real);
}

// Replaces the whole settings file, so nothing from an earlier call on the same install carries
// over, including what a load wrote there.
Preferences loadWith(ConverterInstall& install, const std::string& preferenceLines) {
    install.writeIni("[PREFERENCE]\r\n" + preferenceLines);
    return load(install);
}

// "<missing>" stands for an absent value, since an empty one has its own meaning: the menu is
// turned off.
std::string shellMenuValue(ConverterInstall& install) {
    return install.registry().value(sonoxa::kShellMenuKey, "").value_or("<missing>");
}

// No settings file is written first, so each value here comes from the loader's own defaults.
TEST(LoadPreferences, FirstRunWithoutSettingsTakesEveryDefault) {
    ConverterInstall install;
    const Preferences p = load(install);

    for (const TargetType target : kTargets) {
        EXPECT_EQ(p.outputFolder(target), "");
        EXPECT_EQ(p.formatIndex(target), 4);
    }
    EXPECT_EQ(p.fileNameStyle, 0);
    EXPECT_EQ(p.fixedName, "");
    EXPECT_EQ(p.autoPrefixName, "");
    EXPECT_EQ(p.outputPath, "");
    EXPECT_FALSE(p.isOutputExe);
    EXPECT_TRUE(p.isShellMenu);
    EXPECT_FALSE(p.isAutoPlay);
    EXPECT_FALSE(p.isP4);
    EXPECT_TRUE(p.isMultiThread);
    EXPECT_EQ(p.multiThreadNum, 5);
    EXPECT_TRUE(p.isSearchHd);
    EXPECT_EQ(p.searchFavourFolder, "");
    EXPECT_EQ(p.raAudiences, 18);
    EXPECT_EQ(p.raAudioContent, 1);
    EXPECT_EQ(p.outWmaProfile, "");
    // A folder is made beside the program even though the output folders themselves read as empty.
    EXPECT_TRUE(fs::is_directory(install.app() / "My Musilc"));
    EXPECT_EQ(shellMenuValue(install), "{5C0E91A7-3D24-4B6F-A8E3-07F2C4D9B135}");
    // The load also writes: this key was in no file before it ran.
    EXPECT_EQ(install.iniValue("CONFIG_INFO", "REALPATH"), "Software\\Vevezovi\\Sonoxa");
}

TEST(LoadPreferences, StoredValuesAreReadAndTheirFoldersMade) {
    ConverterInstall install;
    // The test does not create this folder, so the directories found below can only come from the
    // load.
    const auto out = install.root() / "out";
    // The values differ from the defaults, so a key that is not read shows up as a failure. 15, 23
    // and 7 are the last valid indexes of the WAV, MP3 and DAC tables, which have 16, 24 and 8
    // entries.
    const Preferences p = loadWith(
        install,
        "OUTWAVPATH=" + (out / "wav").string() + "\r\nOUTMP3PATH=" + (out / "mp3").string() +
            "\r\nOUTRAPATH=" + (out / "ra").string() + "\r\nOUTWMAPATH=" + (out / "wma").string() +
            "\r\nOUTDACPATH=" + (out / "d a c").string() +
            "\r\nOUTPUTPATH=" + (out / "exe/deeper").string() +
            "\r\nOUTWAVFORMAT=15\r\nOUTMP3FORMAT=23\r\nOUTRAFORMAT=0\r\n"
            "OUTWMAFORMAT=9\r\nOUTDACFORMAT=7\r\nFILENAMESTYLE=2\r\nFIXEDNAME=album\r\n"
            "AUTOPREFINAME=Song\r\nISOUTPUTEXE=1\r\nISAUTOPLAY=1\r\nISP4=1\r\n"
            "ISMULTHREAD=0\r\nMULTHREADNUM=1\r\nISSEARCHHD=0\r\nSEARCHFAVOURFOLDER=" +
            (out / "fav").string() +
            "\r\n"
            "RATAUDIENCES=33\r\nRAADOCONTENT=3\r\nOUTWMAPROFILE=Voice 16k\r\n"
            "EXISTINGTARGET=1\r\n");

    EXPECT_EQ(p.outputFolder(TargetType::Wav), (out / "wav").string());
    EXPECT_EQ(p.outputFolder(TargetType::Mp3), (out / "mp3").string());
    EXPECT_EQ(p.outputFolder(TargetType::Ra), (out / "ra").string());
    EXPECT_EQ(p.outputFolder(TargetType::Wma), (out / "wma").string());
    EXPECT_EQ(p.outputFolder(TargetType::Dac), (out / "d a c").string());
    // "d a c" checks that inner blanks survive, and "exe/deeper" that missing parent folders are
    // made too.
    for (const char* folder : {"wav", "mp3", "ra", "wma", "d a c", "exe/deeper"}) {
        EXPECT_TRUE(fs::is_directory(out / folder)) << folder;
    }
    EXPECT_EQ(p.formatIndex(TargetType::Wav), 15);
    EXPECT_EQ(p.formatIndex(TargetType::Mp3), 23);
    EXPECT_EQ(p.formatIndex(TargetType::Ra), 0);
    EXPECT_EQ(p.formatIndex(TargetType::Wma), 9);
    EXPECT_EQ(p.formatIndex(TargetType::Dac), 7);
    EXPECT_EQ(p.fileNameStyle, 2);
    EXPECT_EQ(p.fixedName, "album");
    EXPECT_EQ(p.autoPrefixName, "Song");
    EXPECT_TRUE(p.isOutputExe);
    EXPECT_TRUE(p.isAutoPlay);
    EXPECT_TRUE(p.isP4);
    EXPECT_FALSE(p.isMultiThread);
    EXPECT_EQ(p.multiThreadNum, 1);
    EXPECT_FALSE(p.isSearchHd);
    EXPECT_EQ(p.searchFavourFolder, (out / "fav").string());
    EXPECT_EQ(p.raAudiences, 33);
    EXPECT_EQ(p.raAudioContent, 3);
    EXPECT_EQ(p.outWmaProfile, "Voice 16k");
    EXPECT_EQ(p.existingTarget, sonoxa::ExistingTarget::Skip);
    EXPECT_FALSE(fs::exists(out / "fav")) << "only output folders are made";
}

TEST(LoadPreferences, ClipMakersWaveFormatsSelectTheirEntries) {
    for (const auto& [stored, entry] : {std::pair{"12", " 352Kbit/s (11025Hz, 16bit, Stereo)"},
                                        std::pair{"13", " 176Kbit/s (11025Hz, 16bit, Mono)"}}) {
        ConverterInstall install;
        const Preferences p = loadWith(install, std::string("OUTWAVFORMAT=") + stored + "\r\n");
        // The stored number is followed through to the text of its entry, so a shift in either the
        // loader or the table is caught.
        EXPECT_STREQ(sonoxa::formatTable(
                         TargetType::Wav)[static_cast<std::size_t>(p.formatIndex(TargetType::Wav))],
                     entry);
    }
}

// Indexes outside their table take the target's default; the worker count is clamped.
TEST(LoadPreferences, ValuesOutOfRangeAreMadeSafe) {
    // Each row names the field to check by a pointer to member, so one loop serves them all.
    const struct {
        const char* line;
        int Preferences::*field;
        int expected;
    } cases[] = {
        {"OUTWAVFORMAT=16", &Preferences::outWavFormat, 4},
        {"OUTWAVFORMAT=-1", &Preferences::outWavFormat, 4},
        {"OUTWAVFORMAT=twelve", &Preferences::outWavFormat, 4},
        {"OUTMP3FORMAT=24", &Preferences::outMp3Format, 4},
        {"OUTRAFORMAT=16", &Preferences::outRaFormat, 4},
        {"OUTWMAFORMAT=99999999999", &Preferences::outWmaFormat, 4},
        {"OUTDACFORMAT=8", &Preferences::outDacFormat, 4},
        {"MULTHREADNUM=0", &Preferences::multiThreadNum, 1},
        {"MULTHREADNUM=-7", &Preferences::multiThreadNum, 1},
        {"MULTHREADNUM=6", &Preferences::multiThreadNum, 5},
        {"MULTHREADNUM=3", &Preferences::multiThreadNum, 3},
        {"FILENAMESTYLE=3", &Preferences::fileNameStyle, 0},
        {"RAADOCONTENT=4", &Preferences::raAudioContent, 1},
    };
    for (const auto& c : cases) {
        // A new install for each row keeps the files and registry of one case away from the next.
        ConverterInstall install;
        EXPECT_EQ(loadWith(install, std::string(c.line) + "\r\n").*c.field, c.expected) << c.line;
    }
    ConverterInstall install;
    // An unknown choice for existing targets falls back to replacing them.
    EXPECT_EQ(loadWith(install, "EXISTINGTARGET=3\r\n").existingTarget,
              sonoxa::ExistingTarget::Replace);
}

// Limits count characters, so a Chinese name keeps 99 of them rather than 99 bytes.
TEST(LoadPreferences, LongTextsAreCutAtTheirLimits) {
    // 120 characters of three bytes each in UTF-8 make 360 bytes. The expected cut keeps 99
    // characters, or 297 bytes; a cut at 99 bytes would leave only 33.
    std::string chinese;
    for (int i = 0; i < 120; ++i) {
        chinese += "歌";
    }
    ConverterInstall install;
    std::string deepFolder = install.root().string();
    // The path grows by 41 characters a round until it has at least 300, well over the 259 that
    // are kept. The parts are short because file systems limit the length of a single name.
    while (deepFolder.size() < 300) {
        deepFolder += "/" + std::string(40, 'd');
    }
    const Preferences p =
        loadWith(install, "FIXEDNAME=" + chinese + "\r\nAUTOPREFINAME=" + std::string(150, 'a') +
                              "\r\nOUTWMAPROFILE=" + std::string(300, 'w') +
                              "\r\nOUTMP3PATH=" + deepFolder + "\r\n");
    EXPECT_EQ(p.fixedName, chinese.substr(0, 99 * std::string("歌").size()));
    EXPECT_EQ(p.autoPrefixName, std::string(99, 'a'));
    EXPECT_EQ(p.outWmaProfile, std::string(259, 'w'));
    EXPECT_EQ(p.outMp3Path, deepFolder.substr(0, 259));
    // The folder is made at the shortened path, the same one the preferences now hold.
    EXPECT_TRUE(fs::is_directory(p.outMp3Path));
}

// The installed settings send the clip maker's WAV to ~/QAJ.
TEST(LoadPreferences, ShippedSettingsExpandTheHomeFolder) {
    ConverterInstall install;
    fs::copy_file(testsupport::shippedConverterSettings(), install.folders().iniPath);
    const Preferences p = load(install);
    // The install has pointed HOME at this folder, so the expansion stays inside the temporary
    // tree.
    const auto qaj = install.root() / "home" / "QAJ";
    EXPECT_EQ(p.outWavPath, qaj.string());
    EXPECT_TRUE(fs::is_directory(qaj));
    EXPECT_EQ(p.outWavFormat, 12);

    // Only a tilde that stands alone or is followed by a slash at the start of the path is
    // expanded. One in the middle is an ordinary name, and "~other" is left as it is rather than
    // looked up as another user's home.
    for (const auto& [stored, read] : {std::pair{"~", (install.root() / "home").string()},
                                       std::pair{"/x/~/y", std::string("/x/~/y")},
                                       std::pair{"~other/y", std::string("~other/y")}}) {
        EXPECT_EQ(loadWith(install, std::string("SEARCHFAVOURFOLDER=") + stored + "\r\n")
                      .searchFavourFolder,
                  read);
    }
}

TEST(ShellMenu, TurningItOffKeepsTheKeyWithAnEmptyValue) {
    ConverterInstall install;
    // The load itself registers the menu, so the key exists by now although nothing here has
    // called RegisterShellMenu.
    Preferences p = loadWith(install, "ISSHELLMENU=0\r\n");
    EXPECT_FALSE(p.isShellMenu);
    // The key has to be checked apart from its value: off means present and empty, not deleted.
    EXPECT_TRUE(install.registry().keyExists(sonoxa::kShellMenuKey));
    EXPECT_EQ(shellMenuValue(install), "");

    p.isShellMenu = true;
    sonoxa::RegisterShellMenu(p, install.registry());
    EXPECT_EQ(shellMenuValue(install), "{5C0E91A7-3D24-4B6F-A8E3-07F2C4D9B135}");
    p.isShellMenu = false;
    sonoxa::RegisterShellMenu(p, install.registry());
    EXPECT_EQ(shellMenuValue(install), "");
}

TEST(ShellMenu, UnwritableRegistryIsSilent) {
    ConverterInstall install;
    // This comes before the load, because the load is what tries to write the shell menu key.
    install.breakRegistry();
    const Preferences p = loadWith(install, "MULTHREADNUM=2\r\n");
    // The failed registry write must not disturb the rest: the settings are still read.
    EXPECT_EQ(p.multiThreadNum, 2);
    EXPECT_FALSE(install.registry().keyExists(sonoxa::kShellMenuKey));
}

// The runtime goes to the user's data folder; a relative XDG_DATA_HOME is ignored.
TEST(ConverterFolders, SystemFolderFollowsTheDataHome) {
    ConverterInstall install;  // points HOME into its folder
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because the setenv calls below may invalidate the pointer. Afterwards old
    // serves only to tell whether the variable was set.
    const std::string saved = old != nullptr ? old : "";
    const auto home = install.root() / "home";
    // An empty value counts as unset, so it leads to .local/share under HOME just as the relative
    // one does.
    for (const auto& [value, expected] :
         {std::pair{"/data", fs::path("/data/Sonoxa/System")},
          std::pair{"relative", home / ".local/share/Sonoxa/System"},
          std::pair{"", home / ".local/share/Sonoxa/System"}}) {
        ::setenv("XDG_DATA_HOME", value, 1);
        // Asked again in each round, since the answer depends on the variable set just before.
        const auto folders = sonoxa::installedConverterFolders();
        EXPECT_EQ(folders.systemFolder, expected) << value;
        EXPECT_EQ(folders.iniPath, folders.appFolder / "sonoxa.ini");
    }
    // The checks above are EXPECT ones, which do not leave the test on failure, so this restoring
    // code is still reached.
    if (old != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
