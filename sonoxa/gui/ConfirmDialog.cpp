/*
 * Shows what a batch is about to do and fills in its sizes and time while another thread works
 * them out. The constructor lays out the rows known at once and starts a timer; showEstimate()
 * then asks the EstimateRun on each tick, writing progress until a result is there and the result
 * once it is. The dialog keeps only a reference, so the EstimateRun must outlive it.
 */
#include "sonoxa/gui/ConfirmDialog.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "sonoxa/convert/EstimateRun.h"
#include "sonoxa/gui/DialogButtons.h"

namespace sonoxa::gui {

namespace {

constexpr int kPollMs = 100;

QString translated(const char* text) {
    return QCoreApplication::translate("Confirm", text);
}

}  // namespace

ConfirmDialog::ConfirmDialog(QWidget* owner, EstimateRun& estimate)
    : QDialog(owner), estimate_(estimate) {
    setWindowTitle(translated("Confirm information"));
    const BatchEstimate& described = estimate.described();
    auto* form = new QFormLayout;
    // Each id becomes the object name of its value label. The three rows with an empty text are
    // the ones showEstimate() fills.
    const std::pair<const char*, std::pair<const char*, QString>> rows[] = {
        {"1053", {"Mode", translated(described.mode.c_str())}},
        {"1055", {"Song(s) ready to convert", QString::fromStdString(described.songs)}},
        {"1057", {"Original size", QString()}},
        {"1059", {"Output path", QString::fromStdString(described.outputPath)}},
        {"1060", {"Convert to type", QString::fromStdString(described.type)}},
        {"1064", {"Output Quality", QString::fromStdString(described.quality)}},
        {"1062", {"Final size", QString()}},
        {"1063", {"Time Evaluation", QString()}},
    };
    for (const auto& [id, row] : rows) {
        auto* value = new QLabel(row.second, this);
        value->setObjectName(QString::fromLatin1(id));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(translated(row.first) + QStringLiteral(":"), value);
    }
    // The ids must match those in the table above: findChild() returns null for an unknown name,
    // and showEstimate() uses these pointers unchecked.
    originalSize_ = findChild<QLabel*>(QStringLiteral("1057"));
    finalSize_ = findChild<QLabel*>(QStringLiteral("1062"));
    time_ = findChild<QLabel*>(QStringLiteral("1063"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(*this, "Confirm"));

    // The estimate's thread is polled, so it never calls into the widgets' world.
    connect(&poll_, &QTimer::timeout, this, &ConfirmDialog::showEstimate);
    poll_.start(kPollMs);
    // Fills the labels at once instead of after the first tick. It has to follow the lookups
    // above, and if the estimate is already done it stops the timer just started.
    showEstimate();
}

void ConfirmDialog::showEstimate() {
    if (const auto done = estimate_.estimate()) {
        poll_.stop();
        originalSize_->setText(QString::fromStdString(done->originalSize));
        finalSize_->setText(QString::fromStdString(done->finalSize));
        time_->setText(QString::fromStdString(done->time));
        return;
    }
    // Each arg() replaces the lowest-numbered marker left, so %1 is the songs read and %2 the
    // total, even if a translation swaps their places.
    const QString reading = translated("Estimating... %1 of %2 songs read")
                                .arg(estimate_.songsRead())
                                .arg(estimate_.songCount());
    for (QLabel* label : {originalSize_, finalSize_, time_}) {
        label->setText(reading);
    }
}

}  // namespace sonoxa::gui
