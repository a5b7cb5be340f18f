/*
 * Owns one dlopen() handle: a failed load leaves it null with the reason kept in error_, and
 * symbol lookups go through it, rewriting error_ each time. Moves hand the handle over, so a
 * single object closes it. The name mapping at the end stands apart and works on the path text
 * alone.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "platform/text/AsciiText.h"

namespace platform {

namespace {

std::string lastError() {
    const char* text = ::dlerror();
    return text != nullptr ? text : "unknown dynamic linker error";
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::filesystem::path& file)
    : handle_(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        error_ = lastError();
    }
}

DynamicLibrary::~DynamicLibrary() {
    release();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        release();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

void* DynamicLibrary::address(const char* name) {
    if (handle_ == nullptr) {
        error_ = "library not loaded";
        return nullptr;
    }
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    // A symbol whose address is itself null has no dlerror() text, so it reports the fallback
    // message.
    error_ = found != nullptr ? std::string() : lastError();
    return found;
}

void DynamicLibrary::release() {
    if (handle_ != nullptr) {
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}

std::filesystem::path sharedLibraryFor(const std::filesystem::path& dllName) {
    auto name = dllName;
    const auto extension = name.extension().string();
    // Other extensions stay: "a.DLL" and "a" become "a.so", while "a.1" is returned unchanged.
    if (extension.empty() || sameIgnoringAsciiCase(extension, ".dll")) {
        name.replace_extension(".so");
    }
    return name;
}

}  // namespace platform
