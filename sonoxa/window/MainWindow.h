#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/abi/XevoEngine.h"
#include "platform/fs/MountTable.h"
#include "platform/ipc/CopyData.h"
#include "platform/registry/RegistryStore.h"
#include "platform/thread/MainThreadCalls.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/search/SearchHost.h"
#include "sonoxa/settings/ConverterFolders.h"
#include "sonoxa/settings/Preferences.h"
#include "sonoxa/settings/RealCodecEnvironment.h"
#include "sonoxa/skin/SkinHost.h"
#include "sonoxa/skin/SkinInputHost.h"
#include "sonoxa/window/AccessibleControls.h"
#include "sonoxa/window/ContextMenuRules.h"
#include "sonoxa/window/WindowFlags.h"
#include "sonoxa/window/WindowSeams.h"

namespace platform::desktop {
class DesktopNotifications;
class LauncherEntry;
class MprisService;
struct Notification;
}  // namespace platform::desktop

namespace sonoxa {

class AddQueue;
struct AddOutcome;
class BatchRun;
class AlbumBuild;
class DiskSearch;
class JobPreparation;
struct PreparedBatch;
class MainWindowView;
class PreviewControl;
class Skin;
class SkinInput;
class SongDetailsPool;
class SongLists;
class WindowMediaPlayer;

// A failure that leaves no window to show: the program names it in a box captioned
// "Initialization" and ends.
class InitializationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The language start-up chose: the interface language and whether its Chinese catalogue was
// loaded.
struct StartupLanguage {
    int uiLanguage = 0;
    bool catalogueLoaded = false;
};

// The devices behind the window; each one left null gets the program's own.
struct WindowSeamSet {
    std::unique_ptr<PreviewPlayerSeam> player;
    std::unique_ptr<MixerSeam> mixer;
    // Whether FFmpeg has the WMA encoder.
    bool wmaEncoderAvailable = true;
};

// The converter's main window without its widget: the skin, the two lists, the commands, the
// timer, the messages of other processes and of the workers. It reaches its widget through
// MainWindowView. Lives on the GUI thread; the workers reach its lists through its batch run,
// whose calls run on that thread, and other threads read only its flags.
class MainWindow : public SkinHost, public SkinInputHost, public SearchHost {
  public:
    MainWindow(MainWindowView& view, ConverterFolders folders, StartupLanguage language,
               WindowSeamSet seams = {});
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Preferences, seams, skin, plug-ins, menus, timer, the song list, then the files named
    // on the command line (absolute paths), then the song-list file named there, if any.
    // Throws InitializationError when no window can be shown; false when a part could not be
    // set up, the window staying without it.
    bool OnCreate(const std::vector<std::string>& commandLineFiles,
                  const std::string& commandLineAcu = {});
    // Stops what runs (batch, search, timer, player) and drops what the skin holds; after it,
    // posted commands, worker calls and ticks do nothing.
    void OnDestroy();

    void OnCommand(int command);
    void OnTimer();
    void OnCopyData(const platform::CopyData& message);
    // A right click; insideShownList: the point lies on the shown list.
    void OnContextMenu(bool insideShownList);
    // Double-click (play) and Delete (remove) on the shown list: the menu's item, when enabled.
    void OnListShortcut(int command);
    // The tip for the point of the window, empty where no button lies or tips are not active.
    std::string OnToolTip(int x, int y);
    // The skin's controls as a screen reader reads them; none before the skin is loaded.
    std::vector<AccessibleControl> accessibleControls();
    // A press through a control's accessible action: the command a click posts, while the
    // button is enabled. False when it is not, or names no placed button.
    bool pressControl(int command);
    // A slider moved by a screen reader: a step up (1) or down (-1) as the keys move it, or
    // put at a percent. The volume and the song's position move; the progress bar does not.
    bool stepControl(int command, int direction);
    bool setControlPercent(int command, int percent);
    // A placed slider the button rules let the mouse press.
    bool sliderEnabled(int command);
    void OnColumnClick(int column);
    // Tab in a list.
    void OnListTab();
    // Paths of dropped files, in order.
    void OnDrop(const std::vector<std::string>& paths);
    void OnSongEnd();
    // The workers' calls that wait for this thread.
    void pumpWorkerCalls();
    // Adds the songs waiting to be added, the event loop turning between slices.
    void runQueuedAdds();

    // SkinHost
    void showSurface(const QRect& box) override;
    void resizeWindow(int width, int height) override;
    int mainState(int kind) override { return flags_.GetMainState(kind); }
    int listInfo(int kind) override { return flags_.GetListInfo(kind); }
    MasterVolume masterVolume() override;
    void setMasterVolume(int left, int right) override;
    void seekToPercent(int percent) override;

    // SkinInputHost: the commands of the mouse and the keyboard; their other effects go to the
    // view directly.
    void postCommand(int command) override;
    void focusShownList() override;
    void jumpPreview(int tenths) override;

    // SearchHost, from the search's thread
    void addFoundSong(int walk, const std::string& path) override;
    void searchProgress(int walk, int percent) override;
    void searchFinished(int walk) override;

