#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini/PrivateProfile.h"
#include "sonoxa/skin/SkinButtonSet.h"
#include "sonoxa/skin/SkinHost.h"
#include "sonoxa/skin/SkinRecords.h"
#include "sonoxa/skin/SkinSliderSet.h"

namespace sonoxa {

// State of a press on the skin's controls, set by the mouse handling and read by the sliders.
struct SkinPress {
    int dragAnchorX = 0;  // the mouse coordinate the last drag step used, per axis
    int dragAnchorY = 0;
    int lastSliderHit = 0;
    bool captured = false;  // the mouse is held for a press on a control
};

// The converter's skin: the pictures, shapes, buttons, sliders and list places of the main
// window, loaded once from the skin folder's ini file, and the composed surface the window
// is painted from. Lives on the window's thread. All coordinates are window pixels.
class Skin {
  public:
    // OpenSkin: finds the skin folder; nothing is loaded yet.
    Skin(SkinHost& host, const std::filesystem::path& appFolder,
         const std::optional<std::string>& skinName = std::nullopt);
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;
    // A skin kept in a folder of its own, for tools that look at skins outside a program.
    static std::unique_ptr<Skin> fromFolder(SkinHost& host, const std::filesystem::path& folder);

    // Each loader reads `iniName` in the skin folder; a name shorter than 3 characters does
    // nothing. Faces first: the controls' shapes are cut from the faces' masks.
    void LoadFaces(const std::string& iniName);
    void LoadButtons(const std::string& iniName);
    void LoadListViewPlaces(const std::string& iniName);
    void LoadSliders(const std::string& iniName);
    void FitWindowToSkin();
    // Sliders and their track, the volume, then every button in its resting look.
    void DrawInitialControls();
    // Drops every picture, cursor and shape; the window region belongs to the window.
    void ReleaseSkinGraphics();
    // The position slider's track, from the main face without clip or displacement.
    void RedrawPositionTrack(int index, bool toScreen);

    // The face a control at `point` takes its looks from: the first subface whose shape holds
    // the point, shown or not; -1 for the main face.
    int faceIndexAt(QPoint point) const;
    const FaceBitmaps& faceBitmaps(int faceIndex) const;

    const std::filesystem::path& folder() const { return folder_; }
    SkinHost& host() { return host_; }
    QImage& surface() { return surface_; }
    const QImage& surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The window outline, for the window's mask.
    const QRegion& windowRegion() const { return windowRegion_; }
    const FaceBitmaps& mainFace() const { return main_; }
    const std::optional<QRegion>& mainRegion() const { return mainRegion_; }
    const std::vector<SkinSubface>& subfaces() const { return subfaces_; }
    SkinButtonSet& buttons() { return buttons_; }
    const SkinButtonSet& buttons() const { return buttons_; }
    SkinSliderSet& sliders() { return sliders_; }
    const SkinSliderSet& sliders() const { return sliders_; }
    // Where each slider's thumb now lies, by slider index.
    std::vector<QRect>& thumbRects() { return thumbRects_; }
    const std::vector<QRect>& thumbRects() const { return thumbRects_; }
    const std::vector<SkinListViewPlace>& listViewPlaces() const { return listViewPlaces_; }
    int positionThumbHalf() const { return positionThumbHalf_; }
    SkinPress& press() { return press_; }
    const SkinPress& press() const { return press_; }

  private:
    struct InFolder {};
    Skin(SkinHost& host, std::filesystem::path folder, InFolder);

    // What controls of one kind share while they load: the cuts of a face's mask, and the
    // cursors and pictures several of them name.
    struct MaskCut {
        QRgb colour;
        int faceIndex;
        std::optional<QRegion> region;
    };
    struct ControlLoad {
        std::vector<MaskCut> cuts;
        std::map<std::string, SkinCursor> cursors;
        std::map<std::string, QImage> pictures;
    };

    const platform::PrivateProfile& profile(const std::string& iniName);
    FaceBitmaps loadFaceBitmaps(const platform::PrivateProfile& ini, const std::string& section,
                                bool withDefaults) const;
    void BuildWindowRegion();
    void ComposeSurface();
    QRegion cutControlRegion(const QRect& rect, QRgb colour, ControlLoad& load) const;
    const SkinCursor& cursorNamed(const std::string& name, ControlLoad& load) const;
    const QImage& pictureNamed(const std::string& name, ControlLoad& load) const;
    SkinButton parseButton(const std::string& value, ControlLoad& load) const;
    SkinSlider parseSlider(const std::string& value, QRect& thumbRect, ControlLoad& load) const;

    SkinHost& host_;
    std::filesystem::path folder_;
    std::string profileName_;
    std::optional<platform::PrivateProfile> profile_;  // the last ini file read
    QImage surface_;
    int width_ = 0;
    int height_ = 0;
    QRegion windowRegion_;
    FaceBitmaps main_;
    std::optional<QRegion> mainRegion_;
    std::vector<SkinSubface> subfaces_;
    SkinButtonSet buttons_;
    SkinSliderSet sliders_;
    std::vector<QRect> thumbRects_;
    std::vector<SkinListViewPlace> listViewPlaces_;
    int positionThumbHalf_ = 0;
    SkinPress press_;
};

}  // namespace sonoxa
