/*
 * Measures a font's dialog base units and scales dialog-unit rectangles to pixels with them.
 */
#include "platform/widgets/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

namespace platform {

DialogBaseUnits baseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect toPixels(const QRect& du, DialogBaseUnits base) {
    const auto px = [](int units, int baseUnit, int parts) {
        // Adding half the divisor rounds to nearest: 5 units at base 7 give (35 + 2) / 4 = 9, not
        // 8.
        return (units * baseUnit + parts / 2) / parts;
    };
    return {px(du.x(), base.x, 4), px(du.y(), base.y, 8), px(du.width(), base.x, 4),
            px(du.height(), base.y, 8)};
}

}  // namespace platform
