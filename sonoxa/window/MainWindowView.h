#pragma once

#include <QRect>
#include <QRegion>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sonoxa/skin/SkinWindowEffects.h"
#include "sonoxa/window/Popups.h"
#include "sonoxa/window/Prompter.h"

namespace sonoxa {

class SongRows;
struct GenreChoices;
class OptionsSession;
class EstimateRun;
struct SongPropertyFields;
struct ContextMenuLooks;
struct SkinListViewPlace;

// A file dialog for one file.
struct FileNameRequest {
    bool save = false;       // a save asks before it replaces a file
    std::string filterName;  // "ACU files", shown followed by the pattern in brackets
    std::string pattern;     // "*.acu", matched without regard to case
    std::string folder;      // where it opens; the current folder when empty
    std::string name;        // the name field's first text
    std::string suffix;      // given to a saved name typed without one ("acu")
};

// The lists of the window.
enum ListWhich : int { kSongListView = 0, kUrlListView = 1 };

// What the converter's window logic asks of its widget, and what the mouse and keyboard on the
// skin do to it directly (SkinWindowEffects). The widget implements it; tests implement it with
// a recording fake. GUI thread.
class MainWindowView : public Prompter, public SkinWindowEffects {
  public:
    // Drawing and shape.
    virtual void showSurface(const QRect& box) = 0;
    virtual void resizeWindow(int width, int height) = 0;
    virtual void setWindowShape(const QRegion& outline) = 0;

    // The lists: a view of `rows` at the place, headed in the language; false when it cannot
    // be made.
    virtual bool createListView(int which, SongRows& rows, const SkinListViewPlace& place,
                                int language) = 0;
    virtual void setListShown(int which, bool shown) = 0;
    virtual void relabelColumns(int language) = 0;
    virtual void focusList(int which) = 0;

    // Menu 102, in the start-up language.
    virtual void buildMenus(int language) = 0;
    // A popup of the menu at the cursor; the chosen item comes back as a command. The
    // right-click popup takes the looks of its rules.
    virtual void showPopup(Popup popup, const ContextMenuLooks* looks) = 0;

    // The 100 ms timer.
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
    // Queues a command for after the current handler.
    virtual void postCommand(int command) = 0;
    // Asks for runQueuedAdds from the event loop, so songs are never added in a handler that
    // the turning event loop could pull the ground from under (a socket's read, a drop).
    virtual void scheduleAdd() = 0;
    // Any thread: asks the GUI thread to run the workers' waiting calls soon.
    virtual void scheduleWorkerCalls() = 0;
    // Lets the event loop run what is waiting (paints, input, timers) during a long add.
    virtual void turnEventLoop() = 0;

    // The add-files dialog: several files with the decoders' filter entries, opening in
    // `folder`. Nothing when it was cancelled.
    virtual std::optional<std::vector<std::string>> askLocalFiles(
        const std::vector<std::string>& filterEntries, const std::string& folder) = 0;
    // One file; nothing when the dialog was cancelled.
    virtual std::optional<std::string> askFileName(const FileNameRequest& request) = 0;
    // The Song Property dialog over the fields, the genre chosen from `genres`; true when it
    // ended by OK. hasYear: the list has a year column.
    virtual bool askSongProperties(SongPropertyFields& fields, const GenreChoices& genres,
                                   bool hasYear) = 0;
    // The Confirm information dialog, shown at once and filled in as the estimate comes; true
    // when it ended by OK, which need not wait for the estimate.
    virtual bool askConfirmation(EstimateRun& estimate) = 0;
    // The options sheet at its first page; its pages open and save through the session.
    virtual void showOptions(OptionsSession& session) = 0;
    // The Search Song dialog: the pattern chosen, nothing when it was cancelled.
    virtual std::optional<std::string> askSearchPattern() = 0;
    // A message box that leaves the window usable while it is open.
    virtual void notify(const MessageBoxRequest& request) = 0;
    // The Add URL dialog: `accept` answers each OK, true ending the dialog. True when it ended
    // by OK.
    virtual bool askUrl(const std::function<bool(const std::string&)>& accept) = 0;
    // Opens a web address or a file with the desktop's program for it.
    virtual void openExternal(const std::string& target) = 0;
    // Runs a program the window made (a self-playing album) without waiting for it.
    virtual void startProgram(const std::string& program) = 0;
    // The Chinese catalogue of the language commands: loaded when first needed, then kept.
    virtual void useChineseCatalogue(bool use) = 0;

    virtual void minimize() = 0;
    virtual void closeWindow() = 0;
    // Whether the window has the keyboard: what ends while it has not is told by the desktop.
    virtual bool windowActive() = 0;
    // Shown, unminimized and in front of the other windows.
    virtual void bringToFront() = 0;
};

}  // namespace sonoxa
