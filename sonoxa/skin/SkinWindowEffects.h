#pragma once

namespace sonoxa {

struct SkinCursor;

// What the mouse and keyboard on the skin do to the window itself: the widget carries them
// out, with nothing of the window's logic in between. Every call happens on the window's
// thread.
class SkinWindowEffects {
  public:
    virtual ~SkinWindowEffects() = default;

    virtual void beep() = 0;
    // Holds the mouse for the window while a control is pressed, so the release comes here.
    virtual void captureMouse(bool held) = 0;
    // The press at (x, y) was on no control: the window follows the mouse while it is held.
    virtual void startWindowMove(int x, int y) = 0;
    // Null: the standard arrow.
    virtual void showCursor(const SkinCursor* cursor) = 0;
    // An inactive tip is hidden.
    virtual void setTipActive(bool active) = 0;
    // The tip shows the text of the button now under the mouse.
    virtual void updateTip() = 0;
};

}  // namespace sonoxa
