// XevoSvr: carries out the conversion jobs of one engine object, one after another, as the
// engine library sends them on standard input; it answers on standard output. It ends when
// the library closes the stream, or when the host ends it to stop a batch.

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/JobSettings.h"
#include "components/engine/ServerProtocol.h"
#include "components/engine/server/Transcode.h"

namespace {

void answer(std::string_view head, std::string_view text = {}) {
    std::string line(head);
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main() {
    // The server works for one host thread; should the host die, it must not run on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) {
        return 1;
    }
    std::vector<std::string> arguments;
    while (true) {
        const auto read = xevo::readRequest(stdin, arguments);
        if (read == xevo::RequestRead::End) {
            return 0;
        }
        const auto job = read == xevo::RequestRead::Job
                             ? xevo::JobSettings::fromArguments(arguments)
                             : std::nullopt;
        if (!job) {
            answer(xevo::kFailedLine, "the engine server got a job it cannot read");
            return 2;
        }
        try {
            xevo::transcode(*job, stdout);
            answer(xevo::kDoneLine);
        } catch (const std::exception& error) {
            // A sentence on one line: the library reads answers line by line.
            std::string sentence = error.what();
            for (char& c : sentence) {
                c = c == '\n' ? ' ' : c;
            }
            answer(xevo::kFailedLine, sentence);
        }
    }
}
