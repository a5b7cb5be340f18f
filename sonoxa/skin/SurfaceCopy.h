#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

namespace sonoxa {

// Copies `box` of `destination` from `source`, the box's top-left pixel coming from `from`;
// with a clip only the box's pixels inside it change. Pixels whose source lies outside the
// source picture stay as they are, so a missing picture draws nothing. Both pictures are
// Format_RGB32.
void copyPixels(QImage& destination, const QRect& box, const QImage& source, QPoint from,
                const QRegion* clip = nullptr);

// A rectangle from its left, top, right and bottom edges (right and bottom exclusive), with
// the edges put in order as a Windows rectangle region would.
QRect rectFromEdges(int left, int top, int right, int bottom);

// The middle of a box as the skin finds a control's face: ((left + right) / 2, (top + bottom) /
// 2) with the right and bottom edges exclusive.
QPoint boxCentre(const QRect& box);

}  // namespace sonoxa
