#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QFormLayout;
class QPushButton;
class QTabWidget;

namespace sonoxa {
class OptionsSession;
struct FormatPage;
}  // namespace sonoxa

namespace sonoxa::gui {

// "Optinons": the General, Wave, Mp3, Ra, Wma and Dac pages, then a page for each target
// beside those five. A page saves when it is left, on Apply and on OK; a page that refuses its
// values stays shown. Apply lights up when something changed. GUI thread.
class OptionsDialog : public QDialog {
  public:
    OptionsDialog(QWidget* owner, OptionsSession& session);

    QTabWidget& pages() { return *pages_; }
    QPushButton& applyButton() { return *apply_; }

  private:
    void addGeneralPage();
    // Wave, Mp3, Ra, Wma or Dac; Ra and Wma bring their additions.
    void addFormatPage(int target);
    // FLAC, ALAC, Opus, Vorbis or AAC: format, folder, quality on the target's scale and the
    // naming pattern, which the page refuses to save when it is malformed.
    void addScaledPage(int target);
    // What a format page's format and folder controls hold when it saves.
    using FormatPageReader = std::function<FormatPage()>;
    // The Mp3 page's constant or VBR bit rate, the Ra page's audiences and content, the Wma
    // page's profiles; each saves with its page.
    void addMp3Quality(QFormLayout& form, const FormatPageReader& formatPage);
    void addRaChoices(QFormLayout& form, const FormatPageReader& formatPage);
    void addWmaProfiles(QFormLayout& form, const QComboBox& formats,
                        const FormatPageReader& formatPage);
    // Saves the page; false when the page refused (and said why). A failed write is said by
    // the session.
    bool savePage(int index);
    // Every control change enables Apply.
    void watch(QWidget* page);

    OptionsSession& session_;
    QTabWidget* pages_;
    QPushButton* apply_;
    // Per page: how it saves itself.
    std::vector<std::function<bool()>> savers_;
    int shown_ = 0;
};

}  // namespace sonoxa::gui
