/*
 * Creates the context-menu key on each call, then sets or empties its default value by
 * isShellMenu.
 */
#include "sonoxa/settings/ShellMenu.h"

namespace sonoxa {

void RegisterShellMenu(const Preferences& preferences, platform::RegistryStore& registry) {
    if (!registry.createKey(kShellMenuKey)) {
        return;
    }
    registry.setValue(kShellMenuKey, "", preferences.isShellMenu ? kShellMenuClassId : "");
}

}  // namespace sonoxa
