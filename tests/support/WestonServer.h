#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

// A private Wayland compositor for tests that need a real one: Weston's headless backend, its
// socket in a runtime folder of its own, ended with the object.
class WestonServer {
  public:
    WestonServer();
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    // The socket's name for WAYLAND_DISPLAY, or empty when Weston could not be started; why()
    // says why. Clients find it in runtimeFolder(), their XDG_RUNTIME_DIR.
    const std::string& display() const { return display_; }
    const std::filesystem::path& runtimeFolder() const { return runtime_; }
    const std::string& why() const { return why_; }

  private:
    pid_t pid_ = -1;
    std::filesystem::path runtime_;
    std::string display_;
    std::string why_;
};

}  // namespace testsupport
