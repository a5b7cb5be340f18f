#include "sonoxa/skin/SkinInput.h"

#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinInputHost.h"

namespace sonoxa {

namespace {

constexpr int kFirstSlider = cmd::kPositionSlider;
// The hover highlight and tips answer up to the commands after the walked ones.
constexpr int kLastHoverable = 50073;

bool walked(int command) {
    return command >= cmd::kFirstWalkedButton && command <= cmd::kLastWalkedButton;
}

}  // namespace

// The set's current index can lag behind its hit test (the last hit keeps answering) and the
// keyboard moves it, so the command decides.
int SkinInput::indexOf(int command) const {
    return skin_.buttons().indexOf(command);
}

// Points into the button records, so it holds only until the set is reset. An index out of range
// gives null, which the host shows as the standard arrow.
const SkinCursor* SkinInput::cursorOf(int index) const {
    const auto& records = skin_.buttons().records();
    return index >= 0 && index < static_cast<int>(records.size())
               ? &records[static_cast<std::size_t>(index)].cursor
               : nullptr;
}

// Common start of button and slider presses. The captured flag also keeps ShowVolumeOnSlider from
// moving the thumb under the mouse until the release clears it.
void SkinInput::beginPress(int command, const SkinCursor* cursor) {
    host_.setTipActive(false);
    host_.captureMouse(true);
    skin_.press().captured = true;
    pressedCommand_ = command;
    host_.showCursor(cursor);
}

// Continue play keeps its button lit while the mouse passes.
void SkinInput::relight(int index) {
    draw(index, ButtonLook::Normal);
    draw(index, ButtonLook::Over);
}

int SkinInput::commandAt(int index) const {
    const auto& records = skin_.buttons().records();
    return index >= 0 && index < static_cast<int>(records.size())
               ? records[static_cast<std::size_t>(index)].command
               : 0;
}

int SkinInput::restingLook(int index) const {
    return skin_.buttons().IsButtonOn(commandAt(index)) ? ButtonLook::Down : ButtonLook::Normal;
}

void SkinInput::draw(int index, int look) {
    skin_.buttons().DrawButton(index, look, true);
}

// A running conversion keeps its format button highlighted.
bool SkinInput::staysOver(int index) const {
    const int command = commandAt(index);
    return skin_.host().mainState(kStateConverting) != 0 && command >= cmd::kToWav &&
           command <= cmd::kToDac;
}

// Buttons are asked first, then sliders, and a press on neither moves the window. A disabled
// button beeps and a disabled slider does nothing; neither starts a press, so the release that
// follows finds no command.
void SkinInput::OnSkinMouseDown(int x, int y) {
    SkinButtonSet& buttons = skin_.buttons();
    const int command = buttons.HitTestButtons(x, y);
    if (command != 0 && command < kFirstSlider) {
        if (!buttons.IsButtonEnabled(command)) {
            host_.beep();
            return;
        }
        pressedIndex_ = indexOf(command);
        beginPress(command, cursorOf(pressedIndex_));
        // The look shown is the one the click would lead to: a toggle that is on is drawn
        // released, any other button down.
        draw(pressedIndex_, buttons.IsButtonOn(command) ? ButtonLook::Normal : ButtonLook::Down);
        return;
    }
    // This hit test also stores lastSliderHit, which pressSlider uses to pick the cursor, so it
    // must come before that call.
    const int slider = skin_.sliders().HitTestSliders(x, y);
    if (slider == 0) {
        host_.startWindowMove(x, y);
    } else if (buttons.IsButtonEnabled(slider)) {
        pressSlider(slider, x, y);
    }
}

void SkinInput::pressSlider(int command, int x, int y) {
    SkinSliderSet& sliders = skin_.sliders();
    SkinPress& press = skin_.press();
    beginPress(command, &sliders.records()[static_cast<std::size_t>(press.lastSliderHit)].cursor);
    // The anchor is the mouse place that belongs to the thumb's present position. DragSlider moves
    // the thumb by the distance from it.
    press.dragAnchorX = x;
    press.dragAnchorY = y;
    const int index = sliders.FindSlider(command);
    if (index < 0) {
        return;
    }
    const SkinSlider& slider = sliders.records()[static_cast<std::size_t>(index)];
    const int leading = slider.leadingEdge(skin_.thumbRects()[static_cast<std::size_t>(index)]);
    const int trailing = leading + slider.thumbExtent();
    const int along = slider.horizontal ? x : y;
    if (along >= leading && along <= trailing) {
        return;  // on the thumb: the drag starts from here
    }
    // Elsewhere on the track the thumb jumps to centre on the press.
    (slider.horizontal ? press.dragAnchorX : press.dragAnchorY) = (leading + trailing) / 2;
    // With the thumb at 100 to 120 the anchor becomes 110. A press at 150 then moves the leading
    // edge to 100 + 150 - 110 = 140, which puts the thumb's middle under the mouse.
    const int offset = sliders.DragSlider(along, command);
    if (command == cmd::kVolumeSlider) {
        sliders.ApplyVolumeFromSlider();
    } else if (command == cmd::kPositionSlider) {
        sliders.SeekFromSlider(offset);
    }
}

void SkinInput::OnSkinMouseMove(int x, int y) {
    if (pressedCommand_ >= kFirstSlider) {
        SkinSliderSet& sliders = skin_.sliders();
        const int index = sliders.FindSlider(pressedCommand_);
        if (index >= 0) {
            const bool horizontal = sliders.records()[static_cast<std::size_t>(index)].horizontal;
            sliders.DragSlider(horizontal ? x : y, pressedCommand_);
            if (pressedCommand_ == cmd::kVolumeSlider) {
                sliders.ApplyVolumeFromSlider();
            }
        }
        return;
    }
    SkinButtonSet& buttons = skin_.buttons();
    const int command = buttons.HitTestButtons(x, y);
    const int current = indexOf(command);
    if (command < cmd::kFirstWalkedButton || command > kLastHoverable) {
        tipIndex_ = -1;
        host_.showCursor(nullptr);
        host_.setTipActive(false);
        if (hoverIndex_ >= 0 && !staysOver(hoverIndex_)) {
            draw(hoverIndex_, restingLook(hoverIndex_));
            hoverIndex_ = -1;
        }
        if (pressedIndex_ != -1) {
            draw(pressedIndex_, restingLook(pressedIndex_));  // released here, it will not fire
        }
    } else {
        if (tipIndex_ != current) {
            host_.setTipActive(true);
            host_.updateTip();
            tipIndex_ = current;
        }
        if (hoverIndex_ >= 0 && !staysOver(hoverIndex_)) {
            draw(hoverIndex_, restingLook(hoverIndex_));
        }
        if (!buttons.IsButtonEnabled(command)) {
            return;
        }
        host_.showCursor(cursorOf(current));
        if (pressedCommand_ == 0 && !buttons.IsButtonOn(command)) {
            draw(current, ButtonLook::Over);
            hoverIndex_ = current;
        }
        // A press previews its release: the pressed button looks as it will, a toggle that is
        // on pops out.
        if (pressedIndex_ != -1 && current == pressedIndex_) {
            draw(pressedIndex_, buttons.IsButtonOn(commandAt(pressedIndex_)) ? ButtonLook::Normal
                                                                             : ButtonLook::Down);
        } else if (pressedIndex_ != -1) {
            draw(current, restingLook(current));
        }
    }
    if (skin_.host().mainState(kStateContinuePlay) != 0) {
        relight(indexOf(cmd::kContinuePlay));
    }
    // The play button shows what the player does (pause while it plays), whatever the mouse
    // passed over; only a press on it previews its release.
    const int play = indexOf(cmd::kPlayPause);
    if (skin_.host().mainState(kStatePlaying) != 0 && play != pressedIndex_) {
        draw(play, ButtonLook::Down);
    }
}

// Ends the press: capture and tip go first, even when no command was pressed, then the command or
// the seek, and the pressed state last.
void SkinInput::OnSkinMouseUp(int x, int y) {
    if (skin_.press().captured) {
        host_.captureMouse(false);
        skin_.press().captured = false;
    }
    host_.setTipActive(false);
    if (pressedCommand_ == 0) {
        return;
    }
    SkinButtonSet& buttons = skin_.buttons();
    const int command = buttons.HitTestButtons(x, y);
    if (command != 0 && command < kFirstSlider) {
        host_.showCursor(cursorOf(indexOf(command)));
    }
    // Sliding off and letting go over another button posts nothing.
    if (pressedCommand_ < kFirstSlider && command == pressedCommand_) {
        host_.postCommand(command);
    }
    if (pressedCommand_ == cmd::kPositionSlider) {
        // Moving the thumb did not seek: the song follows where it is let go.
        SkinSliderSet& sliders = skin_.sliders();
        const int index = sliders.FindSlider(cmd::kPositionSlider);
        if (index >= 0) {
            // The thumb is already in place; it is drawn again for the returned offset from the
            // start of the track, which the seek needs.
            const int offset =
                sliders.DrawThumb(skin_.thumbRects()[static_cast<std::size_t>(index)], index, true);
            sliders.SeekFromSlider(offset);
        }
    } else if (IsMomentary(pressedCommand_) && pressedIndex_ >= 0) {
        // A toggle is redrawn by the refresh after its command.
        draw(pressedIndex_, ButtonLook::Normal);
    }
    // Cleared only now, because the branches above still read both.
    pressedCommand_ = 0;
    pressedIndex_ = -1;
}

// Moves the selection one step through the walked commands, wrapping at both ends and passing over
// those that selectable refuses.
void SkinInput::selectKeyboardCommand(int step) {
    const int old = keyboardCommand_;
    if (old != kNoKeyboardCommand) {
        previousKeyboardCommand_ = old;
    }
    const int span = cmd::kLastWalkedButton - cmd::kFirstWalkedButton + 1;
    const auto advance = [&](int command) {
        // From kNoKeyboardCommand, which lies just before the range, the first step forward lands
        // on the first button and the first step back on the last.
        if (!walked(command)) {
            return step > 0 ? cmd::kFirstWalkedButton : cmd::kLastWalkedButton;
        }
        // Adding span keeps the left side of % from going negative. With a span of 5, a step of -1
        // from the first button gives (0 - 1 + 5) % 5 = 4, the last one.
        return cmd::kFirstWalkedButton + (command - cmd::kFirstWalkedButton + step + span) % span;
    };
    int command = advance(old);
    // Help is enabled in every state, so the walk ends; the bound only guards a broken rule.
    for (int tries = 0; tries < span && !selectable(command); ++tries) {
        command = advance(command);
    }
    keyboardCommand_ = command;
    // The old button is drawn before the new one, so when the walk comes back to the same button
    // its highlight remains.
    draw(indexOf(previousKeyboardCommand_), ButtonLook::Normal);
    keyboardMode_ = true;
    const int index = indexOf(command);
    skin_.buttons().setCurrentIndex(index);
    // Enter draws this index down while it is held.
    pressedIndex_ = index;
    draw(index, ButtonLook::Over);
}

// An enabled button the skin shows: one without a place (the default skin's BUTTON11) would be
// a selection no one sees.
bool SkinInput::selectable(int command) const {
    const int index = indexOf(command);
    return index >= 0 && skin_.buttons().IsButtonEnabled(command) &&
           !skin_.buttons().records()[static_cast<std::size_t>(index)].region.isEmpty();
}

void SkinInput::OnSkinKeyDown(int virtualKey) {
    switch (virtualKey) {
        case key::kTab:
            host_.focusShownList();
            draw(indexOf(keyboardCommand_), ButtonLook::Normal);
            keyboardMode_ = true;
            break;
        // Pressing only shows the down look; the command is posted by OnSkinKeyUp, so a repeating
        // key does not post it again.
        case key::kEnter:
            if (keyboardMode_) {
                draw(pressedIndex_, ButtonLook::Down);
            }
            break;
        case key::kPageUp:
            host_.jumpPreview(1);
            break;
        case key::kPageDown:
            host_.jumpPreview(-1);
            break;
        case key::kLeft:
        case key::kUp:
            selectKeyboardCommand(-1);
            break;
        case key::kRight:
        case key::kDown:
            selectKeyboardCommand(1);
            break;
        default:
            break;
    }
}

void SkinInput::OnSkinKeyUp(int virtualKey) {
    if (virtualKey == key::kEnter) {
        // Tab alone selects nothing, and a selection may have been disabled since.
        if ((keyboardMode_ || keyboardCommand_ == cmd::kPlayPause) &&
            selectable(keyboardCommand_)) {
            host_.postCommand(keyboardCommand_);
            if (keyboardCommand_ == cmd::kPlayPause) {
                relight(indexOf(cmd::kPlayPause));
            } else {
                draw(pressedIndex_, ButtonLook::Normal);
            }
        }
        // The selected command itself is kept, so the next arrow key goes on from it.
        pressedIndex_ = -1;
        keyboardMode_ = false;
    } else if (virtualKey == key::kUp || virtualKey == key::kDown) {
        pressedIndex_ = -1;
    }
}

// Draws nothing. The next arrow key steps on from play/pause as the old selection, and letting go
// of Enter posts it if it is selectable.
void SkinInput::takeKeyboardFromList() {
    keyboardCommand_ = cmd::kPlayPause;
    keyboardMode_ = true;
}

}  // namespace sonoxa
