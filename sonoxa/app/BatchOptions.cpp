/*
 * Turns the arguments of a --convert call into BatchOptions, or into a usage error that says what
 * was wrong. The target is settled first, because the limits of --format-index, --quality and
 * --album depend on it. One pass then sorts the remaining arguments into files, flags and options
 * with a value, stopping at the first fault. Checks that concern the whole command line come after
 * that pass.
 */
#include "sonoxa/app/BatchOptions.h"

#include <charconv>
#include <utility>

#include "sonoxa/convert/AlbumContents.h"
#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/settings/TargetQuality.h"

namespace sonoxa {

// Written by hand: the targets, the ranges (such as 1 to 5 jobs or -70 to -5 LUFS) and the album's
// formats are repeated from the checks below and must be changed along with them.
const char* const kBatchUsage =
    "usage: Sonoxa --convert wav|mp3|ra|wma|dac|flac|alac|opus|vorbis|aac [OPTION...]\n"
    "              FILE|FOLDER...\n"
    "  --format-index N  entry N of the target's format list (default: sonoxa.ini)\n"
    "  --quality Q       on the target's own scale (default: sonoxa.ini): flac compression\n"
    "                    level 0 to 8 (5), opus 6 to 256 kbit/s (128), vorbis quality -1 to 10\n"
    "                    (5), aac 32 to 320 kbit/s (192); mp3 VBR at -V Q, 0 to 9, instead of\n"
    "                    the format's constant bit rate\n"
    "  --out DIR         output folder (default: sonoxa.ini, else \"My Musilc\")\n"
    "  --jobs N          pool workers, 1 to 5 (default: sonoxa.ini)\n"
    "  --existing WHAT   a target that exists: replace it, skip it when it is whole and as\n"
    "                    long as its song, or rename the new one \"name (2).ext\" (default:\n"
    "                    sonoxa.ini, else replace); a report or album over a file likewise\n"
    "  --recursive       take every song below the folders given, keeping their trees\n"
    "  --name PATTERN    name each target from its song's tags, below the output folder:\n"
    "                    {title} {artist} {album} {albumartist} {track} {disc} {date} {genre},\n"
    "                    {stem} (the song's file name without extension) and {folder} (its\n"
    "                    folder below the one given); {track:02} pads a number with zeros,\n"
    "                    {albumartist|artist|Unknown} takes the first that is not empty, the\n"
    "                    last one a text, and / makes folders: \"{artist}/{track:02} {title}\"\n"
    "  --report FILE     write a JSON report of every song at the end (- for standard output)\n"
    "  --quiet           say only what failed\n"
    "  --verify          decode each target to its end before it is kept: one that does not\n"
    "                    decode, is shorter than its song or (wav, flac, alac) holds other\n"
    "                    samples fails, and no file is replaced by it\n"
    "  --replaygain track|album  write ReplayGain 2.0 tags (-18 LUFS; opus: R128 gains) of\n"
    "                    each song, and with album those of its album too: the songs of one\n"
    "                    album tag in one folder, or of one cue sheet\n"
    "  --normalize LUFS  bring each song to that loudness (-70 to -5), by one gain that keeps\n"
    "                    its true peak at -1 dBTP or below, for players that read no tags\n"
    "  --album FILE      pack the converted songs into a self-playing album (wav, mp3, wma\n"
    "                    and dac: the album player plays no other)\n"
    "  exit status: 0 every song converted or skipped, 1 some failed, 2 bad arguments (a\n"
    "  report or album named like a song, a target or each other), 130 stopped\n";

namespace {

// The whole text must be one number that fits an int: "12" and "-1" pass, while "", "12x", "+3"
// and "99999999999" give nothing. Range checks are left to the callers.
std::optional<int> number(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "wav, mp3, ... or aac": the targets --convert takes.
std::string targetChoices() {
    std::string text;
    const auto targets = targetCommands();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == targets.size() ? " or " : ", ");
        text += targets[i].name;
    }
    return text;
}

// The options that take no value.
bool* flagNamed(const std::string& argument, BatchOptions& options) {
    // The pointers lead into the caller's `options`, so setting the returned flag changes them
    // directly.
    const std::pair<const char*, bool*> flags[] = {{"--recursive", &options.recursive},
                                                   {"--quiet", &options.quiet},
                                                   {"--verify", &options.verify}};
    for (const auto& [name, flag] : flags) {
        if (argument == name) {
            return flag;
        }
    }
    return nullptr;
}

// Both ends are allowed. The error text in setLoudness() spells the same numbers out.
constexpr double kQuietestNormalize = -70.0;
constexpr double kLoudestNormalize = -5.0;

std::optional<BatchUsageError> setLoudness(const std::string& argument, const std::string& value,
                                           BatchOptions& options) {
    // The caller passes just two option names, so whatever is not --replaygain is read as
    // --normalize below.
    if (argument == "--replaygain") {
        if (value != "track" && value != "album") {
            return BatchUsageError{"--replaygain takes track or album"};
        }
        options.replayGain = value == "track" ? ReplayGain::Track : ReplayGain::Album;
        return std::nullopt;
    }
    double lufs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), lufs);
    // The comparisons are negated on purpose: from_chars also reads "nan", for which every
    // comparison is false, so a plain test for "below" or "above" would let it through. "-14.5"
    // passes, "-14.5dB" leaves text unread and is refused.
    if (error != std::errc{} || end != value.data() + value.size() ||
        !(lufs >= kQuietestNormalize) || !(lufs <= kLoudestNormalize)) {
        return BatchUsageError{"--normalize takes a loudness of -70 to -5 LUFS"};
    }
    options.normalizeLufs = lufs;
    return std::nullopt;
}

