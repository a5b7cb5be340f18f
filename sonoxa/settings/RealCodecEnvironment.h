#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/abi/RealCodecExports.h"
#include "platform/DynamicLibrary.h"
#include "platform/registry/RegistryStore.h"
#include "sonoxa/settings/ConverterFolders.h"

namespace sonoxa {

// The Real codec libraries of a run: the hook library told where the codec settings live, the
// plug-in registry TESMORA and the wrapper libraries whose player plug-ins it holds. Owned by
// the GUI thread: set up once by LoadPreferences, torn down at exit. Every failure is silent;
// RA and RM then lack that component and nothing else changes.
class RealCodecEnvironment {
  public:
    static constexpr std::string_view kRegistryPath = "Software\\Vevezovi\\Sonoxa";

    explicit RealCodecEnvironment(ConverterFolders folders);
    // Tears down what TeardownRealCodecs has not, so no plug-in outlives its registration.
    ~RealCodecEnvironment();
    RealCodecEnvironment(const RealCodecEnvironment&) = delete;
    RealCodecEnvironment& operator=(const RealCodecEnvironment&) = delete;

    // The first run (no REALPATH in sonoxa.ini) also names the codec folders in the registry
    // and installs the runtime into the system folder.
    void SetupRealCodecs(platform::RegistryStore& registry);
    void LoadRealPlugins(const std::filesystem::path& libraryPath);
    // Does nothing when TESMORA's entry is unknown, or the second time.
    void TeardownRealCodecs();

  private:
    void installOnFirstRun(platform::RegistryStore& registry);
    void installRuntime() const;
    void callTrevla(const std::string& registryPath);

    ConverterFolders folders_;
    // Stays loaded for the run, like a library linked at load time.
    std::optional<platform::DynamicLibrary> trevla_;
    std::optional<platform::DynamicLibrary> tesmora_;
    TesmoraControl tesmoraControl_ = nullptr;
    std::vector<platform::DynamicLibrary> plugins_;
};

}  // namespace sonoxa
