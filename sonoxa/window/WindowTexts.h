#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sonoxa {

// The window logic's texts are entries of the converter's catalogue
// (sonoxa/res/lang/Chinese.ts), as the dialogs' are, but read from a copy built into this
// library: they follow the interface language, which need not be the catalogue Qt has
// installed (that one follows the locale at start-up).
// GUI thread.

// The catalogue's contexts of the window's texts: its messages and tips, the lists' headings.
inline constexpr const char* kMessagesContext = "Messages";
inline constexpr const char* kColumnsContext = "Columns";

// `english` itself for language 0; for any other its translation in the catalogue's `context`,
// `variant` (the catalogue's comment) telling apart one English text translated two ways. A
// text the catalogue lacks stays English.
std::string catalogueText(int language, const char* context, const char* english,
                          const char* variant = nullptr);

// `text` with "%1" … "%9" replaced by `fields` in one pass, so what a field holds ("%1" in a
// file name) is kept as it is.
std::string fillIn(std::string_view text, const std::vector<std::string>& fields);

}  // namespace sonoxa
