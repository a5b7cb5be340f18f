/*
 * Stands in for the main window's widget so that window code can run with no real window or user.
 * An override stores its arguments in a public field, returns an answer the test has put in one,
 * or does both; a few do nothing. Hooks such as onTurn and onProperties run inside the call, where
 * a test can act as the user or the event loop would. Scalar fields keep the last value or a
 * count, and the vectors keep calls in order. Nothing resets them between steps.
 */
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sonoxa/convert/EstimateRun.h"
#include "sonoxa/songs/SongProperties.h"
#include "sonoxa/window/ContextMenuRules.h"
#include "sonoxa/window/MainWindowView.h"

namespace sonoxatest {

// The window's widget as tests see it: what was asked of it, and scripted answers.
class RecordingWindowView : public sonoxa::MainWindowView {
  public:
    // Prompter: the next scripted answer, else the first button's.
    sonoxa::BoxAnswer ask(const sonoxa::MessageBoxRequest& request) override {
        // Recorded before an answer is picked, so boxes holds the request whether the answer was
        // scripted or the default.
        boxes.push_back(request);
        // Each scripted answer serves one box: with one queued and two boxes asked, the second
        // gets the default.
        if (!answers.empty()) {
            const auto answer = answers.front();
            answers.pop_front();
            return answer;
        }
        // A test that wants a YesNo question refused must queue that answer, since the default
        // agrees.
        return request.buttons == sonoxa::MessageBoxRequest::Buttons::YesNo ? sonoxa::BoxAnswer::Yes
                                                                            : sonoxa::BoxAnswer::Ok;
    }

    // Uniting with a null rectangle gives the other one, so the first box is taken as it is. Later
    // ones grow the bounding rectangle: 10x10 boxes at x 0 and x 20 give a width of 30, gap
    // included.
    void showSurface(const QRect& box) override { shown = shown.united(box); }
    void resizeWindow(int width, int height) override { size = {width, height}; }
    void setWindowShape(const QRegion& outline) override { shape = outline; }
    // The rows and the place are ignored, so no view or model is attached to the rows here.
    bool createListView(int which, sonoxa::SongRows&, const sonoxa::SkinListViewPlace&,
                        int language) override {
        listsMade.push_back(which);
        listShown[which] = true;
        // Shared with relabelColumns and by all lists: it holds the language of the latest call,
        // whichever list that was for.
        headingLanguage = language;
        return true;
    }
    void setListShown(int which, bool visible) override { listShown[which] = visible; }
    void relabelColumns(int language) override { headingLanguage = language; }
    void focusList(int which) override { focused = which; }
    void buildMenus(int language) override { menuLanguage = language; }
    void showPopup(sonoxa::Popup popup, const sonoxa::ContextMenuLooks* looks) override {
        popups.push_back(popup);
        // A popup without looks leaves lastLooks from an earlier one, so read it together with
        // popups.
        if (looks != nullptr) {
            lastLooks = *looks;
        }
    }
    void startTimer() override { timerRunning = true; }
    void stopTimer() override { timerRunning = false; }
    // The command is only noted; a test that wants its effect must carry it out itself.
    void postCommand(int command) override { posted.push_back(command); }
    // Adds run at once, as the event loop would run them next.
    void scheduleAdd() override {
        // Counted before the hook, so a hook reading the count finds this call included. The hook
        // runs before the caller gets control back.
        ++addsScheduled;
        if (onScheduleAdd) {
            onScheduleAdd();
        }
    }
    void scheduleWorkerCalls() override {}
    void turnEventLoop() override {
        ++turns;
        // Code that turns the event loop while it waits can be released from here, by a hook that
        // changes what it waits for.
        if (onTurn) {
            onTurn();
        }
    }
    std::optional<std::vector<std::string>> askLocalFiles(const std::vector<std::string>& filters,
                                                          const std::string& folder) override {
        fileFilters = filters;
        fileFolder = folder;
        // The answer is not used up, so each call gets the same one. Unset differs from a set but
        // empty vector.
        return localFiles;
    }
    std::optional<std::string> askFileName(const sonoxa::FileNameRequest& request) override {
        fileRequests.push_back(request);
        return fileName;
    }
    bool askSongProperties(sonoxa::SongPropertyFields& fields, const sonoxa::GenreChoices& genres,
                           bool hasYear) override {
        // Copied before fields is overwritten below, so the test can still see what the dialog
        // opened with.
        propertiesShown = fields;
        genresShown = genres;
        yearShown = hasYear;
        // Runs while the dialog counts as open, before propertiesAnswer is read, so the hook may
        // still set or clear the answer.
        if (onProperties) {
            onProperties();
        }
        if (!propertiesAnswer) {
            return false;
        }
        // The whole struct is replaced: an answer must also carry the values the user would have
        // left alone.
        fields = *propertiesAnswer;
        return true;
    }
    // Records the finished estimate: waits for it as a dialog left open would.
    bool askConfirmation(sonoxa::EstimateRun& estimate) override {
        // The limit keeps an estimate that never finishes from hanging the test run; the steady
        // clock ignores changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!estimate.estimate() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // After a timeout nothing is recorded, yet confirm is still returned, so a test should
        // check the size of estimates.
        if (const auto done = estimate.estimate()) {
            estimates.push_back(*done);
        }
        return confirm;
    }
    void showOptions(sonoxa::OptionsSession& session) override {
        if (onOptions) {
            onOptions(session);
        }
    }
    std::optional<std::string> askSearchPattern() override {
        ++searchDialogs;
        return searchPattern;
    }
    void notify(const sonoxa::MessageBoxRequest& request) override { notices.push_back(request); }
    bool askUrl(const std::function<bool(const std::string&)>& accept) override {
        // With three urls and the second accepted, accept is called twice and the third is never
        // offered. No urls, or none accepted, gives false.
        for (const auto& url : urls) {
            if (accept(url)) {
                return true;
            }
        }
        return false;
    }
    void openExternal(const std::string& target) override { opened.push_back(target); }
    void startProgram(const std::string& program) override { started.push_back(program); }
    void useChineseCatalogue(bool use) override { catalogue.push_back(use); }
    void minimize() override { ++minimized; }
    void closeWindow() override { ++closed; }
    bool windowActive() override { return active; }
    void bringToFront() override { ++broughtToFront; }
    void beep() override { ++beeps; }
    void captureMouse(bool) override {}
    void startWindowMove(int, int) override {}
    void showCursor(const sonoxa::SkinCursor*) override {}
    void setTipActive(bool) override {}
    void updateTip() override {}

