#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>

#include "components/album_player/AlbumTexts.h"

namespace sonoxa {
class PreviewPlayer;
}

namespace melbrix {

class AlbumPlayback;

// The album player's window: the album's name, its songs, play/pause, stop, previous, next and
// the position. GUI thread.
class AlbumWindow : public QWidget {
  public:
    AlbumWindow(const QString& albumName, AlbumPlayback& playback, sonoxa::PreviewPlayer& player,
                AlbumTexts texts = albumTexts(false));

    // A song's end, brought to the GUI thread.
    void songEnded();
    // Shows which song plays and what the play button will do.
    void refresh();
    // Shown, in front of the other windows, with the keyboard.
    void bringToFront();

  private:
    void showPosition();

    AlbumTexts texts_;
    AlbumPlayback& playback_;
    sonoxa::PreviewPlayer& player_;
    QLabel* name_;
    QListWidget* songs_;
    QPushButton* playPause_;
    QPushButton* stop_;
    QPushButton* previous_;
    QPushButton* next_;
    QSlider* position_;
    QTimer timer_;
};

}  // namespace melbrix
