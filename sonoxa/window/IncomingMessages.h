#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ipc/CopyData.h"

namespace sonoxa {

class SongLists;

// Codes of the messages other processes send the window.
inline constexpr unsigned kProgressMessage = 1;  // value: percent of the song named by the text
inline constexpr unsigned kAddSongsMessage = 2;  // text: a song path list
inline constexpr unsigned kOpenAcuMessage = 4;   // text: a song-list file's absolute path

// The percentages a song's progress can hold: 0 ... 100, and 1000 for a failed song. Any other
// value would overflow the progress bar's sums, so it is dropped.
bool isSongProgressValue(unsigned value);

// What a message leaves the window to do: songs to add, in order, as a drop adds them, or a
// song-list file to open.
struct IncomingWork {
    std::vector<std::string> songs;
    std::optional<std::string> songListFile;
};

// What another process's message does: progress only while a batch runs, songs from a list
// whose first name has three characters or more, a song-list file named by an absolute path,
// any other code ignored.
IncomingWork handleIncomingMessage(const platform::CopyData& message, bool converting,
                                   SongLists& lists);

}  // namespace sonoxa
