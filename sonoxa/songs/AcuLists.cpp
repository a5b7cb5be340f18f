/*
 * Moves song lists between the window's rows and the AcuList form that is stored in files.
 * addAcuEntry adds one loaded entry to the song or URL list and holds it back when it could not be
 * added; acuListOf puts such entries behind the rows again, so saving does not lose them.
 * saveAcuList writes that result to disk and then brings the tags of the listed MP3 files into
 * line with their rows.
 */
#include "sonoxa/songs/AcuLists.h"

#include <filesystem>
#include <span>
#include <system_error>

#include "common/cue/CueDisc.h"
#include "common/tags/Id3v1Genres.h"
#include "common/tags/TagText.h"
#include "common/tags/Utf8Text.h"
#include "platform/fs/FileContents.h"
#include "sonoxa/songs/Id3v1Tag.h"
#include "sonoxa/songs/Mp3Tags.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/songs/SongRows.h"

namespace sonoxa {

namespace {

TagFields tagOf(const SongRows& rows, int row) {
    TagFields fields;
    fields.title = rows.text(row, songcol::kTitle);
    fields.artist = rows.text(row, songcol::kArtist);
    fields.album = rows.text(row, songcol::kAlbum);
    fields.year = rows.text(row, songcol::kAcquisitionTime);
    fields.comment = rows.text(row, songcol::kComment);
    // A genre the row does not name keeps the tag's.
    fields.genre = tags::id3v1GenreNumber(rows.text(row, songcol::kGenre));
    for (const auto& [column, field] : {std::pair{songcol::kTitle, kTagTitle},
                                        {songcol::kArtist, kTagArtist},
                                        {songcol::kAlbum, kTagAlbum},
                                        {songcol::kAcquisitionTime, kTagYear},
                                        {songcol::kComment, kTagComment},
                                        {songcol::kGenre, kTagGenre}}) {
        // Cleared columns are gathered as bits in one mask, apart from the texts, so that an
        // emptied field can be told from one that merely has no text.
        if (rows.cleared(row, column)) {
            fields.cleared |= field;
        }
    }
    return fields;
}

// Whether a row is the entry's song: its path, or for a cue track its disc and number.
bool listsEntry(const SongRows& rows, const AcuEntry& entry, const std::string& name) {
    if (entry.track == 0) {
        // The row may hold the path as the file spelled it or as addAcuEntry decoded it, so both
        // forms are tried.
        return rows.listsPath(entry.name) || rows.listsPath(name);
    }
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Several rows can share one disc, so the path alone does not identify a cue track; its
        // number must match as well.
        const auto ref = cue::cueTrackRef(rows.songPath(row));
        if (ref && ref->number == entry.track && (ref->disc == entry.name || ref->disc == name)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int acuTextColumn(ListKind kind, int key) {
    // Relies on the text columns of both list kinds standing in the order of kAcuTextKeys: key 2,
    // ALBUM, is the second column after the first text column.
    return (kind == ListKind::Song ? songcol::kTitle : urlcol::kWebsite) + key;
}

AcuList acuListOf(const SongRows& rows) {
    AcuList list;
    list.kind = rows.kind() == ListKind::Song ? AcuKind::Songs : AcuKind::Urls;
    list.entries.resize(static_cast<std::size_t>(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        AcuEntry& entry = list.entries[static_cast<std::size_t>(row)];
        entry.name = rows.songPath(row);
        // A cue track's row path combines disc and number. The file keeps them apart, as NAME and
        // TRACK, and addAcuEntry joins them again through addListedTrack.
        if (const auto track = cue::cueTrackRef(entry.name)) {
            entry.name = track->disc.string();
            entry.track = track->number;
        }
        for (int key = 0; key < kAcuTextCount; ++key) {
            entry.texts[static_cast<std::size_t>(key)] =
                rows.text(row, acuTextColumn(rows.kind(), key));
        }
    }
    for (const auto& held : rows.heldBack()) {
        if (!listsEntry(rows, held, held.name)) {  // added again since
            list.entries.push_back(held);
        }
    }
    return list;
}

int addAcuEntry(SongLists& lists, AcuKind kind, const AcuEntry& entry, bool chineseLocale) {
    const bool urls = kind == AcuKind::Urls;
    SongRows& target = urls ? lists.createUrlList() : lists.songList();
    std::string name = entry.name;
    std::error_code error;
    // The name is decoded only when it is not UTF-8 and no file has exactly these bytes as its
    // name, since an existing file must keep its spelling. The error argument keeps exists() from
    // throwing.
    if (!urls && !tags::isValidUtf8(name) && !std::filesystem::exists(name, error)) {
        name = tags::decodeTagText(std::span<const char>(name.data(), name.size()), chineseLocale);
    }
    const int added = urls              ? lists.AddSong(name, SongLists::AddMode::UrlList)
                      : entry.track > 0 ? lists.addListedTrack(name, entry.track)
                                        : lists.addListedSong(name);
    if (added == 0) {
        // Nothing was added: either the song is already listed, or it is held back. The entry is
        // held with its original NAME, not the decoded one, so a later save writes the same bytes.
        if (!listsEntry(target, entry, name)) {
            target.holdBack(entry);
        }
        return 0;
    }
    if (!urls) {
        lists.rememberListEntry(entry);
    }
    // A successful add puts the new row last, so the texts must be set before anything else is
    // added or sorted.
    const int row = target.rowCount() - 1;
    for (int key = 0; key < kAcuTextCount; ++key) {
        target.setText(row, acuTextColumn(target.kind(), key),
                       entry.texts[static_cast<std::size_t>(key)]);
    }
    return 1;
}

bool saveAcuList(const SongRows& rows, const std::filesystem::path& file, bool chineseLocale) {
    // The list file comes first: if it cannot be replaced, no song's tags are touched.
    if (!platform::replaceFileContents(file, acuText(acuListOf(rows)))) {
        return false;
    }
    if (rows.kind() == ListKind::Song) {
        for (int row = 0; row < rows.rowCount(); ++row) {
            const std::string path = rows.songPath(row);
            // A cue track is skipped even if its path ends like an MP3, because it is only a part
            // of a disc and has no file of its own to tag.
            if (hasMp3Extension(path) && !cue::cueTrackRef(path)) {
                writeSongTags(path, tagOf(rows, row), chineseLocale);
            }
        }
    }
    return true;
}

}  // namespace sonoxa
