/*
 * Builds a throwaway converter installation in a temporary folder and answers questions about it.
 * The constructor copies the codec libraries in and redirects HOME, which the destructor puts
 * back, so two of these objects must not overlap in ways that restore HOME out of order. The other
 * methods write or read the settings file, spoil the registry, or ask the copied libraries for
 * their state.
 */
#include "tests/sonoxa/settings/ConverterInstall.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/DynamicLibrary.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/MediaFixtures.h"

namespace testsupport {

namespace fs = std::filesystem;

// The initializers build on one another: folders_ needs root_, and registry_ needs registryFile_,
// so the declaration order in the class has to stay as it is.
ConverterInstall::ConverterInstall()
    : folders_{root_ / "Dav2idi", root_ / "Dav2idi" / "sonoxa.ini", root_ / "System"},
      registryFile_(root_ / "config" / "registry"),
      registry_(registryFile_) {
    const fs::path staged = appFolder() / "Dav2idi";
    for (const fs::path name :
         {"Trevla.so", "TESMORA.so", "CODEC/GorvixReal.so", "windows/System/PNCRT.so"}) {
        fs::create_directories((app() / name).parent_path());
        fs::copy_file(staged / name, app() / name);
    }
    if (const char* home = std::getenv("HOME")) {
        oldHome_ = home;
    }
    fs::create_directory(root_ / "home");
    ::setenv("HOME", (root_ / "home").c_str(), 1);
}

ConverterInstall::~ConverterInstall() {
    if (oldHome_) {
        ::setenv("HOME", oldHome_->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

void ConverterInstall::writeIni(std::string_view text) const {
    writeFileBytes(folders_.iniPath, {text.begin(), text.end()});
}

std::string ConverterInstall::iniText() const {
    const auto bytes = readFileBytes(folders_.iniPath);
    return {bytes.begin(), bytes.end()};
}

std::string ConverterInstall::iniValue(std::string_view section, std::string_view key) const {
    return platform::getPrivateProfileString(section, key, "<none>", 1024, folders_.iniPath);
}

void ConverterInstall::breakRegistry() {
    // Call this before anything is written to the registry: once its folder exists, a plain file
    // cannot take that name.
    writeFileBytes(registryFile_.parent_path(), {'x'});
}

std::string ConverterInstall::trevlaPath() const {
    platform::DynamicLibrary trevla(app() / "Trevla.so");
    const auto path = trevla.symbol<const char* (*)()>("TrevlaRegistryPath");
    // The returned string is built before the local library object is destroyed, so the text does
    // not depend on the library staying loaded.
    return path != nullptr ? path() : "<no Trevla>";
}

int ConverterInstall::tesmoraPluginCount() const {
    platform::DynamicLibrary tesmora(app() / "TESMORA.so");
    const auto count = tesmora.symbol<int32_t (*)()>("TesmoraPluginCount");
    // A missing function gives -1, which cannot be mistaken for a library with no plugins.
    return count != nullptr ? count() : -1;
}

bool isLoaded(const fs::path& library) {
    // RTLD_NOLOAD gives a handle only if the library is already loaded, but that handle counts as
    // a reference, so it has to be closed again.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    ::dlclose(handle);
    return true;
}

}  // namespace testsupport
