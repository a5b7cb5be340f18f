/*
 * Builds what the window shows for its message boxes and desktop notifications, without showing
 * any of it. An English text is looked up in the catalogue for the given language, its "%1" and
 * "%2" are then filled in, and the result is packed with a caption, an icon and buttons. The
 * functions keep no state of their own, so the language passed in decides the wording of each
 * call. A few captions bypass the catalogue and are chosen here.
 */
#include "sonoxa/window/WindowMessages.h"

#include <filesystem>

#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/BatchProgress.h"
#include "sonoxa/window/WindowTexts.h"

namespace sonoxa {

namespace {

using Icon = MessageBoxRequest::Icon;
using Buttons = MessageBoxRequest::Buttons;

// "Notes" is translated two ways.
constexpr const char* kNotice = "notice";
// The variant is part of the lookup: the same English "Notes" with kNotice or kCaution can give
// two different translations.
constexpr const char* kCaution = "caution";

// The English literal is the lookup key, so it has to match the catalogue entry letter for letter,
// spelling included. A changed literal finds no entry, and the other language then shows the
// English text.
std::string text(int language, const char* english, const char* variant = nullptr) {
    return catalogueText(language, kMessagesContext, english, variant);
}

// The icon comes before the buttons here but after them in the request, so the initialiser swaps
// the two. A caller that wants Yes and No has to name an icon as well, if only Icon::None.
MessageBoxRequest box(std::string message, std::string caption, Icon icon = Icon::None,
                      Buttons buttons = Buttons::Ok) {
    return {std::move(message), std::move(caption), buttons, icon};
}

// Shared by the message box and the notification so that both give the same counts: 3 converted
// and 1 failed read "3 converted, 1 failed".
std::string batchOutcomeText(int language, const BatchOutcome& outcome) {
    return fillIn(text(language, "%1 converted, %2 failed"),
                  {std::to_string(outcome.converted), std::to_string(outcome.failed)});
}

}  // namespace

MessageBoxRequest listFullMessage(int language, int refused) {
    // The lookup comes before the filling in, since the catalogue knows the text only with its
    // markers. %1 takes the first field, the row limit, and %2 the second, the refused files.
    const std::string message = text(
        language, "The song list is full: it holds at most %1 songs. %2 file(s) were not added.");
    return box(fillIn(message, {std::to_string(SongLists::kMaxRows), std::to_string(refused)}),
               text(language, "Notes", kNotice), Icon::Warning);
}

MessageBoxRequest heldBackMessage(int language, int songs) {
    const std::string message =
        text(language,
             "%1 song(s) of the list could not be listed (a drive not plugged in, a file moved "
             "or unreadable) and are not shown. Saving the list keeps them.");
    return box(fillIn(message, {std::to_string(songs)}), text(language, "Notes", kCaution),
               Icon::Warning);
}

MessageBoxRequest songListUnreadableMessage(int language, const std::string& file) {
    return box(fillIn(text(language, "The song list cannot be read: %1"), {file}),
               text(language, "Notes", kCaution), Icon::Warning);
}

MessageBoxRequest songListNotSavedMessage(int language, const std::string& file) {
    const std::string message = text(
        language, "The song list could not be saved to %1. The file there was left as it was.");
    return box(fillIn(message, {file}), text(language, "Notes", kCaution), Icon::Warning);
}

MessageBoxRequest settingsNotSavedMessage(int language, const std::string& iniFile) {
    const std::string message = text(
        language,
        "The settings could not be saved to %1. They stay in effect until the converter ends.");
    return box(fillIn(message, {iniFile}), text(language, "Notes", kCaution), Icon::Warning);
}

MessageBoxRequest noWmaEncoderMessage(int language) {
    return box(
        text(language, "Not found WMA Encoder,Please Install Windows Media Player7.0 or 7.0 above"),
        text(language, "Notes", kNotice));
}

MessageBoxRequest batchOutcomeMessage(int language, const BatchOutcome& outcome) {
    // One failed song is enough for the warning icon. A batch with no failure gets the information
    // icon, even when it converted nothing.
    return box(batchOutcomeText(language, outcome), text(language, "Notes", kNotice),
               outcome.failed > 0 ? Icon::Warning : Icon::Information);
}

platform::desktop::Notification batchEndNotice(int language, const BatchOutcome& outcome) {
    return {text(language, "Conversion finished"), batchOutcomeText(language, outcome),
            text(language, "Show the converter")};
}

platform::desktop::Notification albumEndNotice(int language,
                                               const std::optional<std::string>& album) {
    if (!album) {
        return {text(language, "The self-playing album was not made"), "",
                text(language, "Show the converter")};
    }
    // Only the last part of the path is shown: "/out/mix.bin" gives "mix.bin".
    return {text(language, "Self-playing album made"),
            std::filesystem::path(*album).filename().string(),
            text(language, "Show the converter")};
}

MessageBoxRequest urlNameErrorMessage(int language) {
    return box(text(language, "Error URL name"), text(language, "Title Explaination"));
}

MessageBoxRequest searchEmptiesListQuestion(int language) {
    return box(
        text(language, "Searching new files will delte the current list table,Are you sure?"),
        text(language, "Notise"), Icon::None, Buttons::YesNo);
}

MessageBoxRequest clearListQuestion(int language) {
    // The Chinese question has no caption.
    return box(text(language, "Empty Song List?"), language == 0 ? "Qelo Audio Convert" : "",
               Icon::Information, Buttons::YesNo);
}

std::optional<MessageBoxRequest> songsFoundMessage(int language, int count) {
    // Stricter than the other messages, which treat any language but 0 as the translated one:
    // language 2 gets no box at all. A count of 0 is still reported.
    if (language != 0 && language != 1) {
        return std::nullopt;
    }
    // The Chinese report has no caption.
    return box(fillIn(text(language, "Find %1 files"), {std::to_string(count)}),
               language == 0 ? "RudaZevizConvert" : "", Icon::Information);
}

MessageBoxRequest albumNotMadeMessage(int language) {
    return box(text(language, "Compress Executable File Failed!"),
               text(language, "Title Explaination"), Icon::Error);
}

MessageBoxRequest albumPlayerFileMissingMessage(int language) {
    return box(text(language, "File don't found"), "ZidavUzevara", Icon::Error);
}

}  // namespace sonoxa
