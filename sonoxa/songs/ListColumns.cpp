/*
 * Holds the headings and widths of both lists as constant tables that listColumns hands out as
 * views.
 */
#include "sonoxa/songs/ListColumns.h"

#include <array>

namespace sonoxa {

namespace {

// A column's number is its index here, so the rows must keep the order of the songcol constants.
constexpr std::array<ListColumn, songcol::kCount> kSongColumns{{
    {"ID", 30},
    {"Name", 100},
    {"Path", 60},
    {"Size", 100},
    {"Type", 80},
    {"Length", 100},
    {"Convert Status", 80},
    {"Bitrate", 100},
    {"Title", 80},
    {"Artist", 80},
    {"Album", 80},
    {"Genre", 100},
    {"Acquisition Time", 60},
    {"Copyright", 60},
    {"Comment", 80},
}};

// In the order of the urlcol constants.
constexpr std::array<ListColumn, urlcol::kCount> kUrlColumns{{
    {"ID", 30},
    {"Url", 100},
    {"Website Name", 80},
    {"Title", 80},
    {"Artist", 80},
    {"Album", 80},
    {"Genre", 80},
    {"Copyright", 60},
    {"Comment", 80},
}};

}  // namespace

// The span points into static tables and stays valid for the whole run.
std::span<const ListColumn> listColumns(ListKind kind) {
    if (kind == ListKind::Song) {
        return kSongColumns;
    }
    return kUrlColumns;
}

}  // namespace sonoxa
