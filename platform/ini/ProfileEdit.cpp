#include "platform/ini/ProfileEdit.h"

#include "platform/text/AsciiText.h"

namespace platform {

namespace {

// A new file's lines end as Windows ends them; an existing file keeps its own line ends, so
// a line added to another program's LF file does not end in CR LF.
std::string_view lineEndOf(std::string_view text) {
    const auto end = text.find_first_of("\r\n");
    if (end == std::string_view::npos || text.substr(end).starts_with("\r\n")) {
        return "\r\n";
    }
    return text[end] == '\n' ? "\n" : "\r";
}

bool fitsOnOneLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

// A key that would read back as a comment, a section header or a shorter key is refused.
bool writable(std::string_view section, std::optional<std::string_view> key,
              std::optional<std::string_view> value) {
    if (!fitsOnOneLine(section) || (value && !fitsOnOneLine(*value))) {
        return false;
    }
    if (!key) {
        return true;
    }
    const auto name = trimBlanks(*key);
    return fitsOnOneLine(name) && name.find('=') == std::string_view::npos &&
           !name.starts_with(';') && !name.starts_with('[');
}

void insertAfter(std::string& text, const ProfileLine& line, std::string_view newLine) {
    if (line.end == line.contentEnd) {
        // The file ended without a line end after this line.
        text.insert(line.end, std::string(lineEndOf(text)).append(newLine));
    } else {
        text.insert(line.end, newLine);
    }
}

std::string removeSection(const ProfileText& profile, const ProfileText::Section& section) {
    const auto& lines = profile.lines();
    std::string text = profile.text();
    const std::size_t from = lines[section.header].begin;
    const std::size_t to = section.next < lines.size() ? lines[section.next].begin : text.size();
    return text.erase(from, to - from);
}

// New keys go after the section's last line that is not blank, so the blank lines that part
// it from the next section stay where they are.
const ProfileLine& lastFilledLine(const ProfileText& profile, const ProfileText::Section& section) {
    const auto& lines = profile.lines();
    std::size_t last = section.header;
    for (std::size_t i = section.header + 1; i < section.next; ++i) {
        const auto& line = lines[i];
        const std::string_view content =
            std::string_view(profile.text()).substr(line.begin, line.contentEnd - line.begin);
        if (!trimBlanks(content).empty()) {
            last = i;
        }
    }
    return lines[last];
}

}  // namespace

std::optional<std::string> applyProfileWrite(const ProfileText& profile, std::string_view section,
                                             std::optional<std::string_view> key,
                                             std::optional<std::string_view> value) {
    if (!writable(section, key, value)) {
        return std::nullopt;
    }
    const auto found = profile.findSection(section);
    if (!key) {
        return found ? removeSection(profile, *found) : profile.text();
    }
    std::string text = profile.text();
    const std::string_view kNewLine = lineEndOf(profile.text());
    const ProfileLine* entry = found ? profile.findEntry(*found, *key) : nullptr;
    if (!value) {
        return entry ? text.erase(entry->begin, entry->end - entry->begin) : text;
    }
    if (entry) {
        return text.replace(entry->valueBegin, entry->contentEnd - entry->valueBegin, *value);
    }
    std::string newLine = std::string(trimBlanks(*key)).append("=").append(*value).append(kNewLine);
    if (found) {
        insertAfter(text, lastFilledLine(profile, *found), newLine);
        return text;
    }
    if (!text.empty() && !text.ends_with('\n') && !text.ends_with('\r')) {
        text.append(kNewLine);
    }
    return text.append("[")
        .append(trimBlanks(section))
        .append("]")
        .append(kNewLine)
        .append(newLine);
}

std::string profileValue(std::string_view value) {
    std::string line(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    const bool losesBlanks = trimBlanks(line).size() != line.size();
    const bool losesQuotes = line.size() >= 2 && (line.front() == '"' || line.front() == '\'') &&
                             line.back() == line.front();
    if (losesBlanks || losesQuotes) {
        line = '"' + line + '"';
    }
    return line;
}

}  // namespace platform
