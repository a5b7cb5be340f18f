#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/WritablePlaces.h"
#include "qajtools/core/CaptureGeometry.h"
#include "qajtools/core/FrameFile.h"
#include "qajtools/core/PixelConversion.h"
#include "qajtools/core/QajSettings.h"
#include "qajtools/core/WizardView.h"

namespace qaj {

struct WizardPaths {
    std::filesystem::path appDir;   // where QAJTools, Dav2idi/ and wav2mp3/ are installed
    std::filesystem::path workDir;  // every intermediate file and the default clip
};

enum class MergeResult { NotRun, Cancelled, Failed, Empty, Written };

enum class MarginSide { Left, Top, Right, Bottom };

// What the source player reports at each poll.
struct SourceStatus {
    std::string positionString;  // empty until playback has begun
    double position = 0;         // seconds
    double duration = 0;         // seconds; 0 while not known
    std::string durationString;
};

// What the window must do after a poll.
enum class PollAction { None, PausePreview, Finish };

// The clip maker's four-step wizard without its window: state, steps and rules. The dialog
// forwards its handlers here and shows what the view interface is told. Lives on the GUI
// thread; nothing in it is shared with another thread.
class ClipWizard {
  public:
    ClipWizard(WizardView& view, WizardPaths paths);

    SettingsSource OnInitDialog();
    void ApplyUserTexts();
    void ShowStepPointer(int step);

    void OnStep1GetWav();
    void OnStep2WavToMp3();
    // The MP3 encoder of Step 2 as the window follows it: its lines become the status text, and
    // an exit that is not 0 (-1: it could not start or was killed) is said in a message box.
    void OnToolOutput(const std::string& line);
    void OnToolEnded(int exitCode);

    // Step 3's video dialog, opened where the last video came from; cancelling it ends
    // film editing.
    std::optional<std::string> chooseVideo();
    // Step 3 from the chosen video to the frame file's header: false when the user declined
    // or the frame file could not be created (the state then stays Ready).
    bool beginCapture(const std::string& videoPath);
    // Undoes a running capture; the frame file stays on disk.
    void cancelCapture(const std::string& durationString);
    // The player has shown a picture: grabbing may start.
    void markStarted() { g_bStarted = true; }
    // Step 3's first moves: nothing of a previous capture's clock survives.
    void resetCaptureClock();
    // The one-second poll of the source player during a capture.
    PollAction OnPollSource(const SourceStatus& source);
    // Film editing's second press: grabbing starts here, at the player's whole second.
    void startFilmGrab(int sourceSecond);
    // Converts the frame-sized block at (x, y) of `picture` and appends it tagged `second`.
    bool appendFrame(const PixelSource& picture, int x, int y, int second);

    // What became of the merge, for callers without a window to read the messages from.
    MergeResult OnStep4Finish();
    MergeResult MergeClip();

    void OnOK();
    void OnCancel(const std::string& durationString);

    void OnStartTimeChange(const std::string& typed);
    // Returns false when the typed value is outside 0..50 (the range message is due).
    bool OnMarginChange(MarginSide side, int typed);

    const QajSettings& settings() const { return settings_; }
    QajSettings& settings() { return settings_; }
    const WizardFields& fields() const { return fields_; }
    WizardFields& fields() { return fields_; }
    CaptureGeometry geometry() const;
    bool capturing() const { return g_bCapturing; }
    bool started() const { return g_bStarted; }
    bool filmEditing() const { return m_bFilmEditing; }
    bool merging() const { return m_bMerging; }
    void setFilmEditing(bool on) { m_bFilmEditing = on; }
    int startSecond() const { return m_nStartSecond; }
    const std::string& fileName() const { return m_strFileName; }
    std::size_t recordBytes() const { return m_nRecordBytes; }
    const WizardPaths& paths() const { return paths_; }
    std::filesystem::path frameFilePath() const { return paths_.workDir / kFrameFileName; }
    // QAJTools.ini beside the program, or the user's copy where that folder is read-only.
    std::filesystem::path settingsPath() const {
        return platform::clipMakerSettingsFile(paths_.appDir);
    }

  private:
    void showFields() { view_.showFields(fields_); }
    bool beginCapture(const std::string& videoPath);
    void enableSteps123(bool enabled);
    // The intermediate WAV of Step 1 (in the working folder, named like the video) and the
    // frame file; nothing outside the working folder.
    void deleteCaptureLeftovers(const std::string& videoName);
    std::filesystem::path findMp3ForVideo(MergeResult& whyNot);

    WizardView& view_;
    WizardPaths paths_;
    QajSettings settings_;
    WizardFields fields_;
    std::vector<std::uint8_t> m_pBuffer;  // one frame record plus slack, reused by every step
    std::size_t m_nRecordBytes = 0;
    FrameFileWriter g_frameFile;
    std::string m_strFileName;
    int m_nStartSecond = 0;
    int m_nTick = 0;  // the Connect / Wait counter, 0..99
    bool m_bDurationKnown = false;
    double m_dEndPosition = 0;
    int m_nProgress = 0;
    bool m_bFilmEditing = false;
    bool g_bCapturing = false;
    bool g_bStarted = false;
    bool m_bMerging = false;  // the merge lets the window handle events; no capture may start
    int m_nFrameWidth = 96;
    int m_nFrameHeight = 64;
};

}  // namespace qaj
