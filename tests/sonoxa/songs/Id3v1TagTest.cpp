/*
 * Checks the writing and reading of ID3v1 tags on copies of one short untagged MP3, comparing the
 * results with what FFmpeg and TagLib find in the same files. A tag is the last 128 bytes of a
 * file, so many checks compare the song bytes before it as well as the fields in it. Two tests
 * fork a child to kill or starve a write part way and then inspect the files from the parent. The
 * last two tests cover the genre names and the decoding of tag texts without the fixture.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/tags/Id3v1Genres.h"
#include "common/tags/TagText.h"
#include "sonoxa/songs/Id3v1Tag.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::TagFields;
using sonoxa::TagWrite;

// One short MP3 for the suite; each case works on a copy.
class Id3v1 : public ::testing::Test {
  protected:
    // Runs once before the first case. The cases read this song through copy() and do not write to
    // it, so one is enough for all of them.
    static void SetUpTestSuite() {
        folder_ = new testsupport::TempDir;
        testsupport::copyOfTestMedia("sine500-0.5s-64k-untagged.mp3", folder_->path(), "song.mp3");
    }
    // Deleting the folder object here ends its life with the suite; the null lets a repeated run
    // start afresh from SetUpTestSuite.
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // copy_file throws if the target exists, so each name can be used once within a test. Every
    // test has its own dir_, so names may repeat between tests.
    fs::path copy(const std::string& name) {
        const fs::path file = dir_ / name;
        fs::copy_file(*folder_ / "song.mp3", file);
        return file;
    }

    static inline testsupport::TempDir* folder_ = nullptr;
    testsupport::TempDir dir_;
};

TEST_F(Id3v1, WrittenTagsReadBackHereAndInFfmpegAndTheSongBytesNeverChange) {
    // `written` and `read` differ where a tag cannot hold the input: 40 characters come back as
    // 30, and each Chinese character comes back as one "?" rather than one per byte. A genre left
    // unset in a new tag reads back as kNoGenre, not as an absent value.
    const struct {
        const char* name;
        TagFields written;
        TagFields read;            // what we read back
        bool ffmpegReadsTheTexts;  // FFmpeg takes ID3v1 texts for Latin-1
    } cases[] = {
        {"latin-1",
         {"Café Noir", "Band B", "Album C", "1999", "fine", 17, std::nullopt},
         {"Café Noir", "Band B", "Album C", "1999", "fine", 17, std::nullopt},
         true},
        {"40 characters cut to 30",
         {std::string(40, 'x'), "A", "B", "2020", "", std::nullopt, std::nullopt},
         {std::string(30, 'x'), "A", "B", "2020", "", sonoxa::kNoGenre, std::nullopt},
         true},
        {"track",
         {"T", "A", "B", "2001", "short comment", 8, 7},
         {"T", "A", "B", "2001", "short comment", 8, 7},
         true},
        // Outside the Chinese interface CJK has no ID3v1 bytes its readers take (UTF-8 showed
        // as mojibake): what Latin-1 carries.
        {"CJK outside the Chinese interface",
         {"Überschrift 中", "歌手", "", "2002", "", 48, std::nullopt},
         {"Überschrift ?", "??", "", "2002", "", 48, std::nullopt},
         true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = copy("case" + std::to_string(++number) + ".mp3");
        // Taken before the first write, as the reference for both the growth in size and the
        // untouched song bytes.
        const auto before = testsupport::readFileBytes(file);
        ASSERT_EQ(sonoxa::WriteId3v1Tag(file, c.written, false), TagWrite::Written);
        // Saved twice: one tag, the same bytes.
        EXPECT_EQ(sonoxa::WriteId3v1Tag(file, c.written, false), TagWrite::Unchanged);
        const auto after = testsupport::readFileBytes(file);
        // Two writes have happened by now, so growth by exactly 128 also shows that the second did
        // not append another tag.
        ASSERT_EQ(after.size(), before.size() + 128);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));

        TagFields read;
        ASSERT_EQ(sonoxa::ReadId3v1Tag(file, read, false), 1);
        EXPECT_EQ(read.title, c.read.title);
        EXPECT_EQ(read.artist, c.read.artist);
        EXPECT_EQ(read.album, c.read.album);
        EXPECT_EQ(read.year, c.read.year);
        EXPECT_EQ(read.comment, c.read.comment);
        EXPECT_EQ(read.genre, c.read.genre);
        EXPECT_EQ(read.track, c.read.track);

        const auto probe = testsupport::probeAudio(file);
        ASSERT_TRUE(probe.opened);
        // FFmpeg hands ID3v1 texts on as their bytes: Latin-1 here.
        const auto latin1 = [](const std::string& text) {
            // Turns the expected UTF-8 text into the bytes a tag holds, at most 30 of them: the
            // "é" in "Café Noir" is two bytes in UTF-8 and the single byte E9 here.
            const auto bytes = tags::encodeTagText(text, 30, false);
            return std::string(bytes.begin(), bytes.end());
        };
        if (c.ffmpegReadsTheTexts) {
            EXPECT_EQ(probe.tags.at("title"), latin1(c.read.title));
            EXPECT_EQ(probe.tags.at("artist"), latin1(c.read.artist));
            EXPECT_EQ(probe.tags.at("date"), c.read.year);
        }
        if (c.read.track) {
            EXPECT_EQ(probe.tags.at("track"), std::to_string(*c.read.track));
        }
        // kNoGenre has no name to compare, and at() would throw if FFmpeg reported no genre.
        if (c.read.genre && *c.read.genre != sonoxa::kNoGenre) {
            EXPECT_EQ(probe.tags.at("genre"), tags::id3v1GenreName(*c.read.genre));
        }

        // TagLib reads ID3v1 texts as Latin-1 too.
        TagLib::MPEG::File taglib(file.c_str(), false);
        const TagLib::ID3v1::Tag* tag = taglib.ID3v1Tag();
        ASSERT_NE(tag, nullptr);
        if (c.ffmpegReadsTheTexts) {
            // The argument true asks TagLib for UTF-8, the encoding of the expected texts.
            EXPECT_EQ(tag->title().to8Bit(true), c.read.title);
            EXPECT_EQ(tag->album().to8Bit(true), c.read.album);
            EXPECT_EQ(tag->year(), static_cast<unsigned>(std::stoi(c.read.year)));
        }
        // TagLib has no absent values: it reports 255 for no genre and 0 for no track, which the
        // fallbacks mirror.
        EXPECT_EQ(tag->genreNumber(), static_cast<unsigned>(c.read.genre.value_or(255)));
        EXPECT_EQ(tag->track(), static_cast<unsigned>(c.read.track.value_or(0)));
    }
}

TEST_F(Id3v1, AnEmptyFieldKeepsTheTagsValueAndTheTrackStaysWhileTheCommentLeavesRoom) {
    const fs::path file = copy("keep.mp3");
    ASSERT_EQ(sonoxa::WriteId3v1Tag(
                  file, {"Old Title", "Old Artist", "Old Album", "1980", "c", 24, 5}, false),
              TagWrite::Written);
    // Empty texts and unset numbers mean "keep", so only the title may change. This also means a
    // field cannot be cleared by writing an empty one.
    ASSERT_EQ(sonoxa::WriteId3v1Tag(file, {"New Title", "", "", "", "", std::nullopt, std::nullopt},
                                    false),
              TagWrite::Written);
    TagFields read;
    ASSERT_EQ(sonoxa::ReadId3v1Tag(file, read, false), 1);
    EXPECT_EQ(read.title, "New Title");
    EXPECT_EQ(read.artist, "Old Artist");
    EXPECT_EQ(read.year, "1980");
    EXPECT_EQ(read.genre, 24);
    EXPECT_EQ(read.track, 5);
    // A comment of 30 bytes takes the track's place.
    ASSERT_EQ(sonoxa::WriteId3v1Tag(
                  file, {"", "", "", "", std::string(30, 'c'), std::nullopt, std::nullopt}, false),
              TagWrite::Written);
    ASSERT_EQ(sonoxa::ReadId3v1Tag(file, read, false), 1);
    EXPECT_EQ(read.comment, std::string(30, 'c'));
    // ID3v1.1 stores the track in the last two of the comment's 30 bytes. A comment of up to 28
    // bytes can stand beside it, but this one fills the field. `read` still held 5 from the
    // earlier read, so the reader has to reset the value.
    EXPECT_EQ(read.track, std::nullopt);
}

TEST_F(Id3v1, FilesThatMustNotChangeDoNot) {
    // No tag and nothing to write: no empty tag is added.
    const fs::path plain = copy("plain.mp3");
    const auto size = fs::file_size(plain);
    // Every field is empty, which leaves nothing to store, so appending would only add a blank tag
    // to the song.
    EXPECT_EQ(sonoxa::WriteId3v1Tag(plain, {}, false), TagWrite::Unchanged);
    EXPECT_EQ(fs::file_size(plain), size);
    TagFields read;
    EXPECT_EQ(sonoxa::ReadId3v1Tag(plain, read, false), 0);

    // Read-only: untouched, even for root.
    const fs::path locked = copy("locked.mp3");
    // Root may open a file for writing whatever its mode says, so a failed open alone would not
    // protect this one; the permission bits themselves have to count.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(sonoxa::WriteId3v1Tag(locked, {"T", "", "", "", "", {}, {}}, false),
              TagWrite::NotWritable);
    EXPECT_EQ(fs::file_size(locked), size);

    // A folder or a missing file is no song to tag.
    fs::create_directory(dir_ / "folder.mp3");
    EXPECT_EQ(sonoxa::WriteId3v1Tag(dir_ / "folder.mp3", {"T", "", "", "", "", {}, {}}, false),
              TagWrite::NotWritable);
    EXPECT_EQ(sonoxa::WriteId3v1Tag(dir_ / "missing.mp3", {"T", "", "", "", "", {}, {}}, false),
              TagWrite::NotWritable);
    // Opening the missing file for writing must not create it.
    EXPECT_FALSE(fs::exists(dir_ / "missing.mp3"));

    // Under 128 bytes there is no tag, even one that starts with the marker.
    const fs::path tiny = dir_ / "tiny.mp3";
    testsupport::writeFileBytes(tiny, {'T', 'A', 'G', 'x'});
    EXPECT_EQ(sonoxa::ReadId3v1Tag(tiny, read, false), 0);
}

TEST_F(Id3v1, AKilledTaggerLeavesEachFileWithItsOldTagOrTheWholeNewOne) {
    // The two tags differ in every field, so a mixture of them would match neither.
    const TagFields first{"First", "A", "B", "1999", "one", 1, 1};
    const TagFields second{"Second", "C", "D", "2001", "two", 2, 2};
    std::vector<fs::path> files;
    for (int i = 0; i < 4; ++i) {
        files.push_back(copy("kill" + std::to_string(i) + ".mp3"));
    }
    // A file's tag bytes with each field set, and the song bytes before them.
    const auto songBytes = testsupport::readFileBytes(files[0]);
    std::vector<std::vector<std::uint8_t>> tags;
    for (const TagFields& fields : {first, second}) {
        const fs::path probe = copy("probe" + std::to_string(tags.size()) + ".mp3");
        ASSERT_EQ(sonoxa::WriteId3v1Tag(probe, fields, false), TagWrite::Written);
        const auto bytes = testsupport::readFileBytes(probe);
        // The probe's last 128 bytes are the complete tag for these fields, which gives the exact
        // bytes a finished write leaves behind.
        tags.emplace_back(bytes.end() - 128, bytes.end());
    }
    // The fixed seed repeats the same delays on each run, although where in a write the kill falls
    // still depends on the machine.
    std::mt19937 random(20261214);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            // Loops until it is killed, so the child does not go on into the parent's checks. The
            // tags alternate because writing the same one again would be Unchanged and leave no
            // write to interrupt.
            for (int i = 0;; ++i) {
                for (const auto& file : files) {
                    sonoxa::WriteId3v1Tag(file, i % 2 == 0 ? first : second, false);
                }
            }
        }
        // Waits between 0 and 19.999 ms, so kills fall at different points, including before the
        // first write.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child before looking at the files guarantees that it has stopped writing to
        // them.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        for (const auto& file : files) {
            const auto bytes = testsupport::readFileBytes(file);
            ASSERT_TRUE(std::equal(songBytes.begin(), songBytes.end(), bytes.begin()));
            if (bytes.size() == songBytes.size()) {
                continue;  // killed before its first tag
            }
            // The files are carried over from round to round, so later kills mostly hit the
            // replacement of a tag and early ones the first append. A partly appended tag would
            // fail this size check.
            ASSERT_EQ(bytes.size(), songBytes.size() + 128) << file;
            const std::vector<std::uint8_t> tag(bytes.end() - 128, bytes.end());
            EXPECT_TRUE(tag == tags[0] || tag == tags[1]) << file << " round " << round;
        }
    }
}

TEST_F(Id3v1, AnAppendThatCannotCompleteLeavesTheFileAsItWas) {
    const fs::path file = copy("limit.mp3");
    const auto before = testsupport::readFileBytes(file);
    // The limit would otherwise bind the test program itself, so it is set in a child and ends
    // with it.
    const pid_t child = fork();
    if (child == 0) {
        // The file may grow by 10 bytes only: the 128-byte append fails part way.
        std::signal(SIGXFSZ, SIG_IGN);
        // An append of 128 bytes has room for 10. Since SIGXFSZ is ignored, the write comes back
        // as an error, and WriteId3v1Tag has to cut off the bytes that did get in before it
        // returns Failed.
        const rlimit limit{static_cast<rlim_t>(before.size() + 10),
                           static_cast<rlim_t>(before.size() + 10)};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto result = sonoxa::WriteId3v1Tag(file, {"Title", "", "", "", "", {}, {}}, false);
        // Only Failed counts as success here: Written would mean the limit had no effect, and
        // NotWritable that the append was not tried.
        _exit(result == TagWrite::Failed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(testsupport::readFileBytes(file), before);
}

TEST(Id3v1Genres, NumbersAndNamesAgreeWithFfmpegsTableAndTheDialogsSpellings) {
    testsupport::TempDir dir;
    testsupport::copyOfTestMedia("sine500-0.2s-untagged.mp3", dir.path(), "g.mp3");
    // Writes each genre number into a file of its own, so FFmpeg's name for it can be compared
    // with the table entry by entry.
    for (int number = 0; number < tags::kGenreCount; ++number) {
        std::string name = std::to_string(number);
        name += ".mp3";
        const fs::path file = dir / name;
        fs::copy_file(dir / "g.mp3", file);
        ASSERT_EQ(sonoxa::WriteId3v1Tag(file, {"t", "", "", "", "", number, {}}, false),
                  TagWrite::Written);
        const auto probe = testsupport::probeAudio(file);
        // FFmpeg corrects two of Winamp's spellings, which the song dialog keeps.
        const std::string expected = number == 85    ? "Bebop"
                                     : number == 146 ? "Jpop"
                                                     : std::string(tags::id3v1GenreName(number));
        // A genre FFmpeg does not report compares as an empty string and fails with its number,
        // where at() alone would throw and end the test.
        EXPECT_EQ(probe.tags.count("genre") ? probe.tags.at("genre") : "", expected) << number;
        // Holds only while no two numbers share a name, since the lookup has to lead back to the
        // number it started from.
        EXPECT_EQ(tags::id3v1GenreNumber(tags::id3v1GenreName(number)), number);
    }
    // The lookup ignores case and outer blanks, so " rock" is 17, and it takes spellings beside
    // the table's own, such as the shortened "Trip-Ho " for 27. Unknown and empty names give no
    // number rather than 0, because 0 is Blues.
    const struct {
        const char* name;
        std::optional<int> number;
    } names[] = {{"Blues ", 0},    {" rock", 17},       {"Folk/Rock ", 81},
                 {"Trip-Ho ", 27}, {"Psychedelic", 67}, {"Ethnic", 48},
                 {"Bebop", 85},    {"", std::nullopt},  {"Nonesuch", std::nullopt}};
    for (const auto& n : names) {
        EXPECT_EQ(tags::id3v1GenreNumber(n.name), n.number) << n.name;
    }
}

TEST(TagText, TextsReadAsUtf8ElseGbkInAChineseLocaleElseLatin1) {
    const std::string gbk = "\xC4\xE3\xBA\xC3";  // 你好 in GBK
    const std::string latin1 = "Caf\xE9";
    // UTF-8 is tried first, whatever the locale. The bytes C4 E3 BA C3 are not valid UTF-8, so
    // they become two characters as GBK or four as Latin-1, the latter taking eight bytes in
    // UTF-8. A lone E9 at the end lacks the second byte GBK needs, so it is "é" even in a Chinese
    // locale.
    const struct {
        std::string bytes;
        bool chinese;
        std::string expected;
    } cases[] = {
        {"plain", false, "plain"},
        {"歌手", false, "歌手"},
        {gbk, true, "你好"},
        {gbk, false, "\xC3\x84\xC3\xA3\xC2\xBA\xC3\x83"},
        {latin1, false, "Café"},
        {latin1, true, "Café"},  // not GBK either
        {std::string("ab\0cd", 5), false, "ab"},
    };
    for (const auto& c : cases) {
        // Passes the length along with the pointer, so the zero byte in "ab\0cd" reaches the
        // decoder, which must end the text there itself.
        EXPECT_EQ(tags::decodeTagText({c.bytes.data(), c.bytes.size()}, c.chinese), c.expected)
            << c.expected;
    }
}

}  // namespace
