/*
 * Puts a media player on D-Bus as one virtual object and answers the calls to it by hand. A call
 * arrives in handleMessage, which picks the Properties or Player handler by interface or serves
 * the root interface itself; the handlers act on the player or the model and answer through bus_.
 * Signals leave through refresh, run by the timer and on both sides of a call. Signals and
 * property reads take their values from the same property maps, so they cannot disagree in form.
 * publish must succeed first: it stores the connection that replies and signals are sent on.
 */
#include "platform/desktop/MprisService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

namespace platform::desktop {

using namespace Qt::StringLiterals;

namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
// Also the longest a change made outside the bus normally waits for its signal: ten polls a
// second.
constexpr int kPollMilliseconds = 100;

// The two interfaces as the specification gives them; Properties and Introspectable come from
// the bus library.
constexpr const char* kIntrospection = R"(
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
    <method name="SetPosition">
      <arg name="TrackId" type="o" direction="in"/>
      <arg name="Position" type="x" direction="in"/>
    </method>
    <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="readwrite"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";

// Clients compare these words literally, so they are not for translation. Stopped leaves the
// switch for the last return, which also gives any value outside the enumeration a valid name.
QString statusName(PlaybackStatus status) {
    switch (status) {
        case PlaybackStatus::Playing:
            return QStringLiteral("Playing");
        case PlaybackStatus::Paused:
            return QStringLiteral("Paused");
        case PlaybackStatus::Stopped:
            break;
    }
    return QStringLiteral("Stopped");
}

// QStringList is the type Qt sends as "as", the signature the introspection text promises. An
// empty vector gives an empty list, not a missing property.
QStringList stringList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const auto& text : texts) {
        list << QString::fromStdString(text);
    }
    return list;
}

}  // namespace

// The service and its model hold on to the same player, which must outlive them both.
// QDBusConnection has no default constructor, so bus_ gets a placeholder until publish replaces
// it. The timer is only set up here; publish starts it.
MprisService::MprisService(MediaPlayerSeam& player, MprisIdentity identity)
    : player_(player), model_(player), identity_(std::move(identity)), bus_(QString()) {
    poll_.setInterval(kPollMilliseconds);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { refresh(); });
}

// Before a successful publish bus_ is only the placeholder and there is nothing to give back.
// Afterwards it is the connection that both registrations were made on.
MprisService::~MprisService() {
    if (published_) {
        bus_.unregisterObject(kObjectPath);
        bus_.unregisterService(serviceName());
    }
}

// A busName of "sonoxa" gives "org.mpris.MediaPlayer2.sonoxa". The destructor works the name out
// again to release it, so busName must not change after publish.
QString MprisService::serviceName() const {
    return QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromStdString(identity_.busName);
}

// A second call returns false too, although the player is on the bus; published() tells the two
// cases apart.
bool MprisService::publish(QDBusConnection bus) {
    if (published_ || !bus.isConnected()) {
        return false;
    }
    // The object comes before the name: clients watch for the name to appear and may call at once,
    // and must then find the object there.
    if (!bus.registerVirtualObject(kObjectPath, this)) {
        return false;
    }
    if (!bus.registerService(serviceName())) {
        // The name was refused, perhaps because another instance owns it. The object is taken
        // back, so a failed publish leaves nothing registered and can be tried again.
        bus.unregisterObject(kObjectPath);
        return false;
    }
    bus_ = bus;
    published_ = true;
    // Takes in the starting state and drops the result, so the first timed refresh reports only
    // what changed since publication. Clients learn the starting state by reading the properties.
    model_.poll(MprisModel::Clock::now());
    poll_.start();
    return true;
}

// Sends at most two signals: one PropertiesChanged for all changed properties together, then
// Seeked.
void MprisService::refresh() {
    if (!published_) {
        return;
    }
    const MprisModel::Changes changes = model_.poll(MprisModel::Clock::now());
    if (!changes.properties.empty()) {
        // The model gives only the names of what changed; the values are looked up in the map that
        // Get and GetAll answer from. Each name the model reports must therefore be a key of
        // playerProperties, or an invalid QVariant would go into the signal.
        const QVariantMap all = playerProperties();
        QVariantMap changed;
        for (const auto& name : changes.properties) {
            const QString key = QString::fromStdString(name);
            changed.insert(key, all.value(key));
        }
        QDBusMessage signal =
            QDBusMessage::createSignal(kObjectPath, kPropertiesInterface, u"PropertiesChanged"_s);
        // The last argument lists properties that changed without their value being told. It is
        // empty because each changed value is sent along.
        signal << kPlayerInterface << changed << QStringList();
        bus_.send(signal);
    }
    if (changes.seekedTo) {
        QDBusMessage signal =
            QDBusMessage::createSignal(kObjectPath, kPlayerInterface, u"Seeked"_s);
        // The cast picks the Qt type that is sent as "x", the 64-bit integer Seeked is declared
        // with.
        signal << static_cast<qlonglong>(*changes.seekedTo);
        bus_.send(signal);
    }
}

