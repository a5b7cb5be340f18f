#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace platform::desktop {
class BusSignalListener;
}

namespace testsupport {

// Another program on the session bus: a connection of its own that calls, reads and sets
// properties and records the signals it listens for. Its waits turn the event loop, so the
// service it talks to may live in the same process. GUI thread.
class BusProbe {
  public:
    BusProbe();
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    QDBusConnection& bus() { return bus_; }
    // The reply, or an error message when none came within five seconds.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const QString& member, const QVariantList& arguments = {});
    // Properties.Get; an invalid QVariant when it failed.
    QVariant property(const QString& service, const QString& path, const QString& interface,
                      const QString& name);
    // Properties.Set's reply.
    QDBusMessage setProperty(const QString& service, const QString& path, const QString& interface,
                             const QString& name, const QVariant& value);

    // Records the signal from now on.
    void listen(const QString& interface, const QString& member);
    const std::vector<QDBusMessage>& received() const { return received_; }
    void forget() { received_.clear(); }
    // Waits until a recorded signal passes `test`; false after five seconds.
    bool waitForSignal(const std::function<bool(const QDBusMessage&)>& test);

  private:
    QString name_;
    QDBusConnection bus_;
    std::vector<std::unique_ptr<platform::desktop::BusSignalListener>> listeners_;
    std::vector<QDBusMessage> received_;
};

// A notification service (org.freedesktop.Notifications) on the session bus, in place of the
// desktop's: it records what it is asked to show and invokes actions as a click would.
// GUI thread.
class FakeNotificationService {
  public:
    struct Shown {
        QString appName;
        quint32 replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        quint32 id = 0;  // the one it answered with
    };

    FakeNotificationService();
    ~FakeNotificationService();
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    // False when the name could not be taken.
    bool registered() const { return registered_; }
    const std::vector<Shown>& shown() const;
    // The ActionInvoked signal, as a click on the action would send it.
    void invokeAction(quint32 id, const QString& action);

  private:
    class Object;
    QString name_;
    QDBusConnection bus_;
    std::unique_ptr<Object> object_;
    bool registered_ = false;
};

}  // namespace testsupport
