/*
 * Checks the window on a real X display, where its outline, moving by mouse and dragging between
 * windows depend on the server and not just on Qt's own events. Input comes from the xdotool
 * program, started as a child process while this process keeps its event loop turning, so that the
 * windows under test can react. The screen is expected to have a black desktop, and the window is
 * placed at a fixed position away from the drag source.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/gui/SongListView.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/songs/SongLists.h"
#include "tests/support/ConverterSandbox.h"

namespace {

namespace fs = std::filesystem;

// Runs xdotool with these commands, the event loop turning until it ends.
bool xdotool(const QStringList& commands) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), commands);
    // Gives up after five seconds if the program cannot be started, which the tests report through
    // their assertion on the result.
    if (!tool.waitForStarted(5000)) {
        return false;
    }
    // The loop has to turn here instead of blocking in waitForFinished, because the windows that
    // receive the simulated input live in this same process.
    while (tool.state() != QProcess::NotRunning) {
        QTest::qWait(20);
    }
    // Events sent just before the tool ended may still be on their way through the X server, so a
    // little more time is allowed.
    QTest::qWait(200);
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QStringList at(QPoint point) {
    return {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
}

// A window that drags the files it holds when pressed, as a file manager does.
class FileSource : public QWidget {
  public:
    explicit FileSource(QList<QUrl> files) : files_(std::move(files)) { resize(120, 120); }

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* payload = new QMimeData;
        payload->setUrls(files_);
        drag->setMimeData(payload);
        // exec runs its own event loop until the drop, so this handler returns after the drag is
        // over. Qt deletes the drag object itself, and the drag owns the mime data.
        drag->exec(Qt::CopyAction);
    }

  private:
    QList<QUrl> files_;
};

class WindowUnderX : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ =
            std::make_unique<sonoxa::gui::SkinnedWindow>(dir_.folders(), sonoxa::StartupLanguage{});
        window_->create({});
        // Leaves the upper left of the screen free for the drag source, which covers 20 to 140 in
        // both directions.
        window_->move(300, 200);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        QTest::qWait(300);
    }

    sonoxa::Skin& skin() { return *window_->logic().skin(); }
    // A point of the window's own shape far from every control and the list.
    std::optional<QPoint> bare() {
        const QRect list = window_->listView(0)->geometry().adjusted(-4, -4, 4, 4);
        // Starting at 6 keeps the 11 by 11 square around the point inside the window: for x = 6 it
        // spans 1 to 11.
        for (int y = 6; y < skin().height() - 6; y += 3) {
            for (int x = 6; x < skin().width() - 6; x += 3) {
                const QRect around(x - 5, y - 5, 11, 11);
                // The square lies wholly within the outline if cutting it with the window's region
                // leaves it unchanged.
                bool clear = !list.intersects(around) &&
                             skin().windowRegion().intersected(around) == QRegion(around);
                for (const auto& b : skin().buttons().records()) {
                    clear = clear && !b.region.intersects(around);
                }
                for (const auto& s : skin().sliders().records()) {
                    // Besides the slider's own region, this rules out the whole path of the thumb,
                    // from its first position to its last plus the thumb's size, with two pixels
                    // to spare.
                    clear = clear && !s.region.intersects(around) &&
                            !QRect(QPoint(s.x0, s.y0), QPoint(s.x1 + s.thumbSource.width(),
                                                              s.y1 + s.thumbSource.height()))
                                 .adjusted(-2, -2, 2, 2)
                                 .intersects(around);
                }
                if (clear) {
                    return QPoint(x, y);
                }
            }
        }
        return std::nullopt;
    }

    testsupport::ConverterSandbox dir_;
    std::unique_ptr<sonoxa::gui::SkinnedWindow> window_;
};

TEST_F(WindowUnderX, TheScreenShowsTheDesktopOutsideTheSkinsOutline) {
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    int outside = 0;
    int inside = 0;
    for (int y = 0; y < skin().height(); y += 3) {
        for (int x = 0; x < skin().width(); x += 3) {
            // Forces the alpha byte to opaque on both sides of the comparison, so that only the
            // colours count.
            const QRgb shown = screen.pixel(origin + QPoint(x, y)) | 0xFF000000u;
            if (!skin().windowRegion().contains(QPoint(x, y))) {
                ASSERT_EQ(shown, 0xFF000000u) << "the black desktop at " << x << "," << y;
                ++outside;
            } else if (!window_->listView(0)->geometry().contains(x, y)) {
                ASSERT_EQ(shown, skin().surface().pixel(x, y) | 0xFF000000u) << x << "," << y;
                ++inside;
            }
        }
    }
    EXPECT_GT(outside, 10) << "the skin has no outline to test";
    EXPECT_GT(inside, 100);
}

TEST_F(WindowUnderX, APressOnNoControlMovesTheWindow) {
    const auto point = bare();
    ASSERT_TRUE(point.has_value());
    const QPoint before = window_->pos();
    const QPoint from = window_->mapToGlobal(*point);
    // All steps go into one xdotool call, so the button stays down between the moves. The pause
    // before the release gives the window time to catch up, and the total offset of (60, 40) is
    // what the window must have moved.
    ASSERT_TRUE(xdotool(at(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} +
                        at(from + QPoint(20, 10)) + at(from + QPoint(60, 40)) +
                        QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"),
                                    QStringLiteral("mouseup"), QStringLiteral("1")}));
    const QPoint moved = window_->pos() - before;
    EXPECT_NEAR(moved.x(), 60, 3);
    EXPECT_NEAR(moved.y(), 40, 3);
}

TEST_F(WindowUnderX, FilesDraggedFromAnotherWindowAreAddedInOrder) {
    std::vector<std::string> files;
    QList<QUrl> urls;
    // The names are out of alphabetical order, so a list that sorted them would fail the check on
    // the rows.
    for (const char* name : {"second.wav", "first.wav", "third.wav"}) {
        files.push_back(dir_.makeWav(name, 200));
        urls << QUrl::fromLocalFile(QString::fromStdString(files.back()));
    }
    FileSource source(urls);
    source.move(20, 20);
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    const QPoint from = source.mapToGlobal(QPoint(60, 60));
    const QPoint onto = window_->mapToGlobal(window_->listView(0)->geometry().center());
    QStringList steps = at(from) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int i = 1; i <= 10; ++i) {
        // Moves a tenth of the way each time, so i = 5 is halfway and i = 10 lands exactly on the
        // target. The pauses let the drag's event loop notice each position before the button is
        // released.
        steps += at(from + (onto - from) * i / 10);
        steps += QStringList{QStringLiteral("sleep"), QStringLiteral("0.1")};
    }
    steps += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    ASSERT_TRUE(xdotool(steps));
    const auto& list = window_->logic().lists().songList();
    ASSERT_EQ(list.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.songPath(row), files[static_cast<std::size_t>(row)]);
    }
}

}  // namespace
