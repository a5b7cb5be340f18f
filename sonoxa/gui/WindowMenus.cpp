/*
 * Builds the window's popups once and turns a click on an item into a call of choose_ with its
 * command. item() stores the command twice: in the connected lambda, which hands it on, and as the
 * action's data, by which applyLooks() finds the item again. applyLooks() changes the right-click
 * popup alone, using the submenu pointers the constructor kept.
 */
#include "sonoxa/gui/WindowMenus.h"

#include <QCoreApplication>

#include "common/abi/CommandIds.h"
#include "sonoxa/window/ContextMenuRules.h"

namespace sonoxa::gui {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("Menu", text);
}

// The constructor indexes popups_ with this unchecked, so the values of Popup have to stay below
// kPopupCount.
constexpr std::size_t at(Popup popup) {
    return static_cast<std::size_t>(popup);
}

// The "More formats" items, in the order of kMoreFormatCommands.
constexpr const char* kMoreFormatTexts[] = {"&FLAC (lossless)", "&ALAC in M4A (lossless)", "&Opus",
                                            "&Vorbis (Ogg)", "AA&C in M4A"};
// The constructor pairs texts and commands by index, so a missing text would be read past the end
// of the array.
static_assert(std::size(kMoreFormatTexts) == std::size(kMoreFormatCommands));

// Commands that looks.enabled does not name keep the state they had. Separators and submenu
// entries carry no data and read as command 0; submenus are set through applySubmenuLook()
// instead.
void applyItemLooks(QMenu& menu, const ContextMenuLooks& looks) {
    for (QAction* action : menu.actions()) {
        const int command = action->data().toInt();
        if (command == cmd::kContinuePlay) {
            // A click has already flipped the tick; this sets it to what looks says. setChecked
            // does not emit triggered, so choose_ is not called.
            action->setChecked(looks.continuePlayChecked);
        }
        const auto it = looks.enabled.find(command);
        if (it != looks.enabled.end()) {
            action->setEnabled(it->second);
        }
    }
}

void applySubmenuLook(QMenu& submenu, const ContextMenuLooks& looks, int key) {
    const auto it = looks.enabled.find(key);
    if (it != looks.enabled.end()) {
        submenu.menuAction()->setEnabled(it->second);
    }
}

}  // namespace

// The lambda keeps this, so a WindowMenus must stay at its address while its menus live. With the
// menu as context, the connection ends when the menu is deleted.
QAction* WindowMenus::item(QMenu& menu, const char* text, int command) {
    QAction* action = menu.addAction(translated(text));
    action->setData(command);
    QObject::connect(action, &QAction::triggered, &menu, [this, command] { choose_(command); });
    return action;
}

QMenu* WindowMenus::addFilesMenu(QWidget* owner) {
    auto* menu = new QMenu(translated("ADDfile(s)"), owner);
    item(*menu, "&Location files...\t\tCtrl+L", 40004);
    item(*menu, "&Internet url...\t\tCtrl+I", 40005);
    return menu;
}

// The popups have owner as parent and are also held by unique_ptr, so this object has to be
// destroyed before owner deletes its children.
WindowMenus::WindowMenus(QWidget* owner, std::function<void(int)> choose)
    : choose_(std::move(choose)) {
    popups_[at(Popup::AddFiles)].reset(addFilesMenu(owner));

    popups_[at(Popup::Search)] = std::make_unique<QMenu>(translated("AutoSearch"), owner);
    item(*popups_[at(Popup::Search)], "Search &Song…\t\tCtrl+S", 40006);
    item(*popups_[at(Popup::Search)], "Search &All\t\tCtrl+A", 40007);

    popups_[at(Popup::Help)] = std::make_unique<QMenu>(translated("Help"), owner);
    item(*popups_[at(Popup::Help)], "&Help\t\tCtrl+H", 40008);

    popups_[at(Popup::Language)] = std::make_unique<QMenu>(translated("Language"), owner);
    item(*popups_[at(Popup::Language)], "&Chinese\t\tCtrl+C", 40012);
    item(*popups_[at(Popup::Language)], "&English\t\tCtrl+E", 40013);

    popups_[at(Popup::RightClick)] = std::make_unique<QMenu>(QStringLiteral("RIGHTMENU"), owner);
    QMenu& right = *popups_[at(Popup::RightClick)];
    QMenu* addSongs = right.addMenu(translated("ADDSongs(s)"));
    item(*addSongs, "&Location files...\t\tCtrl+L", 40004);
    item(*addSongs, "&Internet url...\t\tCtrl+I", 40005);
    rightSearch_ = right.addMenu(translated("AutoSearch"));
    item(*rightSearch_, "Local Hard Disk", 51005);
    item(*rightSearch_, "Favourite Folder", 51006);
    item(right, "Open ACU file", cmd::kOpenList);
    item(right, "Save ACU file", cmd::kSaveList);
    right.addSeparator();
    item(right, "&Play it", cmd::kPlaySelected);
    item(right, "Continue Play", cmd::kContinuePlay)->setCheckable(true);
    item(right, "&Edit", cmd::kEditSong);
    right.addSeparator();
    moreFormats_ = right.addMenu(translated("More formats"));
    for (std::size_t i = 0; i < std::size(kMoreFormatCommands); ++i) {
        item(*moreFormats_, kMoreFormatTexts[i], kMoreFormatCommands[i]);
    }
    right.addSeparator();
    item(right, "&Delete from list", cmd::kDeleteSelected);
    item(right, "&Clear List", cmd::kClearList);
}

void WindowMenus::applyLooks(const ContextMenuLooks& looks) {
    applyItemLooks(*popups_[at(Popup::RightClick)], looks);
    // actions() does not reach into submenus, so these items need a pass of their own.
    applyItemLooks(*moreFormats_, looks);
    applySubmenuLook(*rightSearch_, looks, kAutoSearchSubmenu);
    applySubmenuLook(*moreFormats_, looks, kMoreFormatsSubmenu);
}

}  // namespace sonoxa::gui
