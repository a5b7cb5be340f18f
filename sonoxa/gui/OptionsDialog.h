#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QFormLayout;
class QPushButton;
class QTabWidget;

namespace sonoxa {
class OptionsSession;
struct FormatPage;
}  // namespace sonoxa

namespace sonoxa::gui {

// "Optinons": the General, Wave, Mp3, Ra, Wma and Dac pages. A page saves when it is left,
// on Apply and on OK; Apply lights up when something changed. GUI thread.
class OptionsDialog : public QDialog {
  public:
    OptionsDialog(QWidget* owner, OptionsSession& session);

    QTabWidget& pages() { return *pages_; }
    QPushButton& applyButton() { return *apply_; }

  private:
    void addGeneralPage();
    // Wave, Mp3, Ra, Wma or Dac; Ra and Wma bring their additions.
    void addFormatPage(int target);
    // What a format page's format and folder controls hold when it saves.
    using FormatPageReader = std::function<FormatPage()>;
    // The Ra page's audiences and content, the Wma page's profiles; each saves with its page.
    void addRaChoices(QFormLayout& form, const FormatPageReader& formatPage);
    void addWmaProfiles(QFormLayout& form, const QComboBox& formats,
                        const FormatPageReader& formatPage);
    // Saves the page; a failed write is said by the session.
    void savePage(int index);
    // Every control change enables Apply.
    void watch(QWidget* page);

    OptionsSession& session_;
    QTabWidget* pages_;
    QPushButton* apply_;
    // Per page: how it saves itself.
    std::vector<std::function<void()>> savers_;
    int shown_ = 0;
};

}  // namespace sonoxa::gui
