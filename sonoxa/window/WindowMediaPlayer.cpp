/*
 * Translates between the desktop's media controls and the window's preview. Reports are put
 * together afresh at each call from the playing flag, the pause mark, the play index and the
 * mixer, so there is no second play state to keep in step. Play, pause, stop and skipping go back
 * as window commands through steps_, while seeking goes straight to the player.
 */
#include "sonoxa/window/WindowMediaPlayer.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "common/abi/CommandIds.h"
#include "platform/fs/InstalledLayout.h"
#include "sonoxa/settings/AcuAssociation.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/PreviewControl.h"
#include "sonoxa/window/WindowFlags.h"
#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

namespace desktop = platform::desktop;

namespace {

// A double, so that dividing a whole-number level by it gives a fraction instead of 0 or 1.
constexpr double kFullVolume = kLoudestVolume;

bool isFile(const std::string& path) {
    // The error code form does not throw; a path that cannot be examined counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The row's own texts win over the file's tags: they are what the user sees and edits.
void takeRowText(std::string& field, const std::string& rowText) {
    if (!rowText.empty()) {
        field = rowText;
    }
}

}  // namespace

desktop::MprisIdentity windowMprisIdentity() {
    return {
        .busName = "sonoxa",
        .identity = platform::layout::kConverterProgram,
        .desktopEntry = platform::layout::kConverterDesktopEntry,
        .uriSchemes = {"file"},
        .mimeTypes = songMimeTypes(),
    };
}

WindowMediaPlayer::WindowMediaPlayer(const SongLists& lists, const WindowFlags& flags,
                                     const PreviewControl& preview, PreviewPlayerSeam& player,
                                     MixerSeam& mixer, WindowMediaSteps steps)
    : lists_(lists),
      flags_(flags),
      preview_(preview),
      player_(player),
      mixer_(mixer),
      steps_(std::move(steps)) {}

desktop::PlaybackStatus WindowMediaPlayer::status() const {
    // The playing flag is asked first because the pause mark can still be set while a song plays:
    // starting a selected row or stepping to another does not clear it.
    if (flags_.playing.load()) {
        return desktop::PlaybackStatus::Playing;
    }
    return preview_.paused() ? desktop::PlaybackStatus::Paused : desktop::PlaybackStatus::Stopped;
}

std::optional<desktop::MediaTrack> WindowMediaPlayer::currentTrack() {
    const SongRows& list = lists_.shownList();
    const int row = lists_.PlayIndex;
    // The index may lie outside the list now shown, for example after rows were removed, so it is
    // checked before any row is read.
    if (status() == desktop::PlaybackStatus::Stopped || row < 0 || row >= list.rowCount()) {
        return std::nullopt;
    }
    const std::string path = list.songPath(row);
    const bool songs = list.kind() == ListKind::Song;
    desktop::MediaTrack track;
    if (songs && isFile(path)) {
        track = files_.describe(row, path);
    } else {
        // A stream, or a cue sheet's track, which no file holds alone.
        track = {.index = row, .title = path, .url = songs ? desktop::fileUrl(path) : path};
    }
    // Runs after the track is filled, so that a row's text can replace a tag or the path used as a
    // title. The two list kinds keep these texts in different columns.
    takeRowText(track.title, list.text(row, songs ? songcol::kTitle : urlcol::kTitle));
    takeRowText(track.artist, list.text(row, songs ? songcol::kArtist : urlcol::kArtist));
    takeRowText(track.album, list.text(row, songs ? songcol::kAlbum : urlcol::kAlbum));
    return track;
}

desktop::PlayerState WindowMediaPlayer::state() {
    // The louder side stands for the whole volume: 13107 and 6553 are reported as 13107 / 65535 =
    // 0.2. A paused song can be played even with an empty list, because resuming does not consult
    // the list.
    const MasterVolume volume = mixer_.GetMasterVolume();
    const bool hasSongs = lists_.shownList().rowCount() > 0;
    return {
        .status = status(),
        .track = currentTrack(),
        .volume = std::max(volume.left, volume.right) / kFullVolume,
        .canGoNext = hasSongs && steps_.enabled(cmd::kNext),
        .canGoPrevious = hasSongs && steps_.enabled(cmd::kPrevious),
        .canPlay = hasSongs || preview_.paused(),
    };
}

std::int64_t WindowMediaPlayer::positionMicroseconds() {
    const auto track = currentTrack();
    if (!track) {
        return 0;
    }
    return desktop::microsecondsAt(*track, player_.GetPercent());
}

void WindowMediaPlayer::play() {
    // The command is a toggle, so sending it while a song plays would pause it; pause() has the
    // opposite guard.
    if (!flags_.playing.load()) {
        playPause();
    }
}

void WindowMediaPlayer::pause() {
    if (flags_.playing.load()) {
        playPause();
    }
}

void WindowMediaPlayer::playPause() {
    steps_.runCommand(cmd::kPlayPause);
}

void WindowMediaPlayer::stop() {
    steps_.runCommand(cmd::kStop);
}

void WindowMediaPlayer::next() {
    steps_.runCommand(cmd::kNext);
}

void WindowMediaPlayer::previous() {
    steps_.runCommand(cmd::kPrevious);
}

void WindowMediaPlayer::seekTo(std::int64_t microseconds) {
    const auto track = currentTrack();
    // A position becomes a percentage of the length, so a track of unknown or zero length ignores
    // the seek.
    if (track && track->lengthMicroseconds > 0) {
        player_.seekToPercent(desktop::percentAt(*track, microseconds));
    }
}

void WindowMediaPlayer::setVolume(double volume) {
    // Both sides get the same level, which evens out any balance. For 0.5 the product 32767.5 is
    // rounded to 32768.
    const int level = static_cast<int>(std::lround(volume * kFullVolume));
    steps_.setVolume({level, level});
}

void WindowMediaPlayer::raise() {
    steps_.raise();
}

}  // namespace sonoxa
