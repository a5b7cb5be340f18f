#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/songs/SongDetailsPool.h"
#include "sonoxa/songs/SongRows.h"

namespace sonoxa {

// The two song lists and the state kept with them: the list a batch converts, the last
// progress seen, the preview's row and the add modes. Owned by the GUI thread; workers reach it
// only through calls carried onto that thread.
class SongLists {
  public:
    // No list grows past this many rows.
    static constexpr int kMaxRows = 10001;

    // postCommand: a command for the main window, queued on its thread.
    SongLists(const PluginTable& plugins, std::function<void(int)> postCommand);

    SongRows& songList() { return songList_; }
    const SongRows& songList() const { return songList_; }
    // Null until the first need.
    SongRows* urlList() { return urlList_.get(); }
    // Creates the URL list, which shows itself; a second call keeps the one there is.
    SongRows& createUrlList();

    void showSongList(bool shown) { songListShown_ = shown; }
    bool songListShown() const { return songListShown_ || urlList_ == nullptr; }
    SongRows& shownList() { return songListShown() ? songList_ : *urlList_; }
    const SongRows& shownList() const { return songListShown() ? songList_ : *urlList_; }

    // Where a song goes and what makes it listed already.
    enum class AddMode {
        Shown,    // the shown list, by its whole path
        Bulk,     // the song list, once per file name (the disk search's hits)
        UrlList,  // the URL list, made when needed (a URL list file's songs)
    };
    // Lists the song from what the file system says (name, folder, size, type); its decoder
    // is asked for the rest by the details pool, when there is one. A cue sheet, or an image
    // carrying one, lists its tracks at once.
    int AddSong(const std::string& path, AddMode mode = AddMode::Shown);
    // Where the rows' bit rates are read from now on; none leaves them unread (the command
    // line, whose jobs check their songs). It must outlive its use.
    void readDetailsWith(SongDetailsPool* pool) { details_ = pool; }
    // The pool's results into their rows of the song list: a bit rate into its row, and a
    // file no decoder opens as sound out of the list, as if it had never been listed (a
    // song-list file's song is held back, as one that could not be listed). With `mayRemove`
    // false (a batch's rows must keep their places) such results wait for a later call.
    // Results whose row is gone are dropped. Returns the song-list files' songs held back.
    int applyDetails(std::vector<SongDetails> results, bool mayRemove);
    // The last row added came from a song-list file as `entry`: held back should it prove no
    // sound.
    void rememberListEntry(const AcuEntry& entry);
    // A song of a saved song list: to the song list whichever list is shown, once per path (two
    // folders' songs of one name are both kept, unlike a bulk add's).
    int addListedSong(const std::string& path);
    // One track of a song list's cue sheet (or image carrying one), likewise.
    int addListedTrack(const std::string& discPath, int track);
    int AddUrl(const std::string& url);
    int IsListed(std::string_view key, const SongRows& list) const;
    void RemoveSelectedSongs(SongRows& list);
    void ClearSongs(SongRows& list);
    void SortSongList(int column, bool converting);
    void DeselectAll(SongRows& list);
    // A worker's row of the batch list: selected and focused while it converts, then not.
    void selectBatchRow(int row, bool selected);

    // The list whose rows the batch being prepared converts; progress goes to its rows
    // whichever list is shown meanwhile. The song list until a batch says otherwise.
    void beginBatch(SongRows& list) { batchList_ = &list; }
    SongRows& batchList() { return *batchList_; }
    const SongRows& batchList() const { return *batchList_; }

    void SetSongProgress(const std::string& path, int value);
    void ShowSongProgress(int row);

    // Of the batch list's rows.
    int SongProgress(int row) const;
    void setProgressAt(int row, int value);
    int LastProgress() const { return lastProgress_; }

    int PlayIndex = 0;

    // How texts that are not UTF-8 are read (cue sheets): GBK where the interface is Chinese.
    void setChineseTexts(bool chinese) { chineseTexts_ = chinese; }
    bool chineseTexts() const { return chineseTexts_; }
    // Why the last song added, when it was a cue sheet, added no track; empty otherwise.
    const std::string& cueRefusal() const { return cueRefusal_; }

  private:
    // The batch list's row of a song, -1 for none.
    int batchRowOf(const std::string& path) const;
    // Adds `path` to `list` while it has room and a decoder reads the song.
    int addTo(SongRows& list, const std::string& path);
    bool addToSongList(const std::string& path, const AudioPluginDesc& decoder,
                       std::string_view extension);
    // The tracks of a cue sheet, or of an image that carries one; none for any other file.
    // track: only that one, 0 for all.
    std::optional<int> addCueDisc(const std::string& path, int track = 0);

    const PluginTable& plugins_;
    std::function<void(int)> postCommand_;
    SongRows songList_{ListKind::Song};
    std::unique_ptr<SongRows> urlList_;
    bool songListShown_ = true;
    SongRows* batchList_ = &songList_;
    int lastProgress_ = 0;
    bool chineseTexts_ = false;
    std::string cueRefusal_;
    SongDetailsPool* details_ = nullptr;
    // Rows whose details are pending that a song-list file listed, by row.
    std::unordered_map<RowId, AcuEntry> listEntries_;
    // Results of files that are no sound, kept while rows may not be removed.
    std::vector<SongDetails> waitingRemoval_;
};

}  // namespace sonoxa
