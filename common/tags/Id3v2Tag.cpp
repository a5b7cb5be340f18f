/*
 * Builds a whole tag in memory. Each helper appends finished frames to one byte buffer, and the
 * header is made last because it needs their total size. Texts pass through encodedText, whose
 * first byte tells the encoding, so the helpers that put two texts in one frame drop that byte
 * from the second. Empty song texts add no frame, which is how a song without content ends as an
 * empty result.
 */
#include "common/tags/Id3v2Tag.h"

#include <cctype>
#include <string_view>

#include "common/tags/Utf8Text.h"

namespace tags {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kLatin1 = 0;
constexpr std::uint8_t kUtf16 = 1;
constexpr std::uint8_t kFrontCover = 3;
// The tag's size field has 28 bits; a bigger cover is left out rather than breaking the tag.
constexpr std::size_t kMaxCoverBytes = 16u << 20;

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// A text in Latin-1, or UTF-16 when `wide`, with its encoding byte first.
Bytes encodedText(std::string_view utf8, bool terminated, bool wide) {
    Bytes out;
    // A text that does not fit Latin-1 comes out in UTF-16 even when `wide` is false, so the first
    // byte is what tells which encoding was used.
    if (const auto latin1 = toLatin1(utf8); latin1 && !wide) {
        out.push_back(kLatin1);
        append(out, *latin1);
        if (terminated) {
            out.push_back(0);
        }
        return out;
    }
    // FF FE is the little-endian byte order mark, hence the low byte of each unit first: U+4E2D is
    // written as 2D 4E.
    out = {kUtf16, 0xFF, 0xFE};
    for (const char16_t unit : ToUtf16(utf8)) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminated) {
        // The terminator in UTF-16 is a whole zero unit, not a single byte.
        out.insert(out.end(), {0, 0});
    }
    return out;
}

// In Latin-1 when it fits, else UTF-16.
Bytes encodedText(std::string_view utf8, bool terminated) {
    return encodedText(utf8, terminated, !toLatin1(utf8));
}

// The size counts the body without the ten bytes of frame header, and is plain big-endian with all
// eight bits used, unlike the size in the tag's own header: a body of 300 bytes gives 00 00 01 2C.
// The last two header bytes are flags.
void addFrame(Bytes& tag, std::string_view id, const Bytes& body) {
    append(tag, id);
    const auto size = static_cast<std::uint32_t>(body.size());
    tag.insert(tag.end(),
               {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size), 0, 0});
    tag.insert(tag.end(), body.begin(), body.end());
}

void addText(Bytes& tag, std::string_view id, std::string_view text) {
    if (!text.empty()) {
        addFrame(tag, id, encodedText(text, false));
    }
}

void addTexts(Bytes& tag, const SongTags& song, std::initializer_list<TextName> frames) {
    for (const auto& [id, text] : namedTexts(song, frames)) {
        addText(tag, id, text);
    }
}

// ID3v2.3 keeps the year and the day apart: TYER "1999", TDAT "2105" (day, month).
void addDate(Bytes& tag, const std::string& date) {
    const std::string year = yearOf(date);
    if (year.empty()) {
        return;
    }
    addText(tag, "TYER", year);
    const auto digit = [&](std::size_t at) {
        return std::isdigit(static_cast<unsigned char>(date[at])) != 0;
    };
    // The length is tested first because digit() indexes the string unchecked, and yearOf vouches
    // for four characters only. "1999-05-21" gives "2105", while "1999-05" leaves just the year.
    if (date.size() >= 10 && date[4] == '-' && date[7] == '-' && digit(5) && digit(6) && digit(8) &&
        digit(9)) {
        addText(tag, "TDAT", date.substr(8, 2) + date.substr(5, 2));
    }
}

void addComment(Bytes& tag, const std::string& comment) {
    if (comment.empty()) {
        return;
    }
    // Encoding, language, an empty description in the text's encoding, then the text.
    const Bytes text = encodedText(comment, false);
    Bytes body{text.front()};
    append(body, "eng");
    if (text.front() == kUtf16) {
        body.insert(body.end(), {0xFF, 0xFE, 0, 0});
    } else {
        body.push_back(0);
    }
    // The encoding byte already leads the body, so the copy starts after it; a UTF-16 text keeps
    // its own byte order mark.
    body.insert(body.end(), text.begin() + 1, text.end());
    addFrame(tag, "COMM", body);
}

void addCover(Bytes& tag, const std::optional<CoverArt>& cover) {
    if (!cover || cover->data.empty() || cover->data.size() > kMaxCoverBytes) {
        return;
    }
    Bytes body{kLatin1};
    // The MIME type is always Latin-1 and ends in a zero; the encoding byte before it governs the
    // description.
    append(body, cover->mimeType.empty() ? std::string_view("image/jpeg") : cover->mimeType);
    body.push_back(0);
    body.push_back(kFrontCover);
    body.push_back(0);  // no description
    body.insert(body.end(), cover->data.begin(), cover->data.end());
    addFrame(tag, "APIC", body);
}

// A frame's two texts share its one encoding byte; each UTF-16 text has its own byte order mark.
void addUserText(Bytes& tag, std::string_view description, std::string_view value) {
    // If either text needs UTF-16 both are written in it, so a plain description beside a Chinese
    // value becomes wide too.
    const bool wide = !toLatin1(description) || !toLatin1(value);
    // Only the description is terminated: that zero parts it from the value, which runs to the
    // frame's end.
    Bytes body = encodedText(description, true, wide);
    const Bytes text = encodedText(value, false, wide);
    body.insert(body.end(), text.begin() + 1, text.end());
    addFrame(tag, "TXXX", body);
}

}  // namespace

std::vector<std::uint8_t> Id3v2Tag(const SongTags& song,
                                   std::span<const std::pair<std::string, std::string>> userTexts) {
    Bytes frames;
    addTexts(frames, song,
             {{"TIT2", &SongTags::title},
              {"TPE1", &SongTags::artist},
              {"TALB", &SongTags::album},
              {"TPE2", &SongTags::albumArtist},
              {"TRCK", &SongTags::track},
              {"TPOS", &SongTags::disc}});
    addDate(frames, song.date);
    addText(frames, "TCON", song.genre);
    addComment(frames, song.comment);
    addText(frames, "TCOP", song.copyright);
    addText(frames, "TCOM", song.composer);
    addText(frames, "TSRC", song.isrc);
    addCover(frames, song.cover);
    for (const auto& [description, value] : userTexts) {
        addUserText(frames, description, value);
    }
    if (frames.empty()) {
        return {};
    }
    // The header's size leaves out its own ten bytes, seven bits to a byte.
    const auto size = static_cast<std::uint32_t>(frames.size());
    // Each size byte keeps its top bit clear. 300 bytes of frames are 2 * 128 + 44, so the four
    // bytes are 00 00 02 2C. The 3 and 0 before them are the version, and the next 0 is the flags.
    Bytes tag{'I',
              'D',
              '3',
              3,
              0,
              0,
              static_cast<std::uint8_t>((size >> 21) & 0x7F),
              static_cast<std::uint8_t>((size >> 14) & 0x7F),
              static_cast<std::uint8_t>((size >> 7) & 0x7F),
              static_cast<std::uint8_t>(size & 0x7F)};
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

}  // namespace tags
