/*
 * Passes the window's playback calls on to the player obtained from GetPreviewPlayer(), and ties
 * that player's life to this object. The constructor obtains the player and then loads its output
 * library; the destructor undoes both in reverse order.
 */
#include "sonoxa/window/PreviewPlayerAdapter.h"

#include "common/playback/PreviewPlayer.h"
#include "platform/fs/InstalledLayout.h"
#include "sonoxa/plugins/PluginTable.h"
#include "sonoxa/window/MainWindow.h"

namespace sonoxa {

// The lookup handed to the player holds the plugin table by reference, so the table must outlive
// the player.
PreviewPlayerAdapter::PreviewPlayerAdapter(const PluginTable& plugins,
                                           const std::filesystem::path& appFolder,
                                           std::function<void()> songEnded)
    : player_(GetPreviewPlayer(
          [&plugins](const std::string& extension) {
              return plugins.FindPluginByExt(extension.c_str());
          },
          std::move(songEnded))) {
    const std::filesystem::path library =
        appFolder / platform::layout::kPluginFolder / platform::layout::kOutputLibrary;
    if (!player_.LoadOutputLibrary(library)) {
        // A constructor that throws never gets its destructor run, so the player has to be
        // destroyed here.
        DestroyPreviewPlayer();
        std::string message = "The sound output ";
        message.append(library.string()).append(" cannot be loaded.");
        throw InitializationError(message);
    }
}

PreviewPlayerAdapter::~PreviewPlayerAdapter() {
    // The library is unloaded first because that call needs the player, and player_ must not be
    // used once it is destroyed.
    player_.UnloadOutputLibrary();
    DestroyPreviewPlayer();
}

bool PreviewPlayerAdapter::PlaySong(const std::string& path) {
    return player_.PlaySong(path);
}

void PreviewPlayerAdapter::StopSong() {
    player_.StopSong();
}

void PreviewPlayerAdapter::TogglePause() {
    player_.TogglePause();
}

void PreviewPlayerAdapter::SeekBack() {
    player_.SeekBack();
}

void PreviewPlayerAdapter::SeekForward() {
    player_.SeekForward();
}

double PreviewPlayerAdapter::GetPercent() {
    return player_.GetPercent();
}

void PreviewPlayerAdapter::seekToPercent(double percent) {
    player_.SeekPercent(percent);
}

}  // namespace sonoxa
