#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "components/engine/JobSettings.h"
#include "sonoxa/convert/XevoEngine.h"

namespace xevo {

// One engine object: a job at a time, each carried out by its own server process. Used by one
// worker thread from creation to deletion, so nothing in it is shared.
class EngineObject : public XevoObj {
  public:
    EngineObject();

    int init();
    int setJob(const ConvertJob* job);
    int run();
    // Drops the accepted job; no server runs between jobs, so there is nothing else to end.
    void abort();
    void finish();

  private:
    static int fail(const std::string& source, const std::string& reason);

    std::filesystem::path server_;
    std::optional<JobSettings> job_;
};

}  // namespace xevo
