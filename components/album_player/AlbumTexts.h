#pragma once

#include <QString>

namespace melbrix {

// What the album player's window says, in the listener's language: an album travels, so its
// player speaks the language of whoever runs it, not the one it was made in.
struct AlbumTexts {
    QString album;  // the title when the album's file name is not known
    QString play;
    QString pause;
    QString stop;
    QString previous;
    QString next;
};

AlbumTexts albumTexts(bool simplifiedChinese);

}  // namespace melbrix
