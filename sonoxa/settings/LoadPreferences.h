#pragma once

#include "platform/registry/RegistryStore.h"
#include "sonoxa/settings/ConverterFolders.h"
#include "sonoxa/settings/Preferences.h"
#include "sonoxa/settings/RealCodecEnvironment.h"

namespace sonoxa {

// Reads sonoxa.ini once at start-up (a missing file or key gives the defaults), creates the
// output folders and "My Musilc/", sets up `real` and registers the context-menu handler.
// Folder and registry failures are silent. `real` is made from the same folders.
Preferences LoadPreferences(const ConverterFolders& folders, platform::RegistryStore& registry,
                            RealCodecEnvironment& real);

}  // namespace sonoxa
