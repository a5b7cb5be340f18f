#pragma once

#include <filesystem>

#include "sonoxa/songs/AcuFile.h"
#include "sonoxa/songs/ListColumns.h"

namespace sonoxa {

class SongLists;
class SongRows;

// The column of a list that holds text `key` of kAcuTextKeys: a URL list's lie six to the left
// of the song list's, so TITLE carries its website name.
int acuTextColumn(ListKind kind, int key);

// The rows of a list as a song-list file holds them, then the entries it holds back.
AcuList acuListOf(const SongRows& rows);

// Adds one song of a file to the list it belongs to, with its texts, as opening the file does:
// songs go to the song list, duplicates recognised by their whole path; URLs to the URL list,
// made when needed. A duplicate is skipped; a song that cannot be listed (its file gone, no
// decoder for it, the list full) is held back by the list, so saving it keeps the song. A name
// that names no file and is not UTF-8 (another system's list) is tried decoded as texts are.
// 1 when a row was added.
int addAcuEntry(SongLists& lists, AcuKind kind, const AcuEntry& entry, bool chineseLocale);

// Replaces the file with the list at once (the old file stays whole when that fails), then
// writes the tags of every MP3 song of a song list from its columns (writeSongTags). False
// when the list could not be written; tags that cannot be written are passed over.
bool saveAcuList(const SongRows& rows, const std::filesystem::path& file, bool chineseLocale);

}  // namespace sonoxa
