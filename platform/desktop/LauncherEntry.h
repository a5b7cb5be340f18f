#pragma once

#include <QDBusConnection>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::desktop {

// The program's taskbar entry as docks read it (com.canonical.Unity.LauncherEntry, which KDE's
// and GNOME's docks follow): its progress and a count, each change sent as an Update signal
// from an object of our own. Silent without a bus. GUI thread.
class LauncherEntry {
  public:
    // desktopEntry: the .desktop file's name without its extension.
    explicit LauncherEntry(const std::string& desktopEntry,
                           QDBusConnection bus = QDBusConnection::sessionBus());

    // fraction 0 ... 1 (clamped); count: what is left, shown beside it. Sent when it changed.
    void showProgress(double fraction, std::int64_t count);
    // Hides progress and count; nothing when they are not shown.
    void hideProgress();
    bool progressShown() const { return shown_.has_value(); }

  private:
    struct Shown {
        int permille;
        std::int64_t count;
        bool operator==(const Shown&) const = default;
    };
    void update(bool visible);

    QString appUri_;
    QDBusConnection bus_;
    std::optional<Shown> shown_;
};

}  // namespace platform::desktop
