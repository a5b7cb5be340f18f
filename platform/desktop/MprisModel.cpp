/*
 * Compares successive snapshots of a player to report changed properties and position jumps, and
 * turns seek, position and volume requests into player calls. Each poll stores the state, position
 * and time it read for the next one to measure against. Seeking is judged by that stored state, so
 * it does nothing until a poll has seen a track with a known length. Each seekTo sets a flag that
 * the next poll reports and clears.
 */
#include "platform/desktop/MprisModel.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

// The heard position moves in steps of what the output writes; less than this is no jump.
constexpr std::int64_t kJumpToleranceMicroseconds = 1'000'000;

// Index and URL alone decide, so a title or length filled in later changes Metadata without making
// it another track. Two absent tracks are not the same, which rules out a jump without a track.
bool sameTrack(const std::optional<MediaTrack>& a, const std::optional<MediaTrack>& b) {
    return a && b && a->index == b->index && a->url == b->url;
}

std::vector<std::string> changedProperties(const PlayerState& before, const PlayerState& after) {
    const struct {
        const char* name;
        bool changed;
    } rules[] = {
        {"PlaybackStatus", before.status != after.status},
        {"Metadata", before.track != after.track},
        {"Volume", before.volume != after.volume},
        {"CanGoNext", before.canGoNext != after.canGoNext},
        {"CanGoPrevious", before.canGoPrevious != after.canGoPrevious},
        {"CanPlay", before.canPlay != after.canPlay},
        {"CanPause", canPause(before) != canPause(after)},
        {"CanSeek", canSeek(before) != canSeek(after)},
    };
    std::vector<std::string> names;
    for (const auto& rule : rules) {
        if (rule.changed) {
            names.emplace_back(rule.name);
        }
    }
    return names;
}

}  // namespace

std::string trackId(int index) {
    std::string path = "/org/qajsuite/track/";
    path.append(std::to_string(index));
    return path;
}

bool canPause(const PlayerState& state) {
    return state.track.has_value();
}

bool canSeek(const PlayerState& state) {
    return state.track && state.track->lengthMicroseconds > 0;
}

std::optional<double> checkedVolume(double volume) {
    if (std::isnan(volume)) {
        return std::nullopt;
    }
    return std::clamp(volume, 0.0, 1.0);
}

MprisModel::MprisModel(MediaPlayerSeam& player) : player_(player) {}

MprisModel::Changes MprisModel::poll(Clock::time_point now) {
    const PlayerState state = player_.state();
    const std::int64_t position = player_.positionMicroseconds();
    Changes changes;
    if (polled_) {
        changes.properties = changedProperties(state_, state);
        if (seekCalled_ || jumped(state, position, now)) {
            changes.seekedTo = position;
        }
    }
    seekCalled_ = false;
    state_ = state;
    position_ = position;
    polledAt_ = now;
    polled_ = true;
    return changes;
}

bool MprisModel::jumped(const PlayerState& now, std::int64_t position, Clock::time_point at) const {
    if (!sameTrack(state_.track, now.track)) {
        return false;
    }
    // Playing at either end counts, since playback may have started or stopped between the polls.
    const bool moving =
        state_.status == PlaybackStatus::Playing || now.status == PlaybackStatus::Playing;
    const auto played =
        moving ? std::chrono::duration_cast<std::chrono::microseconds>(at - polledAt_).count() : 0;
    // From 10 s, polled 2 s later while playing, 9 s to 13 s is no jump, but 8.9 s or 13.1 s is.
    // The lower bound leaves out the elapsed time, so stalled sound is not taken for a jump.
    return position < position_ - kJumpToleranceMicroseconds ||
           position > position_ + played + kJumpToleranceMicroseconds;
}

void MprisModel::seek(std::int64_t offset) {
    if (!canSeek(state_)) {
        return;
    }
    const std::int64_t length = state_.track->lengthMicroseconds;
    // Asked of the player anew, as position_ is as old as the last poll.
    const std::int64_t from = player_.positionMicroseconds();
    // Past the end by any offset, without overflowing on the way.
    if (offset > length - from) {
        // seekCalled_ stays unset, since this asks for another track and not for a place in the
        // current one.
        player_.next();
        return;
    }
    // At 5 s of a 60 s track, -10 s gives 0 and +55 s gives 60 s, while +56 s has already gone to
    // the next track.
    player_.seekTo(offset < -from ? 0 : from + offset);
    seekCalled_ = true;
}

void MprisModel::setPosition(std::string_view track, std::int64_t position) {
    // canSeek comes first because it proves that there is a track to dereference in the tests
    // after it.
    if (!canSeek(state_) || track != trackId(state_.track->index) || position < 0 ||
        position > state_.track->lengthMicroseconds) {
        return;
    }
    player_.seekTo(position);
    seekCalled_ = true;
}

bool MprisModel::setVolume(double volume) {
    const std::optional<double> checked = checkedVolume(volume);
    if (checked) {
        player_.setVolume(*checked);
    }
    return checked.has_value();
}

}  // namespace platform::desktop
