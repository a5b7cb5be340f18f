/*
 * Checks how an album is built: a program stub followed by songs, player files and a description,
 * each with a record behind it, and a count and a mark at the end. One test rebuilds that layout
 * byte by byte and compares it with what packAlbum wrote. Others cover the choice of player files,
 * the record names and the output path, which are settled before a job is packed. The last one
 * spoils a working job in several ways, then runs AlbumBuild in the background, and expects the
 * older album to survive until a build succeeds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/abi/AlbumFormat.h"
#include "sonoxa/convert/AlbumBuild.h"
#include "sonoxa/convert/AlbumContents.h"
#include "sonoxa/convert/AlbumPacker.h"
#include "sonoxa/settings/Preferences.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"

namespace sonoxa {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Result = AlbumOutcome::Result;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

void append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// Lowest byte first, whatever the machine's own order: 258 (0x102) becomes 02 01 00 00.
void appendWord(Bytes& to, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The record as the stub reads it: 32 bytes of name, offset, size.
void appendRecord(Bytes& to, const std::string& name, std::size_t offset, std::size_t size) {
    // The field starts as zeros, so a shorter name is padded with them. The copy is not bounded,
    // so `name` must fit the 32 bytes. With the two words behind it a record takes 40 bytes.
    Bytes field(32, 0);
    std::copy(name.begin(), name.end(), field.begin());
    append(to, field);
    appendWord(to, static_cast<std::uint32_t>(offset));
    appendWord(to, static_cast<std::uint32_t>(size));
}

class AlbumTest : public ::testing::Test {
  protected:
    fs::path file(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        testsupport::writeFileBytes(path, bytes);
        return path;
    }

    // The stop flag stays false, so the build runs until it succeeds or fails by itself.
    AlbumOutcome pack(const AlbumJob& job) {
        const std::atomic<bool> stop{false};
        return packAlbum(job, stop);
    }

    testsupport::TempDir dir_;
};

TEST_F(AlbumTest, TwoSongsPackAsTheStubReadsThem) {
    // The literal is split because a hex escape takes every hex digit that follows, and the E of
    // ELF is one.
    const Bytes stub = bytesOf(
        "\x7f"
        "ELF stub");
    const Bytes a = bytesOf("first song");
    const Bytes b = bytesOf("second, longer song");
    const Bytes player = bytesOf("player");
    AlbumJob job;
    job.stub = file("app/Kalpo", stub);
    job.output = dir_ / "out" / "Album";
    job.songs = {{"a.mp3", file("c/a.mp3", a)}, {"b.mp3", file("c/b.mp3", b)}};
    job.playerFiles = {{"Melbrix", file("app/Melbrix", player)}};
    job.description = albumDescription("mp3", 2, {{0, "a.mp3"}, {1, "b.mp3"}});
    // The folder of the output is made here, before the build.
    fs::create_directories(dir_ / "out");

    const AlbumOutcome outcome = pack(job);
    ASSERT_EQ(outcome.result, Result::Built) << outcome.detail;

    const std::string description =
        "!QB\r\n[Info]\r\nType=mp3\r\nCount=2\r\n[Song0]\r\nName=a.mp3\r\n[Song1]\r\nName=b."
        "mp3\r\n";
    EXPECT_EQ(job.description, description);
    // Each record follows its own bytes and gives their offset from the start of the file, stub
    // included. The stub takes 9 bytes, so the first song has offset 9 and size 10; its record
    // fills 19 to 58, and the second song starts at 59 with size 19.
    Bytes expected = stub;
    for (const auto& [name, bytes] : {std::pair{std::string("a.mp3"), a},
                                      {"b.mp3", b},
                                      {"Melbrix", player},
                                      {"_Melbrix_.ma", bytesOf(description)}}) {
        const std::size_t offset = expected.size();
        append(expected, bytes);
        appendRecord(expected, name, offset, bytes.size());
    }
    // The count covers all four entries, player file and description included, not just the two
    // songs. With the 14 characters of the mark it makes up the last 18 bytes, so it can be found
    // from the end of the file.
    appendWord(expected, 4);
    append(expected, bytesOf("!RUDAZEVIZ_SFX"));
    EXPECT_EQ(testsupport::readFileBytes(job.output), expected);
    // The album begins with the stub and is started as a program, so its owner needs the right to
    // execute it.
    EXPECT_EQ(fs::status(job.output).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // Nothing but the album is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 1);
}

TEST_F(AlbumTest, PlayerFilesFollowTheTarget) {
    const auto names = [](TargetType target) {
        std::vector<std::string> found;
        for (const auto& path : albumPlayerFiles(target)) {
            found.push_back(path.string());
        }
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(TargetType::Mp3), Names{"Melbrix"});
    EXPECT_EQ(names(TargetType::Wma), Names{"Melbrix"});
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(names(TargetType::Ra), (Names{"Melbrix", "DllFile/Plonka.so", "DllFile/Frisko.so"}));
    EXPECT_EQ(names(TargetType::Dac),
              (Names{"Melbrix", "DllFile/Plonka.so", "DllFile/Wemba.so", "Yostra.so"}));
}

TEST_F(AlbumTest, RecordNamesAreTheConvertedFilesCutWholeAndDistinct) {
    // Ten Chinese characters take 30 bytes; with ".mp3" they pass the 31 a record holds.
    const std::string longChinese = "一二三四五六七八九十";
    // Cutting drops whole characters before the ending, never part of one. In the fifth row both
    // names cut to nine characters and collide; " (2)" and ".mp3" then take 8 of the 31 bytes, and
    // the 23 left hold seven characters of 3 bytes. Names that differ just in case collide too. In
    // the last row 30 x's, a space and a y lose the y to the limit and then the space, and the
    // control character becomes "_", which the blank name already took.
    const struct {
        std::vector<std::string> files;
        std::vector<std::string> names;
    } cases[] = {
        {{"a.mp3", "a (2).mp3"}, {"a.mp3", "a (2).mp3"}},
        {{"Song.mp3", "song.MP3"}, {"Song.mp3", "song (2).MP3"}},
        {{"Melbrix", "_melbrix_.MA"}, {"Melbrix (2)", "_melbrix_ (2).MA"}},
        {{longChinese + ".mp3"}, {"一二三四五六七八九.mp3"}},
        {{longChinese + ".mp3", longChinese + "十.mp3"},
         {"一二三四五六七八九.mp3", "一二三四五六七 (2).mp3"}},
        {{std::string(40, 'x') + ".dac"}, {std::string(27, 'x') + ".dac"}},
        // What the stub would refuse or the description would read back trimmed.
        {{"a\tb.mp3", "c\nd\x7f.mp3", "e/f.mp3"}, {"a_b.mp3", "c_d_.mp3", "e_f.mp3"}},
        {{" a.mp3", "a.mp3", "b.mp3 ", "\t.mp3"}, {"a.mp3", "a (2).mp3", "b.mp3", "_.mp3"}},
        {{std::string(30, 'x') + " y", "   ", "..", "\x01"},
         {std::string(30, 'x'), "_", "__", "_ (2)"}},
    };
    for (const auto& row : cases) {
        // The second argument holds names that are already taken, which is why a song called
        // "Melbrix" comes out as "Melbrix (2)".
        const auto names = albumRecordNames(row.files, {"Melbrix", "_Melbrix_.ma"});
        EXPECT_EQ(names, row.names) << row.files.front();
        for (const auto& name : names) {
            EXPECT_TRUE(album::isRecordName(name)) << name;
        }
    }
}

TEST_F(AlbumTest, OutputNamesByStyleNeverReplaceAnEarlierAlbum) {
    const fs::path documents = dir_ / "Documents";
    const fs::path out = dir_ / "out";
    fs::create_directories(documents);
    fs::create_directories(out);
    Preferences preferences;
    preferences.outputPath = out.string();
    preferences.fixedName = "Mine";
    preferences.autoPrefixName = "Album";
    // The counter belongs to the caller and is moved on by each numbered name, so the second call
    // gives 1 although no file was made in between.
    int counter = 0;

    preferences.fileNameStyle = 2;
    EXPECT_EQ(albumOutputPath(preferences, documents, counter), out / "Album  0");
    EXPECT_EQ(albumOutputPath(preferences, documents, counter), out / "Album  1");
    // A new run starts counting again and passes over what the last one made.
    file("out/Album  0", {});
    counter = 0;
    EXPECT_EQ(albumOutputPath(preferences, documents, counter), out / "Album  1");

    preferences.fileNameStyle = 1;
    EXPECT_EQ(albumOutputPath(preferences, documents, counter), out / "Mine");
    // An output folder that does not exist is passed over for the documents folder.
    preferences.outputPath = (dir_ / "nowhere").string();
    EXPECT_EQ(albumOutputPath(preferences, documents, counter), documents / "Mine");
    // Styles other than 1 and 2 give no path at all.
    for (const int style : {0, 3, -1}) {
        preferences.fileNameStyle = style;
        EXPECT_EQ(albumOutputPath(preferences, documents, counter), std::nullopt) << style;
    }
}

TEST_F(AlbumTest, AFailedBuildSaysWhyAndLeavesAnOlderAlbumAsItWas) {
    const Bytes older = bytesOf("an older album");
    AlbumJob good;
    good.stub = file("app/Kalpo", bytesOf("stub"));
    // The older album lies at the very path the job writes to, so each failure below is also a
    // check that this file was not touched.
    good.output = file("out/Album", older);
    good.songs = {{"a.mp3", file("c/a.mp3", bytesOf("song"))}};
    good.playerFiles = {{"Melbrix", file("app/Melbrix", bytesOf("player"))}};
    good.description = albumDescription("mp3", 1, {{0, "a.mp3"}});
    ::mkfifo((dir_ / "c" / "pipe.mp3").c_str(), 0600);

    // Every row spoils a fresh copy of the good job in one place. Opening a pipe for reading waits
    // until somebody writes to it, and nobody does here, so that row also shows that the build
    // does not hang on a source that is no regular file.
    const struct {
        const char* name;
        void (*spoil)(AlbumJob&, const fs::path&);
        Result result;
    } cases[] = {
        {"deleted song",
         [](AlbumJob& job, const fs::path&) { job.songs.front().source += ".gone"; },
         Result::SongMissing},
        {"song that is a pipe",
         [](AlbumJob& job, const fs::path& dir) { job.songs.front().source = dir / "c/pipe.mp3"; },
         Result::SongMissing},
        {"missing player file",
         [](AlbumJob& job, const fs::path&) { job.playerFiles.front().source += ".gone"; },
         Result::PlayerFileMissing},
        {"missing stub", [](AlbumJob& job, const fs::path&) { job.stub += ".gone"; },
         Result::Failed},
        {"record name the stub refuses",
         [](AlbumJob& job, const fs::path&) { job.songs.front().recordName = "a\tb.mp3"; },
         Result::Failed},
    };
    for (const auto& row : cases) {
        AlbumJob job = good;
        row.spoil(job, dir_.path());
        EXPECT_EQ(pack(job).result, row.result) << row.name;
        EXPECT_EQ(testsupport::readFileBytes(good.output), older) << row.name;
        // One entry in the folder means that no half-written file was left beside the older album.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 1)
            << row.name;
    }

    // A stop between chunks ends the build the same way; so does an exit mid-build.
    const fs::path big = dir_ / "c" / "big.wav";
    file("c/big.wav", {});
    // Growing the file to 256 MiB gives the build enough to copy that the stop can arrive while it
    // is still at work.
    fs::resize_file(big, 256U << 20);
    AlbumJob bigJob = good;
    bigJob.songs = {{"big.wav", big}};
    AlbumBuild build;
    ASSERT_TRUE(build.start(bigJob));
    // One build at a time: a second start is refused until the first has been joined or its
    // outcome fetched.
    EXPECT_FALSE(build.start(good));
    build.stopAndJoin();
    EXPECT_EQ(testsupport::readFileBytes(good.output), older);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 1);

    // Then the build runs and its outcome comes once.
    ASSERT_TRUE(build.start(good));
    std::optional<AlbumOutcome> outcome;
    // poll gives nothing while the build runs. The outcome it then hands out belongs to this
    // build, not to the stopped one, and is gone after the first fetch.
    while (!(outcome = build.poll())) {
        ::usleep(1000);
    }
    EXPECT_EQ(outcome->result, Result::Built);
    EXPECT_FALSE(build.poll().has_value());
    EXPECT_NE(testsupport::readFileBytes(good.output), older);
}

}  // namespace
}  // namespace sonoxa
