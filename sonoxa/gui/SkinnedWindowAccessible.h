#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace sonoxa::gui {

class SkinnedWindow;

// The skinned window as a screen reader reads it: its painted buttons and sliders first, each
// an accessible object of its own (role, name, state, action), then its real child widgets,
// the song lists. GUI thread; Qt's accessibility cache owns it and, through it, the controls'.
class SkinnedWindowAccessible : public QAccessibleWidget {
  public:
    explicit SkinnedWindowAccessible(SkinnedWindow* window);
    ~SkinnedWindowAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    // The control carrying `command`, null when none is placed.
    QAccessibleInterface* controlFor(int command) const;

    // Made for Qt's factory: the window's interface, null for any other object.
    static QAccessibleInterface* create(const QString& className, QObject* object);

  private:
    int controlCount() const;
    QAccessibleInterface* control(int index) const;

    SkinnedWindow* window_;
    // Registered with Qt's cache, one per control place, made as a reader first asks.
    mutable std::vector<QAccessible::Id> controls_;
};

}  // namespace sonoxa::gui
