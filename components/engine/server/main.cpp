// XevoSvr: carries out one conversion job of the engine library, whose arguments it takes.
// Progress goes to standard output, a failure as one line to standard error.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "components/engine/JobSettings.h"
#include "components/engine/server/Transcode.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto job = xevo::JobSettings::fromArguments(arguments);
    if (!job) {
        std::fputs("XevoSvr: the job's arguments are not valid\n", stderr);
        return 2;
    }
    try {
        xevo::transcode(*job, stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
