/*
 * Finds the button under a point, turns commands into indexes and paints buttons into the skin's
 * surface. All painting ends in draw(), which picks the image set by the face at the button's
 * centre and judges the button by the ControlState it is handed. reset() has to come before the
 * records are filled, since it sizes the list and clears the two indexes hit testing leaves
 * behind.
 */
#include "sonoxa/skin/SkinButtonSet.h"

#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SurfaceCopy.h"

namespace sonoxa {

void SkinButtonSet::reset(int count) {
    buttons_.assign(static_cast<std::size_t>(count), SkinButton{});
    currentIndex_ = -1;
    lastHit_ = -1;
}

int SkinButtonSet::HitTestButtons(int x, int y) {
    if (buttons_.empty()) {
        return 0;
    }
    const QPoint point(x, y);
    // A repeat hit leaves currentIndex_ alone, even if setCurrentIndex() has moved it since; a
    // full search rewrites both indexes, whether it finds a button or not.
    if (lastHit_ != -1 && buttons_[static_cast<std::size_t>(lastHit_)].region.contains(point)) {
        return buttons_[static_cast<std::size_t>(lastHit_)].command;
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].region.contains(point)) {
            lastHit_ = currentIndex_ = static_cast<int>(i);
            return buttons_[i].command;
        }
    }
    lastHit_ = currentIndex_ = -1;
    return 0;
}

int SkinButtonSet::indexOf(int command) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].command == command) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SkinButtonSet::IsButtonEnabled(int command) const {
    return sonoxa::IsButtonEnabled(command, ControlState::query(skin_.host()));
}

bool SkinButtonSet::IsButtonOn(int command) const {
    return sonoxa::IsButtonOn(command, ControlState::query(skin_.host()));
}

void SkinButtonSet::DrawButton(int index, int look, bool toScreen) {
    draw(index, look, toScreen, ControlState::query(skin_.host()));
}

void SkinButtonSet::RefreshButtons(bool toScreen) {
    // One query serves the whole refresh, so all buttons are judged by the same state.
    const ControlState state = ControlState::query(skin_.host());
    for (int i = 0; i < count(); ++i) {
        const int command = buttons_[static_cast<std::size_t>(i)].command;
        const int look = !sonoxa::IsButtonEnabled(command, state) ? ButtonLook::Gray
                         : sonoxa::IsButtonOn(command, state)     ? ButtonLook::Down
                                                                  : ButtonLook::Normal;
        draw(i, look, toScreen, state);
    }
    const int running = state.converting ? conversionButton(state.outputFormat) : 0;
    if (running == 0) {
        return;
    }
    // This has to follow the loop above, which would otherwise paint the resting look over the
    // highlight.
    for (int i = 0; i < count(); ++i) {
        if (buttons_[static_cast<std::size_t>(i)].command == running) {
            draw(i, ButtonLook::Over, toScreen, state);
            return;
        }
    }
}

void SkinButtonSet::draw(int index, int look, bool toScreen, const ControlState& state) {
    if (index < 0 || index >= count()) {
        return;
    }
    const SkinButton& button = buttons_[static_cast<std::size_t>(index)];
    const QRect box = button.region.boundingRect();
    // Records the loader left unfilled have an empty region and stop here.
    if (box.isEmpty()) {
        return;
    }
    const FaceBitmaps& face = skin_.faceBitmaps(skin_.faceIndexAt(boxCentre(box)));
    const QImage* picture = nullptr;
    switch (look) {
        case ButtonLook::Normal:
            // Callers may ask for Normal without checking the rules first: a disabled button still
            // comes out gray.
            picture = sonoxa::IsButtonEnabled(button.command, state) ? &face.face : &face.gray;
            break;
        case ButtonLook::Down:
            picture = &face.back;
            break;
        case ButtonLook::Gray:
            picture = &face.gray;
            break;
        case ButtonLook::Over:
            picture = &face.over;
            break;
        default:
            return;
    }
    // parseButton() worked out the image offsets from this same bounding box, so the two must
    // change together.
    copyPixels(skin_.surface(), box, *picture, QPoint(button.imageLeft, button.imageTop),
               &button.region);
    if (toScreen) {
        skin_.host().showSurface(box);
    }
}

}  // namespace sonoxa
