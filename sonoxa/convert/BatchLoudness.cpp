/*
 * Turns the loudness measured for each converted song into tags in its target. tagBatchLoudness
 * first gives every song an album key when album mode asks for it, then albumLevels pools the
 * measures that share a key into one level, and a last pass writes track and album level together.
 * Keys and songs are matched by index, so both must keep the same order.
 */
#include "sonoxa/convert/BatchLoudness.h"

#include <map>
#include <optional>

#include "common/cue/CueDisc.h"
#include "common/tags/TagEntries.h"
#include "platform/media/MediaTags.h"
#include "sonoxa/songs/LoudnessTags.h"

namespace sonoxa {

namespace {

std::optional<LoudnessLevel> levelOf(const loudness::LoudnessMeasure& measure) {
    if (!measure.integratedLufs) {
        return std::nullopt;
    }
    return LoudnessLevel{*measure.integratedLufs, measure.truePeak};
}

// Each album's level, by its key.
std::map<std::string, LoudnessLevel> albumLevels(std::span<const MeasuredSong> songs,
                                                 const std::vector<std::string>& keys) {
    std::map<std::string, std::vector<loudness::LoudnessMeasure>> albums;
    for (std::size_t at = 0; at < songs.size(); ++at) {
        // Songs with an empty key are left out, or all songs of no album would be measured as one.
        if (!keys[at].empty()) {
            albums[keys[at]].push_back(songs[at].measure);
        }
    }
    std::map<std::string, LoudnessLevel> levels;
    for (const auto& [key, measures] : albums) {
        if (const auto level = levelOf(loudness::albumLoudness(measures))) {
            levels.emplace(key, *level);
        }
    }
    return levels;
}

}  // namespace

std::string albumKeyOf(const MeasuredSong& song) {
    if (const auto track = cue::cueTrackRef(song.source)) {
        // The prefixes keep the two kinds of key apart, and a cue track is grouped by its disc
        // without its target being read.
        return "cue\n" + track->disc.string();
    }
    // The album is read from the target, so the target must already carry its tags here.
    const std::string album =
        tags::songTagsFromEntries(platform::media::readMediaTags(song.target).entries).album;
    if (album.empty()) {
        return {};
    }
    // The source's folder is part of the key: "Hits" in /m/a and "Hits" in /m/b stay two albums.
    return "album\n" + std::filesystem::path(song.source).parent_path().string() + "\n" + album;
}

std::vector<LoudnessTagFailure> tagBatchLoudness(std::span<const MeasuredSong> songs,
                                                 TargetType target, ReplayGain mode) {
    std::vector<LoudnessTagFailure> failures;
    if (mode == ReplayGain::None) {
        return failures;
    }
    // Outside album mode the keys stay empty, so the album map is empty and each lookup below
    // misses.
    std::vector<std::string> keys(songs.size());
    if (mode == ReplayGain::Album) {
        for (std::size_t at = 0; at < songs.size(); ++at) {
            keys[at] = albumKeyOf(songs[at]);
        }
    }
    const auto albums = albumLevels(songs, keys);
    for (std::size_t at = 0; at < songs.size(); ++at) {
        const auto track = levelOf(songs[at].measure);
        // A silent song gets no tags itself, though its measure has already gone into its album's.
        if (!track) {
            continue;
        }
        const auto album = albums.find(keys[at]);
        const auto result =
            writeLoudnessTags(songs[at].target, target, *track,
                              album == albums.end() ? std::nullopt : std::optional(album->second));
        if (result.outcome == LoudnessTagOutcome::Failed) {
            failures.push_back({songs[at].row, result.reason});
        }
    }
    return failures;
}

}  // namespace sonoxa
