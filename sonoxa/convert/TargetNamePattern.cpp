/*
 * Turns a naming pattern into pieces once, then builds a target's folder and file name from those
 * pieces for each song. PatternReader checks the text and reports the first fault. expand() grows
 * a list of path components, where a separator or a slash in the folder field starts a new one,
 * and replaces unsafe characters only when the components are complete. The last component becomes
 * the stem and the others the folder; fileName() later fits the stem, suffix and extension into
 * the byte limit.
 */
#include "sonoxa/convert/TargetNamePattern.h"

#include <climits>
#include <optional>
#include <utility>

#include "platform/text/AsciiText.h"
#include "platform/text/Utf8Text.h"

namespace sonoxa {

namespace {

using Field = TargetNamePattern::Field;
using FieldUse = TargetNamePattern::FieldUse;
using Piece = TargetNamePattern::Piece;

// Counted in bytes, so a name with multi-byte UTF-8 characters reaches the limit with fewer
// characters.
constexpr std::size_t kNameBytes = NAME_MAX;
constexpr std::size_t kWidestPadding = 32;

constexpr std::pair<std::string_view, Field> kFieldNames[] = {
    {"title", Field::Title}, {"artist", Field::Artist},
    {"album", Field::Album}, {"albumartist", Field::AlbumArtist},
    {"track", Field::Track}, {"disc", Field::Disc},
    {"date", Field::Date},   {"genre", Field::Genre},
    {"stem", Field::Stem},   {"folder", Field::Folder},
};
// Quoted in the unknown-field fault. It is kept by hand, so a name added to kFieldNames has to be
// added here too.
constexpr std::string_view kFieldList =
    "title, artist, album, albumartist, track, disc, date, genre, stem, folder";

// The comparison is exact and case-sensitive: "title" is a field, "Title" is not.
std::optional<Field> fieldNamed(std::string_view name) {
    for (const auto& [each, field] : kFieldNames) {
        if (each == name) {
            return field;
        }
    }
    return std::nullopt;
}

// How many bytes at `at` make a control character: C0, DEL, or C1 in UTF-8 (C2 80 to C2 9F).
std::size_t controlLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) {
        return 1;
    }
    // The size is tested before the second byte is read, since a text may end in C2. C2 85 gives
    // 2, while C2 A0, the no-break space, gives 0.
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) <= 0x9F;
    return c1 ? 2 : 0;
}

// "at character N": where byte `at` of the pattern stands, as a person counts.
std::string placeOf(std::string_view text, std::size_t at) {
    std::size_t characters = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        // Continuation bytes (10xxxxxx) are not counted, only the bytes that start a character. In
        // "é}" the brace is byte 2, but the two bytes before it count once, so the answer is "at
        // character 2".
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) {
            ++characters;
        }
    }
    return "at character " + std::to_string(characters);
}

// Reads the pattern into pieces, or says the first fault.
class PatternReader {
  public:
    explicit PatternReader(std::string_view text) : text_(text) {}

    std::optional<std::string> read(std::vector<Piece>& pieces) {
        // Checked first, so the loop below can rely on a text that is not empty, has no control
        // characters and neither starts nor ends with '/'.
        if (auto fault = overall()) {
            return fault;
        }
        std::size_t at = 0;
        while (at < text_.size()) {
            const char c = text_[at];
            // readChoice() consumes the brace that closes a field, so one met here was never
            // opened.
            if (c == '}') {
                return "'}' " + placeOf(text_, at) + " closes no field";
            }
            if (c == '/') {
                pieces.push_back({Piece::Kind::Separator, {}, {}});
                ++at;
            } else if (c == '{') {
                Piece choice{Piece::Kind::Choice, {}, {}};
                if (auto fault = readChoice(at, choice)) {
                    return fault;
                }
                pieces.push_back(std::move(choice));
            } else {
                // The character at `at` is none of the three, so `end` lies beyond it and the loop
                // advances. Without a further brace or slash the search gives npos, which is
                // clamped to the end of the text.
                const auto end = std::min(text_.find_first_of("{}/", at), text_.size());
                pieces.push_back({Piece::Kind::Text, std::string(text_.substr(at, end - at)), {}});
                at = end;
            }
        }
        return std::nullopt;
    }

  private:
    // Faults of the pattern as a whole.
    std::optional<std::string> overall() const {
        if (text_.empty()) {
            return "the pattern is empty";
        }
        for (std::size_t at = 0; at < text_.size(); ++at) {
            if (controlLength(text_, at) > 0) {
                return "a control character " + placeOf(text_, at);
            }
        }
        // Only the two ends are checked. A doubled slash, as in "a//b", is accepted and makes an
        // empty component, which expand() leaves out.
        if (text_.front() == '/') {
            return "the pattern starts with '/': targets are named below the output folder";
        }
        if (text_.back() == '/') {
            return "the pattern ends with '/': it names no file";
        }
        return std::nullopt;
    }

