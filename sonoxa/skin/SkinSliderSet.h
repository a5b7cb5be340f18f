#pragma once

#include <QRect>
#include <vector>

#include "sonoxa/skin/SkinRecords.h"

namespace sonoxa {

class Skin;

// The skin's sliders: play position (51000), master volume (51001) and conversion progress
// (51002). A slider is drawn either as a thumb picture over the face or as a bar filled from
// a second face picture. "Offset" is the thumb's leading edge minus the travel's start.
class SkinSliderSet {
  public:
    explicit SkinSliderSet(Skin& skin) : skin_(skin) {}

    void reset(int count) { sliders_.assign(static_cast<std::size_t>(count), SkinSlider{}); }
    int count() const { return static_cast<int>(sliders_.size()); }
    std::vector<SkinSlider>& records() { return sliders_; }
    const std::vector<SkinSlider>& records() const { return sliders_; }

    // Index of the first slider with this command, or -1.
    int FindSlider(int command) const;
    int DrawThumb(const QRect& thumb, int index, bool toScreen);
    void EraseThumb(const QRect& thumb, int index, bool toScreen);
    int DrawFill(const QRect& thumb, int index, bool toScreen);
    void EraseFill(const QRect& thumb, int index, bool toScreen);
    // Moves the thumb by how far the mouse went since the last step (`c` along the axis,
    // taken as a signed 16-bit number); returns the new offset, 0 without such a slider.
    int DragSlider(int c, int command);
    // Puts the thumb's leading edge at `v`, allowed past the travel's end by the thumb's size.
    void SetSliderPosition(int command, int v);
    int HitTestSliders(int x, int y);
    void ApplyVolumeFromSlider();
    void ShowVolumeOnSlider();
    void SeekFromSlider(int offset);

  private:
    bool has(int index) const;
    void eraseByStyle(int index);
    void drawByStyle(int index);
    void moveThumb(int index, int leadingEdge);
    QRect& thumbOf(int index);

    Skin& skin_;
    std::vector<SkinSlider> sliders_;
};

}  // namespace sonoxa
