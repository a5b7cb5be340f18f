#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

class PluginTable;
class PreviewPlayer;

// The program's preview player behind the window's seam: made and its output library loaded
// at start-up, both let go at exit. GUI thread.
class PreviewPlayerAdapter : public PreviewPlayerSeam {
  public:
    // songEnded runs on the output's thread: it must only hand the end to the GUI thread.
    // Throws InitializationError when the output library cannot be loaded.
    PreviewPlayerAdapter(const PluginTable& plugins, const std::filesystem::path& appFolder,
                         std::function<void()> songEnded);
    ~PreviewPlayerAdapter() override;
    PreviewPlayerAdapter(const PreviewPlayerAdapter&) = delete;
    PreviewPlayerAdapter& operator=(const PreviewPlayerAdapter&) = delete;

    bool PlaySong(const std::string& path) override;
    void StopSong() override;
    void TogglePause() override;
    void SeekBack() override;
    void SeekForward() override;
    double GetPercent() override;
    void seekToPercent(double percent) override;

    PreviewPlayer& player() { return player_; }

  private:
    PreviewPlayer& player_;
};

}  // namespace sonoxa
