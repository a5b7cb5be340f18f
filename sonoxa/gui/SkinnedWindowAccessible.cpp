/*
 * Presents the window's painted controls and its real child widgets as one run of accessible
 * children. Painted controls take the first indexes and the widgets follow, shifted by the number
 * of controls. control() makes a control's interface on first request and keeps its id in
 * controls_ under the same index, while the lookups by point and by command go through it too.
 */
#include "sonoxa/gui/SkinnedWindowAccessible.h"

#include "sonoxa/gui/SkinControlAccessible.h"
#include "sonoxa/gui/SkinnedWindow.h"

namespace sonoxa::gui {

SkinnedWindowAccessible::SkinnedWindowAccessible(SkinnedWindow* window)
    : QAccessibleWidget(window, QAccessible::Window), window_(window) {}

SkinnedWindowAccessible::~SkinnedWindowAccessible() {
    for (const QAccessible::Id id : controls_) {
        // Zero marks a place whose interface was never asked for.
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}

QAccessibleInterface* SkinnedWindowAccessible::create(const QString& className, QObject* object) {
    // The window has no meta-object of its own, so Qt asks by its base's name.
    auto* window = dynamic_cast<SkinnedWindow*>(object);
    return className == QLatin1String("QWidget") && window != nullptr
               ? new SkinnedWindowAccessible(window)
               : nullptr;
}

int SkinnedWindowAccessible::controlCount() const {
    return static_cast<int>(window_->logic().accessibleControls().size());
}

QAccessibleInterface* SkinnedWindowAccessible::control(int index) const {
    // Asking for index 5 first makes six entries, with 0 to 4 left at zero.
    if (controls_.size() <= static_cast<std::size_t>(index)) {
        controls_.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    // Taken after the resize, which may move the storage.
    QAccessible::Id& id = controls_[static_cast<std::size_t>(index)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(new SkinControlAccessible(window_, index));
    }
    return QAccessible::accessibleInterface(id);
}

int SkinnedWindowAccessible::childCount() const {
    return controlCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* SkinnedWindowAccessible::child(int index) const {
    const int controls = controlCount();
    // Checked before control() turns the index into an unsigned number.
    if (index < 0) {
        return nullptr;
    }
    return index < controls ? control(index) : QAccessibleWidget::child(index - controls);
}

int SkinnedWindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int controls = controlCount();
    // Stops at the shorter of the two, as a control without an entry has no interface that could
    // match.
    for (int i = 0; i < controls && static_cast<std::size_t>(i) < controls_.size(); ++i) {
        if (controls_[static_cast<std::size_t>(i)] != 0 &&
            QAccessible::accessibleInterface(controls_[static_cast<std::size_t>(i)]) == child) {
            return i;
        }
    }
    const int widget = QAccessibleWidget::indexOfChild(child);
    // With 8 controls, widget 1 has index 9, the reverse of the subtraction in child().
    return widget < 0 ? -1 : controls + widget;
}

QAccessibleInterface* SkinnedWindowAccessible::childAt(int x, int y) const {
    // Qt asks in screen coordinates, while the control boxes are in the window's.
    const QPoint local = window_->mapFromGlobal(QPoint(x, y));
    const auto controls = window_->logic().accessibleControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Where boxes overlap, the first in the list wins.
        if (controls[i].box.contains(local)) {
            return control(static_cast<int>(i));
        }
    }
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* SkinnedWindowAccessible::controlFor(int command) const {
    const auto controls = window_->logic().accessibleControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].command == command) {
            return control(static_cast<int>(i));
        }
    }
    return nullptr;
}

}  // namespace sonoxa::gui
