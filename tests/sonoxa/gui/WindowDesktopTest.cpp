/*
 * Runs the window against a session bus and compares what a bus client sees with the window's own
 * state. Songs go in through OnDrop, commands come from skin buttons or from bus calls, and the
 * result is read back as bus properties and signals or from the flags and lists behind logic().
 * Waits go through the Qt event loop, which has to run for the window to react. The last fixture
 * points the bus address at a missing socket before the same set-up, to show that playing and
 * converting do not depend on the bus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/desktop/SessionBus.h"
#include "platform/desktop/SongDescriptions.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/gui/SkinButtonClick.h"
#include "tests/support/ConverterSandbox.h"
#include "tests/support/MprisRemote.h"
#include "tests/support/TaggedSources.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestMediaTable.h"

namespace {

namespace fs = std::filesystem;
namespace cmd = sonoxa::cmd;
// MPRIS counts positions and lengths in microseconds, so 6 * kSecond is 6,000,000.
constexpr std::int64_t kSecond = 1'000'000;
const QString kService = QStringLiteral("org.mpris.MediaPlayer2.sonoxa");

// The real window offscreen with its own preview and volume, on a private session bus.
class WindowDesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ =
            std::make_unique<sonoxa::gui::SkinnedWindow>(dir_.folders(), sonoxa::StartupLanguage{});
        // Answers each message box with Ok, so that none waits for a user; installed before
        // create() so that it is in place from the start.
        window_->setAnswerer(
            [](const sonoxa::MessageBoxRequest&) { return sonoxa::BoxAnswer::Ok; });
        window_->create({});
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override { window_.reset(); }

    // Copies the media into the sandbox, drops all the copies at once and waits for their rows.
    // The wait compares the total row count with this call's files, so it fits only a list that
    // was empty before.
    void addSongs(const std::vector<std::string>& media) {
        std::vector<std::string> paths;
        for (const auto& name : media) {
            paths.push_back(
                testsupport::copyOfTestMedia(name, dir_ / "songs", fs::path(name).filename())
                    .string());
        }
        window_->logic().OnDrop(paths);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return songs().rowCount() == static_cast<int>(paths.size()); }));
    }
    sonoxa::SongRows& songs() { return window_->logic().lists().songList(); }
    // The assertion returns from click() alone: when the button is missing, the failure is
    // recorded and the calling test runs on.
    void click(int command) {
        ASSERT_TRUE(testsupport::clickSkinButton(*window_, command)) << "no button " << command;
    }

    // Declared before window_, so the folders outlive the window that is built on them.
    testsupport::ConverterSandbox dir_;
    std::unique_ptr<sonoxa::gui::SkinnedWindow> window_;
};

// Track ids carry the zero-based row: track(1) is /org/qajsuite/track/1, the second song.
QDBusObjectPath track(int index) {
    return QDBusObjectPath(QStringLiteral("/org/qajsuite/track/") + QString::number(index));
}

TEST_F(WindowDesktopTest, CallsPlayThePreviewAsItsButtonsDoAndTheirChangesAreSignalled) {
    // The first song has to be longer than the 15 s that a SetPosition step below asks for.
    addSongs({testsupport::stereoToneWav(20), testsupport::stereoToneWav(8)});
    testsupport::MprisRemote remote(kService);
    using testsupport::MprisStep;
    // Each step starts from the state the one before left, so their order matters. Seek takes an
    // offset (6 s on, then 3 s back), SetPosition an absolute place. SetPosition with track(1)
    // while row 0 plays expects no new position, since MPRIS has a player ignore an id that is not
    // the current track. Stop leaves no row (-1), and PlayPause then starts at row 0 again.
    const MprisStep steps[] = {
        {"Play", {}, "Playing", 0, std::nullopt},
        {"Pause", {}, "Paused", 0, std::nullopt},
        {"Play", {}, "Playing", 0, std::nullopt},
        {"Seek", {qlonglong{6 * kSecond}}, "Playing", 0, 6 * kSecond, true},
        {"Seek", {qlonglong{-3 * kSecond}}, "Playing", 0, -3 * kSecond, true},
        {"SetPosition",
         {QVariant::fromValue(track(1)), qlonglong{kSecond}},
         "Playing",
         0,
         std::nullopt},
        {"SetPosition",
         {QVariant::fromValue(track(0)), qlonglong{15 * kSecond}},
         "Playing",
         0,
         15 * kSecond},
        {"Next", {}, "Playing", 1, std::nullopt},
        {"Previous", {}, "Playing", 0, std::nullopt},
        {"PlayPause", {}, "Paused", 0, std::nullopt},
        {"Stop", {}, "Stopped", -1, std::nullopt},
        {"PlayPause", {}, "Playing", 0, std::nullopt},
    };
    testsupport::expectMprisSteps(remote, steps);
    EXPECT_TRUE(window_->logic().flags().playing.load());
    EXPECT_EQ(window_->logic().lists().PlayIndex, 0);

    // The window's own button is seen on the bus too.
    remote.forget();
    // The Stop step in the table has already signalled "Stopped", so the remembered changes are
    // dropped first; what is seen now comes from this click.
    click(cmd::kStop);
    ASSERT_TRUE(remote.waitForChange(QStringLiteral("PlaybackStatus")));
    EXPECT_EQ(remote.changed().value(QStringLiteral("PlaybackStatus")).toString(),
              QStringLiteral("Stopped"));
}

// While a batch runs the window's Next and Previous are gray; so they are on the bus.
TEST_F(WindowDesktopTest, WhileABatchRunsNextAndPreviousAreAsGrayAsTheirButtons) {
    // The long file goes first, so that the batch is still running while the bus is questioned.
    addSongs({"noise-300s.wav", testsupport::stereoToneWav(8)});
    testsupport::MprisRemote remote(kService);
    // The value before the batch; without it, the false below would not show that the batch caused
    // it.
    EXPECT_TRUE(remote.player(QStringLiteral("CanGoNext")).toBool());
    click(cmd::kToWav);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->logic().flags().converting.load(); }));
    EXPECT_FALSE(remote.player(QStringLiteral("CanGoNext")).toBool());
    EXPECT_FALSE(remote.player(QStringLiteral("CanGoPrevious")).toBool());
    const int row = window_->logic().lists().PlayIndex;
    // A client may call Next although CanGoNext is false; the call must then leave the row as it
    // was.
    remote.call(QStringLiteral("Next"));
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->logic().lists().PlayIndex, row);
    // Ends the batch and waits for it, so that TearDown does not destroy the window in the middle
    // of a conversion.
    click(cmd::kStopConversion);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !window_->logic().flags().converting.load(); }, 60000));
}

TEST_F(WindowDesktopTest, MetadataIsTheRowsTagsLengthAndFile) {
    const testsupport::TaggedSource& tagged = testsupport::commonTaggedSources()[1];
    addSongs({testsupport::stereoToneWav(20), tagged.name});
    // Play starts at the selected row, so the metadata must be that of row 1 and not of the
    // untagged tone in row 0.
    songs().setSelected(1, true);
    testsupport::MprisRemote remote(kService);
    remote.call(QStringLiteral("Play"));
    ASSERT_TRUE(remote.waitForChange(QStringLiteral("Metadata")));
    // The map arrives as a packed D-Bus argument inside the variant; qdbus_cast unpacks it.
    const QVariantMap metadata =
        qdbus_cast<QVariantMap>(remote.changed().value(QStringLiteral("Metadata")));
    // at() throws when the source has no such tag, so a missing tag cannot pass as an empty one.
    const auto tag = [&](const char* name) { return QString::fromStdString(tagged.tags.at(name)); };
    EXPECT_EQ(testsupport::trackIdOf(remote.changed().value(QStringLiteral("Metadata"))),
              track(1).path());
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:title")).toString(), tag("title"));
    // MPRIS defines the artist as a list, even for a single name.
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:artist")).toStringList(),
              QStringList{tag("artist")});
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:album")).toString(), tag("album"));
    EXPECT_EQ(metadata.value(QStringLiteral("xesam:url")).toString().toStdString(),
              platform::desktop::fileUrl(songs().songPath(1)));
    // Half a second is 500,000, and the tolerance lets 450,000 to 550,000 pass.
    EXPECT_NEAR(metadata.value(QStringLiteral("mpris:length")).toDouble(), 0.5 * kSecond,
                0.05 * kSecond);
}

TEST_F(WindowDesktopTest, TheVolumeIsThePreviewsAndTheRootNamesTheConverter) {
    testsupport::MprisRemote remote(kService);
    EXPECT_EQ(remote.root(QStringLiteral("Identity")).toString(), QStringLiteral("Sonoxa"));
    EXPECT_EQ(remote.root(QStringLiteral("DesktopEntry")).toString(), QStringLiteral("sonoxa"));
    EXPECT_TRUE(remote.root(QStringLiteral("SupportedMimeTypes"))
                    .toStringList()
                    .contains(QStringLiteral("audio/mpeg")));
    EXPECT_EQ(remote.player(QStringLiteral("CanPlay")).toBool(), false);  // no songs yet

    // A quarter of 65536 is 16384. The volume read back may be off by the rounding to whole steps,
    // and 1e-4 is wider than one step of about 0.000015.
    EXPECT_EQ(remote.setPlayer(QStringLiteral("Volume"), 0.25).type(), QDBusMessage::ReplyMessage);
    EXPECT_NEAR(remote.player(QStringLiteral("Volume")).toDouble(), 0.25, 1e-4);
    EXPECT_EQ(window_->logic().masterVolume().left, 16384);
    // NaN fails every ordered comparison, so a plain range check can let it slip by. The bus must
    // answer with an error and the volume must stay at 16384.
    EXPECT_EQ(remote.setPlayer(QStringLiteral("Volume"), std::nan("")).type(),
              QDBusMessage::ErrorMessage);
    EXPECT_EQ(window_->logic().masterVolume().right, 16384);
    ASSERT_TRUE(remote.waitForChange(QStringLiteral("Volume")));

    window_->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->isMinimized(); }));
    testsupport::BusProbe desktop;
    desktop.call(kService, QStringLiteral("/org/mpris/MediaPlayer2"),
                 QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isMinimized(); }));
}

TEST_F(WindowDesktopTest, ABatchShowsItsProgressOnTheTaskbarAndItsEndWhenTheWindowIsAway) {
    addSongs({testsupport::stereoToneWav(3), testsupport::stereoToneWav(4)});
    testsupport::FakeNotificationService notifications;
    ASSERT_TRUE(notifications.registered());
    testsupport::BusProbe dock;
    // Listening starts before the batch, since a signal sent earlier would not be received.
    dock.listen(QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // Matches an update by its application address and by its progress-visible entry; an update
    // without that entry reads as false.
    const auto progressShown = [](const QDBusMessage& update, bool visible) {
        return update.arguments().at(0).toString() ==
                   QStringLiteral("application://sonoxa.desktop") &&
               qdbus_cast<QVariantMap>(update.arguments().at(1))
                       .value(QStringLiteral("progress-visible"))
                       .toBool() == visible;
    };

    // With the window active the end is its own box alone.
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    click(cmd::kToWav);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window_->logic().flags().converting.load(); }, 60000));
    EXPECT_TRUE(dock.waitForSignal([&](const QDBusMessage& m) { return progressShown(m, true); }));
    EXPECT_TRUE(dock.waitForSignal([&](const QDBusMessage& m) { return progressShown(m, false); }));
    // Leaves time for a late notification to arrive before the list is taken to be empty.
    QTest::qWait(300);
    EXPECT_TRUE(notifications.shown().empty());

    // Behind another window, the desktop tells it; its action brings the window back.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    click(cmd::kToWav);
    // The first batch left the list empty, so a size of 1 can only mean the second one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.shown().size() == 1; }, 60000));
    // A copy, so it stays valid if the service's list changes during the waits below.
    const auto shown = notifications.shown()[0];
    EXPECT_EQ(shown.appName, QStringLiteral("Sonoxa"));
    EXPECT_EQ(shown.summary, QStringLiteral("Conversion finished"));
    EXPECT_EQ(shown.body, QStringLiteral("2 converted, 0 failed"));
    // "default" is the key that desktops use for a click on the notification itself.
    EXPECT_EQ(shown.actions.value(0), QStringLiteral("default"));
    QTest::qWait(100);
    notifications.invokeAction(shown.id, QStringLiteral("default"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

}  // namespace

// A session without a bus: the window's first look at the bus finds none.
class WindowWithoutBusTest : public WindowDesktopTest {
  protected:
    void SetUp() override {
        const fs::path nowhere = dir_ / "no-bus";
        // No socket exists at this path, so connecting fails. It is set before the base SetUp
        // because that creates the window, and a connection already made would not follow a later
        // change of the variable.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + nowhere.string()).c_str(), 1);
        WindowDesktopTest::SetUp();
    }
};

TEST_F(WindowWithoutBusTest, TheWindowPlaysAndConvertsAsIfTheDesktopWereNotThere) {
    ASSERT_FALSE(platform::desktop::sessionBusMayBeThere());
    addSongs({testsupport::stereoToneWav(3), testsupport::stereoToneWav(4)});
    click(cmd::kPlayPause);
    ASSERT_TRUE(window_->logic().flags().playing.load());
    // Playback has to go on for a while, not merely start.
    QTest::qWait(600);
    EXPECT_TRUE(window_->logic().flags().playing.load());
    click(cmd::kStop);

    // Puts the window in the background, the case in which the test with a bus gets its
    // notification.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    click(cmd::kToWav);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window_->logic().flags().converting.load(); }, 60000));
    // Row 1 is the last song, so its "100%" shows that the batch went through to the end and did
    // not just clear its flag.
    EXPECT_EQ(songs().text(1, sonoxa::songcol::kStatus), "100%");
}
