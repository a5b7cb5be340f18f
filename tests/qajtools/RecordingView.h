/*
 * Provides a wizard view without a window, so that tests can run the wizard and then read what it
 * asked for. Calls from the wizard are stored in public fields: lists keep the order, while maps
 * keep the last state of each control. Answers flow the other way and must be set before the
 * wizard asks, because the file choosers take them from queues. A callback run from the message
 * pump lets a test act in the middle of a long operation.
 */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qajtools/core/WizardView.h"

namespace testsupport {

// A window stand-in that remembers what the wizard showed and answers its questions.
class RecordingView : public qaj::WizardView {
  public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<qaj::FileDialogRequest> openRequests, saveRequests;
    // Used from the front, one for each request. An entry without a value and an empty queue give
    // the same reply: no file chosen.
    std::deque<std::optional<std::string>> openAnswers, saveAnswers;
    // One answer for all questions. A test that needs different replies must change it between
    // them.
    bool yesAnswer = true;
    std::string title;
    std::map<int, bool> enabled, visible;
    std::map<int, std::string> texts;
    // Holds the last fields only; earlier status texts are found in statusHistory, where repeats
    // are kept.
    qaj::WizardFields shown;
    std::vector<std::string> statusHistory;  // each status text shown, in order
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> followed;
    std::function<void()> onPump;  // runs inside pumpMessages, as a click would
    int pumps = 0;
    int timerKills = 0;
    // Counts both ways of stopping, the source alone and all players, so it cannot tell which one
    // was called.
    int playerStops = 0;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        return yesAnswer;
    }
    std::optional<std::string> chooseOpenFile(const qaj::FileDialogRequest& r) override {
        openRequests.push_back(r);
        return next(openAnswers);
    }
    std::optional<std::string> chooseSaveFile(const qaj::FileDialogRequest& r) override {
        saveRequests.push_back(r);
        return next(saveAnswers);
    }
    void showFields(const qaj::WizardFields& fields) override {
        statusHistory.push_back(fields.m_strStatus);
        shown = fields;
    }
    void setTitle(const std::string& t) override { title = t; }
    void setControlEnabled(int id, bool on) override { enabled[id] = on; }
    void setControlVisible(int id, bool on) override { visible[id] = on; }
    void setControlText(int id, const std::string& text) override { texts[id] = text; }
    void repaint() override {}
    void pumpMessages() override {
        // Counted before the callback, so onPump can read pumps to act on a certain round. The
        // first call sees 1.
        ++pumps;
        if (onPump) {
            onPump();
        }
    }
    void killCaptureTimers() override { ++timerKills; }
    void stopSourceAndClearPreview() override { ++playerStops; }
    void stopAndClearPlayers() override { ++playerStops; }
    void followProgram(const std::filesystem::path& program,
                       const std::filesystem::path& folder) override {
        followed.emplace_back(program, folder);
    }

    // Returns the id of the one visible control, 0 if there is none and -1 if there are several.
    // It looks at every id whose visibility was ever set, so the result is a pointer only as long
    // as the wizard shows and hides nothing else.
    int visiblePointer() const {
        int shownId = 0;
        for (const auto& [id, on] : visible) {
            if (on) {
                shownId = shownId == 0 ? id : -1;
            }
        }
        return shownId;
    }

  private:
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        // The copy is needed because pop_front destroys the element that front refers to.
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace testsupport
