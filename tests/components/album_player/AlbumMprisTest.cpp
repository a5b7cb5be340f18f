/*
 * Puts a real player with three short WAV songs on the session bus as an MPRIS service and drives
 * it through a remote, as a desktop would. A call travels over the bus to the service, on to the
 * media player object and into the playback, and the tests compare the reply, the signalled
 * changes and the playback's own state. The fixture's members refer to one another and are built
 * in declaration order; the songs are loaded and the output chosen before the service is
 * published.
 */
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QTest>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>

#include "common/playback/PreviewPlayer.h"
#include "components/album_player/AlbumDecoders.h"
#include "components/album_player/AlbumMediaPlayer.h"
#include "components/album_player/AlbumPlayback.h"
#include "components/album_player/AlbumWindow.h"
#include "components/output/OutputDescriptor.h"
#include "platform/desktop/MprisService.h"
#include "platform/desktop/SongDescriptions.h"
#include "platform/media/WavFile.h"
#include "tests/support/MprisRemote.h"
#include "tests/support/TempDir.h"

namespace melbrix {
namespace {

// Not a real process: it becomes the end of the bus name, so it must match the 4242 the remote
// asks for.
constexpr int kPid = 4242;
// MPRIS gives positions and lengths in microseconds.
constexpr std::int64_t kSecond = 1'000'000;

// The album player as Melbrix puts it on the bus, over the real player and the null output.
class AlbumMprisTest : public ::testing::Test {
  protected:
    AlbumMprisTest() {
        for (const char* name : {"one.wav", "two.wav", "three.wav"}) {
            platform::media::WavWriter writer(dir_ / name, {8000, 1, 16});
            // 8000 samples of 2 bytes for 20 seconds are 320000 bytes, which the length in the
            // metadata and the seeks below depend on.
            writer.write(std::vector<std::uint8_t>(8000 * 2 * 20, 0x20));  // twenty seconds
            writer.finish();
        }
        EXPECT_TRUE(decoders_.load(dir_.path(), "wav"));
        EXPECT_TRUE(player_.useOutput(output::outputDescriptor()));
        window_.show();
        EXPECT_TRUE(mpris_.publish());
    }
    // Stops the song while all members still live; after this body they are destroyed in reverse
    // order, the service, window and playback before the player.
    ~AlbumMprisTest() override { player_.StopSong(); }

