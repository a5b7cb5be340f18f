/*
 * Loads plug-in libraries from real folders and checks which of them enter the table, in what
 * order, which extensions they serve and what filter text results. Most tests build a temporary
 * folder with a DllFile subfolder, copy chosen libraries into it and pass the parent folder to
 * EnumeratePlugins(). The copies' names matter, since rows and filter text follow name order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sonoxa/plugins/PluginTable.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::PluginTable;

// Set before main() runs, so appFolder() must work without any test set-up. TEST_PLUGIN_DIR is a
// macro the build has to define.
const fs::path kStaged = testsupport::appFolder() / "Dav2idi" / "DllFile";
const fs::path kTestPlugins = TEST_PLUGIN_DIR;

// A folder with a DllFile/ of chosen libraries, each copied in under a chosen name.
class PluginFolder {
  public:
    PluginFolder() { fs::create_directory(dir_ / "DllFile"); }
    // Returns the folder so that calls can be chained. copy_file throws if the library is missing
    // or the name is already taken, which fails the test.
    PluginFolder& add(const fs::path& library, const std::string& name) {
        fs::copy_file(library, dir_ / "DllFile" / name);
        return *this;
    }
    const fs::path& path() const { return dir_.path(); }

  private:
    testsupport::TempDir dir_;
};

TEST(PluginTable, StagedFolderServesEveryFamilyAndSkipsTheOutput) {
    PluginTable table;
    // Counts the usable decoders in the staged folder, so staging another one means changing this
    // number.
    ASSERT_EQ(table.EnumeratePlugins(testsupport::appFolder() / "Dav2idi"), 15);
    for (const char* ext :
         {"mp3", "MP3", "Mp2",  "mp1",  "wav",  "wma", "ra",   "rm",  "avi", "mkv",  "vob",
          "ac3", "dac", "flac", "FLAC", "wv",   "ape", "tta",  "ogg", "oga", "opus", "m4a",
          "m4b", "mp4", "aif",  "aiff", "aifc", "mka", "webm", "au",  "snd", "caf",  "voc"}) {
        EXPECT_NE(table.FindPluginByExt(ext), nullptr) << ext;
    }
    // Compares descriptors, not just success: letter case must not lead to another plug-in, and
    // different families must not share one.
    EXPECT_EQ(table.FindPluginByExt("MP3"), table.FindPluginByExt("mp3"));
    EXPECT_NE(table.FindPluginByExt("wav"), table.FindPluginByExt("mp3"));
    // "fla" and "opu" are the beginnings of served extensions, so a match on a prefix or on three
    // letters would show up here.
    for (const char* ext : {"pcm", "m", "", "fla", "opu", "cda"}) {
        EXPECT_EQ(table.FindPluginByExt(ext), nullptr) << ext;
    }
    EXPECT_EQ(table.FindPluginByExt(nullptr), nullptr);
    EXPECT_EQ(table.PluginFilter().find("pcm"), std::string::npos);
    EXPECT_EQ(table.PluginFilter().find("Raw Output"), std::string::npos);
}

TEST(PluginTable, FilterOfTwoPlugins) {
    PluginFolder folder;
    // Wave is added first, yet RealMedia comes first in the expected text: name order decides, not
    // the order of copying.
    folder.add(kStaged / "Wave.so", "Wave.so").add(kStaged / "RealMedia.so", "RealMedia.so");
    PluginTable table;
    EXPECT_EQ(table.EnumeratePlugins(folder.path()), 2);
    // The joined pattern list of all plug-ins comes first, then each plug-in's own description and
    // patterns, then the entry for all files and the closing "@@".
    EXPECT_EQ(table.PluginFilter(),
              "All Support File@*.ra;*.rm;*.wav@"
              "Real Media(*.ra;*.rm)@*.ra;*.rm@Wave Audio(*.wav)@*.wav@"
              "All File(*.*)@*.*@@");
}

TEST(PluginTable, NothingUsableGivesTheBareFilter) {
    const std::string bare = "All Support File@All File(*.*)@*.*@@";
    {
        testsupport::TempDir noDllFile;
        PluginTable table;
        EXPECT_EQ(table.EnumeratePlugins(noDllFile.path()), 0);
        EXPECT_EQ(table.PluginFilter(), bare);
    }
    PluginFolder folder;
    // Each file drops out for its own reason: no library at all, an entry function that returns
    // null, no entry function, an output instead of a decoder, and a working decoder without the
    // .so ending.
    testsupport::writeFileBytes(folder.path() / "DllFile" / "Broken.so", {'n', 'o', 't'});
    folder.add(kTestPlugins / "test_plugin_2.so", "NullEntry.so")
        .add(kTestPlugins / "test_plugin_3.so", "NoEntry.so")
        .add(kStaged / "OutputOnly.so", "OutputOnly.so")
        .add(kStaged / "Wave.so", "Wave.dll");  // only *.so are libraries here
    PluginTable table;
    EXPECT_EQ(table.EnumeratePlugins(folder.path()), 0);
    EXPECT_EQ(table.PluginFilter(), bare);
    EXPECT_EQ(table.FindPluginByExt("wav"), nullptr);
}

TEST(PluginTable, UnusableFilesBetweenDecodersAreSkipped) {
    PluginFolder folder;
    // Only the four bytes that open an ELF file, so it looks like a library at first but cannot be
    // loaded.
    testsupport::writeFileBytes(folder.path() / "DllFile" / "B_Broken.so", {0x7f, 'E', 'L', 'F'});
    folder.add(kStaged / "Ac3.so", "A_Ac3.so")
        .add(kTestPlugins / "test_plugin_3.so", "C_NoEntry.so")
        .add(kStaged / "OutputOnly.so", "D_Output.so")
        .add(kStaged / "Dac.so", "E_Dac.so");
    PluginTable table;
    ASSERT_EQ(table.EnumeratePlugins(folder.path()), 2);
    // The letter prefixes put the unusable files between the two decoders. Skipped files leave no
    // gap, so E_Dac.so is row 1 and not row 4.
    EXPECT_EQ(table.rows()[0].path.filename(), "A_Ac3.so");
    EXPECT_EQ(table.rows()[1].path.filename(), "E_Dac.so");
    EXPECT_EQ(table.FindPluginByExt("dac"), table.rows()[1].descriptor);
}

TEST(PluginTable, FirstLoadedOfTwoServesTheExtension) {
    PluginFolder folder;
    folder.add(kStaged / "MpegAudio.so", "B_Mpeg.so").add(kStaged / "MpegAudio.so", "A_Mpeg.so");
    PluginTable table;
    ASSERT_EQ(table.EnumeratePlugins(folder.path()), 2);
    // Two copies of one library must have descriptors of their own; if they shared one, the
    // lookups below would pass whichever row served them.
    ASSERT_NE(table.rows()[0].descriptor, table.rows()[1].descriptor);
    EXPECT_EQ(table.rows()[0].path.filename(), "A_Mpeg.so");
    EXPECT_EQ(table.FindPluginByExt("mp3"), table.rows()[0].descriptor);
    EXPECT_EQ(table.FindPluginByExt("MPA"), table.rows()[0].descriptor);
}

// This plug-in's text holds two description and pattern pairs, so extensions from both must lead
// to the same descriptor, with neither the fourth letter of "flac" cut off nor the ';' taken in.
TEST(PluginTable, PatternsAreRecordedWhole) {
    PluginFolder folder;
    folder.add(kTestPlugins / "test_plugin_1.so", "FlacAu.so");
    PluginTable table;
    ASSERT_EQ(table.EnumeratePlugins(folder.path()), 1);
    const auto* plugin = table.rows()[0].descriptor;
    EXPECT_EQ(table.FindPluginByExt("flac"), plugin);
    EXPECT_EQ(table.FindPluginByExt("Flac"), plugin);
    EXPECT_EQ(table.FindPluginByExt("fla"), nullptr);
    EXPECT_EQ(table.FindPluginByExt("au"), plugin);
    EXPECT_EQ(table.FindPluginByExt("au;"), nullptr);
    EXPECT_EQ(table.FindPluginByExt("SND"), plugin);
    // The patterns of both pairs are merged into the first list, and the '#' that ends the
    // plug-in's own text is not carried over.
    EXPECT_EQ(table.PluginFilter(),
              "All Support File@*.flac;*.au;*.snd@"
              "Free Lossless(*.flac)@*.flac@Sun Audio(*.au;*.snd)@*.au;*.snd@"
              "All File(*.*)@*.*@@");
}

}  // namespace
