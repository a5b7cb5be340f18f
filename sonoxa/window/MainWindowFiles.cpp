// The window's song-list files, opened (by a dialog, the command line or another start) and
// saved, and the song properties.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fs/FileContents.h"
#include "sonoxa/songs/AcuLists.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/songs/SongProperties.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"

namespace sonoxa {

namespace {

// Equals 67,108,864 bytes. A file of exactly this size is still read; one byte more is refused
// before its contents are loaded.
constexpr std::uintmax_t kMaxListBytes = 64U << 20U;

// Shared by opening and saving, so both offer the same filter. Folder and name are taken by value
// because they are moved into the request.
FileNameRequest acuDialog(bool save, std::string folder, std::string name) {
    FileNameRequest request;
    request.save = save;
    request.filterName = "ACU files";
    request.pattern = "*.acu";
    request.folder = std::move(folder);
    request.name = std::move(name);
    request.suffix = "acu";
    return request;
}

}  // namespace

void MainWindow::askAcuFileToOpen() {
    const auto file = view_.askFileName(acuDialog(false, lastAcuFolder_, "Untitled"));
    // The window may have begun to close while the dialog was up; a file chosen then is dropped.
    if (file && !tearingDown_) {
        openAcuFile(*file);
    }
}

void MainWindow::openAcuFile(const std::string& file) {
    // Regular files only, checked before opening: a pipe named like a list would never end,
    // and nothing listing 10 001 songs comes near the limit.
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(file, error);
    const bool readable = regular && std::filesystem::file_size(file, error) <= kMaxListBytes;
    const auto bytes =
        readable && !error ? platform::readFileContents(file) : std::optional<std::string>();
    // A UTF-16 file cut short is said, as an unreadable one, rather than opened empty.
    const auto text = bytes ? acuTextOf(*bytes) : std::nullopt;
    if (!text) {
        MessageBoxRequest box;
        box.icon = MessageBoxRequest::Icon::Warning;
        box.caption = uiLanguage_ == 0 ? "Notes" : "注意";
        box.text =
            (uiLanguage_ == 0 ? "The song list cannot be read: " : "无法读取歌曲列表：") + file;
        view_.ask(box);
        return;
    }
    AcuList list = parseAcu(*text, uiLanguage_ == 1);
    (list.kind == AcuKind::Urls ? lastUrlsAcu_ : lastSongsAcu_) = file;
    lastAcuFolder_ = std::filesystem::path(file).parent_path().string();
    bool first = true;
    for (auto& entry : list.entries) {
        addQueue_.push_back(
            {{}, false, list.kind, std::move(entry), first && list.kind == AcuKind::Urls});
        first = false;
    }
    queueSongs({}, false);
}

void MainWindow::sayHeldBack(int songs) {
    MessageBoxRequest box;
    box.icon = MessageBoxRequest::Icon::Warning;
    const std::string count = std::to_string(songs);
    if (uiLanguage_ == 0) {
        box.caption = "Notes";
        box.text = count +
                   " song(s) of the list could not be listed (a drive not plugged in, a file "
                   "moved or unreadable) and are not shown. Saving the list keeps them.";
    } else {
        box.caption = "注意";
        box.text = "列表中有 " + count +
                   " 首歌曲未找到（驱动器未连接或文件已移动），未显示。保存列表时会保留它们。";
    }
    view_.ask(box);
}

void MainWindow::saveAcuFile() {
    const SongRows& rows = lists_->shownList();
    const bool songs = rows.kind() == ListKind::Song;
    auto file =
        view_.askFileName(acuDialog(true, lastAcuFolder_, songs ? lastSongsAcu_ : lastUrlsAcu_));
    if (!file || tearingDown_) {
        return;
    }
    // A bare name gets the type's extension, as the dialog gives it.
    if (std::filesystem::path(*file).filename().string().find('.') == std::string::npos) {
        *file += ".acu";
    }
    (songs ? lastSongsAcu_ : lastUrlsAcu_) = *file;
    if (saveAcuList(rows, *file, uiLanguage_ == 1)) {
        return;
    }
    MessageBoxRequest box;
    box.icon = MessageBoxRequest::Icon::Warning;
    box.caption = uiLanguage_ == 0 ? "Notes" : "注意";
    box.text = (uiLanguage_ == 0 ? "The song list could not be saved to " : "无法保存歌曲列表：") +
               *file + (uiLanguage_ == 0 ? ". The file there was left as it was." : "");
    view_.ask(box);
}

void MainWindow::showSongProperties() {
    auto edit = songPropertiesFor(lists_->shownList(), uiLanguage_ == 1);
    SongPropertyFields fields = edit ? edit->fields : SongPropertyFields{};
    const bool hasYear = lists_->shownList().kind() == ListKind::Song;
    if (!view_.askSongProperties(fields, genreChoicesFor(fields.genre), hasYear) || !edit ||
        tearingDown_) {
        return;
    }
    // The list the song was taken from, which another may have replaced on the screen.
    SongRows* rows = edit->kind == ListKind::Song ? &lists_->songList() : lists_->urlList();
    edit->fields = std::move(fields);
    if (rows != nullptr) {
        applySongProperties(*rows, *edit);
    }
}

}  // namespace sonoxa