std::optional<BatchUsageError> setQuality(const std::string& value, BatchOptions& options,
                                          const char* targetName) {
    // Handed on even when it holds no number, so qualityFault() words the refusal for that case as
    // well as for a value off the target's scale.
    const auto parsed = number(value);
    if (const auto fault = qualityFault(options.target, parsed)) {
        return BatchUsageError{std::string("--quality for ") + targetName + " " + *fault};
    }
    options.quality = parsed;
    return std::nullopt;
}

}  // namespace

std::optional<std::variant<BatchOptions, BatchUsageError>> parseBatchOptions(
    const std::vector<std::string>& arguments) {
    // Nothing at all is returned only here, meaning that this is no batch call; any later fault
    // gives a BatchUsageError.
    if (arguments.empty() || arguments.front() != "--convert") {
        return std::nullopt;
    }
    if (arguments.size() < 2) {
        return BatchUsageError{"--convert needs a target: " + targetChoices()};
    }
    BatchOptions options;
    // The targets are named by the extensions of their files.
    const TargetCommand* target = nullptr;
    // `target` is used long after this loop, so targetCommands() must hand out a table that stays
    // in place.
    for (const auto& each : targetCommands()) {
        if (arguments[1] == each.name) {
            target = &each;
        }
    }
    if (target == nullptr) {
        return BatchUsageError{"unknown target '" + arguments[1] + "': choose " + targetChoices()};
    }
    options.command = target->command;
    options.target = target->target;
    const auto tableSize = static_cast<int>(formatTable(options.target).size());
    bool filesOnly = false;
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The empty test must come before front(), which needs at least one character; an empty
        // argument is thus taken as a file. A lone "-" is no file here and ends as an unknown
        // option, though --report accepts it as its value.
        if (filesOnly || argument.empty() || argument.front() != '-') {
            options.files.push_back(argument);
            continue;
        }
        // Whatever follows is a file even with a leading dash, as in "-- -intro.wav".
        if (argument == "--") {
            filesOnly = true;
            continue;
        }
        if (bool* flag = flagNamed(argument, options)) {
            *flag = true;
            continue;
        }
        // Checked before the value is fetched, so a misspelled last option is called unknown
        // rather than short of a value. The final else below relies on this list: a new option
        // with a value needs its name here and a branch of its own, or it would be read as --jobs.
        if (argument != "--format-index" && argument != "--out" && argument != "--jobs" &&
            argument != "--album" && argument != "--existing" && argument != "--report" &&
            argument != "--name" && argument != "--quality" && argument != "--replaygain" &&
            argument != "--normalize") {
            return BatchUsageError{"unknown option '" + argument + "'"};
        }
        if (i + 1 == arguments.size()) {
            return BatchUsageError{argument + " needs a value"};
        }
        // The next argument is taken whatever it looks like: "--out --quiet" names a folder
        // "--quiet" and sets no flag. The increment keeps the loop from reading the value again.
        const std::string& value = arguments[++i];
        if (argument == "--out") {
            options.outFolder = value;
            continue;
        }
        if (argument == "--report") {
            options.report = value;
            continue;
        }
        if (argument == "--name") {
            // Gives either a parsed pattern or the text of a fault, so a bad pattern is refused
            // before any song is collected.
            auto pattern = TargetNamePattern::parse(value);
            if (const auto* fault = std::get_if<std::string>(&pattern)) {
                return BatchUsageError{"--name: " + *fault};
            }
            options.name = std::get<TargetNamePattern>(std::move(pattern));
            continue;
        }
        if (argument == "--existing") {
            const std::pair<const char*, ExistingTarget> choices[] = {
                {"replace", ExistingTarget::Replace},
                {"skip", ExistingTarget::Skip},
                {"rename", ExistingTarget::Rename}};
            for (const auto& [name, choice] : choices) {
                if (value == name) {
                    options.existing = choice;
                }
            }
            if (!options.existing) {
                return BatchUsageError{"--existing takes replace, skip or rename"};
            }
            continue;
        }
        if (argument == "--replaygain" || argument == "--normalize") {
            if (auto refusal = setLoudness(argument, value, options)) {
                return refusal;
            }
            continue;
        }
        if (argument == "--quality") {
            if (auto refusal = setQuality(value, options, target->name)) {
                return refusal;
            }
            continue;
        }
        if (argument == "--album") {
            // Can be decided on the spot, because the target always precedes the options.
            if (!albumPlayerPlays(options.target)) {
                return BatchUsageError{std::string("--album: the album player cannot play ") +
                                       target->name + "; it plays wav, mp3, wma and dac"};
            }
            options.album = value;
            continue;
        }
        // --format-index and --jobs are what is left, and both take a whole number.
        const auto parsed = number(value);
        if (argument == "--format-index") {
            // The index counts from 0: a table of four entries allows 0 to 3.
            if (!parsed || *parsed < 0 || *parsed >= tableSize) {
                return BatchUsageError{"--format-index must be 0 to " +
                                       std::to_string(tableSize - 1) + " for " + target->name};
            }
            options.formatIndex = parsed;
        } else {
            if (!parsed || *parsed < 1 || *parsed > 5) {
                return BatchUsageError{"--jobs must be 1 to 5"};
            }
            options.jobs = parsed;
        }
    }
    // Files may stand between the options, so their absence is known only after the pass.
    if (options.files.empty()) {
        return BatchUsageError{"no files to convert"};
    }
    // Refuses both track and album for this target; --normalize remains allowed, as it needs no
    // tags.
    if (options.replayGain && options.target == TargetType::Ra) {
        return BatchUsageError{
            "--replaygain: ra players read no loudness tags; --normalize brings the sound itself "
            "to a loudness"};
    }
    return options;
}

}  // namespace sonoxa
