/*
 * Sends Notify calls without blocking and keeps the id from the newest call's valid reply. The
 * next call carries that id, so the service replaces the earlier notification, and an action
 * signal must match it before the callback runs. The id has no lock, so calls, replies and signals
 * must share one thread.
 */
#include "platform/desktop/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "platform/desktop/BusSignalListener.h"

namespace platform::desktop {

using namespace Qt::StringLiterals;

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The service's own choice of how long a notification stays.
constexpr int kServerTimeout = -1;

}  // namespace

DesktopNotifications::DesktopNotifications(std::string appName, std::string icon,
                                           std::string desktopEntry,
                                           std::function<void()> activated, QDBusConnection bus)
    : appName_(std::move(appName)),
      icon_(std::move(icon)),
      desktopEntry_(std::move(desktopEntry)),
      activated_(std::move(activated)),
      bus_(std::move(bus)),
      actions_(std::make_unique<BusSignalListener>(
          bus_, kService, QStringLiteral("ActionInvoked"), [this](const QDBusMessage& message) {
              const QVariantList arguments = message.arguments();
              // The signature promises an unsigned integer and a string, so both at() calls below
              // are in range.
              if (message.signature() == QLatin1String("us")) {
                  actionInvoked(arguments.at(0).toUInt(), arguments.at(1).toString());
              }
          })) {}

// Defined here because the header only declares BusSignalListener, and unique_ptr needs the
// complete type to delete it.
DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(const Notification& notification) {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, u"Notify"_s);
    const QVariantMap hints{{u"desktop-entry"_s, QString::fromStdString(desktopEntry_)}};
    // A shownId_ of 0 asks the service for a new notification instead of a replacement.
    call << QString::fromStdString(appName_) << shownId_ << QString::fromStdString(icon_)
         << QString::fromStdString(notification.summary)
         << QString::fromStdString(notification.body)
         << QStringList{kDefaultAction, QString::fromStdString(notification.actionLabel)} << hints
         << kServerTimeout;
    const std::uint64_t sent = ++sent_;
    // Owned by the listener, so an answer after our end reaches nothing.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), actions_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, actions_.get(),
                     [this, sent](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<std::uint32_t> reply = *finished;
                         // With two calls pending sent_ is 2, so the reply that captured 1 is
                         // dropped and the second alone may set the id. An error reply leaves the
                         // id as it was.
                         if (sent == sent_ && reply.isValid()) {
                             shownId_ = reply.value();
                         }
                         // Deleted later because the watcher is still emitting its signal here.
                         finished->deleteLater();
                     });
}

void DesktopNotifications::actionInvoked(std::uint32_t id, const QString& action) {
    // 0 is refused separately, as it would equal shownId_ before the first reply. Other programs'
    // notifications raise this signal too, hence the id test.
    if (id != 0 && id == shownId_ && action == kDefaultAction) {
        activated_();
    }
}

}  // namespace platform::desktop
