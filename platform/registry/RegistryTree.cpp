/*
 * Holds registry keys in a sorted map and converts them to and from a line-based text. Keys and
 * value names are looked up by their case-folded form, while the spelling first seen is kept
 * beside it for output. Paths pass through normalPath() before they reach the map, and createKey()
 * adds the parents too, so each stored key has its whole chain above it. Lines that parse() cannot
 * use are stored with the key they followed, and serialize() writes them back there.
 */
#include "platform/registry/RegistryTree.h"

#include <algorithm>

#include "platform/text/AsciiText.h"

namespace platform {

namespace {

constexpr char kSeparator = '\\';
constexpr std::string_view kHeading = "; HKEY_CLASSES_ROOT of Sonoxa";

// The path with its empty parts dropped; nothing when a part holds a control character,
// which the line-based file could not keep.
std::optional<std::string> normalPath(std::string_view path) {
    // `\Foo\\Bar\` becomes `Foo\Bar`, while an empty path or a lone `\` becomes the empty string,
    // which stands for the root.
    std::string normal;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const auto end = std::min(path.find(kSeparator, begin), path.size());
        const auto part = path.substr(begin, end - begin);
        if (std::any_of(part.begin(), part.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20U; })) {
            return std::nullopt;
        }
        if (!part.empty()) {
            normal.append(normal.empty() ? "" : "\\").append(part);
        }
        begin = end + 1;
    }
    return normal;
}

// Line breaks are escaped because parse() splits the text at LF before it looks at quotes; a raw
// one would tear the value apart. takeQuoted() undoes these escapes.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out += '"';
}

// Reads a quoted string at the front of `text` and removes it from there.
std::optional<std::string> takeQuoted(std::string_view& text) {
    if (!text.starts_with('"')) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            text.remove_prefix(i + 1);
            return out;
        }
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char escaped = text[++i];
            // Apart from n and r, an escaped character stands for itself, which covers `\\` and
            // `\"`.
            out += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
        } else {
            out += text[i];
        }
    }
    // No closing quote was found; `text` is left as it was.
    return std::nullopt;
}

// `@="value"` (the default value) or `"name"="value"`; anything else is skipped.
std::optional<std::pair<std::string, std::string>> parseValueLine(std::string_view line) {
    std::optional<std::string> name;
    if (line.starts_with('@')) {
        line.remove_prefix(1);
        name = std::string();
    } else {
        name = takeQuoted(line);
    }
    if (!name || !line.starts_with('=')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    auto value = takeQuoted(line);
    // Text after the closing quote makes the whole line unusable as a value, so parse() keeps it
    // verbatim rather than losing the tail.
    if (!value || !line.empty()) {
        return std::nullopt;
    }
    return std::make_pair(std::move(*name), std::move(*value));
}

}  // namespace

RegistryTree RegistryTree::parse(std::string_view text) {
    RegistryTree tree;
    std::optional<std::string> current;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack its LF; end + 1 would then pass the end, hence the min.
        text.remove_prefix(std::min(end + 1, text.size()));
        // All of them: a kept line must read back the same after it is written with one LF.
        while (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line == kHeading) {
            continue;  // written anew
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const auto path = line.substr(1, line.size() - 2);
            // A heading that createKey() refuses, such as `[]`, clears the current key. It and the
            // lines after it go to the tree's own otherLines_ until the next good heading, so they
            // are not credited to the key before.
            current = tree.createKey(path) ? std::optional<std::string>(path) : std::nullopt;
            if (current) {
                continue;
            }
        } else if (const auto entry = parseValueLine(line); entry && current) {
            tree.setValue(*current, entry->first, entry->second);
            continue;
        }
        // Comments and lines not understood (another version's, a hand edit) stay where they
        // were met, so a write of ours never drops them.
        auto& kept = current ? tree.keys_.at(foldedAsciiCase(*normalPath(*current))).otherLines
                             : tree.otherLines_;
        kept.emplace_back(line);
    }
    return tree;
}

