#include "sonoxa/settings/ConverterFolders.h"

#include "platform/fs/AppFolder.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/UserFolders.h"

namespace sonoxa {

ConverterFolders installedConverterFolders() {
    const auto app = platform::applicationFolder();
    return {app, app / platform::layout::kConverterSettings,
            platform::dataHome() / platform::layout::kConverterUserFolder /
                platform::layout::kSystemFolder};
}

}  // namespace sonoxa
