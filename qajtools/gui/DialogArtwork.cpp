/*
 * Paints the dialog's pictures with QPainter at run time. The pointer and the sample scene have
 * fixed pixel sizes that the dialog takes over unscaled, while the icon is drawn once per size.
 */
#include "qajtools/gui/DialogArtwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qaj::gui {

QImage stepPointerBitmap() {
    // Two colours only, black on white, the rest see-through.
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the background must be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Cuff, palm with folded fingers, and the index finger pointing right.
    QPainterPath hand;
    hand.addRect(2, 11, 5, 12);
    hand.addRoundedRect(7, 10, 12, 14, 3, 3);
    hand.addRoundedRect(14, 10, 16, 5, 2, 2);
    // simplified() merges the overlapping shapes, so the pen follows the outer contour and draws
    // no seams inside the hand.
    p.drawPath(hand.simplified());
    for (int y : {15, 18, 21}) {
        p.drawLine(9, y, 17, y);
    }
    return image;
}

QImage marginSamplePicture() {
    QImage image(73, 48, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 30);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(180, 215, 240));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 80));
    p.drawEllipse(QPointF(56, 11), 6, 6);
    p.setBrush(QColor(60, 140, 70));
    // Both hills reach below the 48 pixel high image, so only their tops show.
    p.drawEllipse(QRectF(-20, 26, 70, 40));
    p.setBrush(QColor(40, 110, 55));
    p.drawEllipse(QRectF(30, 30, 70, 36));
    return image;
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 60, 40));
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setBold(true);
        // Integer division gives text heights of 6, 13 and 20 pixels for the sizes 16, 32 and 48.
        font.setPixelSize(size * 5 / 12);
        p.setFont(font);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("QAJ"));
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace qaj::gui
