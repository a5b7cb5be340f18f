#pragma once

#include <QDBusMessage>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tests/support/BusProbe.h"

namespace testsupport {

// A player's MPRIS 2 object as the desktop's media controls reach it: calls, properties, and
// the PropertiesChanged and Seeked signals it sent since the last forget(). GUI thread.
class MprisRemote {
  public:
    explicit MprisRemote(QString service);

    QDBusMessage call(const QString& member, const QVariantList& arguments = {});
    QVariant player(const QString& property);
    QVariant root(const QString& property);
    QDBusMessage setPlayer(const QString& property, const QVariant& value);
    // The Player interface's values the PropertiesChanged signals carried, the later winning.
    QVariantMap changed() const;
    std::vector<qlonglong> seeks() const;
    void forget() { probe_.forget(); }
    // Waits for a PropertiesChanged carrying the property; false after five seconds.
    bool waitForChange(const QString& property);
    bool waitForSeek();

  private:
    QString service_;
    BusProbe probe_;
};

// The track id a Metadata value names; empty without one.
QString trackIdOf(const QVariant& metadata);

// One call of the table and what must follow it.
struct MprisStep {
    const char* call;
    QVariantList arguments;
    const char* status;  // PlaybackStatus after it
    int track;           // the index its track id names; -1: none
    // Where a Seeked signal puts the position, in microseconds; none: no Seeked follows.
    std::optional<std::int64_t> seekedTo;
    // seekedTo counts from the position before the call.
    bool fromPosition = false;
};

// Runs the steps in order: each call's reply, the status and track it leaves, a
// PropertiesChanged for each of the two that changed and a Seeked where the step says so
// (within a quarter second: the heard position moves in buffers).
void expectMprisSteps(MprisRemote& remote, std::span<const MprisStep> steps);

}  // namespace testsupport
