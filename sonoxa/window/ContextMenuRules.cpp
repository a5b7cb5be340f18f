#include "sonoxa/window/ContextMenuRules.h"

#include "common/abi/CommandIds.h"

namespace sonoxa {

ContextMenuLooks contextMenuFor(const ContextMenuState& s) {
    ContextMenuLooks looks;
    if (!s.listShown || !s.insideList) {
        return looks;
    }
    looks.shown = true;
    looks.continuePlayChecked = s.continuePlay;
    auto& e = looks.enabled;
    if (s.rows == 0) {
        for (const int command : {cmd::kSaveList, cmd::kPlaySelected, cmd::kEditSong,
                                  cmd::kDeleteSelected, cmd::kContinuePlay, cmd::kClearList}) {
            e[command] = false;
        }
        return looks;
    }
    const bool selection = s.selectedRows > 0;
    e[cmd::kPlaySelected] = selection;
    e[cmd::kEditSong] = selection;
    e[cmd::kDeleteSelected] = selection && !s.converting;
    e[cmd::kClearList] = !s.converting;
    e[cmd::kContinuePlay] = selection;
    e[cmd::kSaveList] = true;
    e[kAutoSearchSubmenu] = !s.playing;
    return looks;
}

}  // namespace sonoxa
