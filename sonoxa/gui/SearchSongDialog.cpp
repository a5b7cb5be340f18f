/*
 * Lets the user type a song name and pick a file type, and makes a search pattern of the two. The
 * list is filled in the order of kSearchFileTypes, so the chosen row is the index that
 * searchPatternFor gets. The pattern is built from the controls at each call.
 */
#include "sonoxa/gui/SearchSongDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "sonoxa/gui/DialogButtons.h"
#include "sonoxa/search/SearchPatterns.h"

namespace sonoxa::gui {

namespace {

constexpr int kMaxNameCharacters = 259;

QString translated(const char* text) {
    return QCoreApplication::translate("SearchSong", text);
}

}  // namespace

SearchSongDialog::SearchSongDialog(QWidget* owner)
    : QDialog(owner), name_(new QLineEdit(this)), type_(new QComboBox(this)) {
    setWindowTitle(translated("Search Song"));
    name_->setMaxLength(kMaxNameCharacters);
    name_->setMinimumWidth(240);
    for (std::size_t i = 0; i < kSearchFileTypes.size(); ++i) {
        const std::string type(kSearchFileTypes[i]);
        // Entry 0 is shown under a translated name instead of its own text.
        type_->addItem(i == 0 ? translated("Music Files") : QString::fromStdString(type));
    }
    auto* form = new QFormLayout;
    form->addRow(translated("Search Song:"), name_);
    form->addRow(translated("File Type:"), type_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(*this, "SearchSong"));
    name_->setFocus();
}

std::string SearchSongDialog::pattern() const {
    // With nothing selected the index is -1, which the cast would turn into a huge number; max
    // makes it 0.
    return searchPatternFor(name_->text().toStdString(),
                            static_cast<std::size_t>(std::max(0, type_->currentIndex())));
}

}  // namespace sonoxa::gui
