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

std::string nameAfterLastSlash(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void removeIfPresent(const std::filesystem::path& file) {
    std::error_code ec;
    if (const auto found = platform::findIgnoringCase(file)) {
        std::filesystem::remove(*found, ec);
    }
}

}  // namespace

std::optional<std::string> ClipWizard::chooseVideo() {
    auto chosen = view_.chooseOpenFile(
        {texts::kSelectVideoTitle, texts::kVideoFilter, settings_.lastFolder, "", ""});
    if (!chosen) {
        filmEditing_ = false;
    }
    return chosen;
}

bool ClipWizard::beginCapture(const std::string& videoPath) {
    // A refused start leaves no film-editing press waiting for a capture that never began.
    const bool begun = openCapture(videoPath);
    if (!begun) {
        filmEditing_ = false;
    }
    return begun;
}

bool ClipWizard::openCapture(const std::string& videoPath) {
    if (merging_ || capturing_) {
        return false;  // the frame file is in use
    }
    if (recordBytes_ != clip::kRecordBytes) {
        view_.showMessage(
            fillPlaceholder(fillPlaceholder(texts::kFrameSizeFormat, std::to_string(frameWidth_)),
                            std::to_string(frameHeight_)));
        return false;
    }
    platform::ensureFolder(paths_.workDir);
    const auto slash = videoPath.find_last_of('/');
    settings_.lastFolder = slash == std::string::npos ? std::string()
                           : slash == 0               ? std::string("/")
                                                      : videoPath.substr(0, slash);
    fileName_ = nameAfterLastSlash(videoPath);

    const auto mp3 =
        platform::findIgnoringCase(platform::replaceLastThree(paths_.workDir / fileName_, "mp3"));
    if (!(mp3 && openFile(*mp3, "rb")) && !view_.askYesNo(texts::kMissingAudioQuestion)) {
        return false;
    }
    if (!frameFile_.create(frameFilePath())) {
        view_.showMessage(texts::kCreateFileError);
        return false;
    }
    view_.setTitle(videoPath);
    enableSteps123(false);
    if (!filmEditing_) {
        fields_.m_strStatus = texts::kStep3Status;
    }
    fields_.m_strPosition.clear();
    capturing_ = true;
    started_ = false;

    const StartTime start = parseStartTime(fields_.m_strStartTime);
    fields_.m_strStartTime = start.text();
    showFields();
    startSecond_ = start.totalSeconds();
    if (!frameFile_.writeHeader(videoPath, start)) {
        view_.showMessage(texts::kCreateFileError);
        cancelCapture("");
        return false;
    }
    return true;
}

bool ClipWizard::appendFrame(const PixelSource& picture, int x, int y, int second) {
    if (!started_ || !frameFile_.isOpen()) {
        return false;
    }
    const std::span<std::uint8_t> record(recordBuffer_.data(), recordBytes_);
    convertBlock(picture, x, y, frameWidth_, frameHeight_, settings_.colorChange,
                 record.first(recordBytes_ - 2));
    return frameFile_.appendRecord(record, second);
}

void ClipWizard::cancelCapture(const std::string& durationString) {
    view_.killCaptureTimers();
    started_ = false;
    startSecond_ = 0;
    frameFile_.close();
    fields_.m_strPosition.clear();
    fields_.m_strDuration = durationString;
    fields_.m_strStartTime = StartTime{}.text();
    capturing_ = false;
    showFields();
    view_.stopAndClearPlayers();
    view_.setTitle(texts::kPlainTitle);
    fields_.m_strStatus.clear();
    fileName_.clear();
    enableSteps123(true);
    view_.repaint();
    filmEditing_ = false;
}

void ClipWizard::resetCaptureClock() {
    startSecond_ = 0;
    durationKnown_ = false;
    view_.killCaptureTimers();
    fields_.m_strPosition.clear();
    started_ = false;
}

PollAction ClipWizard::OnPollSource(const SourceStatus& source) {
    constexpr int kTickPeriod = 100;
    PollAction action = PollAction::None;
    fields_.m_strPosition = source.positionString;
    if (source.positionString.empty()) {
        tick_ = (tick_ + 1) % kTickPeriod;
        fields_.m_strPosition = fillPlaceholder(texts::kConnectFormat, std::to_string(tick_));
    } else {
        started_ = true;
    }
    if (durationKnown_) {
        if (source.position >= endPosition_) {
            action = PollAction::Finish;
        }
    } else if (source.duration != 0) {
        endPosition_ = source.duration - 1;
        fields_.m_strDuration = source.durationString;
        durationKnown_ = true;
        action = PollAction::PausePreview;
    } else if (filmEditing_) {
        tick_ = (tick_ + 1) % kTickPeriod;
        fields_.m_strPosition = fillPlaceholder(texts::kWaitFormat, std::to_string(tick_));
    }
    showFields();
    return action;
}

void ClipWizard::startFilmGrab(int sourceSecond) {
    fields_.m_strStatus = texts::kFilmEditingStatus;
    startSecond_ = sourceSecond;
    view_.setControlEnabled(kIdFilmEditing, false);
    filmEditing_ = false;
}

MergeResult ClipWizard::OnStep4Finish() {
    filmEditing_ = false;
    if (!capturing_) {
        view_.repaint();
        return MergeResult::NotRun;
    }
    view_.killCaptureTimers();
    frameFile_.close();
    fields_.m_strPosition.clear();
    view_.stopSourceAndClearPreview();
    showFields();
    capturing_ = false;

    MergeResult result = MergeResult::NotRun;
    if (started_) {
        result = MergeClip();
    } else {
        // Nothing was captured: the intermediate files are of no further use.
        deleteCaptureLeftovers(fileName_);
    }
    view_.setTitle(texts::kPlainTitle);
    for (int id : {kIdFilmEditing, kIdStep3, kIdStep1, kIdStep2}) {
        view_.setControlEnabled(id, true);
    }
    view_.setControlText(kIdFilmEditing, texts::kFilmEditingButton);
    ShowStepPointer(4);
    view_.repaint();
    return result;
}

void ClipWizard::deleteCaptureLeftovers(const std::string& videoName) {
    const auto name = std::filesystem::path(videoName).filename();
    if (!name.empty()) {
        removeIfPresent(platform::replaceLastThree(paths_.workDir / name, "wav"));
    }
    removeIfPresent(frameFilePath());
}

}  // namespace qaj
