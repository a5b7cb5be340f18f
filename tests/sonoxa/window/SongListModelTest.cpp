/*
 * Checks that a SongListModel passes on what happens to its SongRows: cell texts, headings,
 * widths, selection and the matching Qt signals. Each test makes the rows first and the model over
 * them, changes the rows directly, then reads the result through the model, a signal spy or the
 * selection follower. The model is the rows' single listener from its construction to its
 * destruction, so the rows must live longer than the model.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sonoxa/window/SongListModel.h"

namespace {

using sonoxa::ListKind;
using sonoxa::SongListModel;
using sonoxa::SongRows;
namespace songcol = sonoxa::songcol;

// Reads by way of the model's index and display role, as a view would, not from the rows.
QString cell(const SongListModel& model, int row, int column) {
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

TEST(SongListModel, FollowsEveryChangeOfTheRows) {
    SongRows rows(ListKind::Song);
    SongListModel model(rows, 0);
    // Qt's tester checks the model's consistency at each signal. In Fatal mode a breach ends the
    // whole test program, not just this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies must exist before the first change, and their counts add up until cleared.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Each pass makes one rowsInserted from appendRow and one dataChanged from setText, hence
    // three of each.
    for (int i = 0; i < 3; ++i) {
        rows.setText(rows.appendRow(), songcol::kName, "song" + std::to_string(i) + ".mp3");
    }
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(cell(model, 2, songcol::kName), QStringLiteral("song2.mp3"));
    EXPECT_EQ(changed.last().at(0).toModelIndex(), model.index(2, songcol::kName));

    rows.deleteRow(0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(cell(model, 0, songcol::kName), QStringLiteral("song1.mp3"));
    // Drops the signals of the steps above, so that the count below belongs to renumber alone.
    changed.clear();
    rows.renumber();
    EXPECT_EQ(cell(model, 0, songcol::kId), QStringLiteral("1"));
    ASSERT_EQ(changed.count(), 1);
    // Arguments 0 and 1 of dataChanged are the top left and bottom right cells: one signal spans
    // the ID cells of both remaining rows.
    EXPECT_EQ(changed.last().at(0).toModelIndex(), model.index(0, songcol::kId));
    EXPECT_EQ(changed.last().at(1).toModelIndex(), model.index(1, songcol::kId));
    // Swaps the two rows, so song2 comes first. The model reports a new order as a reset, not as
    // moves.
    rows.reorder({1, 0});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(cell(model, 0, songcol::kName), QStringLiteral("song2.mp3"));
    // Clearing the list also arrives as a reset, which makes the second one.
    rows.deleteAll();
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(model.rowCount(), 0);
}

// Collects the headings in column order as UTF-8, so a whole row of them compares with a table
// entry at once.
std::vector<std::string> headings(const SongListModel& model) {
    std::vector<std::string> texts;
    for (int column = 0; column < model.columnCount(); ++column) {
        texts.push_back(
            model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    }
    return texts;
}

TEST(SongListModel, EveryHeadingInBothLanguagesAndEveryWidth) {
    const struct {
        ListKind kind;
        std::vector<std::string> english;
        std::vector<std::string> chinese;
        std::vector<int> widths;
    } lists[] = {
        {ListKind::Song,
         {"ID", "Name", "Path", "Size", "Type", "Length", "Convert Status", "Bitrate", "Title",
          "Artist", "Album", "Genre", "Acquisition Time", "Copyright", "Comment"},
         {"ID", "文件名", "路径", "大小", "类型", "长度", "转换状态", "位率", "标题", "艺术家",
          "相册", "风格", "收集时间", "版权", "注释"},
         {30, 100, 60, 100, 80, 100, 80, 100, 80, 80, 80, 100, 60, 60, 80}},
        {ListKind::Url,
         {"ID", "Url", "Website Name", "Title", "Artist", "Album", "Genre", "Copyright", "Comment"},
         {"ID", "Url", "站点名称", "标题", "艺术家", "相册", "风格", "版权", "注释"},
         {30, 100, 80, 80, 80, 80, 80, 60, 80}},
    };
    for (const auto& list : lists) {
        SongRows rows(list.kind);
        SongListModel model(rows, 0);
        EXPECT_EQ(headings(model), list.english);
        std::vector<int> widths;
        for (int column = 0; column < model.columnCount(); ++column) {
            widths.push_back(model.columnWidth(column));
        }
        EXPECT_EQ(widths, list.widths);
        // Any language but English heads the lists in Chinese.
        for (const int language : {1, 2}) {
            // Set on the same model both times, so the second pass also shows that going from 1 to
            // 2 keeps the Chinese headings.
            model.setLanguage(language);
            EXPECT_EQ(headings(model), list.chinese) << language;
        }
    }
}

TEST(SongListModel, HeadingsInTheLanguageCentredCellsAndTheSelectionFollowed) {
    SongRows rows(ListKind::Url);
    SongListModel model(rows, 0);
    EXPECT_EQ(model.columnCount(), sonoxa::urlcol::kCount);
    // This spy hides the helper function headings for the rest of the test.
    QSignalSpy headings(&model, &QAbstractItemModel::headerDataChanged);
    model.setLanguage(1);
    // One change of language sends one signal, not one for each column.
    EXPECT_EQ(headings.count(), 1);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("站点名称"));

    const int row = rows.appendRow();
    EXPECT_EQ(model.data(model.index(row, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
    std::vector<int> followed;
    model.setSelectionFollower([&](int r) { followed.push_back(r); });
    rows.setSelected(row, true);
    rows.setSelected(row, true);  // no change, no word
    rows.setSelected(row, false);
    // The follower is told the row, not the new state: selecting and deselecting each add the same
    // number.
    EXPECT_EQ(followed, (std::vector<int>{row, row}));
}

// A reset empties the view's selection; the rows' own comes back through the follower.
TEST(SongListModel, TheSelectionIsGivenBackAfterTheRowsAreSorted) {
    SongRows rows(ListKind::Song);
    SongListModel model(rows, 0);
    for (int i = 0; i < 3; ++i) {
        rows.appendRow();
    }
    // Selected before the follower is set, so followed holds only what the reorder brings.
    rows.setSelected(0, true);
    std::vector<int> followed;
    model.setSelectionFollower([&](int r) { followed.push_back(r); });
    rows.reorder({2, 1, 0});
    // The order {2, 1, 0} takes the selected row 0 to the last place, and the follower hears its
    // new number, 2.
    EXPECT_EQ(followed, std::vector<int>{2});
}

TEST(SongListModel, AListHasOneViewAndOutlivesIt) {
    SongRows rows(ListKind::Song);
    {
        SongListModel first(rows, 0);
        QSignalSpy inserted(&first, &QAbstractItemModel::rowsInserted);
        // A second model on the same rows is refused with an exception instead of taking the first
        // one's place.
        EXPECT_THROW(SongListModel(rows, 0), std::logic_error);
        rows.appendRow();  // the refused second view did not silence the first
        EXPECT_EQ(inserted.count(), 1);
    }
    // The model's end must clear the pointer, or the next change of the rows would call a
    // destroyed object.
    EXPECT_EQ(rows.listener(), nullptr);
}

TEST(SongListModel, RowsOutliveTheirModel) {
    SongRows rows(ListKind::Song);
    {
        const SongListModel model(rows, 0);
        rows.appendRow();
    }
    rows.appendRow();  // no listener is left to call
    // Both rows count, the one added under the model and the one added after it.
    EXPECT_EQ(rows.rowCount(), 2);
}

}  // namespace
