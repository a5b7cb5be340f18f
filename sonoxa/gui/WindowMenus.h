#pragma once

#include <QMenu>
#include <array>
#include <functional>
#include <memory>

namespace sonoxa {
struct ContextMenuLooks;
}

namespace sonoxa::gui {

// The window's menu: popups 0 (add files), 1 (search), 2 (help), 3 (language) and 4 (the
// lists' right-click menu), built once in the start-up language. Key names after the tab are
// text only; the working keys are the window's accelerators. A chosen item is handed to
// `choose` as its command. GUI thread.
class WindowMenus {
  public:
    WindowMenus(QWidget* owner, std::function<void(int command)> choose);

    QMenu& popup(int index) { return *popups_.at(static_cast<std::size_t>(index)); }
    // Popup 4 with the right-click rules' states.
    void applyLooks(const ContextMenuLooks& looks);

  private:
    QAction* item(QMenu& menu, const char* text, int command);
    QMenu* addFilesMenu(QWidget* owner);

    std::function<void(int)> choose_;
    std::array<std::unique_ptr<QMenu>, 5> popups_;
    QMenu* rightSearch_ = nullptr;  // popup 4's "AutoSearch"
};

}  // namespace sonoxa::gui
