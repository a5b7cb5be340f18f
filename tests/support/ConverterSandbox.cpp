/*
 * Points the process's home and XDG variables into one temporary folder and puts the converter's
 * copy beside that home, so the paths handed out by folders() and makeWav() lie in the same
 * folder.
 */
#include "tests/support/ConverterSandbox.h"

#include <cstdlib>
#include <vector>

#include "platform/media/WavFile.h"
#include "tests/support/MediaFixtures.h"

namespace testsupport {

namespace fs = std::filesystem;

ConverterSandbox::ConverterSandbox() {
    fs::create_directories(home());
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home() / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home() / ".local/share").c_str(), 1);
    app_ = copyOfAppFolder("Dav2idi", dir_ / "app");
}

sonoxa::ConverterFolders ConverterSandbox::folders() const {
    return {app_, app_ / "sonoxa.ini", dir_ / "system"};
}

std::string ConverterSandbox::makeWav(const fs::path& name, int frames) const {
    const fs::path file = dir_ / "songs" / name;
    fs::create_directories(file.parent_path());
    platform::media::WavWriter writer(file, {8000, 1, 16});
    // Each mono 16-bit frame takes two bytes: the default 1600 frames give 3200 bytes, 0.2 s at 8
    // kHz.
    writer.write(std::vector<std::uint8_t>(static_cast<std::size_t>(frames) * 2, 0x10));
    writer.finish();
    return file.string();
}

}  // namespace testsupport
