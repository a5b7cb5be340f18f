#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

namespace sonoxa::gui {

// "Add URL": an address of an .rm or .ra stream. OK hands the text to `accept`, which ends the
// dialog by answering true; a refused address leaves it open. GUI thread.
class AddUrlDialog : public QDialog {
  public:
    AddUrlDialog(QWidget* owner, std::function<bool(const std::string&)> accept);

    QLineEdit& edit() { return *edit_; }

  private:
    void ok();

    std::function<bool(const std::string&)> accept_;
    QLineEdit* edit_;
};

}  // namespace sonoxa::gui
