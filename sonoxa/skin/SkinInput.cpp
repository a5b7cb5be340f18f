#include "sonoxa/skin/SkinInput.h"

#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinInputHost.h"

namespace sonoxa {

namespace {

constexpr int kFirstSlider = cmd::kPositionSlider;
constexpr int kLastHoverable = 50073;
// Buttons the mouse passes over while their state says more than a hover would.
constexpr int kPlayButton = cmd::kPlayPause - cmd::kFirstWalkedButton;
constexpr int kContinueButton = cmd::kContinuePlay - cmd::kFirstWalkedButton;

bool walked(int command) {
    return command >= cmd::kFirstWalkedButton && command <= cmd::kLastWalkedButton;
}

}  // namespace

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

void SkinInput::OnSkinMouseDown(int x, int y) {
    SkinButtonSet& buttons = skin_.buttons();
    const int command = buttons.HitTestButtons(x, y);
    if (command != 0 && command < kFirstSlider) {
        if (!buttons.IsButtonEnabled(command)) {
            host_.beep();
            return;
        }
        host_.setTipActive(false);
        host_.captureMouse(true);
        skin_.press().captured = true;
        pressedCommand_ = command;
        pressedIndex_ = buttons.currentIndex();
        host_.showCursor(&buttons.records()[static_cast<std::size_t>(pressedIndex_)].cursor);
        draw(pressedIndex_, buttons.IsButtonOn(command) ? ButtonLook::Normal : ButtonLook::Down);
        return;
    }
    const int slider = skin_.sliders().HitTestSliders(x, y);
    if (slider == 0) {
        host_.startWindowMove(x, y);
    } else if (buttons.IsButtonEnabled(slider)) {
        pressSlider(slider, x, y);
    }
}

void SkinInput::pressSlider(int command, int x, int y) {
    SkinSliderSet& sliders = skin_.sliders();
    host_.setTipActive(false);
    host_.captureMouse(true);
    SkinPress& press = skin_.press();
    press.captured = true;
    pressedCommand_ = command;
    press.dragAnchorX = x;
    press.dragAnchorY = y;
    host_.showCursor(&sliders.records()[static_cast<std::size_t>(press.lastSliderHit)].cursor);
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
    const int current = buttons.currentIndex();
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
        host_.showCursor(&buttons.records()[static_cast<std::size_t>(current)].cursor);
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
        draw(kContinueButton, ButtonLook::Normal);
        draw(kContinueButton, ButtonLook::Over);
    }
    if (skin_.host().mainState(kStatePlaying) != 0) {
        draw(kPlayButton, ButtonLook::Normal);
        draw(kPlayButton, ButtonLook::Over);
    }
}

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
        host_.showCursor(
            &buttons.records()[static_cast<std::size_t>(buttons.currentIndex())].cursor);
    }
    if (pressedCommand_ < kFirstSlider && command == pressedCommand_) {
        host_.postCommand(command);
    }
    if (pressedCommand_ == cmd::kPositionSlider) {
        // The drag only moved the thumb: the song seeks once, where it was let go.
        SkinSliderSet& sliders = skin_.sliders();
        const int index = sliders.FindSlider(cmd::kPositionSlider);
        if (index >= 0) {
            const int offset =
                sliders.DrawThumb(skin_.thumbRects()[static_cast<std::size_t>(index)], index, true);
            sliders.SeekFromSlider(offset);
        }
    } else if (IsMomentary(pressedCommand_) && pressedIndex_ >= 0) {
        // A toggle is redrawn by the refresh after its command.
        draw(pressedIndex_, ButtonLook::Normal);
    }
    pressedCommand_ = 0;
    pressedIndex_ = -1;
}

void SkinInput::selectKeyboardCommand(int step) {
    const int old = keyboardCommand_;
    if (old != kNoKeyboardCommand) {
        previousKeyboardCommand_ = old;
    }
    const int span = cmd::kLastWalkedButton - cmd::kFirstWalkedButton + 1;
    const auto advance = [&](int command) {
        if (!walked(command)) {
            return step > 0 ? cmd::kFirstWalkedButton : cmd::kLastWalkedButton;
        }
        return cmd::kFirstWalkedButton + (command - cmd::kFirstWalkedButton + step + span) % span;
    };
    int command = advance(old);
    // Help is enabled in every state, so the walk ends; the bound only guards a broken rule.
    for (int tries = 0; tries < span && !skin_.buttons().IsButtonEnabled(command); ++tries) {
        command = advance(command);
    }
    keyboardCommand_ = command;
    draw(previousKeyboardCommand_ - cmd::kFirstWalkedButton, ButtonLook::Normal);
    keyboardMode_ = true;
    const int index = command - cmd::kFirstWalkedButton;
    skin_.buttons().setCurrentIndex(index);
    pressedIndex_ = index;
    draw(index, ButtonLook::Over);
}

void SkinInput::OnSkinKeyDown(int virtualKey) {
    switch (virtualKey) {
        case key::kTab:
            host_.focusShownList();
            draw(keyboardCommand_ - cmd::kFirstWalkedButton, ButtonLook::Normal);
            keyboardMode_ = true;
            break;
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
        if (keyboardMode_ || keyboardCommand_ == cmd::kPlayPause) {
            host_.postCommand(keyboardCommand_);
            if (keyboardCommand_ == cmd::kPlayPause) {
                draw(kPlayButton, ButtonLook::Normal);
                draw(kPlayButton, ButtonLook::Over);
            } else {
                draw(pressedIndex_, ButtonLook::Normal);
            }
        }
        pressedIndex_ = -1;
        keyboardMode_ = false;
    } else if (virtualKey == key::kUp || virtualKey == key::kDown) {
        pressedIndex_ = -1;
    }
}

void SkinInput::takeKeyboardFromList() {
    keyboardCommand_ = cmd::kPlayPause;
    keyboardMode_ = true;
}

}  // namespace sonoxa
