#pragma once

namespace sonoxa {

// Told of every change of what a view of a SongRows shows (texts, rows, their order, the
// selection; not the focus or item parameters), so it can follow: each change of the rows'
// number or order comes as a before and after pair, as item views need it. Called on the rows'
// thread.
class SongRowsListener {
  public:
    virtual ~SongRowsListener() = default;

    virtual void beforeRowsInserted(int first, int last) = 0;
    virtual void afterRowsInserted() = 0;
    virtual void beforeRowsRemoved(int first, int last) = 0;
    virtual void afterRowsRemoved() = 0;
    // Every row may have moved or gone: sorting, clearing.
    virtual void beforeReset() = 0;
    virtual void afterReset() = 0;
    virtual void textChanged(int row, int column) = 0;
    // The column's text changed in every row.
    virtual void columnChanged(int column) = 0;
    virtual void selectionChanged(int row) = 0;
};

}  // namespace sonoxa
