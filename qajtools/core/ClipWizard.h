#pragma once

#include <cstdint>
#include <cstdio>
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

struct MergeOutcome;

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
    void markStarted() { started_ = true; }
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
    bool capturing() const { return capturing_; }
    bool started() const { return started_; }
    bool filmEditing() const { return filmEditing_; }
    bool merging() const { return merging_; }
    void setFilmEditing(bool on) { filmEditing_ = on; }
    int startSecond() const { return startSecond_; }
    const std::string& fileName() const { return fileName_; }
    std::size_t recordBytes() const { return recordBytes_; }
    const WizardPaths& paths() const { return paths_; }
    std::filesystem::path frameFilePath() const { return paths_.workDir / kFrameFileName; }
    // QAJTools.ini beside the program, or the user's copy where that folder is read-only.
    std::filesystem::path settingsPath() const {
        return platform::clipMakerSettingsFile(paths_.appDir);
    }

  private:
    void showFields() { view_.showFields(fields_); }
    bool openCapture(const std::string& videoPath);
    void enableSteps123(bool enabled);
    // The intermediate WAV of Step 1 (in the working folder, named like the video) and the
    // frame file; nothing outside the working folder.
    void deleteCaptureLeftovers(const std::string& videoName);
    // The merge's steps, in the order MergeClip takes them.
    struct StagedClip;
    std::filesystem::path findMp3ForVideo(MergeResult& whyNot);
    void warnAboutMp3(const std::filesystem::path& mp3Path);
    bool chooseClipPath(const std::filesystem::path& mp3Path);
    bool stageClip(StagedClip& clip);
    MergeOutcome mergeInto(std::FILE* mp3, std::FILE* frames, std::FILE* out);
    MergeResult publishClip(const MergeOutcome& outcome, StagedClip& clip,
                            const std::string& videoName);

    WizardView& view_;
    WizardPaths paths_;
    QajSettings settings_;
    WizardFields fields_;
    std::vector<std::uint8_t> recordBuffer_;  // one frame record plus slack, reused by every step
    std::size_t recordBytes_ = 0;
    FrameFileWriter frameFile_;
    std::string fileName_;
    int startSecond_ = 0;
    int tick_ = 0;  // the Connect / Wait counter, 0..99
    bool durationKnown_ = false;
    double endPosition_ = 0;
    int progress_ = 0;
    bool filmEditing_ = false;
    bool capturing_ = false;
    bool started_ = false;
    bool merging_ = false;  // the merge lets the window handle events; no capture may start
    int frameWidth_ = 96;
    int frameHeight_ = 64;
};

}  // namespace qaj
