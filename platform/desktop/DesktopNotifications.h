#pragma once

#include <QDBusConnection>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::desktop {

class BusSignalListener;

// What the program asks the desktop to show (org.freedesktop.Notifications).
struct Notification {
    std::string summary;
    std::string body;
    // The label of the default action, which calls the owner back.
    std::string actionLabel;
};

// Notifications of one program: each replaces the one it sent before, and its default action
// calls `activated`. Silent without a bus or a notification service. Lives on the GUI thread,
// which the service's replies and signals are delivered to.
class DesktopNotifications {
  public:
    // appName and icon as the desktop shows them; desktopEntry names the .desktop file.
    DesktopNotifications(std::string appName, std::string icon, std::string desktopEntry,
                         std::function<void()> activated,
                         QDBusConnection bus = QDBusConnection::sessionBus());
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void show(const Notification& notification);

  private:
    void actionInvoked(std::uint32_t id, const QString& action);

    std::string appName_;
    std::string icon_;
    std::string desktopEntry_;
    std::function<void()> activated_;
    QDBusConnection bus_;
    std::unique_ptr<BusSignalListener> actions_;
    // The id the service gave our last notification; 0 before its answer.
    std::uint32_t shownId_ = 0;
    // Bumped by each show, so a late answer to an older one is passed over.
    std::uint64_t sent_ = 0;
};

}  // namespace platform::desktop
