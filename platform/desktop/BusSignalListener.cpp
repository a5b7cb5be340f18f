/*
 * Subscribes a slot to one bus signal for the object's lifetime and passes each message delivered
 * there to the stored handler, unfiltered.
 */
#include "platform/desktop/BusSignalListener.h"

namespace platform::desktop {

BusSignalListener::BusSignalListener(QDBusConnection bus, const QString& interface,
                                     const QString& member, Handler handler)
    : bus_(std::move(bus)), interface_(interface), member_(member), handler_(std::move(handler)) {
    listening_ = bus_.isConnected() && bus_.connect(QString(), QString(), interface_, member_, this,
                                                    SLOT(deliver(QDBusMessage)));
}

BusSignalListener::~BusSignalListener() {
    if (listening_) {
        // Repeats the arguments given to connect, since the bus finds the subscription to drop by
        // them.
        bus_.disconnect(QString(), QString(), interface_, member_, this,
                        SLOT(deliver(QDBusMessage)));
    }
}

void BusSignalListener::deliver(const QDBusMessage& message) {
    handler_(message);
}

}  // namespace platform::desktop
