/*
 * Judges from the environment and the file system alone whether a session bus could be reached,
 * opening no connection. True is only a maybe.
 */
#include "platform/desktop/SessionBus.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform::desktop {

namespace {

constexpr std::string_view kUnixPath = "unix:path=";

}  // namespace

bool sessionBusMayBeThere() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::filesystem::path socket;
    if (address != nullptr && *address != '\0') {
        const std::string_view given = address;
        // Other transports, or several addresses, are the bus library's to try.
        if (!given.starts_with(kUnixPath) || given.find_first_of(",;") != std::string_view::npos) {
            return true;
        }
        // "unix:path=/run/user/1000/bus" leaves "/run/user/1000/bus".
        socket = given.substr(kUnixPath.size());
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') {
            return false;
        }
        socket = std::filesystem::path(runtime) / "bus";
    }
    std::error_code error;
    // With the error code, a path that cannot be examined gives false instead of an exception.
    return std::filesystem::exists(socket, error);
}

}  // namespace platform::desktop
