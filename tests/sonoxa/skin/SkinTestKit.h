#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sonoxa/skin/SkinHost.h"
#include "tests/support/TempDir.h"

namespace skintest {

// A window that records what the skin asks of it and answers the state queries from a map.
class RecordingHost : public sonoxa::SkinHost {
  public:
    void showSurface(const QRect& box) override { shown.push_back(box); }
    void resizeWindow(int width, int height) override { size = {width, height}; }
    int mainState(int kind) override {
        const auto it = state.find(kind);
        return it == state.end() ? 0 : it->second;
    }
    int listInfo(int kind) override { return kind == sonoxa::kListOutputFormat ? outputFormat : 0; }
    sonoxa::MasterVolume masterVolume() override { return volume; }
    void setMasterVolume(int left, int right) override { volumeSets.emplace_back(left, right); }
    void seekToPercent(int percent) override { seeks.push_back(percent); }

    std::map<int, int> state{{sonoxa::kStateSoundOn, 1}};
    int outputFormat = 0;
    std::vector<QRect> shown;
    std::pair<int, int> size{-1, -1};
    sonoxa::MasterVolume volume;
    std::vector<std::pair<int, int>> volumeSets;
    std::vector<int> seeks;
};

// A picture whose every pixel tells where it is and which picture it is: red = x, green = y
// (both modulo 256), blue = `tag`. A pixel drawn from it names its source point.
QImage tagged(int width, int height, int tag);
QImage solid(int width, int height, QRgb colour);
// `base` with the rectangles painted in `colour`.
QImage withRects(QImage base, const std::vector<QRect>& rects, QRgb colour);

void saveBmp(const std::filesystem::path& file, const QImage& image);
void writeText(const std::filesystem::path& file, const std::string& text);

// A skin folder "<app>/SKINS/" ready to be filled.
std::filesystem::path makeSkinsFolder(const std::filesystem::path& app);

// A pixel without its alpha, to compare with rgb().
QRgb pixelAt(const QImage& image, int x, int y);
inline QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b) & 0xFFFFFFu;
}
// The tag (blue) of the picture a surface pixel was drawn from, and its source point.
inline int tagOf(QRgb p) {
    return qBlue(p);
}
inline QPoint sourceOf(QRgb p) {
    return QPoint(qRed(p), qGreen(p));
}

// Tags of the lab skin's pictures.
enum LabTag : int {
    kMainFace = 1,
    kMainBack,
    kMainOver,
    kMainGray,
    kSub1Face = 11,
    kSub1Back,
    kSub1Over,
    kSub1Gray,
    kSub2Face = 21,
    kSub2Back,
    kSub2Over,
    kSub2Gray,
    kThumbs = 30,
};

// A small skin with every feature the loader knows, its geometry fixed for the tests:
//  main face 200 x 120, its top-left 10 x 10 corner outside the window;
//  SUBFACE1 shown at (180, 20), 40 x 40 of which (0, 5)-(30, 40) belongs to it;
//  SUBFACE2 hidden at (20, 90), 30 x 20;
//  buttons 0..4, sliders 0..3 and two list places, as written in the ini of the .cpp file.
void writeLabSkin(const std::filesystem::path& skinFolder);

// An application folder holding the lab skin.
class LabApp {
  public:
    LabApp() { writeLabSkin(makeSkinsFolder(dir_.path())); }
    const std::filesystem::path& path() const { return dir_.path(); }

  private:
    testsupport::TempDir dir_;
};
// True when both regions cover the same pixels, however their rectangles are laid out.
bool sameArea(const QRegion& a, const QRegion& b);

}  // namespace skintest
