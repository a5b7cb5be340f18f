/*
 * Shows a SongRows list to Qt views without keeping a copy: each cell, count and heading is
 * fetched when the view asks. In the other direction the rows report their changes to this model
 * as their listener, and it turns those reports into Qt's signals. The before and after calls must
 * come in pairs around the actual change, since Qt views rely on that bracket to keep their
 * indexes right.
 */
#include "sonoxa/window/SongListModel.h"

#include <stdexcept>

#include "sonoxa/window/WindowTexts.h"

namespace sonoxa {

SongListModel::SongListModel(SongRows& rows, int language, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows), language_(language) {
    // Checked before registering, so a refused second model leaves the first one's registration
    // untouched.
    if (rows_.listener() != nullptr) {
        throw std::logic_error("a song list has one view");
    }
    rows_.setListener(this);
}

SongListModel::~SongListModel() {
    if (rows_.listener() == this) {
        rows_.setListener(nullptr);
    }
}

int SongListModel::rowCount(const QModelIndex& parent) const {
    // Qt asks the same question about each cell; a flat table has no rows beneath a cell, so only
    // the invalid root index gets the real count.
    return parent.isValid() ? 0 : rows_.rowCount();
}

int SongListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(listColumns(rows_.kind()).size());
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(rows_.text(index.row(), index.column()));
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    // A failed song says why where its status shows.
    if (role == Qt::ToolTipRole && rows_.kind() == ListKind::Song &&
        index.column() == songcol::kStatus && !rows_.reason(index.row()).empty()) {
        return QString::fromStdString(rows_.reason(index.row()));
    }
    // An empty value leaves other roles, such as font and colour, to the view's defaults.
    return {};
}

QVariant SongListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const auto columns = listColumns(rows_.kind());
    // The section is checked here because it indexes the column table below.
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns.size())) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(catalogueText(
            language_, kColumnsContext, columns[static_cast<std::size_t>(section)].heading));
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return {};
}

int SongListModel::columnWidth(int column) const {
    const auto columns = listColumns(rows_.kind());
    return column >= 0 && column < static_cast<int>(columns.size())
               ? columns[static_cast<std::size_t>(column)].width
               : 0;
}

void SongListModel::setLanguage(int language) {
    language_ = language;
    // Headings are looked up by language at each request, so announcing the change is enough. The
    // range includes its last section: 8 columns are announced as 0 to 7.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void SongListModel::beforeRowsInserted(int first, int last) {
    // The empty index is the table's root, and both ends are included: 3 rows appended to a list
    // of 10 are 10 to 12.
    beginInsertRows({}, first, last);
}

void SongListModel::afterRowsInserted() {
    endInsertRows();
}

void SongListModel::beforeRowsRemoved(int first, int last) {
    beginRemoveRows({}, first, last);
}

void SongListModel::afterRowsRemoved() {
    endRemoveRows();
}

void SongListModel::beforeReset() {
    beginResetModel();
}

void SongListModel::afterReset() {
    endResetModel();
    // Only after endResetModel(), since the view clears its selection on that signal and would
    // lose rows selected earlier.
    if (selectionFollower_) {
        for (int row = 0; row < rows_.rowCount(); ++row) {
            if (rows_.selected(row)) {
                selectionFollower_(row);
            }
        }
    }
}

void SongListModel::textChanged(int row, int column) {
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void SongListModel::columnChanged(int column) {
    // An empty list has no cells to name; its last row would be -1, which makes an invalid index.
    if (rowCount() > 0) {
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
    }
}

void SongListModel::selectionChanged(int row) {
    if (selectionFollower_) {
        // Guarded because calling an empty std::function throws, and the model may have no
        // follower yet.
        selectionFollower_(row);
    }
}

}  // namespace sonoxa
