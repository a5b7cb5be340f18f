#pragma once

#include <set>
#include <string>
#include <vector>

#include "sonoxa/window/WindowSeams.h"

namespace sonoxatest {

// A preview player that starts every song but those it is told to refuse, and records calls.
class ScriptedPlayer : public sonoxa::PreviewPlayerSeam {
  public:
    bool PlaySong(const std::string& path) override {
        played.push_back(path);
        return !refused.contains(path);
    }
    void StopSong() override { ++stops; }
    void TogglePause() override { ++pauseToggles; }
    void SeekBack() override { ++seeksBack; }
    void SeekForward() override { ++seeksForward; }
    double GetPercent() override { return percent; }
    void seekToPercent(double to) override { seekedTo = to; }

    std::set<std::string> refused;
    std::vector<std::string> played;
    int stops = 0;
    int pauseToggles = 0;
    int seeksBack = 0;
    int seeksForward = 0;
    double percent = 0;
    double seekedTo = -1;
};

}  // namespace sonoxatest
