#pragma once

namespace sonoxa {

// What the mouse and keyboard on the skinned window ask of the window's logic: the commands it
// runs. Every call happens on the window's thread.
class SkinInputHost {
  public:
    virtual ~SkinInputHost() = default;

    // Queues the command for the window, as a click does; it runs after the handler returns.
    virtual void postCommand(int command) = 0;
    // The keyboard goes to the shown list, whose first row is selected when none is.
    virtual void focusShownList() = 0;
    // The preview jumps a tenth of the song forward (1) or back (-1).
    virtual void jumpPreview(int tenths) = 0;
};

}  // namespace sonoxa
