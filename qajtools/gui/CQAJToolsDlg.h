#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/widgets/DialogUnits.h"
#include "qajtools/core/ClipWizard.h"
#include "qajtools/gui/DialogPrompter.h"
#include "qajtools/gui/FollowedProgram.h"
#include "qajtools/player/CWMPPlayer4.h"

class QLineEdit;

namespace qaj::gui {

// The clip maker's main dialog: the four-step wizard. The logic is the ClipWizard's; this
// class places the controls, shows what the wizard says, runs the two timers and the two
// players, and reads its own pixels for the capture. Everything runs on the GUI thread.
class CQAJToolsDlg : public QDialog, public WizardView {
  public:
    CQAJToolsDlg(WizardPaths paths, DialogPrompter& prompter, QWidget* parent = nullptr);
    ~CQAJToolsDlg() override;

    ClipWizard& wizard() { return wizard_; }
    QWidget* control(int id) const;
    CWMPPlayer4& sourcePlayer() { return *m_source; }
    CWMPPlayer4& previewPlayer() { return *m_preview; }
    platform::DialogBaseUnits baseUnits() const { return base_; }

    // The handlers, named as the buttons and timers know them.
    void OnStep1GetWav();
    void OnStep2WavToMp3();
    void OnStep3MakeQaj();
    void OnStep4Finish();
    void OnFilmEditing();
    void OnPollTimer();
    void CaptureFrame();
    void OnSettings();

    // WizardView
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;
    void showFields(const WizardFields& fields) override;
    void setTitle(const std::string& title) override;
    void setControlEnabled(int id, bool enabled) override;
    void setControlVisible(int id, bool visible) override;
    void setControlText(int id, const std::string& text) override;
    void repaint() override;
    void pumpMessages() override;
    void killCaptureTimers() override;
    void stopSourceAndClearPreview() override;
    void stopAndClearPlayers() override;
    void followProgram(const std::filesystem::path& program,
                       const std::filesystem::path& folder) override;

    void accept() override;  // Exit: merges a running capture, writes the settings
    void reject() override;  // Esc and close: cancels a running capture, writes nothing

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void buildControls();
    bool meetsAnotherControl(const QWidget* widget, const QRect& area) const;
    void connectControls();
    void readMargin(MarginSide side, QLineEdit* edit);
    void placeSourcePlayer();
    // false when a click handled during the start ended the capture.
    bool startPlayers(const QString& video);
    SourceStatus sourceStatus();

    WizardPaths paths_;
    DialogPrompter& prompter_;
    ClipWizard wizard_;
    platform::DialogBaseUnits base_;
    std::map<int, QWidget*> controls_;
    CWMPPlayer4* m_source = nullptr;
    CWMPPlayer4* m_preview = nullptr;
    QTimer pollTimer_;       // timer 1
    QTimer captureTimer_;    // timer 5
    QImage capture_;         // the last grab, also shown as the preview copy
    bool grabbing_ = false;  // the grab renders the dialog; the copy must not be in it
    enum class PendingClose { None, Accept, Reject };
    PendingClose pendingClose_ = PendingClose::None;
    FollowedProgram* encoder_ = nullptr;  // Step 2's, while it runs; a child of the dialog
};

}  // namespace qaj::gui
