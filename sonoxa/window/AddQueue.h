#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sonoxa/songs/AcuFile.h"
#include "sonoxa/songs/SongLists.h"

namespace sonoxa {

class PluginTable;
class SongRows;

// What the window does for the add queue.
struct AddQueueSteps {
    // Asks for addAll from the event loop: songs are never added inside the handler that
    // queued them (a socket's read, a drop), which the turning event loop could undo.
    std::function<void()> schedule;
    // Makes the URL list when there is none and shows it: a URL list file's first song.
    std::function<void()> showUrlList;
    // A slice of the add is over: the event loop turns, and may stop the add.
    std::function<void()> endSlice;
};

// What an add could not list, for the window to say.
struct AddOutcome {
    int refused = 0;   // songs a full list turned away
    int heldBack = 0;  // a song-list file's songs that could not be listed, kept for a save
};

// The songs waiting to be added to the window's lists, in the order they came (the command
// line, later starts, drops, the add dialog, song-list files), and their add in slices of
// time, the event loop turning between slices. A folder gives the songs directly in it, in its
// place. Owned by the GUI thread, as the lists are.
class AddQueue {
  public:
    AddQueue(SongLists& lists, const PluginTable& plugins, AddQueueSteps steps);

    // A song, or a folder of songs, for the list `mode` names; Shown is the list shown when
    // the song's turn comes.
    void addSong(const std::string& path, SongLists::AddMode mode);
    void addSongs(const std::vector<std::string>& paths, SongLists::AddMode mode);
    // A song-list file's songs with their texts; a URL list's first song shows the URL list.
    // chineseLocale: how names that are not UTF-8 are decoded, as the file's texts were.
    void addAcuList(AcuList list, bool chineseLocale);

    // Adds every waiting song, those queued meanwhile included. Nothing when an add is under
    // way already (it takes them) or the queue was stopped.
    std::optional<AddOutcome> addAll();
    // Ends the add under way after its current song; no add follows.
    void stop() { stopped_ = true; }

    bool adding() const { return adding_; }
    // How long songs are added before the event loop turns.
    void setSlice(std::chrono::milliseconds slice) { slice_ = slice; }

  private:
    // A song of a song-list file.
    struct ListedSong {
        AcuKind kind = AcuKind::Songs;
        AcuEntry entry;
        bool chineseLocale = false;
        // The URL list is made and shown when this song is reached, so songs queued before it
        // still go to the list shown until then.
        bool showsUrlList = false;
    };
    struct Waiting {
        std::string path;
        SongLists::AddMode mode = SongLists::AddMode::Shown;
        std::optional<ListedSong> listed;
    };

    void scheduleAdd();
    // False when the song took no time of its own: a folder put its songs in its place, or no
    // list takes it.
    bool add(const Waiting& song, AddOutcome& outcome);
    SongRows* listFor(const Waiting& song);
    // A folder's songs in its place at the queue's front; false when `song` is no folder.
    bool expandFolder(const Waiting& song);
    // The songs of the list that could not be listed.
    int addListed(const SongRows& list, const ListedSong& song);

    SongLists& lists_;
    const PluginTable& plugins_;
    AddQueueSteps steps_;
    std::deque<Waiting> waiting_;
    std::chrono::milliseconds slice_{40};
    bool adding_ = false;
    bool scheduled_ = false;
    bool stopped_ = false;
};

}  // namespace sonoxa
