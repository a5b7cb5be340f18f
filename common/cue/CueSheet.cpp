/*
 * Parses a cue sheet's bytes into a CueSheet, or refuses it with a reason and a line number.
 * parseCueSheet bounds the size, brings the bytes to UTF-8, splits them into lines and feeds these
 * in order to one CueReader, which builds the sheet as it goes. What a line applies to depends on
 * the lines before it: the latest FILE and the latest TRACK are the open ones. The first failure
 * ends the parse, and finish must run before take, since it checks the last track.
 */
#include "common/cue/CueSheet.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "common/tags/TagText.h"
#include "common/tags/TextCodec.h"
#include "platform/text/AsciiText.h"

namespace cue {

namespace {

// Four digits of minutes: images of long mixes run past a CD's 99.
constexpr int kMaxMinuteDigits = 4;
constexpr int kMaxIndexNumber = 99;

struct Failure {
    int line = 0;
    std::string message;
};

// A value quoted or bare, and what follows it on the line. An unclosed quote runs to the
// line's end, as other readers take it.
std::pair<std::string_view, std::string_view> takeValue(std::string_view rest) {
    rest = platform::trimBlanks(rest);
    if (rest.starts_with('"')) {
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            return {rest.substr(1), {}};
        }
        return {rest.substr(1, close - 1), platform::trimBlanks(rest.substr(close + 1))};
    }
    const auto blank = rest.find_first_of(" \t");
    if (blank == std::string_view::npos) {
        return {rest, {}};
    }
    return {rest.substr(0, blank), platform::trimBlanks(rest.substr(blank))};
}

// A text's value: bare texts may hold blanks.
std::string textValue(std::string_view rest) {
    rest = platform::trimBlanks(rest);
    return std::string(rest.starts_with('"') ? takeValue(rest).first : rest);
}

// Digits are checked first because from_chars would take a minus sign. The length limit counts
// leading zeros too: "001" is refused where two digits are allowed.
std::optional<int> numberOf(std::string_view digits, std::size_t maxDigits) {
    int value = 0;
    const bool allDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits.empty() || digits.size() > maxDigits || !allDigits) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// "mm:ss:ff" in frames.
std::optional<std::int64_t> framesOf(std::string_view text) {
    const auto first = text.find(':');
    // Without a first colon this search starts at npos and finds nothing, so the one test below
    // covers either colon missing.
    const auto second = text.find(':', first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto minutes = numberOf(text.substr(0, first), kMaxMinuteDigits);
    const auto seconds = numberOf(text.substr(first + 1, second - first - 1), 2);
    const auto frames = numberOf(text.substr(second + 1), 2);
    if (!minutes || !seconds || !frames || *seconds >= 60 || *frames >= kCueFramesPerSecond) {
        return std::nullopt;
    }
    // "03:25:40" gives (3 * 60 + 25) * 75 + 40 = 15415 frames.
    return (std::int64_t{*minutes} * 60 + *seconds) * kCueFramesPerSecond + *frames;
}

// The sheet's lines as it breaks them: CRLF, LF or CR alone.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at <= text.size()) {
        // With no break left the search gives npos, which min brings back to the text's end; the
        // step below then passes the end and stops the loop. A text ending in a break yields one
        // last empty line, which read ignores.
        const auto end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        // CRLF is one break; counted as two it would double the line numbers in the errors.
        at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    }
    return lines;
}

// Holds the sheet being built and what is needed to check the next line against those before it.
// After a failure the sheet may be half built, so it is taken only when read and finish have
// reported none.
class CueReader {
  public:
    std::optional<Failure> read(std::string_view line, int number);
    std::optional<Failure> finish();
    CueSheet take() { return std::move(sheet_); }

  private:
    std::optional<Failure> file(std::string_view rest);
    std::optional<Failure> track(std::string_view rest);
    std::optional<Failure> index(std::string_view rest);
    std::optional<Failure> closeTrack();
    void rem(std::string_view rest);
    Failure fail(std::string message) const { return {line_, std::move(message)}; }
    // Texts before the first TRACK belong to the disc, later ones to the latest track.
    CueTexts& texts() { return sheet_.tracks.empty() ? sheet_.texts : sheet_.tracks.back().texts; }