    // The field opened at `at`; `at` ends past its '}'.
    std::optional<std::string> readChoice(std::size_t& at, Piece& choice) const {
        const std::size_t open = at;
        // One search finds the closing brace or whichever character makes the field faulty before
        // it; the three tests below tell them apart.
        const std::size_t close = text_.find_first_of("{}/", open + 1);
        if (close == std::string_view::npos) {
            return "the field opened " + placeOf(text_, open) + " is not closed";
        }
        if (text_[close] == '{') {
            return "'{' " + placeOf(text_, close) + " is inside the field opened " +
                   placeOf(text_, open) + ": fields do not nest";
        }
        if (text_[close] == '/') {
            return "'/' " + placeOf(text_, close) +
                   " is inside a field: folders are made outside braces";
        }
        // `<=` lets an empty last alternative be read. In "{title|}" close is 7: the first pass
        // reads [1, 6), the second starts at 7 and reads an empty literal. "{}" likewise gets one
        // pass and is refused as an empty field. The clamp to `close` ignores bars that belong to
        // later fields.
        for (std::size_t start = open + 1; start <= close;) {
            const std::size_t bar = std::min(text_.find('|', start), close);
            if (auto fault = readAlternative(start, bar, bar == close, choice)) {
                return fault;
            }
            start = bar + 1;
        }
        at = close + 1;
        return std::nullopt;
    }

    // The alternative text_[start, end): a field with its padding, or the last one a literal.
    std::optional<std::string> readAlternative(std::size_t start, std::size_t end, bool last,
                                               Piece& choice) const {
        const std::string_view alternative = text_.substr(start, end - start);
        const auto colon = alternative.find(':');
        const std::string_view name = alternative.substr(0, colon);
        const auto field = fieldNamed(name);
        if (!field) {
            // A literal needs at least one field before it, so "{Unknown}" alone is refused. The
            // whole alternative is kept, colon included: "{title|Side: A}" falls back to "Side:
            // A". A misspelt field name in last place is therefore also taken as a literal.
            if (last && !choice.fields.empty()) {
                choice.text = alternative;
                return std::nullopt;
            }
            if (alternative.empty()) {
                return "an empty field " + placeOf(text_, start);
            }
            return "unknown field '" + std::string(name) + "' " + placeOf(text_, start) +
                   " (fields: " + std::string(kFieldList) + ")";
        }
        FieldUse use{*field, 0};
        if (colon != std::string_view::npos) {
            const std::string_view width = alternative.substr(colon + 1);
            if (!readWidth(width, use.width)) {
                return "bad padding ':" + std::string(width) + "' " +
                       placeOf(text_, start + colon) + ": give a width of 1 to " +
                       std::to_string(kWidestPadding) + ", as in {track:02}";
            }
        }
        choice.fields.push_back(use);
        return std::nullopt;
    }

    static bool readWidth(std::string_view digits, std::size_t& width) {
        // At most two digits, all decimal, so std::stoul below can neither throw nor overflow. "2"
        // and "02" both give 2; "00" passes here but fails the range test.
        if (digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        width = std::stoul(std::string(digits));
        return width >= 1 && width <= kWidestPadding;
    }

    // Only a view, so the pattern's text must outlive the reader. The pieces hold their own copies
    // and do not depend on it.
    std::string_view text_;
};

// A tag's value as a name takes it: without blanks at either end; a track or disc without its
// total ("3/12" is 3).
std::string_view valueOf(const NameFields& song, Field field) {
    const tags::SongTags& tags = song.tags;
    // Without a '/' the search gives npos and the whole text is kept. The cut comes before the
    // trimming, so "3 /12" ends as "3" and not "3 ".
    const auto number = [](std::string_view text) { return text.substr(0, text.find('/')); };
    switch (field) {
        case Field::Title:
            return platform::trimBlanks(tags.title);
        case Field::Artist:
            return platform::trimBlanks(tags.artist);
        case Field::Album:
            return platform::trimBlanks(tags.album);
        case Field::AlbumArtist:
            return platform::trimBlanks(tags.albumArtist);
        case Field::Track:
            return platform::trimBlanks(number(tags.track));
        case Field::Disc:
            return platform::trimBlanks(number(tags.disc));
        case Field::Date:
            return platform::trimBlanks(tags.date);
        case Field::Genre:
            return platform::trimBlanks(tags.genre);
        case Field::Stem:
            // The source's own names are passed on untrimmed, unlike the tags above.
            return song.stem;
        case Field::Folder:
            return song.folder;
    }
    return {};
}

// Zeros before a number up to `width`; any other text as it is.
std::string padded(std::string_view value, std::size_t width) {
    std::string text(value);
    // With width 2, "5" becomes "05", while "12" and "A1" stay as they are. Width 0 never pads. An
    // empty value would pass the digit test and turn into zeros, but appendChoice() hands over
    // only values that are not empty.
    if (value.find_first_not_of("0123456789") == std::string_view::npos && value.size() < width) {
        text.insert(0, width - value.size(), '0');
    }
    return text;
}

// '/' and control characters become '_'. Run over whole components, so no control character
// is made of the end of one value and the start of the next.
std::string safeText(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t at = 0; at < value.size();) {
        const std::size_t control = controlLength(value, at);
        // A two-byte control character becomes a single '_', and the step below skips both its
        // bytes so that no stray continuation byte is left behind.
        text += control > 0 || value[at] == '/' ? '_' : value[at];
        at += control > 0 ? control : 1;
    }
    return text;
}

