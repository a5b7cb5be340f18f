/*
 * Brings the converter's window up, keeps it in step with the batch, the player and the song
 * readers, and takes it down again. OnCreate builds the parts in the order they need each other
 * and then sets created_; OnDestroy sets tearingDown_ before it stops anything, and handlers such
 * as OnTimer and OnDrop turn back unless both flags let them work. Other threads hand results over
 * through calls_, which is emptied on the GUI thread by the timer and by pumpWorkerCalls. Dropped,
 * received and command-line songs go through the add queue, and commands that arrive during an add
 * wait in waitingCommands_ until it is over. List and run state is mirrored in flags_, which the
 * skin reads through SkinHost, so it is synced whenever the lists change.
 */
#include "sonoxa/window/MainWindow.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/abi/CommandIds.h"
#include "common/playback/PreviewPlayer.h"
#include "platform/desktop/LauncherEntry.h"
#include "sonoxa/convert/AlbumBuild.h"
#include "sonoxa/convert/BatchRun.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/search/DiskSearch.h"
#include "sonoxa/settings/LoadPreferences.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinInput.h"
#include "sonoxa/songs/SongDetailsPool.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/AddQueue.h"
#include "sonoxa/window/BatchProgress.h"
#include "sonoxa/window/ContextMenuRules.h"
#include "sonoxa/window/DetailsPausingPlayer.h"
#include "sonoxa/window/IncomingMessages.h"
#include "sonoxa/window/MainWindowView.h"
#include "sonoxa/window/MixerVolumeAdapter.h"
#include "sonoxa/window/PreviewControl.h"
#include "sonoxa/window/PreviewPlayerAdapter.h"
#include "sonoxa/window/WindowMediaPlayer.h"
#include "sonoxa/window/WindowMessages.h"

