/*
 * Applies progress messages to the lists at once, and returns songs or a song-list file as work
 * for the caller.
 */
#include "sonoxa/window/IncomingMessages.h"

#include "sonoxa/songs/ProgressValues.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/songs/SongPathList.h"

namespace sonoxa {

bool isSongProgressValue(unsigned value) {
    return value <= kProgressConverted || value == kProgressFailed;
}

IncomingWork handleIncomingMessage(const platform::CopyData& message, bool converting,
                                   SongLists& lists) {
    IncomingWork work;
    switch (message.code) {
        case kProgressMessage:
            // The value is checked while still unsigned, so the cast cannot turn a huge one
            // negative; 101 is dropped, 1000 passes.
            if (converting && isSongProgressValue(message.value)) {
                lists.SetSongProgress(message.text, static_cast<int>(message.value));
            }
            break;
        case kAddSongsMessage:
            work.songs = parseSongPathList(message.text, true);
            break;
        case kOpenAcuMessage:
            // A relative path is dropped, leaving the returned work empty.
            if (message.text.starts_with('/')) {
                work.songListFile = message.text;
            }
            break;
        default:
            break;
    }
    return work;
}

}  // namespace sonoxa
