/*
 * Formats a time by cutting it to whole seconds and splitting those into hours, minutes and
 * seconds.
 */
#include "qajtools/player/TimeText.h"

#include <algorithm>
#include <cmath>

namespace qaj {

QString timeText(double seconds) {
    // Far beyond any media; keeps the conversion defined for any input.
    constexpr double kLongest = 1e9;
    // Negative times and NaN fail the comparison and count as 0.
    const auto whole =
        seconds > 0.0 ? static_cast<long long>(std::floor(std::min(seconds, kLongest))) : 0LL;
    // 3725.9 is cut to 3725, which gives 1, 2 and 5 and so "1:02:05"; 65 gives "01:05".
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 % 60;
    const long long rest = whole % 60;
    const QChar zero(u'0');
    if (hours > 0) {
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, zero)
            .arg(rest, 2, 10, zero);
    }
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, zero).arg(rest, 2, 10, zero);
}

}  // namespace qaj