namespace sonoxa {

// What needs the widget or may fail is left to OnCreate. realCodecs_ is built from the member
// folders_, because the parameter has been moved from by then; this relies on folders_ being
// declared before it. The two catalogue flags start equal, but only chineseCatalogue_ follows a
// later language switch.
MainWindow::MainWindow(MainWindowView& view, ConverterFolders folders, StartupLanguage language,
                       WindowSeamSet seams)
    : view_(view),
      folders_(std::move(folders)),
      uiLanguage_(language.uiLanguage),
      chineseCatalogue_(language.catalogueLoaded),
      startupCatalogue_(language.catalogueLoaded),
      headingLanguage_(language.uiLanguage),
      seams_(std::move(seams)),
      realCodecs_(folders_),
      mounts_(platform::MountTable::current()) {}

MainWindow::~MainWindow() {
    // Does nothing when the window was already closed. After an OnCreate that threw, created_ is
    // still false, so the parts are left to their own destructors.
    OnDestroy();
}

// Each part is made after the ones it is given: the add queue takes the lists, the pausing player
// the details pool, the input the skin, the batch the flags and calls_. An exception from loadSkin
// leaves created_ false, so OnDestroy does not touch parts that do not exist yet. When the result
// is false the window is created all the same, but the command-line files are not added.
bool MainWindow::OnCreate(const std::vector<std::string>& commandLineFiles,
                          const std::string& commandLineAcu) {
    preferences_ = LoadPreferences(folders_, registry_, realCodecs_);
    lists_ = std::make_unique<SongLists>(plugins_, [this](int command) { postCommand(command); });
    lists_->setChineseTexts(uiLanguage_ == 1);
    // Songs are listed at once; their decoders are read off this thread, the results taken
    // many at a time.
    details_ =
        std::make_unique<SongDetailsPool>([this] { calls_.post([this] { takeSongDetails(); }); });
    lists_->readDetailsWith(details_.get());
    adds_ = std::make_unique<AddQueue>(*lists_, plugins_,
                                       AddQueueSteps{
                                           .schedule = [this] { view_.scheduleAdd(); },
                                           .showUrlList = [this] { showUrlListForAdd(); },
                                           .endSlice =
                                               [this] {
                                                   // The flags come first, so that whatever the turning
                                                   // event loop runs sees the rows added so far.
                                                   syncListFlags();
                                                   view_.turnEventLoop();
                                               },
                                       });
    // Without a mixer the program's own player, when it has one, is what the volume acts on.
    OutputVolume* softwareVolume = nullptr;
    if (!seams_.player) {
        // The end of a song arrives on the output's thread; the next one starts on ours.
        auto preview = std::make_unique<PreviewPlayerAdapter>(
            plugins_, folders_.appFolder, [this] { calls_.post([this] { OnSongEnd(); }); });
        // Taken before the move empties preview. The player keeps its address when its ownership
        // moves, here and again into the wrapper below, so the mixer adapter can go on using it. A
        // player passed in by the caller leaves this null.
        softwareVolume = &preview->player();
        seams_.player = std::move(preview);
    }
    if (!seams_.mixer) {
        seams_.mixer = std::make_unique<MixerVolumeAdapter>(softwareVolume);
    }
    seams_.player = std::make_unique<DetailsPausingPlayer>(std::move(seams_.player), *details_);
    album_ = std::make_unique<AlbumBuild>();
    loadSkin();
    input_ = std::make_unique<SkinInput>(*skin_, *this, view_);
    plugins_.EnumeratePlugins(folders_.appFolder);
    view_.buildMenus(uiLanguage_);

    batch_ =
        std::make_unique<BatchRun>(preferences_, folders_.appFolder, mounts_, calls_,
                                   flags_.converting, [this] { OnCommand(cmd::kConversionEnded); });
    // A song still being read when its batch starts is opened as its job runs.
    batch_->setSongCheck(
        [this](const std::string& path) { return refusalOfSong(plugins_, *details_, path); });
    preview_ = std::make_unique<PreviewControl>(
        *lists_, flags_, *seams_.player,
        [this](int look) {
            SkinButtonSet& buttons = skin_->buttons();
            buttons.DrawButton(buttons.indexOf(cmd::kPlayPause), look, true);
        },
        [this] { rewindSlider(cmd::kPositionSlider); });
    // Set before the songs are added below: their details come back as calls on this queue, and
    // without a wake-up they would lie there until the next timer tick.
    calls_.setWakeup([this] { view_.scheduleWorkerCalls(); });
    startDesktopPresence();

    // Set before the list view is made and songs are added, because runQueuedAdds and the other
    // handlers ignore everything while it is false. A failure from here on is also torn down in
    // full by OnDestroy.
    created_ = true;
    view_.startTimer();
    if (!createListView(kSongListView)) {
        return false;
    }
    adds_->addSongs(commandLineFiles, SongLists::AddMode::Shown);
    if (!commandLineAcu.empty()) {
        openAcuFile(commandLineAcu);
    }
    return true;
}

// Standard exceptions from the skin's loading become InitializationError, so the caller has one
// type to catch. A skin can also load without throwing and still give nothing to show, so its
// size, surface and main face are tested before the view takes its shape.
void MainWindow::loadSkin() {
    // The language is read once, here; switchLanguage changes texts and headings but does not load
    // the other skin.
    const std::string iniName = uiLanguage_ == 1 ? "SKIN936.ini" : "skin.ini";
    try {
        skin_ = std::make_unique<Skin>(*this, folders_.appFolder);
        skin_->LoadFaces(iniName);
        skin_->LoadButtons(iniName);
        skin_->LoadListViewPlaces(iniName);
        skin_->LoadSliders(iniName);
        skin_->FitWindowToSkin();
    } catch (const std::exception& error) {
        throw InitializationError("The skin cannot be loaded: " + std::string(error.what()));
    }
    if (skin_->width() <= 0 || skin_->height() <= 0 || skin_->surface().isNull() ||
        skin_->mainFace().face.isNull()) {
        throw InitializationError("The skin in " + skin_->folder().string() + " (" + iniName +
                                  ") gives no window: its main picture is missing or unreadable.");
    }
    view_.setWindowShape(skin_->windowRegion());
    skin_->DrawInitialControls();
}

bool MainWindow::createListView(int which) {
    if (skin_->listViewPlaces().empty()) {
        return false;
    }
    // The song list's rows exist already, while the URL list's rows are made by this call. Both
    // views get the skin's first list place, so they lie on the same spot and showList decides
    // which one is seen.
    SongRows& rows = which == kSongListView ? lists_->songList() : lists_->createUrlList();
    if (!view_.createListView(which, rows, skin_->listViewPlaces().front(), headingLanguage_)) {
        return false;
    }
    // The URL list shows itself when it is made; the view and the flags say the same.
    if (which == kUrlListView) {
        showList(kUrlListView);
    }
    return true;
}

void MainWindow::OnDestroy() {
    if (tearingDown_) {
        return;
    }
    // Set before any step below, since some of them let waiting calls run; a command, tick or song
    // end that gets in meanwhile then returns at once.
    tearingDown_ = true;
    if (!created_) {
        return;
    }
    adds_->stop();
    stopDesktopPresence();
    view_.stopTimer();
    seams_.player->StopSong();
    if (search_) {
        // Its last calls are carried out empty while it ends.
        search_->stopAndJoin([this](const std::function<bool()>& done,
                                    std::chrono::milliseconds wait) { waitPumping(done, wait); });
    }
    batch_->shutdownAtExit();
    // A build cut short leaves no album, and an older one as it was.
    album_->stopAndJoin();
    // Kept open until the search has ended, because waitPumping carries out the search's last
    // calls through this queue.
    calls_.close();
    skin_->ReleaseSkinGraphics();
}

void MainWindow::OnTimer() {
    if (tearingDown_ || !created_) {
        return;
    }
    calls_.pumpPending();
    // While the user holds the position slider, the song must not move its thumb; each tick would
    // pull it away from the mouse.
    if (flags_.playing.load() && input_->pressedCommand() != cmd::kPositionSlider) {
        setSliderPercent(cmd::kPositionSlider, static_cast<int>(seams_.player->GetPercent()));
    }
    if (flags_.converting.load()) {
        const int pending = batch_->pendingJobs();
        const int percent = batchProgressPercent(*lists_, pending);
        setSliderPercent(cmd::kProgressSlider, percent);
        if (launcher_) {
            // The launcher takes a fraction, so 45 percent goes out as 0.45. Dividing by 100 as an
            // integer would give 0 for everything below 100.
            launcher_->showProgress(percent / 100.0, pending);
        }
        if (pending == 0) {
            rewindSlider(cmd::kProgressSlider);
            // Cleared before batchEndedByItself, whose box turns the event loop: a tick that
            // arrives while the box is open must not come into this branch again.
            flags_.converting.store(false);
            showFinalProgress();
            batch_->ResetEngineTable();
            batchEndedByItself();
        }
    }
    if (launcher_ && !flags_.converting.load()) {
        launcher_->hideProgress();
    }
    pollAlbumBuild();
    // Results held back while the rows had to keep their places.
    takeSongDetails();
    syncListFlags();
}

// The batch and the album refer to songs by row number, so a row may only go when nothing counts
// on its place. The converting flag is not enough: after a stop it is already false while workers
// may still be finishing, and endingBatch_ covers the outcome's box and the album made after it.
bool MainWindow::rowsMayMove() const {
    return !flags_.converting.load() && batch_->runningWorkers() == 0 && !endingBatch_;
}

// Reached from the pool's posted call and again from each timer tick, so results kept back during
// a batch are applied soon after it ends.
void MainWindow::takeSongDetails() {
    if (tearingDown_ || !created_) {
        return;
    }
    const int rows = lists_->songList().rowCount();
    heldBackLate_ += lists_->applyDetails(details_->takeResults(), rowsMayMove());
    if (lists_->songList().rowCount() != rows) {
        // The skin asks for list state through listInfo, which answers from flags_, so the new row
        // count is stored before the buttons are refreshed.
        syncListFlags();
        skin_->buttons().RefreshButtons(true);
    }
    // Said once the list's songs are all read, as an add says what it held back.
    if (heldBackLate_ > 0 && details_->idle() && !adds_->adding()) {
        // The exchange sets the counter to 0 before the box opens, as arguments are evaluated
        // before the call. Should the box let another call in, that one finds nothing left to say.
        view_.ask(heldBackMessage(uiLanguage_, std::exchange(heldBackLate_, 0)));
    }
}

void MainWindow::rewindSlider(int command) {
    auto& sliders = skin_->sliders();
    const int index = sliders.FindSlider(command);
    // A negative index means the skin places no such slider, and then there is nothing to rewind.
    if (index >= 0) {
        sliders.SetSliderPosition(command,
                                  sliders.records()[static_cast<std::size_t>(index)].start());
    }
}

// Copies what other threads and the skin need to know into flags_, so that they need not touch the
// lists. A URL list that was never made counts as 0 rows.
void MainWindow::syncListFlags() {
    flags_.songRows.store(lists_->songList().rowCount());
    const SongRows* urls = lists_->urlList();
    flags_.urlRows.store(urls != nullptr ? urls->rowCount() : 0);
    // The reverse of the song view's flag, so it stays true when a language switch has hidden the
    // URL view without showing the songs.
    flags_.urlListShowing.store(!songViewVisible_);
    flags_.searching.store(searching());
}

// Asks the lists and not the two visibility flags, since both of those may be false after a
// language switch.
int MainWindow::shownListWhich() const {
    return lists_->songListShown() ? kSongListView : kUrlListView;
}

void MainWindow::OnCopyData(const platform::CopyData& message) {
    if (tearingDown_ || !created_) {
        return;
    }
    const IncomingWork work = handleIncomingMessage(message, flags_.converting.load(), *lists_);
    adds_->addSongs(work.songs, SongLists::AddMode::Shown);
    if (work.songListFile) {
        openAcuFile(*work.songListFile);
    }
}

void MainWindow::OnDrop(const std::vector<std::string>& paths) {
    if (!tearingDown_ && created_) {
        adds_->addSongs(paths, SongLists::AddMode::Shown);
    }
}

void MainWindow::setAddSlice(std::chrono::milliseconds slice) {
    adds_->setSlice(slice);
}

void MainWindow::runQueuedAdds() {
    if (!tearingDown_ && created_) {
        addQueued();
    }
}

// Runs the queue to its end in this call, although the event loop turns between slices, so the
// window may be closing when addAll returns. Afterwards the flags precede the buttons that depend
// on them, then come the messages, and the held commands go last so that they act on the finished
// list.
void MainWindow::addQueued() {
    const std::optional<AddOutcome> outcome = adds_->addAll();
    if (!outcome || tearingDown_) {
        return;
    }
    syncListFlags();
    // The buttons that need songs light up at once, not at the next command.
    skin_->buttons().RefreshButtons(true);
    sayAddOutcome(*outcome);
    runWaitingCommands();
}

void MainWindow::showUrlListForAdd() {
    if (lists_->urlList() == nullptr) {
        createListView(kUrlListView);
    }
    // Looked up again because createListView can fail. When it succeeded it has already called
    // showList, and the second call sets the same state once more.
    if (lists_->urlList() != nullptr) {
        showList(kUrlListView);
    }
}

void MainWindow::sayAddOutcome(const AddOutcome& outcome) {
    if (outcome.refused > 0) {
        view_.ask(listFullMessage(uiLanguage_, outcome.refused));
    }
    if (outcome.heldBack > 0) {
        view_.ask(heldBackMessage(uiLanguage_, outcome.heldBack));
    }
}

void MainWindow::runWaitingCommands() {
    // In order, each from the event loop.
    while (!waitingCommands_.empty()) {
        // Posted, not run from here. If another add has begun by the time one arrives, OnCommand
        // puts it back into the queue.
        view_.postCommand(waitingCommands_.front());
        waitingCommands_.pop_front();
    }
}

// Only gathers state; contextMenuFor holds the rules. listShown comes from the visibility flag of
// the list in use, so a list hidden by a language switch counts as not shown even though shownList
// still returns it.
ContextMenuLooks MainWindow::contextMenuLooks(bool insideShownList) const {
    const int which = shownListWhich();
    const SongRows& list = lists_->shownList();
    int selected = 0;
    for (int row = 0; row < list.rowCount(); ++row) {
        selected += list.selected(row) ? 1 : 0;
    }
    return contextMenuFor({
        .listShown = which == kSongListView ? songViewVisible_ : urlViewVisible_,
        .insideList = insideShownList,
        .rows = list.rowCount(),
        .selectedRows = selected,
        .converting = flags_.converting.load(),
        .playing = flags_.playing.load(),
        .continuePlay = flags_.continuePlay.load(),
    });
}

void MainWindow::OnContextMenu(bool insideShownList) {
    if (tearingDown_ || !created_) {
        return;
    }
    const ContextMenuLooks looks = contextMenuLooks(insideShownList);
    if (looks.shown) {
        view_.showPopup(Popup::RightClick, &looks);
    }
}

void MainWindow::OnListShortcut(int command) {
    if (tearingDown_ || !created_) {
        return;
    }
    // The keys and the double-click do what the menu's item would, and only when it may.
    const ContextMenuLooks looks = contextMenuLooks(true);
    const auto item = looks.enabled.find(command);
    if (looks.shown && item != looks.enabled.end() && item->second) {
        OnCommand(command);
    }
}

std::string MainWindow::OnToolTip(int x, int y) {
    if (tearingDown_ || !created_ || !input_->tipActive()) {
        return {};
    }
    const int command = skin_->buttons().HitTestButtons(x, y);
    if (command == 0) {
        return {};
    }
    for (const auto& button : skin_->buttons().records()) {
        if (button.command == command) {
            return buttonTipText(command, button.tip, flags_.playing.load(), uiLanguage_);
        }
    }
    return {};
}

std::vector<AccessibleControl> MainWindow::accessibleControls() {
    if (tearingDown_ || !created_ || !skin_) {
        return {};
    }
    return accessibleControlsOf(*skin_, ControlState::query(*this), uiLanguage_);
}

bool MainWindow::pressControl(int command) {
    if (tearingDown_ || !created_ || !skin_ || skin_->buttons().indexOf(command) < 0 ||
        !skin_->buttons().IsButtonEnabled(command)) {
        return false;
    }
    // True means only that the command was posted. It runs later from the event loop, where
    // OnCommand may still hold it behind an add.
    postCommand(command);
    return true;
}

bool MainWindow::sliderEnabled(int command) {
    // The slider's command is looked up among the sliders for its place and among the button rules
    // for whether it may be used.
    return skin_ && skin_->sliders().FindSlider(command) >= 0 &&
           skin_->buttons().IsButtonEnabled(command);
}

bool MainWindow::stepControl(int command, int direction) {
    if (tearingDown_ || !created_ || direction == 0 || !sliderEnabled(command)) {
        return false;
    }
    if (command == cmd::kVolumeSlider) {
        // A step that leaves the thumb where it is returns false, though the mixer has been set.
        return volumeKey(direction > 0);
    }
    if (command == cmd::kPositionSlider) {
        jumpPreview(direction > 0 ? 1 : -1);
        return true;
    }
    return false;
}

bool MainWindow::setControlPercent(int command, int percent) {
    if (tearingDown_ || !created_ || percent < 0 || percent > 100 || !sliderEnabled(command)) {
        return false;
    }
    if (command == cmd::kVolumeSlider) {
        // Multiplied before dividing: 99 / 100 would already be 0 in integers. 100 percent gives
        // exactly kLoudestVolume. Both channels get the same value, so a difference between left
        // and right is not kept.
        const int volume = percent * kLoudestVolume / 100;
        applyMasterVolume({volume, volume});
        return true;
    }
    if (command == cmd::kPositionSlider) {
        seekToPercent(percent);
        return true;
    }
    return false;
}

void MainWindow::OnColumnClick(int column) {
    // A click during an add is dropped, not held back as commands are.
    if (!tearingDown_ && created_ && !adds_->adding()) {
        lists_->SortSongList(column, flags_.converting.load());
    }
}

void MainWindow::OnListTab() {
    if (tearingDown_ || !created_) {
        return;
    }
    input_->takeKeyboardFromList();
}

void MainWindow::OnSongEnd() {
    if (tearingDown_ || !created_) {
        return;
    }
    // This path does not go through OnCommand, so the refresh that ends a command is called here
    // by hand.
    preview_->PlayNext();
    refreshAfterCommand();
}

void MainWindow::pumpWorkerCalls() {
    if (!tearingDown_) {
        calls_.pumpPending();
    }
}

const PreparedBatch& MainWindow::preparedBatch() const {
    return batch_->batch();
}

bool MainWindow::paused() const {
    return preview_ != nullptr && preview_->paused();
}

// SkinHost

void MainWindow::showSurface(const QRect& box) {
    view_.showSurface(box);
}

void MainWindow::resizeWindow(int width, int height) {
    view_.resizeWindow(width, height);
}

MasterVolume MainWindow::masterVolume() {
    return seams_.mixer->GetMasterVolume();
}

void MainWindow::setMasterVolume(int left, int right) {
    seams_.mixer->SetMasterVolume(left, right);
}

void MainWindow::seekToPercent(int percent) {
    seams_.player->seekToPercent(percent);
}

// SkinInputHost

void MainWindow::postCommand(int command) {
    if (!tearingDown_) {
        view_.postCommand(command);
    }
}

void MainWindow::focusShownList() {
    SongRows& list = lists_->shownList();
    // With nothing selected the first row is taken, so the keyboard has a row to start from. An
    // empty list gets the focus as it is.
    if (list.firstSelected() < 0 && list.rowCount() > 0) {
        list.selectAndFocus(0);
    }
    view_.focusList(shownListWhich());
}

void MainWindow::jumpPreview(int tenths) {
    // Only the sign counts: -1 and -5 both make one step back, and 0 goes forward.
    if (tenths < 0) {
        seams_.player->SeekBack();
    } else {
        seams_.player->SeekForward();
    }
}

void MainWindow::waitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // Calls are carried out during the wait, because the thread waited for may itself be waiting
    // for one of them. The deadline is fixed once, so time spent inside those calls counts towards
    // the timeout.
    calls_.pumpUntil(done, std::chrono::steady_clock::now() + timeout);
}

}  // namespace sonoxa
