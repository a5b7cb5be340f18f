/*
 * Builds the batch report as JSON text by plain appending. batchReportJson writes the head fields
 * and then one object per song, each on its own line. Free texts such as paths and reasons pass
 * through jsonString, which quotes and escapes them; numbers and outcome names go in directly, as
 * they hold nothing to escape.
 */
#include "sonoxa/app/BatchReport.h"

#include <cstdio>

#include "common/tags/Utf8Text.h"

namespace sonoxa {

namespace {

const char* outcomeName(SongOutcome outcome) {
    switch (outcome) {
        case SongOutcome::Converted:
            return "converted";
        case SongOutcome::Skipped:
            return "skipped";
        case SongOutcome::Stopped:
            return "stopped";
        case SongOutcome::Failed:
            // Failed shares the return below the switch, which also gives the function a result
            // for a value outside the enum.
            break;
    }
    return "failed";
}

// Fixed to three decimals: 2.5 is written as 2.500.
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const tags::Utf8Sequence one = tags::Utf8SequenceAt(text, at);
        // Length 0 marks a byte that starts no valid sequence. Stepping on by one byte lets
        // decoding pick up again at the next, and keeps the loop from standing still.
        if (one.length == 0) {
            out.append("\\ufffd");
            ++at;
            continue;
        }
        const char c = text[at];
        // Testing a single byte is enough, because every byte of a longer UTF-8 sequence is 0x80
        // or above and cannot match either character.
        if (c == '"' || c == '\\') {
            out.append(1, '\\').append(1, c);
        } else if (one.code < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(one.code));
            out.append(escaped);
        } else {
            out.append(text.substr(at, one.length));
        }
        at += one.length;
    }
    out.append(1, '"');
    return out;
}

std::string batchReportJson(std::string_view target, std::string_view outputFolder, bool stopped,
                            const std::vector<SongRecord>& songs) {
    std::string json = "{\n  \"target\": " + jsonString(target) +
                       ",\n  \"outputFolder\": " + jsonString(outputFolder) +
                       ",\n  \"stopped\": " + (stopped ? "true" : "false") + ",\n  \"songs\": [";
    // Goes before each record and turns into a comma after the first, so no comma trails the last
    // one.
    const char* separator = "\n";
    for (const auto& song : songs) {
        json.append(separator).append("    {\"source\": ").append(jsonString(song.source));
        // A song without a target gets a bare null, which a reader can tell from an empty string.
        json.append(", \"target\": ").append(song.target ? jsonString(*song.target) : "null");
        json.append(", \"outcome\": \"").append(outcomeName(song.outcome)).append("\"");
        json.append(", \"reason\": ").append(jsonString(song.reason));
        json.append(", \"seconds\": ").append(seconds(song.seconds));
        json.append(", \"inputBytes\": ").append(std::to_string(song.inputBytes));
        json.append(", \"outputBytes\": ").append(std::to_string(song.outputBytes)).append("}");
        separator = ",\n";
    }
    json.append(songs.empty() ? "]\n}\n" : "\n  ]\n}\n");
    return json;
}

}  // namespace sonoxa
