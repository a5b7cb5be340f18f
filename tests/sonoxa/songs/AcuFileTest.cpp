/*
 * Exercises the "!ACU" song list format at two levels. The plain tests pass text in memory through
 * parseAcu, acuTextOf and acuText and compare the entries that come out. The fixture tests put
 * generated or copied media into a temporary folder, add it to a SongLists, save with saveAcuList,
 * and read the result back through the fixture's open helper, often into a second SongLists so
 * that whatever it shows came from the file. Rows are addressed by number, so the order in which
 * songs are added or lists opened decides what later checks see.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fs/FileContents.h"
#include "platform/media/WavFile.h"
#include "sonoxa/songs/AcuFile.h"
#include "sonoxa/songs/AcuLists.h"
#include "sonoxa/songs/Id3v1Tag.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/songs/StagedPluginsTest.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::AcuEntry;
using sonoxa::AcuKind;
using sonoxa::AcuList;
using sonoxa::SongRows;
namespace songcol = sonoxa::songcol;
namespace urlcol = sonoxa::urlcol;

// Keeps list order, so one comparison of vectors checks the number of entries, their order and
// their exact bytes.
std::vector<std::string> namesOf(const AcuList& list) {
    std::vector<std::string> names;
    for (const auto& entry : list.entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Parses each case from memory, with SCOPED_TRACE naming the one that fails. In the case with
// shuffled numbers, sections 10, 2, 02 and 0 come back as 0, 2, 10: "Song02" is not how a writer
// spells 2, so its /x must not show up, and "Songs" has no number at all.
TEST(AcuFile, OtherProgramsFilesReadAsTheirSongs) {
    // The `chinese` flag goes to parseAcu as its second argument and matters for bytes that are
    // not UTF-8: C4 E3 BA C3 reads as two Chinese characters with it set, while E9 reads as "é"
    // without it.
    const struct {
        const char* name;
        std::string text;
        bool chinese;
        AcuKind kind;
        std::vector<std::string> names;
        std::string firstTitle;
    } cases[] = {
        {"LF",
         "!ACU\n[Song0]\nNAME=/a.mp3\nTITLE=One\n[Song1]\nNAME=/b.mp3\n",
         false,
         AcuKind::Songs,
         {"/a.mp3", "/b.mp3"},
         "One"},
        {"CR only",
         "!ACU\r[Song0]\rNAME=/a.mp3\rTITLE=One\r[Song1]\rNAME=/b.mp3\r",
         false,
         AcuKind::Songs,
         {"/a.mp3", "/b.mp3"},
         "One"},
        {"BOM and no marker line",
         "\xEF\xBB\xBF[Song0]\r\nNAME=/a.mp3\r\nTITLE=One\r\n",
         false,
         AcuKind::Songs,
         {"/a.mp3"},
         "One"},
        // Songs after a gap were once lost, and a save then dropped them from the file.
        {"a section without a NAME is passed over",
         "[Song0]\nNAME=/a.mp3\n[Song1]\nTITLE=x\n[Song2]\nNAME=/c.mp3\n",
         false,
         AcuKind::Songs,
         {"/a.mp3", "/c.mp3"},
         ""},
        {"so is an empty NAME, and a missing number",
         "[Song0]\nNAME=/a.mp3\n[Song1]\nNAME=\n[Song3]\nNAME=/c\n",
         false,
         AcuKind::Songs,
         {"/a.mp3", "/c"},
         ""},
        {"sections in the order of their numbers, as a writer spells them",
         "[Song10]\nNAME=/k\n[Song2]\nNAME=/c\n[Song02]\nNAME=/x\n[Song0]\nNAME=/a\n[Songs]\n",
         false,
         AcuKind::Songs,
         {"/a", "/c", "/k"},
         ""},
        {"the first of duplicate sections",
         "[Song0]\nNAME=/a.mp3\n[song0]\nNAME=/z.mp3\n",
         false,
         AcuKind::Songs,
         {"/a.mp3"},
         ""},
        {"URL=1 in any case",
         "[Song0]\nNAME=rtsp://h/x.rm\nURL = 1 \n",
         false,
         AcuKind::Urls,
         {"rtsp://h/x.rm"},
         ""},
        {"a URL list whose first section was deleted stays one",
         "[Song1]\nNAME=rtsp://h/x.rm\nURL=1\n[Song2]\nNAME=rtsp://h/y.rm\nURL=1\n",
         false,
         AcuKind::Urls,
         {"rtsp://h/x.rm", "rtsp://h/y.rm"},
         ""},
        {"URL read from the first section only",
         "[Song0]\nNAME=/a\n[Song1]\nNAME=/b\nURL=1\n",
         false,
         AcuKind::Songs,
         {"/a", "/b"},
         ""},
        {"GBK in a Chinese locale",
         "[Song0]\nNAME=/a.mp3\nTITLE=\xC4\xE3\xBA\xC3\n",
         true,
         AcuKind::Songs,
         {"/a.mp3"},
         "你好"},
        {"Latin-1 elsewhere; a name stays its bytes",
         "[Song0]\nNAME=/caf\xE9.mp3\nTITLE=Caf\xE9\n",
         false,
         AcuKind::Songs,
         {"/caf\xE9.mp3"},
         "Café"},
        {"UTF-8 stays UTF-8 in either",
         "[Song0]\nNAME=/a.mp3\nTITLE=你好\n",
         true,
         AcuKind::Songs,
         {"/a.mp3"},
         "你好"},
        {"empty file", "", false, AcuKind::Songs, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AcuList list = sonoxa::parseAcu(c.text, c.chinese);
        EXPECT_EQ(list.kind, c.kind);
        EXPECT_EQ(namesOf(list), c.names);
        // The empty file yields no entries, so there is nothing to index. Elsewhere entry 0 is the
        // first section kept, and texts[0] is its TITLE, empty when the section has none.
        if (!list.entries.empty()) {
            EXPECT_EQ(list.entries[0].texts[0], c.firstTitle);
        }
    }
}

// Notepad's "Unicode" lists once opened as empty lists, without a word.
TEST(AcuFile, Utf16ListsWithABomReadAsTheirUtf8TwinAndABrokenOneIsRefused) {
    // Mixes characters that take one, two, three and four bytes in UTF-8. The musical clef lies
    // beyond U+FFFF, so in UTF-16 it is a surrogate pair that the decoder has to join.
    const std::u16string text =
        u"!ACU\r\n[Song0]\r\nNAME=/música/歌.mp3\r\nTITLE=Überschrift 中\r\n"
        u"ARTIST=Band 𝄞\r\n[Song1]\r\nNAME=/b.wav\r\n";
    // Splits each unit by shifting, so the bytes do not depend on the byte order of the machine
    // running the test. For example, 歌 is U+6B4C and becomes 6B 4C in big endian and 4C 6B in
    // little endian, each behind its own byte order mark.
    const auto utf16 = [&](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const std::string utf8 =
        "!ACU\r\n[Song0]\r\nNAME=/música/歌.mp3\r\nTITLE=Überschrift 中\r\n"
        "ARTIST=Band 𝄞\r\n[Song1]\r\nNAME=/b.wav\r\n";
    // The UTF-8 twin takes the same route through acuTextOf. The name check after it matters:
    // without it, two lists that were both empty would count as equal.
    const AcuList expected = sonoxa::parseAcu(*sonoxa::acuTextOf(utf8), true);
    ASSERT_EQ(namesOf(expected), (std::vector<std::string>{"/música/歌.mp3", "/b.wav"}));
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
        const auto decoded = sonoxa::acuTextOf(utf16(bigEndian));
        ASSERT_TRUE(decoded);
        const AcuList list = sonoxa::parseAcu(*decoded, true);
        EXPECT_EQ(namesOf(list), namesOf(expected));
        EXPECT_EQ(list.entries.at(0).texts, expected.entries.at(0).texts);
        EXPECT_EQ(list.entries.at(0).texts[0], "Überschrift 中");
        // Cut by one byte, or with half a surrogate pair: no list rather than an empty one.
        EXPECT_FALSE(sonoxa::acuTextOf(utf16(bigEndian).substr(0, utf16(bigEndian).size() - 1)));
        // A byte order mark, a high surrogate (D834) with no low one after it, then "A". The
        // length 6 is given because the bytes include a zero, which would otherwise end the
        // string, and the literal is split because "A" directly after the escape would be read as
        // another hex digit.
        const std::string lone = bigEndian ? std::string(
                                                 "\xFE\xFF\xD8\x34\x00"
                                                 "A",
                                                 6)
                                           : std::string(
                                                 "\xFF\xFE\x34\xD8"
                                                 "A\x00",
                                                 6);
        EXPECT_FALSE(sonoxa::acuTextOf(lone));
    }
}

TEST(AcuFile, TextsAreCutToTheirReadLengthsButTheNameIsKeptWhole) {
    // 405 bytes, well past the 259 that bounds most of the texts, so a name cut by the same rule
    // would be noticed.
    const std::string longName = "/" + std::string(400, 'n') + ".mp3";
    std::string text = "[Song0]\nNAME=" + longName + "\n";
    // 600 characters exceed the longest limit below, 511, so every key has something to cut.
    for (const auto key : sonoxa::kAcuTextKeys) {
        text += std::string(key) + "=" + std::string(600, 'v') + "\n";
    }
    const AcuList list = sonoxa::parseAcu(text, false);
    ASSERT_EQ(list.entries.size(), 1U);
    EXPECT_EQ(list.entries[0].name, longName);
    // One limit per key, in the order of kAcuTextKeys. The lengths differ, so a change to the
    // order of the keys must be made here too.
    const std::size_t lengths[] = {259, 259, 259, 259, 259, 127, 511};
    for (std::size_t key = 0; key < std::size(lengths); ++key) {
        EXPECT_EQ(list.entries[0].texts[key].size(), lengths[key]) << sonoxa::kAcuTextKeys[key];
    }
    // Characters, not bytes: a CJK text is cut at a whole character.
    const AcuList cjk = sonoxa::parseAcu(
        "[Song0]\nNAME=/a\nCOPYRIGHT=" +
            [] {
                std::string s;
                for (int i = 0; i < 200; ++i) {
                    s += "版";
                }
                return s;
            }() +
            "\n",
        false);
    EXPECT_EQ(cjk.entries.at(0).texts[5].size(), 127U * 3);
}

TEST(AcuFile, EveryValueReadsBackAsItWasWritten) {
    // Values an ini reader could mistake for a comment, a section or a quoted string, or whose
    // outer blanks it would trim. The writer has to protect them so that parseAcu returns exactly
    // these bytes.
    const std::vector<std::string> awkward = {"",
                                              "a=b",
                                              "; not a comment",
                                              "[Song9]",
                                              "\"quoted\"",
                                              "'single'",
                                              "  outer blanks\t",
                                              "\"half",
                                              "歌曲 · 名称",
                                              "tail \"",
                                              "a\"b\"c",
                                              "x'"};
    for (const AcuKind kind : {AcuKind::Songs, AcuKind::Urls}) {
        AcuList list;
        list.kind = kind;
        for (const auto& value : awkward) {
            AcuEntry entry;
            // The running number keeps names distinct, as in "/music/1a=b.mp3" for the second
            // value. Here the value sits inside the name, so its outer blanks and quotes are
            // tested at the ends of a line by the texts alone.
            entry.name = "/music/" + std::to_string(list.entries.size()) + value + ".mp3";
            // Every text key carries the value, so a key that skipped the quoting would show up.
            entry.texts.fill(value);
            list.entries.push_back(entry);
        }
        const std::string text = sonoxa::acuText(list);
        EXPECT_TRUE(text.starts_with("!ACU\r\n[Song0]\r\nNAME="));
        const AcuList back = sonoxa::parseAcu(text, false);
        EXPECT_EQ(back.kind, kind);
        // Must stop the test on a mismatch, since the loop below indexes the reread entries by the
        // size of the written list.
        ASSERT_EQ(back.entries.size(), list.entries.size());
        for (std::size_t i = 0; i < list.entries.size(); ++i) {
            EXPECT_EQ(back.entries[i].name, list.entries[i].name);
            EXPECT_EQ(back.entries[i].texts, list.entries[i].texts) << awkward[i];
        }
    }
}

TEST(AcuFile, LineBreaksInValuesBecomeBlanksAndInjectNothing) {
    AcuList list;
    AcuEntry entry;
    entry.name = "/a.mp3";
    // Written raw, these breaks would give the section a URL=1 line, turning the list into a URL
    // list, and would open a second section. The checks on kind and entry count catch either. Each
    // CR and each LF becomes one blank, so the CRLF after "one" leaves two.
    entry.texts[6] = "line one\r\nURL=1\n[Song1]\rNAME=/etc/passwd";
    list.entries.push_back(entry);
    const AcuList back = sonoxa::parseAcu(sonoxa::acuText(list), false);
    EXPECT_EQ(back.kind, AcuKind::Songs);
    ASSERT_EQ(back.entries.size(), 1U);
    EXPECT_EQ(back.entries[0].texts[6], "line one  URL=1 [Song1] NAME=/etc/passwd");
}

// Lists filled from real song files, saved and opened again.
class AcuListsTest : public sonoxatest::StagedPluginsTest {
  protected:
    // Writes 16000 zero bytes, which is one second of silence at 8000 Hz, mono, 16 bit.
    std::string makeWav(const std::string& name) {
        const fs::path file = dir_ / name;
        platform::media::WavWriter writer(file, {8000, 1, 16});
        writer.write(std::vector<std::uint8_t>(8000 * 2));
        writer.finish();
        return file.string();
    }
    // Returns the path of a private copy, because saving a list writes tags into its MP3 songs and
    // the shared test media must stay untagged.
    std::string makeMp3(const std::string& name) {
        return testsupport::copyOfTestMedia("sine500-0.3s-untagged.mp3", dir_.path(), name)
            .string();
    }
    int add(sonoxa::SongLists& lists, const std::string& path) {
        return lists.AddSong(path, sonoxa::SongLists::AddMode::Bulk);
    }
    // Sums what addAcuEntry returns, so the result is the number of entries that were added; a
    // song passed over counts 0. A file that cannot be read becomes empty text and also gives 0,
    // so a caller should expect a positive count where it matters. The text goes to parseAcu
    // without acuTextOf, which is enough for the UTF-8 and Latin-1 lists used here.
    int open(sonoxa::SongLists& lists, const fs::path& file) {
        const AcuList list =
            sonoxa::parseAcu(platform::readFileContents(file).value_or(std::string()), false);
        int added = 0;
        for (const auto& entry : list.entries) {
            added += sonoxa::addAcuEntry(lists, list.kind, entry, false);
        }
        return added;
    }

    // Declared before lists_, so the folder is removed after the lists are destroyed.
    testsupport::TempDir dir_;
    // The initialiser dereferences plugins_ while the fixture is being constructed, which is
    // before SetUp runs, so the base class must have it ready by then.
    sonoxa::SongLists lists_{*plugins_, [](int) {}};
};

TEST_F(AcuListsTest, SavedListsOpenWithEveryColumn) {
    // One value per text column, in the order of kAcuTextKeys, each with something the file format
    // could damage: "=", ";", brackets, trailing and leading blanks, quotes, and text beyond
    // ASCII.
    const std::string values[] = {"Title = x", "; Artist", "[Album]",   "Rock ",
                                  "  1999 ",   "\"(c)\"",  "评论，多行"};
    SongRows& songs = lists_.songList();
    ASSERT_EQ(add(lists_, makeWav("first.wav")), 1);
    ASSERT_EQ(add(lists_, makeWav("second.wav")), 1);
    // Adding the key to kTitle works only while the text columns are consecutive and in the same
    // order as the keys. The URL rows rely on the same layout from kWebsite on.
    for (int key = 0; key < sonoxa::kAcuTextCount; ++key) {
        songs.setText(0, songcol::kTitle + key, values[key]);
    }
    ASSERT_TRUE(sonoxa::saveAcuList(songs, dir_ / "songs.acu", false));

    ASSERT_EQ(lists_.AddUrl("rtsp://media.example.com/a.rm"), 1);
    // The URL list is held by pointer and may be null as long as no URL was added, so the AddUrl
    // check above has to come first.
    SongRows& urls = *lists_.urlList();
    for (int key = 0; key < sonoxa::kAcuTextCount; ++key) {
        urls.setText(0, urlcol::kWebsite + key, values[key]);
    }
    ASSERT_TRUE(sonoxa::saveAcuList(urls, dir_ / "urls.acu", false));
    const std::string urlText = *platform::readFileContents(dir_ / "urls.acu");
    // The website name goes under TITLE.
    EXPECT_NE(urlText.find("\r\nTITLE=Title = x\r\n"), std::string::npos) << urlText;

    sonoxa::SongLists reopened{*plugins_, [](int) {}};
    EXPECT_EQ(open(reopened, dir_ / "urls.acu"), 1);
    EXPECT_EQ(open(reopened, dir_ / "songs.acu"), 2);
    ASSERT_NE(reopened.urlList(), nullptr);
    for (int key = 0; key < sonoxa::kAcuTextCount; ++key) {
        EXPECT_EQ(reopened.songList().text(0, songcol::kTitle + key), values[key]);
        EXPECT_EQ(reopened.urlList()->text(0, urlcol::kWebsite + key), values[key]);
        // The second song was saved without texts. It must come back empty, not with the values of
        // the song before it.
        EXPECT_EQ(reopened.songList().text(1, songcol::kTitle + key), "");
    }
    EXPECT_EQ(reopened.urlList()->text(0, urlcol::kUrl), "rtsp://media.example.com/a.rm");
    EXPECT_EQ(reopened.songList().songPath(1), (dir_ / "second.wav").string());
    // Opened again, nothing is added twice.
    EXPECT_EQ(open(reopened, dir_ / "songs.acu"), 0);
}

TEST_F(AcuListsTest, NamesThatAreNotUtf8AreKeptAndAnotherSystemsListIsDecoded) {
    // A file whose name is Latin-1 bytes, as Linux allows: saved and opened, it is the same file.
    const std::string latin1 = makeWav("caf\xE9.wav");
    // The name holds the single byte E9, which is not valid UTF-8. Converting it anywhere on the
    // way through the file would give a path that does not exist.
    ASSERT_EQ(add(lists_, latin1), 1);
    ASSERT_TRUE(sonoxa::saveAcuList(lists_.songList(), dir_ / "latin1.acu", false));
    sonoxa::SongLists reopened{*plugins_, [](int) {}};
    EXPECT_EQ(open(reopened, dir_ / "latin1.acu"), 1);
    EXPECT_EQ(reopened.songList().songPath(0), latin1);
    // A list another system wrote in Latin-1 for a file named in UTF-8 here.
    const std::string utf8 = makeWav("señal.wav");
    // The literal is split after F1 because the "a" that follows would be taken as a further hex
    // digit.
    const std::string text = "[Song0]\r\nNAME=" +
                             (dir_ /
                              "se\xF1"
                              "al.wav")
                                 .string() +
                             "\r\n";
    testsupport::writeFileBytes(dir_ / "windows.acu",
                                std::vector<std::uint8_t>(text.begin(), text.end()));
    // No file has the Latin-1 bytes as its name, so the entry can be added only if the name is
    // decoded and tried again as UTF-8. It lands in row 1, behind the song opened above.
    EXPECT_EQ(open(reopened, dir_ / "windows.acu"), 1);
    EXPECT_EQ(reopened.songList().songPath(1), utf8);
}

TEST_F(AcuListsTest, OpeningSkipsSongsThatAreGoneAndGoesOn) {
    const std::string kept = makeWav("kept.wav");
    const std::string gone = makeWav("gone.wav");
    const std::string text = "!ACU\r\n[Song0]\r\nNAME=" + gone +
                             "\r\n[Song1]\r\nNAME=" + (dir_ / "folder").string() +
                             "\r\n[Song2]\r\nNAME=" + kept + "\r\nTITLE=Kept\r\n";
    // The file was created first so that its path is a real one, then removed. The list therefore
    // names a missing file, a folder and a good song, in that order, and the good one comes last
    // to show that the loop does not stop at a failure.
    fs::remove(gone);
    fs::create_directory(dir_ / "folder");
    testsupport::writeFileBytes(dir_ / "list.acu",
                                std::vector<std::uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(open(lists_, dir_ / "list.acu"), 1);
    // Skipped entries leave no blank rows, so the remaining song is row 0 with its own title.
    ASSERT_EQ(lists_.songList().rowCount(), 1);
    EXPECT_EQ(lists_.songList().text(0, songcol::kTitle), "Kept");
    EXPECT_EQ(lists_.urlList(), nullptr);
}

TEST_F(AcuListsTest, SavingTagsTheMp3SongsOnlyAndKeepsWhatTheRowsDoNotName) {
    const std::string mp3 = makeMp3("song.MP3");
    const std::string wav = makeWav("after.wav");
    // Gives the song a tag whose genre (17) and track (4) differ from anything the row will say,
    // so that kept and replaced fields can be told apart afterwards.
    ASSERT_EQ(sonoxa::WriteId3v1Tag(mp3, {"Old", "Band B", "Album C", "1999", "", 17, 4}, false),
              sonoxa::TagWrite::Written);
    ASSERT_EQ(add(lists_, mp3), 1);
    ASSERT_EQ(add(lists_, wav), 1);
    SongRows& songs = lists_.songList();
    songs.setText(0, songcol::kTitle, "Song A");
    // The trailing blank is deliberate: the name still has to be recognised as genre 8 and replace
    // the 17 in the tag.
    songs.setText(0, songcol::kGenre, "Jazz ");
    const auto wavBytes = testsupport::readFileBytes(wav);
    // Measured once the tag is in place. A save that appended a second tag instead of replacing
    // the first would grow the file by 128 bytes, and saving twice would show it again.
    const auto mp3Size = fs::file_size(mp3);

    ASSERT_TRUE(sonoxa::saveAcuList(songs, dir_ / "list.acu", false));
    ASSERT_TRUE(sonoxa::saveAcuList(songs, dir_ / "list.acu", false));
    EXPECT_EQ(fs::file_size(mp3), mp3Size);
    EXPECT_EQ(testsupport::readFileBytes(wav), wavBytes);
    sonoxa::TagFields tag;
    ASSERT_EQ(sonoxa::ReadId3v1Tag(mp3, tag, false), 1);
    EXPECT_EQ(tag.title, "Song A");
    EXPECT_EQ(tag.artist, "Band B");  // the row's empty artist keeps the tag's
    EXPECT_EQ(tag.genre, 8);          // Jazz
    EXPECT_EQ(tag.track, 4);
}

TEST_F(AcuListsTest, AFailedSaveLeavesTheOldListWhole) {
    ASSERT_EQ(add(lists_, makeWav("a.wav")), 1);
    const fs::path file = dir_ / "list.acu";
    ASSERT_TRUE(sonoxa::saveAcuList(lists_.songList(), file, false));
    const auto before = testsupport::readFileBytes(file);
    // The additional row makes the new list differ from the old one, so unchanged bytes later
    // prove that the old file survived.
    ASSERT_EQ(add(lists_, makeWav("b.wav")), 1);
    // The size limit applies to a whole process, so it is set in a child. The child leaves through
    // _exit, which skips the exit handlers and buffered output it inherited from the test program.
    const pid_t child = fork();
    if (child == 0) {
        // No file may grow past 40 bytes: the new list cannot be written whole.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child, which lets saveAcuList report the failure.
        const rlimit limit{40, 40};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Status 0 stands for the expected result, a save that returned false.
        _exit(sonoxa::saveAcuList(lists_.songList(), file, false) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testsupport::readFileBytes(file), before);
    // The three are a.wav, b.wav and list.acu.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 3)
        << "no temporary file is left";
}

TEST_F(AcuListsTest, AnEmptyListWritesTheFirstLineOnly) {
    ASSERT_TRUE(sonoxa::saveAcuList(lists_.songList(), dir_ / "empty.acu", false));
    // The marker line is still written, so an empty list is a file of six bytes and not an empty
    // one.
    EXPECT_EQ(platform::readFileContents(dir_ / "empty.acu"), "!ACU\r\n");
}

}  // namespace
