/*
 * Sorts the shown song list by name, type or size: it copies the column's texts as keys, sorts a
 * list of row indices, then has SongRows move the rows in one reset. Other columns, a hidden song
 * list and a running batch leave the order alone.
 */
#include <algorithm>
#include <numeric>
#include <vector>

#include "sonoxa/songs/SongLists.h"
#include "sonoxa/songs/SongSortKeys.h"

namespace sonoxa {

void SongLists::SortSongList(int column, bool converting) {
    if (converting || !songListShown()) {
        return;
    }
    const bool bySize = column == songcol::kSize;
    if (!bySize && column != songcol::kName && column != songcol::kType) {
        return;
    }
    SongRows& list = songList_;
    std::vector<std::string> keys(static_cast<std::size_t>(list.rowCount()));
    for (int row = 0; row < list.rowCount(); ++row) {
        keys[static_cast<std::size_t>(row)] = list.text(row, column);
        // The comparison finds a row's key through its item parameter, so this must be set before
        // sorting.
        list.setItemParam(row, row);
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rows with equal keys keep their present order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const std::string& left = keys[static_cast<std::size_t>(list.itemParam(a))];
        const std::string& right = keys[static_cast<std::size_t>(list.itemParam(b))];
        return bySize ? sizeKey(left) < sizeKey(right) : textKeyLess(left, right);
    });
    list.reorder(order);
    list.renumber();
    // The parameters moved with their rows and are set back to the new positions.
    for (int row = 0; row < list.rowCount(); ++row) {
        list.setItemParam(row, row);
    }
}

}  // namespace sonoxa
