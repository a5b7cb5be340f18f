#pragma once

#include <cstdlib>

namespace testsupport {

// A test program reaches a session bus only when it was started on a private one
// (add_project_test's SESSION_BUS sets the marker inside dbus-run-session), so no window
// under test shows in the user's media controls or sends the user notifications.
inline void keepOffTheDesktopsBus() {
    if (std::getenv("QAJ_PRIVATE_SESSION_BUS") == nullptr) {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qaj-no-session-bus", 1);
    }
}

}  // namespace testsupport
