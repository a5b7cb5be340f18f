/*
 * Runs a child process without blocking and turns its output and its end into callbacks. Process
 * signals drive it: new output goes through readLines, which keeps an unfinished last line in
 * pending_ for the next read, and on finishing that rest is flushed before end reports the code.
 * ended_ lets onEnd_ be called once at most.
 */
#include "qajtools/gui/FollowedProgram.h"

#include <utility>

namespace qaj::gui {

FollowedProgram::FollowedProgram(const std::filesystem::path& program,
                                 const std::filesystem::path& folder,
                                 std::function<void(const std::string&)> onLine,
                                 std::function<void(int)> onEnd, QObject* parent)
    : QObject(parent), onLine_(std::move(onLine)), onEnd_(std::move(onEnd)) {
    process_.setProgram(QString::fromStdString(program.string()));
    process_.setWorkingDirectory(QString::fromStdString(folder.string()));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] { readLines(false); });
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        readLines(true);
        end(status == QProcess::NormalExit ? code : -1);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that fails to start emits no finished signal, so its end has to be reported
        // here. A crash does emit one and is left to the handler above.
        if (error == QProcess::FailedToStart) {
            end(-1);
        }
    });
    process_.start();
}

FollowedProgram::~FollowedProgram() {
    // The process's end would be reported to whoever listens, who may be half destroyed.
    QObject::disconnect(&process_, nullptr, this, nullptr);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

void FollowedProgram::readLines(bool toTheEnd) {
    pending_ += process_.readAllStandardOutput();
    // A progress line redrawn in place ends with a carriage return instead.
    qsizetype start = 0;
    // With "10%\r20%\rdo" pending, onLine_ gets "10%" and "20%", and "do" stays for the next read.
    // The handed-out bytes are removed after the loop, so the indices stay valid within it.
    for (qsizetype i = 0; i < pending_.size(); ++i) {
        if (pending_[i] == '\n' || pending_[i] == '\r') {
            onLine_(pending_.mid(start, i - start).toStdString());
            start = i + 1;
        }
    }
    pending_.remove(0, start);
    if (toTheEnd && !pending_.isEmpty()) {
        onLine_(pending_.toStdString());
        pending_.clear();
    }
}

void FollowedProgram::end(int exitCode) {
    if (!ended_) {
        ended_ = true;
        onEnd_(exitCode);
    }
}

}  // namespace qaj::gui
