#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace skinpaint {

// Where the default skin puts everything, in window pixels. The artwork and both ini files
// are made from this one table, so they cannot disagree.

enum class Face { Main, Deck, ConvertPanel };

enum class Icon {
    None,
    Add,
    Search,
    Open,
    Save,
    Options,
    Help,
    Play,
    Stop,
    Previous,
    Next,
    Sound,
    Repeat,
    StopConvert,
    Minimize,
    Close,
    Songs,
    Urls,
    Format,
    Language,
};

enum class Shape { Rounded, Round, Tab };

struct ButtonArt {
    int command;
    QRect rect;  // empty: the button carries its command but has no place on the window
    Icon icon;
    Shape shape;
    const char* label;  // drawn on the button; nullptr for an icon alone
    const char* tip;
    const char* tipChinese;
    bool masked;                         // cut from its face's mask (round buttons)
    const char* labelChinese = nullptr;  // the label the Chinese pictures carry, when another
};

struct SliderArt {
    int command;
    int x0, y0, x1, y1;
    QRect thumbSource;  // inside thumb.bmp; empty width for a fill bar
    bool thumb;         // a thumb picture, else a fill bar
    bool masked;        // the fill bar's shape from the main mask
    const char* tip;
    const char* tipChinese;
};

struct SubfaceArt {
    Face face;
    QRect rect;  // window rectangle of its pictures
    bool shown;
    bool masked;
};

inline constexpr QSize kMainSize(540, 380);
inline constexpr QSize kWindowCanvas(540, 400);
inline constexpr int kCornerRadius = 16;
inline constexpr QRect kTitleBar(0, 0, 540, 34);
inline constexpr QRect kListPlace(16, 124, 396, 160);  // the song lists sit here
inline constexpr QPoint kPlayCentre(270, 367);
inline constexpr int kPlayRadius = 24;
inline constexpr int kThumbSize = 14;

// BUTTON0 ... BUTTON18 carry 50050 ... 50068 in order, as the keyboard walks them; the
// language button comes after the others.
const std::vector<ButtonArt>& buttons();
const std::vector<SliderArt>& sliders();
const std::vector<SubfaceArt>& subfaces();
// The face whose pictures a control at this window point is drawn from.
Face faceAt(QPoint point);
QRect faceRect(Face face);

}  // namespace skinpaint
