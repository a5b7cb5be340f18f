#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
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

#include "sonoxa/songs/Id3v1Tag.h"
#include "sonoxa/songs/Mp3Tags.h"
#include "tests/support/AudioProbe.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::TagFields;
using sonoxa::TagWrite;

// An ID3v1 tag as a GBK tagger of a Chinese system wrote it: title 你好, artist 歌手.
std::vector<std::uint8_t> gbkTag() {
    std::vector<std::uint8_t> tag(128, 0);
    const std::string head = "TAG\xC4\xE3\xBA\xC3";
    std::copy(head.begin(), head.end(), tag.begin());
    const std::string artist = "\xB8\xE8\xCA\xD6";
    std::copy(artist.begin(), artist.end(), tag.begin() + 33);
    std::copy_n("1999", 4, tag.begin() + 93);
    tag[127] = 17;
    return tag;
}

std::string bytesOf(const std::vector<std::uint8_t>& file, std::size_t offset, std::size_t n) {
    const auto start = file.end() - 128 + static_cast<std::ptrdiff_t>(offset);
    std::string text(start, start + static_cast<std::ptrdiff_t>(n));
    return text.substr(0, text.find('\0'));
}

// The bytes between the ID3v2 tag and the ID3v1 tag: the song itself.
std::vector<std::uint8_t> songBytesOf(const fs::path& file) {
    auto bytes = testsupport::readFileBytes(file);
    TagLib::MPEG::File mp3(file.c_str(), false);
    const std::size_t front = mp3.hasID3v2Tag() ? mp3.ID3v2Tag()->header()->completeTagSize() : 0;
    const std::size_t back = mp3.hasID3v1Tag() ? 128 : 0;
    return {bytes.begin() + static_cast<std::ptrdiff_t>(front),
            bytes.end() - static_cast<std::ptrdiff_t>(back)};
}

class Mp3Tags : public ::testing::Test {
  protected:
    // A short MP3; with an ID3v2.4 and an ID3v1 tag as FFmpeg writes them (title "Old v2
    // title", artist "V2 Artist", comment "v2 comment", genre Jazz), or with the GBK tag.
    fs::path makeMp3(const std::string& name, bool id3v2, const std::string& seconds = "0.5") {
        const std::string media = std::string("sine500-")
                                      .append(seconds)
                                      .append(id3v2 ? "s-64k-v2.mp3" : "s-64k-untagged.mp3");
        const fs::path file = testsupport::copyOfTestMedia(media, dir_.path(), name);
        if (!id3v2) {
            auto bytes = testsupport::readFileBytes(file);
            const auto tag = gbkTag();
            bytes.insert(bytes.end(), tag.begin(), tag.end());
            testsupport::writeFileBytes(file, bytes);
        }
        return file;
    }

    testsupport::TempDir dir_;
};

