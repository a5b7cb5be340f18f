// Draws the clip maker's and the converter's icons as hicolor PNGs:
// OUT/<size>x<size>/apps/{qajtools,sonoxa}.png. Vector shapes on a 256-unit canvas, so every
// size is drawn rather than scaled from one picture.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <QString>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// A handheld player showing a landscape, with a play button under its screen.
void paintClipMaker(QPainter& p) {
    QLinearGradient body(0, 16, 0, 240);
    body.setColorAt(0, QColor(0x3b, 0x4f, 0x7a));
    body.setColorAt(1, QColor(0x1f, 0x2b, 0x45));
    // Stays in force for the shapes that follow, so none of them gets an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(40, 12, 176, 232), 28, 28);

    // The 96 x 64 screen, at its aspect.
    const QRectF screen(56, 32, 144, 96);
    QLinearGradient sky(0, screen.top(), 0, screen.bottom());
    sky.setColorAt(0, QColor(0x7f, 0xc8, 0xff));
    sky.setColorAt(1, QColor(0xd8, 0xf0, 0xff));
    p.setBrush(sky);
    p.drawRect(screen);
    p.setBrush(QColor(0xff, 0xc8, 0x3c));
    p.drawEllipse(QPointF(168, 58), 14, 14);
    QPainterPath hill;
    // The curve runs from the screen's lower left corner to its right edge at (200, 92), and the
    // lines close it along the bottom, so the hill stays inside the screen without clipping.
    hill.moveTo(screen.bottomLeft());
    hill.cubicTo(90, 80, 130, 130, 200, 92);
    hill.lineTo(screen.bottomRight());
    hill.closeSubpath();
    p.setBrush(QColor(0x3c, 0xa5, 0x4b));
    p.drawPath(hill);

    p.setBrush(QColor(0xf2, 0xf4, 0xf8));
    // Reaches from y 150 to 222, between the screen's lower edge at 128 and the body's at 244.
    p.drawEllipse(QPointF(128, 186), 36, 36);
    QPainterPath play;
    // The corners average x = 126.7, close to the button's centre at 128, so the triangle looks
    // centred although its box is not.
    play.moveTo(116, 166);
    play.lineTo(148, 186);
    play.lineTo(116, 206);
    play.closeSubpath();
    p.setBrush(QColor(0x1f, 0x2b, 0x45));
    p.drawPath(play);
}

// A disc with a note on it and an arrow out of it: songs turned into other songs.
void paintConverter(QPainter& p) {
    // The light centre sits up and left of the disc's own centre (120, 124). The disc's farthest
    // edge is about 135 units from it, within the radius of 150, so the colour shades right to the
    // rim.
    QRadialGradient disc(QPointF(108, 100), 150);
    disc.setColorAt(0, QColor(0xff, 0xb3, 0x47));
    disc.setColorAt(1, QColor(0xd9, 0x5a, 0x12));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QPointF(120, 124), 108, 108);

    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(96, 168), 30, 22);
    // The stem covers x 116 to 128 and the note's head ends at 126, so the two overlap and read as
    // one shape.
    p.drawRect(QRectF(116, 60, 12, 110));
    QPainterPath flag;
    // Leaves the stem's top right corner, swings out to (160, 126) and returns to the stem at y
    // 90.
    flag.moveTo(128, 60);
    flag.cubicTo(160, 72, 172, 96, 160, 126);
    flag.cubicTo(160, 104, 148, 92, 128, 90);
    flag.closeSubpath();
    p.drawPath(flag);

    // Drawn after the disc, since the badge overlaps its lower right part and has to lie on top.
    p.setBrush(QColor(0x2a, 0x6f, 0xdb));
    p.drawEllipse(QPointF(200, 204), 48, 48);
    QPainterPath arrow;
    // The shaft is 20 units high around y 204, the badge's centre line; the head widens to 56 and
    // ends in the tip at x 228.
    arrow.moveTo(176, 194);
    arrow.lineTo(200, 194);
    arrow.lineTo(200, 176);
    arrow.lineTo(228, 204);
    arrow.lineTo(200, 232);
    arrow.lineTo(200, 214);
    arrow.lineTo(176, 214);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

bool writeIcon(const QString& folder, int size, const QString& name, void (*paint)(QPainter&)) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the parts left unpainted need this to be
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets the paint functions keep to 256-unit coordinates: at 16 px the factor is 0.0625, and
    // the disc's radius of 108 becomes 6.75 px.
    painter.scale(size / 256.0, size / 256.0);
    paint(painter);
    painter.end();
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    return QDir().mkpath(apps) &&
           image.save(apps + QLatin1Char('/') + name + QLatin1String(".png"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: icon_painter OUT_FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const int size : kSizes) {
        // The first failure ends the run; icons already written stay.
        if (!writeIcon(folder, size, QStringLiteral("qajtools"), paintClipMaker) ||
            !writeIcon(folder, size, QStringLiteral("sonoxa"), paintConverter)) {
            std::fprintf(stderr, "icon_painter: cannot write the %d px icons in %s\n", size,
                         argv[1]);
            return 1;
        }
    }
    return 0;
}
