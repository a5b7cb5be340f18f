/*
 * Builds a fixed-size form for one song's texts and hands them back with the set of fields the
 * user changed. The constructor fills and places the controls, which Qt then owns as children of
 * the dialog. OK, and Enter in the comment box, end in accept; Cancel ends in reject. fields()
 * reads the live controls, so it has to be called before the dialog is destroyed, and it compares
 * the genre with shownGenre_, kept from construction.
 */
#include "sonoxa/gui/SongPropertyDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <utility>

#include "platform/widgets/DialogUnits.h"

namespace sonoxa::gui {

namespace {

// Counted in UTF-16 units, as QString does, so the UTF-8 text that fields() returns can be longer
// in bytes.
constexpr int kMaxCharacters = 259;

QString translated(const char* text) {
    return QCoreApplication::translate("SongProperty", text);
}

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

SongPropertyDialog::SongPropertyDialog(QWidget* owner, const SongPropertyFields& fields,
                                       const GenreChoices& genres, bool hasYear)
    : QDialog(owner),
      title_(new QLineEdit(qt(fields.title), this)),
      artist_(new QLineEdit(qt(fields.artist), this)),
      album_(new QLineEdit(qt(fields.album), this)),
      year_(new QLineEdit(qt(fields.year), this)),
      genre_(new QComboBox(this)),
      comment_(new QPlainTextEdit(qt(fields.comment), this)),
      copyright_(new QLineEdit(qt(fields.copyright), this)),
      shownGenre_(genres.selected) {
    setWindowTitle(translated("Song Property"));
    // Dialog units depend on the font: base is taken once for every rectangle, and a font set
    // later would not move the controls.
    const platform::DialogBaseUnits base = platform::baseUnitsOf(font());
    setFixedSize(platform::toPixels({0, 0, 272, 186}, base).size());
    const auto place = [&](QWidget* control, const QRect& units, const char* label) {
        control->setGeometry(platform::toPixels(units, base));
        if (label == nullptr) {
            return;
        }
        // The label sits left of its control, ending where the control starts.
        auto* text = new QLabel(translated(label), this);
        // Controls starting at 58 have labels from 7, 58 - 7 - 3 = 48 units wide; the genre box at
        // 168 has its label from 137, 28 wide, clear of the year box that ends at 131.
        const int left = units.x() == 58 ? 7 : 137;
        text->setGeometry(
            platform::toPixels({left, units.y() + 3, units.x() - left - 3, 10}, base));
        text->setBuddy(control);
    };
    place(title_, {58, 16, 200, 14}, "&Title:");
    place(artist_, {58, 35, 200, 14}, "&Artist:");
    place(album_, {58, 54, 200, 14}, "Al&bum:");
    place(year_, {58, 75, 73, 14}, "&Year:");
    // A drop-down list's height is its list's; the closed box is one line.
    place(genre_, {168, 75, 90, 14}, "&Genre:");
    place(comment_, {58, 95, 200, 38}, "&Comment:");
    place(copyright_, {58, 141, 200, 14}, "Copyright:");
    for (QLineEdit* edit : {title_, artist_, album_, year_, copyright_}) {
        edit->setMaxLength(kMaxCharacters);
    }
    year_->setEnabled(hasYear);
    for (const auto& entry : genres.entries) {
        genre_->addItem(qt(entry));
    }
    // Has to follow the addItem calls, since an index without an entry leaves the box at -1. The
    // index must be an entry's or -1; otherwise fields() would see a difference from shownGenre_
    // and report an edit.
    genre_->setCurrentIndex(genres.selected);
    comment_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // An ID3v1 comment is one line: the box wraps it, and Tab and Enter act as in every field.
    comment_->setTabChangesFocus(true);
    comment_->installEventFilter(this);

    auto* ok = new QPushButton(translated("OK"), this);
    ok->setGeometry(platform::toPixels({151, 165, 50, 14}, base));
    ok->setDefault(true);
    auto* cancel = new QPushButton(translated("Cancel"), this);
    cancel->setGeometry(platform::toPixels({208, 165, 50, 14}, base));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    title_->setFocus();
}

bool SongPropertyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == comment_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The text box would put a line break into the comment; returning true keeps the key from
        // reaching it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

SongPropertyFields SongPropertyDialog::fields() const {
    SongPropertyFields fields;
    fields.title = title_->text().toStdString();
    fields.artist = artist_->text().toStdString();
    fields.album = album_->text().toStdString();
    // A disabled year box gives an empty year, even if it shows a text.
    fields.year = year_->isEnabled() ? year_->text().toStdString() : std::string();
    fields.genre = genre_->currentText().toStdString();
    // QPlainTextEdit has no length limit to set, so the cut is made on reading.
    fields.comment = comment_->toPlainText().left(kMaxCharacters).toStdString();
    fields.copyright = copyright_->text().toStdString();
    // Only the user's edits: the texts set here from the row or the tag are no edit.
    const std::pair<bool, SongPropertyField> edits[] = {
        {title_->isModified(), SongPropertyField::kTitle},
        {artist_->isModified(), SongPropertyField::kArtist},
        {album_->isModified(), SongPropertyField::kAlbum},
        {year_->isModified(), SongPropertyField::kYear},
        {genre_->currentIndex() != shownGenre_, SongPropertyField::kGenre},
        {comment_->document()->isModified(), SongPropertyField::kComment},
        {copyright_->isModified(), SongPropertyField::kCopyright}};
    // The genre compares indexes, so choosing another and going back is no edit; typing the old
    // text again into a line edit still counts as one.
    for (const auto& [edited, field] : edits) {
        if (edited) {
            fields.edited.insert(field);
        }
    }
    return fields;
}

}  // namespace sonoxa::gui
