#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sonoxa/songs/ListColumns.h"

namespace sonoxa {

class SongRows;

// The fields of the Song Property dialog.
enum class SongPropertyField { kTitle, kArtist, kAlbum, kYear, kGenre, kComment, kCopyright };

// The texts of the Song Property dialog.
struct SongPropertyFields {
    std::string title;
    std::string artist;
    std::string album;
    std::string year;  // the song list's Acquisition Time; the URL list has none
    std::string genre;
    std::string comment;
    std::string copyright;
    // The fields the user changed; one emptied clears the song's tag field when it is saved.
    std::set<SongPropertyField> edited{};
};

// The song the dialog edits: the list's first selected row, named by its path, which stays
// the song's while rows are added, removed or sorted under the dialog.
struct SongPropertyEdit {
    ListKind kind = ListKind::Song;
    std::string path;
    SongPropertyFields fields;
};

// The fields of the list's first selected row; nothing when none is selected. For an MP3
// song (".mp3" in any case) with empty title, artist, album or year, the file's ID3v1 tag
// fills them. chineseLocale: how tag texts that are not UTF-8 are read.
std::optional<SongPropertyEdit> songPropertiesFor(const SongRows& rows, bool chineseLocale);

// Writes the fields into the row that now holds the song; false when none does. Texts keep at
// most 259 characters, tabs and line breaks made blanks; the URL list has no year. An edited
// field left empty is marked cleared (SongRows::cleared).
bool applySongProperties(SongRows& rows, const SongPropertyEdit& edit);

// The genre list's entries: an empty one, then the dialog's 115 names (each with its trailing
// blank) in alphabetical order, and `current` when it is none of them, so a genre nobody chose
// is never set and an unknown one is kept. Also the entry to select.
struct GenreChoices {
    std::vector<std::string> entries;
    int selected = 0;
};
GenreChoices genreChoicesFor(const std::string& current);

}  // namespace sonoxa