    CueSheet sheet_;
    int line_ = 0;
    // A missing INDEX 01 shows only at the next TRACK or at the end, so the line to blame is kept
    // from the track's start.
    int trackLine_ = 0;
    int lastIndex_ = -1;  // of the open track; -1 before its first
    // Unlike lastIndex_, this is not reset by a TRACK: positions must rise through a whole file,
    // across its tracks.
    std::optional<CueIndex> lastPosition_;
};

std::optional<Failure> CueReader::read(std::string_view line, int number) {
    line_ = number;
    // takeValue also drops the line's indentation. An empty line gives an empty keyword, which
    // matches nothing below.
    const auto [keywordText, rest] = takeValue(line);
    const std::string keyword = platform::foldedAsciiCase(keywordText);
    if (keyword == "file") {
        return file(rest);
    }
    if (keyword == "track") {
        return track(rest);
    }
    if (keyword == "index") {
        return index(rest);
    }
    if (keyword == "title") {
        texts().title = textValue(rest);
    } else if (keyword == "performer") {
        texts().performer = textValue(rest);
    } else if (keyword == "songwriter") {
        texts().songwriter = textValue(rest);
    } else if (keyword == "isrc" && !sheet_.tracks.empty()) {
        sheet_.tracks.back().isrc = textValue(rest);
    } else if (keyword == "catalog" && sheet_.tracks.empty()) {
        sheet_.catalog = textValue(rest);
    } else if (keyword == "rem" && sheet_.tracks.empty()) {
        rem(rest);
    }
    return std::nullopt;
}

// The value goes through textValue, so a bare REM GENRE Hard Rock keeps both words.
void CueReader::rem(std::string_view rest) {
    const auto [name, value] = takeValue(rest);
    const std::string folded = platform::foldedAsciiCase(name);
    if (folded == "date") {
        sheet_.date = textValue(value);
    } else if (folded == "genre") {
        sheet_.genre = textValue(value);
    }
}

std::optional<Failure> CueReader::file(std::string_view rest) {
    if (sheet_.files.size() == kCueMaxFiles) {
        return fail("more than " + std::to_string(kCueMaxFiles) + " FILE lines");
    }
    rest = platform::trimBlanks(rest);
    CueFile file;
    if (rest.starts_with('"')) {
        const auto [name, type] = takeValue(rest);
        file = {std::string(name), std::string(type)};
    } else {
        // A bare name may hold blanks; the type is the last word.
        const auto blank = rest.find_last_of(" \t");
        // A bare my disc.wav WAVE gives the name "my disc.wav" and the type "WAVE"; a single word
        // is all name, with an empty type.
        file.name = std::string(platform::trimBlanks(rest.substr(0, blank)));
        file.type = blank == std::string_view::npos ? "" : std::string(rest.substr(blank + 1));
    }
    if (file.name.empty()) {
        return fail("FILE without a name");
    }
    // A FILE does not close the open track: its following INDEX lines count in the new file, so a
    // track's pregap and start can lie in different files.
    sheet_.files.push_back(std::move(file));
    return std::nullopt;
}

std::optional<Failure> CueReader::track(std::string_view rest) {
    // Must come before the new track is added, as it looks at the last track and at lastIndex_.
    if (auto failure = closeTrack()) {
        return failure;
    }
    if (sheet_.files.empty()) {
        return fail("TRACK before any FILE");
    }
    const auto [numberText, type] = takeValue(rest);
    const auto number = numberOf(numberText, 2);
    // The first track may have any number from 1 to 99, and each later one is one higher. 0 marks
    // that there is no track yet, which no accepted number can be.
    const int expected = sheet_.tracks.empty() ? 0 : sheet_.tracks.back().number + 1;
    if (!number || *number < 1 || *number > kCueMaxTracks ||
        (expected != 0 && *number != expected)) {
        return fail("track number \"" + std::string(numberText) + "\" out of order");
    }
    sheet_.tracks.push_back({.number = *number, .type = std::string(type)});
    trackLine_ = line_;
    lastIndex_ = -1;
    return std::nullopt;
}

