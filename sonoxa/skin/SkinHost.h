#pragma once

#include <QRect>

namespace sonoxa {

// The loudest a side of the master volume can be: the scale is 0 ... 65535.
inline constexpr int kLoudestVolume = 65535;

struct MasterVolume {
    int left = 0;  // 0 ... kLoudestVolume
    int right = 0;
};

// Kinds of the main window's state queries that the skin asks.
enum MainStateKind : int {
    kStatePlaying = 0,
    kStateContinuePlay = 2,
    kStateSoundOn = 3,
    kStateConverting = 4,
    kStateSongRows = 5,
    kStateUrlRows = 6,
    kStateUrlListShowing = 7,
    kStateSearching = 8,
};
enum ListInfoKind : int { kListSongRows = 2, kListOutputFormat = 3 };

// What the skin needs of the main window and the devices behind it. Every call happens on
// the window's thread; the state queries answer from flags other threads may change.
class SkinHost {
  public:
    virtual ~SkinHost() = default;

    // Copies `box` of the skin's surface onto the window now.
    virtual void showSurface(const QRect& box) = 0;
    // Gives the window this size, keeping its place and its stacking order.
    virtual void resizeWindow(int width, int height) = 0;

    virtual int mainState(int kind) = 0;
    virtual int listInfo(int kind) = 0;

    virtual MasterVolume masterVolume() = 0;
    virtual void setMasterVolume(int left, int right) = 0;
    // The preview player seeks to this percentage of the song (it clamps it to 0 ... 100).
    virtual void seekToPercent(int percent) = 0;
};

}  // namespace sonoxa
