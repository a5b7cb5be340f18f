// The window's disk search: started by its commands, its hits added on the window's thread,
// its progress on the progress slider, stopped by the search button.
#include "common/abi/CommandIds.h"
#include "platform/fs/MountTable.h"
#include "sonoxa/search/DiskSearch.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"
#include "sonoxa/window/WindowMessages.h"

namespace sonoxa {

namespace {

// How long a stop waits for the search's thread before letting it go.
constexpr std::chrono::milliseconds kStopWait{400};

// Gives 0 when the space cannot be read or the free bytes are not below the total, since the
// unsigned subtraction would otherwise wrap to a huge number. A total of 500 with 200 free gives
// 300.
std::uint64_t usedBytes(const std::filesystem::path& path) {
    const auto space = platform::diskSpace(path);
    return space && space->totalBytes > space->freeBytes ? space->totalBytes - space->freeBytes : 0;
}

}  // namespace

// Returns false, with a beep and nothing changed, when refused. Once started, results come back
// through addFoundSong, searchProgress and searchFinished, which carry the walk number and are
// ignored unless it equals activeWalk_.
bool MainWindow::startSearch(bool wholeDisk) {
    // A search empties the song list, which a batch is converting.
    if (searching() || flags_.converting.load()) {
        view_.beep();
        return false;
    }
    SearchRequest request;
    request.pattern = searchPattern_;
    if (wholeDisk) {
        for (const auto& drive : mounts_.fixedDrives()) {
            request.roots.emplace_back(drive);
            request.usedBytes += usedBytes(drive);
        }
    } else {
        request.roots.emplace_back(preferences_.searchFavourFolder);
        request.usedBytes = usedBytes(preferences_.searchFavourFolder);
    }
    // Emptied before the search starts, so no hit of the new walk can be deleted with the old
    // rows.
    lists_->songList().deleteAll();
    if (!search_) {
        search_ = std::make_unique<DiskSearch>(plugins_, *this);
    }
    // Hits are checked against this number on the window's thread, which is busy here, so an early
    // hit is compared after the number is set.
    activeWalk_ = search_->start(std::move(request));
    syncListFlags();
    return true;
}

// The wait pumps because the search's thread may itself be waiting in addFoundSong for the
// window's thread. activeWalk_ is cleared after the wait, so calls arriving later from a thread
// that was let go no longer match.
void MainWindow::stopSearch() {
    if (search_) {
        search_->stop([this](const std::function<bool()>& done,
                             std::chrono::milliseconds wait) { waitPumping(done, wait); },
                      kStopWait);
    }
    activeWalk_ = 0;
    rewindSlider(cmd::kProgressSlider);
    syncListFlags();
}

void MainWindow::setSliderPercent(int command, int percent) {
    auto& sliders = skin_->sliders();
    const int index = sliders.FindSlider(command);
    if (index >= 0) {
        const SkinSlider& s = sliders.records()[static_cast<std::size_t>(index)];
        // Multiplying before dividing keeps the precision of the integer arithmetic: start 10,
        // travel 150 and 33 percent give 10 + 4950 / 100 = 59.
        sliders.SetSliderPosition(command, s.start() + s.travel() * percent / 100);
    }
}

void MainWindow::addFoundSong(int walk, const std::string& path) {
    calls_.call([this, walk, &path] {
        // A stopped search's last hit is passed over.
        if (walk != activeWalk_ || tearingDown_) {
            return;
        }
        lists_->AddSong(path, SongLists::AddMode::Bulk);
    });
}

void MainWindow::searchProgress(int walk, int percent) {
    calls_.post([this, walk, percent] {
        if (walk == activeWalk_ && !tearingDown_ && !flags_.converting.load()) {
            setSliderPercent(cmd::kProgressSlider, percent);
        }
    });
}

void MainWindow::searchFinished(int walk) {
    calls_.post([this, walk] {
        if (walk != activeWalk_ || tearingDown_) {
            return;
        }
        activeWalk_ = 0;
        rewindSlider(cmd::kProgressSlider);
        syncListFlags();
        skin_->buttons().RefreshButtons(true);
        if (const auto found = songsFoundMessage(uiLanguage_, lists_->songList().rowCount())) {
            view_.notify(*found);
        }
    });
}

}  // namespace sonoxa
