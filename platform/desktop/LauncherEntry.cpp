/*
 * Reduces progress to whole thousandths plus a count and sends an Update signal only when that
 * pair differs from the one held. The optional shown_ keeps the pair and also tells whether
 * progress is showing.
 */
#include "platform/desktop/LauncherEntry.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace platform::desktop {

using namespace Qt::StringLiterals;

namespace {

const QString kPath = QStringLiteral("/org/qajsuite/LauncherEntry");
const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
// Finer steps than a dock can draw would only fill the bus.
constexpr int kSteps = 1000;

}  // namespace

LauncherEntry::LauncherEntry(const std::string& desktopEntry, QDBusConnection bus)
    : appUri_(QStringLiteral("application://") + QString::fromStdString(desktopEntry) +
              QStringLiteral(".desktop")),
      bus_(std::move(bus)) {}

void LauncherEntry::showProgress(double fraction, std::int64_t count) {
    // NaN is tested first, because clamp would let it through and lround has no usable result for
    // it. A fraction of 0.12345 becomes 123, so a following 0.1234 with the same count sends
    // nothing.
    const double clamped = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const Shown next{static_cast<int>(std::lround(clamped * kSteps)),
                     std::max<std::int64_t>(count, 0)};
    if (shown_ == next) {
        return;
    }
    shown_ = next;
    update(true);
}

void LauncherEntry::hideProgress() {
    if (!shown_) {
        return;
    }
    // update reads shown_ for the values it sends, so the reset has to follow it.
    update(false);
    shown_.reset();
}

void LauncherEntry::update(bool visible) {
    if (!bus_.isConnected()) {
        return;
    }
    const QVariantMap properties{
        {u"progress"_s, static_cast<double>(shown_->permille) / kSteps},
        {u"progress-visible"_s, visible},
        {u"count"_s, static_cast<qlonglong>(shown_->count)},
        {u"count-visible"_s, visible},
    };
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, u"Update"_s);
    signal << appUri_ << properties;
    bus_.send(signal);
}

}  // namespace platform::desktop
