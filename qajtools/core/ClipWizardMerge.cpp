// Step 4's merge: finds the MP3, checks it, asks where the clip goes and writes it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "platform/fs/FileLookup.h"
#include "platform/fs/StagedFile.h"
#include "qajtools/core/ClipFormat.h"
#include "qajtools/core/ClipMerger.h"
#include "qajtools/core/ClipWizard.h"
#include "qajtools/core/Mp3BitrateCheck.h"
#include "qajtools/core/TextFormat.h"
#include "qajtools/core/UserTexts.h"

namespace qaj {

namespace {

// The dot counter runs from 0 to 19 and then starts over, so the waiting text shows between 2 and
// 21 dots, because the base text already ends in two.
constexpr int kProgressPeriod = 20;
constexpr int kPumpsPerUnit = 3;

bool canOpen(const std::filesystem::path& file) {
    return openFile(file, "rb") != nullptr;
}

// A buffered stream of its own onto the staged clip, so the merge moves whole blocks through
// stdio while the staged file keeps the descriptor it syncs and renames.
FileHandle streamOnto(const platform::StagedFile& file) {
    // The duplicate is needed because fclose closes the descriptor under its stream. With a copy,
    // closing the stream leaves the staged file's own descriptor usable for the commit.
    const int fd = ::fcntl(file.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        return {};
    }
    // From here the stream owns the copied descriptor. Only when fdopen fails does the copy have
    // to be closed by hand.
    FileHandle stream(::fdopen(fd, "wb"));
    if (!stream) {
        ::close(fd);
    }
    return stream;
}

}  // namespace

// Members are destroyed in reverse order, so on an early return the stream is flushed and closed
// before the staged file it writes to goes away. Keep the stream declared last.
struct ClipWizard::StagedClip {
    std::optional<platform::StagedFile> file;
    FileHandle stream;
};

// Looks in the work folder first and asks the user only when that file is not found or cannot be
// opened. An empty path means there is no MP3, and only then is `whyNot` set: Cancelled for a
// dismissed dialog, Failed for a chosen file that does not open.
std::filesystem::path ClipWizard::findMp3ForVideo(MergeResult& whyNot) {
    const auto expected = platform::replaceLastThree(paths_.workDir / fileName_, "MP3");
    if (const auto found = platform::findIgnoringCase(expected); found && canOpen(*found)) {
        return *found;
    }
    const auto chosen =
        view_.chooseOpenFile({"", texts::kMp3Filter, paths_.workDir.string(), "", "MP3"});
    if (!chosen) {
        fields_.m_strStatus.clear();
        whyNot = MergeResult::Cancelled;
        return {};
    }
    if (!canOpen(*chosen)) {
        view_.showMessage(texts::kOpenMp3Error);
        whyNot = MergeResult::Failed;
        return {};
    }
    return *chosen;
}

// Advisory only: nothing is returned and MergeClip goes on whatever is found here.
void ClipWizard::warnAboutMp3(const std::filesystem::path& mp3Path) {
    const Mp3CheckResult check = CheckMp3Bitrate(mp3Path);
    if (check.error != Mp3CheckError::None) {
        view_.showMessage(check.error == Mp3CheckError::CannotOpen ? texts::kErr1 : texts::kErr2);
    }
    // The number goes in first, while %d is the first placeholder of the format; the path then
    // takes the %s that is left. The other way round, the path would land in the place of the
    // number.
    if (check.bitrate != clip::kQajBitrate) {
        view_.showMessage(fillPlaceholder(
            fillPlaceholder(texts::kBitrateWarningFormat, std::to_string(check.bitrate)),
            mp3Path.string()));
    }
}

// Overwrites `fileName_`, which until now held the video's name, with the path of the clip.
// MergeClip keeps a copy of the video's name for that reason. After a cancelled dialog `fileName_`
// holds the suggested path.
bool ClipWizard::chooseClipPath(const std::filesystem::path& mp3Path) {
    const auto suggested = platform::replaceLastThree(mp3Path, "QAJ");
    fileName_ = suggested.string();
    const auto chosen =
        view_.chooseSaveFile({texts::kSaveClipTitle, texts::kClipFilter, paths_.workDir.string(),
                              suggested.filename().string(), "QAJ"});
    if (!chosen) {
        return false;
    }
    fileName_ = *chosen;
    return true;
}

bool ClipWizard::stageClip(StagedClip& clip) {
    // Published only when complete, so a failed merge never leaves a clip that looks whole.
    try {
        clip.file.emplace(std::filesystem::path(fileName_));
        clip.stream = streamOnto(*clip.file);
    } catch (const platform::FileError&) {
    }
    // One check covers both failures: an exception from creating the staged file leaves the stream
    // null, just as a failed duplicate or fdopen does.
    if (!clip.stream) {
        view_.showMessage(texts::kCreateQajError);
        return false;
    }
    // 64 KiB of buffer, allocated by stdio itself. setvbuf has to come before the first write to
    // the stream.
    std::setvbuf(clip.stream.get(), nullptr, _IOFBF, 1 << 16);
    return true;
}

// The merger calls back into the two lambdas while it works. Both let the window handle events, so
// user input can arrive in the middle of the merge; `merging_` is set around the call so that the
// dialog puts off closing until it has returned.
MergeOutcome ClipWizard::mergeInto(std::FILE* mp3, std::FILE* frames, std::FILE* out) {
    startSecond_ += 1;
    progress_ = 0;
    ClipMerger merger(recordBuffer_);
    merging_ = true;
    const MergeOutcome outcome = merger.merge(
        mp3, frames, out, startSecond_,
        [this] {
            fields_.m_strStatus = texts::kFirstWaitingText;
            showFields();
            view_.pumpMessages();
        },
        [this] {
            // The first unit gives progress 1 and so three dots, the nineteenth gives 21, and the
            // twentieth wraps to 0 and shows two again.
            progress_ = (progress_ + 1) % kProgressPeriod;
            fields_.m_strStatus = texts::kProgressText;
            fields_.m_strStatus.insert(texts::kProgressInsertAt,
                                       static_cast<std::size_t>(progress_), '.');
            showFields();
            for (int i = 0; i < kPumpsPerUnit; ++i) {
                view_.pumpMessages();
            }
        });
    merging_ = false;
    return outcome;
}

// Settles the clip's fate after the merge. The stream is closed first, then the outcome is judged,
// then the staged file is committed, and only after a commit are the capture's leftovers deleted.
MergeResult ClipWizard::publishClip(const MergeOutcome& outcome, StagedClip& clip,
                                    const std::string& videoName) {
    using Status = MergeOutcome::Status;
    const bool inputFailed =
        outcome.status == Status::Mp3ReadFailed || outcome.status == Status::FramesReadFailed;
    // closeFile stands first so that the stream is closed even after a failed write. It also
    // flushes the last buffered block, so a full disk may show up only here, and it must come
    // before the commit or that block would be missing.
    bool complete = closeFile(clip.stream) && outcome.status != Status::WriteFailed;
    // An empty clip is no clip: saying it was made would be a failure reported as success.
    if (complete && !inputFailed && outcome.units == 0) {
        clip.file.reset();
        view_.showMessage(texts::kEmptyClipError);
        return MergeResult::Empty;
    }
    if (complete && !inputFailed) {
        try {
            clip.file->commit();
        } catch (const platform::FileError&) {
            // A failed commit joins the failure branch below. The merge status names no input
            // error then, so the message is the one for a clip that could not be created.
            complete = false;
        }
    }
    if (!complete || inputFailed) {
        // The capture stays on disk for another try.
        clip.file.reset();
        view_.showMessage(outcome.status == Status::Mp3ReadFailed      ? texts::kOpenMp3Error
                          : outcome.status == Status::FramesReadFailed ? texts::kOpenMydatError
                                                                       : texts::kCreateQajError);
        return MergeResult::Failed;
    }
    deleteCaptureLeftovers(videoName);
    fields_.m_strStatus = fillPlaceholder(texts::kDoneFormat, fileName_);
    showFields();
    view_.showMessage(fields_.m_strStatus);
    return MergeResult::Written;
}

// Runs the whole step in order: find the MP3, warn about it, open both inputs, ask for the clip's
// path, stage, merge, publish. Both inputs are opened before the save dialog, so a missing one is
// reported before the user has to pick a name.
MergeResult ClipWizard::MergeClip() {
    if (fileName_.empty()) {
        return MergeResult::NotRun;
    }
    // Only the last path component is kept, because joining the work folder with an absolute path
    // would drop the folder.
    fileName_ = std::filesystem::path(fileName_).filename().string();
    const std::string videoName = fileName_;
    MergeResult whyNot = MergeResult::NotRun;
    const std::filesystem::path mp3Path = findMp3ForVideo(whyNot);
    if (mp3Path.empty()) {
        return whyNot;
    }
    warnAboutMp3(mp3Path);

    const FileHandle mp3 = openFile(mp3Path, "rb");
    if (!mp3) {
        view_.showMessage(texts::kOpenMp3Error);
        return MergeResult::Failed;
    }
    const FileHandle frames = openFile(frameFilePath(), "rb");
    if (!frames) {
        view_.showMessage(texts::kOpenMydatError);
        return MergeResult::Failed;
    }
    if (!chooseClipPath(mp3Path)) {
        return MergeResult::Cancelled;
    }
    StagedClip clip;
    if (!stageClip(clip)) {
        return MergeResult::Failed;
    }
    // The merge lets the window handle events, so a second click on Step 4 could start another
    // merge inside this one. The button stays disabled until the result has been shown.
    view_.setControlEnabled(kIdStep4, false);
    const MergeOutcome outcome = mergeInto(mp3.get(), frames.get(), clip.stream.get());
    const MergeResult result = publishClip(outcome, clip, videoName);
    view_.setControlEnabled(kIdStep4, true);
    return result;
}

}  // namespace qaj
