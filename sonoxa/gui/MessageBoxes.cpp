/*
 * Turns a MessageBoxRequest into a Qt message box, either as a notice or as a question with an
 * answer. Both ways share one step for caption, text and icon and then differ in lifetime. The
 * notice lives on the heap and its call returns at once, while the modal box lives on the stack
 * and blocks until a button has been mapped to a BoxAnswer.
 */
#include "sonoxa/gui/MessageBoxes.h"

#include <QMessageBox>

namespace sonoxa::gui {

namespace {

void describe(QMessageBox& box, const MessageBoxRequest& request) {
    box.setWindowTitle(QString::fromStdString(request.caption));
    box.setText(QString::fromStdString(request.text));
    switch (request.icon) {
        case MessageBoxRequest::Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageBoxRequest::Icon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageBoxRequest::Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        // A new box has no icon, so there is nothing to set.
        case MessageBoxRequest::Icon::None:
            break;
    }
}

}  // namespace

void showNotice(QWidget* owner, const MessageBoxRequest& request) {
    auto* box = new QMessageBox(owner);
    describe(*box, request);
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::NonModal);
    // Without this a closed notice would stay in memory until its owner goes, or for good with a
    // null owner.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

BoxAnswer showMessageBox(QWidget* owner, const MessageBoxRequest& request) {
    QMessageBox box(owner);
    describe(box, request);
    switch (request.buttons) {
        case MessageBoxRequest::Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MessageBoxRequest::Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageBoxRequest::Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return BoxAnswer::Yes;
        case QMessageBox::No:
            return BoxAnswer::No;
        case QMessageBox::Cancel:
            return BoxAnswer::Cancel;
        default:
            // Ok has no case above and ends here; for a yes/no question, whatever is not Yes
            // counts as No.
            return request.buttons == MessageBoxRequest::Buttons::YesNo ? BoxAnswer::No
                                                                        : BoxAnswer::Ok;
    }
}

}  // namespace sonoxa::gui
