/*
 * Builds the OK and Cancel row for a dialog. The box is the dialog's child, so Qt deletes it with
 * the dialog and the caller only places it in a layout.
 */
#include "sonoxa/gui/DialogButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

namespace sonoxa::gui {

QDialogButtonBox* okCancelButtons(QDialog& dialog, const char* context, bool acceptsOnOk) {
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QCoreApplication::translate(context, "OK"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(QCoreApplication::translate(context, "Cancel"),
                       QDialogButtonBox::RejectRole);
    // A caller that passes false must connect `accepted` itself, or OK does nothing.
    if (acceptsOnOk) {
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    }
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace sonoxa::gui
