/*
 * Drives a real SkinnedWindow through Qt events and reads the outcome from its logic, song rows,
 * views, painted pixels and accessibility tree. The fixture gives the window a scripted player, a
 * mixer held in memory and an answerer that records message boxes, so outcomes can be read back
 * from those objects. Commands and drops may finish from the event loop, so the usual order is to
 * send the input, call settle() and then check. Modal dialogs block the command that opens them,
 * so those tests first queue a zero timer, whose callback fills in and closes the dialog from
 * inside its own event loop.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/abi/CommandIds.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/widgets/DialogUnits.h"
#include "sonoxa/gui/AddUrlDialog.h"
#include "sonoxa/gui/OptionsDialog.h"
#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/gui/SongListView.h"
#include "sonoxa/gui/SongPropertyDialog.h"
#include "sonoxa/gui/WindowMenus.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinInput.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/sonoxa/window/MemoryMixer.h"
#include "tests/sonoxa/window/ScriptedPlayer.h"
#include "tests/support/ConverterSandbox.h"
#include "tests/support/MediaFixtures.h"

namespace {

namespace fs = std::filesystem;
namespace cmd = sonoxa::cmd;
using sonoxa::gui::SkinnedWindow;

// GoogleTest builds a new object of this class for each test, so the window, the folders, the
// player's record and the recorded boxes carry nothing over from one test to the next.
class SkinnedWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto player = std::make_unique<sonoxatest::ScriptedPlayer>();
        // The raw pointer is taken before ownership moves into the window below. It stays valid
        // only as long as the window keeps the player, so tests may use player_ until window_ is
        // reset.
        player_ = player.get();
        window_ = std::make_unique<SkinnedWindow>(
            dir_.folders(), sonoxa::StartupLanguage{},
            sonoxa::WindowSeamSet{std::move(player), std::make_unique<sonoxatest::MemoryMixer>()});
        // Installed before create(), so a box raised while the window is being set up would be
        // answered and recorded too. Yes/No boxes get Yes and all others get Ok; a test that cares
        // which boxes came up reads boxes_ afterwards.
        window_->setAnswerer([this](const sonoxa::MessageBoxRequest& box) {
            boxes_.push_back(box);
            return box.buttons == sonoxa::MessageBoxRequest::Buttons::YesNo ? sonoxa::BoxAnswer::Yes
                                                                            : sonoxa::BoxAnswer::Ok;
        });
        window_->create({});
        window_->show();
        // Tests grab pixels and map points to the screen, which needs a window that is really up.
        // A fatal failure here makes GoogleTest skip the test body and go on to TearDown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        // Menus left open by a test are closed while the window that owns their commands still
        // exists. The list of top-level widgets is a copy, so closing a menu does not disturb the
        // loop.
        for (QWidget* popup : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu*>(popup) != nullptr) {
                popup->close();
            }
        }
        // Reset here and not left to the destructor: boxes_ is declared after window_ and so would
        // be destroyed first, while the answerer held by the window still refers to it. From here
        // on player_ must not be used.
        window_.reset();
    }

    std::string makeWav(const std::string& name, int frames) { return dir_.makeWav(name, frames); }
    // Lets posted commands and paints run.
    static void settle() {
        // Handling one event can post another, such as a click that posts a command that then asks
        // for a paint, so a few rounds are run. This does not wait for time to pass; work that
        // takes longer needs qWaitFor, as the bit rate test does.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
    sonoxa::Skin& skin() { return *window_->logic().skin(); }
    // Returns a reference into the skin's own records, so it holds only while that skin is loaded.
    // An unknown command throws, which fails the test with the number in the message.
    const sonoxa::SkinButton& button(int command) {
        for (const auto& b : skin().buttons().records()) {
            if (b.command == command) {
                return b;
            }
        }
        throw std::runtime_error("no button " + std::to_string(command));
    }
    // Searches all descendants and returns the first whose text matches exactly, or null. The text
    // is compared raw, so a label's mnemonic mark counts ("&Year:"), and for a QLineEdit it is the
    // current content, which stops matching once the field is edited.
    template <typename Widget>
    static Widget* findChildWithText(QWidget& parent, const char* text) {
        for (auto* child : parent.findChildren<Widget*>()) {
            if (child->text() == QString::fromUtf8(text)) {
                return child;
            }
        }
        return nullptr;
    }
    // A point inside the button's own shape.
    QPoint inside(int command) {
        // Scans row by row for the first point whose neighbours two pixels up-left and down-right
        // are also in the region, which keeps clear of a ragged edge. A plain rectangle starting
        // at (0, 0) gives (2, 2). If the shape is too thin for that, the centre of its box is
        // used, which need not lie in the shape.
        const QRegion& region = button(command).region;
        const QRect box = region.boundingRect();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (region.contains(QPoint(x, y)) && region.contains(QPoint(x + 2, y + 2)) &&
                    region.contains(QPoint(x - 2, y - 2))) {
                    return {x, y};
                }
            }
        }
        return box.center();
    }
    // grab() paints the window afresh into a pixmap, so other windows lying over it do not matter.
    // The point is used directly as an image pixel, which matches window coordinates at a device
    // ratio of 1.
    QRgb screenPixel(QPoint at) { return window_->grab().toImage().pixel(at); }
    // Popups are top-level widgets, so they are looked for there and not among the window's
    // children. The first visible one is returned, so a test closes its menu before it expects
    // another or expects none.
    QMenu* shownMenu() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible()) {
                return menu;
            }
        }
        return nullptr;
    }
    sonoxa::SongRows& songs() { return window_->logic().lists().songList(); }
    // Sends the enter and the drop straight to the given widget, without a platform drag. Both
    // events point at the local QMimeData, which is fine because sendEvent returns only after they
    // are handled. The order of the files is kept in the list of URLs.
    void drop(const std::vector<std::string>& files, QWidget* onto, QPoint at) {
        QMimeData data;
        QList<QUrl> urls;
        for (const auto& file : files) {
            urls << QUrl::fromLocalFile(QString::fromStdString(file));
        }
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto, &dropped);
        settle();  // the songs are added from the event loop
    }

    // Declared first, so it is built before the window that is given its folders and destroyed
    // after it.
    testsupport::ConverterSandbox dir_;
    std::unique_ptr<SkinnedWindow> window_;
    sonoxatest::ScriptedPlayer* player_ = nullptr;
    // Copies of the requests in the order they were raised; back() is the latest box, and an empty
    // vector means that nothing was asked.
    std::vector<sonoxa::MessageBoxRequest> boxes_;
};

TEST_F(SkinnedWindowTest, TheWindowIsTheSkinFramelessShapedAndPaintedPixelForPixel) {
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window_->size(), QSize(skin().width(), skin().height()));
    EXPECT_EQ(window_->mask(), skin().windowRegion());
    const QImage shown = window_->grab().toImage();
    const QRect listBox = window_->listView(0)->geometry();
    int compared = 0;
    // Every seventh pixel in both directions is enough to notice a wrong or shifted picture
    // without comparing them all. Points in the list are left out because a child widget paints
    // there, and points outside the region because the window has no picture there.
    for (int y = 0; y < skin().height(); y += 7) {
        for (int x = 0; x < skin().width(); x += 7) {
            if (listBox.contains(x, y) || !skin().windowRegion().contains(QPoint(x, y))) {
                continue;
            }
            ASSERT_EQ(shown.pixel(x, y), skin().surface().pixel(x, y)) << x << "," << y;
            ++compared;
        }
    }
    // Guards the loop itself: if the list or the region made it skip nearly everything, the
    // comparison would pass without having checked much.
    EXPECT_GT(compared, 100);
}

TEST_F(SkinnedWindowTest, AtDeviceRatioTwoEachSkinPixelFillsTwoByTwo) {
    // The image has twice the window's size and a ratio of 2, so the window paints in its own
    // coordinates and each unit covers two by two image pixels.
    QImage shown(window_->size() * 2, QImage::Format_RGB32);
    shown.setDevicePixelRatio(2);
    window_->render(&shown);
    const QRect listBox = window_->listView(0)->geometry();
    int compared = 0;
    for (int y = 1; y < skin().height(); y += 11) {
        for (int x = 1; x < skin().width(); x += 11) {
            if (listBox.contains(x, y)) {
                continue;
            }
            const QRgb pixel = skin().surface().pixel(x, y);
            // Two opposite corners of each block are compared. Skin pixel (1, 12) must show at (2,
            // 24) and at (3, 25); smooth scaling would mix in neighbours and one of the two would
            // differ.
            for (const QPoint corner : {QPoint(0, 0), QPoint(1, 1)}) {
                ASSERT_EQ(shown.pixel(2 * x + corner.x(), 2 * y + corner.y()), pixel)
                    << x << "," << y;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

TEST_F(SkinnedWindowTest, ButtonsLightUnderTheMouseGoDownWhenPressedAndPostOnlyOnRelease) {
    const QPoint at = inside(cmd::kAddFiles);
    const QRgb resting = screenPixel(at);
    QTest::mouseMove(window_.get(), at);
    settle();
    EXPECT_EQ(screenPixel(at), skin().mainFace().over.pixel(at));
    // Shows that the lit picture differs from the resting one at this very point; otherwise the
    // check above could pass on a button that never changed.
    EXPECT_NE(screenPixel(at), resting);
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(screenPixel(at), skin().mainFace().back.pixel(at));
    // Moved off and released: nothing happens.
    const QPoint away(2, skin().height() / 2);
    // The button is still held when the mouse leaves it, so this is a cancelled press. The missing
    // menu shows that neither the press nor a release elsewhere posts the command.
    QTest::mouseMove(window_.get(), away);
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, away);
    settle();
    EXPECT_EQ(shownMenu(), nullptr);
    // Pressed and released on it: its popup.
    QTest::mouseMove(window_.get(), at);
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, at);
    settle();
    QMenu* menu = shownMenu();
    ASSERT_NE(menu, nullptr);
    // Compared by address, so it must be the window's own Add files popup and not just some menu
    // that happens to be open.
    EXPECT_EQ(menu, &window_->menus().popup(sonoxa::Popup::AddFiles));
}

TEST_F(SkinnedWindowTest, GrayButtonsShowTheirGrayLookAndBeepInsteadOfActing) {
    // Play without songs is disabled.
    const QPoint at = inside(cmd::kPlayPause);
    EXPECT_EQ(screenPixel(at), skin().mainFace().gray.pixel(at));
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_FALSE(window_->logic().flags().playing.load());
    // The gray picture must survive the click, so a disabled button takes on neither the lit nor
    // the pressed look.
    EXPECT_EQ(screenPixel(at), skin().mainFace().gray.pixel(at));
}

TEST_F(SkinnedWindowTest, DropsAddLocalFilesInOrderAnywhereOnTheWindowListIncluded) {
    // Made and dropped as b before a, so a list that sorted what it receives would show up in the
    // checks on rows 0 and 1.
    const std::string b = makeWav("b.wav", 800);
    const std::string a = makeWav("a.wav", 400);
    drop({b, a}, window_.get(), QPoint(5, 5));
    ASSERT_EQ(songs().rowCount(), 2);
    EXPECT_EQ(songs().songPath(0), b);
    EXPECT_EQ(songs().songPath(1), a);
    // Onto the list's own area: the window takes it too.
    const std::string c = makeWav("c.wav", 200);
    drop({c}, window_.get(), window_->listView(0)->geometry().center());
    EXPECT_EQ(songs().rowCount(), 3);
    // The view's model must count the same three songs as the rows do, so the view has followed a
    // change made beneath it.
    EXPECT_EQ(window_->listView(0)->model()->rowCount(), 3);
}

TEST_F(SkinnedWindowTest, ADropIsListedAtOnceAndItsBitRatesFollowInTheView) {
    // Songs named in reverse, and noise named like a song among them.
    std::vector<std::string> files;
    // Counts down from 59 to 0, giving song159.wav first and song100.wav last. Starting at 100
    // keeps each number at three digits, so sorting by text gives the same order as sorting by
    // number.
    for (int i = 60; i-- > 0;) {
        files.push_back(makeWav("song" + std::to_string(100 + i) + ".wav", 400));
    }
    std::vector<std::uint8_t> noise(5000);
    // The bytes come from a formula and not from a random source, so each run offers the decoders
    // the same content and a failure can be repeated.
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<std::uint8_t>((i * 2654435761U) >> 13);
    }
    const auto noisy = fs::path(files.front()).parent_path() / "noise.mp3";
    testsupport::writeFileBytes(noisy, noise);
    // Put at index 30, between the songs, so that its later removal has to close a gap in the
    // middle of the list and not merely drop an end row.
    files.insert(files.begin() + 30, noisy.string());

    // One slice, so no event loop turns before the rows are looked at.
    window_->logic().setAddSlice(std::chrono::hours(1));
    window_->logic().OnDrop(files);
    // Called directly and not through settle(): turning the event loop could already deliver bit
    // rates, and the count of 61 below is about the state before that.
    window_->logic().runQueuedAdds();
    // Everything is listed from the file system alone, the noise too, and sorted while the
    // decoders are still read.
    QAbstractItemModel& model = *window_->listView(0)->model();
    ASSERT_EQ(model.rowCount(), 61);
    // Sorting now moves rows whose bit rates are still outstanding, so each result has to find its
    // song again and cannot rely on the row number it started with.
    window_->logic().OnColumnClick(sonoxa::songcol::kName);
    const auto cell = [&](int row, int column) {
        return model.data(model.index(row, column)).toString().toStdString();
    };
    // Done when no bit rate cell is blank and the noise row is gone, which brings 61 rows down to
    // 60. The count is needed as well, because the loop alone would also accept an empty list.
    const auto allRead = [&] {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (cell(row, sonoxa::songcol::kBitrate).empty()) {
                return false;
            }
        }
        return model.rowCount() == 60;
    };
    // qWaitFor keeps turning the event loop until the condition holds, which lets results arrive,
    // and gives up after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor(allRead, 30000));
    for (int row = 0; row < 60; ++row) {
        EXPECT_EQ(cell(row, sonoxa::songcol::kName), "song" + std::to_string(100 + row) + ".wav");
        EXPECT_EQ(cell(row, sonoxa::songcol::kBitrate), "128 kbps") << row;
        // The Id column counts from 1 in the order shown, without a hole for the removed file: row
        // 0 is song100.wav with Id 1, row 59 is song159.wav with Id 60.
        EXPECT_EQ(cell(row, sonoxa::songcol::kId), std::to_string(row + 1));
    }
    // The undecodable file disappears without a message box.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(SkinnedWindowTest, SelectionIsTheSameInTheViewAndInTheRows) {
    drop({makeWav("a.wav", 100), makeWav("b.wav", 100), makeWav("c.wav", 100)}, window_.get(),
         {5, 5});
    sonoxa::gui::SongListView& view = *window_->listView(0);
    // The selection is changed once from each side, first in the view and then in the rows, and
    // read on the other side each time, because the link has to work both ways.
    view.selectRow(1);
    EXPECT_TRUE(songs().selected(1));
    EXPECT_FALSE(songs().selected(0));
    songs().selectAndFocus(2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));
    EXPECT_EQ(view.currentIndex().row(), 2);
    // A click on the Size heading sorts the rows; the selected song stays selected in the view.
    songs().setText(0, sonoxa::songcol::kSize, "5 KB");
    // Emitting the header's signal takes the place of a mouse click on the heading. The 5 KB just
    // given to a is larger than the other two files' sizes, so the order goes from a, b, c to b,
    // c, a.
    emit view.horizontalHeader()->sectionClicked(sonoxa::songcol::kSize);
    ASSERT_EQ(fs::path(songs().songPath(2)).filename(), "a.wav");
    ASSERT_EQ(fs::path(songs().songPath(1)).filename(), "c.wav");
    // b and c were selected; a, which moved to the end, was not.
    for (int row = 0; row < 3; ++row) {
        // Rows 0 and 1 now hold b and c. A selection kept by row number would still mark rows 1
        // and 2, so this shows that it travels with the songs, in the view and in the rows alike.
        EXPECT_EQ(view.selectionModel()->isRowSelected(row, {}), row < 2) << row;
        EXPECT_EQ(songs().selected(row), row < 2) << row;
    }
}

TEST_F(SkinnedWindowTest, RightClickOnTheListShowsItsMenuWithTheRulesStates) {
    sonoxa::gui::SongListView& view = *window_->listView(0);
    const QPoint point = view.viewport()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, view.viewport()->mapToGlobal(point));
    // Sent to the viewport because a scrolling view receives the events for its contents there;
    // the point is therefore in viewport coordinates too.
    QApplication::sendEvent(view.viewport(), &click);
    settle();
    QMenu* menu = shownMenu();
    ASSERT_EQ(menu, &window_->menus().popup(sonoxa::Popup::RightClick));
    for (QAction* action : menu->actions()) {
        // An action carries its command number as data. The submenu below is recognised by its
        // label instead, so that check relies on the English texts.
        if (action->data().toInt() == cmd::kClearList) {
            EXPECT_FALSE(action->isEnabled());
        }
        if (action->menu() != nullptr && action->text() == QStringLiteral("More formats")) {
            EXPECT_FALSE(action->isEnabled());  // nothing listed to convert
        }
    }
    menu->close();
    // Off the list: no menu; nor the keyboard's key while the list does not have the keyboard.
    QContextMenuEvent off(QContextMenuEvent::Mouse, QPoint(2, 2),
                          window_->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(window_.get(), &off);
    // Takes the focus off the list, so that the keyboard event sent next reaches a list that is
    // not focused and must be ignored.
    window_->setFocus();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, point, view.viewport()->mapToGlobal(point));
    QApplication::sendEvent(view.viewport(), &key);
    settle();
    EXPECT_EQ(shownMenu(), nullptr);

    // The key on the focused list: the menu for its selection, at the current row.
    drop({makeWav("a.wav", 100), makeWav("b.wav", 100)}, window_.get(), {5, 5});
    songs().selectAndFocus(1);
    view.setFocus();
    // Focus may arrive only after the event loop has turned, and the keyboard event would be
    // ignored without it, so the test waits before sending it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    QApplication::sendEvent(view.viewport(), &key);
    settle();
    menu = shownMenu();
    ASSERT_EQ(menu, &window_->menus().popup(sonoxa::Popup::RightClick));
    const QRect row = view.visualRect(view.model()->index(1, 0));
    // The reused key event carries the viewport's centre as its point, yet the menu must open at
    // the centre of row 1, so the current row decides and not the event's position.
    EXPECT_EQ(menu->pos(), view.viewport()->mapToGlobal(row.center()));
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == cmd::kDeleteSelected) {
            EXPECT_TRUE(action->isEnabled());
        }
        if (action->menu() != nullptr && action->text() == QStringLiteral("More formats")) {
            EXPECT_TRUE(action->isEnabled());
            for (QAction* entry : action->menu()->actions()) {
                EXPECT_TRUE(entry->isEnabled()) << entry->data().toInt();
            }
        }
    }
    menu->close();
}

TEST_F(SkinnedWindowTest, DoubleClickPlaysARowAndDeleteRemovesTheSelectedOnes) {
    drop({makeWav("a.wav", 100), makeWav("b.wav", 100), makeWav("c.wav", 100)}, window_.get(),
         {5, 5});
    sonoxa::gui::SongListView& view = *window_->listView(0);
    const QRect second = view.visualRect(view.model()->index(1, sonoxa::songcol::kName));
    // The double click also leaves row 1 selected, which the deletion further down builds on.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, second.center());
    settle();
    ASSERT_EQ(player_->played.size(), 1U);
    EXPECT_EQ(player_->played.back(), songs().songPath(1));
    EXPECT_TRUE(window_->logic().flags().playing.load());

    view.setFocus();
    // Adds c to the selection that already holds b, so Delete has two rows to remove and only a is
    // left.
    songs().setSelected(2, true);
    QTest::keyClick(&view, Qt::Key_Delete);
    settle();
    ASSERT_EQ(songs().rowCount(), 1);
    EXPECT_EQ(fs::path(songs().songPath(0)).filename(), "a.wav");
    // Ctrl+Delete stays the mute.
    QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
    settle();
    EXPECT_EQ(songs().rowCount(), 1);
    // The row count alone would also fit a key that did nothing; the sound flag shows that the
    // command ran.
    EXPECT_FALSE(window_->logic().flags().soundOn.load());
}

// How a batch went is seen without scrolling a default window: the status follows the name,
// its heading whole, in either language.
TEST_F(SkinnedWindowTest, TheConvertStatusColumnIsInViewWithItsHeadingWhole) {
    sonoxa::gui::SongListView& view = *window_->listView(0);
    // The headings differ in width between the languages, so both are tried; 40013 switches to
    // English and 40012 to Chinese.
    for (const int language : {40013, 40012}) {
        window_->logic().OnCommand(language);
        settle();
        const QHeaderView& header = *view.horizontalHeader();
        const int status = sonoxa::songcol::kStatus;
        // The right edge in viewport coordinates: a section at 200 that is 90 wide ends at 290 and
        // must fit within the viewport's width. The left edge is checked separately, since it
        // turns negative when scrolled out.
        const int right = header.sectionViewportPosition(status) + header.sectionSize(status);
        EXPECT_GE(header.sectionViewportPosition(status), 0) << language;
        EXPECT_LE(right, view.viewport()->width()) << language;
        EXPECT_GE(header.sectionSize(status), header.sectionSizeHint(status)) << language;
    }
}

// Qt's own dialogs follow the language commands as the window's texts do.
TEST_F(SkinnedWindowTest, QtsOwnDialogsSpeakTheInterfacesLanguage) {
    // Chinese comes twice, before and after English, so the switch back is tested as well as the
    // first switch.
    const struct {
        int command;
        const char* cancel;
        const char* look;
    } languages[] = {{40012, "取消", "查找范围："},
                     {40013, "Cancel", "Look in:"},
                     {40012, "取消", "查找范围："}};
    for (const auto& language : languages) {
        window_->logic().OnCommand(language.command);
        settle();
        // Built anew for each language, after the command, so its button texts are looked up under
        // the language then in force. The box is never shown.
        QMessageBox box(QMessageBox::Question, {}, {}, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8(language.cancel));
        QFileDialog dialog;
        // A native dialog brings its own texts from the system; only Qt's own one has labels that
        // follow the installed translation.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8(language.look));
    }
}

// The painted controls as a screen reader finds them: by role and name, with their state.
TEST_F(SkinnedWindowTest, EveryPlacedControlIsReadByRoleNameAndState) {
    // The states are those of a window just started with no songs: what needs a song or a running
    // conversion is disabled, and the switches are checkable. The names are all different, which
    // the search by name below relies on.
    const struct {
        int command;
        QAccessible::Role role;
        const char* name;
        bool checkable;
        bool disabled;
    } controls[] = {
        {cmd::kAddFiles, QAccessible::Button, "Add files", false, false},
        {50051, QAccessible::Button, "Search disks", true, false},
        {50052, QAccessible::Button, "Open song list", false, false},
        {50053, QAccessible::Button, "Save song list", false, true},
        {50054, QAccessible::Button, "Options", false, false},
        {50055, QAccessible::Button, "Help", false, false},
        {50056, QAccessible::Button, "Convert to WAV", false, true},
        {50057, QAccessible::Button, "Convert to MP3", false, true},
        {50058, QAccessible::Button, "Convert to RealAudio", false, true},
        {50059, QAccessible::Button, "Convert to WMA", false, true},
        {50060, QAccessible::Button, "Convert to DAC (AAC)", false, true},
        {cmd::kPlayPause, QAccessible::Button, "Play", true, true},
        {cmd::kStop, QAccessible::Button, "Stop", false, true},
        {cmd::kPrevious, QAccessible::Button, "Previous song", false, true},
        {cmd::kNext, QAccessible::Button, "Next song", false, true},
        {cmd::kSound, QAccessible::Button, "Sound on / off", true, false},
        {cmd::kContinuePlay, QAccessible::Button, "Continue play", true, false},
        {cmd::kStopConversion, QAccessible::Button, "Stop converting", false, true},
        {50069, QAccessible::Button, "Minimize", false, false},
        {cmd::kClose, QAccessible::Button, "Close", false, false},
        {cmd::kShowSongList, QAccessible::Button, "Song list", false, true},
        {cmd::kShowUrlList, QAccessible::Button, "Internet addresses", false, true},
        {cmd::kLanguageMenu, QAccessible::Button, "Language: English / Chinese", false, false},
        {cmd::kPositionSlider, QAccessible::Slider, "Position", false, true},
        {cmd::kVolumeSlider, QAccessible::Slider, "Volume", false, false},
        {cmd::kProgressSlider, QAccessible::ProgressBar, "Conversion progress", false, true},
    };
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(window_.get());
    ASSERT_NE(readable, nullptr);
    std::vector<QAccessibleInterface*> found;
    for (int i = 0; i < readable->childCount(); ++i) {
        QAccessibleInterface* child = readable->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(readable->indexOfChild(child), i);
        EXPECT_EQ(child->parent(), readable);
        // Painted controls have no QObject behind them, while real child widgets do. That is how
        // the two kinds are told apart among the window's children.
        if (child->object() == nullptr) {
            found.push_back(child);
        }
    }
    // The song lists follow as the widgets they are.
    EXPECT_GT(readable->childCount(), static_cast<int>(found.size()));
    // With equal counts and each distinct name found below, the two sets match exactly, so a
    // control added to the skin without a row in the table fails here.
    ASSERT_EQ(found.size(), std::size(controls));
    for (const auto& control : controls) {
        const auto named = std::find_if(found.begin(), found.end(), [&](auto* child) {
            return child->text(QAccessible::Name) == QString::fromUtf8(control.name);
        });
        ASSERT_NE(named, found.end()) << control.name;
        QAccessibleInterface& child = **named;
        EXPECT_EQ(child.role(), control.role) << control.name;
        EXPECT_EQ(child.state().checkable, control.checkable) << control.name;
        EXPECT_EQ(child.state().disabled, control.disabled) << control.name;
        // Only buttons are in the records that button() searches, so sliders and the progress bar
        // are left out of the position checks.
        if (control.role == QAccessible::Button) {
            const QRect box = button(control.command).region.boundingRect();
            EXPECT_EQ(child.rect(), QRect(window_->mapToGlobal(box.topLeft()), box.size()));
            // childAt takes screen coordinates, like rect(). The answer must be the same interface
            // object as the one found by walking the children, not merely an equal one.
            EXPECT_EQ(readable->childAt(child.rect().center().x(), child.rect().center().y()),
                      &child)
                << control.name;
        }
    }
    // Sound is on at start: its toggle reads checked, and the volume stands full.
    const auto sound = std::find_if(found.begin(), found.end(), [](auto* child) {
        return child->text(QAccessible::Name) == QStringLiteral("Sound on / off");
    });
    // The iterator can be dereferenced because the loop above has already asserted that a control
    // of this name exists.
    EXPECT_TRUE((*sound)->state().checked);
}

// A press through a control's action does what a click on it does; a gray button does nothing.
TEST_F(SkinnedWindowTest, APressThroughTheActionDoesWhatAClickDoes) {
    auto& logic = window_->logic();
    // Each entry pairs a command with a test for its effect and a way to take it back, so the same
    // entry can be run once by mouse and once through the action.
    const struct {
        int command;
        std::function<bool()> happened;
        std::function<void()> undo;
    } commands[] = {
        {cmd::kSound, [&] { return !logic.flags().soundOn.load(); },
         [&] { logic.OnCommand(cmd::kSound); }},
        {cmd::kContinuePlay, [&] { return logic.flags().continuePlay.load(); },
         [&] { logic.OnCommand(cmd::kContinuePlay); }},
        {50069, [&] { return window_->isMinimized(); }, [&] { window_->showNormal(); }},
    };
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(window_.get());
    // Finds a control by the screen position of its button and not by its name, so it does not
    // depend on the language or on what the name currently reads. It returns null when no painted
    // control starts there.
    const auto controlOf = [&](int command) -> QAccessibleInterface* {
        for (int i = 0; i < readable->childCount(); ++i) {
            QAccessibleInterface* child = readable->child(i);
            if (child->object() == nullptr &&
                child->rect().topLeft() ==
                    window_->mapToGlobal(button(command).region.boundingRect().topLeft())) {
                return child;
            }
        }
        return nullptr;
    };
    for (const auto& command : commands) {
        QAccessibleInterface* control = controlOf(command.command);
        ASSERT_NE(control, nullptr) << command.command;
        QAccessibleActionInterface* actions = control->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        const std::function<void()> ways[] = {
            [&] { QTest::mouseClick(window_.get(), Qt::LeftButton, {}, inside(command.command)); },
            [&] { actions->doAction(QAccessibleActionInterface::pressAction()); },
        };
        // The effect is undone, and checked to be gone, before the second way is tried. Otherwise
        // a press that did nothing would pass on the effect left by the click, and a working
        // switch would turn it off again.
        for (const auto& way : ways) {
            way();
            settle();
            EXPECT_TRUE(command.happened()) << command.command;
            command.undo();
            settle();
            EXPECT_FALSE(command.happened()) << command.command;
        }
    }
    // Play without songs is gray: its press does nothing.
    QAccessibleInterface* play = controlOf(cmd::kPlayPause);
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->state().disabled);
    QAccessibleActionInterface* playActions = play->actionInterface();
    ASSERT_NE(playActions, nullptr);
    playActions->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_FALSE(logic.flags().playing.load());
}

// The keyboard's walk over the buttons moves the reader's focus with it.
TEST_F(SkinnedWindowTest, TheReadersFocusFollowsTheKeyboardWalk) {
    window_->activateWindow();
    // The window itself takes the focus, so that it and not the list handles the arrow keys; the
    // wait makes sure it is active before focus is read.
    window_->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(window_.get());
    const auto focusedNames = [&] {
        std::vector<QString> names;
        for (int i = 0; i < readable->childCount(); ++i) {
            QAccessibleInterface* child = readable->child(i);
            if (child->object() == nullptr && child->state().focused) {
                names.push_back(child->text(QAccessible::Name));
            }
        }
        return names;
    };
    EXPECT_TRUE(focusedNames().empty());
    for (const auto& [key, name] :
         {std::pair{Qt::Key_Right, "Add files"}, std::pair{Qt::Key_Right, "Search disks"},
          std::pair{Qt::Key_Left, "Add files"}}) {
        QTest::keyClick(window_.get(), key);
        settle();
        // Compared with a vector of exactly one name, so the control just left must have lost its
        // focus as well as the new one gained it. The last step goes back from Search disks to Add
        // files.
        EXPECT_EQ(focusedNames(), std::vector<QString>{QString::fromUtf8(name)}) << name;
    }
}

// The song list reads as a table: a row per song, its cells the columns' texts.
TEST_F(SkinnedWindowTest, AScreenReaderReadsTheSongListRowByRow) {
    drop({makeWav("a.wav", 100), makeWav("b.wav", 100)}, window_.get(), {5, 5});
    settle();
    ASSERT_EQ(songs().rowCount(), 2);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window_->listView(0));
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    // Two songs make two rows; the headings are not counted as a row.
    EXPECT_EQ(table->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        QAccessibleInterface* name = table->cellAt(row, sonoxa::songcol::kName);
        ASSERT_NE(name, nullptr);
        // The expected text is taken from the song rows themselves, so the test checks that the
        // reader hears what the list stores, whatever form the name takes there.
        EXPECT_EQ(name->text(QAccessible::Name),
                  QString::fromStdString(songs().text(row, sonoxa::songcol::kName)));
    }
}

TEST_F(SkinnedWindowTest, KeysWorkWithTheListFocused) {
    drop({makeWav("a.wav", 100), makeWav("b.wav", 100), makeWav("c.wav", 100)}, window_.get(),
         {5, 5});
    sonoxa::gui::SongListView& view = *window_->listView(0);
    view.setFocus();
    auto& lists = window_->logic().lists();
    // The cases run in order and build on one another: Ctrl+Down goes to song 1 as the first play,
    // then Ctrl+Up returns to song 0 as the second. Moving or removing a case changes the counts
    // that later ones expect. The volume after one '+' must be exactly 32768 + 511 = 33279.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::function<bool()> happened;
    } cases[] = {
        {"'+' raises the volume", Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"),
         [&] { return window_->logic().masterVolume().left == 32768 + 511; }},
        // Keys the list would take for itself: the window's come first.
        {"Ctrl+Down plays the next song", Qt::Key_Down, Qt::ControlModifier, QString(),
         [&] { return lists.PlayIndex == 1 && player_->played.size() == 1; }},
        {"Ctrl+Up plays the previous song", Qt::Key_Up, Qt::ControlModifier, QString(),
         [&] { return lists.PlayIndex == 0 && player_->played.size() == 2; }},
        {"Ctrl+PgUp jumps forward", Qt::Key_PageUp, Qt::ControlModifier, QString(),
         [&] { return player_->seeksForward == 1; }},
        {"Ctrl+PgDown jumps back", Qt::Key_PageDown, Qt::ControlModifier, QString(),
         [&] { return player_->seeksBack == 1; }},
        {"'/' switches continue play", Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"),
         [&] { return window_->logic().flags().continuePlay.load(); }},
        {"Ctrl+Delete mutes", Qt::Key_Delete, Qt::ControlModifier, QString(),
         [&] { return !window_->logic().flags().soundOn.load(); }},
    };
    for (const auto& c : cases) {
        // The event is built by hand so that it carries the typed text as well as the key, and it
        // goes straight to the list, where a real key would arrive with the list focused.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(&view, &press);
        settle();
        EXPECT_TRUE(c.happened()) << c.name;
    }
    // Tab gives the keyboard back to the window with play/pause selected.
    QTest::keyClick(&view, Qt::Key_Tab);
    settle();
    // Both are needed: the selected command says where the walk stands, and the mode says that the
    // buttons now take the keys.
    EXPECT_EQ(window_->logic().input()->keyboardCommand(), cmd::kPlayPause);
    EXPECT_TRUE(window_->logic().input()->keyboardMode());
}

TEST_F(SkinnedWindowTest, TheVolumeThumbFollowsTheMouseAndSetsTheVolume) {
    auto& sliders = skin().sliders();
    const int index = sliders.FindSlider(cmd::kVolumeSlider);
    // FindSlider reports a missing slider with a negative index, so this has to come before the
    // casts to size_t.
    ASSERT_GE(index, 0);
    // A copy and not a reference, because the drag changes the stored rectangle and the old x is
    // needed for the final comparison.
    const QRect thumb = skin().thumbRects()[static_cast<std::size_t>(index)];
    const QPoint grip = thumb.center();
    const int before = window_->logic().masterVolume().left;
    QTest::mouseMove(window_.get(), grip);
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, grip);
    // Moves 5, 10, 15 and 20 pixels from the grip and releases at 20. The thumb must end exactly
    // 20 to the right, so the offsets are measured from the grip and do not add up from step to
    // step.
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window_.get(), grip + QPoint(5 * step, 0));
    }
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, grip + QPoint(20, 0));
    settle();
    // Only the direction is checked; how much volume 20 pixels are worth depends on the skin's
    // slider.
    EXPECT_GT(window_->logic().masterVolume().left, before);
    EXPECT_EQ(skin().thumbRects()[static_cast<std::size_t>(index)].x(), thumb.x() + 20);
}

TEST_F(SkinnedWindowTest, TheKeyboardWalksTheButtonsAndTipsNameThem) {
    QTest::keyClick(window_.get(), Qt::Key_Right);
    settle();
    EXPECT_TRUE(window_->logic().input()->keyboardMode());
    EXPECT_EQ(window_->logic().input()->keyboardCommand(), cmd::kAddFiles);
    QTest::keyClick(window_.get(), Qt::Key_Right);
    // No settle() is needed before this, since the key is handled within keyClick itself.
    EXPECT_EQ(window_->logic().input()->keyboardCommand(), cmd::kSearch);

    // A tip where the play button lies, once the mouse has rested on the window.
    const QPoint at = inside(cmd::kPlayPause);
    QTest::mouseMove(window_.get(), at);
    settle();
    // Sent by hand, so the test need not wait for Qt's delay before a tip. The button is disabled
    // at this point and must still name itself.
    QHelpEvent help(QEvent::ToolTip, at, window_->mapToGlobal(at));
    QApplication::sendEvent(window_.get(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Play"));
}

TEST_F(SkinnedWindowTest, AddUrlRefusesOtherStreamsAndShowsTheUrlListForAnRmOne) {
    std::vector<std::string> tried;
    // Queued before the command below, which does not return until the dialog closes. The dialog's
    // own event loop fires the timer, so the callback finds the dialog as the active modal widget,
    // and the locals it refers to are still alive.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<sonoxa::gui::AddUrlDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto pressOk = [&] {
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("OK")) {
                    button->click();
                }
            }
        };
        dialog->edit().setText(QStringLiteral("http://example.org/music/song.mp3"));
        pressOk();
        // Taken between the two tries: the refused address must leave the dialog open so that it
        // can be corrected.
        tried.push_back(dialog->isVisible() ? "open" : "closed");
        // The capital RM is deliberate input: the address must be accepted whatever the case of
        // its extension.
        dialog->edit().setText(QStringLiteral("http://example.org/music/live.RM"));
        pressOk();
    });
    window_->logic().OnCommand(40005);
    // Also shows that the callback ran; with no dialog to work on it would have left the vector
    // empty.
    ASSERT_EQ(tried, std::vector<std::string>{"open"});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Error URL name");
    ASSERT_NE(window_->logic().lists().urlList(), nullptr);
    EXPECT_EQ(window_->logic().lists().urlList()->rowCount(), 1);
    // View 1 is the address list and view 0 the song list. The views and the state flag are
    // checked together, because the switch has to reach both.
    EXPECT_TRUE(window_->listView(1)->isVisible());
    EXPECT_FALSE(window_->listView(0)->isVisible());
    EXPECT_EQ(window_->logic().flags().GetMainState(sonoxa::kStateUrlListShowing), 1);
}

TEST_F(SkinnedWindowTest, SongPropertyEditsTheSelectedSongAtTheTemplatesPlaces) {
    drop({makeWav("a.wav", 100), makeWav("b.wav", 100)}, window_.get(), {5, 5});
    songs().setText(1, sonoxa::songcol::kGenre, "rock");
    songs().setText(1, sonoxa::songcol::kArtist, "Band");
    window_->listView(0)->selectRow(1);
    // Filled inside the callback and checked after it, because the dialog is no longer there once
    // the command returns.
    QRect titleBox;
    QString genreShown;
    bool yearOn = false;
    QTimer::singleShot(0, [&] {
        auto* dialog =
            dynamic_cast<sonoxa::gui::SongPropertyDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        titleBox = dialog->titleEdit().geometry();
        genreShown = dialog->genreList().currentText();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Song Property"));
        // The year field is reached as the buddy of its label, which also shows that the label's
        // mnemonic leads to it.
        yearOn = findChildWithText<QLabel>(*dialog, "&Year:")->buddy()->isEnabled();
        QTest::keyClicks(&dialog->titleEdit(), QStringLiteral("Song B"));
        // Pasted tabs and line breaks reach no tag as raw bytes.
        dialog->commentEdit().setPlainText(QStringLiteral("two\nlines\tand a tab"));
        // Entry 0 is the blank one, so this is the user taking the genre away, not leaving it
        // alone.
        dialog->genreList().setCurrentIndex(0);
        // Found by its content, which works only while the field still reads "Band"; hence the
        // pointer is kept before the text is deleted.
        auto* artist = findChildWithText<QLineEdit>(*dialog, "Band");
        artist->selectAll();
        QTest::keyClick(artist, Qt::Key_Delete);
        findChildWithText<QPushButton>(*dialog, "OK")->click();
    });
    window_->logic().OnCommand(cmd::kEditSong);
    // 58, 16, 200, 14 dialog units at the dialog font's base units.
    const auto base = platform::baseUnitsOf(QApplication::font());
    EXPECT_EQ(titleBox, platform::toPixels({58, 16, 200, 14}, base));
    // "rock" in the row selects the entry "Rock ", so the match ignores case and the entry's
    // trailing space.
    EXPECT_EQ(genreShown, QStringLiteral("Rock "));
    EXPECT_TRUE(yearOn);
    EXPECT_EQ(songs().text(1, sonoxa::songcol::kTitle), "Song B");
    // The line break and the tab each became one space.
    EXPECT_EQ(songs().text(1, sonoxa::songcol::kComment), "two lines and a tab");
    EXPECT_EQ(songs().text(1, sonoxa::songcol::kGenre), "");  // the empty entry was chosen
    // What the user emptied clears the tag's field on a save; what was empty keeps it.
    EXPECT_TRUE(songs().cleared(1, sonoxa::songcol::kGenre));
    EXPECT_TRUE(songs().cleared(1, sonoxa::songcol::kArtist));
    // Album was empty before and after, so it is not marked as cleared, unlike genre and artist,
    // which held a text when the dialog opened.
    EXPECT_FALSE(songs().cleared(1, sonoxa::songcol::kAlbum));
    EXPECT_EQ(songs().text(0, sonoxa::songcol::kTitle), "");

    // Cancel changes nothing.
    QTimer::singleShot(0, [&] {
        auto* dialog =
            dynamic_cast<sonoxa::gui::SongPropertyDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->titleEdit().setText(QStringLiteral("never"));
        findChildWithText<QPushButton>(*dialog, "Cancel")->click();
    });
    window_->logic().OnCommand(cmd::kEditSong);
    EXPECT_EQ(songs().text(1, sonoxa::songcol::kTitle), "Song B");
}

TEST_F(SkinnedWindowTest, ASongListIsSavedThroughTheFileDialogWithItsExtensionAdded) {
    drop({makeWav("a.wav", 100)}, window_.get(), {5, 5});
    const fs::path folder = dir_ / "lists";
    fs::create_directory(folder);
    QString filter;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Read now, because the dialog is gone by the time the command returns.
        filter = dialog->selectedNameFilter();
        dialog->setDirectory(QString::fromStdString(folder.string()));
        // Given without an extension, so the .acu in the final check must have been added on the
        // way.
        dialog->selectFile(QStringLiteral("saved"));
        // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window_->logic().OnCommand(cmd::kSaveList);
    EXPECT_EQ(filter, QStringLiteral("ACU files(*.acu)"));
    EXPECT_TRUE(fs::exists(folder / "saved.acu"));
}

TEST_F(SkinnedWindowTest, OptionsPagesSaveWhenLeftAndTheExeNameRefusesAnEmptyName) {
    const fs::path ini = dir_.app() / "sonoxa.ini";
    // Reads the settings file afresh at each call, so it can be asked while the dialog is open.
    // The default "-" marks a key that was never written, which an empty value could not be told
    // from.
    const auto setting = [&](const char* key) {
        return platform::getPrivateProfileString("PREFERENCE", key, "-", 260, ini);
    };
    QStringList tabs;
    bool applyAfterChange = false;
    bool wavSavedWhenLeft = false;
    bool exeNameStayedOpen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<sonoxa::gui::OptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->pages().count(); ++i) {
            tabs << dialog->pages().tabText(i);
        }
        dialog->pages().setCurrentIndex(1);  // leaving General saves it too
        // The widgets carry their control numbers as object names, so they are looked up by those.
        dialog->findChild<QComboBox*>(QStringLiteral("1025"))->setCurrentIndex(3);
        applyAfterChange = dialog->applyButton().isEnabled();
        dialog->pages().setCurrentIndex(2);  // Wave left for Mp3, before any Apply
        // Has to be read here: once OK is pressed the value would be written anyway, and the test
        // could no longer tell that leaving the page saved it. Index 3 is stored as "3".
        wavSavedWhenLeft = setting("OUTWAVFORMAT") == "3";

        dialog->pages().setCurrentIndex(0);
        dialog->findChild<QCheckBox*>(QStringLiteral("1020"))->setChecked(true);
        dialog->findChild<QComboBox*>(QStringLiteral("1061"))->setCurrentIndex(0);
        dialog->findChild<QCheckBox*>(QStringLiteral("1013"))->setChecked(true);
        // A second timer inside the first, for the same reason: the click on 1017 below blocks in
        // its own modal dialog, and this callback is what works that one.
        QTimer::singleShot(0, [&] {
            QWidget* names = QApplication::activeModalWidget();
            ASSERT_NE(names, nullptr);
            names->findChild<QRadioButton*>(QStringLiteral("1010"))->setChecked(true);
            names->findChild<QLineEdit*>(QStringLiteral("1012"))->clear();
            names->findChild<QLineEdit*>(QStringLiteral("1046"))->setText(QStringLiteral("/x"));
            findChildWithText<QPushButton>(*names, "OK")->click();
            exeNameStayedOpen = names->isVisible();
            // The name dialog must be closed here, or the click that opened it would not return
            // and the OK of the options dialog would never be reached.
            findChildWithText<QPushButton>(*names, "Cancel")->click();
        });
        dialog->findChild<QPushButton*>(QStringLiteral("1017"))->click();
        findChildWithText<QPushButton>(*dialog, "OK")->click();
    });
    window_->logic().OnCommand(cmd::kOptions);
    EXPECT_EQ(tabs,
              (QStringList{QStringLiteral("General"), QStringLiteral("Wave"), QStringLiteral("Mp3"),
                           QStringLiteral("Ra"), QStringLiteral("Wma"), QStringLiteral("Dac"),
                           QStringLiteral("FLAC"), QStringLiteral("ALAC"), QStringLiteral("Opus"),
                           QStringLiteral("Vorbis"), QStringLiteral("AAC")}));
    EXPECT_TRUE(applyAfterChange);
    EXPECT_TRUE(wavSavedWhenLeft);
    EXPECT_TRUE(exeNameStayedOpen);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back().text, "Please specify a file name");
    // Nothing of the refused name was stored, its folder included.
    EXPECT_EQ(setting("FILENAMESTYLE"), "-");
    EXPECT_EQ(setting("OUTPUTPATH"), "-");
    EXPECT_EQ(setting("ISMULTHREAD"), "0");
    EXPECT_EQ(setting("MULTHREADNUM"), "1");
    EXPECT_EQ(setting("ISOUTPUTEXE"), "1");
    // The preferences in memory must agree with the file, so the new settings count at once and
    // not only after a restart.
    EXPECT_EQ(window_->logic().preferences().multiThreadNum, 1);
}

TEST_F(SkinnedWindowTest, LanguageCommandsRelabelTheListsAndCloseAsksNothing) {
    // The skin's language button offers both, also while the list is empty.
    const QPoint at = inside(cmd::kLanguageMenu);
    QTest::mouseMove(window_.get(), at);
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, at);
    settle();
    QMenu* menu = shownMenu();
    ASSERT_EQ(menu, &window_->menus().popup(sonoxa::Popup::Language));
    std::vector<int> offered;
    for (QAction* action : menu->actions()) {
        offered.push_back(action->data().toInt());
    }
    // The order matters too: Chinese, 40012, comes first in the menu.
    EXPECT_EQ(offered, (std::vector<int>{40012, 40013}));
    menu->close();

    window_->logic().OnCommand(40012);
    // Read straight after the command with no settle(), so the headings have to change within the
    // call. Section 1 is the name column.
    const QString name = window_->listView(0)->model()->headerData(1, Qt::Horizontal).toString();
    EXPECT_EQ(name, QString::fromUtf8("文件名"));
    window_->logic().OnCommand(40013);
    EXPECT_EQ(window_->listView(0)->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Name"));
    window_->logic().OnCommand(cmd::kClose);
    settle();
    // The window is only hidden by the close; the fixture still owns the object, so it can be
    // asked here.
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(boxes_.empty());
}

}  // namespace
