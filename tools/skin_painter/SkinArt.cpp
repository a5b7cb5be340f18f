/*
 * Paints the pictures of the skin into fresh QImages: the whole window in one look and language,
 * the masks, the slider knobs, the cursors and the splash. Positions of controls come from the
 * tables of SkinLayout, so a masked button moved there moves in the window picture and in its mask
 * alike. paintWindow lays the body first, then the progress bar, the deck and the buttons, each
 * over what is already there. The mask painters reuse shapePath but leave antialiasing off,
 * because blended edge pixels would add colours a mask must not hold. No state is kept between
 * calls, but the text needs a QGuiApplication to exist first.
 */
#include "tools/skin_painter/SkinArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "tools/skin_painter/Icons.h"
#include "tools/skin_painter/SkinLayout.h"

namespace skinpaint {

namespace {

// The splash waves repeat these three numbers with an alpha of their own, so a new accent has to
// be entered there as well.
const QColor kAccent(0x3c, 0xc7, 0xbd);
const QColor kAccentDeep(0x22, 0x8f, 0x9e);
const QColor kInk(0xd3, 0xda, 0xe6);
const QColor kMuted(0x7d, 0x88, 0x9c);
const QColor kDisabled(0x4c, 0x55, 0x66);
const QColor kWell(0x0c, 0x0f, 0x15);
const QColor kEdge(0x2e, 0x36, 0x47);
// iniText in SkinFiles.cpp writes the same colour as MASKCOLOR=255,0,255; the two have to change
// together.
const QRgb kMagenta = qRgb(255, 0, 255);

// Decides which form drawIcon is asked for. Only the four commands listed have a toggled icon;
// another button keeps its plain one even when pressed. For 50062 the Down look therefore shows
// pause, and the other three looks show play.
bool isToggleOn(int command, Look look) {
    // A toggle's Down look is how it rests while on.
    return look == Look::Down &&
           (command == 50051 || command == 50062 || command == 50066 || command == 50067);
}

// Sizes are in pixels, not points, so text takes the same room whatever resolution the image
// reports. If the named family is not installed Qt substitutes another, and the text may then be
// wider than the fixed places below allow for.
QFont uiFont(int pixels, bool bold, bool chinese = false) {
    QFont font(chinese ? QStringLiteral("WenQuanYi Micro Hei") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The fill, the highlight and the masks all take their outline from here, so they keep the same
// form. Callers that stroke the path pass a rectangle already inset for the pen.
QPainterPath shapePath(const QRectF& r, Shape shape) {
    QPainterPath path;
    switch (shape) {
        case Shape::Round:
            path.addEllipse(r);
            break;
        case Shape::Rounded:
            path.addRoundedRect(r, 6, 6);
            break;
        // Only the top corners are rounded, each by a curve from 6 pixels below the corner to 6
        // pixels beside it. The bottom corners stay square, and closeSubpath adds the bottom edge
        // so that the border is stroked there too.
        case Shape::Tab: {
            const qreal k = 6;
            path.moveTo(r.bottomLeft());
            path.lineTo(r.left(), r.top() + k);
            path.quadTo(r.topLeft(), QPointF(r.left() + k, r.top()));
            path.lineTo(r.right() - k, r.top());
            path.quadTo(r.topRight(), QPointF(r.right(), r.top() + k));
            path.lineTo(r.bottomRight());
            path.closeSubpath();
            break;
        }
    }
    return path;
}

// Labels without a Chinese form, such as "WAV", fall back to the plain one. paintButton calls this
// only after it has found b.label not null.
QString labelOf(const ButtonArt& b, bool chinese) {
    return QString::fromUtf8(chinese && b.labelChinese != nullptr ? b.labelChinese : b.label);
}

struct Palette {
    QColor top, bottom, border, icon;
};

// The play disc returns from the first switch with colours of its own; the other buttons share the
// second. The order within each result is top, bottom, border, icon, as the struct declares them.
Palette paletteFor(const ButtonArt& b, Look look) {
    if (b.command == 50062) {  // the play disc is the deck's accent
        switch (look) {
            case Look::Normal:
                return {QColor(0x4f, 0xdc, 0xcc), QColor(0x1f, 0x93, 0x9a),
                        QColor(0x6c, 0xef, 0xe0), QColor(0x0b, 0x1e, 0x24)};
            case Look::Over:
                return {QColor(0x7a, 0xf0, 0xe0), QColor(0x2f, 0xb0, 0xb4),
                        QColor(0xb0, 0xfb, 0xf2), QColor(0x06, 0x14, 0x18)};
            case Look::Down:
                return {QColor(0x18, 0x78, 0x80), QColor(0x2c, 0xa8, 0xa6),
                        QColor(0x4f, 0xdc, 0xcc), QColor(0x04, 0x10, 0x14)};
            case Look::Gray:
                return {QColor(0x2e, 0x36, 0x44), QColor(0x25, 0x2b, 0x37), kEdge, kDisabled};
        }
    }
    // Closing and stopping a conversion turn red under the pointer. At rest only 50068 has a red
    // icon, while 50070 looks like the buttons beside it. Gray ignores the flag, so a disabled
    // button gives no warning colour.
    const bool danger = b.command == 50070 || b.command == 50068;
    switch (look) {
        case Look::Normal:
            return {QColor(0x2d, 0x35, 0x47), QColor(0x22, 0x28, 0x36), QColor(0x3a, 0x44, 0x59),
                    danger && b.command == 50068 ? QColor(0xf0, 0x8a, 0x80) : kInk};
        case Look::Over:
            return {danger ? QColor(0xd9, 0x5a, 0x55) : QColor(0x35, 0x45, 0x5c),
                    danger ? QColor(0xa8, 0x3b, 0x3b) : QColor(0x29, 0x36, 0x4b),
                    danger ? QColor(0xff, 0x9a, 0x90) : kAccent, Qt::white};
        case Look::Down:
            return {QColor(0x14, 0x18, 0x21), QColor(0x1c, 0x22, 0x2e), kAccentDeep,
                    danger ? QColor(0xff, 0x8a, 0x80) : kAccent};
        case Look::Gray:
            return {QColor(0x22, 0x27, 0x32), QColor(0x1e, 0x23, 0x2d), QColor(0x2b, 0x31, 0x3e),
                    kDisabled};
    }
    // Reached only if `look` is none of the four enumerators; the function still has to return a
    // value then.
    return {};
}

// Paints one button in window coordinates. Its layout follows from the label and the shape: no
// label means a lone icon in the middle, a labelled Tab gets a small icon with text beside it, and
// the remaining labelled buttons get a sign on the left and text from 34 pixels in. An empty
// rectangle, as 50061 has, paints nothing.
void paintButton(QPainter& p, const ButtonArt& b, Look look, bool chinese) {
    if (b.rect.isEmpty()) {
        return;
    }
    const Palette pal = paletteFor(b, look);
    // A one-pixel pen is centred on its path, so the path runs through pixel centres. A button 50
    // wide at x = 16 gets a path from 16.5 to 65.5, and its border fills the pixels from 16 to 65,
    // sharp and inside the rectangle.
    const QRectF r = QRectF(b.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (look == Look::Over) {  // a soft glow just inside the edge
        p.setPen(QPen(QColor(pal.border.red(), pal.border.green(), pal.border.blue(), 70), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shapePath(r.adjusted(1.5, 1.5, -1.5, -1.5), b.shape));
    }
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, pal.top);
    fill.setColorAt(1, pal.bottom);
    p.setBrush(fill);
    p.setPen(QPen(pal.border, 1));
    p.drawPath(shapePath(r, b.shape));
    if (look != Look::Down && look != Look::Gray) {  // a highlight along the top edge
        p.setPen(QPen(QColor(255, 255, 255, look == Look::Over ? 46 : 24), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shapePath(r.adjusted(1, 1, -1, -1), b.shape));
    }
    // Icon and text sink by one pixel in the Down look while the face stays put, which makes the
    // button look pressed. Every branch below has to apply it, through `centre` or by translating
    // the text.
    const QPointF shift = look == Look::Down ? QPointF(0, 1) : QPointF(0, 0);
    const bool on = isToggleOn(b.command, look);
    const QPointF centre = r.center() + shift;
    if (b.label == nullptr) {
        // The icon scales with the inset rectangle. A 50 x 44 toolbar button gives 43 * 0.55,
        // about 24 pixels; a 22-pixel round button gives 21 * 0.46, about 10.
        const qreal size =
            b.shape == Shape::Round ? r.width() * 0.46 : std::min(r.width(), r.height()) * 0.55;
        drawIcon(p, b.icon, centre, size, pal.icon, on);
    } else if (b.shape == Shape::Tab) {
        drawIcon(p, b.icon, QPointF(r.left() + 13, centre.y()), 10, pal.icon, on);
        p.setPen(pal.icon);
        p.setFont(uiFont(11, true, chinese));
        p.drawText(r.adjusted(22, 0, -4, 0).translated(shift), Qt::AlignVCenter | Qt::AlignLeft,
                   labelOf(b, chinese));
    } else {
        if (b.icon == Icon::StopConvert) {
            drawIcon(p, b.icon, QPointF(r.left() + 20, centre.y()), 14, pal.icon, on);
        } else {  // a format chip: a small arrow into the format's name
            p.setPen(
                QPen(look == Look::Gray ? kDisabled : kAccent, 1.6, Qt::SolidLine, Qt::RoundCap));
            const QPointF a(r.left() + 14, centre.y());
            p.drawLine(a, a + QPointF(10, 0));
            p.drawLine(a + QPointF(10, 0), a + QPointF(6, -4));
            p.drawLine(a + QPointF(10, 0), a + QPointF(6, 4));
        }
        p.setPen(pal.icon);
        // The Chinese font is used only when the label really is Chinese, so "WAV" or "MP3" looks
        // the same in both skins.
        p.setFont(uiFont(12, true, chinese && b.labelChinese != nullptr));
        p.drawText(r.adjusted(34, 0, -8, 0).translated(shift), Qt::AlignVCenter | Qt::AlignLeft,
                   labelOf(b, chinese));
    }
    p.restore();
}

// A sunken area, used for the list, the slider grooves and the progress bar. The shadow line
// starts and ends `radius` pixels in from the sides, so it stays clear of the rounded corners.
void paintWell(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x25, 0x2c, 0x3a), 1));
    p.setBrush(kWell);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));  // inner shadow along the top
    p.drawLine(r.topLeft() + QPointF(radius, 1.5), r.topRight() + QPointF(-radius, 1.5));
    p.restore();
}

// Paints what lies under the controls, from back to front: the body, the title bar, the list's
// well, the convert panel and the slider grooves. Buttons must be painted after it, or the title
// bar and the panel would cover them.
void paintMainBody(QPainter& p, bool chinese) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF body(QPointF(0, 0), QSizeF(kMainSize));
    QLinearGradient bg(body.topLeft(), body.bottomLeft());
    bg.setColorAt(0, QColor(0x1e, 0x24, 0x33));
    bg.setColorAt(1, QColor(0x12, 0x15, 0x1d));
    p.setPen(Qt::NoPen);
    p.setBrush(kEdge);
    p.drawRoundedRect(body, kCornerRadius, kCornerRadius);
    // The second rectangle is one pixel smaller on each side and leaves a thin rim of kEdge
    // showing. Its radius is one less as well, which keeps the rim even around the corners.
    p.setBrush(bg);
    p.drawRoundedRect(body.adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);

