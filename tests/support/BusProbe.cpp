/*
 * Lets a test play both ends of the session bus: one class acts as a client, the other as a
 * notification service. Each opens a connection under a unique name, so their messages travel as
 * those of separate programs would. The client's calls and waits run the event loop until a reply
 * or a matching signal comes or the time runs out. The service records each Notify it accepts
 * before answering it.
 */
#include "tests/support/BusProbe.h"

#include <QDBusArgument>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTest>
#include <atomic>

#include "platform/desktop/BusSignalListener.h"

namespace testsupport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMilliseconds = 5000;

// QtDBus hands back the existing connection when a name is used twice, so one counter shared by
// both kinds keeps them apart: probe1, then notifications2.
QString nextConnectionName(const char* kind) {
    static std::atomic<int> made{0};
    return QString::fromLatin1(kind) + QString::number(++made);
}

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

BusProbe::BusProbe()
    : name_(nextConnectionName("probe")),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)) {}

BusProbe::~BusProbe() {
    // The listeners were made on this connection, so they go before it is closed.
    listeners_.clear();
    QDBusConnection::disconnectFromBus(name_);
}

QDBusMessage BusProbe::call(const QString& service, const QString& path, const QString& interface,
                            const QString& member, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, member);
    message.setArguments(arguments);
    QDBusPendingCall pending = bus_.asyncCall(message, kWaitMilliseconds);
    // Turns the event loop instead of blocking, as a service on this same thread could not answer
    // a blocked caller.
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, kWaitMilliseconds)) {
        return message.createErrorReply(QDBusError::Timeout, QStringLiteral("no reply"));
    }
    return pending.reply();
}

QVariant BusProbe::property(const QString& service, const QString& path, const QString& interface,
                            const QString& name) {
    const QDBusMessage reply =
        call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return {};
    }
    // Get wraps its value in a D-Bus variant, which is opened here so that the caller gets the
    // plain value.
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

QDBusMessage BusProbe::setProperty(const QString& service, const QString& path,
                                   const QString& interface, const QString& name,
                                   const QVariant& value) {
    // Set takes a variant as its third argument; without the QDBusVariant wrapper an int would go
    // out as a plain int and not match.
    return call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Set"), {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void BusProbe::listen(const QString& interface, const QString& member) {
    listeners_.push_back(std::make_unique<platform::desktop::BusSignalListener>(
        bus_, interface, member,
        [this](const QDBusMessage& message) { received_.push_back(message); }));
}

bool BusProbe::waitForSignal(const std::function<bool(const QDBusMessage&)>& test) {
    // Searches the whole record each time, so a signal that came before this call counts too; call
    // forget() first to wait for a new one.
    return QTest::qWaitFor(
        [&] {
            for (const auto& message : received_) {
                if (test(message)) {
                    return true;
                }
            }
            return false;
        },
        kWaitMilliseconds);
}

// The service's object: Notify recorded and answered with a new id.
class FakeNotificationService::Object : public QDBusVirtualObject {
  public:
    std::vector<Shown> shown;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // The signature check ensures that the indexes 0 to 6 read below exist with the expected
        // types. Returning false leaves the message unhandled, and QtDBus answers the caller with
        // an error.
        if (message.interface() != kNotifications || message.member() != QLatin1String("Notify") ||
            message.signature() != QLatin1String("susssasa{sv}i")) {
            return false;
        }
        const QVariantList a = message.arguments();
        Shown notice{a.at(0).toString(),
                     a.at(1).toUInt(),
                     a.at(2).toString(),
                     a.at(3).toString(),
                     a.at(4).toString(),
                     a.at(5).toStringList(),
                     qdbus_cast<QVariantMap>(a.at(6))};
        // A replacement keeps its id but is still recorded as a new entry: a first notice gets 1,
        // one replacing it gets 1 again, and the next new one gets 3.
        notice.id =
            notice.replacesId != 0 ? notice.replacesId : static_cast<quint32>(shown.size() + 1);
        shown.push_back(notice);
        connection.send(message.createReply(QVariantList{notice.id}));
        return true;
    }
};

FakeNotificationService::FakeNotificationService()
    : name_(nextConnectionName("notifications")),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)),
      object_(std::make_unique<Object>()) {
    // The object comes first, so that whoever sees the name on the bus finds it answering.
    registered_ = bus_.registerVirtualObject(kNotificationsPath, object_.get()) &&
                  bus_.registerService(kNotifications);
}

FakeNotificationService::~FakeNotificationService() {
    bus_.unregisterService(kNotifications);
    bus_.unregisterObject(kNotificationsPath);
    QDBusConnection::disconnectFromBus(name_);
}

const std::vector<FakeNotificationService::Shown>& FakeNotificationService::shown() const {
    return object_->shown;
}

void FakeNotificationService::invokeAction(quint32 id, const QString& action) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kNotificationsPath, kNotifications, u"ActionInvoked"_s);
    // The order is part of the signal: the id that Notify was answered with, then the action.
    signal << id << action;
    bus_.send(signal);
}

}  // namespace testsupport
