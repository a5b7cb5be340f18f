#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "sonoxa/settings/ConverterFolders.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A private home (HOME and the XDG data and config folders point into it) and a copy of the
// staged converter's folder, for tests that run the converter: its settings, output folders
// and first-run state stay inside. The environment is the process's: one sandbox at a time.
class ConverterSandbox {
  public:
    ConverterSandbox();

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }
    // The copy of Dav2idi/.
    const std::filesystem::path& app() const { return app_; }
    std::filesystem::path home() const { return dir_ / "home"; }
    sonoxa::ConverterFolders folders() const;

    // A mono 8 kHz 16-bit WAV of `frames` sample frames under songs/; returns its path.
    std::string makeWav(const std::filesystem::path& name, int frames = 1600) const;

  private:
    TempDir dir_;
    std::filesystem::path app_;
};

}  // namespace testsupport
