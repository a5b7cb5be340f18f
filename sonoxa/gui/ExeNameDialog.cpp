/*
 * Edits how the output exe file gets its name: asked for, fixed, or built automatically with a
 * prefix. The constructor loads the session's current choice into the widgets, follow() enables
 * the field that belongs to the chosen style, and ok() gathers everything into an ExeNameChoice
 * for the session to save or refuse. Nothing is handed to the session before OK, so Cancel drops
 * the edits.
 */
#include "sonoxa/gui/ExeNameDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "sonoxa/gui/DialogButtons.h"
#include "sonoxa/gui/MessageBoxes.h"
#include "sonoxa/window/OptionsSession.h"

namespace sonoxa::gui {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("Options", text);
}

// A label tied to its field, by which a screen reader names the field.
QLabel* labelFor(QWidget* parent, const QString& text, QWidget* field) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

}  // namespace

ExeNameDialog::ExeNameDialog(QWidget* owner, OptionsSession& session)
    : QDialog(owner),
      session_(session),
      ask_(new QRadioButton(translated("&Ask for File Name"), this)),
      fixed_(new QRadioButton(translated("&Fix File Name"), this)),
      automatic_(new QRadioButton(translated("&AutoMatic File Name"), this)),
      name_(new QLineEdit(this)),
      prefix_(new QLineEdit(this)),
      folder_(new QLineEdit(this)) {
    setWindowTitle(translated("OutPut exe File Name"));
    // Style 1 selects fixed_, 2 automatic_, and any other value ask_; ok() maps the buttons back
    // to the same numbers, with 0 for ask_.
    const ExeNameChoice choice = session.exeName();
    ask_->setObjectName(QStringLiteral("1009"));
    fixed_->setObjectName(QStringLiteral("1010"));
    automatic_->setObjectName(QStringLiteral("1014"));
    name_->setObjectName(QStringLiteral("1012"));
    prefix_->setObjectName(QStringLiteral("1016"));
    folder_->setObjectName(QStringLiteral("1046"));
    name_->setText(QString::fromStdString(choice.fixedName));
    prefix_->setText(QString::fromStdString(choice.autoPrefix));
    folder_->setText(QString::fromStdString(choice.outputPath));
    (choice.style == 1 ? fixed_ : choice.style == 2 ? automatic_ : ask_)->setChecked(true);

    auto* browse = new QPushButton(QStringLiteral("..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, translated("OutPut .exe File Folder"), folder_->text());
        // A cancelled folder dialog returns an empty string, which must not wipe the folder
        // already entered. Paths of one or two characters, such as "/", are ignored as well.
        if (chosen.size() > 2) {
            folder_->setText(chosen);
        }
    });
    auto* grid = new QGridLayout(this);
    grid->addWidget(ask_, 0, 0, 1, 3);
    grid->addWidget(fixed_, 1, 0, 1, 3);
    grid->addWidget(labelFor(this, translated("Name:"), name_), 2, 0);
    grid->addWidget(name_, 2, 1, 1, 2);
    grid->addWidget(automatic_, 3, 0, 1, 3);
    grid->addWidget(labelFor(this, translated("prefix"), prefix_), 4, 0);
    grid->addWidget(prefix_, 4, 1, 1, 2);
    grid->addWidget(labelFor(this, translated("Folder:"), folder_), 5, 0);
    grid->addWidget(folder_, 5, 1);
    grid->addWidget(browse, 5, 2);
    // False, because the session may refuse the choice and the dialog must then stay open.
    QDialogButtonBox* buttons = okCancelButtons(*this, "Options", false);
    grid->addWidget(buttons, 6, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    // Picking another style toggles two buttons, so follow() runs twice; it works out both fields
    // afresh from the buttons, so the repeat changes nothing.
    for (QRadioButton* style : {ask_, fixed_, automatic_}) {
        connect(style, &QRadioButton::toggled, this, [this] { follow(); });
    }
    // The initial style was checked before the signals were connected, so the fields have to be
    // set once by hand.
    follow();
}

void ExeNameDialog::follow() {
    // Disabling a field keeps its text, and ok() saves the name and the prefix whichever style is
    // chosen. The folder stays editable in all three.
    name_->setEnabled(fixed_->isChecked());
    prefix_->setEnabled(automatic_->isChecked());
}

void ExeNameDialog::ok() {
    ExeNameChoice choice;
    // Radio buttons with the same parent exclude each other and the constructor checks one, so if
    // neither of the first two is checked, automatic_ is.
    choice.style = ask_->isChecked() ? 0 : fixed_->isChecked() ? 1 : 2;
    choice.fixedName = name_->text().toStdString();
    choice.autoPrefix = prefix_->text().toStdString();
    choice.outputPath = folder_->text().toStdString();
    // A value returned means refusal. It serves as the key for the translated message, and the
    // return below leaves the dialog open with the entries intact.
    if (const auto refusal = session_.saveExeName(choice)) {
        MessageBoxRequest box;
        box.text = translated(refusal->c_str()).toStdString();
        box.caption = translated("Title Explaination").toStdString();
        box.icon = MessageBoxRequest::Icon::Information;
        session_.prompter().ask(box);
        return;
    }
    accept();
}

}  // namespace sonoxa::gui
