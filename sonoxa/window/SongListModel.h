#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "sonoxa/songs/SongRows.h"
#include "sonoxa/songs/SongRowsListener.h"

namespace sonoxa {

// One song list as a table for an item view: its rows and column texts, the headings in the
// window's language, every cell centred. The rows stay the truth; the model follows their
// changes. Qt's own sorting is not offered: the list sorts itself by its rules. GUI thread.
class SongListModel : public QAbstractTableModel, private SongRowsListener {
  public:
    // Throws std::logic_error when the rows already have a view: a second one would silence
    // the first.
    SongListModel(SongRows& rows, int language, QObject* parent = nullptr);
    ~SongListModel() override;
    SongListModel(const SongListModel&) = delete;
    SongListModel& operator=(const SongListModel&) = delete;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The width a column starts with, in pixels.
    int columnWidth(int column) const;
    // Headings follow the language commands.
    void setLanguage(int language);
    // The view mirrors the rows' selection through this: a row selected or deselected, and
    // every selected row again after a reset, which empties the view's own selection.
    void setSelectionFollower(std::function<void(int row)> follower) {
        selectionFollower_ = std::move(follower);
    }
    SongRows& rows() { return rows_; }

  private:
    void beforeRowsInserted(int first, int last) override;
    void afterRowsInserted() override;
    void beforeRowsRemoved(int first, int last) override;
    void afterRowsRemoved() override;
    void beforeReset() override;
    void afterReset() override;
    void textChanged(int row, int column) override;
    void columnChanged(int column) override;
    void selectionChanged(int row) override;

    SongRows& rows_;
    int language_;
    std::function<void(int)> selectionFollower_;
};

}  // namespace sonoxa
