#include "sonoxa/window/IncomingMessages.h"

#include "sonoxa/songs/SongLists.h"
#include "sonoxa/songs/SongPathList.h"

namespace sonoxa {

bool IsSongProgressValue(unsigned value) {
    return value <= 100 || value == 1000;
}

int HandleIncomingMessage(const platform::CopyData& message, bool converting, SongLists& lists) {
    if (message.code == kProgressMessage) {
        if (converting && IsSongProgressValue(message.value)) {
            lists.SetSongProgress(message.text, static_cast<int>(message.value));
        }
        return 0;
    }
    if (message.code != kAddSongsMessage) {
        return 0;
    }
    int added = 0;
    for (const auto& path : ParseSongPathList(message.text, true)) {
        added += lists.AddSong(path);
    }
    return added;
}

}  // namespace sonoxa
