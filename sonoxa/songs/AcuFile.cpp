/*
 * Reads and writes song lists as INI-style text with one numbered section per song. Coming in, the
 * bytes pass through acuTextOf, which yields the text for parseAcu; parseAcu collects the section
 * numbers and builds one entry from each section that has a NAME. Going out, acuText writes the
 * entries back under fresh numbers. NAME travels as raw bytes in both directions, while the other
 * texts are decoded and cut on reading. No state is kept between calls.
 */
#include "sonoxa/songs/AcuFile.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/cue/CueSheet.h"
#include "common/tags/TagText.h"
#include "common/tags/TextCodec.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/ini/ProfileEdit.h"
#include "platform/text/AsciiText.h"
#include "platform/text/Utf8Text.h"

namespace sonoxa {

namespace {

// How many characters of each text a reader keeps.
constexpr std::array<std::size_t, kAcuTextCount> kReadLengths = {259, 259, 259, 259, 259, 127, 511};

std::string sectionName(std::size_t index) {
    return "Song" + std::to_string(index);
}

std::string readValue(const platform::PrivateProfile& profile, const std::string& section,
                      std::string_view key, bool chineseLocale) {
    // Read at full length, because the limits in kReadLengths count characters of the decoded
    // text. Cutting the raw bytes first could split a character and spoil the decoding.
    const std::string raw = profile.getString(section, key, {}, std::string::npos);
    return tags::decodeTagText(std::span<const char>(raw.data(), raw.size()), chineseLocale);
}

// The song sections' numbers in order: a gap (a section deleted by hand) must not end the list.
std::vector<std::size_t> songSections(const platform::PrivateProfile& profile) {
    std::vector<std::size_t> numbers;
    for (const auto& name : profile.sectionNames()) {
        constexpr std::string_view kPrefix = "Song";
        // A bare "Song" is dropped here, so at least one character follows the prefix and *digits
        // below is there to read.
        if (name.size() <= kPrefix.size() ||
            !platform::sameIgnoringAsciiCase(std::string_view(name).substr(0, kPrefix.size()),
                                             kPrefix)) {
            continue;
        }
        std::size_t number = 0;
        const char* digits = name.data() + kPrefix.size();
        const auto [end, error] = std::from_chars(digits, name.data() + name.size(), number);
        // As a writer spells numbers: "Song01" would be "Song1" read twice.
        const bool leadingZero = *digits == '0' && end - digits > 1;
        // The number must reach the end of the name: "Song12" counts, "Song12a" does not. A number
        // too large for size_t makes from_chars report an error and is passed over too.
        if (error == std::errc() && end == name.data() + name.size() && !leadingZero) {
            numbers.push_back(number);
        }
    }
    // Sorting by value puts Song10 after Song9. Names differing only in case, such as "song1" and
    // "Song1", give the same number, and without unique that song would be listed twice.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

constexpr std::size_t kTrackDigits = 2;

// A cue track's number, 1 to 99; 0 for none or anything else.
int trackOf(std::string_view text) {
    int track = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), track);
    const bool whole = error == std::errc() && end == text.data() + text.size();
    // from_chars takes a minus sign for an int, so "-3" parses and only the range check turns it
    // into 0.
    return whole && track >= 1 && track <= cue::kCueMaxTracks ? track : 0;
}

void appendValue(std::string& text, std::string_view key, std::string_view value) {
    text.append(key).append("=").append(platform::profileValue(value)).append("\r\n");
}

}  // namespace

AcuList parseAcu(std::string text, bool chineseLocale) {
    const auto profile = platform::PrivateProfile::fromText(std::move(text));
    AcuList list;
    const auto saysUrls = [&](const std::string& section) {
        return platform::sameIgnoringAsciiCase(profile.getString(section, "URL", {}, 260), "1");
    };
    if (saysUrls(sectionName(0))) {
        list.kind = AcuKind::Urls;
    }
    for (const std::size_t index : songSections(profile)) {
        const std::string section = sectionName(index);
        AcuEntry entry;
        // A path is bytes on Linux: decoding would name another file.
        entry.name = profile.getString(section, "NAME", {}, std::string::npos);
        if (entry.name.empty()) {
            continue;
        }
        // Without its first section, a list says its kind in the first song it holds.
        if (list.entries.empty() && index != 0 && saysUrls(section)) {
            list.kind = AcuKind::Urls;
        }
        for (int key = 0; key < kAcuTextCount; ++key) {
            const auto k = static_cast<std::size_t>(key);
            const std::string value = readValue(profile, section, kAcuTextKeys[k], chineseLocale);
            // utf8Prefix cuts the decoded text, so the limit applies to UTF-8 whatever encoding
            // the file used.
            entry.texts[k] = platform::utf8Prefix(value, kReadLengths[k]);
        }
        entry.track = trackOf(profile.getString(section, "TRACK", {}, kTrackDigits + 1));
        list.entries.push_back(std::move(entry));
    }
    return list;
}

std::optional<std::string> acuTextOf(std::string bytes) {
    return tags::fromUtf16WithBom(std::move(bytes));
}

std::string acuText(const AcuList& list) {
    std::string text = "!ACU\r\n";
    const std::string_view url = list.kind == AcuKind::Urls ? "1" : "0";
    // Sections are numbered by position, which closes gaps: a list read from Song0 and Song3 is
    // written as Song0 and Song1.
    for (std::size_t index = 0; index < list.entries.size(); ++index) {
        const AcuEntry& entry = list.entries[index];
        text.append("[").append(sectionName(index)).append("]\r\n");
        appendValue(text, "NAME", entry.name);
        for (std::size_t key = 0; key < kAcuTextKeys.size(); ++key) {
            appendValue(text, kAcuTextKeys[key], entry.texts[key]);
        }
        // Each section repeats the list's kind, so parseAcu can still tell it after the first
        // sections have been deleted.
        appendValue(text, "URL", url);
        // A whole file gets no TRACK key; on reading, the missing key gives 0 again.
        if (entry.track > 0) {
            appendValue(text, "TRACK", std::to_string(entry.track));
        }
    }
    return text;
}

}  // namespace sonoxa
