/*
 * Drives a media player through its MPRIS object on D-Bus and checks what it answers and
 * announces. Calls and property reads go through the probe, which also gathers the two signals the
 * constructor subscribes to. changed() and seeks() work their answers out anew from those gathered
 * messages, and the two waits poll them. expectMprisSteps() clears the messages before each call,
 * so what it then finds is taken as that step's effect.
 */
#include "tests/support/MprisRemote.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QTest>
#include <cstdlib>

namespace testsupport {

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// In microseconds, the unit of MPRIS positions.
constexpr std::int64_t kSeekTolerance = 250'000;
// The absence of a signal can only be shown by waiting, so each step without a Seeked costs this
// whole time.
constexpr int kQuietMilliseconds = 300;

}  // namespace

QString trackIdOf(const QVariant& metadata) {
    // A map fresh from the bus may still be a QDBusArgument, which toMap() would turn into an
    // empty map; it has to be unmarshalled with qdbus_cast.
    const QVariantMap fields = metadata.metaType() == QMetaType::fromType<QDBusArgument>()
                                   ? qdbus_cast<QVariantMap>(metadata)
                                   : metadata.toMap();
    const QVariant id = fields.value(QStringLiteral("mpris:trackid"));
    return id.value<QDBusObjectPath>().path();
}

MprisRemote::MprisRemote(QString service) : service_(std::move(service)) {
    // Signals sent before this point are not seen by changed() or seeks().
    probe_.listen(kProperties, QStringLiteral("PropertiesChanged"));
    probe_.listen(kPlayer, QStringLiteral("Seeked"));
}

QDBusMessage MprisRemote::call(const QString& member, const QVariantList& arguments) {
    return probe_.call(service_, kPath, kPlayer, member, arguments);
}

QVariant MprisRemote::player(const QString& property) {
    return probe_.property(service_, kPath, kPlayer, property);
}

QVariant MprisRemote::root(const QString& property) {
    return probe_.property(service_, kPath, kRoot, property);
}

QDBusMessage MprisRemote::setPlayer(const QString& property, const QVariant& value) {
    return probe_.setProperty(service_, kPath, kPlayer, property, value);
}

QVariantMap MprisRemote::changed() const {
    QVariantMap values;
    for (const auto& message : probe_.received()) {
        // Argument 0 names the interface whose properties changed; the root interface reports
        // through the same signal and is passed over.
        if (message.member() != QLatin1String("PropertiesChanged") ||
            message.arguments().at(0).toString() != kPlayer) {
            continue;
        }
        // Argument 1 holds the new values. A property the signal only lists as invalidated, in
        // argument 2, does not count as changed here.
        const QVariantMap carried = qdbus_cast<QVariantMap>(message.arguments().at(1));
        for (auto at = carried.begin(); at != carried.end(); ++at) {
            values.insert(at.key(), at.value());
        }
    }
    return values;
}

std::vector<qlonglong> MprisRemote::seeks() const {
    std::vector<qlonglong> positions;
    for (const auto& message : probe_.received()) {
        if (message.member() == QLatin1String("Seeked")) {
            positions.push_back(message.arguments().at(0).toLongLong());
        }
    }
    return positions;
}

bool MprisRemote::waitForChange(const QString& property) {
    // qWaitFor() runs the event loop between checks, so signals can arrive while this waits.
    return QTest::qWaitFor([&] { return changed().contains(property); }, 5000);
}

bool MprisRemote::waitForSeek() {
    return QTest::qWaitFor([&] { return !seeks().empty(); }, 5000);
}

void expectMprisSteps(MprisRemote& remote, std::span<const MprisStep> steps) {
    // The first step is compared with the state the player is in now; each later one with what the
    // step before it expected.
    QString status = remote.player(QStringLiteral("PlaybackStatus")).toString();
    QString track = trackIdOf(remote.player(QStringLiteral("Metadata")));
    for (const MprisStep& step : steps) {
        SCOPED_TRACE(step.call);
        remote.forget();
        // Read before the call, as a relative step counts from here: with 1,500,000 before and a
        // seekedTo of 1,000,000, the signal should say 2,500,000, give or take the tolerance.
        const qlonglong before = remote.player(QStringLiteral("Position")).toLongLong();
        const QDBusMessage reply = remote.call(QString::fromLatin1(step.call), step.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        const QString nextStatus = QString::fromLatin1(step.status);
        const QString nextTrack =
            step.track < 0 ? QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")
                           : QStringLiteral("/org/qajsuite/track/") + QString::number(step.track);
        // Only a status that differs must be announced; a repeated announcement of the same one is
        // not an error. A failed ASSERT returns from this function and skips the remaining steps.
        if (nextStatus != status) {
            ASSERT_TRUE(remote.waitForChange(QStringLiteral("PlaybackStatus")));
            EXPECT_EQ(remote.changed().value(QStringLiteral("PlaybackStatus")).toString(),
                      nextStatus);
        }
        if (nextTrack != track) {
            ASSERT_TRUE(remote.waitForChange(QStringLiteral("Metadata")));
            EXPECT_EQ(trackIdOf(remote.changed().value(QStringLiteral("Metadata"))), nextTrack);
        }
        if (step.seekedTo) {
            const std::int64_t expected = *step.seekedTo + (step.fromPosition ? before : 0);
            ASSERT_TRUE(remote.waitForSeek());
            // Only the first Seeked after the call is compared.
            EXPECT_LE(std::llabs(remote.seeks().front() - expected), kSeekTolerance)
                << remote.seeks().front();
        } else {
            QTest::qWait(kQuietMilliseconds);
            EXPECT_TRUE(remote.seeks().empty()) << remote.seeks().front();
        }
        // The properties are read back as well, since a signal could carry the right value while
        // the property still gives the old one.
        EXPECT_EQ(remote.player(QStringLiteral("PlaybackStatus")).toString(), nextStatus);
        EXPECT_EQ(trackIdOf(remote.player(QStringLiteral("Metadata"))), nextTrack);
        status = nextStatus;
        track = nextTrack;
    }
}

}  // namespace testsupport
