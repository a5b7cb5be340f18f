/*
 * Lets a test script the dialog's prompts without a window: file answers are queued beforehand and
 * taken oldest first, while the texts shown are logged for later checks.
 */
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "qajtools/gui/DialogPrompter.h"

namespace testsupport {

// Answers the dialog's modal questions in the user's place and remembers them.
class RecordingPrompter : public qaj::gui::DialogPrompter {
  public:
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    std::deque<std::optional<std::string>> openAnswers, saveAnswers;
    bool yes = true;

    void message(QWidget*, const QString& caption, const QString& text) override {
        captions.push_back(caption.toStdString());
        messages.push_back(text.toStdString());
    }
    // Logs the text but no caption, so the entries of messages and captions need not line up once
    // a question was asked.
    bool yesNo(QWidget*, const QString&, const QString& text) override {
        messages.push_back(text.toStdString());
        return yes;
    }
    std::optional<std::string> openFile(QWidget*, const qaj::FileDialogRequest&) override {
        return next(openAnswers);
    }
    std::optional<std::string> saveFile(QWidget*, const qaj::FileDialogRequest&) override {
        return next(saveAnswers);
    }

  private:
    // An empty queue gives nullopt, the same as a queued nullopt, so an unexpected file question
    // does not block the test.
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace testsupport
