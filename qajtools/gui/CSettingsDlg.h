#pragma once

#include <QDialog>

#include "qajtools/core/QajSettings.h"

class QCheckBox;

namespace qaj::gui {

// The three options of the clip maker. A click takes effect at once; OK and Esc only close.
class CSettingsDlg : public QDialog {
  public:
    CSettingsDlg(QajSettings& settings, QWidget* parent = nullptr);

    QCheckBox* checkBox(int id) const;

  private:
    void copyToCheckBoxes();

    QajSettings& settings_;
    bool colorChange_;
    bool singleChannel_;
    bool xpVideo_;
    QCheckBox* colour_;
    QCheckBox* mono_;
    QCheckBox* xp_;
};

}  // namespace qaj::gui
