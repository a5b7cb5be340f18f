#pragma once

#include <QFont>
#include <QRect>

namespace platform {

// Dialog templates are laid out in dialog units: a quarter of the font's average character
// width across, an eighth of its height down.
struct DialogBaseUnits {
    int x = 7;
    int y = 15;
};

DialogBaseUnits baseUnitsOf(const QFont& font);
QRect toPixels(const QRect& dialogUnits, DialogBaseUnits base);

}  // namespace platform
