/*
 * Builds a fresh list of descriptions of the skin's buttons and sliders from the skin's records
 * and the window's current state. Names, enabled and checked flags and percentages are computed at
 * the call, so a list does not follow later changes of state. Buttons come first, then sliders,
 * each in record order.
 */
#include "sonoxa/window/AccessibleControls.h"

#include <algorithm>

#include "common/abi/CommandIds.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/window/WindowFlags.h"

namespace sonoxa {

namespace {

AccessibleControl buttonControl(const SkinButton& button, const ControlState& state, int language) {
    AccessibleControl control;
    // Commands that act once per press become push buttons; the others are toggles, whose checked
    // flag carries their state.
    control.role = IsMomentary(button.command) ? AccessibleControl::Role::PushButton
                                               : AccessibleControl::Role::ToggleButton;
    control.command = button.command;
    control.name = buttonTipText(button.command, button.tip, state.playing, language);
    control.box = button.region.boundingRect();
    control.enabled = IsButtonEnabled(button.command, state);
    control.checked = IsButtonOn(button.command, state);
    return control;
}

int thumbPercent(const SkinSlider& slider, const QRect& thumb) {
    // A track without length has no positions to tell apart, and dividing by its travel would
    // fail.
    if (slider.travel() <= 0) {
        return 0;
    }
    // A track starting at 10 with a travel of 200 and a thumb edge at 60 gives 50 * 100 / 200 =
    // 25. Multiplying first keeps the integer division from dropping the fraction too early; the
    // clamp holds a thumb outside its track to 0 or 100.
    const int along = slider.leadingEdge(thumb) - slider.start();
    return std::clamp(along * 100 / slider.travel(), 0, 100);
}

}  // namespace

std::vector<AccessibleControl> accessibleControlsOf(const Skin& skin, const ControlState& state,
                                                    int language) {
    std::vector<AccessibleControl> controls;
    for (const SkinButton& button : skin.buttons().records()) {
        if (!button.region.isEmpty()) {
            controls.push_back(buttonControl(button, state, language));
        }
    }
    const auto& sliders = skin.sliders().records();
    const auto& thumbs = skin.thumbRects();
    // The index pairs a slider with its thumb rectangle, so it advances past sliders without a
    // region too.
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        const SkinSlider& slider = sliders[i];
        if (slider.region.isEmpty()) {
            continue;
        }
        AccessibleControl control;
        control.role = slider.command == cmd::kProgressSlider ? AccessibleControl::Role::ProgressBar
                                                              : AccessibleControl::Role::Slider;
        control.command = slider.command;
        control.name = slider.tip;
        control.box = slider.region.boundingRect();
        // The rules that refuse a press on a slider refuse a reader's moves too.
        control.enabled = IsButtonEnabled(slider.command, state);
        // A slider with no thumb rectangle at its index reads as 0.
        control.percent = i < thumbs.size() ? thumbPercent(slider, thumbs[i]) : 0;
        controls.push_back(control);
    }
    return controls;
}

}  // namespace sonoxa
