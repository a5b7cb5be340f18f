/*
 * Brings the Real codec libraries up and down. SetupRealCodecs takes the registry path from the
 * ini file, or installs when there is none, hands the path to the hook library and then loads the
 * wrapper library. LoadRealPlugins has the wrapper create a plug-in and registers it with the
 * control function of the plug-in registry library. The wrappers stay in plugins_ because
 * registered plug-ins need their code loaded until teardown has released them.
 */
#include "sonoxa/settings/RealCodecEnvironment.h"

#include <unistd.h>

#include <array>
#include <system_error>
#include <utility>

#include "platform/fs/FileLookup.h"
#include "platform/fs/InstalledLayout.h"
#include "platform/fs/StaleTemporaries.h"
#include "platform/ini/PrivateProfile.h"

namespace sonoxa {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRealPathLimit = 512;

// A subkey of Preferences and the folder below the application folder that its default value
// names.
struct CodecFolderKey {
    const char* subkey;
    const char* folder;
};
constexpr std::array<CodecFolderKey, 3> kCodecFolderKeys{{
    {"DT_Codecs", "CODECS"},
    {"DT_Common", "COMMON"},
    {"DT_Plugins", "PLUGINS"},
}};

// Copies under a temporary name and links it into place, so a failed copy leaves no half file
// that later starts would take for installed, and a file already there is never replaced. The
// name is the one publishing uses, so a start killed in between leaves nothing the next one's
// sweep does not clear.
void copyUnlessPresent(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    // An error here is not examined: without the folder the copy below fails and nothing is
    // linked.
    fs::create_directories(target.parent_path(), ec);
    platform::removeStaleTemporariesOnce(target.parent_path());
    const fs::path partial = target.parent_path() /
                             platform::temporaryNameFor(target.filename().string(), ::getpid(), 0);
    // Overwriting lets a leftover with the same name be reused. link() fails when the target
    // exists, where a rename would replace it.
    if (fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec)) {
        ::link(partial.c_str(), target.c_str());
    }
    // Runs in both cases: after a successful link the target is a second name for the same data
    // and keeps it.
    fs::remove(partial, ec);
}

}  // namespace

RealCodecEnvironment::RealCodecEnvironment(ConverterFolders folders)
    : folders_(std::move(folders)) {}

// Members are destroyed in reverse order, which would drop the wrappers before the registry
// library had released their plug-ins; the explicit teardown keeps the right order.
RealCodecEnvironment::~RealCodecEnvironment() {
    TeardownRealCodecs();
}

void RealCodecEnvironment::SetupRealCodecs(platform::RegistryStore& registry) {
    auto realPath = platform::getPrivateProfileString("CONFIG_INFO", "REALPATH", "", kRealPathLimit,
                                                      folders_.iniPath);
    if (realPath.empty()) {
        installOnFirstRun(registry);
    } else {
        // One trailing backslash is dropped, so the hook library gets the same form as
        // kRegistryPath.
        if (realPath.ends_with('\\')) {
            realPath.pop_back();
        }
        callTrevla(realPath);
    }
    // Comes after both branches, so the hook library has been given its path before the wrapper
    // loads.
    LoadRealPlugins(folders_.appFolder / platform::layout::kRealCodecFolder /
                    platform::layout::kRealCodecLibrary);
}

void RealCodecEnvironment::installOnFirstRun(platform::RegistryStore& registry) {
    const std::string path(kRegistryPath);
    const std::string preferences = path + "\\Preferences";
    // Without the key REALPATH stays empty, so the next start tries again.
    if (!registry.createKey(preferences)) {
        return;
    }
    platform::writePrivateProfileString("INSTALL", "REALPATH", path, folders_.iniPath);
    for (const auto& [subkey, folder] : kCodecFolderKeys) {
        // The empty last part makes the path end in a separator, as in ".../CODECS/"; the empty
        // name addresses the key's default value.
        registry.setValue(preferences + "\\" + subkey, "",
                          (folders_.appFolder / folder / "").string());
    }
    installRuntime();
    callTrevla(path);
    // Written last because SetupRealCodecs takes this entry as the sign of a finished first run: a
    // start killed earlier installs again.
    platform::writePrivateProfileString("CONFIG_INFO", "REALPATH", path, folders_.iniPath);
}

void RealCodecEnvironment::installRuntime() const {
    // The search ignores case, so a runtime present under another spelling counts as installed.
    if (platform::findIgnoringCase(folders_.systemFolder / platform::layout::kRealRuntime)) {
        return;
    }
    if (const auto source =
            platform::findIgnoringCase(folders_.appFolder / platform::layout::kRealRuntimeFolder /
                                       platform::layout::kRealRuntime)) {
        copyUnlessPresent(*source, folders_.systemFolder / platform::layout::kRealRuntime);
    }
}

void RealCodecEnvironment::callTrevla(const std::string& registryPath) {
    if (!trevla_) {
        trevla_.emplace(folders_.appFolder / platform::layout::kRealRegistryLibrary);
    }
    if (const auto setPath = trevla_->symbol<TrevlaSetRegistryPath>("Ordinal1")) {
        setPath(registryPath.c_str());
    }
}

void RealCodecEnvironment::LoadRealPlugins(const std::filesystem::path& libraryPath) {
    // A second call keeps the registry loaded: unloading it would forget its plug-ins.
    if (tesmoraControl_ == nullptr) {
        tesmora_.emplace(folders_.appFolder / platform::layout::kRealPluginLibrary);
        tesmoraControl_ = tesmora_->symbol<TesmoraControl>("Ordinal51");
    }
    if (tesmoraControl_ == nullptr) {
        return;
    }
    // On an early return this local library is dropped; only a registered plug-in's wrapper moves
    // into plugins_.
    platform::DynamicLibrary wrapper(libraryPath);
    const auto create = wrapper.symbol<RealCreatePlayerPlugins>("CreatePlayerPlugins");
    void* plugin = nullptr;
    if (create == nullptr || create(&plugin) == 0) {
        return;
    }
    tesmoraControl_(TESMORA_REGISTER_PLUGIN, reinterpret_cast<intptr_t>(plugin));
    plugins_.push_back(std::move(wrapper));
}

void RealCodecEnvironment::TeardownRealCodecs() {
    if (tesmoraControl_ == nullptr) {
        return;
    }
    // Clearing the pointer makes a second teardown return at the top. The release must run while
    // the wrappers are still loaded, as it deals with plug-ins whose code lies in them; the
    // registry library goes last.
    std::exchange(tesmoraControl_, nullptr)(TESMORA_RELEASE_ALL, 0);
    plugins_.clear();
    tesmora_.reset();
}

}  // namespace sonoxa
