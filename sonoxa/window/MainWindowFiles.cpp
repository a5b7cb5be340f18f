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
#include "sonoxa/window/AddQueue.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"
#include "sonoxa/window/WindowMessages.h"

namespace sonoxa {

namespace {

constexpr std::uintmax_t kMaxListBytes = 64U << 20U;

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
        view_.ask(songListUnreadableMessage(uiLanguage_, file));
        return;
    }
    AcuList list = parseAcu(*text, uiLanguage_ == 1);
    (list.kind == AcuKind::Urls ? lastUrlsAcu_ : lastSongsAcu_) = file;
    lastAcuFolder_ = std::filesystem::path(file).parent_path().string();
    adds_->addAcuList(std::move(list), uiLanguage_ == 1);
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
    if (!saveAcuList(rows, *file, uiLanguage_ == 1)) {
        view_.ask(songListNotSavedMessage(uiLanguage_, *file));
    }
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
