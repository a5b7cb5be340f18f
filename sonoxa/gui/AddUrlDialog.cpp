/*
 * Asks for one address and leaves the decision whether to close to the caller's callback. OK runs
 * ok(), which passes the text on and closes the dialog only on a true answer, so a refused address
 * can be corrected in place.
 */
#include "sonoxa/gui/AddUrlDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sonoxa/gui/DialogButtons.h"

namespace sonoxa::gui {

namespace {
constexpr int kMaxUrlCharacters = 259;

QString translated(const char* text) {
    return QCoreApplication::translate("AddUrl", text);
}
}  // namespace

AddUrlDialog::AddUrlDialog(QWidget* owner, std::function<bool(const std::string&)> accept)
    : QDialog(owner), accept_(std::move(accept)), edit_(new QLineEdit(this)) {
    setWindowTitle(translated("Add URL"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(translated("Please input URL(Only support RM and RA files):") +
                                 QStringLiteral("\n") +
                                 translated("e.g. http://www.example.com/music/song.rm"),
                             this);
    label->setBuddy(edit_);
    layout->addWidget(label);
    // QLineEdit cuts longer pasted text at this length without a message.
    edit_->setMaxLength(kMaxUrlCharacters);
    edit_->setMinimumWidth(360);
    layout->addWidget(edit_);
    // With true here, OK would close the dialog whatever accept_ answered.
    QDialogButtonBox* buttons = okCancelButtons(*this, "AddUrl", false);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
}

void AddUrlDialog::ok() {
    // accept_ is the caller's check; accept() is QDialog's own and closes the dialog.
    if (accept_(edit_->text().toStdString())) {
        accept();
    }
}

}  // namespace sonoxa::gui
