#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// A private X server for tests that need a real one (window shapes, moves, drag and drop):
// Xvfb on a display it picks itself, ended with the object.
class XvfbServer {
  public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server could not be started; why() says why.
    const std::string& display() const { return display_; }
    const std::string& why() const { return why_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string why_;
};

}  // namespace testsupport
