#include "sonoxa/songs/SongRows.h"

#include <atomic>
#include <iterator>
#include <utility>

namespace sonoxa {

namespace {
const std::string kNoText;
// Shared by every list, so no two rows of the program share an identity.
std::atomic<RowId> lastRowId{0};
}  // namespace

SongRows::SongRows(ListKind kind)
    : kind_(kind), columnCount_(static_cast<int>(listColumns(kind).size())) {}

// Wraps a change that may move or drop every row. The change runs with or without a listener.
template <typename Change>
void SongRows::resetting(Change change) {
    if (listener_ != nullptr) {
        listener_->beforeReset();
    }
    change();
    if (listener_ != nullptr) {
        listener_->afterReset();
    }
}

const std::string& SongRows::text(int row, int column) const {
    if (!valid(row) || column < 0 || column >= columnCount_) {
        return kNoText;
    }
    return rows_[static_cast<std::size_t>(row)].columns[static_cast<std::size_t>(column)];
}

void SongRows::setText(int row, int column, std::string text) {
    if (valid(row) && column >= 0 && column < columnCount_) {
        rows_[static_cast<std::size_t>(row)].columns[static_cast<std::size_t>(column)] =
            std::move(text);
        if (listener_ != nullptr) {
            listener_->textChanged(row, column);
        }
    }
}

bool SongRows::cleared(int row, int column) const {
    return valid(row) && column >= 0 && column < columnCount_ &&
           (rows_[static_cast<std::size_t>(row)].clearedColumns >> column & 1U) != 0 &&
           text(row, column).empty();
}

void SongRows::setCleared(int row, int column, bool cleared) {
    if (valid(row) && column >= 0 && column < columnCount_) {
        std::uint32_t& bits = rows_[static_cast<std::size_t>(row)].clearedColumns;
        bits = cleared ? bits | 1U << column : bits & ~(1U << column);
    }
}

int SongRows::appendRow() {
    Row row;
    row.columns.reserve(static_cast<std::size_t>(columnCount_));
    row.columns.push_back(std::to_string(rowCount() + 1));
    row.columns.resize(static_cast<std::size_t>(columnCount_));
    row.itemParam = rowCount();
    row.id = lastRowId.fetch_add(1, std::memory_order_relaxed) + 1;
    if (listener_ != nullptr) {
        listener_->beforeRowsInserted(rowCount(), rowCount());
    }
    rows_.push_back(std::move(row));
    if (listener_ != nullptr) {
        listener_->afterRowsInserted();
    }
    return rowCount() - 1;
}

void SongRows::deleteRow(int row) {
    if (valid(row)) {
        if (listener_ != nullptr) {
            listener_->beforeRowsRemoved(row, row);
        }
        // The rows below move up but keep their number text and item parameter until renumber() or
        // setItemParam() refreshes them.
        rows_.erase(rows_.begin() + row);
        if (listener_ != nullptr) {
            listener_->afterRowsRemoved();
        }
    }
}

void SongRows::deleteRows(const std::vector<int>& rows) {
    // From the last run back, so the rows before it keep their places.
    for (auto end = rows.rbegin(); end != rows.rend();) {
        auto first = end;
        while (std::next(first) != rows.rend() && *std::next(first) == *first - 1) {
            ++first;
        }
        const int from = *first;
        const int to = *end;
        if (valid(from) && valid(to)) {
            if (listener_ != nullptr) {
                listener_->beforeRowsRemoved(from, to);
            }
            rows_.erase(rows_.begin() + from, rows_.begin() + to + 1);
            if (listener_ != nullptr) {
                listener_->afterRowsRemoved();
            }
        }
        end = std::next(first);
    }
}

void SongRows::deleteAll() {
    resetting([this] { rows_.clear(); });
    heldBack_.clear();
}

bool SongRows::listsPath(std::string_view path) const {
    // Compared in place: a list of 10 001 songs is opened one song at a time.
    for (int row = 0; row < rowCount(); ++row) {
        if (kind_ == ListKind::Url) {
            if (text(row, urlcol::kUrl) == path) {
                return true;
            }
            continue;
        }
        const std::string& folder = text(row, songcol::kPath);
        const std::string& name = text(row, songcol::kName);
        // The length test comes first because folder and name could otherwise overlap: "/m/a.mp3"
        // starts with "/m/a" and ends with "a.mp3", yet the row's path would be "/m/aa.mp3".
        if (path.size() == folder.size() + name.size() && path.starts_with(folder) &&
            path.ends_with(name)) {
            return true;
        }
    }
    return false;
}

bool SongRows::holdBack(const AcuEntry& entry) {
    for (const auto& held : heldBack_) {
        if (held.name == entry.name && held.track == entry.track) {
            return false;
        }
    }
    heldBack_.push_back(entry);
    return true;
}

RowId SongRows::rowId(int row) const {
    return valid(row) ? rows_[static_cast<std::size_t>(row)].id : 0;
}

RowDetails SongRows::details(int row) const {
    return valid(row) ? rows_[static_cast<std::size_t>(row)].details : RowDetails::Read;
}

void SongRows::setDetails(int row, RowDetails details) {
    if (valid(row)) {
        rows_[static_cast<std::size_t>(row)].details = details;
    }
}

int SongRows::itemParam(int row) const {
    return valid(row) ? rows_[static_cast<std::size_t>(row)].itemParam : 0;
}

void SongRows::setItemParam(int row, int value) {
    if (valid(row)) {
        rows_[static_cast<std::size_t>(row)].itemParam = value;
    }
}

int SongRows::progress(int row) const {
    return valid(row) ? rows_[static_cast<std::size_t>(row)].progress : 0;
}

void SongRows::setProgress(int row, int value) {
    if (valid(row)) {
        rows_[static_cast<std::size_t>(row)].progress = value;
    }
}

const std::string& SongRows::reason(int row) const {
    static const std::string none;
    return valid(row) ? rows_[static_cast<std::size_t>(row)].reason : none;
}

void SongRows::setReason(int row, std::string reason) {
    if (valid(row)) {
        rows_[static_cast<std::size_t>(row)].reason = std::move(reason);
    }
}

bool SongRows::selected(int row) const {
    return valid(row) && rows_[static_cast<std::size_t>(row)].selected;
}

bool SongRows::focused(int row) const {
    return valid(row) && rows_[static_cast<std::size_t>(row)].focused;
}

void SongRows::setSelected(int row, bool selected) {
    // An unchanged selection is not reported, so the listener hears of real changes only.
    if (valid(row) && rows_[static_cast<std::size_t>(row)].selected != selected) {
        rows_[static_cast<std::size_t>(row)].selected = selected;
        if (listener_ != nullptr) {
            listener_->selectionChanged(row);
        }
    }
}

void SongRows::selectAndFocus(int row) {
    if (!valid(row)) {
        return;
    }
    // Focus is cleared everywhere first, which keeps at most one row focused. The other rows'
    // selection stays as it was.
    for (auto& each : rows_) {
        each.focused = false;
    }
    rows_[static_cast<std::size_t>(row)].focused = true;
    setSelected(row, true);
}

int SongRows::firstSelected() const {
    for (int row = 0; row < rowCount(); ++row) {
        if (rows_[static_cast<std::size_t>(row)].selected) {
            return row;
        }
    }
    return -1;
}

std::string SongRows::songPath(int row) const {
    if (kind_ == ListKind::Url) {
        return text(row, urlcol::kUrl);
    }
    return text(row, songcol::kPath) + text(row, songcol::kName);
}

void SongRows::renumber() {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Written straight into the rows rather than through setText(), so the listener gets one
        // column notice instead of one per row.
        rows_[row].columns[0] = std::to_string(row + 1);
    }
    if (listener_ != nullptr) {
        listener_->columnChanged(0);
    }
}

void SongRows::reorder(const std::vector<int>& order) {
    resetting([&] {
        std::vector<Row> sorted;
        sorted.reserve(rows_.size());
        // The order must name each row index exactly once: a repeated one would take a row already
        // moved from, and an omitted one would lose its row. Selection, focus and item parameter
        // travel with the row.
        for (int from : order) {
            sorted.push_back(std::move(rows_[static_cast<std::size_t>(from)]));
        }
        rows_ = std::move(sorted);
    });
}

}  // namespace sonoxa
