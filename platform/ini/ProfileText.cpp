/*
 * Splits a profile's text into classified lines and finds sections and keys in them. The
 * constructor walks the text once and indexes the headers by folded name; findSection then gives a
 * range of line indices that findEntry scans in order. Lines hold offsets into text_, not views,
 * so they stay right when the object is moved.
 */
#include "platform/ini/ProfileText.h"

#include <algorithm>

#include "platform/text/AsciiText.h"

namespace platform {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

ProfileLine classify(std::string_view text, std::size_t begin, std::size_t contentEnd) {
    ProfileLine line;
    line.begin = begin;
    line.contentEnd = contentEnd;
    const std::string_view content = text.substr(begin, contentEnd - begin);
    const std::string_view trimmed = trimBlanks(content);
    // The part must be a view cut from text, since the offset is the distance between their
    // pointers.
    const auto offsetOf = [&](std::string_view part) {
        return static_cast<std::size_t>(part.data() - text.data());
    };
    const auto setName = [&](std::string_view name) {
        line.nameBegin = offsetOf(name);
        line.nameEnd = line.nameBegin + name.size();
    };
    if (trimmed.empty() || trimmed.front() == ';') {
        return line;
    }
    if (trimmed.front() == '[') {
        // The last bracket closes the name, so [a]b] names a]b, and anything after it is ignored.
        const auto close = trimmed.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = ProfileLine::Kind::Section;
            setName(trimBlanks(trimmed.substr(1, close - 1)));
        }
        return line;
    }
    // The first equals sign splits the line: a=b=c has key a and value b=c.
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return line;
    }
    line.kind = ProfileLine::Kind::Entry;
    setName(trimBlanks(trimmed.substr(0, equals)));
    const auto value = trimBlanks(trimmed.substr(equals + 1));
    line.valueBegin = offsetOf(value);
    line.valueEnd = line.valueBegin + value.size();
    return line;
}

}  // namespace

ProfileText::ProfileText(std::string text) : text_(std::move(text)) {
    const std::string_view all = text_;
    // A byte order mark stays in text_ but belongs to no line; otherwise a header right after it
    // would not start with a bracket.
    std::size_t begin = all.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    while (begin < all.size()) {
        // Windows' reader ends a line at a bare CR too, and other tools write such files.
        const auto contentEnd = std::min(all.find_first_of("\r\n", begin), all.size());
        std::size_t end = contentEnd;
        if (end < all.size()) {
            end += all.substr(end).starts_with("\r\n") ? 2U : 1U;
        }
        ProfileLine line = classify(all, begin, contentEnd);
        line.end = end;
        if (line.kind == ProfileLine::Kind::Section) {
            // try_emplace keeps the first header of a name. It must run before the push, while
            // headers_.size() is still this header's place.
            firstHeader_.try_emplace(foldedAsciiCase(name(line)), headers_.size());
            headers_.push_back(lines_.size());
        }
        lines_.push_back(line);
        begin = end;
    }
}

std::string_view ProfileText::name(const ProfileLine& line) const {
    return std::string_view(text_).substr(line.nameBegin, line.nameEnd - line.nameBegin);
}

std::string_view ProfileText::value(const ProfileLine& line) const {
    return std::string_view(text_).substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

std::optional<ProfileText::Section> ProfileText::findSection(std::string_view name) const {
    const auto found = firstHeader_.find(foldedAsciiCase(trimBlanks(name)));
    if (found == firstHeader_.end()) {
        return std::nullopt;
    }
    const std::size_t place = found->second;
    const std::size_t next = place + 1 < headers_.size() ? headers_[place + 1] : lines_.size();
    return Section{headers_[place], next};
}

const ProfileLine* ProfileText::findEntry(const Section& section, std::string_view key) const {
    const std::string_view wanted = trimBlanks(key);
    for (std::size_t i = section.header + 1; i < section.next; ++i) {
        if (lines_[i].kind == ProfileLine::Kind::Entry &&
            sameIgnoringAsciiCase(name(lines_[i]), wanted)) {
            return &lines_[i];
        }
    }
    return nullptr;
}

}  // namespace platform
