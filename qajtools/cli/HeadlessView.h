#pragma once

#include <string>
#include <vector>

#include "qajtools/core/WizardView.h"

namespace qaj::cli {

// The wizard without a window: questions get the answers the command line gave, messages are
// kept for the caller to print.
class HeadlessView : public WizardView {
  public:
    explicit HeadlessView(std::string savePath) : savePath_(std::move(savePath)) {}

    const std::vector<std::string>& messages() const { return messages_; }

    void showMessage(const std::string& text) override { messages_.push_back(text); }
    bool askYesNo(const std::string&) override { return true; }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        return savePath_;
    }
    void showFields(const WizardFields&) override {}
    void setTitle(const std::string&) override {}
    void setControlEnabled(int, bool) override {}
    void setControlVisible(int, bool) override {}
    void setControlText(int, const std::string&) override {}
    void repaint() override {}
    void pumpMessages() override {}
    void killCaptureTimers() override {}
    void stopSourceAndClearPreview() override {}
    void stopAndClearPlayers() override {}
    // The headless maker runs its encoder itself and never reaches Step 2.
    void followProgram(const std::filesystem::path&, const std::filesystem::path&) override {}

  private:
    std::string savePath_;
    std::vector<std::string> messages_;
};

}  // namespace qaj::cli
