#include "components/album_player/AlbumMediaPlayer.h"

#include <cmath>

#include "common/playback/PreviewPlayer.h"
#include "components/album_player/AlbumPlayback.h"

namespace melbrix {

namespace desktop = platform::desktop;

namespace {

constexpr double kFullVolume = 65535.0;

}  // namespace

desktop::MprisIdentity albumMprisIdentity(const std::string& albumTitle, int pid) {
    std::string busName = "sonoxa_album.instance";
    busName.append(std::to_string(pid));
    return {.busName = busName, .identity = albumTitle};
}

AlbumMediaPlayer::AlbumMediaPlayer(AlbumPlayback& playback, sonoxa::PreviewPlayer& player,
                                   std::filesystem::path folder, std::string albumTitle,
                                   std::function<void()> changed, std::function<void()> raise)
    : playback_(playback),
      player_(player),
      folder_(std::move(folder)),
      albumTitle_(std::move(albumTitle)),
      changed_(std::move(changed)),
      raise_(std::move(raise)) {}

bool AlbumMediaPlayer::playing() const {
    return playback_.current() >= 0 && !playback_.paused();
}

std::optional<desktop::MediaTrack> AlbumMediaPlayer::currentTrack() {
    const int current = playback_.current();
    if (current < 0) {
        return std::nullopt;
    }
    desktop::MediaTrack track =
        songs_.describe(current, folder_ / playback_.songs()[static_cast<std::size_t>(current)]);
    if (track.album.empty()) {
        track.album = albumTitle_;
    }
    return track;
}

desktop::PlayerState AlbumMediaPlayer::state() {
    const bool hasSongs = !playback_.songs().empty();
    desktop::PlayerState state{
        .status = playback_.current() < 0 ? desktop::PlaybackStatus::Stopped
                  : playback_.paused()    ? desktop::PlaybackStatus::Paused
                                          : desktop::PlaybackStatus::Playing,
        .track = currentTrack(),
        .volume = volume_,
        .canGoNext = hasSongs,
        .canGoPrevious = hasSongs,
        .canPlay = hasSongs,
    };
    return state;
}

std::int64_t AlbumMediaPlayer::positionMicroseconds() {
    const auto track = currentTrack();
    if (!track) {
        return 0;
    }
    return desktop::microsecondsAt(*track, player_.GetPercent());
}

void AlbumMediaPlayer::play() {
    if (!playing()) {
        playPause();
    }
}

void AlbumMediaPlayer::pause() {
    if (playing()) {
        playPause();
    }
}

void AlbumMediaPlayer::playPause() {
    playback_.togglePause();
    changed_();
}

void AlbumMediaPlayer::stop() {
    playback_.stop();
    changed_();
}

void AlbumMediaPlayer::next() {
    playback_.next();
    changed_();
}

void AlbumMediaPlayer::previous() {
    playback_.previous();
    changed_();
}

void AlbumMediaPlayer::seekTo(std::int64_t microseconds) {
    const auto track = currentTrack();
    if (track && track->lengthMicroseconds > 0) {
        player_.SeekPercent(desktop::percentAt(*track, microseconds));
        changed_();
    }
}

void AlbumMediaPlayer::setVolume(double volume) {
    volume_ = volume;
    const auto level = static_cast<std::uint16_t>(std::lround(volume * kFullVolume));
    player_.setOutputVolume(level, level);
}

void AlbumMediaPlayer::raise() {
    raise_();
}

}  // namespace melbrix
