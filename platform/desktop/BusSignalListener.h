#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>

namespace platform::desktop {

// One signal of the bus handed to a function: the bus library delivers signals to slots
// only. Lives on the thread that made it, which the signals are delivered to.
class BusSignalListener : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(const QDBusMessage&)>;

    // The signal `member` of `interface` from any sender; false when the bus cannot add the
    // match.
    BusSignalListener(QDBusConnection bus, const QString& interface, const QString& member,
                      Handler handler);
    ~BusSignalListener() override;
    BusSignalListener(const BusSignalListener&) = delete;
    BusSignalListener& operator=(const BusSignalListener&) = delete;

    bool listening() const { return listening_; }

  private slots:
    void deliver(const QDBusMessage& message);

  private:
    QDBusConnection bus_;
    QString interface_;
    QString member_;
    Handler handler_;
    bool listening_ = false;
};

}  // namespace platform::desktop
