/*
 * Gives the program folder, its sonoxa.ini and the Sonoxa/System folder under the platform's data
 * home.
 */
#include "sonoxa/convert/ConverterFolders.h"

#include "platform/fs/AppFolder.h"
#include "platform/fs/UserFolders.h"

namespace sonoxa {

ConverterFolders installedConverterFolders() {
    const auto app = platform::applicationFolder();
    return {app, app / "sonoxa.ini", platform::dataHome() / "Sonoxa" / "System"};
}

}  // namespace sonoxa
