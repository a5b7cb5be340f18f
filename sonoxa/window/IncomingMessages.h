#pragma once

#include <string>
#include <vector>

#include "platform/ipc/CopyData.h"

namespace sonoxa {

class SongLists;

// Codes of the messages other processes send the window.
inline constexpr unsigned kProgressMessage = 1;  // value: percent of the song named by the text
inline constexpr unsigned kAddSongsMessage = 2;  // text: a song path list

// The percentages a song's progress can hold: 0 ... 100, and 1000 for a failed song. Any other
// value would overflow the progress bar's sums, so it is dropped.
bool IsSongProgressValue(unsigned value);

// What another process's message does: progress only while a batch runs, songs from a list
// whose first name has three characters or more, any other code ignored. Returns the songs to
// add, in order, which the window adds as it adds a drop.
std::vector<std::string> HandleIncomingMessage(const platform::CopyData& message, bool converting,
                                               SongLists& lists);

}  // namespace sonoxa
