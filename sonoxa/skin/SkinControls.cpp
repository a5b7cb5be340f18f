// Skin: the buttons and sliders of the ini file.
#include "common/abi/CommandIds.h"
#include "platform/text/AsciiText.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinFolder.h"
#include "sonoxa/skin/SkinLimits.h"
#include "sonoxa/skin/SkinValues.h"
#include "sonoxa/skin/SurfaceCopy.h"

namespace sonoxa {

namespace {

// Four separate statements fix the order in which the fields are consumed; as arguments of one
// call, C++ would leave that order open.
QRect readRect(FieldReader& f) {
    const int left = clampCoordinate(f.number());
    const int top = clampCoordinate(f.number());
    const int right = clampCoordinate(f.number());
    const int bottom = clampCoordinate(f.number());
    return rectFromEdges(left, top, right, bottom);
}

}  // namespace

const SkinCursor& Skin::cursorNamed(const std::string& name, ControlLoad& load) const {
    const auto found = load.cursors.find(name);
    if (found != load.cursors.end()) {
        return found->second;
    }
    // The result is kept whatever it is, so buttons or sliders that share a cursor name load its
    // file once per ControlLoad. An empty name gets a default cursor without touching the disk.
    return load.cursors[name] =
               name.empty() ? SkinCursor{} : loadCursorFile(skinFilePath(folder_, name));
}

const QImage& Skin::pictureNamed(const std::string& name, ControlLoad& load) const {
    const auto found = load.pictures.find(name);
    if (found != load.pictures.end()) {
        return found->second;
    }
    // A null picture is stored too, so a file that cannot be read is not tried again during this
    // load.
    return load.pictures[name] = loadSkinBitmap(folder_, name);
}

// Fields are taken strictly in order: command, four edges, image position, tip, cursor, mask word.
// Adding or skipping a read shifts the meaning of all that follow.
SkinButton Skin::parseButton(const std::string& value, ControlLoad& load) const {
    FieldReader f(value);
    SkinButton b;
    b.command = f.number();
    const QRect rect = readRect(f);
    const int imageX = clampCoordinate(f.number());
    const int imageY = clampCoordinate(f.number());
    b.tip = truncateUtf8(f.text(), kTipChars);
    b.cursor = cursorNamed(f.text(), load);
    b.masked = platform::sameIgnoringAsciiCase(f.text(), "MASK");
    b.region = QRegion(rect);
    // The colour field is consumed only after the word MASK.
    if (b.masked) {
        b.maskColour = f.colour();
        b.region = cutControlRegion(rect, b.maskColour, load);
    }
    // Cutting can shrink the region, so the offsets start from what is left of it. With a left
    // edge of 10, an imageX of 10 and two columns cut away, box.x() is 12 and imageLeft becomes 2
    // instead of 0.
    const QRect box = b.region.boundingRect();
    b.imageLeft = box.x() - imageX;
    b.imageTop = box.y() - imageY;
    return b;
}

void Skin::LoadButtons(const std::string& iniName) {
    if (iniName.size() < 3) {
        return;
    }
    const platform::PrivateProfile& ini = profile(iniName);
    const int count = ini.getInt("MAIN", "BUTTONNUM", 0);
    // A count that is zero, negative or above kMaxRecords gives an empty set, not a shortened one.
    buttons_.reset(count > 0 && count <= kMaxRecords ? count : 0);
    ControlLoad load;
    for (std::size_t i = 0; i < buttons_.records().size(); ++i) {
        const std::string value =
            ini.getString("BTNINFO", "BUTTON" + std::to_string(i), "", kPathChars);
        if (value.empty()) {
            break;  // the rest stay empty: no hit test finds them
        }
        buttons_.records()[i] = parseButton(value, load);
    }
}

SkinSlider Skin::parseSlider(const std::string& value, QRect& thumbRect, ControlLoad& load) const {
    FieldReader f(value);
    SkinSlider s;
    s.command = f.number();
    s.horizontal = platform::sameIgnoringAsciiCase(f.text(), "H");
    s.x0 = clampCoordinate(f.number());
    s.y0 = clampCoordinate(f.number());
    s.x1 = clampCoordinate(f.number());
    s.y1 = clampCoordinate(f.number());
    s.thumbSource = readRect(f);
    s.imageX = clampCoordinate(f.number());
    s.imageY = clampCoordinate(f.number());
    s.tip = truncateUtf8(f.text(), kTipChars);
    s.cursor = cursorNamed(f.text(), load);
    const std::string style = f.text();
    s.thumbBitmapUsed = platform::sameIgnoringAsciiCase(style, "THUMB");
    s.masked = platform::sameIgnoringAsciiCase(style, "MASK");

    const int w = s.thumbSource.width();
    const int h = s.thumbSource.height();
    // x1 or y1 is the last place of the thumb's leading edge, so the track reaches one thumb
    // further. A horizontal slider from 10 to 110 with a thumb 12 wide gets 122 as its right edge.
    const QRect rect = s.horizontal ? rectFromEdges(s.x0, s.y0, s.x1 + w, s.y1)
                                    : rectFromEdges(s.x0, s.y0, s.x1, s.y1 + h);
    s.region = QRegion(rect);
    // The thumb starts at the low end of the track, at the size of its source picture.
    thumbRect = QRect(s.x0, s.y0, w, h);
    if (s.masked) {
        s.maskColour = f.colour();
        s.region = cutControlRegion(rect, s.maskColour, load);
    }
    // The file name is read even when THUMB is not set, so that the fields after it keep their
    // places; the mask file below is treated the same way.
    const std::string thumbFile = f.text();
    if (s.thumbBitmapUsed) {
        s.thumbBitmap = pictureNamed(thumbFile, load);
    }
    s.thumbMaskUsed = platform::sameIgnoringAsciiCase(f.text(), "BTNMASK");
    const std::string maskFile = f.text();
    if (s.thumbMaskUsed) {
        s.thumbMask = pictureNamed(maskFile, load);
    }
    // The mask position is read only once a mask picture has loaded. These are the last fields, so
    // leaving them unread disturbs nothing.
    if (!s.thumbMask.isNull()) {
        s.thumbMaskX = clampCoordinate(f.number());
        s.thumbMaskY = clampCoordinate(f.number());
    }
    return s;
}

void Skin::LoadSliders(const std::string& iniName) {
    if (iniName.size() < 3) {
        return;
    }
    const platform::PrivateProfile& ini = profile(iniName);
    const int count = ini.getInt("MAIN", "SLIDERNUM", 0);
    sliders_.reset(count > 0 && count <= kMaxRecords ? count : 0);
    // thumbRects_ runs parallel to the slider records and needs the same length, as one index
    // serves both.
    thumbRects_.assign(static_cast<std::size_t>(sliders_.count()), QRect());
    ControlLoad load;
    for (std::size_t i = 0; i < thumbRects_.size(); ++i) {
        const std::string value =
            ini.getString("SLIDER", "SLIDER" + std::to_string(i), "", kPathChars);
        if (value.empty()) {
            break;
        }
        sliders_.records()[i] = parseSlider(value, thumbRects_[i], load);
    }
    const int position = sliders_.FindSlider(cmd::kPositionSlider);
    // Half the thumb's width, rounded up: 15 gives 8 and 14 gives 7. Without a position slider it
    // is 0.
    positionThumbHalf_ =
        position < 0
            ? 0
            : (sliders_.records()[static_cast<std::size_t>(position)].thumbSource.width() + 1) / 2;
}

}  // namespace sonoxa
