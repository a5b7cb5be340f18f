/*
 * Checks how folder, format, quality and name pattern for the scaled targets, and the MP3 VBR
 * quality, travel between the INI file and Preferences. A test that needs a file writes INI text
 * into a ConverterInstall and loads it. Saving has two halves: the save call updates the
 * Preferences it is given and returns the changes, and writePreferences then puts those changes in
 * the file, so a second load proves the round trip. The closing tests cover the text form of a
 * quality and the meaning of format entries, and need no file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "sonoxa/settings/LoadPreferences.h"
#include "sonoxa/settings/OptionPages.h"
#include "sonoxa/settings/TargetQuality.h"
#include "tests/sonoxa/settings/ConverterInstall.h"
#include "tests/support/MediaFixtures.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::Preferences;
using sonoxa::TargetType;

// Loading can itself add keys to the INI file, so a test that compares bytes has to take its
// baseline after the first call.
Preferences load(testsupport::ConverterInstall& install) {
    sonoxa::RealCodecEnvironment real(install.folders());
    return sonoxa::LoadPreferences(install.folders(), install.registry(), real);
}

// The file the program ships, which knows none of the new keys, as older files do.
std::string shippedIni() {
    const auto bytes = testsupport::readFileBytes(testsupport::shippedConverterSettings());
    return {bytes.begin(), bytes.end()};
}

TEST(ScaledTargetSettings, AnOlderFileGivesTheDefaultsAndASaveKeepsEveryByteItHad) {
    testsupport::ConverterInstall install;
    install.writeIni(shippedIni());
    Preferences p = load(install);
    const std::string old = install.iniText();  // with what starting adds (the Real codecs')
    const struct {
        TargetType target;
        int quality;
    } defaults[] = {{TargetType::Flac, 5},
                    {TargetType::Alac, 0},
                    {TargetType::Opus, 128},
                    {TargetType::Vorbis, 5},
                    {TargetType::Aac, 192}};
    for (const auto& d : defaults) {
        const sonoxa::TargetSettings& settings = *p.scaledSettings(d.target);
        EXPECT_EQ(settings.folder, "");
        EXPECT_EQ(settings.format, 0);
        EXPECT_EQ(settings.quality, d.quality);
        EXPECT_EQ(settings.namePattern, "");
    }
    EXPECT_EQ(p.outWavFormat, 12);  // the older keys still read

    // Saving an unchanged page writes nothing; a changed one adds its keys after the others.
    EXPECT_TRUE(sonoxa::saveScaledPage(sonoxa::openScaledPage(p, TargetType::Opus), p).empty());
    // The byte checks further down cut pieces out of `old`, so they mean something only if the
    // file still equals it here.
    ASSERT_EQ(install.iniText(), old);
    auto page = sonoxa::openScaledPage(p, TargetType::Opus);
    page.quality = 96;
    page.namePattern = "{artist}/{title}";
    const std::string folder = (install.root() / "opus").string();
    page.format.folder = folder;
    ASSERT_TRUE(
        sonoxa::writePreferences(install.folders().iniPath, sonoxa::saveScaledPage(page, p)));
    const std::string saved = install.iniText();
    // The new keys belong at the end of the section before [HELP]. Requiring the old text
    // unchanged up to this point and again from it onwards leaves this as the one place where
    // anything may have been inserted.
    const auto help = old.find("[HELP]");
    ASSERT_NE(help, std::string::npos);
    EXPECT_EQ(saved.substr(0, help), old.substr(0, help)) << saved;
    EXPECT_TRUE(saved.ends_with(old.substr(help))) << saved;
    EXPECT_EQ(install.iniValue("PREFERENCE", "OUTOPUSQUALITY"), "96");
    EXPECT_EQ(install.iniValue("PREFERENCE", "OUTOPUSNAME"), "{artist}/{title}");
    EXPECT_EQ(install.iniValue("PREFERENCE", "OUTOPUSPATH"), folder);

    const Preferences again = load(install);
    EXPECT_EQ(again.opus.quality, 96);
    EXPECT_EQ(again.opus.namePattern, "{artist}/{title}");
    EXPECT_EQ(again.opus.folder, folder);
    // The test only names this path and does not create the directory itself; it has to exist once
    // the setting has been saved and loaded.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(again.outWavFormat, 12);
    EXPECT_EQ(again.flac.quality, 5);
}

TEST(ScaledTargetSettings, StoredValuesOutsideTheirScalesReadAsTheDefaults) {
    testsupport::ConverterInstall install;
    // Mixes values that must be refused with values that must be kept. A refused value falls back
    // to the default and is not moved to the nearest limit: AAC 31 reads as 192 and FLAC 9 as 5,
    // while Vorbis -1 and Opus 256 are on their scales and survive.
    install.writeIni(
        "[PREFERENCE]\r\nOUTFLACQUALITY=9\r\nOUTFLACFORMAT=3\r\nOUTVORBISQUALITY=-1\r\n"
        "OUTAACQUALITY=31\r\nOUTOPUSQUALITY=256\r\nOUTALACFORMAT=1\r\nOUTALACNAME={stem}\r\n");
    const Preferences p = load(install);
    EXPECT_EQ(p.flac.quality, 5);
    EXPECT_EQ(p.flac.format, 0);
    EXPECT_EQ(p.vorbis.quality, -1);
    EXPECT_EQ(p.aac.quality, 192);
    EXPECT_EQ(p.opus.quality, 256);
    EXPECT_EQ(p.alac.format, 1);
    EXPECT_EQ(p.alac.namePattern, "{stem}");
    EXPECT_EQ(p.formatIndex(TargetType::Alac), 1);
}

TEST(ScaledTargetSettings, Mp3IsVbrOnlyAtAStoredQualityOnLamesScale) {
    // Zero is a real VBR quality, so "no VBR" needs an empty optional and not a 0. The whole text
    // must be a number in range: "2x" is refused, not read as 2.
    const struct {
        const char* stored;
        std::optional<int> vbr;
    } cases[] = {
        {nullptr, std::nullopt}, {"", std::nullopt},  {"0", 0}, {"9", 9}, {"10", std::nullopt},
        {"-1", std::nullopt},    {"2x", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "absent");
        testsupport::ConverterInstall install;
        install.writeIni(
            std::string("[PREFERENCE]\r\nOUTMP3FORMAT=3\r\n") +
            (c.stored != nullptr ? std::string("OUTMP3VBR=") + c.stored + "\r\n" : ""));
        Preferences p = load(install);
        EXPECT_EQ(p.mp3Vbr, c.vbr);
        // A refused VBR value must not disturb the MP3 format stored beside it.
        EXPECT_EQ(p.outMp3Format, 3);
    }
    // A save writes the key only when it changed; what it writes reads back.
    testsupport::ConverterInstall install;
    install.writeIni("[PREFERENCE]\r\n");
    Preferences p = load(install);
    EXPECT_TRUE(sonoxa::saveMp3Vbr(std::nullopt, p).empty());
    ASSERT_TRUE(sonoxa::writePreferences(install.folders().iniPath, sonoxa::saveMp3Vbr(4, p)));
    EXPECT_EQ(load(install).mp3Vbr, 4);
    // The previous save left 4 in `p`, so going back to no VBR counts as a change and is written.
    ASSERT_TRUE(
        sonoxa::writePreferences(install.folders().iniPath, sonoxa::saveMp3Vbr(std::nullopt, p)));
    EXPECT_EQ(load(install).mp3Vbr, std::nullopt);
}

TEST(ScaledTargetSettings, QualitiesAreTheirEncodersScalesAsText) {
    EXPECT_EQ(sonoxa::qualitySetting(TargetType::Flac, 0), "0");
    EXPECT_EQ(sonoxa::qualitySetting(TargetType::Vorbis, -1), "-1");
    EXPECT_EQ(sonoxa::qualitySetting(TargetType::Mp3, 9), "V9");
    // A single space is the text for "no quality": MP3 without VBR gives it, and so does ALAC even
    // when a number is passed.
    EXPECT_EQ(sonoxa::qualitySetting(TargetType::Mp3, std::nullopt), " ");
    EXPECT_EQ(sonoxa::qualitySetting(TargetType::Alac, 5), " ");
    // A page's quality stays on its scale.
    Preferences p;
    auto page = sonoxa::openScaledPage(p, TargetType::Aac);
    // Unlike an out-of-range value in the file, which becomes the default, one set on a page is
    // held to the limit: 1000 becomes 320, not 192.
    page.quality = 1000;
    sonoxa::saveScaledPage(page, p);
    EXPECT_EQ(p.aac.quality, 320);
}

TEST(ScaledTargetSettings, FormatEntriesKeepTheSourceOrFixWhatTheyName) {
    // A zero field keeps what the source has. Opus entry 2, {0, 1, 0, 0}, therefore forces mono
    // and leaves the rate alone, while FLAC entry 1 fixes rate, channels and bits.
    const struct {
        TargetType target;
        int entry;
        sonoxa::AudioFormat format;
    } cases[] = {
        {TargetType::Flac, 0, {0, 0, 0, 0}},      {TargetType::Flac, 1, {44100, 2, 16, 0}},
        {TargetType::Alac, 2, {48000, 2, 24, 0}}, {TargetType::Opus, 0, {0, 0, 0, 0}},
        {TargetType::Opus, 2, {0, 1, 0, 0}},      {TargetType::Vorbis, 2, {48000, 2, 0, 0}},
        {TargetType::Aac, 3, {44100, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto table = sonoxa::formatTable(c.target);
        // Stops the test before the lookups below could index past the end of the table.
        ASSERT_LT(static_cast<std::size_t>(c.entry), table.size());
        EXPECT_EQ(sonoxa::parseFormat(c.target, table[static_cast<std::size_t>(c.entry)]), c.format)
            << table[static_cast<std::size_t>(c.entry)];
    }
}

}  // namespace
