#pragma once

#include <QDialog>

#include "sonoxa/songs/SongProperties.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace sonoxa::gui {

// "Song Property": the texts of one song, laid out in dialog units as its template places
// them. GUI thread.
class SongPropertyDialog : public QDialog {
  public:
    // hasYear: the list has a year column; without one the field stays empty and off.
    SongPropertyDialog(QWidget* owner, const SongPropertyFields& fields, const GenreChoices& genres,
                       bool hasYear);

    // What the fields hold now, and which of them the user edited.
    SongPropertyFields fields() const;

    QLineEdit& titleEdit() { return *title_; }
    QComboBox& genreList() { return *genre_; }
    QPlainTextEdit& commentEdit() { return *comment_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* title_;
    QLineEdit* artist_;
    QLineEdit* album_;
    QLineEdit* year_;
    QComboBox* genre_;
    QPlainTextEdit* comment_;
    QLineEdit* copyright_;
    int shownGenre_;  // the genre entry the dialog opened with
};

}  // namespace sonoxa::gui
