#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <optional>

#include "sonoxa/window/AccessibleControls.h"

namespace sonoxa::gui {

class SkinnedWindow;

// One painted control of the skinned window, by its place among the window's controls: its
// state is read afresh from the window's logic at each question, so it is never stale. Its
// press does what a click does; a slider's value and steps move the volume or the song.
// GUI thread.
class SkinControlAccessible : public QAccessibleInterface,
                              public QAccessibleActionInterface,
                              public QAccessibleValueInterface {
  public:
    SkinControlAccessible(SkinnedWindow* window, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 10; }

  private:
    std::optional<AccessibleControl> control() const;
    bool isSlider() const;

    QPointer<SkinnedWindow> window_;
    int index_;
};

}  // namespace sonoxa::gui