// The text only describes the object: calls to a virtual object are not checked against it. A
// method or property added there also needs its branch or map entry here, and the other way round.
QString MprisService::introspect(const QString& path) const {
    return path == kObjectPath ? QString::fromLatin1(kIntrospection) : QString();
}

// True means that a reply has been sent; false leaves it to the bus library to answer with an
// error. A handler must therefore never send a reply and return false, nor return true without
// one.
bool MprisService::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    if (message.type() != QDBusMessage::MethodCallMessage || message.path() != kObjectPath) {
        return false;
    }
    // What the player did since the last poll is told before what the call does.
    refresh();
    bool handled = false;
    if (message.interface() == kPropertiesInterface) {
        handled = handlePropertiesCall(message);
    } else if (message.interface() == kPlayerInterface) {
        handled = handlePlayerCall(message);
    } else if (message.interface() == kRootInterface && message.signature().isEmpty()) {
        if (message.member() == QLatin1String("Raise")) {
            player_.raise();
        }
        // Quit does nothing, as CanQuit says.
        handled =
            message.member() == QLatin1String("Raise") || message.member() == QLatin1String("Quit");
        if (handled) {
            reply(message);
        }
    }
    // Signals what the call has changed by now instead of leaving it to the next tick. The caller
    // gets its reply first, then the signals.
    refresh();
    return handled;
}

// Each branch checks the signature along with the name. That is what makes the arguments.at()
// calls valid: a Seek without an argument, or with a string, matches nothing and ends in false.
bool MprisService::handlePlayerCall(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    const QVariantList arguments = message.arguments();
    // The calls without arguments differ only in the method they run, so a new one needs just a
    // row here and its line in the introspection text.
    const struct {
        const char* name;
        void (MediaPlayerSeam::*call)();
    } plainCalls[] = {
        {"Next", &MediaPlayerSeam::next},   {"Previous", &MediaPlayerSeam::previous},
        {"Pause", &MediaPlayerSeam::pause}, {"PlayPause", &MediaPlayerSeam::playPause},
        {"Stop", &MediaPlayerSeam::stop},   {"Play", &MediaPlayerSeam::play},
    };
    for (const auto& plain : plainCalls) {
        if (member == QLatin1String(plain.name) && signature.isEmpty()) {
            (player_.*plain.call)();
            reply(message);
            return true;
        }
    }
    // Seek and SetPosition go to the model, while the plain calls above go straight to the player.
    // The offset may be negative.
    if (member == QLatin1String("Seek") && signature == QLatin1String("x")) {
        model_.seek(arguments.at(0).toLongLong());
        reply(message);
        return true;
    }
    if (member == QLatin1String("SetPosition") && signature == QLatin1String("ox")) {
        // "ox" is an object path and a 64-bit integer. The path is handed on as plain text, the
        // form trackId gives before metadata wraps it.
        model_.setPosition(arguments.at(0).value<QDBusObjectPath>().path().toStdString(),
                           arguments.at(1).toLongLong());
        reply(message);
        return true;
    }
    if (member == QLatin1String("OpenUri") && signature == QLatin1String("s")) {
        // The error is the reply, so this counts as handled.
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                   QStringLiteral("this player opens no addresses"));
        return true;
    }
    return false;
}

