// The self-playing album a batch may end with: its name, the snapshot its thread packs, and
// what the window says when it ends.
#include <cstdio>

#include "platform/fs/UserFolders.h"
#include "sonoxa/convert/AlbumBuild.h"
#include "sonoxa/convert/AlbumContents.h"
#include "sonoxa/convert/AlbumJobs.h"
#include "sonoxa/convert/BatchRun.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"
#include "sonoxa/window/WindowMessages.h"

namespace sonoxa {

void MainWindow::batchEndedByItself() {
    // The timer and the batch's end command may both see the end; the album is made once.
    if (!albumDue_) {
        return;
    }
    albumDue_ = false;
    // The outcome's box turns the event loop; the album is then made from the rows as they were.
    endingBatch_ = true;
    sayBatchOutcome();
    if (preferences_.isOutputExe && albumPlayerPlays(batch_->batch().target)) {
        BuildSelfPlayingExe();
    }
    endingBatch_ = false;
}

std::optional<std::filesystem::path> MainWindow::albumOutputPath() {
    if (preferences_.fileNameStyle != 0) {
        return sonoxa::albumOutputPath(preferences_, platform::documentsFolder(), albumCounter_);
    }
    FileNameRequest request;
    request.save = true;
    request.filterName = "Execute Files";
    request.pattern = std::string(1, '*');  // a one-letter literal trips GCC 12's -Wrestrict
    request.folder = preferences_.outputPath;
    const auto chosen = view_.askFileName(request);
    if (!chosen || tearingDown_) {
        return std::nullopt;
    }
    return std::filesystem::path(*chosen);
}

void MainWindow::BuildSelfPlayingExe() {
    const auto output = albumOutputPath();
    if (!output) {
        return;
    }
    if (album_->running() || !album_->start(makeAlbumJob(lists_->shownList(), batch_->batch(),
                                                         folders_.appFolder, *output))) {
        view_.ask(albumNotMadeMessage(uiLanguage_));
    }
}

void MainWindow::pollAlbumBuild() {
    const std::optional<AlbumOutcome> outcome = album_->poll();
    if (!outcome) {
        return;
    }
    using Result = AlbumOutcome::Result;
    MessageBoxRequest box;
    switch (outcome->result) {
        case Result::Built:
            notifyWhenAway(albumEndNotice(uiLanguage_, outcome->output.string()));
            if (preferences_.isAutoPlay) {
                view_.startProgram(outcome->output.string());
            }
            return;
        case Result::SongMissing:
            box = {"Music file not found!", "Error", MessageBoxRequest::Buttons::Ok,
                   MessageBoxRequest::Icon::Error};
            break;
        case Result::PlayerFileMissing:
            box = albumPlayerFileMissingMessage(uiLanguage_);
            break;
        case Result::Failed:
            notifyWhenAway(albumEndNotice(uiLanguage_, std::nullopt));
            [[fallthrough]];
        case Result::Stopped:
            // Nothing the user can act on is said; the log keeps what failed.
            std::fprintf(stderr, "Sonoxa: the album %s was not made: %s\n", outcome->output.c_str(),
                         outcome->detail.c_str());
            return;
    }
    notifyWhenAway(albumEndNotice(uiLanguage_, std::nullopt));
    view_.ask(box);
}

}  // namespace sonoxa
