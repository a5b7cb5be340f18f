#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;

namespace sonoxa {
class EstimateRun;
}

namespace sonoxa::gui {

// "Confirm information": the batch about to start, its size and time estimated. OK starts it.
// It shows at once and fills in the sizes and the time as the estimate's thread reads the
// songs; OK need not wait for them. The estimate's owner ends it once the dialog is left.
// GUI thread.
class ConfirmDialog : public QDialog {
  public:
    ConfirmDialog(QWidget* owner, EstimateRun& estimate);
    ConfirmDialog(const ConfirmDialog&) = delete;
    ConfirmDialog& operator=(const ConfirmDialog&) = delete;

  private:
    void showEstimate();

    EstimateRun& estimate_;
    QTimer poll_;
    QLabel* originalSize_ = nullptr;
    QLabel* finalSize_ = nullptr;
    QLabel* time_ = nullptr;
};

}  // namespace sonoxa::gui
