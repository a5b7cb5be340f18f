/*
 * Queues songs, folders and song-list entries, and adds them one by one when the event loop calls
 * back. Queueing asks for a single callback through the schedule step; addAll then drains the
 * queue from the front, calling endSlice whenever a slice of time is used up. The adding_,
 * scheduled_ and stopped_ flags keep adds from nesting or being scheduled twice, because more
 * songs or a stop can arrive while the event loop turns.
 */
#include "sonoxa/window/AddQueue.h"

#include <filesystem>
#include <system_error>

#include "sonoxa/plugins/SupportedAudioFiles.h"
#include "sonoxa/songs/AcuLists.h"

namespace sonoxa {

AddQueue::AddQueue(SongLists& lists, const PluginTable& plugins, AddQueueSteps steps)
    : lists_(lists), plugins_(plugins), steps_(std::move(steps)) {}

void AddQueue::addSong(const std::string& path, SongLists::AddMode mode) {
    waiting_.push_back({path, mode, std::nullopt});
    scheduleAdd();
}

void AddQueue::addSongs(const std::vector<std::string>& paths, SongLists::AddMode mode) {
    for (const auto& path : paths) {
        addSong(path, mode);
    }
}

void AddQueue::addAcuList(AcuList list, bool chineseLocale) {
    bool first = true;
    for (auto& entry : list.entries) {
        // Only the first entry carries the flag, so the URL list is shown once per file; a file
        // without entries does not show it.
        const bool showsUrlList = first && list.kind == AcuKind::Urls;
        waiting_.push_back(
            {{}, {}, ListedSong{list.kind, std::move(entry), chineseLocale, showsUrlList}});
        first = false;
    }
    scheduleAdd();
}

void AddQueue::scheduleAdd() {
    // An add under way takes them in turn.
    if (!adding_ && !scheduled_ && !waiting_.empty() && !stopped_) {
        scheduled_ = true;
        steps_.schedule();
    }
}

std::optional<AddOutcome> AddQueue::addAll() {
    // Cleared before the early return, so that a later scheduleAdd can ask for a callback again.
    scheduled_ = false;
    if (adding_ || stopped_) {
        return std::nullopt;
    }
    adding_ = true;
    AddOutcome outcome;
    auto sliceStart = std::chrono::steady_clock::now();
    while (!waiting_.empty() && !stopped_) {
        // Taken out of the queue before it is added: expandFolder pushes to the front and endSlice
        // may let others queue, so no reference into the queue is held.
        const Waiting song = std::move(waiting_.front());
        waiting_.pop_front();
        if (add(song, outcome) && std::chrono::steady_clock::now() - sliceStart >= slice_) {
            steps_.endSlice();
            // Restarted after the event loop has turned, so the time spent there is not charged to
            // the next slice.
            sliceStart = std::chrono::steady_clock::now();
        }
    }
    adding_ = false;
    return stopped_ ? std::nullopt : std::optional(outcome);
}

bool AddQueue::add(const Waiting& song, AddOutcome& outcome) {
    // Must come before listFor, which would otherwise find no URL list for the file's first song.
    if (song.listed && song.listed->showsUrlList) {
        steps_.showUrlList();
    }
    SongRows* list = listFor(song);
    if (list == nullptr || (!song.listed && expandFolder(song))) {
        return false;
    }
    // Read before the add, so the song that fills the last row is not counted as refused.
    const bool full = list->rowCount() >= SongLists::kMaxRows;
    outcome.refused += full ? 1 : 0;
    if (song.listed) {
        const int unlisted = addListed(*list, *song.listed);
        // A song met by a full list is already counted as refused; leaving it out here keeps it
        // from being counted twice.
        outcome.heldBack += full ? 0 : unlisted;
    } else if (!full) {
        lists_.AddSong(song.path, song.mode);
    }
    return true;
}

// Null when the song is meant for a URL list that does not exist; add then drops the song.
SongRows* AddQueue::listFor(const Waiting& song) {
    if (song.listed) {
        return song.listed->kind == AcuKind::Urls ? lists_.urlList() : &lists_.songList();
    }
    switch (song.mode) {
        case SongLists::AddMode::Bulk:
            return &lists_.songList();
        case SongLists::AddMode::UrlList:
            return lists_.urlList();
        case SongLists::AddMode::Shown:
            break;
    }
    return &lists_.shownList();
}

bool AddQueue::expandFolder(const Waiting& song) {
    std::error_code error;
    // The error code form does not throw: a path that cannot be examined counts as no folder and
    // goes on as a song.
    if (!std::filesystem::is_directory(song.path, error)) {
        return false;
    }
    // Its songs take its place in the queue, so they are added in slices like any others.
    const auto files = supportedAudioFilesIn(plugins_, song.path);
    // Pushed in reverse to keep their order: for a, b, c the queue gets c, b, a at its front and
    // so starts with a.
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        waiting_.push_front({file->string(), song.mode, std::nullopt});
    }
    return true;
}

int AddQueue::addListed(const SongRows& list, const ListedSong& song) {
    // A list's song that cannot be listed is held back, full list or not, so a save keeps it.
    const std::size_t held = list.heldBack().size();
    addAcuEntry(lists_, song.kind, song.entry, song.chineseLocale);
    return static_cast<int>(list.heldBack().size() - held);
}

}  // namespace sonoxa
