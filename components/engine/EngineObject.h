#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/abi/XevoEngine.h"
#include "components/engine/JobSettings.h"
#include "components/engine/ServerProcess.h"

namespace xevo {

// One engine object: a job at a time, carried out by the object's server process. Used by one
// worker thread from creation to deletion, so nothing in it is shared.
class EngineObject : public XevoObj {
  public:
    EngineObject();

    int init();
    int setJob(const ConvertJob* job);
    int run();
    // Drops the accepted job.
    void abort();
    // Ends the server.
    void finish();

  private:
    static int fail(const std::string& source, const std::string& reason);

    std::unique_ptr<ServerProcess> server_;
    std::optional<JobSettings> job_;
};

}  // namespace xevo
