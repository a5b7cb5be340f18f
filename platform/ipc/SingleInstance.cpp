#include "platform/ipc/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {

// The peer of a local socket is one of the user's own processes.
bool sameUser(const QLocalSocket& socket) {
    // The kernel supplies the peer's user id. A failed query gives false before the zeroed id,
    // which would be root's, is compared.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                      &credentials, &size) == 0 &&
           credentials.uid == getuid();
}

int remaining(const QElapsedTimer& clock, int timeoutMs) {
    // Never below 1, because Qt's wait functions take -1 as no limit: 1200 ms into a timeout of
    // 1000 gives 1, not -200.
    return static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed()));
}

// The name's lock: an flock, which the kernel drops when its holder ends, so neither a start
// killed while it made the file nor a process that later got the dead holder's number can
// keep it. -1 when another process holds it.
int takeLock(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        throw std::runtime_error("cannot open the lock " + name.toStdString());
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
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
    : lockFd_(takeLock(lockPath(name))), receiver_(std::move(receiver)) {}

SingleInstance::~SingleInstance() {
    server_.close();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString& name, Receiver receiver) {
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    std::unique_ptr<SingleInstance> instance(new SingleInstance(name, std::move(receiver)));
    if (instance->lockFd_ < 0) {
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
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!sameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Kept alive by the handler's capture, and separate for each socket so that partial frames
        // of two senders never mix.
        auto reader = std::make_shared<CopyDataReader>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
            const QByteArray bytes = socket->readAll();
            if (!reader->feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                        static_cast<std::size_t>(bytes.size())))) {
                socket->abort();
            }
            // Runs even after a broken frame, so messages completed ahead of it are still
            // delivered.
            while (const auto message = reader->next()) {
                receiver_(*message);
            }
        });
        // Deletion waits for the event loop, so the socket outlives a handler that has just
        // aborted it.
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
        // A missing socket fails at once rather than using up the wait, hence the short sleep
        // between tries.
        if (clock.elapsed() >= timeoutMs) {
            return false;
        }
        QThread::msleep(20);
    }
    socket.write(frames);
    // write() may only queue the bytes. True means they have left this process, not that the
    // receiver has handled them; connecting and writing share one timeout.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(clock, timeoutMs))) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

}  // namespace platform
