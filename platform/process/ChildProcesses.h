#pragma once

#include <string_view>
#include <vector>

namespace platform {

// Running children of this process whose program name (the kernel's comm, at most 15
// characters) equals `name`, found in /proc.
std::vector<int> childProcessesNamed(std::string_view name);
// The same of another process of ours.
std::vector<int> childProcessesNamed(std::string_view name, int parent);

// Whether the process exists and has not ended (a zombie nobody reaps has).
bool processRunning(int pid);

// Ends the process at once (SIGKILL). False when there is no such process or it is not ours
// to end.
bool killProcess(int pid);

}  // namespace platform
