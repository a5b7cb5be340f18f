/*
 * Answers a screen reader's questions about one control that the skinned window paints itself.
 * Questions about name, place, role, state and value go through control(), which looks the control
 * up again by its index. An object may outlive its window or its place in the list; control() is
 * then empty, and the methods give an empty answer or do nothing. Actions and new values go to the
 * window's logic under the control's command.
 */
#include "sonoxa/gui/SkinControlAccessible.h"

#include <QWidget>

#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/skin/SkinInput.h"

namespace sonoxa::gui {

SkinControlAccessible::SkinControlAccessible(SkinnedWindow* window, int index)
    : window_(window), index_(index) {}

// The QPointer turns null when the window is destroyed, and the list may have become shorter than
// index_, so both are tested each time. controls is a local copy, which is why an element may be
// moved out.
std::optional<AccessibleControl> SkinControlAccessible::control() const {
    if (window_.isNull()) {
        return std::nullopt;
    }
    auto controls = window_->logic().accessibleControls();
    if (index_ < 0 || index_ >= static_cast<int>(controls.size())) {
        return std::nullopt;
    }
    return std::move(controls[static_cast<std::size_t>(index_)]);
}

// True for every role but the two button ones, so a progress bar counts too and offers its
// percent.
bool SkinControlAccessible::isSlider() const {
    const auto shown = control();
    return shown && shown->role != AccessibleControl::Role::PushButton &&
           shown->role != AccessibleControl::Role::ToggleButton;
}

bool SkinControlAccessible::isValid() const {
    return control().has_value();
}

QWindow* SkinControlAccessible::window() const {
    return window_.isNull() ? nullptr : window_->windowHandle();
}

QAccessibleInterface* SkinControlAccessible::parent() const {
    return window_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(window_.data());
}

QString SkinControlAccessible::text(QAccessible::Text kind) const {
    const auto shown = control();
    if (!shown) {
        return {};
    }
    switch (kind) {
        case QAccessible::Name:
            return QString::fromStdString(shown->name);
        case QAccessible::Value:
            return isSlider() ? QString::number(shown->percent) + QLatin1Char('%') : QString();
        default:
            return {};
    }
}

QRect SkinControlAccessible::rect() const {
    const auto shown = control();
    if (!shown || window_.isNull()) {
        return {};
    }
    return {window_->mapToGlobal(shown->box.topLeft()), shown->box.size()};
}

QAccessible::Role SkinControlAccessible::role() const {
    const auto shown = control();
    if (!shown) {
        return QAccessible::NoRole;
    }
    switch (shown->role) {
        case AccessibleControl::Role::Slider:
            return QAccessible::Slider;
        case AccessibleControl::Role::ProgressBar:
            return QAccessible::ProgressBar;
        // Push and toggle buttons share this role; state() marks the toggle ones as checkable.
        default:
            return QAccessible::Button;
    }
}

QAccessible::State SkinControlAccessible::state() const {
    QAccessible::State state;
    const auto shown = control();
    if (!shown) {
        state.invalid = true;
        return state;
    }
    state.disabled = !shown->enabled;
    state.checkable = shown->role == AccessibleControl::Role::ToggleButton;
    state.checked = state.checkable && shown->checked;
    state.readOnly = shown->role == AccessibleControl::Role::ProgressBar;
    state.focusable = shown->role != AccessibleControl::Role::ProgressBar;
    SkinnedWindow* const window = window_.data();
    const SkinInput* input = window != nullptr ? window->logic().input() : nullptr;
    // Window focus alone is not enough: the input must also be in keyboard mode and stand on this
    // control's command.
    state.focused = input != nullptr && window->hasFocus() && input->keyboardMode() &&
                    input->keyboardCommand() == shown->command;
    return state;
}

void* SkinControlAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast picks the matching base part of this object before it becomes a void pointer; a
    // plain this could point at another base and break the caller's cast back.
    if (type == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    if (type == QAccessible::ValueInterface && isSlider()) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return nullptr;
}

QStringList SkinControlAccessible::actionNames() const {
    const auto shown = control();
    if (!shown || shown->role == AccessibleControl::Role::ProgressBar) {
        return {};
    }
    if (shown->role == AccessibleControl::Role::Slider) {
        return {increaseAction(), decreaseAction()};
    }
    return {pressAction()};
}

void SkinControlAccessible::doAction(const QString& name) {
    const auto shown = control();
    if (!shown) {
        return;
    }
    // Both names lead to the same press, though actionNames offers only the press one. window_
    // needs no test here, since control() gave a value.
    if (name == pressAction() || name == toggleAction()) {
        window_->logic().pressControl(shown->command);
    } else if (name == increaseAction() || name == decreaseAction()) {
        window_->logic().stepControl(shown->command, name == increaseAction() ? 1 : -1);
    }
}

QVariant SkinControlAccessible::currentValue() const {
    const auto shown = control();
    return shown ? QVariant(shown->percent) : QVariant();
}

void SkinControlAccessible::setCurrentValue(const QVariant& value) {
    const auto shown = control();
    bool number = false;
    const int percent = value.toInt(&number);
    // A value that does not convert to a number leaves the control as it is.
    if (shown && number) {
        window_->logic().setControlPercent(shown->command, percent);
    }
}

}  // namespace sonoxa::gui
