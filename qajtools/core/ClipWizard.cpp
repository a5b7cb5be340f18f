/*
 * Starts the clip maker's wizard, launches the tools of its first two steps, takes the user's
 * edits and closes down. Handlers change fields_ and hand it to the window through the WizardView
 * interface, which also carries messages, captions and enabled states. OnInitDialog has to run
 * first: it loads the settings, fixes the frame size and allocates the record buffer that captures
 * write into. g_bCapturing decides what closing means: OnOK finishes a running capture and then
 * saves the settings, while OnCancel undoes it and saves nothing.
 */
#include "qajtools/core/ClipWizard.h"

#include <algorithm>

#include "platform/fs/InstalledLayout.h"
#include "platform/fs/StaleTemporaries.h"
#include "platform/fs/WorkingFolder.h"
#include "platform/fs/WritablePlaces.h"
#include "platform/process/Process.h"
#include "platform/text/AsciiText.h"
#include "qajtools/core/ConverterSettingsPatch.h"
#include "qajtools/core/StartTime.h"
#include "qajtools/core/TextFormat.h"
#include "qajtools/core/UserTexts.h"

namespace qaj {

namespace {
// Equals 2 * 96 * 64 + 10, so a smaller frame in the settings file does not shrink the buffer
// below that of a 96 x 64 picture.
constexpr std::size_t kMinimumBuffer = 12298;
}  // namespace

// The view is kept by reference and must outlive the wizard. Until OnInitDialog runs, the record
// size is 0 and the buffer is empty.
ClipWizard::ClipWizard(WizardView& view, WizardPaths paths)
    : view_(view), paths_(std::move(paths)) {}

SettingsSource ClipWizard::OnInitDialog() {
    view_.setTitle(texts::kPlainTitle);
    m_bFilmEditing = false;
    settings_ = QajSettings{};
    const SettingsSource source = readOrCreateSettings(settingsPath(), settings_);

    // The buffer is sized for this frame; later changes to the settings must not reach it.
    m_nFrameWidth = settings_.frameWidth;
    m_nFrameHeight = settings_.frameHeight;
    const auto pixels =
        static_cast<std::size_t>(m_nFrameWidth) * static_cast<std::size_t>(m_nFrameHeight);
    // Two bytes a pixel plus two for the second tag: 96 x 64 gives 6144 pixels and 12290 bytes.
    // The buffer below is 12298 bytes for that frame.
    m_nRecordBytes = 2 * pixels + 2;
    m_pBuffer.assign(std::max(2 * pixels + 10, kMinimumBuffer), 0);

    m_strFileName.clear();
    g_bCapturing = false;
    fields_ = WizardFields{};
    platform::ensureFolder(paths_.workDir);
    // What a killed encoder or merge left half written there.
    platform::removeStaleTemporariesOnce(paths_.workDir);
    ApplyUserTexts();
    showFields();
    return source;
}

void ClipWizard::ApplyUserTexts() {
    view_.setTitle(texts::kWindowTitle);
    const std::pair<int, const char*> captions[] = {
        {kIdStep1, texts::kStep1Button},
        {kIdStep2, texts::kStep2Button},
        {kIdStep3, texts::kStep3Button},
        {kIdStep4, texts::kStep4Button},
        {kIdStartTimeLabel, texts::kStartTimeLabel},
        {kIdExit, texts::kExitButton},
        {kIdPreviewGroup, texts::kPreviewGroup},
        {kIdSourceGroup, texts::kSourceGroup},
        {kIdSettingsGroup, texts::kSettingsGroup},
        {kIdLeftLabel, texts::kLeftLabel},
        {kIdTopLabel, texts::kTopLabel},
        {kIdBottomLabel, texts::kBottomLabel},
        {kIdRightLabel, texts::kRightLabel},
        {kIdFilmEditing, texts::kFilmEditingButton},
    };
    for (const auto& [id, text] : captions) {
        view_.setControlText(id, text);
    }
    view_.repaint();
}

void ClipWizard::ShowStepPointer(int step) {
    // Each case points at the step after the one just done; case 4 starts over.
    static constexpr int kShown[] = {kIdPointerStep2, kIdPointerStep3, kIdPointerStep4,
                                     kIdPointerStep1};
    // Keeps the index into kShown valid; any other step leaves the pointers as they are.
    if (step < 1 || step > 4) {
        return;
    }
    const int shown = kShown[step - 1];
    for (int id : {kIdPointerStep1, kIdPointerStep2, kIdPointerStep3, kIdPointerStep4}) {
        view_.setControlVisible(id, id == shown);
    }
}

void ClipWizard::OnStep1GetWav() {
    const auto converterDir = paths_.appDir / platform::layout::kConverterFolder;
    // The file the converter reads: its own copy for this user when it is installed read-only.
    if (patchConverterSettingsFile(platform::converterSettingsFile(converterDir),
                                   settings_.singleChannel) == PatchResult::CannotOpen) {
        // A failed patch is only reported: the converter is still started, with whatever settings
        // it finds.
        view_.showMessage(texts::kOpenErr);
    }
    fields_.m_strStatus = texts::kStep1Status;
    showFields();
    platform::startDetached({converterDir / platform::layout::kConverterProgram, {}, converterDir});
    // The pointer moves on at the launch, not when the WAV is finished.
    ShowStepPointer(1);
}

void ClipWizard::OnStep2WavToMp3() {
    const auto encoderDir = paths_.appDir / platform::layout::kEncoderFolder;
    // Set before the encoder is started, because its output lines replace this text through
    // OnToolOutput.
    fields_.m_strStatus = texts::kStep2Status;
    showFields();
    ShowStepPointer(2);
    // Its console window used to show the progress and the end; now the status text does.
    view_.followProgram(encoderDir / platform::layout::kEncoderProgram, encoderDir);
}

void ClipWizard::OnToolOutput(const std::string& line) {
    const std::string_view text = platform::trimBlanks(line);
    // Blank lines are dropped so that the last line with something to say stays visible.
    if (text.empty()) {
        return;
    }
    fields_.m_strStatus = text;
    showFields();
}

void ClipWizard::OnToolEnded(int exitCode) {
    if (exitCode != 0) {
        view_.showMessage(
            fillPlaceholder(fillPlaceholder(texts::kEncoderFailedFormat, std::to_string(exitCode)),
                            std::to_string(exitCode)));
    }
}

// Step 4's button is left out, since pressing it is how a running capture is finished.
void ClipWizard::enableSteps123(bool enabled) {
    for (int id : {kIdStep3, kIdStep1, kIdStep2}) {
        view_.setControlEnabled(id, enabled);
    }
}

void ClipWizard::OnOK() {
    // The capture is finished as Step 4 would do it, including the merge if grabbing had started.
    // The settings are written afterwards, whatever the merge's result.
    if (g_bCapturing) {
        OnStep4Finish();
    }
    writeSettingsOnExit(settingsPath(), settings_);
}

void ClipWizard::OnCancel(const std::string& durationString) {
    if (g_bCapturing) {
        cancelCapture(durationString);
    }
}

void ClipWizard::OnStartTimeChange(const std::string& typed) {
    fields_.m_strStartTime = correctStartTimeEdit(typed);
    showFields();
}

bool ClipWizard::OnMarginChange(MarginSide side, int typed) {
    // The order must match MarginSide, whose value is the index.
    int* margin[] = {&fields_.m_nLeft, &fields_.m_nTop, &fields_.m_nRight, &fields_.m_nBottom};
    int& value = *margin[static_cast<int>(side)];
    value = marginAfterEdit(typed);
    view_.repaint();
    // Judged by the typed value, not the stored one: 90 is stored as 50 and still returns false,
    // so the range message appears.
    return marginInRange(typed);
}

// Uses the frame size fixed by OnInitDialog rather than settings_, so the capture area agrees with
// the buffer even after the settings are changed.
CaptureGeometry ClipWizard::geometry() const {
    return {m_nFrameWidth,
            m_nFrameHeight,
            {fields_.m_nLeft, fields_.m_nTop, fields_.m_nRight, fields_.m_nBottom}};
}

}  // namespace qaj
