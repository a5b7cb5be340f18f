#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace wav2mp3 {

// Tools2's command line. Without files it encodes the WAVs of the clip maker's working folder
// that have no MP3 yet; with files it encodes those. A file that fails is reported on `err`
// and the others go on. Returns the exit code: 0 when every file was encoded, 1 when one failed,
// 2 for a command line it does not understand. `terminal`: `out` is a terminal.
int runTools2(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              bool terminal);

}  // namespace wav2mp3
