// The engine library's whole interface (libXevolib.so): everything else is hidden.

#include <new>

#include "components/engine/EngineObject.h"
#include "components/engine/ReportSink.h"

#define XEVO_EXPORT __attribute__((visibility("default")))

extern "C" {

// Failed allocation yields 0 and a null object, not an exception; the caller owns the result until
// DeleteXevoObj.
XEVO_EXPORT int CreateXevoObj(XevoObj** out) {
    if (out == nullptr) {
        return 0;
    }
    *out = new (std::nothrow) xevo::EngineObject();
    return *out != nullptr ? 1 : 0;
}

XEVO_EXPORT void DeleteXevoObj(XevoObj* object) {
    // The cast makes EngineObject's destructor run, releasing its server and job; null is ignored.
    delete static_cast<xevo::EngineObject*>(object);
}

XEVO_EXPORT void SetXevoReportSink(XevoReportSink sink, void* context) {
    xevo::setReportSink(sink, context);
}
}
