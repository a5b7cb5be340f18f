/*
 * Sets the two environment variables that locate the session bus and checks whether
 * sessionBusMayBeThere reports a possible bus. The variables belong to the whole process and stay
 * as the last case leaves them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/desktop/SessionBus.h"
#include "tests/support/TempDir.h"

namespace platform::desktop {
namespace {

void putVariable(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

TEST(SessionBusTest, OnlyAMissingSocketPathMeansNoBus) {
    testsupport::TempDir dir;
    // These are plain files, not sockets, so a yes for them shows that an existing path is enough.
    std::ofstream(dir / "socket").put('\n');
    std::ofstream(dir / "bus").put('\n');
    const std::string missing = "unix:path=" + (dir / "gone").string();
    const std::string present = "unix:path=" + (dir / "socket").string();
    const std::string runtime = dir.path().string();
    // An address that names no path cannot be looked up on disk and counts as possible, and in a
    // list one such entry outweighs a missing path. A set address also wins over the runtime
    // folder, as the missing path beside a good folder shows.
    const struct {
        std::optional<std::string> address;
        std::optional<std::string> runtime;
        bool mayBeThere;
    } cases[] = {
        {std::nullopt, std::nullopt, false},
        {"", std::nullopt, false},
        {std::nullopt, runtime, true},  // $XDG_RUNTIME_DIR/bus
        {std::nullopt, "/nonexistent", false},
        {missing, runtime, false},
        {present, std::nullopt, true},
        {"unix:abstract=/tmp/dbus-x", std::nullopt, true},
        {"tcp:host=localhost,port=1", std::nullopt, true},
        {missing + ";unix:abstract=x", std::nullopt, true},
    };
    for (const auto& c : cases) {
        putVariable("DBUS_SESSION_BUS_ADDRESS", c.address);
        putVariable("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(sessionBusMayBeThere(), c.mayBeThere)
            << c.address.value_or("(unset)") << " " << c.runtime.value_or("(unset)");
    }
}

}  // namespace
}  // namespace platform::desktop
