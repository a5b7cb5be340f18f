/*
 * Joins the window logic to Qt in both directions. Qt events become calls on logic_ or on its skin
 * input, and the logic answers through the MainWindowView overrides, which paint, ask questions
 * and show lists and menus. Commands from shortcuts, menus and typed characters pass through
 * postCommand, so they run from the event loop and not inside the handler that raised them.
 * Construction comes first, then create(); lists_ and menus_ stay null until createListView and
 * buildMenus have run. Functions set through the header's setters take the place of several
 * dialogs and of opening external targets.
 */
#include "sonoxa/gui/SkinnedWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QShortcut>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include "common/abi/CommandIds.h"
#include "platform/process/Process.h"
#include "sonoxa/convert/EstimateRun.h"
#include "sonoxa/gui/AddUrlDialog.h"
#include "sonoxa/gui/ConfirmDialog.h"
#include "sonoxa/gui/MessageBoxes.h"
#include "sonoxa/gui/OptionsDialog.h"
#include "sonoxa/gui/SearchSongDialog.h"
#include "sonoxa/gui/SkinnedWindowAccessible.h"
#include "sonoxa/gui/SongListView.h"
#include "sonoxa/gui/SongPropertyDialog.h"
#include "sonoxa/gui/WindowMenus.h"
#include "sonoxa/skin/CursorFile.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/skin/SkinInput.h"
#include "sonoxa/skin/SkinRecords.h"
#include "sonoxa/songs/SongLists.h"
#include "sonoxa/window/Accelerators.h"

namespace sonoxa::gui {

namespace {

// Milliseconds between OnTimer calls, so about ten a second while the timer runs.
constexpr int kTimerMs = 100;

// The keys the skin answers, as the virtual key numbers it takes; 0 for any other.
int virtualKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Tab:
            return key::kTab;
        // The main Enter key and the keypad's have different Qt codes but share one number here.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::kEnter;
        case Qt::Key_PageUp:
            return key::kPageUp;
        case Qt::Key_PageDown:
            return key::kPageDown;
        case Qt::Key_Left:
            return key::kLeft;
        case Qt::Key_Up:
            return key::kUp;
        case Qt::Key_Right:
            return key::kRight;
        case Qt::Key_Down:
            return key::kDown;
        // keyPressEvent and keyReleaseEvent take 0 as "not for the skin" and do not pass the key
        // on.
        default:
            return 0;
    }
}

}  // namespace

// appFolder_ is copied from folders before folders is moved into logic_. This holds because
// members are initialized in declaration order and the header declares appFolder_ first; swapping
// the two would read a moved-from path. logic_ receives *this while timer_, lists_ and the later
// members are not yet built, so its constructor must not call back into the view.
SkinnedWindow::SkinnedWindow(ConverterFolders folders, StartupLanguage language,
                             WindowSeamSet seams)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      appFolder_(folders.appFolder),
      logic_(*this, std::move(folders), language, std::move(seams)) {
    qtTexts_.setChinese(language.uiLanguage == 1);
    // A static's initializer runs once per process, so further windows do not install the factory
    // again.
    static const bool readable = [] {
        QAccessible::installFactory(&SkinnedWindowAccessible::create);
        return true;
    }();
    (void)readable;
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports moves only while a button is held, and the skin would not
    // notice the mouse passing over it.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    timer_.setInterval(kTimerMs);
    // Connected but not started: ticks come only between startTimer and stopTimer.
    connect(&timer_, &QTimer::timeout, this, [this] { logic_.OnTimer(); });
}

// closeEvent calls OnDestroy as well, so a window that is closed and then destroyed calls it
// twice, and it has to bear the second call.
SkinnedWindow::~SkinnedWindow() {
    logic_.OnDestroy();
    // The views follow rows the window logic owns: they go first.
    for (SongListView*& view : lists_) {
        // Left to QWidget's destructor, the views would be deleted after logic_ and its rows were
        // gone. Deleting a child here also takes it off its parent's list, so Qt does not delete
        // it again.
        delete view;
        view = nullptr;
    }
}