    // Title bar: a lighter band, the mark and the name.
    QLinearGradient title(QPointF(0, 0), QPointF(0, kTitleBar.height()));
    title.setColorAt(0, QColor(0x29, 0x31, 0x44));
    title.setColorAt(1, QColor(0x1f, 0x25, 0x34));
    QPainterPath band;
    // The band is the rounded body cut off at the title bar's rectangle, so its top corners follow
    // the window's while its lower edge is straight.
    band.addRoundedRect(body.adjusted(1, 1, -1, 0), kCornerRadius - 1, kCornerRadius - 1);
    QPainterPath clip;
    clip.addRect(QRectF(kTitleBar));
    p.setBrush(title);
    p.drawPath(band.intersected(clip));
    // A dark line with a faint light one right below it reads as a groove between title bar and
    // body. The halves put each line on a single row of pixels.
    p.setPen(QPen(QColor(0x0b, 0x0e, 0x14), 1));
    p.drawLine(QPointF(1, kTitleBar.height() + 0.5),
               QPointF(kMainSize.width() - 1, kTitleBar.height() + 0.5));
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    p.drawLine(QPointF(1, kTitleBar.height() + 1.5),
               QPointF(kMainSize.width() - 1, kTitleBar.height() + 1.5));
    drawLogo(p, QPointF(18, 9), 16);
    p.setPen(QColor(0xee, 0xf2, 0xf8));
    p.setFont(uiFont(15, true));
    p.drawText(QPointF(52, 23), QStringLiteral("Sonoxa"));
    p.setPen(kMuted);
    p.setFont(uiFont(11, false, chinese));
    p.drawText(QPointF(118, 23),
               chinese ? QStringLiteral("音频转换器") : QStringLiteral("audio converter"));

