#pragma once

#include <optional>
#include <string>

#include "platform/desktop/DesktopNotifications.h"
#include "sonoxa/window/Prompter.h"

namespace sonoxa {

struct BatchOutcome;

// The window's message boxes in the interface's language (0 English, any other Chinese), their
// texts from the catalogue's messages (WindowTexts.h).

// An add that a full list refused `refused` songs of.
MessageBoxRequest listFullMessage(int language, int refused);
// `songs` songs of an opened song-list file could not be listed.
MessageBoxRequest heldBackMessage(int language, int songs);
MessageBoxRequest songListUnreadableMessage(int language, const std::string& file);
MessageBoxRequest songListNotSavedMessage(int language, const std::string& file);
MessageBoxRequest settingsNotSavedMessage(int language, const std::string& iniFile);
MessageBoxRequest noWmaEncoderMessage(int language);
// "N converted, M failed", a warning when a song failed.
MessageBoxRequest batchOutcomeMessage(int language, const BatchOutcome& outcome);
MessageBoxRequest urlNameErrorMessage(int language);
// Yes or No: a search empties the song list.
MessageBoxRequest searchEmptiesListQuestion(int language);
// Yes or No: the shown list is emptied.
MessageBoxRequest clearListQuestion(int language);
// The end of a search that found `count` songs; nothing in a language other than 0 and 1.
std::optional<MessageBoxRequest> songsFoundMessage(int language, int count);
MessageBoxRequest albumNotMadeMessage(int language);
// A player file the album needs is not in the program's folder.
MessageBoxRequest albumPlayerFileMissingMessage(int language);

// The desktop's notifications of what ended while the window was not active; their action
// shows the window.
platform::desktop::Notification batchEndNotice(int language, const BatchOutcome& outcome);
// album: the album's file, whose name the notice gives; nothing: it was not made.
platform::desktop::Notification albumEndNotice(int language,
                                               const std::optional<std::string>& album);

}  // namespace sonoxa
