#include "platform/ipc/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// The peer of a local socket is one of the user's own processes.
bool sameUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                      &credentials, &size) == 0 &&
           credentials.uid == getuid();
}

int remaining(const QElapsedTimer& clock, int timeoutMs) {
    return static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed()));
}

// A start writes its process into its lock file as it makes it; one that still names no process
// after this long was left by a start killed in between.
constexpr qint64 kUnfinishedLockMs = 2000;

bool unfinishedAndOld(QLockFile& lock, const QString& path) {
    qint64 pid = 0;
    QString host;
    QString application;
    const QFileInfo file(path);
    return !lock.getLockInfo(&pid, &host, &application) && file.exists() &&
           file.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnfinishedLockMs;
}

// Takes over a lock file a killed start left without its process, which Qt never counts as
// stale. Starts doing so at once take turns under a guard file, so a lock just taken by one is
// seen whole by the next and never removed.
bool takeOverUnfinishedLock(QLockFile& lock, const QString& path) {
    const QByteArray guardPath = (path + QStringLiteral(".takeover")).toLocal8Bit();
    const int guard =
        ::open(guardPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (guard < 0) {
        return false;
    }
    bool taken = false;
    if (::flock(guard, LOCK_EX) == 0 && unfinishedAndOld(lock, path)) {
        lock.removeStaleLockFile();
        taken = lock.tryLock(0);
    }
    ::close(guard);
    return taken;
}

}  // namespace

QString SingleInstance::lockPath(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + name +
           QStringLiteral(".lock");
}

QString SingleInstance::socketPath(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + name;
}

SingleInstance::SingleInstance(const QString& name, Receiver receiver)
    : lock_(lockPath(name)), receiver_(std::move(receiver)) {}

SingleInstance::~SingleInstance() {
    server_.close();
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString& name, Receiver receiver) {
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    std::unique_ptr<SingleInstance> instance(new SingleInstance(name, std::move(receiver)));
    // A live holder's lock never goes stale with age; one whose process is gone is taken over.
    instance->lock_.setStaleLockTime(0);
    if (!instance->lock_.tryLock(0) && !takeOverUnfinishedLock(instance->lock_, lockPath(name))) {
        return nullptr;
    }
    // The socket of a copy that died is in the way; the lock says no one listens on it.
    QLocalServer::removeServer(socketPath(name));
    instance->server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!instance->server_.listen(socketPath(name))) {
        throw std::runtime_error("cannot listen on " + socketPath(name).toStdString() + ": " +
                                 instance->server_.errorString().toStdString());
    }
    connect(&instance->server_, &QLocalServer::newConnection, instance.get(),
            [raw = instance.get()] { raw->accept(); });
    return instance;
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!sameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto reader = std::make_shared<CopyDataReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            const QByteArray bytes = socket->readAll();
            if (!reader->feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())))) {
                socket->abort();
            }
            while (const auto message = reader->next()) {
                receiver_(*message);
            }
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

bool SingleInstance::sendToRunning(const QString& name, const std::vector<CopyData>& messages,
                                   int timeoutMs) {
    // Every frame is made before the first is sent, so none goes over alone.
    QByteArray frames;
    for (const auto& message : messages) {
        const auto frame = encodeCopyData(message);
        frames.append(reinterpret_cast<const char*>(frame.data()),
                      static_cast<qsizetype>(frame.size()));
    }
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    // The holder may still be starting: its lock comes before its socket.
    for (;;) {
        socket.connectToServer(socketPath(name));
        if (socket.waitForConnected(remaining(clock, timeoutMs))) {
            break;
        }
        if (clock.elapsed() >= timeoutMs) {
            return false;
        }
        QThread::msleep(20);
    }
    socket.write(frames);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(clock, timeoutMs))) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

}  // namespace platform
