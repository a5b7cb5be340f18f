#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

#include "tools/skin_painter/SkinLayout.h"

namespace skinpaint {

// Draws `icon` centred on `centre`, about `size` pixels across, in `colour`. `on` is the
// toggled state a toggle's icon shows (pause for play, sound waves, a lit repeat).
void drawIcon(QPainter& p, Icon icon, QPointF centre, qreal size, const QColor& colour, bool on);

// The program's mark: five rounded bars of a sound wave.
void drawLogo(QPainter& p, QPointF topLeft, qreal height);

}  // namespace skinpaint
