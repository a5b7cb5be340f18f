#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLineEdit;

namespace sonoxa::gui {

// "Search Song": a name and a file type, which make the search's pattern. GUI thread.
class SearchSongDialog : public QDialog {
  public:
    explicit SearchSongDialog(QWidget* owner);

    std::string pattern() const;
    QLineEdit& nameEdit() { return *name_; }
    QComboBox& typeList() { return *type_; }

  private:
    QLineEdit* name_;
    QComboBox* type_;
};

}  // namespace sonoxa::gui
