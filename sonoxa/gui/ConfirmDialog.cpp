/*
 * Shows a batch estimate as caption and value rows above OK and Cancel. It calculates nothing: the
 * texts come ready in the estimate and are copied into labels during construction, so the estimate
 * need not outlive the dialog.
 */
#include "sonoxa/gui/ConfirmDialog.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "sonoxa/gui/DialogButtons.h"

namespace sonoxa::gui {

namespace {

QString translated(const char* text) {
    return QCoreApplication::translate("Confirm", text);
}

}  // namespace

ConfirmDialog::ConfirmDialog(QWidget* owner, const BatchEstimate& estimate) : QDialog(owner) {
    setWindowTitle(translated("Confirm information"));
    auto* form = new QFormLayout;
    // Each entry holds the value label's object name, the caption's catalogue key and the value.
    // Array order is display order, which is why 1064 stands before 1062.
    const std::pair<const char*, std::pair<const char*, QString>> rows[] = {
        {"1053", {"Mode", translated(estimate.mode.c_str())}},
        {"1055", {"Song(s) ready to convert", QString::fromStdString(estimate.songs)}},
        {"1057", {"Original size", QString::fromStdString(estimate.originalSize)}},
        {"1059", {"Output path", QString::fromStdString(estimate.outputPath)}},
        {"1060", {"Convert to type", QString::fromStdString(estimate.type)}},
        {"1064", {"Output Quality", QString::fromStdString(estimate.quality)}},
        {"1062", {"Final size", QString::fromStdString(estimate.finalSize)}},
        {"1063", {"Time Evaluation", QString::fromStdString(estimate.time)}},
    };
    for (const auto& [id, row] : rows) {
        auto* value = new QLabel(row.second, this);
        // The object name lets a value label be found with findChild, independent of its
        // translated caption.
        value->setObjectName(QString::fromLatin1(id));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(translated(row.first) + QStringLiteral(":"), value);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // OK is left on its default here and accepts the dialog, so the caller reads the answer from
    // the dialog's result.
    layout->addWidget(OkCancelButtons(*this, "Confirm"));
}

}  // namespace sonoxa::gui
