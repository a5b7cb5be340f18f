#pragma once

// The conversion engine libXevolib.so as the converter links it: an object with five
// operations in a fixed slot order, made and destroyed by the two exported functions.

#include "common/abi/ConvertJob.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct XevoObj XevoObj;

typedef struct XevoObjOps {
    int (*Init)(XevoObj* self);  // negative: the engine cannot be used
    // 0: accepted. The job must stay readable until Run returns.
    int (*SetJob)(XevoObj* self, const ConvertJob* job);
    int (*Run)(XevoObj* self);  // 0 or more: the target is complete
    void (*Abort)(XevoObj* self);
    void (*Finish)(XevoObj* self);
} XevoObjOps;

struct XevoObj {
    const XevoObjOps* ops;
};

// Non-zero on success, the new object in *out.
int CreateXevoObj(XevoObj** out);
void DeleteXevoObj(XevoObj* object);

// What the engine tells its host, in the shape of a copy-data message.
enum {
    XEVO_REPORT_PROGRESS = 1,  // size: percent done; data: the source path, NUL-terminated
    // size: bytes of data; data: the source path, NUL, why the job failed, NUL
    XEVO_REPORT_FAILURE = 3,
    // After a published job that measured loudness. size: bytes of data; data: the source
    // path, NUL, the measure as its line ("loudness …", common/loudness/LoudnessLine.h), NUL
    XEVO_REPORT_LOUDNESS = 4
};
typedef struct XevoCopyData {
    uintptr_t dwData;
    uint32_t cbData;
    const void* lpData;
} XevoCopyData;

// Called on the thread that runs the job; the data is valid only during the call.
typedef void (*XevoReportSink)(void* context, const XevoCopyData* message);

// Where every engine object of the process sends its reports; null sends nothing. The
// host sets it before the first job and clears it only when no engine runs.
void SetXevoReportSink(XevoReportSink sink, void* context);

#ifdef __cplusplus
}
#endif
