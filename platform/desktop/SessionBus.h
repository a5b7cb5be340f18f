#pragma once

namespace platform::desktop {

// Whether the session bus may be there: false when its address (DBUS_SESSION_BUS_ADDRESS, else
// $XDG_RUNTIME_DIR/bus) is a socket path that does not exist. A program asks before it touches
// the bus library, which starts a thread of its own even to find no bus.
bool sessionBusMayBeThere();

}  // namespace platform::desktop
