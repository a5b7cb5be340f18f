#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/RegistryStore.h"
#include "sonoxa/settings/ConverterFolders.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// A converter's application folder with copies of the staged Real codec libraries (fresh
// copies, so each test's libraries start with nothing registered), its own registry file and
// system folder, and HOME pointed into it for the test's life.
class ConverterInstall {
  public:
    ConverterInstall();
    ~ConverterInstall();
    ConverterInstall(const ConverterInstall&) = delete;
    ConverterInstall& operator=(const ConverterInstall&) = delete;

    const sonoxa::ConverterFolders& folders() const { return folders_; }
    const std::filesystem::path& app() const { return folders_.appFolder; }
    const std::filesystem::path& root() const { return root_.path(); }
    const std::filesystem::path& registryFile() const { return registryFile_; }
    platform::RegistryStore& registry() { return registry_; }

    void writeIni(std::string_view text) const;
    std::string iniText() const;
    std::string iniValue(std::string_view section, std::string_view key) const;
    // The registry store made unwritable: its folder is a plain file.
    void breakRegistry();

    // What the libraries of this folder were told; the library answers from its state only
    // while someone else keeps it loaded.
    std::string trevlaPath() const;
    int tesmoraPluginCount() const;

  private:
    TempDir root_;
    sonoxa::ConverterFolders folders_;
    std::filesystem::path registryFile_;
    platform::RegistryStore registry_;
    std::optional<std::string> oldHome_;
};

// Whether the dynamic linker holds this file now (without loading it).
bool isLoaded(const std::filesystem::path& library);

}  // namespace testsupport
