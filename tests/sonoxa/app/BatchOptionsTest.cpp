/*
 * Pins down the text going in and out of a batch run: how the command line is parsed, what each
 * refusal says, and how progress and the final report are written. Parsing has three results:
 * nothing when the arguments are not a batch command, a usage error, or the options to run with.
 * Progress is a list of file names with a number each, where 100 means done and 1000 means failed.
 * No case here converts a song.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "common/abi/CommandIds.h"
#include "sonoxa/app/BatchOptions.h"
#include "sonoxa/app/BatchProgressView.h"
#include "sonoxa/app/BatchReport.h"

namespace {

using Arguments = std::vector<std::string>;

// The option order is mixed on purpose of the check: --recursive, --quiet and --verify stand
// before another word and must not swallow it as a value. After "--" even a name that begins with
// dashes is a file.
TEST(BatchOptions, ReadsTargetOptionsAndFiles) {
    const auto parsed = sonoxa::parseBatchOptions({"--convert",   "dac",        "--format-index",
                                                   "7",           "--out",      "o",
                                                   "--jobs",      "2",          "--album",
                                                   "Al",          "--existing", "skip",
                                                   "--recursive", "--report",   "-",
                                                   "--quiet",     "--name",     "{title}",
                                                   "--verify",    "a.mp3",      "--",
                                                   "--odd.wav"});
    ASSERT_TRUE(parsed);
    // The optional says whether this is a batch command at all, and the variant inside it whether
    // the command was accepted. get_if gives null for a usage error, so the assertion below must
    // come before any use of the pointer.
    const auto* options = std::get_if<sonoxa::BatchOptions>(&*parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->command, sonoxa::cmd::kToDac);
    EXPECT_EQ(options->target, sonoxa::TargetType::Dac);
    EXPECT_EQ(options->formatIndex, 7);
    EXPECT_EQ(options->outFolder, "o");
    EXPECT_EQ(options->jobs, 2);
    EXPECT_EQ(options->album, "Al");
    EXPECT_EQ(options->existing, sonoxa::ExistingTarget::Skip);
    EXPECT_TRUE(options->recursive);
    EXPECT_EQ(options->report, "-");
    EXPECT_TRUE(options->quiet);
    EXPECT_TRUE(options->verify);
    EXPECT_TRUE(options->name);
    EXPECT_EQ(options->files, (Arguments{"a.mp3", "--odd.wav"}));
    // A quality that was not given stays empty, which differs from a quality of 0.
    EXPECT_FALSE(options->quality);
    // Without --convert there is no batch and no error either: the result is empty, so the caller
    // can treat the arguments in another way.
    EXPECT_FALSE(sonoxa::parseBatchOptions({}));
    EXPECT_FALSE(sonoxa::parseBatchOptions({"song.acu"}));
}

// Each new target by its name, with a quality at either end of its scale.
TEST(BatchOptions, TakesEachTargetByNameWithItsQuality) {
    // The vorbis row with "-1" also shows that a word beginning with a dash is taken as the value
    // of --quality and not as an option.
    const struct {
        const char* name;
        sonoxa::TargetType target;
        int command;
        const char* quality;
        int expected;
    } cases[] = {
        {"flac", sonoxa::TargetType::Flac, sonoxa::cmd::kToFlac, "0", 0},
        {"flac", sonoxa::TargetType::Flac, sonoxa::cmd::kToFlac, "8", 8},
        {"opus", sonoxa::TargetType::Opus, sonoxa::cmd::kToOpus, "6", 6},
        {"opus", sonoxa::TargetType::Opus, sonoxa::cmd::kToOpus, "256", 256},
        {"vorbis", sonoxa::TargetType::Vorbis, sonoxa::cmd::kToVorbis, "-1", -1},
        {"vorbis", sonoxa::TargetType::Vorbis, sonoxa::cmd::kToVorbis, "10", 10},
        {"aac", sonoxa::TargetType::Aac, sonoxa::cmd::kToAac, "32", 32},
        {"aac", sonoxa::TargetType::Aac, sonoxa::cmd::kToAac, "320", 320},
        {"mp3", sonoxa::TargetType::Mp3, sonoxa::cmd::kToMp3, "0", 0},
        {"mp3", sonoxa::TargetType::Mp3, sonoxa::cmd::kToMp3, "9", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.quality);
        const auto parsed =
            sonoxa::parseBatchOptions({"--convert", c.name, "--quality", c.quality, "a"});
        ASSERT_TRUE(parsed);
        const auto* options = std::get_if<sonoxa::BatchOptions>(&*parsed);
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->target, c.target);
        EXPECT_EQ(options->command, c.command);
        // An optional is compared with a plain number here, so a quality that was dropped fails
        // the check, even where 0 is expected.
        EXPECT_EQ(options->quality, c.expected);
    }
    // Alac has no quality scale and refuses --quality, so it is checked apart from the table, with
    // a format index instead.
    const auto alac = sonoxa::parseBatchOptions({"--convert", "alac", "--format-index", "1", "a"});
    ASSERT_TRUE(alac && std::holds_alternative<sonoxa::BatchOptions>(*alac));
    EXPECT_EQ(std::get<sonoxa::BatchOptions>(*alac).target, sonoxa::TargetType::Alac);
    EXPECT_FALSE(std::get<sonoxa::BatchOptions>(*alac).verify);
}

// Each row must give a usage error with exactly this message. The numbers lie just outside the
// ranges: 24 where mp3 ends at 23, 5 and 257 around opus's 6 to 256. "2x" and "5.5" show that a
// number with anything left over is refused and not cut short. In "{track:x}" the colon is the
// seventh character, counted from one.
TEST(BatchOptions, RefusesWhatCannotRun) {
    const struct {
        Arguments arguments;
        const char* message;
    } cases[] = {
        {{"--convert"},
         "--convert needs a target: wav, mp3, ra, wma, dac, flac, alac, opus, vorbis or aac"},
        {{"--convert", "ogg", "a"},
         "unknown target 'ogg': choose wav, mp3, ra, wma, dac, flac, alac, opus, vorbis or aac"},
        {{"--convert", "m4a", "a"},
         "unknown target 'm4a': choose wav, mp3, ra, wma, dac, flac, alac, opus, vorbis or aac"},
        {{"--convert", "mp3"}, "no files to convert"},
        {{"--convert", "mp3", "--format-index", "24", "a"},
         "--format-index must be 0 to 23 for mp3"},
        {{"--convert", "dac", "--format-index", "-1", "a"},
         "--format-index must be 0 to 7 for dac"},
        {{"--convert", "wav", "--jobs", "6", "a"}, "--jobs must be 1 to 5"},
        {{"--convert", "wav", "--jobs", "2x", "a"}, "--jobs must be 1 to 5"},
        {{"--convert", "wav", "a", "--out"}, "--out needs a value"},
        {{"--convert", "wav", "a", "--album"}, "--album needs a value"},
        {{"--convert", "ra", "--album", "x", "a"},
         "--album: the album player cannot play ra; it plays wav, mp3, wma and dac"},
        {{"--convert", "opus", "--album", "x", "a"},
         "--album: the album player cannot play opus; it plays wav, mp3, wma and dac"},
        {{"--convert", "flac", "--quality", "9", "a"},
         "--quality for flac is the compression level, 0 to 8"},
        {{"--convert", "flac", "--quality", "-1", "a"},
         "--quality for flac is the compression level, 0 to 8"},
        {{"--convert", "opus", "--quality", "5", "a"},
         "--quality for opus is the bit rate in kbit/s, 6 to 256"},
        {{"--convert", "opus", "--quality", "257", "a"},
         "--quality for opus is the bit rate in kbit/s, 6 to 256"},
        {{"--convert", "aac", "--quality", "31", "a"},
         "--quality for aac is the bit rate in kbit/s, 32 to 320"},
        {{"--convert", "aac", "--quality", "321", "a"},
         "--quality for aac is the bit rate in kbit/s, 32 to 320"},
        {{"--convert", "vorbis", "--quality", "-2", "a"},
         "--quality for vorbis is the Vorbis quality, -1 to 10"},
        {{"--convert", "vorbis", "--quality", "5.5", "a"},
         "--quality for vorbis is the Vorbis quality, -1 to 10"},
        {{"--convert", "mp3", "--quality", "10", "a"},
         "--quality for mp3 is the VBR quality (-V), 0 to 9"},
        {{"--convert", "alac", "--quality", "5", "a"},
         "--quality for alac is not taken: the target has no quality scale"},
        {{"--convert", "wav", "--quality", "5", "a"},
         "--quality for wav is not taken: the target has no quality scale"},
        {{"--convert", "flac", "--format-index", "3", "a"},
         "--format-index must be 0 to 2 for flac"},
        {{"--convert", "wav", "--fast", "a"}, "unknown option '--fast'"},
        {{"--convert", "wav", "--existing", "keep", "a"},
         "--existing takes replace, skip or rename"},
        {{"--convert", "wav", "a", "--report"}, "--report needs a value"},
        {{"--convert", "wav", "a", "--name"}, "--name needs a value"},
        {{"--convert", "wav", "--name", "{track:x}", "a"},
         "--name: bad padding ':x' at character 7: give a width of 1 to 32, as in {track:02}"},
    };
    for (const auto& c : cases) {
        const auto parsed = sonoxa::parseBatchOptions(c.arguments);
        // A refused command is still a batch command, so the result must not be empty.
        ASSERT_TRUE(parsed);
        const auto* error = std::get_if<sonoxa::BatchUsageError>(&*parsed);
        ASSERT_NE(error, nullptr) << c.message;
        EXPECT_EQ(error->message, c.message);
    }
}

// Bars have 20 cells and fractions are cut: 57 % is 11.4 cells and fills 11. A value of 1 shows as
// 0 %. In the batch line a failed file counts as finished, so 100, 100 and 50 with next to nothing
// for the last, over four files, give 62 % and 12 cells, and "2 of 4" includes the failed one.
TEST(BatchProgressView, LinesShowPercentOutcomeAndBatchShare) {
    EXPECT_EQ(sonoxa::fileProgressLine({"a.mp3", 1}), "[--------------------]   0% a.mp3");
    EXPECT_EQ(sonoxa::fileProgressLine({"a.mp3", 57}), "[###########---------]  57% a.mp3");
    EXPECT_EQ(sonoxa::fileProgressLine({"a.mp3", 100}), "  done a.mp3");
    EXPECT_EQ(sonoxa::fileProgressLine({"a.mp3", 1000}), "failed a.mp3");
    EXPECT_EQ(sonoxa::batchProgressLine({{"a", 100}, {"b", 1000}, {"c", 50}, {"d", 1}}),
              "[############--------]  62% batch: 2 of 4 files, 1 failed");
}

// In a log, running percentages are left out and each outcome is written when it first appears,
// though later calls pass it again. By the time of finish both outcomes are out, so it adds only
// the batch line.
TEST(BatchProgressView, LogGetsEachOutcomeOnceAndTerminalRedrawsBars) {
    std::ostringstream log;
    sonoxa::BatchProgressView logView(log, false);
    logView.show({{"a", 40}, {"b", 1}});
    logView.show({{"a", 100}, {"b", 30}});
    logView.show({{"a", 100}, {"b", 1000}});
    logView.finish({{"a", 100}, {"b", 1000}});
    EXPECT_EQ(log.str(),
              "  done a\nfailed b\n[####################] 100% batch: 2 of 2 files, 1 failed\n");

    std::ostringstream terminal;
    sonoxa::BatchProgressView terminalView(terminal, true);
    terminalView.show({{"a", 40}});
    terminalView.show({{"a", 100}});
    // The second drawing first moves up two lines, one for the file's bar and one for the batch
    // line, returns to the first column and clears to the end of the screen. The finished file
    // then leaves a plain line where its bar was.
    EXPECT_EQ(terminal.str(),
              "[########------------]  40% a\n"
              "[########------------]  40% batch: 0 of 1 files\n"
              "\033[2A\r\033[J  done a\n"
              "[####################] 100% batch: 1 of 1 files\n");
}

}  // namespace

// Tries all four pairs of terminal and colour; only both together may give colour. Here finish is
// called with no show before it, so it has to write the outcomes itself.
TEST(BatchProgressView, OutcomesAreColouredOnlyOnATerminalThatAllowsIt) {
    const std::vector<sonoxa::FileProgress> files = {{"a", 100}, {"b", 1000}};
    for (const bool terminal : {false, true}) {
        for (const bool colour : {false, true}) {
            std::ostringstream out;
            sonoxa::BatchProgressView(out, terminal, colour).finish(files);
            // Green for done and red for failed, and the colour must be reset before the file
            // name. Both lines have to match to count as coloured.
            const bool coloured =
                out.str().find("\033[32m  done\033[0m a\n") != std::string::npos &&
                out.str().find("\033[31mfailed\033[0m b\n") != std::string::npos;
            EXPECT_EQ(coloured, terminal && colour) << terminal << colour << out.str();
            // Looks for the start of a colour code in the 30s, so that one stray colour is noticed
            // in the plain cases as well. The cursor codes of a terminal do not match it.
            EXPECT_EQ(out.str().find("\033[3") != std::string::npos, terminal && colour);
        }
    }
}

TEST(BatchReport, TextsAreEscapedAndStrayBytesMarked) {
    EXPECT_EQ(sonoxa::jsonString("a\"b\\c\n\x01夜\xFF"), "\"a\\\"b\\\\c\\u000a\\u0001夜\\ufffd\"");
    // The song has no target path, as a failed one may not, and that must come out as a bare null
    // and not as an empty string.
    const std::string json = sonoxa::batchReportJson(
        "mp3", "/out", false,
        {{"/in/a.wav", std::nullopt, sonoxa::SongOutcome::Failed, "no such file", 0, 0, 0}});
    // Compares only the end of the song's entry, with seconds to three decimals, and leaves the
    // layout around it free.
    EXPECT_NE(json.find("\"target\": null, \"outcome\": \"failed\", \"reason\": \"no such file\", "
                        "\"seconds\": 0.000, \"inputBytes\": 0, \"outputBytes\": 0}"),
              std::string::npos)
        << json;
}
