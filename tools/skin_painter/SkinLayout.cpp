/*
 * Holds the skin's geometry as three tables, for buttons, sliders and subfaces, with two lookups
 * from face to rectangle and from point to face. All places are in window coordinates. The
 * painters draw from these tables and the ini text is written from them, so a change here reaches
 * both. Each table is built on its first use and never changes afterwards.
 */
#include "tools/skin_painter/SkinLayout.h"

namespace skinpaint {

namespace {

// Buttons 50 wide with gaps of 8: number 5 starts at 306 and ends at 356.
QRect toolbar(int i) {
    return QRect(16 + i * 58, 46, 50, 44);
}

// Buttons 28 high with gaps of 6: number 4 spans 260 to 288, which leaves 10 pixels before the
// stop button at 298. They have to stay inside the ConvertPanel rectangle, as faceAt finds their
// face by their centre.
QRect convert(int i) {
    return QRect(428, 124 + i * 34, 96, 28);
}

}  // namespace

// A row's position becomes its number in the ini, so the empty row for 50061 must stay to keep the
// later ones in place. The optional last field is the Chinese label.
const std::vector<ButtonArt>& buttons() {
    // The play disc is 2 * kPlayRadius + 1 pixels wide; the odd size puts kPlayCentre exactly on
    // its middle pixel.
    static const std::vector<ButtonArt> all{
        {50050, toolbar(0), Icon::Add, Shape::Rounded, nullptr, "Add files", "添加文件", false},
        {50051, toolbar(1), Icon::Search, Shape::Rounded, nullptr, "Search disks", "搜索文件",
         false},
        {50052, toolbar(2), Icon::Open, Shape::Rounded, nullptr, "Open song list", "打开歌曲列表",
         false},
        {50053, toolbar(3), Icon::Save, Shape::Rounded, nullptr, "Save song list", "保存歌曲列表",
         false},
        {50054, toolbar(4), Icon::Options, Shape::Rounded, nullptr, "Options", "选项", false},
        {50055, toolbar(5), Icon::Help, Shape::Rounded, nullptr, "Help", "帮助", false},
        {50056, convert(0), Icon::Format, Shape::Rounded, "WAV", "Convert to WAV", "转换为 WAV",
         false},
        {50057, convert(1), Icon::Format, Shape::Rounded, "MP3", "Convert to MP3", "转换为 MP3",
         false},
        {50058, convert(2), Icon::Format, Shape::Rounded, "RA", "Convert to RealAudio", "转换为 RA",
         false},
        {50059, convert(3), Icon::Format, Shape::Rounded, "WMA", "Convert to WMA", "转换为 WMA",
         false},
        {50060, convert(4), Icon::Format, Shape::Rounded, "DAC", "Convert to DAC (AAC)",
         "转换为 DAC", false},
        {50061, QRect(), Icon::None, Shape::Rounded, nullptr, "", "", false},
        {50062,
         QRect(kPlayCentre - QPoint(kPlayRadius, kPlayRadius),
               QSize(2 * kPlayRadius + 1, 2 * kPlayRadius + 1)),
         Icon::Play, Shape::Round, nullptr, "Play / pause", "播放 / 暂停", true},
        {50063, QRect(206, 353, 30, 28), Icon::Stop, Shape::Rounded, nullptr, "Stop", "停止",
         false},
        {50064, QRect(170, 353, 30, 28), Icon::Previous, Shape::Rounded, nullptr, "Previous song",
         "上一首", false},
        {50065, QRect(304, 353, 30, 28), Icon::Next, Shape::Rounded, nullptr, "Next song", "下一首",
         false},
        {50066, QRect(16, 343, 32, 28), Icon::Sound, Shape::Rounded, nullptr, "Sound on / off",
         "声音开关", false},
        {50067, QRect(340, 353, 30, 28), Icon::Repeat, Shape::Rounded, nullptr, "Continue play",
         "连续播放", false},
        {50068, QRect(428, 298, 96, 26), Icon::StopConvert, Shape::Rounded, "Stop",
         "Stop converting", "停止转换", false, "停止"},
        {50069, QRect(478, 8, 22, 22), Icon::Minimize, Shape::Round, nullptr, "Minimize", "最小化",
         true},
        {50070, QRect(506, 8, 22, 22), Icon::Close, Shape::Round, nullptr, "Close", "关闭", true},
        {50071, QRect(16, 100, 64, 22), Icon::Songs, Shape::Tab, "Songs", "Song list", "歌曲列表",
         false, "歌曲"},
        {50072, QRect(84, 100, 64, 22), Icon::Urls, Shape::Tab, "URLs", "Internet addresses",
         "网址列表", false, "网址"},
        {50073, QRect(450, 8, 22, 22), Icon::Language, Shape::Round, nullptr,
         "Language: English / Chinese", "语言：英文 / 中文", true},
    };
    return all;
}

// For the two sliders with a knob, the rectangle after the range picks the knob in the thumbs
// picture: first cell for position, second for volume. The progress bar has no knob and must stay
// at index 2, where the painters look for it.
const std::vector<SliderArt>& sliders() {
    static const std::vector<SliderArt> all{
        {51000, 16, 304, 398, 318, QRect(0, 0, kThumbSize, kThumbSize), true, false, "Position",
         "播放位置"},
        {51001, 56, 350, 130, 364, QRect(kThumbSize, 0, kThumbSize, kThumbSize), true, false,
         "Volume", "音量"},
        {51002, 16, 290, 412, 298, QRect(0, 0, 0, 8), false, true, "Conversion progress",
         "转换进度"},
    };
    return all;
}

// The order gives the numbers SUBFACE1 and SUBFACE2. The rectangles do not overlap; if they did,
// faceAt would answer with the earlier row.
const std::vector<SubfaceArt>& subfaces() {
    static const std::vector<SubfaceArt> all{
        // The transport deck hangs below the main face and widens the outline.
        {Face::Deck, QRect(150, 334, 240, 66), true, true},
        // The convert panel's pictures, not shown: its buttons take their looks from it.
        {Face::ConvertPanel, QRect(420, 96, 112, 236), false, false},
    };
    return all;
}

// Face::Main has no row, so it falls through to the whole main rectangle at (0, 0).
QRect faceRect(Face face) {
    for (const SubfaceArt& s : subfaces()) {
        if (s.face == face) {
            return s.rect;
        }
    }
    return QRect(QPoint(0, 0), kMainSize);
}

// QRect::contains counts the edge pixels, so the deck takes x from 150 to 389 and y from 334 to
// 399. Any point outside both subfaces gives Main, even one outside the window.
Face faceAt(QPoint point) {
    for (const SubfaceArt& s : subfaces()) {
        if (s.rect.contains(point)) {
            return s.face;
        }
    }
    return Face::Main;
}

}  // namespace skinpaint
