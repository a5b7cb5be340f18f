#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ipc/CopyData.h"

namespace platform {

// One running copy of a program per user, and the channel by which later starts hand it their
// messages: a lock file, held by a kernel lock for the process's life, and a local socket named
// after the program in the user's runtime folder ($XDG_RUNTIME_DIR, else Qt's private per-user
// folder), never a shared temporary one.
// Only the user's own processes are heard. Lives on the GUI thread; messages arrive there.
class SingleInstance : public QObject {
  public:
    using Receiver = std::function<void(const CopyData&)>;

    // Claims the name; null when a live process holds it. The receiver must not destroy the
    // instance: more messages of the same read may follow. The kernel lets the lock go with its
    // process, so one that died, however it died, holds nothing, and its socket is taken over.
    // Throws std::runtime_error when the lock file or the socket cannot be made.
    static std::unique_ptr<SingleInstance> claim(const QString& name, Receiver receiver);
    // Hands the messages, in order, to the process that holds the name; false when none takes
    // them within timeoutMs. Throws std::length_error, before sending any, for a text longer
    // than a frame carries.
    static bool sendToRunning(const QString& name, const std::vector<CopyData>& messages,
                              int timeoutMs);
    // Where the name's lock and socket live.
    static QString lockPath(const QString& name);
    static QString socketPath(const QString& name);

    ~SingleInstance() override;

  private:
    SingleInstance(const QString& name, Receiver receiver);
    void accept();

    int lockFd_ = -1;  // its flock is the claim
    QLocalServer server_;
    Receiver receiver_;
};

}  // namespace platform
