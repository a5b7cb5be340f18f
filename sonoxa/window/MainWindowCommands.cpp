// The window's commands: menus, accelerators, skin buttons and what other parts post.
#include <filesystem>
#include <system_error>

#include "common/abi/CommandIds.h"
#include "platform/ini/PrivateProfile.h"
#include "sonoxa/convert/BatchRun.h"
#include "sonoxa/convert/EstimateRun.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/AddQueue.h"
#include "sonoxa/window/BatchProgress.h"
#include "sonoxa/window/FileDialogFilters.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"
#include "sonoxa/window/OptionsSession.h"
#include "sonoxa/window/PreviewControl.h"
#include "sonoxa/window/VolumeKeys.h"
#include "sonoxa/window/WindowMessages.h"

namespace sonoxa {

namespace {

// These numbers stand beside the ones in CommandIds.h and must agree with what the menus and
// accelerators send: runCommand does nothing for a number it does not know.
constexpr int kAddLocalFiles = 40004;
constexpr int kAddUrl = 40005;
constexpr int kSearchSong = 40006;
constexpr int kSearchAll = 40007;
constexpr int kOpenHelp = 40008;
constexpr int kChinese = 40012;
constexpr int kEnglish = 40013;
constexpr int kSaveListMenu = 40018;
constexpr int kVolumeDown = 51003;
constexpr int kVolumeUp = 51004;
// These two fix where to search and use the pattern last set, without the question of askSearch or
// a pattern dialog.
constexpr int kSearchDisk = 51005;
constexpr int kSearchFavourite = 51006;

// A web address: its leading run of the letters h, t and p is four long ("http", "https").
bool isWebAddress(const std::string& target) {
    // Counts letters without looking at their order. "https:" runs through h, t, t, p and stops at
    // s, which gives 4; "help.htm" stops at e, which gives 1 and makes it a file name. The
    // comparison is case-sensitive.
    std::size_t run = 0;
    while (run < target.size() &&
           (target[run] == 'h' || target[run] == 't' || target[run] == 'p')) {
        ++run;
    }
    return run == 4;
}

}  // namespace

// A command given during an add is kept and posted again by runWaitingCommands; this holds for the
// batch's end command too. A dialog inside runCommand may let the window be closed, so
// tearingDown_ is tested again before the skin is drawn and before the lists are read. The flags
// are synced even when the command asks for no refresh.
void MainWindow::OnCommand(int command) {
    if (tearingDown_ || !created_) {
        return;
    }
    if (adds_->adding()) {
        waitingCommands_.push_back(command);  // the add under way comes first
        return;
    }
    if (runCommand(command) && !tearingDown_) {
        refreshAfterCommand();
    }
    if (!tearingDown_) {
        syncListFlags();
    }
}

// Cases that break reach the true at the end and so get the final refresh, an unknown number
// included. Conversion, play/pause, the volume keys and adding files pass on their own answer.
bool MainWindow::runCommand(int command) {
    switch (command) {
        case kAddLocalFiles:
            return addLocalFiles();
        case kAddUrl:
            addUrl();
            break;
        case kSearchSong:
        case kSearchAll:
            // A walk under way or a running batch rules out a new search, and the beep is the only
            // answer.
            if (searching() || flags_.converting.load()) {
                view_.beep();
                break;
            }
            // A refusal here or a cancelled pattern dialog leaves searchPattern_ as it was.
            if (!askSearch()) {
                break;
            }
            if (command == kSearchAll) {
                searchPattern_ = "*.*";
            } else if (auto pattern = view_.askSearchPattern(); pattern && !tearingDown_) {
                searchPattern_ = std::move(*pattern);
            } else {
                break;
            }
            // The preference chooses between all fixed drives and one folder, a choice that
            // kSearchDisk and kSearchFavourite make by themselves.
            startSearch(preferences_.isSearchHd);
            break;
        case kOpenHelp:
            openHelp();
            break;
        case kChinese:
            switchLanguage(1);
            break;
        case kEnglish:
            switchLanguage(0);
            break;
        case cmd::kPlaySelected:
            preview_->playSelected();
            break;
        case cmd::kEditSong:
            showSongProperties();
            break;
        case cmd::kDeleteSelected:
            lists_->RemoveSelectedSongs(lists_->shownList());
            break;
        case cmd::kClearList:
            clearList();
            break;
        case kSaveListMenu:
        case cmd::kSaveList:
            saveAcuFile();
            break;
        case cmd::kAddFiles:
            view_.showPopup(Popup::AddFiles, nullptr);
            break;
        case cmd::kSearch:
            // The same button ends a walk that is active and otherwise opens the search menu.
            if (searching()) {
                stopSearch();
            } else {
                view_.showPopup(Popup::Search, nullptr);
            }
            break;
        case cmd::kOpenList:
            askAcuFileToOpen();
            break;
        case cmd::kOptions:
            showOptions();
            break;
        case cmd::kHelp:
            view_.showPopup(Popup::Help, nullptr);
            break;
        case cmd::kLanguageMenu:
            view_.showPopup(Popup::Language, nullptr);
            break;
        case cmd::kToWav:
        case cmd::kToMp3:
        case cmd::kToRa:
        case cmd::kToWma:
        case cmd::kToDac:
        case cmd::kToFlac:
        case cmd::kToAlac:
        case cmd::kToOpus:
        case cmd::kToVorbis:
        case cmd::kToAac:
            return convert(command);
        case cmd::kPlayPause:
            return preview_->playPause();
        case cmd::kStop:
            preview_->stop();
            break;
        case cmd::kPrevious:
            preview_->PlayPrevious();
            break;
        case cmd::kNext:
            preview_->PlayNext();
            break;
        case cmd::kSound: {
            const bool on = !flags_.soundOn.load();
            flags_.soundOn.store(on);
            if (on) {
                seams_.mixer->UnmuteMaster();
            } else {
                seams_.mixer->MuteMaster();
            }
            break;
        }
        case cmd::kContinuePlay:
            flags_.continuePlay.store(!flags_.continuePlay.load());
            // Left for refreshAfterCommand, which follows this command and draws the button
            // specially. Switching off stores false, so nothing extra is drawn then.
            continuePlayJustOn_ = flags_.continuePlay.load();
            break;
        case cmd::kStopConversion:
            // A press that comes after the batch has ended is ignored; it would otherwise clear
            // albumDue_ while the album may still be to come.
            if (flags_.converting.load()) {
                stopConversion();
            }
            break;
        case cmd::kMinimize:
            view_.minimize();
            break;
        case cmd::kClose:
            view_.closeWindow();
            // Closing can release the skin's graphics, which the final refresh would draw with.
            return false;
        case cmd::kShowSongList:
            if (!songViewVisible_) {
                showList(kSongListView);
            }
            break;
        case cmd::kShowUrlList:
            // Without a URL list there is nothing to show instead of the songs.
            if (!urlViewVisible_ && lists_->urlList() != nullptr) {
                showList(kUrlListView);
            }
            break;
        case kVolumeDown:
        case kVolumeUp:
            return volumeKey(command == kVolumeUp);
        case kSearchDisk:
            startSearch(true);
            break;
        case kSearchFavourite:
            startSearch(false);
            break;
        case cmd::kConversionEnded:
            endOfBatch();
            break;
        case cmd::kSeekBack:
            seams_.player->SeekBack();
            break;
        case cmd::kSeekForward:
            seams_.player->SeekForward();
            break;
        default:
            break;
    }
    return true;
}

void MainWindow::refreshAfterCommand() {
    SkinButtonSet& buttons = skin_->buttons();
    buttons.RefreshButtons(true);
    // After a switch-on the button is drawn twice more over what RefreshButtons drew, ending in
    // the Over look. The flag is cleared so that later commands leave it alone.
    if (continuePlayJustOn_) {
        const int continuePlay = buttons.indexOf(cmd::kContinuePlay);
        buttons.DrawButton(continuePlay, ButtonLook::Normal, true);
        buttons.DrawButton(continuePlay, ButtonLook::Over, true);
        continuePlayJustOn_ = false;
    }
}

// Goes through the encoder check, the confirmation, the preparation and the start, in that order,
// and nothing is marked as converting before the preparation has found work. False, which skips
// the final refresh, comes back for a missing WMA encoder or when prepare returns 0; a cancelled
// question still gets the refresh.
bool MainWindow::convert(int command) {
    if (command == cmd::kToWma && !seams_.wmaEncoderAvailable) {
        view_.ask(noWmaEncoderMessage(uiLanguage_));
        return false;
    }
    if (!confirmConversion(command) || tearingDown_) {
        return true;  // a close while the question was open ends the command too
    }
    lists_->DeselectAll(lists_->songList());
    if (batch_->prepare(command, *lists_) == 0) {
        return false;
    }
    flags_.outputFormat.store(static_cast<int>(batch_->batch().target));
    // Raised before start, because the batch was given this very flag and a short one could be
    // over by the time start returns. A start that fails takes both flags back, so neither the
    // timer nor batchEndedByItself sees a batch that never ran.
    flags_.converting.store(true);
    albumDue_ = true;
    if (!batch_->start(preferences_.multiThreadNum)) {
        flags_.converting.store(false);
        albumDue_ = false;
    }
    return true;
}

void MainWindow::stopConversion() {
    // Both flags fall before the batch is told to stop. A tick or end command that arrives
    // afterwards then finds no batch that ended by itself, so there is no outcome box and no
    // album. Workers may still be finishing their jobs, which is why rowsMayMove asks for them
    // separately.
    flags_.converting.store(false);
    albumDue_ = false;
    showFinalProgress();
    lists_->DeselectAll(lists_->batchList());
    rewindSlider(cmd::kProgressSlider);
    batch_->stop();
}

void MainWindow::showFinalProgress() {
    // The batch's end may come before the timer showed the last reports.
    for (int row = 0; row < lists_->batchList().rowCount(); ++row) {
        lists_->ShowSongProgress(row);
    }
}

// A batch that ran to its end says how it went; the box leaves the window usable, and a
// failed song's row tells why in its tip.
void MainWindow::sayBatchOutcome() {
    const BatchOutcome outcome = countBatchOutcome(batch_->records());
    notifyWhenAway(batchEndNotice(uiLanguage_, outcome));
    view_.notify(batchOutcomeMessage(uiLanguage_, outcome));
}

// Reached through the command the batch posts at its end, which the timer may have beaten to it.
// Resetting the flag, the progress and the selection can be repeated, and albumDue_ lets only the
// first of the two tell the outcome and make the album.
void MainWindow::endOfBatch() {
    flags_.converting.store(false);
    // A row whose target could not take its gains says so in its tip.
    for (const auto& failure : batch_->tagLoudness(preferences_.replayGain)) {
        // The row number counts in the batch's own list, which need not be the list on view.
        lists_->batchList().setReason(failure.row, "no loudness tags: " + failure.reason);
    }
    showFinalProgress();
    lists_->DeselectAll(lists_->batchList());
    rewindSlider(cmd::kProgressSlider);
    batchEndedByItself();
}

bool MainWindow::volumeKey(bool up) {
    // The step starts from what the mixer reports now and not from a remembered value, so a change
    // made elsewhere is taken into account.
    return applyMasterVolume(volumeAfterKey(seams_.mixer->GetMasterVolume(), up));
}

bool MainWindow::applyMasterVolume(const MasterVolume& volume) {
    seams_.mixer->SetMasterVolume(volume.left, volume.right);
    auto& sliders = skin_->sliders();
    const int index = sliders.FindSlider(cmd::kVolumeSlider);
    // The mixer has been set by now in every case; from here on only the thumb is at stake. A skin
    // without a volume slider counts as done.
    if (index < 0) {
        return true;
    }
    const SkinSlider& s = sliders.records()[static_cast<std::size_t>(index)];
    if (!s.horizontal) {
        return true;  // a vertical slider keeps its thumb where it is
    }
    const int x = volumeSliderPosition(volume, s.x0, s.x1);
    // The slider records and the thumb rectangles run in parallel, so one index serves both.
    const QRect& thumb = skin_->thumbRects()[static_cast<std::size_t>(index)];
    // The thumb covers x from its left edge up to, but not including, left plus width. With left
    // 40 and width 10, an x of 40 to 49 is where the thumb already stands, and 50 moves it.
    if (x >= thumb.left() && x < thumb.left() + thumb.width()) {
        return false;
    }
    // The press is set up as though the mouse held the thumb by its middle, and then the thumb is
    // dragged to x. With left 40 and width 10 the anchor is 45; its height is the middle of the
    // slider's track.
    skin_->press().dragAnchorX = thumb.left() + thumb.width() / 2;
    skin_->press().dragAnchorY = (s.y0 + s.y1) / 2;
    sliders.DragSlider(x, cmd::kVolumeSlider);
    return true;
}

bool MainWindow::addLocalFiles() {
    const auto chosen = view_.askLocalFiles(fileDialogFilters(plugins_.PluginFilter()),
                                            preferences_.searchFavourFolder);
    if (!chosen || chosen->empty() || tearingDown_) {
        return true;
    }
    namespace fs = std::filesystem;
    // The folder is kept with a closing slash: "/music/a.mp3" gives "/music/". For a file in the
    // root, parent_path is "/" already and nothing is added. A bare file name gives an empty
    // folder, which stays empty.
    std::string folder = fs::path((*chosen)[0]).parent_path().string();
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    // Remembered in memory and in the ini file before the add starts, so the choice is kept even
    // if the window is closed during the add.
    preferences_.searchFavourFolder = folder;
    platform::writePrivateProfileString("PREFERENCE", "SEARCHFAVOURFOLDER", folder,
                                        folders_.iniPath);
    // Several files: the player's decoders are the ones the add opens, so it stops and then
    // plays the song at PlayIndex again.
    const bool several = chosen->size() > 1;
    if (several) {
        seams_.player->StopSong();
    }
    adds_->addSongs(*chosen, SongLists::AddMode::Bulk);
    // Run here and not left to runQueuedAdds, because the song to resume may only be played once
    // the add is over. The event loop turns meanwhile, hence the test for a closing window that
    // follows.
    addQueued();
    if (tearingDown_) {
        return false;
    }
    if (several) {
        SongRows& list = lists_->shownList();
        const int row = lists_->PlayIndex;
        std::error_code error;
        // PlayIndex may lie past the end of the list on view. A row of the song list must also
        // still exist on disk, while a URL has no file to look for. The error_code form keeps
        // exists from throwing on an unreadable path; such a song counts as missing.
        if (row >= list.rowCount() ||
            (list.kind() == ListKind::Song && !fs::exists(list.songPath(row), error))) {
            return true;  // no song to resume: the lists stay as they are
        }
        const bool started = seams_.player->PlaySong(list.songPath(row));
        list.selectAndFocus(row);
        // The flag takes the player's answer, so a song that would not start is not shown as
        // playing.
        flags_.playing.store(started);
    }
    if (!songViewVisible_) {
        showList(kSongListView);
    }
    return true;
}

void MainWindow::addUrl() {
    // The function's answer says whether the asking is over. False comes back only after the
    // message about a wrong name ending; a closing window or a URL list that cannot be made ends
    // it with true.
    const bool ended = view_.askUrl([this](const std::string& text) {
        if (tearingDown_) {
            return true;
        }
        if (lists_->urlList() == nullptr && !createListView(kUrlListView)) {
            return true;
        }
        // Only the part after the last dot counts, in lower case: "song.RM" gives "rm" and passes,
        // while "song.rm?x=1" gives "rm?x=1" and is refused. A text without a dot has an empty
        // extension and is refused as well.
        const auto dot = text.rfind('.');
        std::string extension = dot == std::string::npos ? std::string() : text.substr(dot + 1);
        for (auto& c : extension) {
            // tolower is undefined for negative values, which a plain char can hold for letters
            // beyond ASCII.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (extension != "rm" && extension != "ra") {
            // Strings 10 and 12 come from the start-up language's catalogue when one is loaded.
            view_.ask(urlNameErrorMessage(startupCatalogue_ ? uiLanguage_ : 0));
            return false;
        }
        if (lists_->AddUrl(text) == 1) {
            showList(kUrlListView);
        }
        return true;
    });
    // Catches the cases in which the function above ended without showing the list: if there is a
    // URL list and its view is hidden, it is brought up now.
    if (ended && !tearingDown_ && lists_->urlList() != nullptr && !urlViewVisible_) {
        showList(kUrlListView);
    }
}

// Keeps three records of one choice in step: the visibility flags, the lists' own idea of which
// list is shown, and the widget. The URL view is only addressed when its list exists.
// syncListFlags comes last because it reads the flags set here.
void MainWindow::showList(int which) {
    songViewVisible_ = which == kSongListView;
    urlViewVisible_ = which == kUrlListView;
    lists_->showSongList(songViewVisible_);
    view_.setListShown(kSongListView, songViewVisible_);
    if (lists_->urlList() != nullptr) {
        view_.setListShown(kUrlListView, urlViewVisible_);
    }
    syncListFlags();
}

void MainWindow::switchLanguage(int language) {
    // Compared with the catalogue in use, so choosing the current language again changes nothing
    // and hides no list.
    if ((language == 1) == chineseCatalogue_) {
        return;
    }
    chineseCatalogue_ = language == 1;
    view_.useChineseCatalogue(chineseCatalogue_);
    uiLanguage_ = language;
    lists_->setChineseTexts(language == 1);
    headingLanguage_ = language;
    view_.relabelColumns(language);
    // The URL list is hidden and the song list is not shown in its place.
    urlViewVisible_ = false;
    if (lists_->urlList() != nullptr) {
        view_.setListShown(kUrlListView, false);
    }
}

void MainWindow::openHelp() {
    const platform::PrivateProfile ini(folders_.iniPath);
    // Language 0 reads TARGET and the other one TARGET936. A missing key gives the empty default,
    // and help then does nothing.
    const std::string target =
        ini.getString("HELP", uiLanguage_ == 0 ? "TARGET" : "TARGET936", "", 4096);
    if (target.empty()) {
        return;
    }
    if (isWebAddress(target)) {
        view_.openExternal(target);
        return;
    }
    // A relative target is looked for in the program's folder. An absolute one replaces that
    // folder, as the path operator / does. If the file does not exist, nothing is opened and
    // nothing is said.
    const std::filesystem::path file = folders_.appFolder / target;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        view_.openExternal(file.string());
    }
}

