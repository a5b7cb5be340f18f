#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "components/wav2mp3/Tools2Command.h"
#include "platform/process/Process.h"

int main(int argc, char** argv) {
    // Started by the clip maker: its scratch folder, and so this MP3, go with it.
    if (!platform::endWithParentWhenAsked()) {
        std::cerr << "Tools2: the clip maker that started it has ended\n";
        return 1;
    }
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        if (!arguments.empty() && arguments[0] == "--version") {
            std::cout << "Tools2 " QAJ_SUITE_VERSION "\n";
            return 0;
        }
        return wav2mp3::runTools2(arguments, std::cout, std::cerr, isatty(STDOUT_FILENO) != 0);
    } catch (const std::exception& e) {
        // Only what runTools2 cannot pin on one file, such as running out of memory.
        std::cerr << "Tools2 stopped: " << e.what() << '\n';
        return 1;
    }
}
