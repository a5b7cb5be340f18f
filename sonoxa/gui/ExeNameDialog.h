#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace sonoxa {
class OptionsSession;
}

namespace sonoxa::gui {

// "OutPut exe File Name": how self-playing albums are named and where they go. OK stores the
// choice only once its checks pass; a refused one keeps the dialog open. GUI thread.
class ExeNameDialog : public QDialog {
  public:
    ExeNameDialog(QWidget* owner, OptionsSession& session);

  private:
    void follow();
    void ok();

    OptionsSession& session_;
    QRadioButton* ask_;
    QRadioButton* fixed_;
    QRadioButton* automatic_;
    QLineEdit* name_;
    QLineEdit* prefix_;
    QLineEdit* folder_;
};

}  // namespace sonoxa::gui
