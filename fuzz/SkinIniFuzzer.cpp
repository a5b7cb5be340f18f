// A whole skin loaded from a fuzzed ini file beside a few small pictures, then every slider
// moved and every button drawn in every look: whatever the file says, nothing may break.
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "sonoxa/skin/Skin.h"

namespace {

class NoWindow : public sonoxa::SkinHost {
  public:
    void showSurface(const QRect&) override {}
    void resizeWindow(int, int) override {}
    int mainState(int kind) override { return kind % 3 == 0 ? 1 : 2; }
    int listInfo(int) override { return 2; }
    sonoxa::MasterVolume masterVolume() override { return {30000, 65535}; }
    void setMasterVolume(int, int) override {}
    void seekToPercent(int) override {}
};

QImage picture(int w, int h, QRgb inside) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x < w - 2; ++x) {
            image.setPixel(x, y, (x + y) % 7 == 0 ? qRgb(255, 255, 255) : inside);
        }
    }
    return image;
}

// The pictures the seed files name, made once and removed at the end of the run.
class SkinFolder {
  public:
    SkinFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skinfuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        dir_ = pattern;
        save("face.bmp", picture(64, 48, qRgb(40, 50, 60)));
        save("mask.bmp", picture(64, 48, qRgb(0, 0, 0)));
        save("sub.bmp", picture(24, 20, qRgb(0, 0, 0)));
        save("thumb.bmp", picture(20, 10, qRgb(200, 100, 0)));
        save("thumbmask.bmp", picture(20, 10, qRgb(0, 0, 0)));
    }
    ~SkinFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& path() const { return dir_; }

  private:
    void save(const char* name, const QImage& image) const {
        image.save(QString::fromStdString((dir_ / name).string()), "BMP");
    }
    std::filesystem::path dir_;
};

const std::filesystem::path& skinFolder() {
    static const SkinFolder folder;
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Names leading out of the skin folder could reach devices that never end; a skin comes
    // with the installation and may name them, but this target looks at the skin's own files.
    if (text.find("..") != std::string_view::npos) {
        return 0;
    }
    std::ofstream(skinFolder() / "skin.ini", std::ios::binary | std::ios::trunc) << text;
    NoWindow host;
    const auto skin = sonoxa::Skin::fromFolder(host, skinFolder());
    skin->LoadFaces("skin.ini");
    skin->LoadButtons("skin.ini");
    skin->LoadListViewPlaces("skin.ini");
    skin->LoadSliders("skin.ini");
    skin->FitWindowToSkin();
    skin->DrawInitialControls();
    auto& sliders = skin->sliders();
    for (const auto& s : sliders.records()) {
        sliders.SetSliderPosition(s.command, s.x1);
        sliders.DragSlider(s.x0 - 40, s.command);
        sliders.HitTestSliders(s.x0, s.y0);
    }
    sliders.ApplyVolumeFromSlider();
    sliders.SeekFromSlider(17);
    auto& buttons = skin->buttons();
    for (int i = 0; i < buttons.count(); ++i) {
        const QRect box = buttons.records()[static_cast<std::size_t>(i)].region.boundingRect();
        buttons.HitTestButtons(box.center().x(), box.center().y());
        for (int look = -1; look <= 3; ++look) {
            buttons.DrawButton(i, look, true);
        }
    }
    skin->ReleaseSkinGraphics();
    return 0;
}
