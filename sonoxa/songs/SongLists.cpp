/*
 * Fills, searches and empties the song and URL lists, and keeps a batch's progress in their rows.
 * A path goes through a duplicate test to addTo, which tries it as a cue disc, then needs a
 * decoder for its extension; a song's row is made from file system facts and its bit rate asked of
 * the details pool. Those results return later through applyDetails, matched by row id, which
 * fills in the rate or removes the row. Progress goes to the batch list, found by song path,
 * whichever list is shown.
 */
#include "sonoxa/songs/SongLists.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "common/abi/CommandIds.h"
#include "platform/text/AsciiText.h"
#include "sonoxa/songs/CueSongs.h"
#include "sonoxa/songs/ProgressValues.h"
#include "sonoxa/songs/SongFileInfo.h"

namespace sonoxa {

namespace {

std::string_view afterLast(std::string_view text, char separator) {
    const auto at = text.rfind(separator);
    return at == std::string_view::npos ? std::string_view{} : text.substr(at + 1);
}

std::string_view fileNameOf(std::string_view path) {
    const auto at = path.rfind('/');
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

// The second non-empty part between slashes: the host of scheme://host/folder/file.rm.
std::string websiteOf(std::string_view url) {
    int part = 0;
    std::size_t start = 0;
    while (start <= url.size()) {
        const auto end = std::min(url.find('/', start), url.size());
        if (end > start && ++part == 2) {
            return std::string(url.substr(start, end - start));
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

SongLists::SongLists(const PluginTable& plugins, std::function<void(int)> postCommand)
    : plugins_(plugins), postCommand_(std::move(postCommand)) {}

SongRows& SongLists::createUrlList() {
    if (urlList_ == nullptr) {
        urlList_ = std::make_unique<SongRows>(ListKind::Url);
    }
    songListShown_ = false;
    return *urlList_;
}

// Returns 1 when something was added, however many tracks a cue disc gave, and 0 otherwise.
// UrlList mode makes and shows the URL list before the duplicate test, so that happens even when
// the song is then refused.
int SongLists::AddSong(const std::string& path, AddMode mode) {
    SongRows* target = &shownList();
    std::string_view key = path;
    if (mode == AddMode::Bulk) {
        target = &songList_;
        key = fileNameOf(path);
    } else if (mode == AddMode::UrlList) {
        target = &createUrlList();
    }
    return IsListed(key, *target) != 0 ? 0 : addTo(*target, path);
}

int SongLists::addListedSong(const std::string& path) {
    return songList_.listsPath(path) ? 0 : addTo(songList_, path);
}

int SongLists::addListedTrack(const std::string& discPath, int track) {
    return addCueDisc(discPath, track).value_or(0) > 0 ? 1 : 0;
}

// The cue test comes before the decoder lookup because a disc lists its tracks instead of itself;
// when it returns nothing, the path goes on as an ordinary song. The URL list accepts a path by
// its extension alone, without looking at the file.
int SongLists::addTo(SongRows& list, const std::string& path) {
    cueRefusal_.clear();
    if (list.rowCount() >= kMaxRows) {
        return 0;
    }
    if (list.kind() == ListKind::Song) {
        if (const auto tracks = addCueDisc(path)) {
            return *tracks > 0 ? 1 : 0;
        }
    }
    const std::string extension(afterLast(path, '.'));
    const AudioPluginDesc* decoder = plugins_.FindPluginByExt(extension.c_str());
    if (decoder == nullptr) {
        return 0;
    }
    if (list.kind() == ListKind::Song) {
        return addToSongList(path, *decoder, extension) ? 1 : 0;
    }
    const int row = list.appendRow();
    list.setText(row, urlcol::kUrl, path);
    return 1;
}

bool SongLists::addToSongList(const std::string& path, const AudioPluginDesc& decoder,
                              std::string_view extension) {
    // Only regular files: the decoder would wait for ever on a pipe named like a song.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    const auto size = std::filesystem::file_size(path, error);
    // The error must be tested too: on failure file_size returns the largest value, whose low 32
    // bits are not 0 and would pass as a size.
    if (error || static_cast<std::uint32_t>(size) == 0) {
        return false;
    }
    const std::string_view name = fileNameOf(path);
    const int row = songList_.appendRow();
    songList_.setText(row, songcol::kName, std::string(name));
    // The folder keeps its closing slash: "/music/a.mp3" has 12 characters, less 5 for the name
    // leaves "/music/".
    songList_.setText(row, songcol::kPath, path.substr(0, path.size() - name.size()));
    songList_.setText(row, songcol::kSize, sizeText(static_cast<std::uint32_t>(size)));
    songList_.setText(row, songcol::kType, std::string(extension));
    if (details_ == nullptr) {
        songList_.setDetails(row, RowDetails::Unread);
        return true;
    }
    songList_.setDetails(row, RowDetails::Pending);
    // The request carries the row's id, as its index may have changed when the result comes.
    details_->request(songList_.rowId(row), decoder, path, std::string(extension));
    return true;
}

// To be called straight after an add that succeeded, since it takes the last row. Rows that are
// not pending are passed over: the entry is there for applyDetails to use or drop when the pool's
// result comes.
void SongLists::rememberListEntry(const AcuEntry& entry) {
    const int row = songList_.rowCount() - 1;
    if (songList_.details(row) == RowDetails::Pending) {
        listEntries_.insert_or_assign(songList_.rowId(row), entry);
    }
}

int SongLists::applyDetails(std::vector<SongDetails> results, bool mayRemove) {
    // Results held over from earlier calls join behind the new ones, and emplace keeps the first
    // for a row, so a new result wins. The store is emptied first because the loop may put them
    // back.
    results.insert(results.end(), waitingRemoval_.begin(), waitingRemoval_.end());
    waitingRemoval_.clear();
    std::unordered_map<RowId, std::optional<std::int32_t>> byRow;
    for (const auto& result : results) {
        byRow.emplace(result.row, result.bitRate);
    }
    std::vector<int> noSound;
    int heldBack = 0;
    for (int row = 0; row < songList_.rowCount() && !byRow.empty(); ++row) {
        const auto found = byRow.find(songList_.rowId(row));
        if (found == byRow.end()) {
            continue;
        }
        // A rate of 0 is a value as well and marks the row as read; an empty optional means no
        // sound.
        if (found->second) {
            songList_.setText(row, songcol::kBitrate, bitrateText(*found->second));
            songList_.setDetails(row, RowDetails::Read);
            listEntries_.erase(found->first);
        } else if (!mayRemove) {
            // The row's entry stays in listEntries_, so that the later call can still hold the
            // song back.
            waitingRemoval_.push_back({found->first, std::nullopt});
        } else {
            // Only noted here: deleting inside the loop would shift the rows still to be visited.
            noSound.push_back(row);
            if (const auto entry = listEntries_.find(found->first); entry != listEntries_.end()) {
                heldBack += songList_.holdBack(entry->second) ? 1 : 0;
                listEntries_.erase(entry);
            }
        }
        byRow.erase(found);
    }
    for (const auto& [gone, bitRate] : byRow) {
        listEntries_.erase(gone);
    }
    if (!noSound.empty()) {
        // The preview's row is still its song's.
        if (songListShown()) {
            // Moves up by the removed rows above it: with PlayIndex 5 and rows 1, 3 and 7 removed,
            // it becomes 3.
            PlayIndex -= static_cast<int>(std::count_if(noSound.begin(), noSound.end(),
                                                        [&](int row) { return row < PlayIndex; }));
        }
        songList_.deleteRows(noSound);
        songList_.renumber();
    }
    return heldBack;
}

// Nothing returned means the path is no cue disc and may be listed as a plain song; 0 means it is
// one but gave no track, so the caller must not list it as a song either.
std::optional<int> SongLists::addCueDisc(const std::string& path, int track) {
    const bool sheet = cue::isCueSheetName(path);
    if (!sheet && !mayCarryCueSheet(path)) {
        return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return sheet ? std::optional(0) : std::nullopt;
    }
    cue::CueDisc disc = cue::openCueDisc(path, chineseTexts_);
    if (disc.carriesNoSheet) {
        return std::nullopt;
    }
    if (track > 0) {
        std::erase_if(disc.tracks, [&](const auto& each) { return each.number != track; });
        // An error from opening the disc is kept, as it tells more than the missing track it led
        // to.
        if (disc.tracks.empty() && disc.error.empty()) {
            disc.error = "the cue sheet '" + path + "' has no track " + std::to_string(track);
        }
    }
    if (!disc.error.empty()) {
        // A song whose copied tags carry another file's sheet is still a song.
        if (!sheet) {
            return std::nullopt;
        }
        cueRefusal_ = disc.error;
        return 0;
    }
    const auto added = addCueTracks(songList_, plugins_, path, disc, kMaxRows);
    if (!added) {
        cueRefusal_ = "no decoder reads the cue sheet's image";
    }
    return added.value_or(0);
}

int SongLists::AddUrl(const std::string& url) {
    SongRows& list = createUrlList();
    if (IsListed(url, list) != 0 || list.rowCount() >= kMaxRows) {
        return 0;
    }
    const int row = list.appendRow();
    list.setText(row, urlcol::kUrl, url);
    list.setText(row, urlcol::kWebsite, websiteOf(url));
    return 1;
}

// Compares the key with column 1, ignoring ASCII case. A key shorter than 3 characters is never
// reported as listed, so such keys can be added repeatedly.
int SongLists::IsListed(std::string_view key, const SongRows& list) const {
    if (key.size() < 3) {
        return 0;
    }
    for (int row = 0; row < list.rowCount(); ++row) {
        if (platform::sameIgnoringAsciiCase(key, list.text(row, 1))) {
            return 1;
        }
    }
    return 0;
}

void SongLists::RemoveSelectedSongs(SongRows& list) {
    bool deleted = false;
    // The first selected row is looked up afresh after each deletion, because the rows below have
    // moved up.
    for (int row = list.firstSelected(); row >= 0; row = list.firstSelected()) {
        list.deleteRow(row);
        deleted = true;
    }
    // Without this return, a call on a list already empty would post a stop.
    if (!deleted) {
        return;
    }
    if (list.rowCount() == 0) {
        // Every song removed: the list is emptied as Clear empties it, held songs too.
        list.deleteAll();
        postCommand_(cmd::kStop);
    }
    list.renumber();
}

// For the song list, what is pending for its rows goes too. A read already under way still
// delivers, but applyDetails finds no row for it and drops the result.
void SongLists::ClearSongs(SongRows& list) {
    list.deleteAll();
    if (&list == &songList_) {
        listEntries_.clear();
        waitingRemoval_.clear();
        if (details_ != nullptr) {
            details_->dropQueued();
        }
    }
    postCommand_(cmd::kStop);
}

void SongLists::DeselectAll(SongRows& list) {
    for (int row = 0; row < list.rowCount(); ++row) {
        list.setSelected(row, false);
    }
}

void SongLists::selectBatchRow(int row, bool selected) {
    SongRows& list = batchList();
    if (selected) {
        list.selectAndFocus(row);
    } else {
        list.setSelected(row, false);
    }
}

int SongLists::batchRowOf(const std::string& path) const {
    const SongRows& list = batchList();
    for (int row = 0; row < list.rowCount(); ++row) {
        if (path == list.songPath(row)) {
            return row;
        }
    }
    // Letter case mattered to no file system the lists were made for, but here two songs may
    // differ in it alone: the exact path decides first.
    for (int row = 0; row < list.rowCount(); ++row) {
        if (platform::sameIgnoringAsciiCase(path, list.songPath(row))) {
            return row;
        }
    }
    return -1;
}

void SongLists::SetSongProgress(const std::string& path, int value) {
    // Kept even when no row of the batch list has this path.
    lastProgress_ = value;
    const int found = batchRowOf(path);
    if (found < 0) {
        return;
    }
    SongRows& list = batchList();
    // Values 0 and 1 come before a conversion, so the reason and status left by an earlier run are
    // wiped. Higher values are just stored; ShowSongProgress turns them into text.
    if (value <= kProgressWaiting) {
        list.setReason(found, {});
        if (list.kind() == ListKind::Song) {
            list.setText(found, songcol::kStatus, " ");
        }
    }
    setProgressAt(found, value);
}

void SongLists::ShowSongProgress(int row) {
    SongRows& list = batchList();
    if (list.kind() != ListKind::Song || SongProgress(row) < 2) {
        return;
    }
    std::string text = std::to_string(SongProgress(row)) + "%";
    const std::string& shown = list.text(row, songcol::kStatus);
    // Writes the cell only when its text changes, so repeated reports of 42 set "42%" once.
    if (!platform::sameIgnoringAsciiCase(std::string_view(shown).substr(0, 29), text)) {
        list.setText(row, songcol::kStatus, std::move(text));
    }
}

int SongLists::SongProgress(int row) const {
    return batchList().progress(row);
}

void SongLists::setProgressAt(int row, int value) {
    batchList().setProgress(row, value);
}

}  // namespace sonoxa
