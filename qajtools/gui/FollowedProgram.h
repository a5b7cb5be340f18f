#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <string>

namespace qaj::gui {

// A program started by argument vector whose output, a line at a time, and end are handed to
// the caller on the GUI thread, so its progress can be shown without waiting for it.
class FollowedProgram : public QObject {
  public:
    // onEnd gets the exit code, or -1 when the program could not start or was killed.
    FollowedProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                    std::function<void(const std::string&)> onLine, std::function<void(int)> onEnd,
                    QObject* parent);
    // A program still running when its follower goes is killed, and no one is told.
    ~FollowedProgram() override;
    bool running() const { return !ended_; }

  private:
    void readLines(bool toTheEnd);
    void end(int exitCode);

    QProcess process_;
    QByteArray pending_;  // the start of a line not yet ended
    std::function<void(const std::string&)> onLine_;
    std::function<void(int)> onEnd_;
    bool ended_ = false;
};

}  // namespace qaj::gui