// {folder} keeps its folders; every other value stays within its component.
void appendValue(std::vector<std::string>& components, Field field, std::string_view value) {
    // A '/' in a tag is left in place here and replaced by safeText() later: "AC/DC" ends as
    // "AC_DC" in one component.
    if (field != Field::Folder) {
        components.back() += value;
        return;
    }
    // The first part joins the component already begun and the last one stays open for what
    // follows. With "x-" begun, "Rock/Live" gives "x-Rock" and "Live", and later text is added to
    // "Live".
    for (std::size_t start = 0;;) {
        const auto slash = value.find('/', start);
        components.back() += value.substr(start, slash - start);
        if (slash == std::string_view::npos) {
            return;
        }
        components.emplace_back();
        start = slash + 1;
    }
}

void appendChoice(std::vector<std::string>& components, const Piece& choice,
                  const NameFields& song) {
    // The first field with a value ends the choice. If none has one, the literal is added, which
    // is empty when the pattern gave none.
    for (const FieldUse& use : choice.fields) {
        const std::string_view value = valueOf(song, use.field);
        if (!value.empty()) {
            appendValue(components, use.field, padded(value, use.width));
            return;
        }
    }
    components.back() += choice.text;
}

// Safe, and no hidden name, nor one that is "." or "..": leading dots become '_'.
std::string safeComponent(std::string_view raw) {
    std::string component = safeText(raw);
    // Only the unbroken run of dots at the start is changed: "..a.b" becomes "__a.b", and ".."
    // becomes "__".
    for (char& c : component) {
        if (c != '.') {
            break;
        }
        c = '_';
    }
    return component;
}

}  // namespace

std::string TargetName::fileName(std::string_view suffix) const {
    std::string ending(suffix);
    // Suffix and extension form one ending, so any shortening falls on the stem and neither a
    // number such as " (2)" nor the extension is lost.
    ending.append(".").append(extension);
    return platform::utf8FitWithEnding(stem, ending, kNameBytes);
}

std::string TargetName::relativePath(std::string_view suffix) const {
    // An empty folder must not add its '/', which would make the path absolute and fail
    // staysInside().
    return folder.empty() ? fileName(suffix) : folder + "/" + fileName(suffix);
}

bool staysInside(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') {
        return false;
    }
    // `<=` gives a trailing slash its empty last component: for "a/" the second pass starts at 2,
    // the size, and refuses it. For "a" the next start is 2, past the size of 1, and the loop
    // ends.
    for (std::size_t start = 0; start <= relative.size();) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string_view component = relative.substr(start, slash - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

std::variant<TargetNamePattern, std::string> TargetNamePattern::parse(std::string_view text) {
    std::vector<Piece> pieces;
    if (auto fault = PatternReader(text).read(pieces)) {
        return *fault;
    }
    return TargetNamePattern(std::move(pieces));
}

TargetName TargetNamePattern::expand(const NameFields& song, std::string_view extension) const {
    // Begins with one empty component, so back() is valid from the first piece on and there is a
    // last component to serve as the file name.
    std::vector<std::string> components(1);
    for (const Piece& piece : pieces_) {
        if (piece.kind == Piece::Kind::Separator) {
            components.emplace_back();
        } else if (piece.kind == Piece::Kind::Text) {
            components.back() += piece.text;
        } else {
            appendChoice(components, piece, song);
        }
    }
    TargetName name;
    name.extension = extension;
    // Taken before pop_back(), which leaves only the folders for the loop below. The stem is not
    // cut here, because the room it has depends on the suffix given to fileName().
    name.stem = components.back().empty() ? "_" : safeComponent(components.back());
    components.pop_back();
    for (const auto& component : components) {
        if (component.empty()) {
            continue;  // the folder of a field without a value is left out
        }
        // The separator goes only between folders that were kept, so one left out at the start or
        // in the middle adds no extra slash.
        if (!name.folder.empty()) {
            name.folder += '/';
        }
        // Made safe first and cut afterwards, so the limit applies to the bytes that really end up
        // in the name.
        name.folder += platform::utf8PrefixOfBytes(safeComponent(component), kNameBytes);
    }
    return name;
}

}  // namespace sonoxa
