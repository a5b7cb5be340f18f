#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qaj {

// Control ids of the wizard dialog that the core enables, hides or renames.
enum ControlId : int {
    kIdExit = 1,
    kIdStep3 = 1004,
    kIdStep1 = 1006,
    kIdStep2 = 1008,
    kIdStep4 = 1009,
    kIdPointerStep1 = 1036,
    kIdPointerStep2 = 1037,
    kIdPointerStep3 = 1038,
    kIdPointerStep4 = 1039,
    kIdFilmEditing = 1040,
    kIdStartTimeLabel = 1022,
    kIdSourceGroup = 1023,
    kIdPreviewGroup = 1024,
    kIdSettingsGroup = 1025,
    kIdLeftLabel = 1026,
    kIdTopLabel = 1027,
    kIdRightLabel = 1028,
    kIdBottomLabel = 1029,
};

struct FileDialogRequest {
    std::string title;   // empty: the toolkit's own
    std::string filter;  // "desc|pattern|...||"
    std::string initialFolder;
    std::string presetName;
    std::string defaultExtension;
};

// The texts and numbers the dialog's controls show; the core changes them, the window shows
// them when told to (the dialog's "copy the fields to the controls").
struct WizardFields {
    std::string m_strPosition;
    std::string m_strStartTime = "00:00:00";
    std::string m_strDuration;
    std::string m_strStatus;
    int m_nLeft = 15;
    int m_nTop = 15;
    int m_nRight = 15;
    int m_nBottom = 15;
};

// What the wizard needs of its window. Every call happens on the window's thread.
class WizardView {
  public:
    virtual ~WizardView() = default;

    // A message box owned by the dialog, the program's name as caption, an OK button.
    virtual void showMessage(const std::string& text) = 0;
    virtual bool askYesNo(const std::string& text) = 0;
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;

    virtual void showFields(const WizardFields& fields) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setControlEnabled(int id, bool enabled) = 0;
    virtual void setControlVisible(int id, bool visible) = 0;
    virtual void setControlText(int id, const std::string& text) = 0;
    virtual void repaint() = 0;
    // Lets the window handle its pending events, so it stays painted in long work.
    virtual void pumpMessages() = 0;

    // The capture machinery the window owns: its two timers and two players.
    virtual void killCaptureTimers() = 0;
    virtual void stopSourceAndClearPreview() = 0;
    virtual void stopAndClearPlayers() = 0;
    // Starts `program` in `folder` and returns at once. The window hands each line the program
    // prints to ClipWizard::OnToolOutput and its end to ClipWizard::OnToolEnded.
    virtual void followProgram(const std::filesystem::path& program,
                               const std::filesystem::path& folder) = 0;
};

}  // namespace qaj
