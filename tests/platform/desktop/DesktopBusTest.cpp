/*
 * Checks desktop notices and the launcher entry by the D-Bus messages that a fake notification
 * service and a listening probe receive. Messages arrive through the Qt event loop, so an expected
 * one is awaited with qWaitFor or waitForSignal, and an unwanted one is given a fixed time to turn
 * up before the check. Both classes are also run on a connection with no bus behind it, where
 * their calls must pass quietly.
 */
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QTest>

#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/LauncherEntry.h"
#include "tests/support/BusProbe.h"

namespace platform::desktop {
namespace {

using testsupport::BusProbe;
using testsupport::FakeNotificationService;

// A connection that reaches no bus, as in a session without one.
QDBusConnection noBus() {
    // No connection has been opened under this name, so the object can be used but is not
    // connected.
    return QDBusConnection(QStringLiteral("no bus"));
}

TEST(DesktopNotificationsTest, ANoticeCarriesItsTextsAndReplacesTheOneBefore) {
    FakeNotificationService service;
    ASSERT_TRUE(service.registered());
    // The callback captures this by reference, so it is declared before the notifications and
    // outlives them.
    int activated = 0;
    DesktopNotifications notifications("Sonoxa", "sonoxa", "sonoxa", [&] { ++activated; });
    notifications.show({"Conversion finished", "12 converted, 1 failed", "Show"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.shown().size() == 1; }));
    const auto first = service.shown()[0];  // a copy: the next notice moves the list
    EXPECT_EQ(first.appName, QStringLiteral("Sonoxa"));
    EXPECT_EQ(first.icon, QStringLiteral("sonoxa"));
    EXPECT_EQ(first.summary, QStringLiteral("Conversion finished"));
    EXPECT_EQ(first.body, QStringLiteral("12 converted, 1 failed"));
    // Actions travel as a flat list of key and label pairs: here the key "default" has the label
    // "Show".
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Show")}));
    EXPECT_EQ(first.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("sonoxa"));
    // An id of 0 tells the service that this notice replaces none.
    EXPECT_EQ(first.replacesId, 0U);

    // The next one takes the first one's place once the service has named it.
    QTest::qWait(100);
    notifications.show({"Conversion finished", "3 converted, 0 failed", "Show"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.shown().size() == 2; }));
    EXPECT_EQ(service.shown()[1].replacesId, first.id);
    EXPECT_EQ(activated, 0);
}

TEST(DesktopNotificationsTest, OnlyTheDefaultActionOfOurNoticeCallsBack) {
    FakeNotificationService service;
    ASSERT_TRUE(service.registered());
    int activated = 0;
    DesktopNotifications notifications("Sonoxa", "sonoxa", "sonoxa", [&] { ++activated; });
    notifications.show({"Conversion finished", "1 converted, 0 failed", "Show"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.shown().size() == 1; }));
    const quint32 ours = service.shown()[0].id;
    QTest::qWait(100);  // our id comes back with the reply

    // Each of these two is wrong in one way only: the first has the right key with a foreign id,
    // the second our id with another key. The callback therefore has to check both.
    service.invokeAction(ours + 7, QStringLiteral("default"));  // another program's
    service.invokeAction(ours, QStringLiteral("other"));
    QTest::qWait(200);
    EXPECT_EQ(activated, 0);
    service.invokeAction(ours, QStringLiteral("default"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return activated == 1; }));
}

TEST(DesktopNotificationsTest, WithoutABusOrAServiceNothingIsShownAndNothingFails) {
    int activated = 0;
    DesktopNotifications unconnected(
        "Sonoxa", "sonoxa", "sonoxa", [&] { ++activated; }, noBus());
    unconnected.show({"Conversion finished", "1 converted, 0 failed", "Show"});
    // A bus with no notification service: the call's error is passed over.
    DesktopNotifications serviceless("Sonoxa", "sonoxa", "sonoxa", [&] { ++activated; });
    serviceless.show({"Conversion finished", "1 converted, 0 failed", "Show"});
    QTest::qWait(200);
    EXPECT_EQ(activated, 0);
}

// An Update signal's app URI and properties.
struct Update {
    QString app;
    QVariantMap properties;
};

// The properties are a dictionary inside the message and arrive as a QDBusArgument that is not yet
// unpacked, which is why qdbus_cast is used rather than toMap(). The messages keep the order in
// which the probe received them.
std::vector<Update> updates(const BusProbe& probe) {
    std::vector<Update> seen;
    for (const auto& message : probe.received()) {
        seen.push_back({message.arguments().at(0).toString(),
                        qdbus_cast<QVariantMap>(message.arguments().at(1))});
    }
    return seen;
}

TEST(LauncherEntryTest, ProgressIsSentWhenItChangesAndHiddenAtTheEnd) {
    BusProbe dock;
    // The probe has to listen before the first update goes out, because D-Bus does not replay
    // signals to late listeners.
    dock.listen(QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    LauncherEntry entry("sonoxa");
    entry.showProgress(0.25, 9);
    entry.showProgress(0.25, 9);  // unchanged: not sent again
    entry.showProgress(0.5, 6);
    entry.showProgress(1.7, 0);  // clamped
    entry.hideProgress();
    entry.hideProgress();  // hidden already
    // The hiding update is the last one sent, and D-Bus keeps the order of one sender's messages,
    // so once it is here the earlier ones are too. The further 100 ms let an unwanted fifth update
    // arrive and upset the count.
    ASSERT_TRUE(dock.waitForSignal([](const QDBusMessage& message) {
        return !qdbus_cast<QVariantMap>(message.arguments().at(1))
                    .value(QStringLiteral("progress-visible"))
                    .toBool();
    }));
    QTest::qWait(100);
    const auto seen = updates(dock);
    ASSERT_EQ(seen.size(), 4U);
    // Six calls give four updates, since the repeated 0.25 and the second hide add none. The
    // hiding update still carries the last progress and count, 1.0 and 0, and only turns both
    // visible flags off.
    const struct {
        double progress;
        qlonglong count;
        bool visible;
    } expected[] = {{0.25, 9, true}, {0.5, 6, true}, {1.0, 0, true}, {1.0, 0, false}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].app, QStringLiteral("application://sonoxa.desktop"));
        EXPECT_DOUBLE_EQ(seen[i].properties.value(QStringLiteral("progress")).toDouble(),
                         expected[i].progress);
        EXPECT_EQ(seen[i].properties.value(QStringLiteral("count")).toLongLong(),
                  expected[i].count);
        EXPECT_EQ(seen[i].properties.value(QStringLiteral("progress-visible")).toBool(),
                  expected[i].visible);
        EXPECT_EQ(seen[i].properties.value(QStringLiteral("count-visible")).toBool(),
                  expected[i].visible);
    }
}

TEST(LauncherEntryTest, WithoutABusTheEntryKeepsItsStateSilently) {
    LauncherEntry entry("sonoxa", noBus());
    entry.showProgress(0.5, 3);
    // The shown state follows the calls themselves, not the sending of a signal, so it changes
    // even here.
    EXPECT_TRUE(entry.progressShown());
    entry.hideProgress();
    EXPECT_FALSE(entry.progressShown());
}

}  // namespace
}  // namespace platform::desktop