    testsupport::TempDir dir_;
    AlbumDecoders decoders_;
    // The decoder is asked for when a song needs one and not here, so loading decoders_ later, in
    // the constructor's body, is early enough.
    sonoxa::PreviewPlayer player_{[this](const std::string&) { return decoders_.decoder(); }, [] {},
                                  sonoxa::PreviewPlayer::Use::Album};
    AlbumPlayback playback_{player_, dir_.path(), {"one.wav", "two.wav", "three.wav"}};
    AlbumWindow window_{QStringLiteral("My Album"), playback_, player_};
    AlbumMediaPlayer media_{playback_,
                            player_,
                            dir_.path(),
                            "My Album",
                            [this] { window_.refresh(); },
                            [this] { window_.bringToFront(); }};
    platform::desktop::MprisService mpris_{media_, albumMprisIdentity("My Album", kPid)};
    testsupport::MprisRemote remote_{
        QStringLiteral("org.mpris.MediaPlayer2.sonoxa_album.instance4242")};
};

TEST_F(AlbumMprisTest, CallsMoveThroughTheAlbumAndTheirChangesAreSignalled) {
    using testsupport::MprisStep;
    // Names the third song while the second plays, so the call carrying it is out of date and must
    // move nothing.
    const QString stale = QStringLiteral("/org/qajsuite/track/2");
    const MprisStep steps[] = {
        {"Play", {}, "Playing", 0, std::nullopt},
        {"Pause", {}, "Paused", 0, std::nullopt},
        {"Pause", {}, "Paused", 0, std::nullopt},
        {"PlayPause", {}, "Playing", 0, std::nullopt},
        {"Play", {}, "Playing", 0, std::nullopt},
        {"Next", {}, "Playing", 1, std::nullopt},
        {"Seek", {qlonglong{5 * kSecond}}, "Playing", 1, 5 * kSecond, true},
        {"Seek", {qlonglong{-2 * kSecond}}, "Playing", 1, -2 * kSecond, true},
        {"SetPosition",
         {QVariant::fromValue(QDBusObjectPath(stale)), qlonglong{kSecond}},
         "Playing",
         1,
         std::nullopt},
        {"SetPosition",
         {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/qajsuite/track/1"))),
          qlonglong{12 * kSecond}},
         "Playing",
         1,
         12 * kSecond},
        {"Previous", {}, "Playing", 0, std::nullopt},
        // Past the end of the song is the next song.
        {"Seek", {qlonglong{60 * kSecond}}, "Playing", 1, std::nullopt},
        {"Stop", {}, "Stopped", -1, std::nullopt},
        {"PlayPause", {}, "Playing", 0, std::nullopt},
    };
    // Each step starts from the state the one before left, so the rows cannot be reordered. Seek's
    // number is a distance, as the negative one shows, while SetPosition's is a place in the song.
    // The seek of 60 seconds passes the end of a 20 second song and moves on by one song, not by
    // three.
    testsupport::expectMprisSteps(remote_, steps);
    EXPECT_EQ(playback_.current(), 0);
    EXPECT_FALSE(playback_.paused());
}

TEST_F(AlbumMprisTest, MetadataDescribesTheSongAndThePositionIsTheHeardOne) {
    remote_.call(QStringLiteral("Play"));
    ASSERT_TRUE(remote_.waitForChange(QStringLiteral("Metadata")));
    // A map nested in a D-Bus value arrives still packed as a QDBusArgument, so it needs
    // qdbus_cast to become a QVariantMap.
    const QVariantMap metadata =
        qdbus_cast<QVariantMap>(remote_.changed().value(QStringLiteral("Metadata")));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("one.wav"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("My Album"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString().toStdString(),
              platform::desktop::fileUrl(dir_ / "one.wav"));
    EXPECT_EQ(metadata.value(QStringLiteral("mpris:length")).toLongLong(), 20 * kSecond);
    EXPECT_EQ(remote_.changed().value(QStringLiteral("CanSeek")).toBool(), true);

    // Waits with the event loop running. The bounds below are wide, 0.2 to 2 seconds around the
    // 0.6 waited, to allow for a slow start or a busy machine.
    QTest::qWait(600);
    const qlonglong position = remote_.player(QStringLiteral("Position")).toLongLong();
    EXPECT_GT(position, 200'000);
    EXPECT_LT(position, 2 * kSecond);
    // Playing on is no seek.
    EXPECT_TRUE(remote_.seeks().empty());
}

TEST_F(AlbumMprisTest, TheVolumeIsCheckedBeforeItIsTaken) {
    const struct {
        const char* what;
        QVariant value;
        bool taken;
        double volume;
    } cases[] = {
        {"a half", 0.5, true, 0.5},
        {"above full", 3.0, true, 1.0},
        {"below none", -1.0, true, 0.0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), false, 0.0},
        {"a text", QStringLiteral("loud"), false, 0.0},
        {"an integer", 1, false, 0.0},
    };
    // A refused value leaves the volume of the row before, so the last three rows expect the 0.0
    // set by "below none". The integer is refused for its type, as the property is a double.
    for (const auto& c : cases) {
        remote_.forget();
        const QDBusMessage reply = remote_.setPlayer(QStringLiteral("Volume"), c.value);
        EXPECT_EQ(reply.type() == QDBusMessage::ReplyMessage, c.taken) << c.what;
        EXPECT_DOUBLE_EQ(remote_.player(QStringLiteral("Volume")).toDouble(), c.volume) << c.what;
    }
    // Only a change is signalled.
    remote_.forget();
    // Differs from the 0.0 the table left, so it is a change and a signal has to come.
    remote_.setPlayer(QStringLiteral("Volume"), 0.25);
    ASSERT_TRUE(remote_.waitForChange(QStringLiteral("Volume")));
    EXPECT_DOUBLE_EQ(remote_.changed().value(QStringLiteral("Volume")).toDouble(), 0.25);
}

TEST_F(AlbumMprisTest, MalformedCallsAreRefusedAndChangeNothing) {
    // A song has to be playing, or the checks that nothing changed would have nothing to protect.
    remote_.call(QStringLiteral("Play"));
    const struct {
        const char* member;
        QVariantList arguments;
    } cases[] = {
        {"Seek", {QStringLiteral("ten")}},
        {"Seek", {}},
        {"SetPosition", {qlonglong{kSecond}}},
        {"SetPosition", {QStringLiteral("/org/qajsuite/track/0"), qlonglong{kSecond}}},
        {"OpenUri", {QStringLiteral("file:///etc/passwd")}},
        {"Rewind", {}},
    };
    // The track path given as plain text names the song that is playing, so its type alone is what
    // gets it refused.
    for (const auto& c : cases) {
        EXPECT_EQ(remote_.call(QString::fromLatin1(c.member), c.arguments).type(),
                  QDBusMessage::ErrorMessage)
            << c.member;
    }
    EXPECT_EQ(playback_.current(), 0);
    EXPECT_TRUE(remote_.seeks().empty());
    // PlaybackStatus can be read but not set: writing it is an error and the song plays on.
    EXPECT_EQ(remote_.setPlayer(QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped")).type(),
              QDBusMessage::ErrorMessage);
    EXPECT_EQ(remote_.player(QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Playing"));
}

TEST_F(AlbumMprisTest, TheRootNamesTheAlbumAndRaiseShowsTheWindow) {
    EXPECT_EQ(remote_.root(QStringLiteral("Identity")).toString(), QStringLiteral("My Album"));
    EXPECT_EQ(remote_.root(QStringLiteral("CanQuit")).toBool(), false);
    EXPECT_EQ(remote_.root(QStringLiteral("CanRaise")).toBool(), true);
    // An invalid value means the property is not offered; MPRIS makes DesktopEntry optional.
    EXPECT_FALSE(remote_.root(QStringLiteral("DesktopEntry")).isValid());
    EXPECT_EQ(remote_.player(QStringLiteral("Rate")).toDouble(), 1.0);
    EXPECT_EQ(remote_.player(QStringLiteral("CanControl")).toBool(), true);

    window_.showMinimized();
    // The window system may minimize with a delay. Without the wait, Raise could arrive first and
    // the last check would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isMinimized(); }));
    testsupport::BusProbe desktop;
    const QDBusMessage reply =
        desktop.call(QStringLiteral("org.mpris.MediaPlayer2.sonoxa_album.instance4242"),
                     QStringLiteral("/org/mpris/MediaPlayer2"),
                     QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"));
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.isMinimized() && window_.isVisible(); }));
}

// A connection of its own, as another album's process has.
QDBusConnection anotherProcessBus(const char* name) {
    // Qt returns the existing connection when a name is used again, so each caller passes a name
    // of its own.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QString::fromLatin1(name));
}

TEST_F(AlbumMprisTest, ASecondAlbumTakesItsOwnNameAndANameHeldIsNoError) {
    // Shares the fixture's player but has the next process number, which gives it the name ending
    // in 4243.
    platform::desktop::MprisService second{media_, albumMprisIdentity("Other", kPid + 1)};
    EXPECT_TRUE(second.publish(anotherProcessBus("second album")));
    testsupport::MprisRemote other(
        QStringLiteral("org.mpris.MediaPlayer2.sonoxa_album.instance4243"));
    EXPECT_EQ(other.root(QStringLiteral("Identity")).toString(), QStringLiteral("Other"));

    // The same name twice, or no bus at all: the player goes on without it.
    platform::desktop::MprisService twin{media_, albumMprisIdentity("My Album", kPid)};
    // The fixture's service already owns this name through another connection, so publishing
    // reports false.
    EXPECT_FALSE(twin.publish(anotherProcessBus("twin album")));
    platform::desktop::MprisService busless{media_, albumMprisIdentity("My Album", kPid + 2)};
    // A connection name that was never opened gives an unconnected object, which stands for a
    // desktop without a bus.
    EXPECT_FALSE(busless.publish(QDBusConnection(QStringLiteral("no bus"))));
    // The first service still answers under its name, so the failed twin did not push it out.
    EXPECT_EQ(remote_.root(QStringLiteral("Identity")).toString(), QStringLiteral("My Album"));
}

}  // namespace
}  // namespace melbrix