// Call this once, after construction. A second call would add a second shortcut for the same keys,
// and Qt treats such a pair as ambiguous and activates neither.
void SkinnedWindow::create(const std::vector<std::string>& commandLineFiles,
                           const std::string& commandLineAcu) {
    installAccelerators();
    logic_.OnCreate(commandLineFiles, commandLineAcu);
}

void SkinnedWindow::installAccelerators() {
    for (const auto& accelerator : accelerators()) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)), this);
        // The window context keeps the shortcut working while a child, such as a song list, has
        // the focus.
        shortcut->setContext(Qt::WindowShortcut);
        // The number is copied so that the lambda, which outlives the loop, holds no reference to
        // the table entry.
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { postCommand(command); });
    }
}

// MainWindowView

BoxAnswer SkinnedWindow::ask(const MessageBoxRequest& request) {
    // An answerer that is set takes the question, and no box appears.
    return answerer_ ? answerer_(request) : showMessageBox(this, request);
}

void SkinnedWindow::showSurface(const QRect& box) {
    // update() only queues a repaint. paintEvent reads the skin's surface later, so the new
    // picture must still be there when the event arrives.
    update(box);
}

void SkinnedWindow::resizeWindow(int width, int height) {
    // A fixed size sets minimum and maximum together, so only a further call from the logic
    // changes it.
    setFixedSize(width, height);
}

void SkinnedWindow::setWindowShape(const QRegion& outline) {
    // Outside the mask nothing is drawn and mouse events do not reach the window.
    setMask(outline);
}

// The view is a child of this window and works on rows by reference, so rows must outlive it. The
// result is true whenever the call returns.
bool SkinnedWindow::createListView(int which, SongRows& rows, const SkinListViewPlace& place,
                                   int language) {
    auto* view = new SongListView(rows, language, this);
    // place holds edges, not a size: left 10 and right 210 give a width of 200.
    view->setGeometry(place.left, place.top, place.right - place.left, place.bottom - place.top);
    view->installEventFilter(this);
    view->setColumnClickHandler([this](int column) { logic_.OnColumnClick(column); });
    // Keys arrive at the view itself but mouse events at its viewport, so eventFilter has to watch
    // both.
    view->viewport()->installEventFilter(this);
    // which must be 0 or 1; at() throws std::out_of_range for anything else.
    lists_.at(static_cast<std::size_t>(which)) = view;
    view->show();
    return true;
}

void SkinnedWindow::setListShown(int which, bool shown) {
    // A list that has not been created yet is passed over silently.
    if (SongListView* view = lists_.at(static_cast<std::size_t>(which))) {
        view->setVisible(shown);
    }
}

void SkinnedWindow::relabelColumns(int language) {
    for (SongListView* view : lists_) {
        if (view != nullptr) {
            view->relabel(language);
        }
    }
}

void SkinnedWindow::focusList(int which) {
    if (SongListView* view = lists_.at(static_cast<std::size_t>(which))) {
        // The opposite step to handleListKey, where Tab hands the focus back to the window.
        view->setFocus(Qt::TabFocusReason);
    }
}

// The language number is not used. Menu choices are queued through postCommand like the shortcuts.
void SkinnedWindow::buildMenus(int) {
    // The catalogue of the start-up language is installed already, so the texts follow it.
    menus_ = std::make_unique<WindowMenus>(this, [this](int command) { postCommand(command); });
}

// Needs buildMenus to have run, because menus_ is null before it. Null looks skip the styling
// step.
void SkinnedWindow::showPopup(Popup popup, const ContextMenuLooks* looks) {
    if (looks != nullptr) {
        menus_->applyLooks(*looks);
    }
    // popupAt_ holds a value only while contextMenuEvent handles the keyboard's context key; at
    // other times the menu opens at the mouse. Opening does not wait for a choice, so that
    // position can be cleared soon after.
    menus_->popup(popup).popup(popupAt_.value_or(QCursor::pos()));
}

