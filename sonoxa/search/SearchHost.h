#pragma once

#include <string>

namespace sonoxa {

// What a disk search asks of the window, from the search's thread. `walk` names the search,
// so the window can pass over what a search it stopped still sends.
class SearchHost {
  public:
    virtual ~SearchHost() = default;
    // A song found; returns once the window's thread has added it, or refused it.
    virtual void addFoundSong(int walk, const std::string& path) = 0;
    // The share of the used space walked, 0 ... 100, whenever it changes; does not wait.
    virtual void searchProgress(int walk, int percent) = 0;
    // The walk went to its end; does not wait.
    virtual void searchFinished(int walk) = 0;
};

}  // namespace sonoxa
