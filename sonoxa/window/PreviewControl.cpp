/*
 * Drives the preview player over the shown list and keeps three things in step: the playing flag,
 * the pause mark and the play index. Starting a row goes through playRow(), whose callers set the
 * playing flag beforehand; playRow() takes it back when the song cannot start. A pause keeps the
 * song loaded for a later toggle, while Stop() forgets the position and returns the index to 0.
 */
#include "sonoxa/window/PreviewControl.h"

#include <filesystem>
#include <system_error>

#include "sonoxa/skin/SkinButtonSet.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/WindowFlags.h"
#include "sonoxa/window/WindowSeams.h"

namespace sonoxa {

PreviewControl::PreviewControl(SongLists& lists, WindowFlags& flags, PreviewPlayerSeam& player,
                               std::function<void(int)> drawPlayButton,
                               std::function<void()> rewindPositionSlider)
    : lists_(lists),
      flags_(flags),
      player_(player),
      drawPlayButton_(std::move(drawPlayButton)),
      rewindPositionSlider_(std::move(rewindPositionSlider)) {}

bool PreviewControl::playRow(int row) {
    const SongRows& list = lists_.shownList();
    const std::string path = list.songPath(row);
    std::error_code error;
    // Only rows of the song list are looked up on disk; other kinds go straight to the player.
    // With the error code, a failed lookup counts as an absent file instead of throwing.
    const bool present = list.kind() != ListKind::Song ||
                         std::filesystem::exists(std::filesystem::path(path), error);
    if (!present || !player_.PlaySong(path)) {
        flags_.playing.store(false);
        return false;
    }
    return true;
}

bool PreviewControl::playPause() {
    const bool nowPlaying = !flags_.playing.load();
    flags_.playing.store(nowPlaying);
    // Resuming toggles the player and leaves the list, the selection and the play index alone.
    if (nowPlaying && paused_) {
        player_.TogglePause();
        paused_ = false;
        return false;
    }
    if (!nowPlaying) {
        paused_ = true;
        player_.TogglePause();
        return true;
    }
    SongRows& list = lists_.shownList();
    int row = list.firstSelected();
    // With no selection the first row is taken and selected, so the list shows what plays.
    if (row <= 0) {
        row = 0;
        list.setSelected(0, true);
    }
    lists_.PlayIndex = row;
    player_.StopSong();
    // In an empty list row 0 is not below a count of 0, so nothing starts and the flag set above
    // is cleared again.
    if (row < list.rowCount()) {
        playRow(row);
    } else {
        flags_.playing.store(false);
    }
    return true;
}

void PreviewControl::playSelected() {
    const int row = lists_.shownList().firstSelected();
    if (row < 0) {
        return;
    }
    lists_.PlayIndex = row;
    player_.StopSong();
    flags_.playing.store(true);
    if (playRow(row)) {
        drawPlayButton_(ButtonLook::Down);
    }
}

void PreviewControl::Stop() {
    flags_.playing.store(false);
    // Without this the next play command would try to resume the stopped song instead of starting
    // the selected one.
    paused_ = false;
    player_.StopSong();
    lists_.PlayIndex = 0;
    drawPlayButton_(ButtonLook::Normal);
    rewindPositionSlider_();
}

void PreviewControl::PlayPrevious() {
    step(-1);
}

void PreviewControl::PlayNext() {
    step(1);
}

void PreviewControl::step(int direction) {
    flags_.playing.store(true);
    SongRows& list = lists_.shownList();
    const int rows = list.rowCount();
    if (rows == 0) {
        // Nothing left to play (the list was emptied while it played).
        Stop();
        return;
    }
    // A reference, so the assignments below move the shared play index itself.
    int& index = lists_.PlayIndex;
    // Continue play repeats the song at the index, whichever direction was asked for.
    if (flags_.continuePlay.load() && index <= rows - 1 && index >= 0) {
        playRow(index);
        return;
    }
    list.setSelected(index, false);
    // An index left from a longer list starts again at the top.
    if (index < 0 || index >= rows) {
        index = 0;
    } else {
        // Adding the row count keeps the remainder from going negative. With 5 rows, previous from
        // row 0 gives (0 - 1 + 5) % 5 = 4, and next from row 4 gives 10 % 5 = 0.
        index = (index + direction + rows) % rows;
    }
    list.selectAndFocus(index);
    playRow(index);
}

}  // namespace sonoxa
