#pragma once

#include <cstddef>

namespace sonoxa {

// The popups of the window's menu, in the menu's order.
enum class Popup : std::size_t {
    AddFiles,    // the add-files button
    Search,      // the search button
    Help,        // the help button
    Language,    // the language button
    RightClick,  // the lists' right-click menu, with the looks of its rules
};
inline constexpr std::size_t kPopupCount = 5;

}  // namespace sonoxa