bool MainWindow::askSearch() {
    // An empty list has nothing to lose, so the question is skipped.
    if (lists_->songList().rowCount() == 0) {
        return true;
    }
    // A window closed while the question was open counts as a no, whatever the answer.
    return view_.ask(searchEmptiesListQuestion(uiLanguage_)) == BoxAnswer::Yes && !tearingDown_;
}

void MainWindow::clearList() {
    // The question follows the headings' language.
    if (view_.ask(clearListQuestion(headingLanguage_)) == BoxAnswer::Yes && !tearingDown_) {
        // The list is asked for after the answer, so the one cleared is the one shown at that
        // moment.
        lists_->ClearSongs(lists_->shownList());
    }
}

void MainWindow::showOptions() {
    // The session lives on this call's stack, so the view must be finished with it when
    // showOptions returns.
    OptionsSession session(preferences_, folders_.iniPath, registry_, view_, uiLanguage_,
                           seams_.wmaEncoderAvailable);
    view_.showOptions(session);
}

bool MainWindow::confirmConversion(int command) {
    const TargetCommand* target = targetForCommand(command);
    // A command without a target ends like a cancelled question: convert starts nothing.
    if (target == nullptr) {
        return false;
    }
    // Every song is read on the estimate's own thread, which ends with this call.
    EstimateRun estimate(lists_->songList(), target->target, preferences_);
    return view_.askConfirmation(estimate);
}

}  // namespace sonoxa
