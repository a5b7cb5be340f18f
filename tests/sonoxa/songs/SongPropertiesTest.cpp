/*
 * Checks the path of a song's properties from a selected row into an edit and back.
 * songPropertiesFor fills the edit from the row's columns and, for an MP3, from its ID3v1 tag;
 * applySongProperties finds the row again by the path in the edit, so rows may move in between.
 * Fields named as edited and left empty are marked cleared on the row, and saving the list carries
 * those marks into the file's tag. The last case covers the genre choices offered for a current
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "sonoxa/songs/AcuLists.h"
#include "sonoxa/songs/Id3v1Tag.h"
#include "sonoxa/songs/SongProperties.h"
#include "sonoxa/songs/SongRows.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using sonoxa::SongPropertyFields;
using sonoxa::SongRows;
namespace songcol = sonoxa::songcol;
namespace urlcol = sonoxa::urlcol;

class SongProperties : public ::testing::Test {
  protected:
    // A row for a file of the folder, selected.
    int addRow(const std::string& name) {
        const int row = songs_.appendRow();
        songs_.setText(row, songcol::kName, name);
        // Folder and name have to join to the same text as the file's own path, which the first
        // case compares with the path in the edit.
        std::string folder = dir_.path().string();
        folder += '/';
        songs_.setText(row, songcol::kPath, folder);
        // The properties are taken from the selected row, so a row added here is ready to be
        // edited.
        songs_.setSelected(row, true);
        return row;
    }
    fs::path taggedMp3(const std::string& name) {
        const fs::path file =
            testsupport::copyOfTestMedia("sine500-0.2s-untagged.mp3", dir_.path(), name);
        // EXPECT and not ASSERT, because a fatal googletest assertion can only be used in a
        // function returning void.
        EXPECT_EQ(sonoxa::WriteId3v1Tag(
                      file, {"Song A", "Band B", "Album C", "1999", "tag comment", 17, {}}, false),
                  sonoxa::TagWrite::Written);
        return file;
    }

    testsupport::TempDir dir_;
    SongRows songs_{sonoxa::ListKind::Song};
};

TEST_F(SongProperties, AnMp3sTagFillsOnlyTheEmptyTitleArtistAlbumAndYear) {
    const struct {
        const char* name;
        const char* titleColumn;
        SongPropertyFields expected;
    } cases[] = {
        {"a.mp3", "", {"Song A", "Band B", "Album C", "1999", "", "", ""}},
        {"b.MP3", "", {"Song A", "Band B", "Album C", "1999", "", "", ""}},
        {"c.mp3", "Own Title", {"Own Title", "Band B", "Album C", "1999", "", "", ""}},
        {"d.mp3.wav", "", {"", "", "", "", "", "", ""}},  // not an MP3: no tag is read
    };
    // Every file holds the same tagged MP3 data, so the name alone decides whether the tag is
    // read: b.MP3 counts in spite of its capitals, while d.mp3.wav ends in another extension and
    // leaves all fields empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = taggedMp3(c.name);
        // Without this the earlier rows would stay selected beside the new one.
        songs_.deleteAll();
        const int row = addRow(c.name);
        songs_.setText(row, songcol::kTitle, c.titleColumn);
        const auto edit = sonoxa::songPropertiesFor(songs_, false);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->path, file.string());
        EXPECT_EQ(edit->fields.title, c.expected.title);
        EXPECT_EQ(edit->fields.artist, c.expected.artist);
        EXPECT_EQ(edit->fields.album, c.expected.album);
        EXPECT_EQ(edit->fields.year, c.expected.year);
        EXPECT_EQ(edit->fields.comment, "");  // never the tag's
    }
    // With nothing selected there is no edit to give.
    songs_.setSelected(0, false);
    EXPECT_FALSE(sonoxa::songPropertiesFor(songs_, false));
}

TEST_F(SongProperties, OkWritesTheRowNowHoldingTheSongOrNone) {
    addRow("first.wav");
    addRow("second.wav");
    // Leaves second.wav, in row 1, as the one selected song.
    songs_.setSelected(0, false);
    auto edit = sonoxa::songPropertiesFor(songs_, false);
    ASSERT_TRUE(edit);
    edit->fields = {"T", "A", "B", "2001", "Rock ", "C", std::string(300, 'x')};
    // Rows changed under the dialog: one added before the song.
    songs_.reorder({1, 0});
    // After the reorder second.wav is in row 0, and the edit must land there and not in row 1,
    // where it was read.
    ASSERT_TRUE(sonoxa::applySongProperties(songs_, *edit));
    EXPECT_EQ(songs_.text(0, songcol::kTitle), "T");
    // The year has no column of its own name; it is kept in the acquisition time column.
    EXPECT_EQ(songs_.text(0, songcol::kAcquisitionTime), "2001");
    EXPECT_EQ(songs_.text(0, songcol::kGenre), "Rock ");
    // Texts are cut to 259 characters, so 41 of the 300 are dropped.
    EXPECT_EQ(songs_.text(0, songcol::kCopyright), std::string(259, 'x'));
    EXPECT_EQ(songs_.text(1, songcol::kTitle), "");
    // The song removed meanwhile: nothing is written anywhere.
    songs_.deleteRow(0);
    // first.wav is now in row 0, the row last written; the call must report failure and not write
    // to whatever row took the song's place.
    EXPECT_FALSE(sonoxa::applySongProperties(songs_, *edit));
    EXPECT_EQ(songs_.text(0, songcol::kTitle), "");
}

// An emptied field once kept the tag's value: there was no way to clear one.
TEST_F(SongProperties, AFieldEmptiedInTheDialogClearsTheTagWhenTheListIsSavedAndNoOtherDoes) {
    const fs::path file = taggedMp3("a.mp3");
    addRow("a.mp3");
    auto edit = sonoxa::songPropertiesFor(songs_, false);
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->fields.artist, "Band B");
    edit->fields.artist.clear();
    edit->fields.genre.clear();
    // The edited set tells a field the user emptied from one that was empty all along. Artist and
    // genre are named and empty, so both get the mark; the comment is empty but not named.
    edit->fields.edited = {sonoxa::SongPropertyField::kArtist, sonoxa::SongPropertyField::kGenre};
    ASSERT_TRUE(sonoxa::applySongProperties(songs_, *edit));
    EXPECT_TRUE(songs_.cleared(0, songcol::kArtist));
    // Empty, but nobody emptied it: the tag keeps its comment.
    EXPECT_FALSE(songs_.cleared(0, songcol::kComment));
    // Saving the list is the step that changes the MP3: marked fields are emptied in its tag, and
    // the unmarked comment stays as it was.
    ASSERT_TRUE(sonoxa::saveAcuList(songs_, dir_ / "list.acu", false));
    sonoxa::TagFields tag;
    ASSERT_EQ(sonoxa::ReadId3v1Tag(file, tag, false), 1);
    EXPECT_EQ(tag.title, "Song A");
    EXPECT_EQ(tag.artist, "");
    EXPECT_EQ(tag.album, "Album C");
    EXPECT_EQ(tag.comment, "tag comment");
    EXPECT_EQ(tag.genre, sonoxa::kNoGenre);

    // A text given again takes the mark away.
    edit->fields.artist = "Band D";
    edit->fields.edited = {sonoxa::SongPropertyField::kArtist};
    // This edit names the artist alone, so the genre mark from the first one must survive it.
    ASSERT_TRUE(sonoxa::applySongProperties(songs_, *edit));
    EXPECT_FALSE(songs_.cleared(0, songcol::kArtist));
    EXPECT_TRUE(songs_.cleared(0, songcol::kGenre));
}

TEST_F(SongProperties, TheUrlListHasNoYear) {
    SongRows urls{sonoxa::ListKind::Url};
    const int row = urls.appendRow();
    urls.setText(row, urlcol::kUrl, "rtsp://h/a.rm");
    urls.setText(row, urlcol::kTitle, "Show");
    urls.setSelected(row, true);
    auto edit = sonoxa::songPropertiesFor(urls, false);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->fields.title, "Show");
    EXPECT_EQ(edit->fields.year, "");
    // Same kind and path as the edit just read, but with a year the URL list has no place for.
    const sonoxa::SongPropertyEdit changed{
        edit->kind, edit->path, {"Show", "", "", "2001", "", "c", ""}};
    // Applying still succeeds: the comment is written and the year is dropped. The loop looks
    // through every column so that a year put into a wrong one is noticed.
    ASSERT_TRUE(sonoxa::applySongProperties(urls, changed));
    EXPECT_EQ(urls.text(row, urlcol::kComment), "c");
    for (int column = 0; column < urlcol::kCount; ++column) {
        EXPECT_NE(urls.text(row, column), "2001") << column;
    }
}

TEST(SongPropertyGenres, NoGenreIsChosenForTheUserAndUnknownOnesAreKept) {
    const struct {
        const char* current;
        const char* selected;
    } cases[] = {
        {"", ""},
        {"Rock ", "Rock "},
        {"rock", "Rock "},    // from a song-list file, which drops the blank
        {"Bebob", "Bebob "},  // the dialog's own spelling
        {"Synthwave", "Synthwave"},
    };
    // A current text is matched to an entry without regard to letter case or the closing blank,
    // and the entry's spelling is then selected. A text that matches none, such as Synthwave, must
    // still be among the entries and selected unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        const auto choices = sonoxa::genreChoicesFor(c.current);
        EXPECT_EQ(choices.entries.front(), "");
        // Covers indexes 1 to 115, the genres after the empty first entry; the end iterator itself
        // is not included.
        EXPECT_TRUE(std::is_sorted(choices.entries.begin() + 1, choices.entries.begin() + 116));
        // at() throws for an index out of range, and a negative selection turns into a huge one by
        // the cast, so a missing selection fails here and reads no stray memory.
        EXPECT_EQ(choices.entries.at(static_cast<std::size_t>(choices.selected)), c.selected);
    }
    // One empty entry and 115 genres; an empty current text adds none.
    EXPECT_EQ(sonoxa::genreChoicesFor("").entries.size(), 116U);
}

}  // namespace
