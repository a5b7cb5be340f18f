#pragma once

#include <string_view>

#include "common/abi/XevoEngine.h"

namespace xevo {

// The process-wide destination of every engine object's reports. The host sets it from any
// thread; engine objects read it from their workers, so it lives under a mutex.
void setReportSink(XevoReportSink sink, void* context);

void reportProgress(const char* sourcePath, int percent);
void reportFailure(std::string_view sourcePath, std::string_view reason);
void reportLoudness(std::string_view sourcePath, std::string_view line);

}  // namespace xevo
