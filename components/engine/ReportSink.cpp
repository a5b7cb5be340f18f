/*
 * Passes progress and failure reports from the engine's workers to the one callback the host has
 * set. Both report functions go through send(), which copies the sink under the mutex and drops
 * the report when none is set.
 */
#include "components/engine/ReportSink.h"

#include <mutex>
#include <string>

namespace xevo {

namespace {

struct Sink {
    XevoReportSink function = nullptr;
    void* context = nullptr;
};

std::mutex sinkMutex;
Sink sinkInUse;  // guarded by sinkMutex

// Function and context are copied under one lock, so a report never pairs one sink's function with
// another's context.
Sink currentSink() {
    const std::lock_guard lock(sinkMutex);
    return sinkInUse;
}

// Called outside the lock: a slow host must not hold up the other workers' reports.
void send(std::uintptr_t kind, std::uint32_t size, const void* data) {
    const Sink sink = currentSink();
    if (sink.function != nullptr) {
        const XevoCopyData message{kind, size, data};
        sink.function(sink.context, &message);
    }
}

}  // namespace

void setReportSink(XevoReportSink sink, void* context) {
    const std::lock_guard lock(sinkMutex);
    sinkInUse = {sink, context};
}

// The percentage travels in the size field, so here that field is not the length of the data.
void reportProgress(const char* sourcePath, int percent) {
    send(XEVO_REPORT_PROGRESS, static_cast<std::uint32_t>(percent), sourcePath);
}

// Packs two terminated strings back to back: "a.wav" and "bad" make 10 bytes. The buffer lives
// only until the callback returns.
void reportFailure(std::string_view sourcePath, std::string_view reason) {
    std::string data;
    data.reserve(sourcePath.size() + reason.size() + 2);
    data += sourcePath;
    data += '\0';
    data += reason;
    data += '\0';
    send(XEVO_REPORT_FAILURE, static_cast<std::uint32_t>(data.size()), data.data());
}

}  // namespace xevo
