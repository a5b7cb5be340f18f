#pragma once

#include <QTableView>
#include <functional>

#include "sonoxa/window/SongListModel.h"

namespace sonoxa::gui {

// One song list shown as a report: grid, whole rows selected, several at once, the columns
// at their widths and centred. Its selection and the rows' are kept the same both ways.
// Headings are clicked for the list's own sort. GUI thread.
class SongListView : public QTableView {
  public:
    SongListView(SongRows& rows, int language, QWidget* parent);

    void relabel(int language);
    // A heading was clicked.
    void setColumnClickHandler(std::function<void(int column)> handler);

  private:
    // The status column wide enough for its heading in the shown language.
    void fitStatusHeading();
    void followRows(int row);
    void followView(const QItemSelection& selected, const QItemSelection& deselected);

    SongListModel model_;
    bool mirroring_ = false;  // a change being copied to the other side
};

}  // namespace sonoxa::gui