    // The list's well, where the song lists will sit, with a header strip and faint rows.
    paintWell(p, QRectF(kListPlace).adjusted(-2, -2, 2, 2), 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x1a, 0x23));
    p.drawRect(QRectF(kListPlace.left(), kListPlace.top(), kListPlace.width(), 20));
    p.setBrush(QColor(255, 255, 255, 6));
    // Stripes are 20 high and 40 apart, starting below the header and one plain row: header at 0
    // to 20, plain at 20 to 40, stripe at 40 to 60, and so on.
    for (int y = kListPlace.top() + 40; y < kListPlace.bottom(); y += 40) {
        p.drawRect(QRectF(kListPlace.left(), y, kListPlace.width(), 20));
    }

    // The convert panel and its caption.
    const QRect panel = faceRect(Face::ConvertPanel);
    p.setPen(QPen(QColor(0x27, 0x2e, 0x3d), 1));
    p.setBrush(QColor(0x17, 0x1b, 0x25));
    p.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setPen(kMuted);
    QFont caption = uiFont(10, true, chinese);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(caption);
    // With the panel's top at 96 the caption fills 104 to 120, just above the first format button
    // at 124.
    p.drawText(QRectF(panel.left(), panel.top() + 8, panel.width(), 16), Qt::AlignCenter,
               chinese ? QStringLiteral("转换为") : QStringLiteral("CONVERT TO"));

    // Slider grooves: position, volume; the progress capsule is drawn with its look.
    for (const SliderArt& s : sliders()) {
        if (!s.thumb) {
            continue;
        }
        // The groove is 6 pixels high around the middle of the slider's range: y0 = 304 and y1 =
        // 318 give 311, so it spans 308 to 314. It runs one knob's width past x1, which leaves
        // room for a knob whose left edge stands at x1.
        const qreal mid = (s.y0 + s.y1) / 2.0;
        paintWell(p, QRectF(s.x0, mid - 3, s.x1 + s.thumbSource.width() - s.x0, 6), 3);
    }
    p.restore();
}

