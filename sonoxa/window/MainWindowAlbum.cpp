// The self-playing album a batch may end with: its name, the snapshot its thread packs, and
// what the window says when it ends.
#include <cstdio>

#include "platform/fs/UserFolders.h"
#include "sonoxa/convert/AlbumBuild.h"
#include "sonoxa/convert/AlbumJobs.h"
#include "sonoxa/convert/BatchRun.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"

namespace sonoxa {

void MainWindow::batchEndedByItself() {
    // The timer and the batch's end command may both see the end; the album is made once.
    if (!albumDue_) {
        return;
    }
    albumDue_ = false;
    sayBatchOutcome();
    if (preferences_.isOutputExe && batch_->batch().target != TargetType::Ra) {
        BuildSelfPlayingExe();
    }
}

std::optional<std::filesystem::path> MainWindow::albumOutputPath() {
    if (preferences_.fileNameStyle != 0) {
        return albumOutputPath(preferences_, platform::documentsFolder(), albumCounter_);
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
        MessageBoxRequest box;
        const bool chinese = uiLanguage_ != 0;
        box.text = chinese ? "压缩可执行文件失败!" : "Compress Executable File Failed!";
        box.caption = chinese ? "标题说明" : "Title Explaination";
        box.icon = MessageBoxRequest::Icon::Error;
        view_.ask(box);
    }
}

void MainWindow::pollAlbumBuild() {
    const std::optional<AlbumOutcome> outcome = album_->poll();
    if (!outcome) {
        return;
    }
    using Result = AlbumOutcome::Result;
    MessageBoxRequest box;
    box.icon = MessageBoxRequest::Icon::Error;
    switch (outcome->result) {
        case Result::Built:
            if (preferences_.isAutoPlay) {
                view_.startProgram(outcome->output.string());
            }
            return;
        case Result::SongMissing:
            box.text = "Music file not found!";
            box.caption = "Error";
            break;
        case Result::PlayerFileMissing:
            box.text = uiLanguage_ != 0 ? "文件没有找到" : "File don't found";
            box.caption = "ZidavUzevara";
            break;
        case Result::Failed:
        case Result::Stopped:
            // Nothing the user can act on is said; the log keeps what failed.
            std::fprintf(stderr, "Sonoxa: the album %s was not made: %s\n", outcome->output.c_str(),
                         outcome->detail.c_str());
            return;
    }
    view_.ask(box);
}

}  // namespace sonoxa
