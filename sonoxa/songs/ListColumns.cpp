/*
 * Supplies the heading texts and widths for the song list and the URL list from two constant
 * tables. listColumns picks the table by list kind and hands out a view of static data, which
 * stays valid for the whole run; columnHeading then picks the language of one entry.
 */
#include "sonoxa/songs/ListColumns.h"

#include <array>

namespace sonoxa {

namespace {

// A row's place here is its column number in songcol, so both must change together: the ninth
// entry, "Title", belongs to kTitle = 8.
constexpr std::array<ListColumn, songcol::kCount> kSongColumns{{
    {"ID", "ID", 30},
    {"Name", "文件名", 100},
    {"Path", "路径", 60},
    {"Size", "大小", 100},
    {"Type", "类型", 80},
    {"Length", "长度", 100},
    {"Convert Status", "转换状态", 80},
    {"Bitrate", "位率", 100},
    {"Title", "标题", 80},
    {"Artist", "艺术家", 80},
    {"Album", "相册", 80},
    {"Genre", "风格", 100},
    {"Acquisition Time", "收集时间", 60},
    {"Copyright", "版权", 60},
    {"Comment", "注释", 80},
}};

constexpr std::array<ListColumn, urlcol::kCount> kUrlColumns{{
    {"ID", "ID", 30},
    {"Url", "Url", 100},
    {"Website Name", "站点名称", 80},
    {"Title", "标题", 80},
    {"Artist", "艺术家", 80},
    {"Album", "相册", 80},
    {"Genre", "风格", 80},
    {"Copyright", "版权", 60},
    {"Comment", "注释", 80},
}};

}  // namespace

std::span<const ListColumn> listColumns(ListKind kind) {
    if (kind == ListKind::Song) {
        return kSongColumns;
    }
    return kUrlColumns;
}

const char* columnHeading(const ListColumn& column, int language) {
    return language == 0 ? column.english : column.chinese;
}

}  // namespace sonoxa
