// The converter installed where its user cannot write: the batch command line keeps its
// settings and its fallback output folder in the user's folders and leaves the installed
// folder as it was; installed where the user can write, everything stays beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/WavFile.h"
#include "platform/process/Process.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Only paths are gathered, so comparing two sets shows added, removed or renamed entries but not
// changed contents. The settings file's text is therefore compared on its own.
std::set<fs::path> entriesOf(const fs::path& folder) {
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.insert(entry.path());
    }
    return entries;
}

std::string textOf(const fs::path& file) {
    const auto bytes = testsupport::readFileBytes(file);
    return {bytes.begin(), bytes.end()};
}

class ReadOnlyInstall : public testing::TestWithParam<bool> {
  protected:
    // Points the three folder variables into the temporary folder before a converter starts. The
    // old values are kept for TearDown, with nullopt for a variable that was not set, so that it
    // can be unset again and not left empty.
    void SetUp() override {
        for (const auto& [variable, folder] : {std::pair{"HOME", "home"},
                                               {"XDG_CONFIG_HOME", "config"},
                                               {"XDG_DATA_HOME", "data"}}) {
            const char* value = std::getenv(variable);
            // The value is copied into a string because setenv may invalidate the pointer getenv
            // returned.
            saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
            setenv(variable, (dir_ / folder).c_str(), 1);
        }
    }
    void TearDown() override {
        // The error code overload keeps a missing folder, as after an early failure, from throwing
        // here. Write permission is given back because entries cannot be deleted from a folder
        // without it.
        std::error_code error;
        fs::permissions(dir_ / "app" / "Dav2idi", fs::perms::owner_write, fs::perm_options::add,
                        error);
        for (const auto& [variable, value] : saved_) {
            value ? setenv(variable, value->c_str(), 1) : unsetenv(variable);
        }
    }

    testsupport::TempDir dir_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_P(ReadOnlyInstall, BatchKeepsWhatItWritesWhereTheUserMayWrite) {
    const bool readOnly = GetParam();
    const fs::path converter = testsupport::copyOfAppFolder("Dav2idi", dir_ / "app");
    const std::string installedIni = textOf(converter / "sonoxa.ini");
    // The converter adds this key itself, so its absence now is what makes finding it later a
    // proof of writing.
    ASSERT_EQ(installedIni.find("REALPATH="), std::string::npos);
    const fs::path song = dir_ / "tone.wav";
    {
        // 16000 bytes at 8000 mono samples of 2 bytes a second make one second of sound.
        platform::media::WavWriter writer(song, {8000, 1, 16});
        writer.write(std::vector<std::uint8_t>(16000, 0x10));
        writer.finish();
    }
    if (readOnly) {
        // Only the folder's own bits change. The files inside keep theirs and may still be
        // writable in place, hence the comparison of the settings text below.
        fs::permissions(converter,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const auto before = entriesOf(converter);

    // OUTWAVPATH of the installed settings is ~/QAJ; OUTMP3PATH is empty, so MP3s go to the
    // fallback folder.
    for (const char* target : {"wav", "mp3"}) {
        const auto result = platform::runCapturingOutput(
            {converter / "Sonoxa", {"--convert", target, song.string()}, {}});
        ASSERT_EQ(result.exitCode, 0) << result.text;
    }
    EXPECT_TRUE(fs::exists(dir_ / "home" / "QAJ" / "tone.wav"));
    const fs::path userIni = dir_ / "config" / "Sonoxa" / "sonoxa.ini";
    const fs::path written = readOnly ? userIni : converter / "sonoxa.ini";
    // The first start records where the Real codecs were set up.
    EXPECT_NE(textOf(written).find("REALPATH="), std::string::npos);
    // This must hold both ways: a writable install may not leave a second settings file in the
    // user's folder.
    EXPECT_EQ(fs::exists(userIni), readOnly);
    const fs::path userFallback = dir_ / "data" / "Sonoxa" / "My Musilc";
    EXPECT_EQ(fs::is_directory(userFallback), readOnly);
    EXPECT_EQ(fs::is_directory(converter / "My Musilc"), !readOnly);
    EXPECT_TRUE(fs::exists((readOnly ? userFallback : converter / "My Musilc") / "tone.mp3"));
    if (readOnly) {
        EXPECT_EQ(textOf(converter / "sonoxa.ini"), installedIni);
        EXPECT_EQ(entriesOf(converter), before);
        // The user's settings carry over what was installed, not just the newly recorded key.
        EXPECT_NE(textOf(userIni).find("OUTWAVPATH=~/QAJ"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ReadOnlyInstall, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "ReadOnly" : "Writable");
                         });

}  // namespace
