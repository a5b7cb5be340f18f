#pragma once

#include <QString>

namespace qaj {

// Seconds as the player shows them: "mm:ss", or "h:mm:ss" from an hour on. Fractions are
// dropped.
QString timeText(double seconds);

}  // namespace qaj