std::optional<Failure> CueReader::index(std::string_view rest) {
    if (sheet_.tracks.empty()) {
        return fail("INDEX outside a TRACK");
    }
    const auto [numberText, timeText] = takeValue(rest);
    const auto number = numberOf(numberText, 2);
    // A track's first INDEX is 00 or 01, and each later one is exactly one higher: 00, 01, 02
    // passes, 01, 03 does not.
    const bool next = number && (lastIndex_ < 0 ? *number <= 1 : *number == lastIndex_ + 1);
    if (!next || *number > kMaxIndexNumber) {
        return fail("INDEX \"" + std::string(numberText) + "\" out of order");
    }
    const auto frame = framesOf(timeText);
    if (!frame) {
        return fail("INDEX time \"" + std::string(timeText) + "\" is not mm:ss:ff");
    }
    // The subtraction cannot wrap: a track is open here, and track refuses one before any FILE.
    const CueIndex position{sheet_.files.size() - 1, *frame};
    // Frames are compared within one file only, since a new file counts from its own start. An
    // equal position is refused too, as it would leave a track without samples.
    if (lastPosition_ && lastPosition_->file == position.file &&
        lastPosition_->frame >= position.frame) {
        return fail("INDEX " + std::string(timeText) + " is not after the one before it");
    }
    CueTrack& track = sheet_.tracks.back();
    // Indexes above 01 are checked for order but not stored.
    if (*number == 0) {
        track.pregap = position;
    } else if (*number == 1) {
        track.start = position;
    }
    lastIndex_ = *number;
    lastPosition_ = position;
    return std::nullopt;
}

// As indexes rise by one from 00 or 01, a last index of 1 or more proves that INDEX 01 was there;
// -1 and 0 both mean it was not.
std::optional<Failure> CueReader::closeTrack() {
    if (!sheet_.tracks.empty() && lastIndex_ < 1) {
        return Failure{trackLine_,
                       "track " + std::to_string(sheet_.tracks.back().number) + " has no INDEX 01"};
    }
    return std::nullopt;
}

std::optional<Failure> CueReader::finish() {
    if (sheet_.tracks.empty()) {
        return Failure{0, "no TRACK"};
    }
    return closeTrack();
}

// The sheet as UTF-8, or why not.
std::optional<std::string> sheetText(std::string_view bytes, bool chineseLocale) {
    // The NUL test has to follow the conversion, because plain letters in UTF-16 carry zero bytes
    // of their own.
    auto text = tags::fromUtf16WithBom(std::string(bytes));
    if (!text || text->find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::string_view body(*text);
    // A BOM left in place would stick to the first keyword, and that line would pass as an unknown
    // command.
    if (body.starts_with("\xEF\xBB\xBF")) {
        body.remove_prefix(3);
    }
    return tags::decodeTagText(std::span<const char>(body.data(), body.size()), chineseLocale);
}

CueParse refusal(Failure failure) {
    return {.error = std::move(failure.message), .line = failure.line};
}

}  // namespace

CueParse parseCueSheet(std::string_view bytes, bool chineseLocale) {
    if (bytes.size() > kCueMaxBytes) {
        return refusal({0, "larger than " + std::to_string(kCueMaxBytes) + " bytes"});
    }
    const auto text = sheetText(bytes, chineseLocale);
    if (!text) {
        return refusal({0, "not a text (broken UTF-16 or a NUL byte)"});
    }
    CueReader reader;
    const auto lines = linesOf(*text);
    // Lines are numbered from 1, which leaves 0 for failures of the whole sheet.
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (auto failure = reader.read(lines[at], static_cast<int>(at + 1))) {
            return refusal(std::move(*failure));
        }
    }
    // No TRACK follows the last track to close it, so its INDEX 01 is checked here.
    if (auto failure = reader.finish()) {
        return refusal(std::move(*failure));
    }
    return {.sheet = reader.take()};
}

}  // namespace cue
