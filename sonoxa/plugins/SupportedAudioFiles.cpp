#include "sonoxa/plugins/SupportedAudioFiles.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ini/AsciiText.h"

namespace sonoxa {

namespace {

constexpr std::array<const char*, 18> kExtensions{"CDA", "MID", "RMI", "MPG", "MPA", "MP3",
                                                  "MP2", "MP1", "ABS", "WAV", "MP4", "RA",
                                                  "RM",  "AC3", "VOB", "AVI", "WMV", "WMA"};

}  // namespace

bool IsSupportedAudioFile(const char* path) {
    if (path == nullptr) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path file(path);
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return false;
    }
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::string_view extension = std::string_view(name).substr(dot + 1);
    for (const char* known : kExtensions) {
        if (platform::sameIgnoringAsciiCase(extension, known)) {
            return true;
        }
    }
    return false;
}

}  // namespace sonoxa
