#pragma once

#include <csignal>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace platform {

// Starting programs: always an argument vector and an explicit working folder, never a shell.
// A started program inherits only standard input, output and error.
struct ProcessSpec {
    std::filesystem::path program;
    std::vector<std::string> arguments;   // without the program itself
    std::filesystem::path workingFolder;  // empty: the caller's
};

// Helpers whose work means nothing without the program that started them (the clip maker's
// encoder tool) end with it. The program calls askHelpersToEndWithUs() before it starts them,
// setting kHelperParentVariable for them; a helper calls endWithParentWhenAsked() first and
// gives up when it returns false (its parent is gone already). The variable is taken out of
// the helper's environment, so nothing it starts inherits it; a helper started otherwise, from
// a shell say, is not tied to its parent. `variable` names the parent's pid, `signal` is what
// the helper gets when the parent ends.
inline constexpr const char* kHelperParentVariable = "QAJ_HELPER_PARENT";
void askHelpersToEndWithUs(const char* variable = kHelperParentVariable);
bool endWithParentWhenAsked(const char* variable = kHelperParentVariable, int signal = SIGTERM);

// Starts the program and does not wait. Returns false when it could not be started.
bool startDetached(const ProcessSpec& process);

// Starts the program and waits for it. Returns its exit code, or -1 when it could not be
// started or did not exit normally.
int runAndWait(const ProcessSpec& process);
// The same, but a stop request ends the program (SIGTERM) and waits for it; -1 then.
int runAndWait(const ProcessSpec& process, std::stop_token stop);

// Descriptors a started program gets as its standard input, output and error; -1 keeps the
// caller's.
struct StandardStreams {
    int input = -1;
    int output = -1;
    int error = -1;
};

// Starts the program with these standard streams and does not wait. Returns its pid, or -1
// when it could not be started.
int startRedirected(const ProcessSpec& process, StandardStreams streams);

// Waits for a started program to end: its wait status (see waitpid), or -1.
int waitForStatus(int pid);

struct ProcessOutput {
    int exitCode = -1;  // as runAndWait gives it
    std::string text;   // standard output and standard error, interleaved
};

// Runs the program to its end and collects what it printed.
ProcessOutput runCapturingOutput(const ProcessSpec& process);

}  // namespace platform
