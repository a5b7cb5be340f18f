// The self-playing album a batch may end with: its name, the snapshot its thread packs, and
// what the window says when it ends.
#include <cstdio>

#include "platform/fs/InstalledLayout.h"
#include "platform/fs/UserFolders.h"
#include "sonoxa/abi/AlbumFormat.h"
#include "sonoxa/convert/AlbumBuild.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"

namespace sonoxa {

namespace {

std::string extensionOf(TargetType target) {
    for (const auto& row : targetCommands()) {
        if (row.target == target) {
            return row.extension;
        }
    }
    return {};
}

}  // namespace

void MainWindow::batchEndedByItself() {
    // The timer and the batch's end command may both see the end; the album is made once.
    if (!albumDue_) {
        return;
    }
    albumDue_ = false;
    if (preferences_.isOutputExe && preparation_->batch().target != TargetType::Ra) {
        BuildSelfPlayingExe();
    }
}

std::optional<std::filesystem::path> MainWindow::albumOutputPath() {
    if (preferences_.fileNameStyle != 0) {
        return AlbumOutputPath(preferences_, platform::documentsFolder(), albumCounter_);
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

AlbumJob MainWindow::albumJob(const std::filesystem::path& output) const {
    const PreparedBatch& batch = preparation_->batch();
    const SongRows& rows = lists_->shownList();
    const std::string type = extensionOf(batch.target);
    AlbumJob job;
    job.stub = folders_.appFolder / platform::layout::kAlbumStub;
    job.output = output;

    std::vector<int> packedRows;
    std::vector<std::string> convertedNames;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (std::filesystem::path(rows.songPath(row)).stem().empty()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(row);
        const std::filesystem::path converted =
            index < batch.targetPaths.size() ? batch.targetPaths[index] : std::string();
        packedRows.push_back(row);
        convertedNames.push_back(converted.filename().string());
        job.songs.push_back({{}, converted});
    }
    std::vector<std::string> taken{std::string(album::kDescriptionName)};
    for (const auto& file : AlbumPlayerFiles(batch.target)) {
        taken.push_back(file.filename().string());
        job.playerFiles.push_back({file.filename().string(), folders_.appFolder / file});
    }
    const std::vector<std::string> names = AlbumRecordNames(convertedNames, taken);
    std::vector<AlbumSong> described;
    for (std::size_t i = 0; i < names.size(); ++i) {
        job.songs[i].recordName = names[i];
        described.push_back({packedRows[i], names[i]});
    }
    job.description = AlbumDescription(type, rows.rowCount(), described);
    return job;
}

void MainWindow::BuildSelfPlayingExe() {
    const auto output = albumOutputPath();
    if (!output) {
        return;
    }
    if (album_->running() || !album_->start(albumJob(*output))) {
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
                view_.openExternal(outcome->output.string());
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
