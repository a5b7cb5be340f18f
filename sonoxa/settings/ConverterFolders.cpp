/*
 * Gathers the converter's paths from the platform's folder helpers; the settings file is looked up
 * from the application folder, the system folder from the user's data folder.
 */
#include "sonoxa/settings/ConverterFolders.h"

#include "platform/fs/AppFolder.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/UserFolders.h"
#include "platform/fs/WritablePlaces.h"

namespace sonoxa {

ConverterFolders installedConverterFolders() {
    const auto app = platform::applicationFolder();
    return {app, platform::converterSettingsFile(app),
            platform::dataHome() / platform::layout::kConverterUserFolder /
                platform::layout::kSystemFolder};
}

}  // namespace sonoxa
