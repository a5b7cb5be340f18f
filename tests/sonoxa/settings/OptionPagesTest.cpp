/*
 * Checks the option pages as plain values, without a window. An open function fills a page from
 * the preferences, the test changes it as a user would, and the save function updates the
 * preferences and returns the key and value pairs to store. writePreferences puts such pairs into
 * the ini file, and LoadPreferences reads them back as the next start would. Tests that go through
 * the file use a scratch converter folder, or a single ini file in a temporary one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/fs/FileContents.h"
#include "platform/ini/PrivateProfile.h"
#include "sonoxa/settings/LoadPreferences.h"
#include "sonoxa/settings/OptionPages.h"
#include "tests/sonoxa/settings/ConverterInstall.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::Preferences;
using sonoxa::PreferenceWrites;

// The working folder moved into `folder` for a scope: a relative output folder is made there.
class WorkingFolder {
  public:
    // The old folder is read in the initialiser, before the body changes it.
    explicit WorkingFolder(const fs::path& folder) : old_(fs::current_path()) {
        fs::current_path(folder);
    }
    // The working folder belongs to the whole process, so later tests would otherwise start in
    // this one.
    ~WorkingFolder() { fs::current_path(old_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    fs::path old_;
};

// The item counts from 0 and the stored number from 1: item 2 gives three threads. Item 0 means
// one thread, so it is stored as not multithreaded even when ticked. Unticked, item 3 is ignored
// and one thread is stored.
TEST(OptionPages, TheThreadChoiceGivesTheStoredThreadCount) {
    const struct {
        bool ticked;
        int item;
        const char* isMultiThread;
        const char* threads;
    } cases[] = {
        {true, 0, "0", "1"}, {true, 2, "1", "3"}, {true, 4, "1", "5"}, {false, 3, "0", "1"}};
    for (const auto& c : cases) {
        Preferences preferences;
        auto page = sonoxa::openGeneralPage(preferences, true);
        page.multiThread = c.ticked;
        page.threadItem = c.item;
        const PreferenceWrites writes = sonoxa::saveGeneralPage(page, preferences);
        // The pairs are checked by position, so a new pair placed before these two would shift
        // them.
        EXPECT_EQ(writes.at(4),
                  (std::pair<std::string, std::string>{"ISMULTHREAD", c.isMultiThread}));
        EXPECT_EQ(writes.at(5), (std::pair<std::string, std::string>{"MULTHREADNUM", c.threads}));
    }
}

TEST(OptionPages, FoldersAndFormatsAreWrittenOnlyWhenTheyChangedInAnyCase) {
    Preferences preferences;
    preferences.outMp3Path = "/home/me/Music";
    preferences.searchFavourFolder = "/home/me/Songs";
    auto page = sonoxa::openFormatPage(preferences, sonoxa::TargetType::Mp3);
    // An untouched page gives no pairs at all, so saving it would leave the file as it was.
    EXPECT_TRUE(sonoxa::saveFormatPage(page, preferences).empty());
    page.folder = "/home/me/music";  // another folder on Linux
    page.format = 7;
    EXPECT_EQ(sonoxa::saveFormatPage(page, preferences),
              (PreferenceWrites{{"OUTMP3FORMAT", "7"}, {"OUTMP3PATH", "/home/me/music"}}));
    // Saving also updates the preferences in memory, so the running program and the file agree.
    EXPECT_EQ(preferences.outMp3Path, "/home/me/music");

    auto general = sonoxa::openGeneralPage(preferences, false);
    EXPECT_FALSE(general.p4Available);
    general.p4 = true;  // without SSE2 it cannot be chosen
    general.favouriteFolder = "/home/me/songs";
    const PreferenceWrites writes = sonoxa::saveGeneralPage(general, preferences);
    // Position 3 holds the p4 choice, stored as 0 although the page says true.
    EXPECT_EQ(writes.at(3).second, "0");
    EXPECT_EQ(writes.back(),
              (std::pair<std::string, std::string>{"SEARCHFAVOURFOLDER", "/home/me/songs"}));
}

// The ReplayGain choice is stored only once it differs from what the file says, and read back.
TEST(OptionPages, TheReplayGainChoiceIsStoredWhenItChangesAndReadBack) {
    testsupport::ConverterInstall install;
    install.writeIni("[PREFERENCE]\r\nISAUTOPLAY=0\r\n");
    // Each call reads the ini file afresh, with a codec environment that lives only for that call,
    // so nothing is carried over from an earlier load.
    const auto load = [&] {
        sonoxa::RealCodecEnvironment real(install.folders());
        return sonoxa::LoadPreferences(install.folders(), install.registry(), real);
    };
    Preferences preferences = load();
    auto page = sonoxa::openGeneralPage(preferences, true);
    EXPECT_EQ(page.replayGain, sonoxa::ReplayGain::None);
    // The general page can return other pairs as well, so the test looks for the key and does not
    // expect an empty list.
    const auto has = [](const PreferenceWrites& writes, const std::string& key) {
        return std::any_of(writes.begin(), writes.end(),
                           [&](const auto& write) { return write.first == key; });
    };
    // None is what a missing key reads as, so an unchanged choice adds no key to the file.
    EXPECT_FALSE(has(sonoxa::saveGeneralPage(page, preferences), "REPLAYGAIN"));
    page.replayGain = sonoxa::ReplayGain::Album;
    const PreferenceWrites writes = sonoxa::saveGeneralPage(page, preferences);
    ASSERT_TRUE(has(writes, "REPLAYGAIN"));
    ASSERT_TRUE(sonoxa::writePreferences(install.folders().iniPath, writes));
    // Album is stored as the number 2, and the load below has to turn that back into the same
    // choice.
    EXPECT_EQ(install.iniValue("PREFERENCE", "REPLAYGAIN"), "2");
    EXPECT_EQ(sonoxa::openGeneralPage(load(), true).replayGain, sonoxa::ReplayGain::Album);
}

// A folder typed into a page is used at once as the next start reads it, and stored as typed.
TEST(OptionPages, ASavedFolderMeansWhatTheNextStartReads) {
    testsupport::ConverterInstall install;  // HOME points into it
    // Declared after install, so it is destroyed first: the process leaves the folder before
    // install cleans up.
    const WorkingFolder working(install.root());
    const std::string home = (install.root() / "home").string();
    // A tilde stands for the home folder only when it is the whole text or is followed by a slash
    // at the very start. "~user" and "a/~/b" are used as typed.
    const struct {
        const char* typed;
        std::string used;
    } cases[] = {{"~/x", home + "/x"}, {"~", home},        {"/abs", "/abs"},
                 {"rel", "rel"},       {"~user", "~user"}, {"a/~/b", "a/~/b"}};
    for (const auto& c : cases) {
        // Starts each case with an empty section, so a key left by the case before cannot make
        // this one pass.
        install.writeIni("[PREFERENCE]\r\n");
        Preferences saved;
        auto general = sonoxa::openGeneralPage(saved, true);
        general.favouriteFolder = c.typed;
        auto format = sonoxa::openFormatPage(saved, sonoxa::TargetType::Mp3);
        format.folder = c.typed;
        auto exeName = sonoxa::openExeName(saved);
        exeName.outputPath = c.typed;
        // All three saves run, left to right, before the loop body first does, and all update the
        // same saved preferences. Each list of pairs is then written on its own.
        for (const PreferenceWrites& writes :
             {sonoxa::saveGeneralPage(general, saved), sonoxa::saveFormatPage(format, saved),
              sonoxa::saveExeName(exeName, saved)}) {
            ASSERT_TRUE(sonoxa::writePreferences(install.folders().iniPath, writes));
        }
        sonoxa::RealCodecEnvironment real(install.folders());
        const Preferences loaded =
            sonoxa::LoadPreferences(install.folders(), install.registry(), real);
        const std::pair<const char*, std::string Preferences::*> folders[] = {
            {"SEARCHFAVOURFOLDER", &Preferences::searchFavourFolder},
            {"OUTMP3PATH", &Preferences::outMp3Path},
            {"OUTPUTPATH", &Preferences::outputPath}};
        // Memory and a fresh load must both hold the expanded folder, while the ini file keeps the
        // typed text: "~/x" is stored as it is and used as home + "/x".
        for (const auto& [key, field] : folders) {
            EXPECT_EQ(saved.*field, c.used) << key << " " << c.typed;
            EXPECT_EQ(loaded.*field, c.used) << key << " " << c.typed;
            EXPECT_EQ(install.iniValue("PREFERENCE", key), c.typed) << key;
        }
    }
}

// Box i stands for the bit 1 << i: 18 is 2 + 16, so boxes 1 and 4 are ticked. The 64 has no box
// and is gone after a save, which stores 18 and not 82.
TEST(OptionPages, RaAudiencesAreTheSumOfTheTickedBits) {
    Preferences preferences;
    preferences.raAudiences = 18 | 64;  // bits above 32 are not shown
    auto page = sonoxa::openRaPage(preferences);
    EXPECT_EQ(page.audiences, (std::array<bool, 6>{false, true, false, false, true, false}));
    EXPECT_EQ(sonoxa::saveRaPage(page, preferences).at(0).second, "18");
    page.audiences = {};
    // A content of 7 is stored as 3.
    page.content = 7;
    EXPECT_EQ(sonoxa::saveRaPage(page, preferences),
              (PreferenceWrites{{"RATAUDIENCES", "0"}, {"RAADOCONTENT", "3"}}));
}

// The rate comes from the number after the bracket, even if the bracket is not closed, but it is
// not always that number: 56 gives 32 and 6 gives 7. Without a bracket, or with 200 or more digits
// than an int can hold, the result is 128.
TEST(OptionPages, WmaProfilesCarryTheirBitRates) {
    const struct {
        const char* profile;
        int bitRate;
    } cases[] = {{"Music (64 Kbps)", 64},
                 {"Music (56 Kbps)", 32},
                 {"Voice (6 Kbps)", 7},
                 {"x (28", 28},
                 {"(96)", 96},
                 {"no bracket 64", 128},
                 {"(200 Kbps)", 128},
                 {"(99999999999999)", 128},
                 {"", 128}};
    for (const auto& c : cases) {
        EXPECT_EQ(sonoxa::wmaProfileBitRate(c.profile), c.bitRate) << c.profile;
    }
    std::vector<int> rates;
    for (const auto& profile : sonoxa::wmaProfiles()) {
        rates.push_back(sonoxa::wmaProfileBitRate(profile));
    }
    // The built-in profiles run from the lowest rate to the highest, so index 4 below is the 128
    // one.
    EXPECT_EQ(rates, (std::vector<int>{28, 32, 64, 96, 128}));
    const auto profiles = sonoxa::wmaProfiles();
    EXPECT_EQ(sonoxa::wmaProfileIndex(profiles, "cd QUALITY audio (128 kbps)"), 4);
    // An unknown name falls back to the first profile and gives no sign of failure, so index 0
    // does not prove a match.
    EXPECT_EQ(sonoxa::wmaProfileIndex(profiles, "unknown"), 0);
    Preferences preferences;
    preferences.outWmaProfile = profiles[4];
    // Letter case does not make a new choice, and an empty name is no choice, so neither is
    // stored.
    EXPECT_TRUE(sonoxa::saveWmaProfile("CD QUALITY AUDIO (128 KBPS)", preferences).empty());
    EXPECT_TRUE(sonoxa::saveWmaProfile("", preferences).empty());
    EXPECT_EQ(sonoxa::saveWmaProfile(profiles[1], preferences).size(), 1U);
}

// Style 1 needs a fixed name and style 2 a prefix; the field that the style does not use may be
// empty.
TEST(OptionPages, AnExeNameIsStoredOnlyOnceItsChecksPass) {
    Preferences preferences;
    preferences.outputPath = "/old";
    const struct {
        sonoxa::ExeNameChoice choice;
        const char* refusal;
    } cases[] = {
        {{1, "", "p", "/new"}, "Please specify a file name"},
        {{2, "n", "", "/new"}, "Please specify an auto name prefix"},
    };
    for (const auto& c : cases) {
        // The check returns the message to show, or nothing when the choice may be stored.
        EXPECT_EQ(sonoxa::checkExeName(c.choice), c.refusal);
    }
    // The refused choices changed nothing: the caller stores only what passed.
    EXPECT_EQ(preferences.outputPath, "/old");
    const sonoxa::ExeNameChoice fixed{1, "Album", "", "/new"};
    ASSERT_FALSE(sonoxa::checkExeName(fixed));
    // All four pairs are written, the empty prefix too, so an older prefix in the file is
    // replaced.
    EXPECT_EQ(sonoxa::saveExeName(fixed, preferences), (PreferenceWrites{{"FILENAMESTYLE", "1"},
                                                                         {"FIXEDNAME", "Album"},
                                                                         {"AUTOPREFINAME", ""},
                                                                         {"OUTPUTPATH", "/new"}}));
}

TEST(OptionPages, ASaveIsOneWriteThatKeepsEveryOtherByte) {
    testsupport::TempDir dir;
    const auto ini = dir / "sonoxa.ini";
    // Holds things a rewrite could easily lose: a blank before an equals sign, a comment line, CR
    // LF line ends and a section after the one being changed.
    const std::string before =
        "[CONFIG_INFO]\r\nLANGUAGE =0\r\n; kept\r\n[PREFERENCE]\r\nOUTMP3FORMAT=4\r\n"
        "ISMULTHREAD=1\r\n[HELP]\r\nTARGET=help/index.html\r\n";
    ASSERT_TRUE(platform::replaceFileContents(ini, before));
    ASSERT_TRUE(sonoxa::writePreferences(
        ini, {{"OUTMP3FORMAT", "7"}, {"ISMULTHREAD", "0"}, {"OUTMP3PATH", "/x"}}));
    // Known keys change in place, and the new OUTMP3PATH goes at the end of its own section,
    // before [HELP], not at the end of the file.
    EXPECT_EQ(platform::readFileContents(ini),
              "[CONFIG_INFO]\r\nLANGUAGE =0\r\n; kept\r\n[PREFERENCE]\r\nOUTMP3FORMAT=7\r\n"
              "ISMULTHREAD=0\r\nOUTMP3PATH=/x\r\n[HELP]\r\nTARGET=help/index.html\r\n");
    // A folder with an outer blank reads back whole.
    ASSERT_TRUE(sonoxa::writePreferences(ini, {{"OUTMP3PATH", "/data/Music "}}));
    EXPECT_EQ(platform::getPrivateProfileString("PREFERENCE", "OUTMP3PATH", "", 260, ini),
              "/data/Music ");
    // A file that cannot be written fails the save.
    EXPECT_FALSE(sonoxa::writePreferences(dir / "missing" / "sonoxa.ini", {{"ISP4", "1"}}));
}

}  // namespace
