#pragma once

#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/widgets/QtOwnTexts.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"

namespace sonoxa::gui {

class SongListView;
class WindowMenus;

// The converter's main window: frameless, shaped and painted by the skin, holding the two
// song lists. Everything it is asked to do goes to the window logic, which draws back through
// MainWindowView. GUI thread.
class SkinnedWindow : public QWidget, public MainWindowView {
  public:
    SkinnedWindow(ConverterFolders folders, StartupLanguage language, WindowSeamSet seams = {});
    ~SkinnedWindow() override;

    // Creates the window's parts, adds the files and opens the song-list file; throws
    // InitializationError when no window can be shown.
    void create(const std::vector<std::string>& commandLineFiles,
                const std::string& commandLineAcu = {});
    MainWindow& logic() { return logic_; }
    SongListView* listView(int which) { return lists_.at(static_cast<std::size_t>(which)); }
    WindowMenus& menus() { return *menus_; }
    // The catalogue start-up installed for the Chinese language, kept for the language
    // commands.
    void keepStartupCatalogue(std::unique_ptr<QTranslator> catalogue) {
        kept_ = std::move(catalogue);
    }

    // Tests answer the window's questions and dialogs in the user's place.
    void setAnswerer(std::function<BoxAnswer(const MessageBoxRequest&)> answerer) {
        answerer_ = std::move(answerer);
    }
    void setFileChooser(std::function<std::optional<std::vector<std::string>>()> chooser) {
        fileChooser_ = std::move(chooser);
    }
    void setFileNameChooser(
        std::function<std::optional<std::string>(const FileNameRequest&)> chooser) {
        fileNameChooser_ = std::move(chooser);
    }
    // Where the window opens external targets; the desktop's program when unset.
    void setOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

    // MainWindowView
    BoxAnswer ask(const MessageBoxRequest& request) override;
    void showSurface(const QRect& box) override;
    void resizeWindow(int width, int height) override;
    void setWindowShape(const QRegion& outline) override;
    bool createListView(int which, SongRows& rows, const SkinListViewPlace& place,
                        int language) override;
    void setListShown(int which, bool shown) override;
    void relabelColumns(int language) override;
    void focusList(int which) override;
    void buildMenus(int language) override;
    void showPopup(Popup popup, const ContextMenuLooks* looks) override;
    void startTimer() override;
    void stopTimer() override;
    void postCommand(int command) override;
    void scheduleAdd() override;
    void scheduleWorkerCalls() override;
    void turnEventLoop() override;
    std::optional<std::vector<std::string>> askLocalFiles(const std::vector<std::string>& filters,
                                                          const std::string& folder) override;
    std::optional<std::string> askFileName(const FileNameRequest& request) override;
    bool askSongProperties(SongPropertyFields& fields, const GenreChoices& genres,
                           bool hasYear) override;
    bool askConfirmation(EstimateRun& estimate) override;
    void showOptions(OptionsSession& session) override;
    std::optional<std::string> askSearchPattern() override;
    void notify(const MessageBoxRequest& request) override;
    bool askUrl(const std::function<bool(const std::string&)>& accept) override;
    void openExternal(const std::string& target) override;
    void startProgram(const std::string& program) override;
    void useChineseCatalogue(bool use) override;
    void minimize() override;
    void closeWindow() override;
    bool windowActive() override;
    void bringToFront() override;
    // SkinWindowEffects: the skin's input acts on the widget itself.
    void beep() override;
    void captureMouse(bool held) override;
    void startWindowMove(int x, int y) override;
    void showCursor(const SkinCursor* cursor) override;
    void setTipActive(bool active) override;
    void updateTip() override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // A screen reader hears where the keyboard walk went.
    void tellReaderOfFocus(int command);
    bool handleListKey(QKeyEvent* event);
    // The tip for a point of the window; false when there is none.
    bool showTipAt(QPoint at, QPoint global);
    void installAccelerators();

    std::filesystem::path appFolder_;
    MainWindow logic_;
    QTimer timer_;
    std::array<SongListView*, 2> lists_{nullptr, nullptr};
    // Where the keyboard's context menu opens, while its event is handled.
    std::optional<QPoint> popupAt_;
    std::unique_ptr<WindowMenus> menus_;
    std::unique_ptr<QTranslator> kept_;  // the Chinese catalogue the language commands use
    platform::QtOwnTexts qtTexts_;       // Qt's dialogs in the interface's language
    std::function<BoxAnswer(const MessageBoxRequest&)> answerer_;
    std::function<std::optional<std::vector<std::string>>()> fileChooser_;
    std::function<std::optional<std::string>(const FileNameRequest&)> fileNameChooser_;
    std::function<void(const std::string&)> opener_;
    // Following the mouse by hand where the window system cannot move the window itself.
    bool movingByHand_ = false;
    QPoint grabOffset_;
};

}  // namespace sonoxa::gui
