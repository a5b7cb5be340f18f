#pragma once

#include <QRect>
#include <string>
#include <vector>

#include "sonoxa/skin/ButtonRules.h"

namespace sonoxa {

class Skin;

// A control the skin paints, as a screen reader is told of it: the buttons and sliders are
// pictures on one surface, with no widgets of their own to speak for them.
struct AccessibleControl {
    enum class Role { PushButton, ToggleButton, Slider, ProgressBar };
    Role role = Role::PushButton;
    int command = 0;
    std::string name;  // the skin's tip, as the window's tip says it
    QRect box;         // window coordinates
    bool enabled = true;
    bool checked = false;
    int percent = 0;  // how far a slider's thumb or the progress bar stands along its track
};

// Every control the skin places (a record with a region), buttons first, in the skin's order.
std::vector<AccessibleControl> accessibleControlsOf(const Skin& skin, const ControlState& state,
                                                    int language);

}  // namespace sonoxa
