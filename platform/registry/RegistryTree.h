#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The keys and string values of our HKEY_CLASSES_ROOT in memory, and their text form.
// Key paths are backslash-separated ("*\shellex\ContextMenuHandlers\X"); empty parts are
// dropped, so "A\B\" is "A\B". Names compare without regard to ASCII case and keep the
// spelling they were first created with. The value named "" is a key's default value.
class RegistryTree {
  public:
    static RegistryTree parse(std::string_view text);
    std::string serialize() const;

    // Creates the key and every key above it; false for a path that names no key.
    bool createKey(std::string_view path);
    bool keyExists(std::string_view path) const;
    // Creates the key when needed.
    bool setValue(std::string_view path, std::string_view name, std::string_view value);
    std::optional<std::string> value(std::string_view path, std::string_view name) const;
    // False when there was no such value.
    bool deleteValue(std::string_view path, std::string_view name);
    // The names of the keys right below `path` ("" for the top level).
    std::vector<std::string> subkeys(std::string_view path) const;

  private:
    struct Key {
        std::string path;
        std::map<std::string, std::pair<std::string, std::string>> values;  // folded name
        std::vector<std::string> otherLines;  // comments and lines not understood, kept
    };

    std::map<std::string, Key> keys_;      // by folded path
    std::vector<std::string> otherLines_;  // those before the first key
};

}  // namespace platform
