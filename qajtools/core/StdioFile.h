#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace qaj {

struct StdioFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// A C stream: the clip's blocks are moved in fixed-size blocks through stdio's buffers.
using FileHandle = std::unique_ptr<std::FILE, StdioFileCloser>;

inline FileHandle openFile(const std::filesystem::path& file, const char* mode) {
    return FileHandle(std::fopen(file.c_str(), mode));
}

// Closes the stream and says whether everything written reached the file.
inline bool closeFile(FileHandle& file) {
    return !file || std::fclose(file.release()) == 0;
}

}  // namespace qaj
