#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sonoxa/songs/AcuFile.h"
#include "sonoxa/songs/ListColumns.h"
#include "sonoxa/songs/SongRowsListener.h"

namespace sonoxa {

// A row's identity for as long as the program runs: never given to another row, whatever is
// added, removed or sorted meanwhile.
using RowId = std::uint64_t;

// What is known of a row's song beyond what the file system says.
enum class RowDetails {
    Unread,   // listed from its name, size and type alone (the command line's rows)
    Pending,  // its decoder's bit rate is being read off the GUI thread
    Read,     // its decoder opened it
};

// The rows of one list as column texts, the way the list control holds them: a song has no
// record of its own. Owned by the GUI thread; other threads reach it through that thread.
class SongRows {
  public:
    explicit SongRows(ListKind kind);

    // One listener (a view), or none; it must outlive its registration.
    void setListener(SongRowsListener* listener) { listener_ = listener; }
    SongRowsListener* listener() const { return listener_; }

    ListKind kind() const { return kind_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // Empty for a row or column out of range, like the control answers.
    const std::string& text(int row, int column) const;
    void setText(int row, int column, std::string text);
    // A text the user emptied on purpose: saving the list clears that field of the song's
    // tag, which an empty text otherwise keeps. It counts while the text stays empty.
    bool cleared(int row, int column) const;
    void setCleared(int row, int column, bool cleared);
    // Appends a row numbered after the others (column 0, 1-based) whose item parameter is
    // its index; returns the index.
    int appendRow();
    void deleteRow(int row);
    // The rows given, in ascending order; each run of neighbours goes at once.
    void deleteRows(const std::vector<int>& rows);
    void deleteAll();

    // 0 for a row out of range.
    RowId rowId(int row) const;
    RowDetails details(int row) const;
    void setDetails(int row, RowDetails details);

    int itemParam(int row) const;
    void setItemParam(int row, int value);
    // The last progress a batch reported for the row's song (0 before any); it moves with its
    // row, so a row added or sorted later never shows another song's.
    int progress(int row) const;
    void setProgress(int row, int value);
    // Why the last batch could not convert the row's song; empty when nothing failed.
    const std::string& reason(int row) const;
    void setReason(int row, std::string reason);
    bool selected(int row) const;
    bool focused(int row) const;
    void setSelected(int row, bool selected);
    // Selects and focuses the row; the focus leaves every other row.
    void selectAndFocus(int row);
    int firstSelected() const;

    // Folder + name in the song list, the URL in the URL list.
    std::string songPath(int row) const;
    // Whether a row's songPath is `path`, byte for byte.
    bool listsPath(std::string_view path) const;
    // Column 0 of every row becomes its 1-based position.
    void renumber();
    // Reorders the rows so that row i takes the row that was at order[i].
    void reorder(const std::vector<int>& order);

    // Songs of opened song-list files that could not be listed (a drive unplugged, the list
    // full): not shown, but written back after the rows when the list is saved, so a save never
    // loses them. Emptied with the rows by deleteAll().
    const std::vector<AcuEntry>& heldBack() const { return heldBack_; }
    // False when an entry of that name (and cue track) is held back already.
    bool holdBack(const AcuEntry& entry);

  private:
    struct Row {
        std::vector<std::string> columns;
        RowId id = 0;
        RowDetails details = RowDetails::Read;
        std::uint32_t clearedColumns = 0;  // bit n: column n
        int itemParam = 0;
        int progress = 0;
        std::string reason;
        bool selected = false;
        bool focused = false;
    };

    bool valid(int row) const { return row >= 0 && row < rowCount(); }
    template <typename Change>
    void resetting(Change change);

    ListKind kind_;
    int columnCount_;
    std::vector<Row> rows_;
    std::vector<AcuEntry> heldBack_;
    SongRowsListener* listener_ = nullptr;
};

}  // namespace sonoxa
