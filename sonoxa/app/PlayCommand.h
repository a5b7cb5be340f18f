#pragma once

#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sonoxa {

// The songs of "Sonoxa --play FILE..."; nothing when the first argument is not --play.
std::optional<std::vector<std::string>> parsePlayArguments(
    const std::vector<std::string>& arguments);

// Plays each song through the preview player to its end, in order, with a progress line (drawn
// in place on a terminal). 0 when every song played to its end, 1 when one could not be played
// or `stopRequested` was set (from a signal handler).
int playSongs(const std::filesystem::path& appFolder, const std::vector<std::string>& files,
              std::ostream& out, bool terminal, const volatile std::sig_atomic_t& stopRequested);

}  // namespace sonoxa