// Get and GetAll build the interface's whole map and answer from it, so a property added to the
// map is readable through both. Set knows only Volume and Rate.
bool MprisService::handlePropertiesCall(const QDBusMessage& message) {
    const QString member = message.member();
    const QString signature = message.signature();
    const QVariantList arguments = message.arguments();
    const auto propertiesOf = [this](const QVariant& interface) -> std::optional<QVariantMap> {
        if (interface.toString() == kRootInterface) {
            return rootProperties();
        }
        if (interface.toString() == kPlayerInterface) {
            return playerProperties();
        }
        return std::nullopt;
    };
    if (member == QLatin1String("GetAll") && signature == QLatin1String("s")) {
        const auto properties = propertiesOf(arguments.at(0));
        if (!properties) {
            replyError(message, kInvalidArgs, QStringLiteral("no such interface"));
            return true;
        }
        reply(message, {*properties});
        return true;
    }
    if (member == QLatin1String("Get") && signature == QLatin1String("ss")) {
        const auto properties = propertiesOf(arguments.at(0));
        const QString name = arguments.at(1).toString();
        // An optional property that was left out counts as unknown: Get for DesktopEntry is an
        // error when the identity names none.
        if (!properties || !properties->contains(name)) {
            replyError(message, kInvalidArgs, QStringLiteral("no such property"));
            return true;
        }
        // Get is declared to return a variant. Without the QDBusVariant the volume would go out as
        // a bare "d" instead of a "v" holding one.
        reply(message, {QVariant::fromValue(QDBusVariant(properties->value(name)))});
        return true;
    }
    if (member == QLatin1String("Set") && signature == QLatin1String("ssv")) {
        const QString name = arguments.at(1).toString();
        const QVariant value = arguments.at(2).value<QDBusVariant>().variant();
        const bool isPlayer = arguments.at(0).toString() == kPlayerInterface;
        // The type must match exactly: an integer 1 for Volume is refused, not converted.
        const bool isDouble = value.metaType() == QMetaType::fromType<double>();
        // setVolume runs inside the condition, after the name and type have passed. If it returns
        // false, control falls through to the error below, as it does for read-only properties and
        // for a Rate of 1.5.
        if (isPlayer && name == QLatin1String("Volume") && isDouble &&
            model_.setVolume(value.toDouble())) {
            reply(message);
        } else if (isPlayer && name == QLatin1String("Rate") && isDouble &&
                   value.toDouble() == 1.0) {
            reply(message);  // the only rate there is
        } else {
            replyError(message, kInvalidArgs, QStringLiteral("this property cannot take that"));
        }
        return true;
    }
    return false;
}

// Built from identity_ and constants alone, which do not change after construction; that is why
// refresh signals only the Player interface.
QVariantMap MprisService::rootProperties() const {
    QVariantMap properties{
        {u"CanQuit"_s, false},
        {u"CanRaise"_s, true},
        {u"HasTrackList"_s, false},
        {u"Identity"_s, QString::fromStdString(identity_.identity)},
        {u"SupportedUriSchemes"_s, stringList(identity_.uriSchemes)},
        {u"SupportedMimeTypes"_s, stringList(identity_.mimeTypes)},
    };
    // Left out rather than sent empty, since clients would take the text for the name of an entry
    // to look up.
    if (!identity_.desktopEntry.empty()) {
        properties.insert(u"DesktopEntry"_s, QString::fromStdString(identity_.desktopEntry));
    }
    return properties;
}

// Most values are those of the model's last poll. Position is asked of the player itself, so a
// client reads the current place and not one up to a poll old.
QVariantMap MprisService::playerProperties() const {
    const PlayerState& state = model_.state();
    return {
        {u"PlaybackStatus"_s, statusName(state.status)},
        {u"Rate"_s, 1.0},
        {u"MinimumRate"_s, 1.0},
        {u"MaximumRate"_s, 1.0},
        {u"Metadata"_s, metadata()},
        {u"Volume"_s, state.volume},
        {u"Position"_s, static_cast<qlonglong>(player_.positionMicroseconds())},
        {u"CanGoNext"_s, state.canGoNext},
        {u"CanGoPrevious"_s, state.canGoPrevious},
        {u"CanPlay"_s, state.canPlay},
        {u"CanPause"_s, canPause(state)},
        {u"CanSeek"_s, canSeek(state)},
        {u"CanControl"_s, true},
    };
}

QVariantMap MprisService::metadata() const {
    const std::optional<MediaTrack>& track = model_.state().track;
    if (!track) {
        // Without a track the map still holds an id: this path is the one MPRIS sets aside for "no
        // track".
        return {{u"mpris:trackid"_s, QVariant::fromValue(QDBusObjectPath(
                                         u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_s))}};
    }
    QVariantMap fields{
        {u"mpris:trackid"_s,
         QVariant::fromValue(QDBusObjectPath(QString::fromStdString(trackId(track->index))))},
        {u"xesam:title"_s, QString::fromStdString(track->title)},
        {u"xesam:url"_s, QString::fromStdString(track->url)},
    };
    if (!track->artist.empty()) {
        // A list even for one name, because xesam:artist has the type "as"; the album is a plain
        // string.
        fields.insert(u"xesam:artist"_s, QStringList{QString::fromStdString(track->artist)});
    }
    if (!track->album.empty()) {
        fields.insert(u"xesam:album"_s, QString::fromStdString(track->album));
    }
    // A length of zero or less stands for unknown, and clients are better told nothing than a song
    // of no length.
    if (track->lengthMicroseconds > 0) {
        fields.insert(u"mpris:length"_s, static_cast<qlonglong>(track->lengthMicroseconds));
    }
    return fields;
}

// With no arguments this is the empty reply that tells the caller its method is done.
void MprisService::reply(const QDBusMessage& message, const QVariantList& arguments) {
    bus_.send(message.createReply(arguments));
}

void MprisService::replyError(const QDBusMessage& message, const QString& name,
                              const QString& text) {
    bus_.send(message.createErrorReply(name, text));
}

}  // namespace platform::desktop
