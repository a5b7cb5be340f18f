#pragma once

#include <bit>
#include <filesystem>
#include <string>
#include <type_traits>

namespace platform {

// LoadLibrary / GetProcAddress / FreeLibrary: a shared library loaded with every symbol bound
// at once and none of them shared with later loads.
class DynamicLibrary {
  public:
    // A path with a slash loads that file; a bare name is searched like the dynamic linker
    // searches. Check loaded(); error() says why not.
    explicit DynamicLibrary(const std::filesystem::path& file);
    ~DynamicLibrary();
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // The dynamic linker's text for the last failure, empty after a success.
    const std::string& error() const { return error_; }

    // Null when the library is not loaded or lacks the symbol.
    void* address(const char* name);

    template <typename FunctionPointer>
    FunctionPointer symbol(const char* name) {
        static_assert(std::is_pointer_v<FunctionPointer> &&
                      std::is_function_v<std::remove_pointer_t<FunctionPointer>>);
        // POSIX guarantees that dlsym's object pointer converts to the function's pointer.
        return std::bit_cast<FunctionPointer>(address(name));
    }

  private:
    void release();

    void* handle_ = nullptr;
    std::string error_;
};

// The library that stands for a Windows DLL: "DllFile/Plonka.dll" is "DllFile/Plonka.so", and a
// name without an extension gets ".so" where Windows added ".dll".
std::filesystem::path sharedLibraryFor(const std::filesystem::path& dllName);

}  // namespace platform
