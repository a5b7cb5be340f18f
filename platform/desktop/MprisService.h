#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QTimer>
#include <QVariantMap>
#include <string>
#include <vector>

#include "platform/desktop/MprisModel.h"

namespace platform::desktop {

// What the root interface says of the player.
struct MprisIdentity {
    // The bus name's last part: org.mpris.MediaPlayer2.<busName>.
    std::string busName{};
    std::string identity{};
    // The desktop entry's name without ".desktop"; empty where none is installed.
    std::string desktopEntry{};
    std::vector<std::string> uriSchemes{};
    std::vector<std::string> mimeTypes{};
};

// A player on the session bus as MPRIS 2 describes one: org.mpris.MediaPlayer2 and its Player
// interface at /org/mpris/MediaPlayer2, the properties through org.freedesktop.DBus.Properties
// with PropertiesChanged, and Seeked. It polls the player every 100 ms and after every call.
// Without a bus, or with the name taken, it stays silent. Lives on the GUI thread, which the
// bus's calls are delivered to.
class MprisService : public QDBusVirtualObject {
  public:
    MprisService(MediaPlayerSeam& player, MprisIdentity identity);
    ~MprisService() override;
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    // Takes the name and the object; false, and nothing more, when the bus cannot have them.
    bool publish(QDBusConnection bus = QDBusConnection::sessionBus());
    bool published() const { return published_; }
    QString serviceName() const;

    // The changes since the last poll, as signals.
    void refresh();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    bool handlePlayerCall(const QDBusMessage& message);
    bool handlePropertiesCall(const QDBusMessage& message);
    QVariantMap rootProperties() const;
    QVariantMap playerProperties() const;
    QVariantMap metadata() const;
    void reply(const QDBusMessage& message, const QVariantList& arguments = {});
    void replyError(const QDBusMessage& message, const QString& name, const QString& text);

    MediaPlayerSeam& player_;
    MprisModel model_;
    MprisIdentity identity_;
    QDBusConnection bus_;
    QTimer poll_;
    bool published_ = false;
};

}  // namespace platform::desktop
