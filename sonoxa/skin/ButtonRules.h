#pragma once

namespace sonoxa {

class SkinHost;

// Output-format codes of a running conversion.
enum OutputFormat : int {
    kFormatMp3 = 2,
    kFormatWav = 3,
    kFormatWma = 4,
    kFormatRa = 5,
    kFormatDac = 6
};

// The main window's state as the button rules read it, taken in one go.
struct ControlState {
    bool playing = false;
    bool continuePlay = false;
    bool soundOn = true;
    bool converting = false;
    bool searching = false;
    int songRows = 0;
    int urlRows = 0;
    bool urlListShowing = false;
    int outputFormat = 0;

    static ControlState query(SkinHost& host);
};

bool IsButtonEnabled(int command, const ControlState& state);
// The toggled state: search running, playing, sound on, continue play on.
bool IsButtonOn(int command, const ControlState& state);
// Every command but the four toggles is momentary.
bool IsMomentary(int command);
// The button that converts to a running conversion's format; 0 for an unknown format.
int conversionButton(int outputFormat);

}  // namespace sonoxa
