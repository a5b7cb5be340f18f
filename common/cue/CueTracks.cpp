/*
 * Turns a parsed sheet into what cutting and tagging its tracks need. cueTrackSpans checks the
 * given sources against the sheet's files, then takes the tracks in order, checking a track's
 * indexes before working out its sample range; one failure discards all spans. cueTrackTags is
 * independent of it and merges a track's texts with the disc's. Both are pure functions of their
 * arguments.
 */
#include "common/cue/CueTracks.h"

#include <optional>

namespace cue {

namespace {

// Rates beyond any audio format's would overflow frame × rate.
constexpr int kMaxSampleRate = 10'000'000;

// Exact in integers, so tracks cut at the same sample however long the image.
std::int64_t sampleOf(std::int64_t frame, const CueSource& source) {
    // Multiplying first keeps the precision: frame 15415 at 44100 Hz is sample 9064020. Where 75
    // does not divide the rate the result rounds down, so frame 1 at 32000 Hz is sample 426.
    return frame * source.sampleRate / kCueFramesPerSecond;
}

std::optional<std::string> sourcesError(const CueSheet& sheet, std::span<const CueSource> sources) {
    if (sources.size() != sheet.files.size()) {
        return "the sheet names " + std::to_string(sheet.files.size()) + " files, " +
               std::to_string(sources.size()) + " were given";
    }
    for (std::size_t file = 0; file < sources.size(); ++file) {
        const CueSource& source = sources[file];
        // A length of 0 passes here, but a track with an index in that file is then refused by
        // indexError.
        if (source.samples < 0 || source.sampleRate <= 0 || source.sampleRate > kMaxSampleRate) {
            return "FILE \"" + sheet.files[file].name + "\" has no usable length or rate";
        }
    }
    return std::nullopt;
}

// An index at or past its file's end would make a track of nothing or of what is not there.
std::optional<std::string> indexError(const CueSheet& sheet, std::span<const CueSource> sources,
                                      const CueTrack& track) {
    // The pregap can lie in another file than the start, so each index is measured with its own
    // file's rate and length. Indexing sources relies on sourcesError having matched the counts.
    for (const auto& index : {track.pregap, std::optional<CueIndex>(track.start)}) {
        if (index && sampleOf(index->frame, sources[index->file]) >= sources[index->file].samples) {
            return "track " + std::to_string(track.number) +
                   " has an INDEX past the end of FILE \"" + sheet.files[index->file].name + "\"";
        }
    }
    return std::nullopt;
}

CueSpan spanOf(const CueSheet& sheet, std::span<const CueSource> sources, std::size_t at,
               bool keepHiddenPregap) {
    const CueTrack& track = sheet.tracks[at];
    const std::size_t file = track.start.file;
    // Files are compared by INDEX 01 alone; a pregap left in the previous file does not count.
    const bool firstOfLaterFile = at > 0 && sheet.tracks[at - 1].start.file != file;
    const bool fromFileStart = firstOfLaterFile || (at == 0 && keepHiddenPregap);
    // With starts at samples 0 and 9064020 in one file, the first track is [0, 9064020) and the
    // second begins at 9064020, with no gap or overlap.
    const bool nextHere = at + 1 < sheet.tracks.size() && sheet.tracks[at + 1].start.file == file;
    return {.file = file,
            .start = fromFileStart ? 0 : sampleOf(track.start.frame, sources[file]),
            .end = nextHere ? sampleOf(sheet.tracks[at + 1].start.frame, sources[file])
                            : sources[file].samples};
}

// Returns one of its arguments by reference, so both must outlive the use of the result.
const std::string& ownOrDisc(const std::string& own, const std::string& disc) {
    return own.empty() ? disc : own;
}

}  // namespace

CueSpans cueTrackSpans(const CueSheet& sheet, std::span<const CueSource> sources,
                       bool keepHiddenPregap) {
    if (auto error = sourcesError(sheet, sources)) {
        return {.error = std::move(*error)};
    }
    CueSpans result;
    for (std::size_t at = 0; at < sheet.tracks.size(); ++at) {
        // spanOf also reads the next track's start, which is not checked yet; if that is bad, the
        // next turn refuses the sheet and drops the spans made so far.
        if (auto error = indexError(sheet, sources, sheet.tracks[at])) {
            return {.error = std::move(*error)};
        }
        result.spans.push_back(spanOf(sheet, sources, at, keepHiddenPregap));
    }
    return result;
}

CueTrackTags cueTrackTags(const CueSheet& sheet, std::size_t track) {
    // at throws for a track out of range, which also keeps an empty sheet from reaching back()
    // below.
    const CueTrack& own = sheet.tracks.at(track);
    CueTrackTags result;
    result.song.title = own.texts.title;
    result.song.artist = ownOrDisc(own.texts.performer, sheet.texts.performer);
    result.song.album = sheet.texts.title;
    result.song.albumArtist = sheet.texts.performer;
    // The total is the last track's number, not the count: a sheet of tracks 5 to 9 gives "5/9"
    // for its first.
    result.song.track =
        std::to_string(own.number) + "/" + std::to_string(sheet.tracks.back().number);
    result.song.date = sheet.date;
    result.song.genre = sheet.genre;
    result.composer = ownOrDisc(own.texts.songwriter, sheet.texts.songwriter);
    result.isrc = own.isrc;
    result.catalog = sheet.catalog;
    return result;
}

}  // namespace cue