// The Over picture holds the bar filled to its full length; the other three looks hold it empty.
// Partial progress is not painted here.
void paintProgress(QPainter& p, Look look) {
    // Picked by its position, so the progress bar has to stay third in sliders(). paintMainMask
    // relies on the same index.
    const SliderArt& s = sliders()[2];
    const QRectF bar(s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0);
    paintWell(p, bar, 4);
    if (look != Look::Over) {
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(bar.topLeft(), bar.topRight());
    fill.setColorAt(0, QColor(0x2f, 0x8c, 0xe0));
    fill.setColorAt(1, QColor(0x5d, 0xe6, 0xd4));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(bar.adjusted(1, 1, -1, -1), 3, 3);
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawRoundedRect(QRectF(bar.left() + 2, bar.top() + 1.5, bar.width() - 4, 2), 1, 1);
    p.restore();
}

void paintDeck(QPainter& p) {
    const QRectF deck = QRectF(faceRect(Face::Deck)).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height makes both ends full half circles: the 66-pixel deck is inset to 65, which
    // gives a radius of 32.5.
    const qreal radius = deck.height() / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(deck.topLeft(), deck.bottomLeft());
    bg.setColorAt(0, QColor(0x2a, 0x32, 0x45));
    bg.setColorAt(1, QColor(0x17, 0x1b, 0x26));
    p.setPen(QPen(QColor(0x3b, 0x47, 0x60), 1));
    p.setBrush(bg);
    p.drawRoundedRect(deck, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(deck.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    // A ring around the play disc.
    p.setPen(QPen(QColor(0x0c, 0x0f, 0x15), 3));
    // The pen is 3 wide, so the ring reaches from 1 to 4 pixels outside kPlayRadius. The brush is
    // still empty from the highlight above; a filled ellipse would darken the deck behind the
    // disc.
    p.drawEllipse(QPointF(kPlayCentre), kPlayRadius + 2.5, kPlayRadius + 2.5);
    p.restore();
}

// White shapes of the masked buttons that take their looks from `face`.
void drawMaskShapes(QPainter& p, Face face) {
    p.setBrush(Qt::white);
    // Button rectangles are in window coordinates, but the deck's mask begins at the deck's own
    // corner. For Face::Main the origin is (0, 0) and nothing moves.
    const QPoint origin = faceRect(face).topLeft();
    for (const ButtonArt& b : buttons()) {
        // A button belongs to the face under its centre, the same test that gives its displacement
        // in the ini text, so mask and ini agree. The caller must have set NoPen, or each shape
        // would get an outline.
        if (b.masked && faceAt(b.rect.center()) == face) {
            p.drawPath(shapePath(QRectF(b.rect.translated(-origin)), b.shape));
        }
    }
}

// A 32 x 32 cursor: the outline filled white and edged black, as system cursors are.
QImage cursorPicture(const QPainterPath& outline) {
    QImage cursor(32, 32, QImage::Format_ARGB32_Premultiplied);
    cursor.fill(Qt::transparent);
    QPainter p(&cursor);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    return cursor;
}

}  // namespace

// One call gives one look with every control in it; writeDefaultSkin cuts the single face pictures
// out of the result. The canvas has to hold the deck too, which is a subface with a place of its
// own in the window.
QImage paintWindow(Look look, bool chinese) {
    QImage canvas(kWindowCanvas, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    paintMainBody(p, chinese);
    paintProgress(p, look);
    paintDeck(p);
    for (const ButtonArt& b : buttons()) {
        paintButton(p, b, look, chinese);
    }
    return canvas;
}

QImage paintMainMask() {
    QImage mask(kMainSize, QImage::Format_RGB32);
    mask.fill(kMagenta);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(kMainSize)), kCornerRadius, kCornerRadius);
    // The white shapes go over the black body, so this has to follow it. The call also leaves the
    // brush white, and the progress bar below is filled with that brush.
    drawMaskShapes(p, Face::Main);
    const SliderArt& progress = sliders()[2];
    // Same rectangle and corner radius as the well in paintProgress; change them together.
    p.drawRoundedRect(
        QRectF(progress.x0, progress.y0, progress.x1 - progress.x0, progress.y1 - progress.y0), 4,
        4);
    return mask;
}

// Works in the deck's own coordinates, with its top left corner at (0, 0). The outline uses the
// full size without the half-pixel inset of paintDeck, so the painted border lies within the mask.
QImage paintDeckMask() {
    const QRect deck = faceRect(Face::Deck);
    QImage mask(deck.size(), QImage::Format_RGB32);
    mask.fill(kMagenta);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(deck.size())), deck.height() / 2.0,
                      deck.height() / 2.0);
    drawMaskShapes(p, Face::Deck);
    return mask;
}

