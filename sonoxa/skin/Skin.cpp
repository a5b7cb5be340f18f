/*
 * Loads a skin's faces and list places from its ini file and composes the faces into the surface
 * the window is painted from. LoadFaces comes first: it sets the outline, the window size and the
 * surface, and cutControlRegion shapes a control from the mask of the face under its centre.
 * FitWindowToSkin uses the size found there, and DrawInitialControls also needs the buttons, the
 * sliders and their thumb rectangles in place. Masks are cut in their bitmap's own coordinates and
 * then shifted to window pixels.
 */
#include "sonoxa/skin/Skin.h"

#include "common/abi/CommandIds.h"
#include "sonoxa/skin/MaskRegion.h"
#include "sonoxa/skin/SkinFolder.h"
#include "sonoxa/skin/SkinLimits.h"
#include "sonoxa/skin/SkinValues.h"
#include "sonoxa/skin/SurfaceCopy.h"

namespace sonoxa {

namespace {

// Both arrays run in step with the member list in loadFaceBitmaps; reordering one alone would put
// pictures into the wrong members.
const char* const kFaceKeys[] = {"FACEBM", "BACKBM", "OVERBM", "GRAYBM", "BTNMASK"};
const char* const kFaceDefaults[] = {"Facebm.bmp", "Backbm.bmp", "Overbm.bmp", "Graybm.bmp",
                                     "BtnMask.bmp"};

// The face's outline: cut from its mask when a mask colour is written, else its rectangle.
std::optional<QRegion> faceRegion(const platform::PrivateProfile& ini, const std::string& section,
                                  const FaceBitmaps& bitmaps) {
    const std::string colour = ini.getString(section, "MASKCOLOR", "", kColourChars + 1);
    if (colour.empty()) {
        return QRegion(0, 0, bitmaps.face.width(), bitmaps.face.height());
    }
    // A null mask gives no region, and a face without one adds nothing to the window outline.
    return RegionFromMaskBitmap(bitmaps.mask, FieldReader(colour).colour());
}

}  // namespace

Skin::Skin(SkinHost& host, const std::filesystem::path& appFolder,
           const std::optional<std::string>& skinName)
    : host_(host),
      folder_(resolveSkinFolder(appFolder, skinName)),
      buttons_(*this),
      sliders_(*this) {}

// The two sets receive the skin while members declared after them are not yet constructed, so
// their constructors must not use those.
Skin::Skin(SkinHost& host, std::filesystem::path folder, InFolder)
    : host_(host), folder_(std::move(folder)), buttons_(*this), sliders_(*this) {}

std::unique_ptr<Skin> Skin::fromFolder(SkinHost& host, const std::filesystem::path& folder) {
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Skin>(new Skin(host, folder, InFolder{}));
}

const platform::PrivateProfile& Skin::profile(const std::string& iniName) {
    // Loaders called in turn with one name share a single read. Another name replaces the profile,
    // which ends any reference returned earlier.
    if (!profile_ || iniName != profileName_) {
        profile_.emplace(skinFilePath(folder_, iniName));
        profileName_ = iniName;
    }
    return *profile_;
}

FaceBitmaps Skin::loadFaceBitmaps(const platform::PrivateProfile& ini, const std::string& section,
                                  bool withDefaults) const {
    QImage FaceBitmaps::*const members[] = {&FaceBitmaps::face, &FaceBitmaps::back,
                                            &FaceBitmaps::over, &FaceBitmaps::gray,
                                            &FaceBitmaps::mask};
    FaceBitmaps bitmaps;
    for (std::size_t i = 0; i < std::size(members); ++i) {
        const std::string name =
            ini.getString(section, kFaceKeys[i], withDefaults ? kFaceDefaults[i] : "", kPathChars);
        bitmaps.*members[i] = loadSkinBitmap(folder_, name);
    }
    return bitmaps;
}

void Skin::LoadFaces(const std::string& iniName) {
    if (iniName.size() < 3) {
        return;
    }
    // This also drops the controls' pictures and shapes, so buttons and sliders must be loaded
    // again after the faces.
    ReleaseSkinGraphics();
    const platform::PrivateProfile& ini = profile(iniName);
    main_ = loadFaceBitmaps(ini, "MAINBMP", true);
    mainRegion_ = faceRegion(ini, "MAINBMP", main_);

    subfaces_.clear();
    const int count = ini.getInt("MAIN", "SUBFACENUM", 0);
    // A count above the limit is refused whole, not trimmed, which leaves the main face alone.
    if (count > 0 && count <= kMaxRecords) {
        subfaces_.resize(static_cast<std::size_t>(count));
    }
    // Sections count from 1: subfaces_[0] comes from SUBFACE1.
    for (std::size_t n = 1; n <= subfaces_.size(); ++n) {
        SkinSubface& sub = subfaces_[n - 1];
        const std::string section = "SUBFACE" + std::to_string(n);
        sub.bitmaps = loadFaceBitmaps(ini, section, false);
        const std::string place = ini.getString(section, "POS", "0,0", kPathChars);
        FieldReader pos(place);
        sub.x = clampCoordinate(pos.number());
        sub.y = clampCoordinate(pos.number());
        sub.shown = ini.getInt(section, "SHOW", 0);
        sub.region = faceRegion(ini, section, sub.bitmaps);
        if (sub.region) {
            // For a subface at 100,20 the mask's pixel 5,5 becomes 105,25 in the window.
            sub.region->translate(sub.x, sub.y);
        }
    }
    // The outline comes first, as it sets the width and height the surface is made with.
    BuildWindowRegion();
    ComposeSurface();
}

void Skin::BuildWindowRegion() {
    windowRegion_ = QRegion();
    if (mainRegion_) {
        windowRegion_ += *mainRegion_;
    }
    for (const SkinSubface& sub : subfaces_) {
        if (sub.shown != 0 && sub.region) {
            windowRegion_ += *sub.region;
        }
    }
    // The window starts at 0,0 whatever the outline's box starts at.
    const QRect box = windowRegion_.boundingRect();
    // A box 200 wide starting at x 10 therefore gives a width of 210, and one wholly left of 0
    // gives 0.
    width_ = windowRegion_.isEmpty() ? 0 : std::max(0, box.x() + box.width());
    height_ = windowRegion_.isEmpty() ? 0 : std::max(0, box.y() + box.height());
}

void Skin::ComposeSurface() {
    // Widened before multiplying, so the product of two large ints cannot overflow.
    if (static_cast<long long>(width_) * height_ > kMaxSurfacePixels) {
        surface_ = {};
        return;
    }
    surface_ = QImage(width_, height_, QImage::Format_RGB32);
    // A zero width or height gives a null image too, as does a failed allocation.
    if (surface_.isNull()) {
        return;
    }
    surface_.fill(Qt::black);
    copyPixels(surface_, surface_.rect(), main_.face, QPoint(0, 0));
    for (const SkinSubface& sub : subfaces_) {
        if (sub.shown == 0) {
            continue;
        }
        const QRect at(sub.x, sub.y, sub.bitmaps.face.width(), sub.bitmaps.face.height());
        copyPixels(surface_, at, sub.bitmaps.face, QPoint(0, 0),
                   sub.region ? &*sub.region : nullptr);
    }
}

int Skin::faceIndexAt(QPoint point) const {
    for (std::size_t i = 0; i < subfaces_.size(); ++i) {
        if (subfaces_[i].region && subfaces_[i].region->contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const FaceBitmaps& Skin::faceBitmaps(int faceIndex) const {
    // Any negative index means the main face; others are not checked, so pass only what
    // faceIndexAt returned for the present faces.
    return faceIndex < 0 ? main_ : subfaces_[static_cast<std::size_t>(faceIndex)].bitmaps;
}

QRegion Skin::cutControlRegion(const QRect& rect, QRgb colour, ControlLoad& load) const {
    const int faceIndex = faceIndexAt(boxCentre(rect));
    const QImage& mask = faceBitmaps(faceIndex).mask;
    if (mask.isNull()) {
        return QRegion(rect);
    }
    // Controls with the same colour and face share one cut, kept already shifted to window pixels.
    auto& cuts = load.cuts;
    auto cut = std::find_if(cuts.begin(), cuts.end(), [&](const MaskCut& c) {
        return c.colour == colour && c.faceIndex == faceIndex;
    });
    if (cut == cuts.end()) {
        auto region = RegionFromMaskBitmap(mask, colour);
        if (region && faceIndex >= 0) {
            const SkinSubface& sub = subfaces_[static_cast<std::size_t>(faceIndex)];
            region->translate(sub.x, sub.y);
        }
        // The iterator is taken anew from insert, since a growing vector invalidates the old one.
        cut = cuts.insert(cuts.end(), MaskCut{colour, faceIndex, std::move(region)});
    }
    return cut->region ? QRegion(rect).intersected(*cut->region) : QRegion(rect);
}

void Skin::LoadListViewPlaces(const std::string& iniName) {
    if (iniName.size() < 3) {
        return;
    }
    const platform::PrivateProfile& ini = profile(iniName);
    const int count = ini.getInt("MAIN", "LISTVIEWNUM", 0);
    listViewPlaces_.clear();
    if (count <= 0 || count > kMaxRecords) {
        return;
    }
    listViewPlaces_.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < listViewPlaces_.size(); ++i) {
        const std::string value =
            ini.getString("LISTVIEWINFO", "LISTVIEW" + std::to_string(i), "", kPathChars);
        if (value.empty()) {
            // The first missing entry ends the reading; the places after it stay at their initial
            // values but still count.
            break;
        }
        std::vector<int> n = splitNumbers(value);
        // Three numbers are padded to five with zeros and a sixth is dropped, so the indexing
        // below stays in range.
        n.resize(5, 0);
        listViewPlaces_[i] = {n[0], clampCoordinate(n[1]), clampCoordinate(n[2]),
                              clampCoordinate(n[3]), clampCoordinate(n[4])};
    }
}

void Skin::FitWindowToSkin() {
    host_.resizeWindow(width_, height_);
}

void Skin::RedrawPositionTrack(int index, bool toScreen) {
    if (index < 0 || index >= sliders_.count()) {
        return;
    }
    const SkinSlider& s = sliders_.records()[static_cast<std::size_t>(index)];
    // The width adds two thumb halves: x0 50, x1 150 and a half of 6 give 112. The height includes
    // row y1.
    const QRect box(s.x0, s.y0, s.x1 + 2 * positionThumbHalf_ - s.x0, s.y1 - s.y0 + 1);
    copyPixels(surface_, box, main_.face, box.topLeft());
    if (toScreen && box.isValid()) {
        host_.showSurface(box);
    }
}

void Skin::DrawInitialControls() {
    // The track goes first, because copying the main face there would wipe out a thumb already
    // drawn.
    RedrawPositionTrack(sliders_.FindSlider(cmd::kPositionSlider), false);
    for (int i = 0; i < sliders_.count(); ++i) {
        // Needs a rectangle for each slider; the index is not checked against thumbRects_.
        const QRect thumb = thumbRects_[static_cast<std::size_t>(i)];
        if (sliders_.records()[static_cast<std::size_t>(i)].thumbBitmapUsed) {
            sliders_.DrawThumb(thumb, i, false);
        } else {
            sliders_.DrawFill(thumb, i, false);
        }
    }
    sliders_.ShowVolumeOnSlider();
    buttons_.RefreshButtons(true);
}

void Skin::ReleaseSkinGraphics() {
    // The button, slider and subface records stay, so counts and indices still hold; the outline
    // and window size are kept as well.
    main_ = {};
    for (SkinButton& b : buttons_.records()) {
        b.cursor = {};
        b.region = {};
    }
    for (SkinSlider& s : sliders_.records()) {
        s.region = {};
        s.cursor = {};
        s.thumbBitmap = {};
        s.thumbMask = {};
    }
    mainRegion_.reset();
    for (SkinSubface& sub : subfaces_) {
        sub.bitmaps = {};
        sub.region.reset();
    }
    surface_ = {};
}

}  // namespace sonoxa
