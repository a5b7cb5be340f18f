#pragma once

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// A file or folder that could not be made, read or written; error() is its errno.
class PathError : public std::runtime_error {
  public:
    PathError(const std::string& what, int error) : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

  private:
    int error_;
};

// "what 'path': reason".
inline PathError pathError(const std::string& what, const std::filesystem::path& file, int error) {
    std::string text = what;
    text.append(" '").append(file.string()).append("': ").append(std::strerror(error));
    return PathError(text, error);
}

}  // namespace platform
