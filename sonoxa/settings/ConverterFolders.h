#pragma once

#include <filesystem>

namespace sonoxa {

// Where the converter finds its settings and companions, and where it installs the Real runtime.
struct ConverterFolders {
    std::filesystem::path appFolder;     // the folder of Sonoxa
    std::filesystem::path iniPath;       // appFolder/sonoxa.ini, or the user's copy of it
    std::filesystem::path systemFolder;  // stands for the Windows system folder
};

// The running converter's folders; the system folder is $XDG_DATA_HOME/Sonoxa/System. Where the
// application folder is read-only, sonoxa.ini is the user's copy under $XDG_CONFIG_HOME/Sonoxa.
ConverterFolders installedConverterFolders();

}  // namespace sonoxa
