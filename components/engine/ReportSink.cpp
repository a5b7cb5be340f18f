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

// The source path and a text, each ended by a NUL.
void sendTexts(std::uintptr_t kind, std::string_view sourcePath, std::string_view text) {
    std::string data;
    data.reserve(sourcePath.size() + text.size() + 2);
    data += sourcePath;
    data += '\0';
    data += text;
    data += '\0';
    send(kind, static_cast<std::uint32_t>(data.size()), data.data());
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

void reportFailure(std::string_view sourcePath, std::string_view reason) {
    sendTexts(XEVO_REPORT_FAILURE, sourcePath, reason);
}

void reportLoudness(std::string_view sourcePath, std::string_view line) {
    sendTexts(XEVO_REPORT_LOUDNESS, sourcePath, line);
}

}  // namespace xevo