    std::deque<sonoxa::BoxAnswer> answers;
    std::vector<sonoxa::MessageBoxRequest> boxes;
    QRect shown;
    QSize size;
    QRegion shape;
    std::vector<int> listsMade;
    std::map<int, bool> listShown;
    // The -1 here and below means that the call never came, since 0 is itself a language.
    int headingLanguage = -1;
    int focused = -1;
    int menuLanguage = -1;
    std::vector<sonoxa::Popup> popups;
    sonoxa::ContextMenuLooks lastLooks;
    bool timerRunning = false;
    std::vector<int> posted;
    int turns = 0;
    int addsScheduled = 0;
    std::function<void()> onScheduleAdd;
    std::function<void()> onTurn;
    std::optional<std::vector<std::string>> localFiles;
    std::vector<std::string> fileFilters;
    std::string fileFolder;
    std::optional<std::string> fileName;
    std::vector<sonoxa::FileNameRequest> fileRequests;
    std::optional<sonoxa::SongPropertyFields> propertiesShown;
    sonoxa::GenreChoices genresShown;
    bool yearShown = false;
    std::optional<sonoxa::SongPropertyFields> propertiesAnswer;  // none: Cancel
    std::function<void()> onProperties;
    std::function<void(sonoxa::OptionsSession&)> onOptions;
    std::vector<sonoxa::BatchEstimate> estimates;
    bool confirm = true;
    int searchDialogs = 0;
    std::optional<std::string> searchPattern;  // none: Cancel
    std::vector<sonoxa::MessageBoxRequest> notices;
    std::vector<std::string> urls;
    std::vector<std::string> opened;
    std::vector<std::string> started;
    std::vector<bool> catalogue;
    int minimized = 0;
    // Set by the test alone: bringToFront and minimize leave it as it is.
    bool active = true;
    int broughtToFront = 0;
    int closed = 0;
    int beeps = 0;
};

}  // namespace sonoxatest
