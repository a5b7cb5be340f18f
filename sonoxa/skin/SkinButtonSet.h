#pragma once

#include <vector>

#include "sonoxa/skin/ButtonRules.h"
#include "sonoxa/skin/SkinRecords.h"

namespace sonoxa {

class Skin;

// The look a button is drawn in; other code passes these numbers, and any other number draws
// nothing.
namespace ButtonLook {
inline constexpr int Normal = 0;  // the face when enabled, else the gray picture
inline constexpr int Down = 1;
inline constexpr int Gray = 2;
inline constexpr int Over = -1;
}  // namespace ButtonLook

// The skin's painted buttons. A button has no stored look: the surface keeps what was last
// drawn, and the rules decide what is drawn from the main window's state.
class SkinButtonSet {
  public:
    explicit SkinButtonSet(Skin& skin) : skin_(skin) {}

    // `count` empty records; the loader fills them from the front.
    void reset(int count);
    int count() const { return static_cast<int>(buttons_.size()); }
    std::vector<SkinButton>& records() { return buttons_; }
    const std::vector<SkinButton>& records() const { return buttons_; }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index) { currentIndex_ = index; }

    // The command of the button under the point, or 0. The button found last is asked first
    // and keeps its place while it still holds the point.
    int HitTestButtons(int x, int y);
    // The place of the button that carries `command`, or -1.
    int indexOf(int command) const;
    bool IsButtonEnabled(int command) const;
    bool IsButtonOn(int command) const;
    // Draws one button into the surface, and onto the window as well when `toScreen`.
    void DrawButton(int index, int look, bool toScreen);
    // Every button in its resting look; a running conversion's button highlighted.
    void RefreshButtons(bool toScreen);

  private:
    void draw(int index, int look, bool toScreen, const ControlState& state);

    Skin& skin_;
    std::vector<SkinButton> buttons_;
    int currentIndex_ = -1;
    int lastHit_ = -1;
};

}  // namespace sonoxa