    // What the widget and the tests look at.
    const WindowFlags& flags() const { return flags_; }
    SongLists& lists() { return *lists_; }
    Skin* skin() { return skin_.get(); }
    SkinInput* input() { return input_.get(); }
    const Preferences& preferences() const { return preferences_; }
    // The batch last prepared: its target files by row.
    const PreparedBatch& preparedBatch() const;
    int uiLanguage() const { return uiLanguage_; }
    bool paused() const;
    // How long songs are added before the event loop turns.
    void setAddSlice(std::chrono::milliseconds slice);

  private:
    // Carries out the other threads' calls until done() or the timeout.
    void waitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    void loadSkin();
    bool createListView(int which);
    // The final refresh of a command.
    void refreshAfterCommand();
    // Runs a command; false when it ends without the final refresh.
    bool runCommand(int command);
    bool convert(int command);
    // The Confirm information dialog of the song list's batch; false: cancelled.
    bool confirmConversion(int command);
    void stopConversion();
    void endOfBatch();
    // The album a batch that ended by itself may be packed into (MainWindowAlbum.cpp).
    void batchEndedByItself();
    void sayBatchOutcome();
    ContextMenuLooks contextMenuLooks(bool insideShownList) const;
    void BuildSelfPlayingExe();
    std::optional<std::filesystem::path> albumOutputPath();
    void pollAlbumBuild();
    void showFinalProgress();
    bool volumeKey(bool up);
    // The mixer at `volume` and the volume slider's thumb put there; false when the thumb is
    // there already.
    bool applyMasterVolume(const MasterVolume& volume);
    // The desktop's media controls, notifications and taskbar entry (MainWindowDesktop.cpp).
    void startDesktopPresence();
    void stopDesktopPresence();
    // Told by the desktop only while the window is not active.
    void notifyWhenAway(const platform::desktop::Notification& notification);
    // The details pool's results into the song list; a song that proved no sound leaves it
    // once no batch, album or dialog holds the rows by their places.
    void takeSongDetails();
    bool rowsMayMove() const;
    void addUrl();
    void showList(int which);
    void switchLanguage(int language);
    void openHelp();
    bool askSearch();
    void clearList();
    // A song-list file's songs for the add queue, its URL list made and shown first.
    void openAcuFile(const std::string& file);
    void askAcuFileToOpen();
    void saveAcuFile();
    void showSongProperties();
    void showOptions();
    // The disk search: all fixed drives, or one folder; false when none could start.
    bool startSearch(bool wholeDisk);
    void stopSearch();
    bool searching() const { return activeWalk_ != 0; }
    void setSliderPercent(int command, int percent);
    // Adds what the add queue holds, then shows the lists and runs the commands that waited.
    void addQueued();
    // The URL list, made when there is none, shown for a URL list file's songs.
    void showUrlListForAdd();
    // What the add could not list: songs a full list refused, and how many songs of an opened
    // list could not be listed, which a save keeps.
    void sayAddOutcome(const AddOutcome& outcome);
    void runWaitingCommands();
    // False when the command ended early (the song to resume is missing).
    bool addLocalFiles();
    void rewindSlider(int command);
    void syncListFlags();
    int shownListWhich() const;

    // Which views are visible: both may be hidden after a language command.
    bool songViewVisible_ = true;
    bool urlViewVisible_ = false;
    MainWindowView& view_;
    ConverterFolders folders_;
    int uiLanguage_;
    bool chineseCatalogue_;    // a Chinese catalogue is in use
    bool startupCatalogue_;    // start-up loaded the Chinese catalogue
    int headingLanguage_ = 0;  // the language the lists are headed in
    WindowSeamSet seams_;

    platform::RegistryStore registry_;
    RealCodecEnvironment realCodecs_;
    Preferences preferences_;
    PluginTable plugins_;
    std::unique_ptr<SongLists> lists_;
    std::unique_ptr<AddQueue> adds_;
    std::unique_ptr<Skin> skin_;
    std::unique_ptr<SkinInput> input_;
    WindowFlags flags_;
    platform::MainThreadCalls calls_;
    platform::MountTable mounts_;
    // Before the batch, whose workers may wait on it; after the calls it posts to.
    std::unique_ptr<SongDetailsPool> details_;
    std::unique_ptr<BatchRun> batch_;
    std::unique_ptr<PreviewControl> preview_;
    std::unique_ptr<WindowMediaPlayer> media_;
    std::unique_ptr<platform::desktop::MprisService> mpris_;
    std::unique_ptr<platform::desktop::DesktopNotifications> notifications_;
    std::unique_ptr<platform::desktop::LauncherEntry> launcher_;

    bool continuePlayJustOn_ = false;
    bool created_ = false;
    bool tearingDown_ = false;
    // The song-list files last read or written, per list, and the folder of the last one read.
    std::string lastSongsAcu_;
    std::string lastUrlsAcu_;
    std::string lastAcuFolder_;
    // The disk search, the walk whose calls count (0: none runs) and the next pattern.
    std::unique_ptr<DiskSearch> search_;
    int activeWalk_ = 0;
    // The album build; whether the running batch is still to end by itself; the automatic
    // album names' counter, for the run.
    std::unique_ptr<AlbumBuild> album_;
    bool albumDue_ = false;
    // The batch's end is being told and its album made from its rows.
    bool endingBatch_ = false;
    // Songs of song-list files that proved no sound since the pool was last idle.
    int heldBackLate_ = 0;
    int albumCounter_ = 0;
    std::string searchPattern_ = "*.*";
    // While songs are added, commands wait.
    std::deque<int> waitingCommands_;
};

}  // namespace sonoxa