// Knob 0, teal, is the one the position slider's thumbSource points at; knob 1, pale grey, belongs
// to the volume. The smoothed rims blend into the black ground.
QImage paintThumbs() {
    QImage thumbs(2 * kThumbSize, kThumbSize, QImage::Format_RGB32);
    thumbs.fill(Qt::black);
    QPainter p(&thumbs);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        const QPointF c(i * kThumbSize + kThumbSize / 2.0, kThumbSize / 2.0);
        // The gradient's centre sits 2 pixels up and left of the knob's, as if light fell from
        // there.
        QRadialGradient knob(c - QPointF(2, 2), kThumbSize * 0.7);
        knob.setColorAt(0, i == 0 ? QColor(0x9c, 0xf8, 0xec) : QColor(0xf4, 0xf6, 0xfa));
        knob.setColorAt(1, i == 0 ? QColor(0x24, 0x9c, 0xa0) : QColor(0x9a, 0xa5, 0xb8));
        p.setPen(QPen(QColor(0x0a, 0x0d, 0x12), 1));
        p.setBrush(knob);
        p.drawEllipse(c, kThumbSize / 2.0 - 0.5, kThumbSize / 2.0 - 0.5);
    }
    return thumbs;
}

// Has to match paintThumbs cell for cell. Here black is outside and white inside, unlike the face
// masks, where magenta is outside.
QImage paintThumbMask() {
    QImage mask(2 * kThumbSize, kThumbSize, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 2; ++i) {
        p.drawEllipse(QRectF(i * kThumbSize, 0, kThumbSize, kThumbSize));
    }
    return mask;
}

