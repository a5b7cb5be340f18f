#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/RegistryTree.h"

namespace platform {

// What the converter keeps under HKEY_CLASSES_ROOT: string values in keys named by
// backslash paths, persisted in one file of our own. Every call reads the file afresh; every
// change is a locked read-modify-write with an atomic replace, so two processes changing
// different keys at once keep both changes. A value named "" is the key's default value.
class RegistryStore {
  public:
    // $XDG_CONFIG_HOME/Sonoxa/registry, with ~/.config when that is not set.
    static std::filesystem::path defaultFile();

    explicit RegistryStore(std::filesystem::path file = defaultFile());

    // Create or open, with every key above it. False when the store cannot be written.
    bool createKey(std::string_view key);
    bool keyExists(std::string_view key) const;
    bool setValue(std::string_view key, std::string_view name, std::string_view value);
    std::optional<std::string> value(std::string_view key, std::string_view name) const;
    bool deleteValue(std::string_view key, std::string_view name);
    std::vector<std::string> subkeys(std::string_view key) const;

  private:
    RegistryTree load() const;
    bool update(const std::function<bool(RegistryTree&)>& change);

    std::filesystem::path file_;
};

}  // namespace platform
