#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// One line of a private-profile file, as byte offsets into the file's text.
struct ProfileLine {
    enum class Kind { Section, Entry, Other };
    Kind kind = Kind::Other;
    std::size_t begin = 0;       // first byte of the line
    std::size_t contentEnd = 0;  // where its line end (CRLF, LF or a bare CR) starts
    std::size_t end = 0;         // after its line end
    std::size_t nameBegin = 0;   // section name or key, blanks trimmed
    std::size_t nameEnd = 0;
    std::size_t valueBegin = 0;  // entries only: the value with its blanks trimmed
    std::size_t valueEnd = 0;
};

// The lines of a private-profile file: [section] headers, key=value entries, and everything
// else (comments, blank and unknown lines), which a rewrite must keep byte for byte.
class ProfileText {
  public:
    // Lines from `header` up to, not including, `next` (the next header or the end).
    struct Section {
        std::size_t header;
        std::size_t next;
    };

    explicit ProfileText(std::string text = {});

    const std::string& text() const { return text_; }
    const std::vector<ProfileLine>& lines() const { return lines_; }
    std::string_view name(const ProfileLine& line) const;
    std::string_view value(const ProfileLine& line) const;

    // The first section and the first key in it win, as with Windows. Sections are indexed,
    // so a file of many sections is read in linear time.
    std::optional<Section> findSection(std::string_view name) const;
    const ProfileLine* findEntry(const Section& section, std::string_view key) const;

  private:
    std::string text_;
    std::vector<ProfileLine> lines_;
    // Line indices of the headers, in order.
    std::vector<std::size_t> headers_;
    // Folded section name -> its first header's place in headers_.
    std::unordered_map<std::string, std::size_t> firstHeader_;
};

}  // namespace platform
