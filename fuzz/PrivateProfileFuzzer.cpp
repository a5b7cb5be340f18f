/*
 * Parses the input as an ini text and holds two views of it against each other: the line offsets
 * in ProfileText and the lookups of PrivateProfile. Edits are made on the parsed text, and their
 * results are compared with it or parsed afresh.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/ini/PrivateProfile.h"
#include "platform/ini/ProfileEdit.h"
#include "platform/ini/ProfileText.h"

namespace {

using platform::ProfileLine;
using platform::ProfileText;

void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The first entry of the first section reads back as the parser saw it, and a write to it
// changes its value and nothing else.
void checkFirstEntry(const ProfileText& profile) {
    const auto& lines = profile.lines();
    const auto header = std::find_if(lines.begin(), lines.end(), [](const ProfileLine& line) {
        return line.kind == ProfileLine::Kind::Section;
    });
    if (header == lines.end()) {
        return;
    }
    // Stops at the next header too, so an empty first section ends the check instead of borrowing
    // a later section's entry.
    const auto first = std::find_if(std::next(header), lines.end(), [](const ProfileLine& line) {
        return line.kind != ProfileLine::Kind::Other;
    });
    if (first == lines.end() || first->kind != ProfileLine::Kind::Entry) {
        return;
    }
    const auto& entry = *first;
    const std::string section(profile.name(*header));
    const std::string key(profile.name(entry));
    const auto reader = platform::PrivateProfile::fromText(profile.text());
    const auto value = profile.value(entry);
    const auto read = reader.getString(section, key, "", std::string::npos);
    // The reader may strip one enclosing pair: "abc" in quotes is five bytes, and substr(1, 3)
    // gives abc. An empty value has to match on the left, as substr(1) would throw on it.
    require(read == value || read == value.substr(1, value.size() - 2));

    const auto edited = platform::applyProfileWrite(profile, section, key, "new");
    // A refused write is accepted here, unlike in checkAppend.
    if (!edited) {
        return;
    }
    const std::string_view text = profile.text();
    require(*edited == std::string(text.substr(0, entry.valueBegin))
                           .append("new")
                           .append(text.substr(entry.contentEnd)));
}

// A new section is appended after everything there was, and reads back.
void checkAppend(const ProfileText& profile) {
    // Holds an equals sign, a semicolon and quotes that don't enclose the whole, so the value must
    // come back uncut.
    constexpr std::string_view value = "a=b; \"c\"";
    const auto edited = platform::applyProfileWrite(profile, "Fuzz Section", "Fuzz Key", value);
    require(edited.has_value());
    const auto reader = platform::PrivateProfile::fromText(*edited);
    require(reader.getString("fuzz section", "fuzz key", "", 260) == value);
    // The old text stays a prefix only if the section is new; otherwise the key goes into the
    // existing one.
    if (!profile.findSection("Fuzz Section")) {
        require(edited->starts_with(profile.text()));
    }
    require(platform::applyProfileWrite(ProfileText(*edited), "FUZZ SECTION", std::nullopt,
                                        std::nullopt)
                .has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ProfileText profile(std::string(reinterpret_cast<const char*>(data), size));
    const auto reader = platform::PrivateProfile::fromText(profile.text());
    // Room for 512 leaves 511 characters beside the terminator, at up to four UTF-8 bytes each:
    // 2044.
    require(reader.getString("CONFIG_INFO", "REALPATH", "", 512).size() <= 511 * 4);
    reader.getInt("PREFERENCE", "OUTWAVFORMAT", 4);
    checkFirstEntry(profile);
    checkAppend(profile);
    return 0;
}