void SkinnedWindow::startTimer() {
    timer_.start();
}

void SkinnedWindow::stopTimer() {
    timer_.stop();
}

// Returns before the command has run. The call waits in the event queue, and because this window
// is its context object, Qt drops it if the window is destroyed first.
void SkinnedWindow::postCommand(int command) {
    QMetaObject::invokeMethod(
        this, [this, command] { logic_.OnCommand(command); }, Qt::QueuedConnection);
}

void SkinnedWindow::scheduleAdd() {
    // Queued so that the caller finishes its own work before the adds begin.
    QMetaObject::invokeMethod(
        this, [this] { logic_.runQueuedAdds(); }, Qt::QueuedConnection);
}

void SkinnedWindow::scheduleWorkerCalls() {
    // A queued call runs in the thread this window lives in, whichever thread asks, so
    // pumpWorkerCalls stays on the GUI thread.
    QMetaObject::invokeMethod(
        this, [this] { logic_.pumpWorkerCalls(); }, Qt::QueuedConnection);
}

void SkinnedWindow::turnEventLoop() {
    // Queued commands, scheduled adds and user input can all run inside this call, so a caller
    // must expect the logic's state to have changed when it returns.
    QCoreApplication::processEvents();
}

std::optional<std::vector<std::string>> SkinnedWindow::askLocalFiles(
    const std::vector<std::string>& filters, const std::string& folder) {
    if (fileChooser_) {
        return fileChooser_();
    }
    QStringList nameFilters;
    for (const auto& filter : filters) {
        nameFilters << QString::fromStdString(filter);
    }
    // Qt separates filters with two semicolons: "A (*.a)" and "B (*.b)" become "A (*.a);;B (*.b)".
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, QString(), QString::fromStdString(folder), nameFilters.join(QStringLiteral(";;")));
    // A cancelled dialog gives an empty list, which the caller sees as nullopt and never as an
    // empty vector.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::string> files;
    for (const QString& file : chosen) {
        files.push_back(file.toStdString());
    }
    return files;
}

