// The capture half of the wizard: Step 3's frame file, the grabs, cancel and Step 4.
#include <system_error>

#include "platform/fs/FileLookup.h"
#include "platform/fs/WorkingFolder.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipWizard.h"
#include "qajtools/core/StartTime.h"
#include "qajtools/core/TextFormat.h"
#include "qajtools/core/UserTexts.h"

namespace qaj {

namespace {

// "/films/a.avi" gives "a.avi"; a path without a slash is returned whole, and one that ends in a
// slash gives an empty name.
std::string nameAfterLastSlash(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lookup ignores case, so a tool that wrote "FILM.WAV" is covered too. A failed removal is
// ignored through the error code: a leftover file must not stop the wizard.
void removeIfPresent(const std::filesystem::path& file) {
    std::error_code ec;
    if (const auto found = platform::findIgnoringCase(file)) {
        std::filesystem::remove(*found, ec);
    }
}

}  // namespace

std::optional<std::string> ClipWizard::chooseVideo() {
    // The dialog only reads lastFolder; beginCapture stores the folder of the chosen video.
    auto chosen = view_.chooseOpenFile(
        {texts::kSelectVideoTitle, texts::kVideoFilter, settings_.lastFolder, "", ""});
    if (!chosen) {
        m_bFilmEditing = false;
    }
    return chosen;
}

bool ClipWizard::beginCapture(const std::string& videoPath) {
    // A refused start leaves no film-editing press waiting for a capture that never began.
    const bool begun = beginCapture(videoPath);
    if (!begun) {
        m_bFilmEditing = false;
    }
    return begun;
}

bool ClipWizard::beginCapture(const std::string& videoPath) {
    if (m_bMerging || g_bCapturing) {
        return false;  // the frame file is in use
    }
    // ClipMerger reads records of 12290 bytes, so other sizes are refused before anything is
    // created. A 128 x 64 frame would make records of 16386 bytes.
    if (m_nRecordBytes != clip::kRecordBytes) {
        view_.showMessage(
            fillPlaceholder(fillPlaceholder(texts::kFrameSizeFormat, std::to_string(m_nFrameWidth)),
                            std::to_string(m_nFrameHeight)));
        return false;
    }
    platform::ensureFolder(paths_.workDir);
    const auto slash = videoPath.find_last_of('/');
    // "/films/a.avi" gives "/films" and "a.avi" gives an empty string. "/a.avi" needs its own
    // case, because the text before its slash is empty and the root would be lost.
    settings_.lastFolder = slash == std::string::npos ? std::string()
                           : slash == 0               ? std::string("/")
                                                      : videoPath.substr(0, slash);
    m_strFileName = nameAfterLastSlash(videoPath);

    const auto mp3 = platform::findIgnoringCase(
        platform::replaceLastThree(paths_.workDir / m_strFileName, "mp3"));
    // The MP3 is opened only to see that it can be read. If it is missing or unreadable the user
    // may still go on, as the sound is not needed until the merge.
    if (!(mp3 && openFile(*mp3, "rb")) && !view_.askYesNo(texts::kMissingAudioQuestion)) {
        return false;
    }
    // Comes before the title, buttons and capture flags change, so a failure here can simply
    // return.
    if (!g_frameFile.create(frameFilePath())) {
        view_.showMessage(texts::kCreateFileError);
        return false;
    }
    view_.setTitle(videoPath);
    enableSteps123(false);
    if (!m_bFilmEditing) {
        fields_.m_strStatus = texts::kStep3Status;
    }
    fields_.m_strPosition.clear();
    g_bCapturing = true;
    // Grabs are refused by appendFrame until the player reports a position or markStarted is
    // called.
    g_bStarted = false;

    const StartTime start = parseStartTime(fields_.m_strStartTime);
    // The time is written back as it was understood, so the window shows the start that is really
    // used.
    fields_.m_strStartTime = start.text();
    showFields();
    m_nStartSecond = start.totalSeconds();
    if (!g_frameFile.writeHeader(videoPath, start)) {
        view_.showMessage(texts::kCreateFileError);
        // By now the buttons are disabled and g_bCapturing is set, so a plain return would leave
        // the wizard stuck in a capture.
        cancelCapture("");
        return false;
    }
    return true;
}

bool ClipWizard::appendFrame(const PixelSource& picture, int x, int y, int second) {
    if (!g_bStarted || !g_frameFile.isOpen()) {
        return false;
    }
    // The picture fills all but the last two bytes of the record; those are kept for the second
    // tag.
    const std::span<std::uint8_t> record(m_pBuffer.data(), m_nRecordBytes);
    convertBlock(picture, x, y, m_nFrameWidth, m_nFrameHeight, settings_.colorChange,
                 record.first(m_nRecordBytes - 2));
    return g_frameFile.appendRecord(record, second);
}

void ClipWizard::cancelCapture(const std::string& durationString) {
    // The timers go first, so that no poll or grab is due while the capture is taken apart.
    view_.killCaptureTimers();
    g_bStarted = false;
    m_nStartSecond = 0;
    g_frameFile.close();
    fields_.m_strPosition.clear();
    fields_.m_strDuration = durationString;
    fields_.m_strStartTime = StartTime{}.text();
    g_bCapturing = false;
    showFields();
    view_.stopAndClearPlayers();
    view_.setTitle(texts::kPlainTitle);
    fields_.m_strStatus.clear();
    m_strFileName.clear();
    enableSteps123(true);
    view_.repaint();
    m_bFilmEditing = false;
}

void ClipWizard::resetCaptureClock() {
    m_nStartSecond = 0;
    // Otherwise OnPollSource would measure the new video against the previous one's end position.
    m_bDurationKnown = false;
    view_.killCaptureTimers();
    fields_.m_strPosition.clear();
    g_bStarted = false;
}

PollAction ClipWizard::OnPollSource(const SourceStatus& source) {
    constexpr int kTickPeriod = 100;
    PollAction action = PollAction::None;
    fields_.m_strPosition = source.positionString;
    if (source.positionString.empty()) {
        m_nTick = (m_nTick + 1) % kTickPeriod;
        fields_.m_strPosition = fillPlaceholder(texts::kConnectFormat, std::to_string(m_nTick));
    } else {
        g_bStarted = true;
    }
    // The duration is taken once per capture. The poll that learns it asks for PausePreview, and
    // the end is tested from the next poll on.
    if (m_bDurationKnown) {
        if (source.position >= m_dEndPosition) {
            action = PollAction::Finish;
        }
    } else if (source.duration != 0) {
        // Stops one second short of the end: a video of 120 seconds finishes at the first poll at
        // or after 119.
        m_dEndPosition = source.duration - 1;
        fields_.m_strDuration = source.durationString;
        m_bDurationKnown = true;
        action = PollAction::PausePreview;
    } else if (m_bFilmEditing) {
        m_nTick = (m_nTick + 1) % kTickPeriod;
        fields_.m_strPosition = fillPlaceholder(texts::kWaitFormat, std::to_string(m_nTick));
    }
    showFields();
    return action;
}

void ClipWizard::startFilmGrab(int sourceSecond) {
    fields_.m_strStatus = texts::kFilmEditingStatus;
    // Replaces the start second that beginCapture took from the typed time.
    m_nStartSecond = sourceSecond;
    view_.setControlEnabled(kIdFilmEditing, false);
    m_bFilmEditing = false;
}

MergeResult ClipWizard::OnStep4Finish() {
    m_bFilmEditing = false;
    if (!g_bCapturing) {
        view_.repaint();
        return MergeResult::NotRun;
    }
    view_.killCaptureTimers();
    // Closed before the merge reads the file or the clean-up removes it.
    g_frameFile.close();
    fields_.m_strPosition.clear();
    view_.stopSourceAndClearPreview();
    showFields();
    g_bCapturing = false;

    MergeResult result = MergeResult::NotRun;
    // Without a started grab there is nothing to merge, and the result stays NotRun.
    if (g_bStarted) {
        result = MergeClip();
    } else {
        // Nothing was captured: the intermediate files are of no further use.
        deleteCaptureLeftovers(m_strFileName);
    }
    view_.setTitle(texts::kPlainTitle);
    // The film-editing button is in the list because startFilmGrab disables it. The buttons come
    // back whatever the merge returned.
    for (int id : {kIdFilmEditing, kIdStep3, kIdStep1, kIdStep2}) {
        view_.setControlEnabled(id, true);
    }
    view_.setControlText(kIdFilmEditing, texts::kFilmEditingButton);
    ShowStepPointer(4);
    view_.repaint();
    return result;
}

void ClipWizard::deleteCaptureLeftovers(const std::string& videoName) {
    // Only the bare name is used, which keeps the path inside the working folder: "film.avi" leads
    // to "film.wav" there. With an empty name, replaceLastThree would change the folder's own path
    // instead.
    const auto name = std::filesystem::path(videoName).filename();
    if (!name.empty()) {
        removeIfPresent(platform::replaceLastThree(paths_.workDir / name, "wav"));
    }
    removeIfPresent(frameFilePath());
}

}  // namespace qaj
