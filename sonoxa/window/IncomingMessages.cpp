#include "sonoxa/window/IncomingMessages.h"

#include "sonoxa/songs/SongLists.h"
#include "sonoxa/songs/SongPathList.h"

namespace sonoxa {

bool IsSongProgressValue(unsigned value) {
    return value <= 100 || value == 1000;
}

std::vector<std::string> HandleIncomingMessage(const platform::CopyData& message, bool converting,
                                               SongLists& lists) {
    if (message.code == kProgressMessage) {
        if (converting && IsSongProgressValue(message.value)) {
            lists.SetSongProgress(message.text, static_cast<int>(message.value));
        }
        return {};
    }
    if (message.code != kAddSongsMessage) {
        return {};
    }
    return ParseSongPathList(message.text, true);
}

}  // namespace sonoxa