std::optional<std::string> SkinnedWindow::askFileName(const FileNameRequest& request) {
    if (fileNameChooser_) {
        return fileNameChooser_(request);
    }
    // Qt's own dialog: it matches the pattern without regard to case, as the type's files are
    // named either way.
    QFileDialog dialog(this, QString(), QString::fromStdString(request.folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt reads the pattern from the parentheses: the name "Lists" and the pattern "*.abc" give
    // "Lists(*.abc)".
    dialog.setNameFilter(QString::fromStdString(request.filterName + "(" + request.pattern + ")"));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must allow a name that does not exist yet, while opening insists on an existing file.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt appends this suffix when the typed name has none.
    dialog.setDefaultSuffix(QString::fromStdString(request.suffix));
    dialog.selectFile(QString::fromStdString(request.name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}

bool SkinnedWindow::askSongProperties(SongPropertyFields& fields, const GenreChoices& genres,
                                      bool hasYear) {
    SongPropertyDialog dialog(this, fields, genres, hasYear);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Only an accepted dialog has its values copied back to the caller.
    fields = dialog.fields();
    return true;
}

bool SkinnedWindow::askConfirmation(EstimateRun& estimate) {
    if (answerer_) {
        // Tests answer it as they answer every question, without waiting for the estimate.
        MessageBoxRequest box;
        box.caption = "Confirm information";
        box.text = estimate.described().songs + " " + estimate.described().type;
        box.buttons = MessageBoxRequest::Buttons::OkCancel;
        // Anything but Ok counts as a refusal.
        return answerer_(box) == BoxAnswer::Ok;
    }
    ConfirmDialog dialog(this, estimate);
    return dialog.exec() == QDialog::Accepted;
}

void SkinnedWindow::showOptions(OptionsSession& session) {
    OptionsDialog dialog(this, session);
    dialog.exec();
}

std::optional<std::string> SkinnedWindow::askSearchPattern() {
    SearchSongDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // nullopt stands for cancel alone; an accepted pattern is returned as it is, with no check
    // here for empty text.
    return dialog.pattern();
}

void SkinnedWindow::notify(const MessageBoxRequest& request) {
    if (answerer_) {
        // The answer is dropped, as a notice expects none.
        answerer_(request);
        return;
    }
    showNotice(this, request);
}

bool SkinnedWindow::askUrl(const std::function<bool(const std::string&)>& accept) {
    AddUrlDialog dialog(this, accept);
    return dialog.exec() == QDialog::Accepted;
}

void SkinnedWindow::openExternal(const std::string& target) {
    if (opener_) {
        opener_(target);
        return;
    }
    const QString text = QString::fromStdString(target);
    // A leading slash marks a local path. Parsed as an ordinary URL it would have no scheme, and a
    // # or ? in a file name would be taken as a separator.
    const QUrl url = text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text) : QUrl(text);
    QDesktopServices::openUrl(url);
}

void SkinnedWindow::startProgram(const std::string& program) {
    // The same opener receives programs and external targets, so it cannot tell which call it came
    // from.
    if (opener_) {
        opener_(program);
        return;
    }
    // The program's own folder goes along with it: /opt/x/run passes /opt/x, and a bare name
    // passes an empty path.
    platform::startDetached({program, {}, std::filesystem::path(program).parent_path()});
}

void SkinnedWindow::useChineseCatalogue(bool use) {
    qtTexts_.setChinese(use);
    if (!use) {
        // The catalogue is taken out of use but stays in kept_, so switching back needs no second
        // load.
        if (kept_) {
            QCoreApplication::removeTranslator(kept_.get());
        }
        return;
    }
    // kept_ may already be filled, by keepStartupCatalogue or by an earlier switch; the file is
    // read only when it is not.
    if (!kept_) {
        auto catalogue = std::make_unique<QTranslator>();
        // On failure kept_ stays null, so the next switch to Chinese tries the file again.
        // qtTexts_ has been switched by then in either case.
        if (!catalogue->load(QString::fromStdString((appFolder_ / "Vindle936.qm").string()))) {
            return;  // no catalogue: English texts with the Chinese language
        }
        kept_ = std::move(catalogue);
    }
    QCoreApplication::installTranslator(kept_.get());
}

void SkinnedWindow::minimize() {
    showMinimized();
}

void SkinnedWindow::closeWindow() {
    // After the command that asked for it, never inside it.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool SkinnedWindow::windowActive() {
    return isActiveWindow();
}

void SkinnedWindow::bringToFront() {
    // Restoring comes first, since a minimized window would not show after raise() alone.
    // Activation is a request that the desktop may decline.
    showNormal();
    raise();
    activateWindow();
}

void SkinnedWindow::beep() {
    QApplication::beep();
}

void SkinnedWindow::captureMouse(bool) {
    // Qt sends every move and the release to the widget a press began on.
}

void SkinnedWindow::startWindowMove(int x, int y) {
    // There is no window handle until the native window exists, and startSystemMove returns false
    // where the platform has no such move. Both cases fall through to moving by hand.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
        return;
    }
    // From here mouseMoveEvent moves the window, until the left button is released.
    movingByHand_ = true;
    grabOffset_ = QPoint(x, y);
}

void SkinnedWindow::showCursor(const SkinCursor* cursor) {
    if (cursor == nullptr || cursor->isNull()) {
        // Goes back to the default cursor, for an empty cursor as well as for none.
        unsetCursor();
        return;
    }
    setCursor(QCursor(QPixmap::fromImage(cursor->image), cursor->hotspot.x(), cursor->hotspot.y()));
}

void SkinnedWindow::setTipActive(bool active) {
    // Turning tips on shows nothing by itself; the next tooltip event or updateTip does that.
    if (!active) {
        QToolTip::hideText();
    }
}

void SkinnedWindow::updateTip() {
    showTipAt(mapFromGlobal(QCursor::pos()), QCursor::pos());
}

bool SkinnedWindow::showTipAt(QPoint at, QPoint global) {
    // The logic answers an empty tip while tips are not active, which hides the tip.
    const QString text = QString::fromStdString(logic_.OnToolTip(at.x(), at.y()));
    if (text.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(global, text, this);
    return true;
}

// Events

bool SkinnedWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // An ignored tooltip event tells Qt that no tip was shown here.
        if (!showTipAt(help->pos(), help->globalPos())) {
            event->ignore();
        }
        return true;
    }
    // Tab walks the skin's buttons instead of the focus chain.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // QWidget::event would try to move the focus before keyPressEvent saw the Tab, so the key
        // is handed over directly.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

bool SkinnedWindow::eventFilter(QObject* watched, QEvent* event) {
    // A list not yet created is null and so matches no watched object.
    const bool onList = watched == lists_[0] || watched == lists_[1];
    if (onList && event->type() == QEvent::KeyPress) {
        // True keeps the key from the list; false lets the table act on it, as with the arrow
        // keys.
        return handleListKey(static_cast<QKeyEvent*>(event));
    }
    // A double-click on a row plays it, once the view has selected the row.
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The click position is in viewport coordinates, as indexAt expects. Below the last row
        // the index is invalid and nothing is played.
        for (const SongListView* view : lists_) {
            const auto* click = static_cast<QMouseEvent*>(event);
            if (view != nullptr && watched == view->viewport() &&
                click->button() == Qt::LeftButton &&
                view->indexAt(click->position().toPoint()).isValid()) {
                QMetaObject::invokeMethod(
                    this, [this] { logic_.OnListShortcut(cmd::kPlaySelected); },
                    Qt::QueuedConnection);
            }
        }
    }
    // The double-click is not consumed, so the view still handles it before the queued call runs.
    return QWidget::eventFilter(watched, event);
}

bool SkinnedWindow::handleListKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab) {
        // The focus moves to the window first, so the skin receives the keys that follow.
        setFocus(Qt::TabFocusReason);
        logic_.OnListTab();
        return true;
    }
    // Any modifier, such as Shift, makes this test fail, and the key goes on to the typed
    // accelerators.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        logic_.OnListShortcut(cmd::kDeleteSelected);
        return true;
    }
    // The text behind constData() lives only until this statement ends, so the callee must not
    // keep the pointer. A result of 0 means that no command belongs to the text.
    const int typed = typedAcceleratorCommand(event->text().toUtf8().constData());
    if (typed != 0) {
        postCommand(typed);
        return true;
    }
    return false;
}

