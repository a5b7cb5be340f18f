/*
 * Looks up this process's children by the engine server's name and kills them one by one until six
 * kills have succeeded.
 */
#include "sonoxa/convert/EngineServers.h"

#include "platform/fs/InstalledLayout.h"
#include "platform/process/ChildProcesses.h"

namespace sonoxa {

void terminateEngineServers() {
    constexpr int kMaxServers = 6;
    int ended = 0;
    for (int pid : platform::childProcessesNamed(platform::layout::kEngineServer)) {
        if (ended == kMaxServers) {
            break;
        }
        // A failed kill uses up none of the six.
        if (platform::killProcess(pid)) {
            ++ended;
        }
    }
}

}  // namespace sonoxa
