/*
 * Checks that one process at a time holds a name, that later starts can pass messages to it, and
 * that remains of dead holders do not block a new claim. Some cases claim the name inside the test
 * process, others start a helper program that reports over its standard output. Both meet in the
 * runtime folder set before each test. Messages for a claim made here arrive through this thread's
 * event loop, so the tests wait with qWaitFor before looking at what was heard.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/ipc/SingleInstance.h"
#include "tests/support/TempDir.h"

namespace {

using platform::CopyData;
using platform::SingleInstance;

// Every case gets its own runtime folder, as a user session has.
class SingleInstanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runtime folders are expected to be open to their owner alone. The variable must be set
        // before any claim or child process: a QProcess inherits the environment and so finds the
        // same lock and socket.
        chmod(runtime_.path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }

    // The callback keeps a pointer to the fixture, so the claim must end before the fixture does;
    // the tests hold it in locals. The result is null when the name is taken.
    std::unique_ptr<SingleInstance> claim() {
        return SingleInstance::claim(kName, [this](const CopyData& m) { heard_.push_back(m); });
    }

    static std::unique_ptr<QProcess> startHolder(const char* mode) {
        auto holder = std::make_unique<QProcess>();
        holder->start(QStringLiteral(INSTANCE_HOLDER), {kName, QString::fromUtf8(mode)});
        return holder;
    }

    // Waits up to 10 s for each new piece of output and gives an empty string if no line comes. It
    // takes one line only, so what the holder prints later is still there for readAll.
    static QString firstLine(QProcess& process) {
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }

    static inline const QString kName = QStringLiteral("Sonoxa_Wnd");
    testsupport::TempDir runtime_;
    std::vector<CopyData> heard_;
};

TEST_F(SingleInstanceTest, ALaterStartIsRefusedAndHandsItsMessagesOverInOrder) {
    const auto first = claim();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(claim(), nullptr);
    struct stat socket {};
    ASSERT_EQ(stat(SingleInstance::socketPath(kName).toUtf8().constData(), &socket), 0);
    // The mask keeps the group and other bits: 0600 leaves 0, while 0660 would leave 060 and fail.
    EXPECT_EQ(socket.st_mode & 077, 0u) << "only the user may connect";

    // The text is split after \x01 because a hex escape takes every hex digit that follows: joined
    // to the b it would read as the single byte 0x1b.
    const std::vector<CopyData> messages{{2, 0,
                                          "/m/a.mp3\x01"
                                          "b.mp3"},
                                         {2, 0, "/n/c.flac"}};
    ASSERT_TRUE(SingleInstance::sendToRunning(kName, messages, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard_.size() == 2; }, 5000));
    EXPECT_EQ(heard_, messages);
}

TEST_F(SingleInstanceTest, WithNoOneHoldingTheNameNothingIsSent) {
    EXPECT_FALSE(SingleInstance::sendToRunning(kName, {{2, 0, "/m/a.mp3"}}, 300));
}

TEST_F(SingleInstanceTest, AKilledHoldersLockAndSocketDoNotBlockTheNextStart) {
    auto holder = startHolder("die");
    // The helper flushes this line before it kills itself, so reading it proves that the name was
    // really claimed.
    EXPECT_EQ(firstLine(*holder), QStringLiteral("claimed"));
    ASSERT_TRUE(holder->waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::lockPath(kName)));
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::socketPath(kName)));

    const auto next = claim();
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(SingleInstance::sendToRunning(kName, {{2, 0, "/m/a.mp3"}}, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard_.size() == 1; }, 5000));
}

// Whatever a lock file holds is no claim: a start killed as it made it leaves it empty, and
// one killed later leaves its number, which a process started since may have been given (this
// test's own). Only a live holder's lock keeps the name.
TEST_F(SingleInstanceTest, ALockFileNoProcessHoldsIsTakenAtOnce) {
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"empty", ""},
        {"no process in it", "not a pid\n"},
        // As a lock file names its holder: number, program and host.
        {"a live process's number", QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                        QCoreApplication::applicationName().toUtf8() + '\n' +
                                        QSysInfo::machineHostName().toUtf8() + '\n'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(SingleInstance::lockPath(kName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents);
        file.close();
        auto next = claim();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(claim(), nullptr) << "held now";
        // Lets the name go, so the next round again starts with a lock file that nobody holds.
        next.reset();
    }
}

TEST_F(SingleInstanceTest, TenStartsAtOnceGiveOneHolder) {
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 10; ++i) {
        // All ten are started before any output is read, so that their claims can overlap.
        starts.push_back(startHolder("hold"));
    }
    QProcess* holder = nullptr;
    int busy = 0;
    for (auto& start : starts) {
        const QString line = firstLine(*start);
        if (line == QStringLiteral("claimed")) {
            EXPECT_EQ(holder, nullptr) << "two holders";
            holder = start.get();
        } else {
            EXPECT_EQ(line, QStringLiteral("busy"));
            ++busy;
        }
    }
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(busy, 9);
    ASSERT_TRUE(SingleInstance::sendToRunning(kName, {{2, 0, "/m/a.mp3"}, {99, 0, "end"}}, 5000));
    ASSERT_TRUE(holder->waitForFinished(10000));
    // The "claimed" line was already read, so only the two messages are left. Code 99 made the
    // helper quit, which is why its output is complete here.
    EXPECT_EQ(holder->readAll(), QByteArray("2 0 /m/a.mp3\n99 0 end\n"));
}

TEST_F(SingleInstanceTest, APeerBreakingTheFrameRulesIsCutOffAndOthersAreStillHeard) {
    const auto first = claim();
    ASSERT_NE(first, nullptr);
    QLocalSocket rogue;
    rogue.connectToServer(SingleInstance::socketPath(kName));
    ASSERT_TRUE(rogue.waitForConnected(5000));
    // A frame claiming more than any frame may carry.
    rogue.write(QByteArray("\x02\0\0\0\0\0\0\0\xff\xff\xff\x7f", 12));
    ASSERT_TRUE(rogue.waitForBytesWritten(5000));
    // The holder lives in this same process, so the event loop has to run for it to read the frame
    // and hang up.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return rogue.state() == QLocalSocket::UnconnectedState; }, 5000));
    ASSERT_TRUE(SingleInstance::sendToRunning(kName, {{2, 0, "/m/a.mp3"}}, 5000));
    // A count of exactly one also shows that the broken frame was not passed on as a message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard_.size() == 1; }, 5000));
}

}  // namespace
