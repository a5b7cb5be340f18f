#pragma once

#include <string_view>

#include "platform/registry/RegistryStore.h"
#include "sonoxa/settings/Preferences.h"

namespace sonoxa {

// The file manager's context-menu handler is an outside component; the converter only names
// it in the registry, under this key, by this class identifier.
inline constexpr std::string_view kShellMenuKey =
    "*\\shellex\\ContextMenuHandlers\\RudaZevizConvertMenu";
inline constexpr std::string_view kShellMenuClassId = "{5C0E91A7-3D24-4B6F-A8E3-07F2C4D9B135}";

// The key's default value is the class identifier when isShellMenu is set and empty when not;
// the key itself is never deleted. Registry failures are silent.
void RegisterShellMenu(const Preferences& preferences, platform::RegistryStore& registry);

}  // namespace sonoxa