void SkinnedWindow::paintEvent(QPaintEvent* event) {
    Skin* skin = logic_.skin();
    QPainter painter(this);
    // There may be no skin, or one without a picture; black then fills the exposed area.
    if (skin == nullptr || skin->surface().isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // One skin pixel per logical pixel, whatever the screen's device ratio.
    painter.drawImage(event->rect(), skin->surface(), event->rect());
}

void SkinnedWindow::mousePressEvent(QMouseEvent* event) {
    // Without a skin input the press is ignored, as are the other mouse buttons.
    if (event->button() == Qt::LeftButton && logic_.input() != nullptr) {
        const QPoint at = event->position().toPoint();
        logic_.input()->OnSkinMouseDown(at.x(), at.y());
    }
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (movingByHand_) {
        // The window's corner goes to the mouse position less the grab point: grabbed at (30, 10)
        // with the mouse at (500, 300) on the screen, it lands at (470, 290).
        move(event->globalPosition().toPoint() - grabOffset_);
        return;
    }
    if (logic_.input() != nullptr) {
        const QPoint at = event->position().toPoint();
        logic_.input()->OnSkinMouseMove(at.x(), at.y());
    }
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (movingByHand_) {
        // The release still goes on to the skin input below, which saw the press that began the
        // move.
        movingByHand_ = false;
    }
    if (logic_.input() != nullptr) {
        const QPoint at = event->position().toPoint();
        logic_.input()->OnSkinMouseUp(at.x(), at.y());
    }
}

void SkinnedWindow::keyPressEvent(QKeyEvent* event) {
    // Typed characters are tried before the skin's keys, so a character that has a command never
    // reaches the skin.
    const int typed = typedAcceleratorCommand(event->text().toUtf8().constData());
    if (typed != 0) {
        postCommand(typed);
        return;
    }
    const int key = virtualKey(event->key());
    if (key != 0 && logic_.input() != nullptr) {
        // Remembered so that a screen reader is told only when this key really moved the keyboard
        // walk.
        const int walked = logic_.input()->keyboardCommand();
        logic_.input()->OnSkinKeyDown(key);
        if (logic_.input()->keyboardCommand() != walked) {
            tellReaderOfFocus(logic_.input()->keyboardCommand());
        }
    }
}

void SkinnedWindow::tellReaderOfFocus(int command) {
    // The cast gives null when Qt has no interface for the window or has one of another class;
    // then nothing is announced.
    const auto* readable =
        dynamic_cast<SkinnedWindowAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (QAccessibleInterface* control = readable ? readable->controlFor(command) : nullptr) {
        // The event names the painted control and not the window, so the reader announces the
        // button.
        QAccessibleEvent focus(control, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void SkinnedWindow::keyReleaseEvent(QKeyEvent* event) {
    const int key = virtualKey(event->key());
    // A held key can produce repeated releases. They are dropped so that the skin gets one key-up
    // at the real release, although repeated presses do reach OnSkinKeyDown.
    if (key != 0 && logic_.input() != nullptr && !event->isAutoRepeat()) {
        logic_.input()->OnSkinKeyUp(key);
    }
}

void SkinnedWindow::contextMenuEvent(QContextMenuEvent* event) {
    const int which = logic_.lists().songListShown() ? kSongListView : kUrlListView;
    const SongListView* list = lists_.at(static_cast<std::size_t>(which));
    const bool shown = list != nullptr && list->isVisible();
    // The keyboard's context key acts on the selection of the list that has the keyboard, and
    // its menu opens at the current row rather than where the mouse happens to be.
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    // The list's geometry and the event position are both in this window's coordinates, so they
    // compare directly.
    const bool inside =
        shown && (byKey ? list->hasFocus() : list->geometry().contains(event->pos()));
    popupAt_.reset();
    if (byKey && inside) {
        const QRect row = list->visualRect(list->currentIndex());
        // With no current row the rectangle is invalid, and the menu opens at the list's top left
        // corner.
        const QPoint at = row.isValid() ? row.center() : list->viewport()->rect().topLeft();
        popupAt_ = list->viewport()->mapToGlobal(at);
    }
    logic_.OnContextMenu(inside);
    // A popup opened after this event must follow the mouse again.
    popupAt_.reset();
}

void SkinnedWindow::dragEnterEvent(QDragEnterEvent* event) {
    // One local file among the URLs is enough. Otherwise the drag stays unaccepted, and Qt
    // delivers no drop.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void SkinnedWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> files;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Other URLs are left out: two files dropped with a web link pass on two paths.
        if (url.isLocalFile()) {
            files.push_back(url.toLocalFile().toStdString());
        }
    }
    event->acceptProposedAction();
    logic_.OnDrop(files);
}

void SkinnedWindow::closeEvent(QCloseEvent* event) {
    // The logic shuts down before the base class accepts the close, and nothing here can refuse
    // it.
    logic_.OnDestroy();
    QWidget::closeEvent(event);
}

}  // namespace sonoxa::gui
