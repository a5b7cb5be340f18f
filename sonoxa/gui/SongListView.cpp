/*
 * Shows the song rows as a table and keeps its selection equal to the one held in SongRows. A
 * change in the rows arrives at followRows, and a change in the view arrives at followView. Each
 * sets mirroring_ while it writes to the other side, so the echo of its own change is ignored.
 * Heading clicks are only passed on to a handler.
 */
#include "sonoxa/gui/SongListView.h"

#include <QHeaderView>
#include <algorithm>

namespace sonoxa::gui {

SongListView::SongListView(SongRows& rows, int language, QWidget* parent)
    : QTableView(parent), model_(rows, language) {
    setModel(&model_);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Drops land on the window, which takes them anywhere.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    verticalHeader()->hide();
    // A font 15 pixels high gives rows of 19.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < model_.columnCount(); ++column) {
        setColumnWidth(column, model_.columnWidth(column));
    }
    // Moving a section changes only its visual place, so the column numbers in the model and in
    // heading clicks stay the same.
    if (rows.kind() == ListKind::Song) {
        // How each song came out is seen without scrolling: its status follows its name.
        horizontalHeader()->moveSection(songcol::kStatus, songcol::kName + 1);
        fitStatusHeading();
    }
    // Both directions are connected after setModel, because the selection model does not exist
    // before it.
    model_.setSelectionFollower([this](int row) { followRows(row); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                followView(selected, deselected);
            });
}

void SongListView::relabel(int language) {
    model_.setLanguage(language);
    if (model_.rows().kind() == ListKind::Song) {
        fitStatusHeading();
    }
}

void SongListView::fitStatusHeading() {
    const int whole = horizontalHeader()->sectionSizeHint(songcol::kStatus);
    // Starts from the model's width and not the present one, so a shorter heading can narrow the
    // column again. With a model width of 60, a heading needing 74 gives 74 and one needing 50
    // gives 60.
    setColumnWidth(songcol::kStatus, std::max(model_.columnWidth(songcol::kStatus), whole));
}

void SongListView::setColumnClickHandler(std::function<void(int)> handler) {
    // Each call adds a connection and does not replace an earlier handler.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [handler = std::move(handler)](int column) { handler(column); });
}

void SongListView::followRows(int row) {
    if (mirroring_) {
        return;
    }
    mirroring_ = true;
    const QModelIndex index = model_.index(row, 0);
    const auto flags =
        model_.rows().selected(row) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
    // The Rows flag widens the single cell at column 0 to its whole row.
    selectionModel()->select(index, flags | QItemSelectionModel::Rows);
    if (model_.rows().focused(row)) {
        // NoUpdate moves the current row without touching the selection set just above.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
    mirroring_ = false;
}

void SongListView::followView(const QItemSelection& selected, const QItemSelection& deselected) {
    if (mirroring_) {
        return;
    }
    // setSelected may report back through the selection follower; followRows then returns at once.
    mirroring_ = true;
    SongRows& rows = model_.rows();
    for (const auto& range : deselected) {
        // bottom() is the last row of the range, not one past it: 3 to 5 covers three rows.
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.setSelected(row, false);
        }
    }
    for (const auto& range : selected) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.setSelected(row, true);
        }
    }
    mirroring_ = false;
}

}  // namespace sonoxa::gui
