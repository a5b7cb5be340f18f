/*
 * Asks for confirmation before a conversion: the command is matched to its target, and the song
 * count, target name and output folder go into a question put through the prompter.
 */
#include "sonoxa/window/StandInSeams.h"

#include <algorithm>

#include "sonoxa/convert/JobPreparation.h"
#include "sonoxa/settings/Preferences.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/Prompter.h"

namespace sonoxa {

StandInDialogs::StandInDialogs(Prompter& prompter, const SongLists& lists,
                               const Preferences& preferences, std::function<int()> language,
                               bool wmaEncoderAvailable)
    : prompter_(prompter),
      lists_(lists),
      preferences_(preferences),
      language_(std::move(language)),
      wmaEncoderAvailable_(wmaEncoderAvailable) {}

bool StandInDialogs::ConfirmConversion(int command) {
    const auto targets = targetCommands();
    const auto target = std::find_if(targets.begin(), targets.end(),
                                     [&](const TargetCommand& t) { return t.command == command; });
    // A command that belongs to no target is declined without showing a box.
    if (target == targets.end()) {
        return false;
    }
    const std::string name = TargetName(target->target);
    const std::string count = std::to_string(lists_.songList().rowCount());
    const std::string& folder = preferences_.outputFolder(target->target);
    MessageBoxRequest box;
    box.buttons = MessageBoxRequest::Buttons::OkCancel;
    box.icon = MessageBoxRequest::Icon::Information;
    // The language is asked for at each box, so a switch made while the program runs takes effect
    // at the next one. 0 gives English, any other value Chinese.
    if (language_() == 0) {
        box.caption = "Confirm information";
        box.text = "Convert " + count + " song(s) to " + name + " in " + folder + "?";
    } else {
        box.caption = "确认信息";
        box.text = "将 " + count + " 首歌曲转换为 " + name + "，保存到 " + folder + "？";
    }
    // Any answer other than Ok declines the conversion.
    return prompter_.ask(box) == BoxAnswer::Ok;
}

}  // namespace sonoxa