std::string RegistryTree::serialize() const {
    std::string text(kHeading);
    text += '\n';
    // Written ahead of the first key, so that the next parse() again meets these lines with no key
    // current.
    for (const auto& line : otherLines_) {
        text.append(line).append("\n");
    }
    // Sorted order makes the output depend on the content alone: parsing text written here and
    // serializing it again gives the same text, by which RegistryStore::update() can tell that
    // nothing changed.
    for (const auto& [folded, key] : keys_) {
        text.append("\n[").append(key.path).append("]\n");
        for (const auto& [foldedName, entry] : key.values) {
            text.append(entry.first.empty() ? "@" : quoted(entry.first))
                .append("=")
                .append(quoted(entry.second))
                .append("\n");
        }
        for (const auto& line : key.otherLines) {
            text.append(line).append("\n");
        }
    }
    return text;
}

bool RegistryTree::createKey(std::string_view path) {
    const auto normal = normalPath(path);
    if (!normal || normal->empty()) {
        return false;
    }
    // Each pass cuts the path at the next separator: `A\B\C` adds `A`, `A\B` and, when find()
    // returns npos, the whole path. try_emplace leaves existing keys alone, with their values and
    // spelling.
    for (std::size_t end = 0; end != std::string::npos;) {
        end = normal->find(kSeparator, end + 1);
        const auto upper = normal->substr(0, end);
        keys_.try_emplace(foldedAsciiCase(upper), Key{upper, {}, {}});
    }
    return true;
}

bool RegistryTree::keyExists(std::string_view path) const {
    const auto normal = normalPath(path);
    // The root always exists, although createKey() refuses it and the map has no entry for it.
    return normal && (normal->empty() || keys_.contains(foldedAsciiCase(*normal)));
}

bool RegistryTree::setValue(std::string_view path, std::string_view name, std::string_view value) {
    if (!createKey(path)) {
        return false;
    }
    auto& values = keys_.at(foldedAsciiCase(*normalPath(path))).values;
    auto& entry = values.try_emplace(foldedAsciiCase(name), std::string(name), value).first->second;
    // try_emplace does nothing when the name is already there, so the value is assigned
    // separately. Setting `Icon` and then `ICON` leaves one entry, spelled `Icon`, with the second
    // value.
    entry.second = value;
    return true;
}

std::optional<std::string> RegistryTree::value(std::string_view path, std::string_view name) const {
    const auto normal = normalPath(path);
    const auto key = normal ? keys_.find(foldedAsciiCase(*normal)) : keys_.end();
    if (key == keys_.end()) {
        return std::nullopt;
    }
    const auto found = key->second.values.find(foldedAsciiCase(name));
    if (found == key->second.values.end()) {
        return std::nullopt;
    }
    return found->second.second;
}

bool RegistryTree::deleteValue(std::string_view path, std::string_view name) {
    const auto normal = normalPath(path);
    const auto key = normal ? keys_.find(foldedAsciiCase(*normal)) : keys_.end();
    // Only the value goes; its key stays, even when it has no values left.
    return key != keys_.end() && key->second.values.erase(foldedAsciiCase(name)) == 1;
}

std::vector<std::string> RegistryTree::subkeys(std::string_view path) const {
    std::vector<std::string> names;
    const auto normal = normalPath(path);
    if (!normal) {
        return names;
    }
    // The trailing separator keeps `ab` from passing as a child of `a`. For the root the prefix is
    // empty and the loop below visits the whole map.
    const std::string prefix = normal->empty() ? "" : foldedAsciiCase(*normal) + kSeparator;
    for (auto it = keys_.lower_bound(prefix); it != keys_.end() && it->first.starts_with(prefix);
         ++it) {
        // The prefix is folded but the path is not, so this cut relies on folding keeping the
        // length.
        const auto rest = std::string_view(it->second.path).substr(prefix.size());
        // Deeper keys are passed over: with `a`, `a\b` and `a\b\c` stored, asking for `a` gives
        // just `b`. No child is missed, since createKey() gave each level its own entry.
        if (rest.find(kSeparator) == std::string_view::npos) {
            names.emplace_back(rest);
        }
    }
    return names;
}

}  // namespace platform
