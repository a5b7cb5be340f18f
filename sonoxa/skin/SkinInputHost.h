#pragma once

namespace sonoxa {

struct SkinCursor;

// What the mouse and keyboard on the skinned window ask of the window, besides drawing.
// Every call happens on the window's thread.
class SkinInputHost {
  public:
    virtual ~SkinInputHost() = default;

    // Queues the command for the window, as a click does; it runs after the handler returns.
    virtual void postCommand(int command) = 0;
    virtual void beep() = 0;
    // Holds the mouse for the window while a control is pressed, so the release comes here.
    virtual void captureMouse(bool held) = 0;
    // The press at (x, y) was on no control: the window follows the mouse while it is held.
    virtual void startWindowMove(int x, int y) = 0;
    // Null: the standard arrow.
    virtual void showCursor(const SkinCursor* cursor) = 0;
    virtual void setTipActive(bool active) = 0;
    // The tip shows the text of the button now under the mouse.
    virtual void updateTip() = 0;
    // The keyboard goes to the shown list, whose first row is selected when none is.
    virtual void focusShownList() = 0;
    // The preview jumps a tenth of the song forward (1) or back (-1).
    virtual void jumpPreview(int tenths) = 0;
};

}  // namespace sonoxa
