#pragma once

#include <QDialog>

#include "sonoxa/convert/BatchEstimate.h"

namespace sonoxa::gui {

// "Confirm information": the batch about to start, its size and time estimated. OK starts it.
// GUI thread.
class ConfirmDialog : public QDialog {
  public:
    ConfirmDialog(QWidget* owner, const BatchEstimate& estimate);
};

}  // namespace sonoxa::gui
