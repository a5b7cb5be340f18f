/*
 * Draws a skin's window as a still picture for a chosen state, plus a sheet showing its buttons in
 * four looks. renderSkin loads the skin against a host that answers from the given RenderState,
 * draws the controls, then adds slider positions and lit buttons. Both pictures come from the one
 * surface the skin owns, so the steps share it and their order counts.
 */
#include "tools/skin_render/SkinRenderer.h"

#include <QFont>
#include <QPainter>
#include <stdexcept>

#include "common/abi/CommandIds.h"
#include "sonoxa/skin/Skin.h"

namespace skinrender {

namespace {

// Answers the skin's questions from the chosen state; the screen is the picture itself.
class RenderHost : public sonoxa::SkinHost {
  public:
    explicit RenderHost(const RenderState& state) : state_(state) {}
    void showSurface(const QRect&) override {}
    void resizeWindow(int, int) override {}
    // A kind absent from the flags answers 0, so a state needs to list only what differs from
    // that.
    int mainState(int kind) override {
        const auto it = state_.flags.find(kind);
        return it == state_.flags.end() ? 0 : it->second;
    }
    int listInfo(int kind) override {
        return kind == sonoxa::kListOutputFormat ? state_.outputFormat : 0;
    }
    sonoxa::MasterVolume masterVolume() override { return {state_.volume, state_.volume}; }
    void setMasterVolume(int, int) override {}
    void seekToPercent(int) override {}

  private:
    // Held by reference: the state must outlive the host.
    const RenderState& state_;
};

// Places a slider at a share of its travel: with start 10, travel 200 and percent 35 the position
// is 10 + 70 = 80. A negative percent or a command without a slider leaves things as they were
// drawn.
void placeSlider(sonoxa::Skin& skin, int command, int percent) {
    const int index = skin.sliders().FindSlider(command);
    if (index < 0 || percent < 0) {
        return;
    }
    const auto& s = skin.sliders().records()[static_cast<std::size_t>(index)];
    skin.sliders().SetSliderPosition(command, s.start() + s.travel() * percent / 100);
}

QImage cutToOutline(const QImage& surface, const QRegion& outline) {
    QImage window(surface.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the clip below keeps the drawing from reaching
    // those outside the outline.
    window.fill(Qt::transparent);
    QPainter p(&window);
    p.setClipRegion(outline);
    p.drawImage(0, 0, surface);
    return window;
}

// Draws each look on the skin's own surface and copies it from there, so the surface changes as
// the sheet grows. Each button has a 64 pixel row under a 24 pixel heading: 19 buttons give a
// height of 24 + 19 * 64 = 1240.
QImage buttonSheet(sonoxa::Skin& skin) {
    const char* const lookNames[] = {"Normal", "Down", "Over", "Gray"};
    const int looks[] = {sonoxa::ButtonLook::Normal, sonoxa::ButtonLook::Down,
                         sonoxa::ButtonLook::Over, sonoxa::ButtonLook::Gray};
    const auto& buttons = skin.buttons().records();
    const int cell = 112;
    const int rowHeight = 64;
    const int labelWidth = 70;
    QImage sheet(labelWidth + 4 * cell, 24 + rowHeight * static_cast<int>(buttons.size()),
                 QImage::Format_RGB32);
    sheet.fill(QColor(0x30, 0x33, 0x3a));
    QPainter p(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(0xe0, 0xe4, 0xea));
    for (int l = 0; l < 4; ++l) {
        p.drawText(QRect(labelWidth + l * cell, 0, cell, 24), Qt::AlignCenter,
                   QString::fromLatin1(lookNames[l]));
    }
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        const QRect box = buttons[static_cast<std::size_t>(i)].region.boundingRect();
        const int top = 24 + i * rowHeight;
        p.drawText(QRect(4, top, labelWidth - 8, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::number(buttons[static_cast<std::size_t>(i)].command));
        // A button without a region keeps its row and command number but gets no pictures.
        if (box.isEmpty()) {
            continue;
        }
        for (int l = 0; l < 4; ++l) {
            skin.buttons().DrawButton(i, looks[l], false);
            // Four pixels of surroundings show the button against its face; the intersection stops
            // the copy from reaching past the surface's edge.
            const QRect around = box.adjusted(-4, -4, 4, 4) & skin.surface().rect();
            const QImage part = skin.surface().copy(around);
            const QPoint at(labelWidth + l * cell + (cell - part.width()) / 2,
                            top + (rowHeight - part.height()) / 2);
            p.drawImage(at, part.scaled(part.size().boundedTo(QSize(cell - 4, rowHeight - 4)),
                                        Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        skin.buttons().RefreshButtons(false);
    }
    return sheet;
}

}  // namespace

bool stateNamed(const std::string& name, RenderState& state) {
    using namespace sonoxa;
    // Starts from the defaults so nothing from an earlier state remains. An unknown name therefore
    // still leaves the state reset, with sound on.
    state = RenderState{};
    state.flags[kStateSoundOn] = 1;
    if (name == "empty") {
        return true;
    }
    state.flags[kStateSongRows] = 12;
    if (name == "songs") {
        return true;
    }
    if (name == "playing") {
        state.flags[kStatePlaying] = 1;
        state.flags[kStateContinuePlay] = 1;
        state.positionPercent = 35;
        return true;
    }
    if (name == "converting") {
        state.flags[kStateConverting] = 1;
        state.outputFormat = kFormatMp3;
        state.progressPercent = 62;
        return true;
    }
    return false;
}

Rendering renderSkin(const std::filesystem::path& folder, const std::string& iniName,
                     const RenderState& state) {
    // Declared before the skin, so it is destroyed after it.
    RenderHost host(state);
    const auto skin = sonoxa::Skin::fromFolder(host, folder);
    skin->LoadFaces(iniName);
    skin->LoadButtons(iniName);
    skin->LoadListViewPlaces(iniName);
    skin->LoadSliders(iniName);
    if (skin->surface().isNull()) {
        throw std::runtime_error("the skin in " + folder.string() + " gives no window");
    }
    skin->DrawInitialControls();
    placeSlider(*skin, sonoxa::cmd::kProgressSlider, state.progressPercent);
    placeSlider(*skin, sonoxa::cmd::kPositionSlider, state.positionPercent);
    // The window keeps the play and continue-play buttons lit while they are on.
    if (host.mainState(sonoxa::kStatePlaying) != 0) {
        // 12 here and 17 below are positions in the button records, not command numbers.
        skin->buttons().DrawButton(12, sonoxa::ButtonLook::Over, false);
    }
    if (host.mainState(sonoxa::kStateContinuePlay) != 0) {
        skin->buttons().DrawButton(17, sonoxa::ButtonLook::Over, false);
    }
    Rendering out;
    // Taken before the sheet, whose drawing would otherwise leave its button looks in the window
    // picture.
    out.window = cutToOutline(skin->surface(), skin->windowRegion());
    out.sheet = buttonSheet(*skin);
    return out;
}

}  // namespace skinrender
