#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xevo {

struct ServerOutcome {
    bool succeeded = false;  // exited with 0
    std::string failure;     // why not, one line for the user
};

// Runs one server process to its end. It prints "progress N" lines on its standard output and
// one line on its standard error when it fails; each progress value goes to `onProgress`
// on the calling thread as it arrives.
ServerOutcome runServer(const std::filesystem::path& program,
                        const std::vector<std::string>& arguments,
                        const std::function<void(int)>& onProgress);

}  // namespace xevo
