/*
 * Unpacks the messages engines send about their songs and hands them to one handler on the host's
 * thread. The sink registers itself on construction; receive then decodes each message with
 * readEngineReport and passes on those it understands.
 */
#include "sonoxa/convert/EngineReports.h"

#include <cstring>
#include <utility>

namespace sonoxa {

std::optional<EngineReport> readEngineReport(const XevoCopyData& message) {
    if (message.lpData == nullptr) {
        return std::nullopt;
    }
    const auto* data = static_cast<const char*>(message.lpData);
    if (message.dwData == XEVO_REPORT_PROGRESS) {
        // The size is the percent; the song's path ends in its NUL.
        return EngineReport{data, static_cast<int>(message.cbData), std::nullopt, std::nullopt};
    }
    if (message.dwData != XEVO_REPORT_FAILURE && message.dwData != XEVO_REPORT_LOUDNESS) {
        return std::nullopt;
    }
    // The song's path and a text, each ended by its NUL.
    const std::size_t pathLength = strnlen(data, message.cbData);
    std::string text;
    // For "a.wav", NUL, "bad", NUL the size is 10 and the path length 5, leaving 4 bytes in which
    // "bad" is found. Without a NUL inside the size, all bytes are the path and the text stays
    // empty.
    if (pathLength < message.cbData) {
        const char* after = data + pathLength + 1;
        text.assign(after, strnlen(after, message.cbData - pathLength - 1));
    }
    EngineReport report{std::string(data, pathLength), std::nullopt, std::nullopt, std::nullopt};
    (message.dwData == XEVO_REPORT_FAILURE ? report.failed : report.loudness) = std::move(text);
    return report;
}

EngineReportSink::EngineReportSink(platform::MainThreadCalls& calls, Handler handle)
    : calls_(calls), handle_(std::move(handle)) {
    // Registered last, when calls_ and handle_ are already set for a report that comes at once.
    SetXevoReportSink(&EngineReportSink::receive, this);
}

EngineReportSink::~EngineReportSink() {
    SetXevoReportSink(nullptr, nullptr);
}

void EngineReportSink::receive(void* context, const XevoCopyData* message) {
    if (context == nullptr || message == nullptr) {
        return;
    }
    auto& self = *static_cast<EngineReportSink*>(context);
    if (auto report = readEngineReport(*message)) {
        self.calls_.call([&] { self.handle_(*report); });
    }
}

}  // namespace sonoxa
