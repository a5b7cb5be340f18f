#include "components/engine/EngineObject.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "components/engine/ReportSink.h"
#include "components/engine/TargetQuality.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/StagedFile.h"

namespace xevo {

namespace {

// 0 and 1 mean "queued" to the host, and it reports 100 itself once Run has returned.
constexpr int kFirstPercent = 2;
constexpr int kLastPercent = 99;

// The server is installed beside this library.
std::filesystem::path serverBesideLibrary() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&serverBesideLibrary), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path() / platform::layout::kEngineServer;
}

// The server names the file it writes; the user knows it by the target's name.
std::string withTargetName(std::string reason, const std::string& temporary,
                           const std::string& target) {
    for (auto at = reason.find(temporary); at != std::string::npos;
         at = reason.find(temporary, at + target.size())) {
        reason.replace(at, temporary.size(), target);
    }
    return reason;
}

std::string_view fieldText(const char* field, std::size_t size) {
    return {field, strnlen(field, size)};
}

const XevoObjOps kOperations{
    [](XevoObj* self) { return static_cast<EngineObject*>(self)->init(); },
    [](XevoObj* self, const ConvertJob* job) {
        return static_cast<EngineObject*>(self)->setJob(job);
    },
    [](XevoObj* self) { return static_cast<EngineObject*>(self)->run(); },
    [](XevoObj* self) { static_cast<EngineObject*>(self)->abort(); },
    [](XevoObj* self) { static_cast<EngineObject*>(self)->finish(); },
};

}  // namespace

EngineObject::EngineObject() : XevoObj{&kOperations} {}

int EngineObject::init() {
    const auto program = serverBesideLibrary();
    if (program.empty() || ::access(program.c_str(), X_OK) != 0) {
        server_.reset();  // no job is taken without a server
        return -1;
    }
    // Started with the first job, so Init, which workers take turns at, stays quick.
    server_ = std::make_unique<ServerProcess>(program);
    return 0;
}

int EngineObject::setJob(const ConvertJob* job) {
    job_.reset();
    if (job == nullptr || server_ == nullptr) {
        return -1;
    }
    job_ = JobSettings::fromRecord(*job);
    if (!job_) {
        // A quality outside its scale is the user's choice, and worth a reason.
        const auto reason = qualityRefusal(static_cast<TargetType>(job->targetType),
                                           fieldText(job->tagText, sizeof job->tagText));
        if (!reason.empty()) {
            fail(std::string(fieldText(job->sourcePath, sizeof job->sourcePath)), reason);
        }
    }
    return job_ ? 0 : -1;
}

int EngineObject::run() {
    if (!job_) {
        return -1;
    }
    // The job is used up: a second Run without SetJob must not convert it again.
    JobSettings job = std::move(*job_);
    job_.reset();
    const std::string target = job.targetPath;
    try {
        // Reserved beside the target, so the rename is atomic; the server writes it by path.
        platform::StagedFile temporary(target);
        job.targetPath = temporary.temporaryPath().string();
        int reported = kFirstPercent - 1;
        const auto outcome = server_->runJob(job.toArguments(), [&](int percent) {
            percent = std::clamp(percent, kFirstPercent, kLastPercent);
            if (percent != reported) {
                reported = percent;
                reportProgress(job.sourcePath.c_str(), percent);
            }
        });
        if (!outcome.succeeded) {
            return fail(job.sourcePath, withTargetName(outcome.failure, job.targetPath, target));
        }
        temporary.commit();
        if (!outcome.loudness.empty()) {
            reportLoudness(job.sourcePath, outcome.loudness);
        }
        return 0;
    } catch (const std::exception& error) {
        return fail(job.sourcePath, error.what());
    }
}

void EngineObject::abort() {
    job_.reset();
}

void EngineObject::finish() {
    job_.reset();
    server_.reset();
}

int EngineObject::fail(const std::string& source, const std::string& reason) {
    reportFailure(source, reason);
    return -1;
}

}  // namespace xevo
