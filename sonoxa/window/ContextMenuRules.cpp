/*
 * Decides from a snapshot of the window's state whether the list's menu appears and which items
 * are enabled.
 */
#include "sonoxa/window/ContextMenuRules.h"

namespace sonoxa {

namespace {

// The skin's target buttons' rule: a batch needs songs and none may be running.
void setMoreFormats(std::map<int, bool>& enabled, bool on) {
    enabled[kMoreFormatsSubmenu] = on;
    for (const int command : kMoreFormatCommands) {
        enabled[command] = on;
    }
}

}  // namespace

ContextMenuLooks contextMenuFor(const ContextMenuState& s) {
    ContextMenuLooks looks;
    if (!s.listShown || !s.insideList) {
        return looks;
    }
    looks.shown = true;
    looks.continuePlayChecked = s.continuePlay;
    auto& e = looks.enabled;
    // An empty list leaves kAutoSearchSubmenu out of the map, so that item keeps its earlier
    // state.
    if (s.rows == 0) {
        for (const int command : {cmd::kSaveList, cmd::kPlaySelected, cmd::kEditSong,
                                  cmd::kDeleteSelected, cmd::kContinuePlay, cmd::kClearList}) {
            e[command] = false;
        }
        setMoreFormats(e, false);
        return looks;
    }
    // With three rows selected during a conversion, playing and editing stay enabled, while
    // deleting, clearing and the further formats are off.
    const bool selection = s.selectedRows > 0;
    e[cmd::kPlaySelected] = selection;
    e[cmd::kEditSong] = selection;
    e[cmd::kDeleteSelected] = selection && !s.converting;
    e[cmd::kClearList] = !s.converting;
    e[cmd::kContinuePlay] = selection;
    e[cmd::kSaveList] = true;
    e[kAutoSearchSubmenu] = !s.playing;
    setMoreFormats(e, !s.converting);
    return looks;
}

}  // namespace sonoxa
