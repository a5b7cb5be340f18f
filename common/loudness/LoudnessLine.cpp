/*
 * Writes a measure as one line of space-separated words and reads it back. Writer and parser must
 * keep the same order of fields, as nothing but position tells them apart. The parser takes the
 * words through a cursor, gates the blocks again and refuses a line whose stated loudness
 * disagrees with them.
 */
#include "common/loudness/LoudnessLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace loudness {

namespace {

constexpr std::string_view kWord = "loudness";
constexpr std::string_view kNone = "none";
// What the line's gating and the parser's may differ by: none, as both gate the same doubles.
constexpr double kSameLoudness = 1e-9;

void appendNumber(std::string& line, double value) {
    char text[32];
    // 17 significant digits bring a double back exactly; the longest takes 25 characters with its
    // space, so text never cuts one short.
    const int length = std::snprintf(text, sizeof text, " %.17g", value);
    line.append(text, static_cast<std::size_t>(length));
}

// The line's words, one at a time; each read refuses a missing word.
class Words {
  public:
    explicit Words(std::string_view line) : rest_(line) {}

    std::optional<std::string_view> next() {
        if (rest_.empty()) {
            return std::nullopt;
        }
        const std::size_t end = rest_.find(' ');
        const std::string_view word = rest_.substr(0, end);
        // Exactly one space is skipped, so a doubled space shows up as an empty word on the next
        // call and is refused.
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        if (word.empty()) {
            return std::nullopt;
        }
        return word;
    }

    std::optional<double> number() {
        const auto word = next();
        double value = 0;
        if (!word) {
            return std::nullopt;
        }
        const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
        // The whole word must be used up, so "1.5x" fails; from_chars also accepts "inf" and
        // "nan", hence the finite check.
        if (error != std::errc() || end != word->data() + word->size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }

    std::optional<std::size_t> count() {
        const auto word = next();
        std::size_t value = 0;
        if (!word) {
            return std::nullopt;
        }
        const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
        if (error != std::errc() || end != word->data() + word->size()) {
            return std::nullopt;
        }
        return value;
    }

    bool atEnd() const { return rest_.empty(); }
    std::size_t restSize() const { return rest_.size(); }

  private:
    std::string_view rest_;
};

bool sameLoudness(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) <= kSameLoudness);
}

}  // namespace

std::string loudnessLine(const LoudnessMeasure& measure) {
    std::string line(kWord);
    if (measure.integratedLufs) {
        appendNumber(line, *measure.integratedLufs);
    } else {
        line.append(" ").append(kNone);
    }
    appendNumber(line, measure.truePeak);
    line.append(" ").append(std::to_string(measure.blockEnergies.size()));
    for (const double energy : measure.blockEnergies) {
        appendNumber(line, energy);
    }
    return line;
}

std::optional<LoudnessMeasure> parseLoudnessLine(std::string_view line) {
    Words words(line);
    // After the last word a trailing space would leave the cursor empty, just like a proper end,
    // so it has to be caught here.
    if (line.ends_with(' ') || words.next() != kWord) {
        return std::nullopt;
    }
    std::optional<double> integrated;
    // Looks ahead on a copy, so a word other than "none" is still there for number() to read.
    if (Words ahead = words; ahead.next() == kNone) {
        words = ahead;
    } else if (!(integrated = words.number())) {
        return std::nullopt;
    }
    LoudnessMeasure measure;
    const auto peak = words.number();
    // The rest now starts at the first block: "1 2 3" has 5 characters, so at most (5 + 1) / 2 = 3
    // blocks are believed.
    const auto count = words.count();
    // Each block takes two characters at least, so a count the line cannot hold is refused
    // before anything is reserved for it.
    if (!peak || *peak < 0 || !count || *count > kMaxLineBlocks ||
        *count > (words.restSize() + 1) / 2) {
        return std::nullopt;
    }
    measure.truePeak = *peak;
    measure.blockEnergies.reserve(*count);
    // The same bound gatedLoudness computes, so a block accepted here also passes its absolute
    // gate.
    const double absoluteGate = energyOfLufs(kAbsoluteGateLufs);
    for (std::size_t i = 0; i < *count; ++i) {
        const auto energy = words.number();
        if (!energy || *energy < absoluteGate) {
            return std::nullopt;
        }
        measure.blockEnergies.push_back(*energy);
    }
    measure.integratedLufs = gatedLoudness(measure.blockEnergies);
    // Words left over mean more blocks than the count announced.
    if (!words.atEnd() || !sameLoudness(integrated, measure.integratedLufs)) {
        return std::nullopt;
    }
    // The line's own figure, so a measure reads back as it was written.
    measure.integratedLufs = integrated;
    return measure;
}

}  // namespace loudness