// The pointing finger covers x from 7 to 12 and begins at y = 1, so the hotspot (9, 2) that
// writeDefaultSkin passes lies in its tip. Moving the finger means moving the hotspot.
QImage paintHandCursor() {
    QPainterPath hand;
    hand.addRoundedRect(QRectF(7, 1, 5, 16), 2.5, 2.5);    // the pointing finger
    hand.addRoundedRect(QRectF(12, 9, 4.5, 9), 2.2, 2.2);  // three folded fingers
    hand.addRoundedRect(QRectF(16.5, 10, 4.5, 9), 2.2, 2.2);
    hand.addRoundedRect(QRectF(21, 11.5, 4.5, 9), 2.2, 2.2);
    hand.addRoundedRect(QRectF(7, 14, 18.5, 13), 5, 5);  // the palm
    QPainterPath thumb;
    thumb.moveTo(7.5, 23);
    thumb.cubicTo(5, 20, 2, 16, 3.5, 14.5);
    thumb.cubicTo(5, 13, 7, 15, 8, 17);
    return cursorPicture(hand.united(thumb).simplified());
}

// A double arrow, symmetric about (15.5, 15.5), next to its hotspot at (15, 15). The list of
// points does not return to the first one, so closeSubpath is needed for the last edge to be
// stroked.
QImage paintSlideCursor() {
    const QPolygonF arrow({{3, 15.5},
                           {10, 8.5},
                           {10, 13},
                           {21, 13},
                           {21, 8.5},
                           {28, 15.5},
                           {21, 22.5},
                           {21, 18},
                           {10, 18},
                           {10, 22.5}});
    QPainterPath path;
    path.addPolygon(arrow);
    path.closeSubpath();
    return cursorPicture(path);
}

QImage paintSplash(bool chinese) {
    QImage splash(420, 260, QImage::Format_RGB32);
    QPainter p(&splash);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(QPointF(0, 0), QPointF(420, 260));
    bg.setColorAt(0, QColor(0x22, 0x2a, 0x3c));
    bg.setColorAt(1, QColor(0x0f, 0x12, 0x19));
    // Covers every pixel, which matters because a new QImage starts with undefined contents.
    p.fillRect(splash.rect(), bg);
    // Faint sound waves behind the mark.
    p.setBrush(Qt::NoBrush);
    // Each further wave lies 6 pixels lower, is fainter (alpha 26 down to 10) and longer: the
    // sine's period grows from about 176 pixels at i = 0 to about 352 at i = 4.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(0x3c, 0xc7, 0xbd, 26 - i * 4), 1.5));
        QPainterPath wave;
        wave.moveTo(0, 190 + i * 6);
        for (int x = 0; x <= 420; x += 6) {
            wave.lineTo(x, 190 + i * 6 + 14 * std::sin(x / (28.0 + i * 7)) * std::cos(x / 95.0));
        }
        p.drawPath(wave);
    }
    drawLogo(p, QPointF(40, 58), 54);
    p.setPen(QColor(0xf1, 0xf4, 0xf9));
    p.setFont(uiFont(40, true));
    p.drawText(QPointF(150, 98), QStringLiteral("Sonoxa"));
    p.setPen(QColor(0x9f, 0xe9, 0xe0));
    p.setFont(uiFont(chinese ? 20 : 17, false, chinese));
    p.drawText(QPointF(152, 128),
               chinese ? QStringLiteral("音频转换器") : QStringLiteral("Audio Converter"));
    p.setPen(kMuted);
    p.setFont(uiFont(12, false));
    p.drawText(QPointF(40, 170), QStringLiteral("WAV  ·  MP3  ·  RA  ·  WMA  ·  DAC"));
    p.setPen(QColor(0xc6, 0xcd, 0xda));
    p.setFont(uiFont(13, false, chinese));
    p.drawText(QRectF(0, 222, 400, 24), Qt::AlignRight | Qt::AlignVCenter,
               chinese ? QStringLiteral("正在启动…") : QStringLiteral("Starting…"));
    p.setPen(QPen(kAccent, 2));
    p.drawLine(QPointF(40, 150), QPointF(110, 150));
    return splash;
}

}  // namespace skinpaint
