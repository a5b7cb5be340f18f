/*
 * Implements the dialog's prompts with Qt's message boxes and file dialog. Opening and saving
 * share runFileDialog, which differs only by mode, and nameFilters turns the request's filter
 * string into Qt's form.
 */
#include "qajtools/gui/DialogPrompter.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace qaj::gui {

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

std::optional<std::string> runFileDialog(QWidget* owner, const FileDialogRequest& r,
                                         QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, q(r.title), q(r.initialFolder), nameFilters(r.filter));
    dialog.setAcceptMode(mode);
    // Opening demands an existing file; saving also accepts a new name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!r.defaultExtension.empty()) {
        dialog.setDefaultSuffix(q(r.defaultExtension));
    }
    if (!r.presetName.empty()) {
        dialog.selectFile(q(r.presetName));
    }
    // Cancelling gives nullopt, so callers can tell it from a chosen path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

// Reads the filter as pairs of label and patterns separated by bars, and stops at an empty label
// or an incomplete pair. For example, "Sound|*.wav;*.mp3||" splits into four parts: the first pair
// becomes "Sound (*.wav *.mp3)", and the empty third part ends the loop.
QString nameFilters(const std::string& filter) {
    const QStringList parts = q(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void QtDialogPrompter::message(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::information(owner, caption, text, QMessageBox::Ok);
}

bool QtDialogPrompter::yesNo(QWidget* owner, const QString& caption, const QString& text) {
    // Closing the box without choosing Yes counts as no.
    return QMessageBox::question(owner, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<std::string> QtDialogPrompter::openFile(QWidget* owner, const FileDialogRequest& r) {
    return runFileDialog(owner, r, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogPrompter::saveFile(QWidget* owner, const FileDialogRequest& r) {
    return runFileDialog(owner, r, QFileDialog::AcceptSave);
}

}  // namespace qaj::gui
