/*
 * Sorts the command line's arguments into one song list to open and songs to add.
 */
#include "sonoxa/window/CommandLine.h"

#include "platform/text/AsciiText.h"

namespace sonoxa {

CommandLineFiles CheckCommandLine(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& folder) {
    CommandLineFiles files;
    for (const auto& argument : arguments) {
        // An absolute argument replaces the folder when joined. With the folder "/home/u", "."
        // becomes "/home/u/", and the step below drops the slash; "/" has no relative path and
        // stays whole.
        std::filesystem::path named = (folder / argument).lexically_normal();
        // "Music/" names the folder "Music", whose songs are added.
        if (!named.has_filename() && named.has_relative_path()) {
            named = named.parent_path();
        }
        const std::string path = named.string();
        const bool acu = argument.size() >= 4 &&
                         platform::sameIgnoringAsciiCase(
                             std::string_view(argument).substr(argument.size() - 4), ".acu");
        // A second ".acu" argument goes among the songs.
        if (acu && files.acuFile.empty()) {
            files.acuFile = path;
        } else {
            files.songs.push_back(path);
        }
    }
    return files;
}

}  // namespace sonoxa
