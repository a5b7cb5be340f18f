/*
 * Shows three options as check boxes and writes each change straight into the caller's settings
 * object. The constructor copies the settings into flags, and the boxes are set from those flags.
 * A click flips its flag and stores it through the reference, so the settings must outlive the
 * dialog and closing it undoes nothing.
 */
#include "qajtools/gui/CSettingsDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/widgets/DialogUnits.h"
#include "qajtools/core/UserTexts.h"
#include "qajtools/gui/DialogArtwork.h"

namespace qaj::gui {

namespace {
constexpr int kIdColour = 1041;
constexpr int kIdMono = 1042;
constexpr int kIdXp = 1043;
}  // namespace

CSettingsDlg::CSettingsDlg(QajSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      colorChange_(settings.colorChange),
      singleChannel_(settings.singleChannel),
      xpVideo_(settings.xpVideo) {
    // The base units are measured from this font, so changing it rescales each rectangle below.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
    const platform::DialogBaseUnits base = platform::baseUnitsOf(font);
    setWindowTitle(QStringLiteral("Set QAJTools"));
    setFixedSize(platform::toPixels({0, 0, 239, 85}, base).size());

    auto* icon = new QLabel(this);
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    icon->setGeometry(platform::toPixels({11, 17, 20, 20}, base));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(platform::toPixels({182, 7, 50, 14}, base));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    colour_ = new QCheckBox(QString::fromUtf8(texts::kColourCheckBox), this);
    colour_->setGeometry(platform::toPixels({41, 37, 64, 10}, base));
    mono_ = new QCheckBox(QString::fromUtf8(texts::kMonoCheckBox), this);
    mono_->setGeometry(platform::toPixels({41, 49, 128, 10}, base));
    xp_ = new QCheckBox(QString::fromUtf8(texts::kXpCheckBox), this);
    xp_->setGeometry(platform::toPixels({41, 62, 128, 10}, base));
    xp_->hide();
    copyToCheckBoxes();

    // The handler flips the flag without reading the box: true and ticked becomes false and
    // unticked. Calling setChecked elsewhere would put the two out of step.
    connect(colour_, &QCheckBox::clicked, this, [this] {
        colorChange_ = !colorChange_;
        settings_.colorChange = colorChange_;
    });
    connect(mono_, &QCheckBox::clicked, this, [this] {
        singleChannel_ = !singleChannel_;
        settings_.singleChannel = singleChannel_;
    });
    connect(xp_, &QCheckBox::clicked, this, [this] {
        xpVideo_ = !xpVideo_;
        settings_.xpVideo = xpVideo_;
        copyToCheckBoxes();
    });
}

// setChecked emits toggled but not clicked, so this refresh cannot flip the flags again.
void CSettingsDlg::copyToCheckBoxes() {
    colour_->setChecked(colorChange_);
    mono_->setChecked(singleChannel_);
    xp_->setChecked(xpVideo_);
}

// Gives null for an unknown id; 1043 returns a box that is hidden.
QCheckBox* CSettingsDlg::checkBox(int id) const {
    return id == kIdColour ? colour_ : id == kIdMono ? mono_ : id == kIdXp ? xp_ : nullptr;
}

}  // namespace qaj::gui
