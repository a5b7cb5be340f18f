/*
 * Turns the argument list into one of the Command alternatives. The first argument picks the
 * parser, which takes the input file next and then loops over options in any order. Errors are
 * returned as UsageError values rather than thrown, and the first one found ends the parse. A
 * repeated option overwrites the earlier value.
 */
#include "qajtools/cli/CommandLine.h"

#include <charconv>

#include "qajtools/core/StartTime.h"

namespace qaj::cli {

const char* const kUsage =
    "usage: QAJTools --make-clip VIDEO [--start hh:mm:ss] [--margins L,T,R,B] [--mono]\n"
    "                [--color-change] [-o OUT.QAJ]\n"
    "       QAJTools --inspect CLIP.QAJ [--sheet OUT.png] [--mp3 OUT.mp3] [--color-change]\n";

namespace {

// Accepts exactly four numbers in range with single commas between them. "1,2,3,4" passes; "1,
// 2,3,4" fails because from_chars skips no spaces, and "1,2,3,4," fails because the last number
// must end the text.
bool parseMargins(const std::string& text, Margins& margins) {
    int values[4];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        const auto [next, ec] = std::from_chars(at, end, values[i]);
        // The order matters: a failed parse leaves the value unset, so the error is tested before
        // the range, and the end before the comma is read.
        if (ec != std::errc() || !marginInRange(values[i]) ||
            (i < 3 ? (next == end || *next != ',') : next != end)) {
            return false;
        }
        at = next + 1;
    }
    // Assigned only after all four have passed, so a rejected text leaves the margins as they
    // were.
    margins = {values[0], values[1], values[2], values[3]};
    return true;
}

// Walks the arguments after the command word; each option may take the next argument.
class ArgumentWalk {
  public:
    ArgumentWalk(const std::vector<std::string>& args) : args_(args) {}
    bool more() const { return at_ < args_.size(); }
    // Does no bounds check; call it only after more() has returned true.
    const std::string& next() { return args_[at_++]; }
    // Takes the next argument whatever it looks like, so "--start --mono" reads "--mono" as the
    // time.
    std::optional<std::string> value() {
        if (!more()) {
            return std::nullopt;
        }
        return next();
    }

  private:
    // Held by reference, so the list must outlive the walk.
    const std::vector<std::string>& args_;
    // Index 0 is the command word, already handled by parseCommandLine.
    std::size_t at_ = 1;
};

Command parseMakeClip(const std::vector<std::string>& args) {
    MakeClipOptions o;
    ArgumentWalk walk(args);
    // A missing argument and an empty one both become an empty name and give the same error.
    o.video = walk.value().value_or("");
    if (o.video.empty()) {
        return UsageError{"--make-clip needs a video file"};
    }
    while (walk.more()) {
        const std::string option = walk.next();
        if (option == "--mono") {
            o.mono = true;
        } else if (option == "--color-change") {
            o.colorChange = true;
        } else if (option == "--start" || option == "--margins" || option == "-o") {
            const auto value = walk.value();
            if (!value) {
                return UsageError{option + " needs a value"};
            }
            if (option == "-o") {
                o.output = *value;
            } else if (option == "--margins") {
                if (!parseMargins(*value, o.margins)) {
                    return UsageError{"--margins needs four numbers from 0 to 50: L,T,R,B"};
                }
            } else if (correctStartTimeEdit(*value) != *value) {
                // A time is valid when the correction leaves it unchanged; here it is refused, not
                // silently corrected.
                return UsageError{"--start needs a time as hh:mm:ss"};
            } else {
                o.startTime = *value;
            }
        } else {
            return UsageError{"unknown option " + option};
        }
    }
    return o;
}

Command parseInspect(const std::vector<std::string>& args) {
    InspectOptions o;
    ArgumentWalk walk(args);
    o.clip = walk.value().value_or("");
    if (o.clip.empty()) {
        return UsageError{"--inspect needs a clip file"};
    }
    while (walk.more()) {
        const std::string option = walk.next();
        if (option == "--color-change") {
            o.colorChange = true;
        } else if (option == "--sheet" || option == "--mp3") {
            const auto value = walk.value();
            if (!value) {
                return UsageError{option + " needs a file name"};
            }
            (option == "--sheet" ? o.sheet : o.mp3) = *value;
        } else {
            return UsageError{"unknown option " + option};
        }
    }
    return o;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return NoCommand{};
    }
    if (arguments[0] == "--make-clip") {
        return parseMakeClip(arguments);
    }
    if (arguments[0] == "--inspect") {
        return parseInspect(arguments);
    }
    return UsageError{"unknown command " + arguments[0]};
}

}  // namespace qaj::cli
