/*
 * Paints the same vector drawing once for each icon size instead of scaling one bitmap. It uses
 * QPixmap, so a QGuiApplication must exist before converterIcon() is called.
 */
#include "sonoxa/gui/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace sonoxa::gui {

namespace {

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates and pen widths below are on a 64 by 64 grid. At size 16 a unit is a quarter
    // pixel, so the 3-unit pen draws 0.75 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient back(0, 0, 64, 64);
    back.setColorAt(0, QColor(0x2c, 0x6e, 0xb5));
    back.setColorAt(1, QColor(0x15, 0x2f, 0x5a));
    p.setBrush(back);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // The wave on the left ...
    QPainterPath wave;
    wave.moveTo(8, 34);
    for (int x = 8; x <= 30; x += 2) {
        // Runs from 0 to 3 pi between x = 8 and x = 30, one and a half waves, while the last
        // factor shrinks the swing from 10 units towards 2.7.
        const double phase = (x - 8) / 22.0 * 3.14159 * 3;
        wave.lineTo(x, 34 - 10 * std::sin(phase) * (1 - (x - 8) / 30.0));
    }
    p.setPen(QPen(QColor(0x9f, 0xe2, 0xff), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    // ... becomes a note on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    p.drawEllipse(QRectF(34, 38, 12, 9));
    p.drawRect(QRectF(43.5, 14, 3, 29));
    p.drawRect(QRectF(43.5, 14, 12, 4));
    return pixmap;
}

}  // namespace

QIcon converterIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(drawIcon(size));
    }
    return icon;
}

}  // namespace sonoxa::gui
