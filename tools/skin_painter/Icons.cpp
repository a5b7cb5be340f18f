/*
 * Draws the skin's icons and logo as shapes, without image files. An icon is laid out around a
 * centre with offsets that are fractions of its size, so the same numbers serve a small button and
 * a large one. drawIcon sets up a coloured pen and an empty brush, and its cases switch to a
 * filled brush without a pen where they need solid parts. Both public functions save the painter
 * first and restore it at the end, so the caller's settings survive.
 */
#include "tools/skin_painter/Icons.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace skinpaint {

namespace {

// Round caps reach half the pen's width beyond a line's end points, so strokes come out slightly
// longer than their coordinates.
QPen stroke(const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Uses the pen and brush the caller has set. With s = 100 and right true, the upright edge lies at
// x = -45, the tip at x = 55, and the height is 110; d = -1 mirrors this to the left.
void triangle(QPainter& p, QPointF c, qreal s, bool right) {
    const qreal d = right ? 1 : -1;
    p.drawPolygon(QPolygonF({c + QPointF(-d * s * 0.45, -s * 0.55), c + QPointF(d * s * 0.55, 0),
                             c + QPointF(-d * s * 0.45, s * 0.55)}));
}

// Changes the pen and brush and leaves them so; a caller that draws outlines afterwards has to set
// both again.
void speaker(QPainter& p, QPointF c, qreal s, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    body.moveTo(c + QPointF(-s * 0.5, -s * 0.18));
    body.lineTo(c + QPointF(-s * 0.25, -s * 0.18));
    body.lineTo(c + QPointF(s * 0.05, -s * 0.45));
    body.lineTo(c + QPointF(s * 0.05, s * 0.45));
    body.lineTo(c + QPointF(-s * 0.25, s * 0.18));
    body.lineTo(c + QPointF(-s * 0.5, s * 0.18));
    body.closeSubpath();
    p.drawPath(body);
}

}  // namespace

void drawIcon(QPainter& p, Icon icon, QPointF c, qreal s, const QColor& colour, bool on) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A ninth of the size, but never below 1.6, so small icons stay visible: s = 36 gives 4, while
    // s = 9 would give 1 and is raised to 1.6.
    const qreal w = std::max<qreal>(1.6, s / 9);
    p.setPen(stroke(colour, w));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
        // These two draw nothing but still leave through the restore() below.
        case Icon::None:
        case Icon::Format:
            break;
        case Icon::Add: {
            // A note with a plus.
            p.setBrush(colour);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c + QPointF(-s * 0.22, s * 0.28), s * 0.2, s * 0.15);
            p.setPen(stroke(colour, w));
            p.drawLine(c + QPointF(-s * 0.04, s * 0.28), c + QPointF(-s * 0.04, -s * 0.42));
            p.drawLine(c + QPointF(-s * 0.04, -s * 0.42), c + QPointF(s * 0.14, -s * 0.3));
            // The strokes of the plus cross at (0.3, 0.2) and each is 0.4 to 0.44 of the size
            // long.
            p.drawLine(c + QPointF(s * 0.3, -s * 0.02), c + QPointF(s * 0.3, s * 0.42));
            p.drawLine(c + QPointF(s * 0.1, s * 0.2), c + QPointF(s * 0.5, s * 0.2));
            break;
        }
        case Icon::Search:
            p.drawEllipse(c + QPointF(-s * 0.08, -s * 0.08), s * 0.3, s * 0.3);
            p.setPen(stroke(colour, w * 1.4));
            // The handle starts just outside the lens: on the diagonal the rim lies at -0.08 + 0.3
            // * 0.71, about 0.13, and the line begins at 0.16.
            p.drawLine(c + QPointF(s * 0.16, s * 0.16), c + QPointF(s * 0.42, s * 0.42));
            break;
        case Icon::Open: {
            QPainterPath folder;
            folder.moveTo(c + QPointF(-s * 0.48, s * 0.36));
            folder.lineTo(c + QPointF(-s * 0.48, -s * 0.34));
            folder.lineTo(c + QPointF(-s * 0.16, -s * 0.34));
            folder.lineTo(c + QPointF(-s * 0.06, -s * 0.22));
            folder.lineTo(c + QPointF(s * 0.4, -s * 0.22));
            folder.lineTo(c + QPointF(s * 0.4, -s * 0.06));
            // The back of the folder is left open, since the slanted front drawn next starts from
            // the same lower left corner and supplies the missing edges.
            p.drawPath(folder);
            p.drawPolygon(
                QPolygonF({c + QPointF(-s * 0.48, s * 0.36), c + QPointF(-s * 0.3, -s * 0.06),
                           c + QPointF(s * 0.52, -s * 0.06), c + QPointF(s * 0.34, s * 0.36)}));
            break;
        }
        case Icon::Save:
            // The shaft, the arrow's point and the rims of the tray all end at 0.12, so the arrow
            // reaches just into the tray.
            p.drawLine(c + QPointF(0, -s * 0.46), c + QPointF(0, s * 0.12));
            p.drawPolyline(QPolygonF({c + QPointF(-s * 0.22, -s * 0.1), c + QPointF(0, s * 0.12),
                                      c + QPointF(s * 0.22, -s * 0.1)}));
            p.drawPolyline(
                QPolygonF({c + QPointF(-s * 0.46, s * 0.12), c + QPointF(-s * 0.46, s * 0.42),
                           c + QPointF(s * 0.46, s * 0.42), c + QPointF(s * 0.46, s * 0.12)}));
            break;
        case Icon::Options: {
            // Three sliders of a mixer.
            const qreal xs[] = {-0.3, 0, 0.3};
            // Heights of the knobs as fractions of the size. Qt's y axis points down, so -0.2 puts
            // the middle knob above the centre.
            const qreal knobs[] = {0.15, -0.2, 0.05};
            for (int i = 0; i < 3; ++i) {
                const QPointF x(s * xs[i], 0);
                p.drawLine(c + x + QPointF(0, -s * 0.44), c + x + QPointF(0, s * 0.44));
                p.save();
                p.setBrush(colour);
                p.drawEllipse(c + x + QPointF(0, s * knobs[i]), s * 0.1, s * 0.1);
                p.restore();
            }
            break;
        }
        case Icon::Help: {
            QPainterPath q;
            q.moveTo(c + QPointF(-s * 0.22, -s * 0.18));
            q.cubicTo(c + QPointF(-s * 0.22, -s * 0.5), c + QPointF(s * 0.26, -s * 0.5),
                      c + QPointF(s * 0.24, -s * 0.2));
            q.cubicTo(c + QPointF(s * 0.22, s * 0.0), c + QPointF(0, s * 0.0),
                      c + QPointF(0, s * 0.18));
            p.drawPath(q);
            p.setBrush(colour);
            p.setPen(Qt::NoPen);
            // The dot is sized from the line width and not from s, so it keeps its proportion to
            // the stroke even when the 1.6 minimum applies.
            p.drawEllipse(c + QPointF(0, s * 0.4), w * 0.8, w * 0.8);
            break;
        }
        case Icon::Play:
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            // When on, two bars replace the triangle, the usual sign for pause. They span -0.32 to
            // -0.1 and 0.1 to 0.32, even about the centre.
            if (on) {
                p.drawRoundedRect(
                    QRectF(c + QPointF(-s * 0.32, -s * 0.36), QSizeF(s * 0.22, s * 0.72)), 2, 2);
                p.drawRoundedRect(
                    QRectF(c + QPointF(s * 0.1, -s * 0.36), QSizeF(s * 0.22, s * 0.72)), 2, 2);
            } else {
                // The shift balances the shape by weight: the triangle runs from -0.3 to 0.5,
                // which puts its centroid near -0.03.
                triangle(p, c + QPointF(s * 0.06, 0), s * 0.8, true);
            }
            break;
        case Icon::Stop:
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(c - QPointF(s * 0.26, s * 0.26), QSizeF(s * 0.52, s * 0.52)),
                              2, 2);
            break;
        case Icon::Previous:
        case Icon::Next: {
            const bool right = icon == Icon::Next;
            const qreal d = right ? 1 : -1;
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            triangle(p, c + QPointF(-d * s * 0.14, 0), s * 0.55, right);
            triangle(p, c + QPointF(d * s * 0.14, 0), s * 0.55, right);
            // A rectangle is placed by its left edge, so the mirrored bar needs its own number:
            // 0.38 to 0.46 for Next and -0.46 to -0.38 for Previous.
            p.drawRect(QRectF(c + QPointF(right ? s * 0.38 : -s * 0.46, -s * 0.3),
                              QSizeF(s * 0.08, s * 0.6)));
            break;
        }
        case Icon::Sound:
            speaker(p, c + QPointF(-s * 0.1, 0), s * 0.9, colour);
            // speaker() has left a filled brush and no pen, which would make the waves or the
            // cross invisible.
            p.setBrush(Qt::NoBrush);
            p.setPen(stroke(colour, w));
            if (on) {
                // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock;
                // starting at -45 and sweeping 90 opens the wave to the right.
                p.drawArc(QRectF(c + QPointF(-s * 0.2, -s * 0.22), QSizeF(s * 0.44, s * 0.44)),
                          -45 * 16, 90 * 16);
                p.drawArc(QRectF(c + QPointF(-s * 0.34, -s * 0.4), QSizeF(s * 0.8, s * 0.8)),
                          -45 * 16, 90 * 16);
            } else {
                p.drawLine(c + QPointF(s * 0.16, -s * 0.16), c + QPointF(s * 0.46, s * 0.16));
                p.drawLine(c + QPointF(s * 0.16, s * 0.16), c + QPointF(s * 0.46, -s * 0.16));
            }
            break;
        case Icon::Repeat: {
            const QRectF loop(c - QPointF(s * 0.42, s * 0.28), QSizeF(s * 0.84, s * 0.56));
            // Starts at 30 degrees and sweeps 300, leaving a gap of 60 degrees on the right for
            // the arrowhead.
            p.drawArc(loop, 30 * 16, 300 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            // 0.52 radians is about 30 degrees, the start of the arc, so the arrowhead sits on its
            // end at roughly (0.36, -0.14) of the size. The sine is negated because y grows
            // downwards.
            const QPointF tip =
                loop.center() + QPointF(s * 0.42 * std::cos(0.52), -s * 0.28 * std::sin(0.52));
            p.drawPolygon(
                QPolygonF({tip + QPointF(-s * 0.16, -s * 0.02), tip + QPointF(s * 0.1, -s * 0.16),
                           tip + QPointF(s * 0.08, s * 0.12)}));
            if (on) {
                p.drawEllipse(c, s * 0.09, s * 0.09);
            }
            break;
        }
        case Icon::StopConvert:
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            // Slightly smaller and less rounded than the Stop square: 0.44 of the size against
            // 0.52.
            p.drawRoundedRect(QRectF(c - QPointF(s * 0.22, s * 0.22), QSizeF(s * 0.44, s * 0.44)),
                              1.5, 1.5);
            break;
        case Icon::Language: {  // a globe
            const qreal r = s * 0.42;
            p.drawEllipse(c, r, r);
            // The narrower ellipse has the same height, so it touches the circle at the poles and
            // reads as a meridian.
            p.drawEllipse(c, r * 0.45, r);
            p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
            break;
        }
        case Icon::Minimize:
            p.drawLine(c + QPointF(-s * 0.3, 0), c + QPointF(s * 0.3, 0));
            break;
        case Icon::Close:
            p.drawLine(c + QPointF(-s * 0.26, -s * 0.26), c + QPointF(s * 0.26, s * 0.26));
            p.drawLine(c + QPointF(-s * 0.26, s * 0.26), c + QPointF(s * 0.26, -s * 0.26));
            break;
        case Icon::Songs:
            for (int i = 0; i < 3; ++i) {
                // Centres the three rows: -0.3, 0 and 0.3 of the size.
                const qreal y = (i - 1) * s * 0.3;
                p.drawLine(c + QPointF(-s * 0.45, y), c + QPointF(s * 0.45, y));
            }
            break;
        case Icon::Urls:
            p.drawEllipse(c, s * 0.42, s * 0.42);
            p.drawEllipse(c, s * 0.18, s * 0.42);
            p.drawLine(c + QPointF(-s * 0.42, 0), c + QPointF(s * 0.42, 0));
            break;
    }
    p.restore();
}

// Placed by its top left corner, unlike the icons. The width follows from the height: at 60 the
// bars are 10 wide and start 16 apart, so the logo ends 74 to the right.
void drawLogo(QPainter& p, QPointF topLeft, qreal height) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient spans the full height and not each bar, so a short bar shows only the middle of
    // the colour range.
    QLinearGradient accent(topLeft, topLeft + QPointF(0, height));
    accent.setColorAt(0, QColor(0x5d, 0xe6, 0xd4));
    accent.setColorAt(1, QColor(0x2f, 0x8c, 0xe0));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    const qreal bars[] = {0.45, 0.8, 1.0, 0.65, 0.35};
    const qreal barWidth = height / 6;
    for (int i = 0; i < 5; ++i) {
        const qreal h = height * bars[i];
        p.drawRoundedRect(
            QRectF(topLeft.x() + i * barWidth * 1.6, topLeft.y() + (height - h) / 2, barWidth, h),
            barWidth / 2, barWidth / 2);
    }
    p.restore();
}

}  // namespace skinpaint
