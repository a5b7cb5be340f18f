#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/cue/CueSheet.h"
#include "common/cue/CueTracks.h"
#include "common/tags/Utf8Text.h"

namespace {

// Every file long enough for the sheet's last index there, at an odd rate so frames do not
// fall on whole samples.
std::vector<cue::CueSource> sourcesFor(const cue::CueSheet& sheet) {
    constexpr int kRate = 32000;
    std::vector<cue::CueSource> sources(sheet.files.size(), {kRate, kRate});
    for (const auto& track : sheet.tracks) {
        for (const auto& index : {track.pregap, std::optional(track.start)}) {
            if (index) {
                auto& samples = sources[index->file].samples;
                samples = std::max(samples, (index->frame + 1) * kRate / 75 + 1);
            }
        }
    }
    return sources;
}

// The spans one after another in each file from its first, and to that file's end.
bool spansCoverFiles(const std::vector<cue::CueSpan>& spans,
                     const std::vector<cue::CueSource>& sources) {
    for (std::size_t at = 0; at < spans.size(); ++at) {
        const auto& span = spans[at];
        const bool lastInFile = at + 1 == spans.size() || spans[at + 1].file != span.file;
        if (span.start > span.end || span.file >= sources.size() ||
            (lastInFile && span.end != sources[span.file].samples) ||
            (!lastInFile && spans[at + 1].start != span.end) ||
            (at > 0 && spans[at - 1].file > span.file) ||
            (at > 0 && spans[at - 1].file != span.file && span.start != 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Any bytes as a cue sheet, in both locales: a sheet read has UTF-8 texts and numbered tracks,
// and its tracks end to end are its files from track 1's start.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool chinese : {false, true}) {
        const auto parse = cue::parseCueSheet(bytes, chinese);
        if (!parse.sheet) {
            continue;
        }
        const auto& sheet = *parse.sheet;
        if (sheet.tracks.empty() || sheet.tracks.size() > cue::kCueMaxTracks ||
            !tags::isValidUtf8(sheet.texts.title) ||
            !tags::isValidUtf8(sheet.tracks[0].texts.title)) {
            __builtin_trap();
        }
        const auto sources = sourcesFor(sheet);
        for (const bool hidden : {false, true}) {
            const auto spans = cue::cueTrackSpans(sheet, sources, hidden);
            if (!spans.error.empty() || spans.spans.size() != sheet.tracks.size() ||
                !spansCoverFiles(spans.spans, sources)) {
                __builtin_trap();
            }
            const auto tags = cue::cueTrackTags(sheet, sheet.tracks.size() - 1);
            if (tags.song.track.empty()) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
