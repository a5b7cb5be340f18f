#pragma once

#include <QMenu>
#include <array>
#include <functional>
#include <memory>

#include "sonoxa/window/Popups.h"

namespace sonoxa {
struct ContextMenuLooks;
}

namespace sonoxa::gui {

// The window's menu: its popups (add files, search, help, language and the lists' right-click
// menu, whose "More formats" converts to the targets beside the skin's five), built once in the
// start-up language. Key names after the tab are text only; the working keys are the window's
// accelerators. A chosen item is handed to `choose` as its command. GUI thread.
class WindowMenus {
  public:
    WindowMenus(QWidget* owner, std::function<void(int command)> choose);

    QMenu& popup(Popup which) { return *popups_.at(static_cast<std::size_t>(which)); }
    // The right-click popup with its rules' states.
    void applyLooks(const ContextMenuLooks& looks);

  private:
    QAction* item(QMenu& menu, const char* text, int command);
    QMenu* addFilesMenu(QWidget* owner);

    std::function<void(int)> choose_;
    std::array<std::unique_ptr<QMenu>, kPopupCount> popups_;
    QMenu* rightSearch_ = nullptr;  // the right-click popup's "AutoSearch"
    QMenu* moreFormats_ = nullptr;  // its "More formats": the targets beside the skin's five
};

}  // namespace sonoxa::gui
