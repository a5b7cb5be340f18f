#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

// Song paths as one text, the way the command line and other starts hand them to the window:
// names separated by the byte 0x01, the first a full path, each further one a name in the
// first one's folder.
inline constexpr char kSongPathSeparator = '\x01';

// The full paths of the list, in order; empty names are passed over. A list whose first name
// is shorter than 3 characters is no list, when `refuseShortFirst` (messages from other
// starts) asks so.
std::vector<std::string> parseSongPathList(std::string_view text, bool refuseShortFirst);

// Absolute paths grouped into one list per folder, the folders in the order they first come.
// A name holding the separator cannot be written in a list; it goes to `unlisted`.
std::vector<std::string> songPathListsByFolder(const std::vector<std::string>& paths,
                                               std::vector<std::string>& unlisted);

}  // namespace sonoxa
