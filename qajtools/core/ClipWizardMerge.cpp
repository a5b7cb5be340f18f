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

// The dots after the progress text run from 0 to 19 and then start over.
constexpr int kProgressPeriod = 20;
constexpr int kPumpsPerUnit = 3;

bool canOpen(const std::filesystem::path& file) {
    return openFile(file, "rb") != nullptr;
}

// A buffered stream of its own onto the staged clip, so the merge moves whole blocks through
// stdio while the staged file keeps the descriptor it syncs and renames.
FileHandle streamOnto(const platform::StagedFile& file) {
    // The duplicate has its own descriptor, so closing the stream leaves the staged file's one
    // open for the commit. Close-on-exec keeps it out of programs started meanwhile.
    const int fd = ::fcntl(file.descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        return {};
    }
    FileHandle stream(::fdopen(fd, "wb"));
    // Without a stream nothing owns the duplicate, so it has to be closed by hand.
    if (!stream) {
        ::close(fd);
    }
    return stream;
}

}  // namespace

// Prefers the MP3 named like the video and asks only when that one is missing or unreadable. An
// empty path means failure, and only then is whyNot set.
std::filesystem::path ClipWizard::findMp3ForVideo(MergeResult& whyNot) {
    const auto expected = platform::replaceLastThree(paths_.workDir / m_strFileName, "MP3");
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

MergeResult ClipWizard::MergeClip() {
    if (m_strFileName.empty()) {
        return MergeResult::NotRun;
    }
    m_strFileName = std::filesystem::path(m_strFileName).filename().string();
    // Kept apart because m_strFileName soon becomes the clip's path, while the leftovers are found
    // by the video's name.
    const std::string videoName = m_strFileName;
    MergeResult whyNot = MergeResult::NotRun;
    const std::filesystem::path mp3Path = findMp3ForVideo(whyNot);
    if (mp3Path.empty()) {
        return whyNot;
    }

    // These are warnings only: after a failed check or a bitrate other than 48 the merge still
    // goes on.
    const Mp3CheckResult check = CheckMp3Bitrate(mp3Path);
    if (check.error != Mp3CheckError::None) {
        view_.showMessage(check.error == Mp3CheckError::CannotOpen ? texts::kErr1 : texts::kErr2);
    }
    if (check.bitrate != clip::kQajBitrate) {
        view_.showMessage(fillPlaceholder(
            fillPlaceholder(texts::kBitrateWarningFormat, std::to_string(check.bitrate)),
            mp3Path.string()));
    }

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

    // The suggested name follows the MP3 actually used, so "b.mp3" picked by hand suggests
    // "b.QAJ".
    const auto suggested = platform::replaceLastThree(mp3Path, "QAJ");
    m_strFileName = suggested.string();
    const auto chosen =
        view_.chooseSaveFile({texts::kSaveClipTitle, texts::kClipFilter, paths_.workDir.string(),
                              suggested.filename().string(), "QAJ"});
    if (!chosen) {
        return MergeResult::Cancelled;
    }
    m_strFileName = *chosen;
    const std::filesystem::path output = m_strFileName;
    // Published only when complete, so a failed merge never leaves a clip that looks whole.
    std::optional<platform::StagedFile> staged;
    FileHandle out;
    // A FileError here and a stream that could not be made both leave `out` empty, and the test
    // below reports them alike.
    try {
        staged.emplace(output);
        out = streamOnto(*staged);
    } catch (const platform::FileError&) {
    }
    if (!out) {
        view_.showMessage(texts::kCreateQajError);
        return MergeResult::Failed;
    }
    // Must come before the first write to the stream. 65536 bytes hold almost five units of 13312.
    std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 16);

    // The merge pumps window messages, so Step 4 could be pressed again. Every return from here on
    // has to enable it.
    view_.setControlEnabled(kIdStep4, false);
    // The clip begins one second after the capture's start: a start at 90 makes this 91, and the
    // merger seeks to byte 91 * 6000 = 546000.
    m_nStartSecond += 1;
    m_nProgress = 0;
    // The merger borrows the capture's own record buffer, so no frame may be appended until it is
    // done.
    ClipMerger merger(m_pBuffer);
    m_bMerging = true;
    const MergeOutcome outcome = merger.merge(
        mp3.get(), frames.get(), out.get(), m_nStartSecond,
        [this] {
            fields_.m_strStatus = texts::kFirstWaitingText;
            showFields();
            view_.pumpMessages();
        },
        [this] {
            m_nProgress = (m_nProgress + 1) % kProgressPeriod;
            fields_.m_strStatus = texts::kProgressText;
            // The text is set afresh for each call, so the dots do not pile up.
            fields_.m_strStatus.insert(texts::kProgressInsertAt,
                                       static_cast<std::size_t>(m_nProgress), '.');
            showFields();
            for (int i = 0; i < kPumpsPerUnit; ++i) {
                view_.pumpMessages();
            }
        });

    m_bMerging = false;

    using Status = MergeOutcome::Status;
    // closeFile stands first so that the stream is closed whatever the merge reported, and data
    // still buffered reaches the file before the commit. A failed close counts as a failed write.
    bool complete = closeFile(out) && outcome.status != Status::WriteFailed;
    // An empty clip is no clip: saying it was made would be a failure reported as success.
    const bool empty = outcome.units == 0;
    // Read errors are left out, since zero units then means a failure and not an empty capture.
    if (complete && empty && outcome.status != Status::Mp3ReadFailed &&
        outcome.status != Status::FramesReadFailed) {
        staged.reset();
        view_.showMessage(texts::kEmptyClipError);
        view_.setControlEnabled(kIdStep4, true);
        return MergeResult::Empty;
    }
    if (complete && outcome.status != Status::Mp3ReadFailed &&
        outcome.status != Status::FramesReadFailed) {
        try {
            staged->commit();
        } catch (const platform::FileError&) {
            // A failed commit joins the failure path below and is reported as a clip that could
            // not be created.
            complete = false;
        }
    }
    if (!complete || outcome.status == Status::Mp3ReadFailed ||
        outcome.status == Status::FramesReadFailed) {
        // The capture stays on disk for another try.
        staged.reset();
        view_.showMessage(outcome.status == Status::Mp3ReadFailed      ? texts::kOpenMp3Error
                          : outcome.status == Status::FramesReadFailed ? texts::kOpenMydatError
                                                                       : texts::kCreateQajError);
        view_.setControlEnabled(kIdStep4, true);
        return MergeResult::Failed;
    }
    // Deleted only after the commit, since until then the frame file is the only copy of the
    // pictures.
    deleteCaptureLeftovers(videoName);
    fields_.m_strStatus = fillPlaceholder(texts::kDoneFormat, m_strFileName);
    showFields();
    view_.showMessage(fields_.m_strStatus);
    view_.setControlEnabled(kIdStep4, true);
    return MergeResult::Written;
}

}  // namespace qaj
