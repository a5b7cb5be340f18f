// The registry file as a damaged or hand-edited file may hold it: whatever it says, writing the
// tree back and reading that again loses and invents nothing, and changes made to the tree read
// back before and after the round through the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry/RegistryTree.h"

namespace {

using platform::RegistryTree;

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return upper;
}

// The names along a key path as the tree is meant to see them, worked out apart from the tree
// itself; nothing for a path that names no key.
std::optional<std::vector<std::string>> keyNames(std::string_view path) {
    std::vector<std::string> names;
    std::string name;
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20U) {
            return std::nullopt;
        }
        if (c != '\\') {
            name += c;
        } else if (!name.empty()) {
            names.push_back(std::move(name));
            name.clear();
        }
    }
    if (!name.empty()) {
        names.push_back(std::move(name));
    }
    if (names.empty()) {
        return std::nullopt;
    }
    return names;
}

std::string joined(const std::vector<std::string>& names, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        path.append(i == 0 ? "" : "\\").append(names[i]);
    }
    return path;
}

// Every key of the tree, reached from the top through subkeys(); each holds only proper names
// and is found again, in any ASCII case, in `other`, with the same keys below it.
void walk(const RegistryTree& tree, const RegistryTree& other, const std::string& path) {
    const auto names = tree.subkeys(path);
    require(names == other.subkeys(path));
    for (const auto& name : names) {
        require(!name.empty() && name.find('\\') == std::string::npos);
        require(std::none_of(name.begin(), name.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20U; }));
        const auto below = path.empty() ? name : path + '\\' + name;
        require(tree.keyExists(below) && other.keyExists(upperAscii(below)));
        walk(tree, other, below);
    }
}

// What a value was last set to, by folded key path and folded name.
using Expected = std::map<std::pair<std::string, std::string>, std::string>;

std::string folded(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return out;
}

void createKey(RegistryTree& tree, const std::string& path) {
    const auto names = keyNames(path);
    require(tree.createKey(path) == names.has_value());
    if (!names) {
        require(!tree.keyExists(path) || path.find_first_not_of('\\') == std::string::npos);
        return;
    }
    // Every key on the way exists and is listed under the one above it.
    for (std::size_t depth = 1; depth <= names->size(); ++depth) {
        const auto upper = joined(*names, depth);
        require(tree.keyExists(upper) && tree.keyExists(upperAscii(upper)));
        const auto listed = tree.subkeys(joined(*names, depth - 1));
        require(std::any_of(listed.begin(), listed.end(), [&](const std::string& name) {
            return folded(name) == folded((*names)[depth - 1]);
        }));
    }
}

void setValue(RegistryTree& tree, Expected& expected, const std::string& path,
              const std::string& name, const std::string& value) {
    const auto names = keyNames(path);
    require(tree.setValue(path, name, value) == names.has_value());
    if (!names) {
        require(!tree.value(path, name).has_value());
        return;
    }
    require(tree.value(path, name) == value);
    require(tree.value(upperAscii(path), upperAscii(name)) == value);
    require(tree.value("\\" + path + "\\\\", folded(name)) == value);
    expected[{folded(joined(*names, names->size())), folded(name)}] = value;
}

void deleteValue(RegistryTree& tree, Expected& expected, const std::string& path,
                 const std::string& name) {
    const bool had = tree.value(path, name).has_value();
    require(tree.deleteValue(upperAscii(path), upperAscii(name)) == had);
    require(!tree.value(path, name).has_value());
    require(!tree.deleteValue(path, name));
    if (const auto names = keyNames(path)) {
        expected.erase({folded(joined(*names, names->size())), folded(name)});
    }
}

void requireExpected(const RegistryTree& tree, const Expected& expected) {
    for (const auto& [where, value] : expected) {
        require(tree.value(where.first, where.second) == value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto tree = RegistryTree::parse(text);
    const auto written = tree.serialize();
    const auto reread = RegistryTree::parse(written);
    require(reread.serialize() == written);
    walk(tree, reread, "");

    // Changes drawn from the same bytes, so names and values carry what the file held.
    FuzzedDataProvider provider(data, size);
    Expected expected;
    for (int step = 0; step < 16 && provider.remaining_bytes() > 0; ++step) {
        const auto action = provider.ConsumeIntegralInRange(0, 2);
        const auto path = provider.ConsumeRandomLengthString(64);
        if (action == 0) {
            createKey(tree, path);
            continue;
        }
        const auto name = provider.ConsumeRandomLengthString(32);
        if (action == 1) {
            setValue(tree, expected, path, name, provider.ConsumeRandomLengthString(64));
        } else {
            deleteValue(tree, expected, path, name);
        }
    }
    requireExpected(tree, expected);

    const auto changed = tree.serialize();
    const auto reopened = RegistryTree::parse(changed);
    require(reopened.serialize() == changed);
    requireExpected(reopened, expected);
    walk(tree, reopened, "");
    return 0;
}
