#pragma once

#include <map>

#include "common/abi/CommandIds.h"

namespace sonoxa {

// What the list's right-click menu offers, from the window's state.
struct ContextMenuState {
    bool listShown = false;   // a list is shown at all
    bool insideList = false;  // the click lies on the shown list, or its context key was pressed
    int rows = 0;
    int selectedRows = 0;
    bool converting = false;
    bool playing = false;
    bool continuePlay = false;
};

// Items of the popup by command; the "AutoSearch" and "More formats" submenus under these keys.
inline constexpr int kAutoSearchSubmenu = -1;
inline constexpr int kMoreFormatsSubmenu = -2;

// The targets beside the skin's five, in the "More formats" submenu's order.
inline constexpr int kMoreFormatCommands[] = {cmd::kToFlac, cmd::kToAlac, cmd::kToOpus,
                                              cmd::kToVorbis, cmd::kToAac};

struct ContextMenuLooks {
    bool shown = false;
    // Command (or kAutoSearchSubmenu) -> enabled; items not named keep the state they had.
    std::map<int, bool> enabled;
    bool continuePlayChecked = false;
};

// Nothing is shown for a click off the shown list.
ContextMenuLooks contextMenuFor(const ContextMenuState& state);

}  // namespace sonoxa
