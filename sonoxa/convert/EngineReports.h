#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/abi/XevoEngine.h"
#include "platform/thread/MainThreadCalls.h"

namespace sonoxa {

// One report of an engine about its job's song: how far it got, or why it failed.
struct EngineReport {
    std::string source;
    std::optional<int> progress;          // XEVO_REPORT_PROGRESS: percent done
    std::optional<std::string> failed;    // XEVO_REPORT_FAILURE: why
    std::optional<std::string> loudness;  // XEVO_REPORT_LOUDNESS: the measure's line
};

// Nothing for a report of another kind or without its song; a text without its NULs is read as
// far as it goes.
std::optional<EngineReport> readEngineReport(const XevoCopyData& message);

// The process's engine report sink, registered for this object's life: every report an engine
// makes on a worker thread is handed to `handle` on the thread that owns `calls`, and the
// worker waits for it there, as the engine's synchronous message did. The window and the
// command line each hold one while they can convert.
class EngineReportSink {
  public:
    using Handler = std::function<void(EngineReport&)>;

    EngineReportSink(platform::MainThreadCalls& calls, Handler handle);
    ~EngineReportSink();
    EngineReportSink(const EngineReportSink&) = delete;
    EngineReportSink& operator=(const EngineReportSink&) = delete;

  private:
    static void receive(void* context, const XevoCopyData* message);

    platform::MainThreadCalls& calls_;
    const Handler handle_;
};

}  // namespace sonoxa
