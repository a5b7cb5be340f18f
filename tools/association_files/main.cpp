// Writes the song-list type's mime description and the converter's desktop entry for an
// installed converter, as the converter itself writes them for its user at start.
#include <filesystem>
#include <iostream>

#include "platform/fs/FileContents.h"
#include "sonoxa/settings/AcuAssociation.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: association_files SHARE_FOLDER INSTALLED_SONOXA\n";
        return 2;
    }
    const std::filesystem::path share = argv[1];
    const std::filesystem::path files[] = {share / "mime" / "packages" / "sonoxa-acu.xml",
                                           share / "applications" / "sonoxa.desktop"};
    const std::string texts[] = {sonoxa::acuMimeDescription(), sonoxa::sonoxaDesktopEntry(argv[2])};
    for (int i = 0; i < 2; ++i) {
        std::error_code error;
        std::filesystem::create_directories(files[i].parent_path(), error);
        if (!platform::replaceFileContents(files[i], texts[i])) {
            std::cerr << "association_files: cannot write " << files[i] << "\n";
            return 1;
        }
    }
    return 0;
}