TEST_F(Mp3Tags, UneditedFieldsKeepTheirBytesAndEditsReachBothTagsAsTheirReadersExpect) {
    TagFields cleared;
    cleared.cleared = sonoxa::kTagArtist | sonoxa::kTagGenre;
    const struct {
        const char* name;
        bool id3v2;        // the file has an ID3v2.4 tag besides its ID3v1 tag
        bool chinese;      // the interface's language
        TagFields fields;  // as the song list's row hands them to the save
        TagWrite written;
        std::string id3v1Title, id3v1Artist;  // the bytes written
        int id3v1Genre;
        std::string title, artist;  // ID3v2's texts, as TagLib and FFmpeg read them
        std::string genre;
    } cases[] = {
        // Song Property showed the GBK tag's texts and OK was pressed: nothing is an edit.
        {"GBK saved unedited",
         false,
         true,
         {"你好", "歌手", "", "1999", "", 17, {}},
         TagWrite::Unchanged,
         "\xC4\xE3\xBA\xC3",
         "\xB8\xE8\xCA\xD6",
         17,
         "",
         "",
         ""},
        {"an edit that fits Latin-1 is Latin-1, the rest keeps its bytes",
         false,
         true,
         {"Café", "歌手", "", "1999", "", 17, {}},
         TagWrite::Written,
         "Caf\xE9",
         "\xB8\xE8\xCA\xD6",
         17,
         "",
         "",
         ""},
        {"an edit that fits GBK in the Chinese interface is GBK",
         false,
         true,
         {"überschrift中", "", "", "", "", {}, {}},
         TagWrite::Written,
         "\xA8\xB9"
         "berschrift\xD6\xD0",
         "\xB8\xE8\xCA\xD6",
         17,
         "",
         "",
         ""},
        // GBK has no Ü: ID3v1 takes what Latin-1 carries, an added ID3v2 tag the whole text
        // with the ID3v1 tag's other texts.
        {"an edit that fits neither is carried whole by an added ID3v2 tag",
         false,
         true,
         {"Überschrift中", "", "", "", "", {}, {}},
         TagWrite::Written,
         "\xDC"
         "berschrift?",
         "\xB8\xE8\xCA\xD6",
         17,
         "Überschrift中",
         "歌手",
         "Rock"},
        {"an edit reaches the ID3v2 tag too",
         true,
         false,
         {"New Title", "", "", "2001", "", 8, {}},
         TagWrite::Written,
         "New Title",
         "V2 Artist",
         8,
         "New Title",
         "V2 Artist",
         "Jazz"},
        {"a cleared field is empty in both", true, false, cleared, TagWrite::Written,
         "Old v2 title", "", 255, "Old v2 title", "", ""},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = makeMp3("case" + std::to_string(++number) + ".mp3", c.id3v2);
        const auto before = testsupport::readFileBytes(file);
        const auto song = songBytesOf(file);
        EXPECT_EQ(sonoxa::writeSongTags(file, c.fields, c.chinese), c.written);
        // Saved again: nothing is rewritten.
        const auto after = testsupport::readFileBytes(file);
        EXPECT_EQ(sonoxa::writeSongTags(file, c.fields, c.chinese), TagWrite::Unchanged);
        EXPECT_EQ(testsupport::readFileBytes(file), after);
        EXPECT_EQ(songBytesOf(file), song);

        EXPECT_EQ(bytesOf(after, 3, 30), c.id3v1Title);
        EXPECT_EQ(bytesOf(after, 33, 30), c.id3v1Artist);
        EXPECT_EQ(static_cast<int>(after.back()), c.id3v1Genre);
        TagLib::MPEG::File mp3(file.c_str(), false);
        EXPECT_EQ(mp3.hasID3v2Tag(), !c.title.empty());
        const auto probe = testsupport::probeAudio(file);
        ASSERT_TRUE(probe.opened);
        if (c.title.empty()) {
            EXPECT_EQ(after.size(), before.size());
            continue;
        }
        if (!mp3.hasID3v2Tag()) {
            continue;
        }
        const TagLib::ID3v2::Tag& tag = *mp3.ID3v2Tag();
        EXPECT_EQ(tag.title().to8Bit(true), c.title);
        EXPECT_EQ(tag.artist().to8Bit(true), c.artist);
        EXPECT_EQ(tag.genre().to8Bit(true), c.genre);
        // FFmpeg shows the ID3v2 tag's texts over the ID3v1 tag's.
        EXPECT_EQ(probe.tags.at("title"), c.title);
        EXPECT_EQ(probe.tags.count("artist") ? probe.tags.at("artist") : "", c.artist);
    }
}

}  // namespace

TEST_F(Mp3Tags, FilesThatMustNotChangeDoNotEvenWhenTheirId3v2TagWould) {
    const TagFields edit{"Ünïcödé 中文", "", "", "", "", {}, {}};
    const fs::path locked = makeMp3("locked.mp3", true);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
    const fs::path target = makeMp3("target.mp3", true);
    const fs::path link = dir_ / "link.mp3";
    fs::create_symlink(target, link);
    const auto lockedBytes = testsupport::readFileBytes(locked);
    const auto targetBytes = testsupport::readFileBytes(target);
    EXPECT_EQ(sonoxa::writeSongTags(locked, edit, false), TagWrite::NotWritable);
    EXPECT_EQ(sonoxa::writeSongTags(link, edit, false), TagWrite::NotWritable);
    EXPECT_EQ(testsupport::readFileBytes(locked), lockedBytes);
    EXPECT_EQ(testsupport::readFileBytes(target), targetBytes);
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(Mp3Tags, AKilledSaveLeavesTheOldFileOrTheWholeNewOne) {
    // Long titles grow the ID3v2 tag past its room, so every save moves the song bytes.
    const TagFields first{std::string(3000, 'a') + " 中", "", "", "", "", {}, {}};
    const TagFields second{std::string(9000, 'b') + " 中", "", "", "", "", {}, {}};
    // A minute of song: moving it in place takes long enough for a kill to land inside.
    const fs::path file = makeMp3("killed.mp3", true, "60");
    const auto song = songBytesOf(file);
    std::mt19937 random(20270103);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            for (int i = 0;; ++i) {
                sonoxa::writeSongTags(file, i % 2 == 0 ? first : second, false);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(songBytesOf(file), song) << "round " << round;
        TagLib::MPEG::File mp3(file.c_str(), false);
        ASSERT_TRUE(mp3.hasID3v2Tag());
        const std::string title = mp3.ID3v2Tag()->title().to8Bit(true);
        EXPECT_TRUE(title == "Old v2 title" || title == first.title || title == second.title)
            << "round " << round;
    }
    // The next save sweeps what the killed ones left.
    ASSERT_EQ(sonoxa::writeSongTags(file, {"Last", "", "", "", "", {}, {}}, false),
              TagWrite::Written);
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << entry.path();
    }
}
