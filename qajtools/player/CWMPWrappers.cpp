/*
 * Forwards the calls of the small control objects to the player's playback. They hold nothing but
 * a pointer to the player, which must outlive them, so any number of them see the same state.
 */
#include "qajtools/player/CWMPPlayer4.h"
#include "qajtools/player/MediaPlayback.h"
#include "qajtools/player/TimeText.h"

namespace qaj {

void CWMPControls::play() {
    player_->playback_->play();
}

void CWMPControls::stop() {
    player_->playback_->stop();
    // Stopping drops the picture, so the view is repainted without waiting for the next timer
    // tick.
    player_->update();
}

void CWMPControls::pause() {
    player_->playback_->pause();
}

double CWMPControls::GetCurrentPosition() {
    return player_->playback_->position();
}

void CWMPControls::SetCurrentPosition(double seconds) {
    player_->playback_->seek(seconds);
}

QString CWMPControls::GetCurrentPositionString() {
    const MediaPlayback& playback = *player_->playback_;
    return playback.started() ? timeText(playback.position()) : QString();
}

double CWMPMedia::GetDuration() {
    return player_->playback_->duration();
}

QString CWMPMedia::GetDurationString() {
    const double duration = player_->playback_->duration();
    return duration > 0.0 ? timeText(duration) : QString();
}

void CWMPPlaylist::clear() {
    player_->close();
}

}  // namespace qaj
