#pragma once

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace testsupport {

// The fields under `root` a screen reader would announce without a name: no label tied to them
// (a buddy) and no accessible name of their own. Each is named by its object name, else its
// class and the text it holds, for the failure message.
inline std::vector<std::string> namelessFields(QWidget& root) {
    std::vector<std::string> nameless;
    for (QWidget* field : root.findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(field) != nullptr ||
                           qobject_cast<QAbstractSpinBox*>(field) != nullptr ||
                           qobject_cast<QComboBox*>(field) != nullptr ||
                           qobject_cast<QPlainTextEdit*>(field) != nullptr ||
                           qobject_cast<QTextEdit*>(field) != nullptr ||
                           qobject_cast<QSlider*>(field) != nullptr;
        // A combo box's own line edit is named with it.
        if (!input || qobject_cast<QComboBox*>(field->parentWidget()) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(field->parentWidget()) != nullptr) {
            continue;
        }
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(field);
        if (readable == nullptr || readable->text(QAccessible::Name).trimmed().isEmpty()) {
            const QString shown = field->objectName().isEmpty()
                                      ? QString::fromLatin1(field->metaObject()->className())
                                      : field->objectName();
            nameless.push_back(shown.toStdString());
        }
    }
    return nameless;
}

}  // namespace testsupport
