/*
 * Builds the wizard's main dialog from a table of controls and connects it to the wizard core,
 * which holds the state and decides what happens. User events go from the widgets to the core, and
 * the core answers through the view methods that this dialog implements. Controls are found by
 * numeric id in a map filled while they are built, so they must exist before the core is started.
 * Long work in the core lets the dialog handle events in between, which is why closing is put off
 * while a merge runs.
 */
#include "qajtools/gui/CQAJToolsDlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <utility>

#include "qajtools/core/UserTexts.h"
#include "qajtools/gui/CSettingsDlg.h"
#include "qajtools/gui/DialogArtwork.h"

namespace qaj::gui {

namespace {

// Chooses the widget class in buildControls and how it is sized. Sample and Pointer take the size
// of their picture; the other kinds take the rectangle of the template.
enum class Kind {
    Button,
    DefaultButton,
    Group,
    Label,
    Edit,
    ReadOnlyEdit,
    BlackFrame,
    Line,
    Sample,
    Pointer,
    Player
};

// One row of the layout. Rows with kNoId are drawn but not entered in the id map, so control()
// cannot find them.
struct TemplateItem {
    int id;
    Kind kind;
    const char* text;
    QRect du;  // x, y, width, height in dialog units
};

constexpr int kNoId = 0;
constexpr int kIdSource = 1012;
constexpr int kIdPosition = 1013;
constexpr int kIdDuration = 1014;
constexpr int kIdStatus = 1020;
constexpr int kIdStartTime = 1007;
constexpr int kIdPreview = 1042;
constexpr int kIdTopMargin = 1000;
constexpr int kIdLeftMargin = 1001;
constexpr int kIdRightMargin = 1002;
constexpr int kIdBottomMargin = 1003;
// The dialog's size in dialog units. It becomes pixels through the base units of the font, as each
// control's rectangle does, so the layout scales as a whole.
constexpr QSize kDialogUnits(353, 269);

// Dialog 102 as its template lays it out; later items lie on top of earlier ones.
const TemplateItem kTemplate[] = {
    {kIdSourceGroup, Kind::Group, "Source Vedio", {2, 1, 153, 101}},
    {kIdPreviewGroup, Kind::Group, "Preview", {2, 116, 153, 115}},
    {kIdSettingsGroup, Kind::Group, "Settings", {176, 1, 146, 114}},
    {kIdExit, Kind::DefaultButton, "E&xit", {280, 244, 50, 17}},
    {kIdSource, Kind::Player, "", {37, 21, 67, 50}},
    {kIdPosition, Kind::ReadOnlyEdit, "", {6, 104, 42, 12}},
    {kIdDuration, Kind::ReadOnlyEdit, "", {107, 104, 42, 12}},
    {kIdFilmEditing, Kind::Button, "Make QAJ Film Editing", {2, 235, 154, 21}},
    {kIdTopLabel, Kind::Label, "Top:", {214, 11, 15, 8}},
    {kIdTopMargin, Kind::Edit, "", {233, 9, 26, 12}},
    {kIdLeftLabel, Kind::Label, "Left:", {178, 33, 28, 8}},
    {kIdLeftMargin, Kind::Edit, "", {184, 45, 26, 14}},
    {kIdRightLabel, Kind::Label, "Right:", {286, 32, 25, 8}},
    {kIdRightMargin, Kind::Edit, "", {288, 45, 26, 14}},
    {kIdBottomLabel, Kind::Label, "Bottom:", {218, 76, 29, 8}},
    {kIdBottomMargin, Kind::Edit, "", {251, 75, 26, 14}},
    {kNoId, Kind::BlackFrame, "", {216, 26, 67, 46}},
    {kNoId, Kind::Sample, "", {230, 35, 49, 32}},
    {kIdPreview, Kind::Player, "", {224, 28, 44, 38}},
    {kNoId, Kind::Line, "", {178, 93, 144, 1}},
    {kIdStartTimeLabel, Kind::Label, "Start Time:", {182, 99, 54, 8}},
    {kIdStartTime, Kind::Edit, "", {240, 98, 48, 12}},
    {kIdStatus, Kind::ReadOnlyEdit, "", {169, 127, 176, 12}},
    {kIdPointerStep1, Kind::Pointer, "", {177, 146, 21, 21}},
    {kIdPointerStep2, Kind::Pointer, "", {177, 163, 21, 21}},
    {kIdPointerStep3, Kind::Pointer, "", {177, 182, 21, 21}},
    {kIdPointerStep4, Kind::Pointer, "", {177, 200, 21, 21}},
    {kIdStep1, Kind::Button, "  Step 1.  Get Wav    ", {198, 146, 94, 17}},
    {kIdStep2, Kind::Button, "Step 2. Wav => MP3", {198, 163, 94, 17}},
    {kIdStep3, Kind::Button, "     Step 3. Make QAJ       ", {198, 180, 94, 17}},
    {kIdStep4, Kind::Button, "     Step 4. Finish         ", {198, 197, 94, 17}},
};

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QString caption() {
    return QCoreApplication::applicationName();
}

// The read-only fields no label stands before: a screen reader is given their names.
const char* readOnlyFieldName(int id) {
    switch (id) {
        case kIdPosition:
            return texts::kPositionName;
        case kIdDuration:
            return texts::kDurationName;
        default:
            return texts::kStatusName;
    }
}

}  // namespace

// The order matters: the font gives the base units, these give every rectangle, and the controls
// have to exist before the core's OnInitDialog may call back into the view. The timers are only
// set up here, not started.
CQAJToolsDlg::CQAJToolsDlg(WizardPaths paths, DialogPrompter& prompter, QWidget* parent)
    : QDialog(parent), paths_(paths), prompter_(prompter), wizard_(*this, std::move(paths)) {
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);
    base_ = platform::baseUnitsOf(font);
    setWindowTitle(QStringLiteral("QAJTolls"));
    setFixedSize(platform::toPixels(QRect(QPoint(0, 0), kDialogUnits), base_).size());
    setWindowIcon(applicationIcon());
    buildControls();
    connectControls();
    // Named children of the dialog, so a test can hold their periods to these.
    pollTimer_.setParent(this);
    pollTimer_.setObjectName(QStringLiteral("pollTimer"));
    pollTimer_.setInterval(1000);
    captureTimer_.setParent(this);
    captureTimer_.setObjectName(QStringLiteral("captureTimer"));
    // 125 ms makes eight captures a second, against one poll a second for the other timer.
    captureTimer_.setInterval(125);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { OnPollTimer(); });
    connect(&captureTimer_, &QTimer::timeout, this, [this] { CaptureFrame(); });

    // The window manager's system menu is out of reach: the same item is offered on the
    // dialog's context menu and by its shortcut.
    auto* settings = new QAction(QString::fromUtf8(texts::kSettingsMenuItem), this);
    settings->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    connect(settings, &QAction::triggered, this, [this] { OnSettings(); });
    // Adding the action to the dialog makes its shortcut work and puts it in the list that
    // contextMenuEvent shows.
    addAction(settings);

    // Must follow buildControls, because showFields uses the edits it looks up without a null
    // check.
    wizard_.OnInitDialog();
    control(kIdPointerStep1)->show();
}

CQAJToolsDlg::~CQAJToolsDlg() = default;

void CQAJToolsDlg::buildControls() {
    // As on Windows, a label names the field the template puts next.
    QLabel* lastLabel = nullptr;
    for (const TemplateItem& item : kTemplate) {
        const QRect rect = platform::toPixels(item.du, base_);
        const QString text = QString::fromUtf8(item.text);
        QWidget* widget = nullptr;
        switch (item.kind) {
            case Kind::Button:
            case Kind::DefaultButton: {
                auto* button = new QPushButton(text, this);
                button->setDefault(item.kind == Kind::DefaultButton);
                widget = button;
                break;
            }
            case Kind::Group:
                widget = new QGroupBox(text, this);
                break;
            case Kind::Label:
                widget = new QLabel(text, this);
                break;
            case Kind::Edit:
            case Kind::ReadOnlyEdit: {
                auto* edit = new QLineEdit(this);
                edit->setReadOnly(item.kind == Kind::ReadOnlyEdit);
                // Eight characters hold "hh:mm:ss"; 32767 is QLineEdit's usual limit.
                edit->setMaxLength(item.id == kIdStartTime ? 8 : 32767);
                // Depends on the order of the template: "Top:" stands directly before its margin
                // edit and becomes its label. An edit that follows anything else gets a spoken
                // name instead, so moving rows can change what a screen reader says.
                if (lastLabel != nullptr) {
                    lastLabel->setBuddy(edit);
                } else {
                    edit->setAccessibleName(QString::fromUtf8(readOnlyFieldName(item.id)));
                }
                widget = edit;
                break;
            }
            case Kind::BlackFrame:
            case Kind::Line: {
                auto* frame = new QFrame(this);
                frame->setFrameShape(item.kind == Kind::Line ? QFrame::HLine : QFrame::Box);
                frame->setStyleSheet(item.kind == Kind::Line ? QString()
                                                             : QStringLiteral("color: black"));
                widget = frame;
                break;
            }
            case Kind::Sample:
            case Kind::Pointer: {
                auto* picture = new QLabel(this);
                const QImage image =
                    item.kind == Kind::Sample ? marginSamplePicture() : stepPointerBitmap();
                picture->setPixmap(QPixmap::fromImage(image));
                picture->resize(image.size());
                picture->move(rect.topLeft());
                // The step pointers start hidden; the constructor shows the first one. The margin
                // sample is visible from the start.
                picture->setVisible(item.kind == Kind::Sample);
                widget = picture;
                break;
            }
            case Kind::Player: {
                const bool source = item.id == kIdSource;
                auto* player = new CWMPPlayer4(this, {true, source ? 96 : 50, source});
                (source ? m_source : m_preview) = player;
                widget = player;
                break;
            }
        }
        // Remembers a label for just one row. Any other kind clears it, so a label cannot be tied
        // to a field further down.
        lastLabel = item.kind == Kind::Label ? static_cast<QLabel*>(widget) : nullptr;
        // Pictures were already placed at the rectangle's corner in their own size; the template's
        // width and height would crop or stretch that area.
        if (item.kind != Kind::Sample && item.kind != Kind::Pointer) {
            widget->setGeometry(rect);
        }
        if (item.id != kNoId) {
            controls_[item.id] = widget;
        }
    }
}

// The casts here are unchecked and rely on the template: each id must be listed there with a
// button or edit kind. Changing a row's kind means checking this method and showFields as well.
void CQAJToolsDlg::connectControls() {
    const std::pair<int, void (CQAJToolsDlg::*)()> buttons[] = {
        {kIdStep1, &CQAJToolsDlg::OnStep1GetWav},       {kIdStep2, &CQAJToolsDlg::OnStep2WavToMp3},
        {kIdStep3, &CQAJToolsDlg::OnStep3MakeQaj},      {kIdStep4, &CQAJToolsDlg::OnStep4Finish},
        {kIdFilmEditing, &CQAJToolsDlg::OnFilmEditing}, {kIdExit, &CQAJToolsDlg::accept}};
    for (const auto& [id, handler] : buttons) {
        // The handler is copied into the lambda because the table it comes from is gone once this
        // method returns, while the connection lives on.
        connect(static_cast<QPushButton*>(control(id)), &QPushButton::clicked, this,
                [this, handler = handler] { (this->*handler)(); });
    }
    auto* startTime = static_cast<QLineEdit*>(control(kIdStartTime));
    // textEdited fires for the user's typing but not for setText. So when the core corrects the
    // text and showFields writes it back, this handler is not called again.
    connect(startTime, &QLineEdit::textEdited, this,
            [this](const QString& text) { wizard_.OnStartTimeChange(text.toStdString()); });
    const std::pair<int, MarginSide> margins[] = {{kIdLeftMargin, MarginSide::Left},
                                                  {kIdTopMargin, MarginSide::Top},
                                                  {kIdRightMargin, MarginSide::Right},
                                                  {kIdBottomMargin, MarginSide::Bottom}};
    for (const auto& [id, side] : margins) {
        auto* edit = static_cast<QLineEdit*>(control(id));
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit, side = side] { readMargin(side, edit); });
    }
}

// Returns null for an unknown id. It uses find, so asking for an id does not add an empty entry to
// the map.
QWidget* CQAJToolsDlg::control(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// Text that is no integer, an emptied field included, is reported and does not reach the core.
void CQAJToolsDlg::readMargin(MarginSide side, QLineEdit* edit) {
    bool isNumber = false;
    const int value = edit->text().trimmed().toInt(&isNumber);
    if (!isNumber) {
        prompter_.message(this, caption(), QStringLiteral("Please enter an integer."));
        return;
    }
    if (!wizard_.OnMarginChange(side, value)) {
        prompter_.message(this, caption(),
                          QStringLiteral("Please enter an integer between 0 and 50."));
    }
    // Reached after a refused value too. The rectangle is computed from the core's geometry, not
    // from the text in the edit.
    placeSourcePlayer();
}

void CQAJToolsDlg::placeSourcePlayer() {
    const Rect r = wizard_.geometry().sourcePlayer();
    // Wide margins could leave no width or height, so each is kept at one pixel or more.
    m_source->setGeometry(r.x, r.y, std::max(r.width, 1), std::max(r.height, 1));
    update();
}

void CQAJToolsDlg::OnStep1GetWav() {
    wizard_.OnStep1GetWav();
}

void CQAJToolsDlg::OnStep2WavToMp3() {
    wizard_.OnStep2WavToMp3();
}

// The merge handles window events, so accept() or reject() may be called while OnStep4Finish is
// still on the stack. They only note the wish then, and it is carried out here once the core has
// returned.
void CQAJToolsDlg::OnStep4Finish() {
    wizard_.OnStep4Finish();
    // Exit or Esc pressed while the merge let the window handle events take effect now.
    const PendingClose pending = std::exchange(pendingClose_, PendingClose::None);
    // exchange has already reset the note, so a request is acted on once and cannot close the
    // dialog after some later merge.
    if (pending == PendingClose::Accept) {
        accept();
    } else if (pending == PendingClose::Reject) {
        reject();
    }
}

void CQAJToolsDlg::OnSettings() {
    CSettingsDlg dialog(wizard_.settings(), this);
    dialog.exec();
}

// Closing during a merge would end the dialog under running code, so the request is stored for
// OnStep4Finish. If both kinds of closing are asked for, the last one counts. Otherwise the core
// is told first, while the dialog is still open.
void CQAJToolsDlg::accept() {
    if (wizard_.merging()) {
        pendingClose_ = PendingClose::Accept;
        return;
    }
    wizard_.OnOK();
    QDialog::accept();
}

// QDialog sends Esc and the window's close button here, so both get the same delay during a merge
// as Exit does. The source player's duration is read before the dialog closes and handed to the
// core.
void CQAJToolsDlg::reject() {
    if (wizard_.merging()) {
        pendingClose_ = PendingClose::Reject;
        return;
    }
    wizard_.OnCancel(m_source->GetCurrentMedia().GetDurationString().toStdString());
    QDialog::reject();
}

void CQAJToolsDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addActions(actions());
    // exec returns only when the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void CQAJToolsDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The captured picture is drawn only while a capture runs, once there is a picture, and not
    // during a grab. It is painted on the dialog's own surface, so child widgets lie above it.
    if (wizard_.capturing() && !capture_.isNull() && !grabbing_) {
        const Rect copy = wizard_.geometry().previewCopy();
        QPainter(this).drawImage(copy.x, copy.y, capture_);
    }
}

// WizardView

void CQAJToolsDlg::showMessage(const std::string& text) {
    prompter_.message(this, caption(), q(text));
}

bool CQAJToolsDlg::askYesNo(const std::string& text) {
    return prompter_.yesNo(this, caption(), q(text));
}

std::optional<std::string> CQAJToolsDlg::chooseOpenFile(const FileDialogRequest& request) {
    return prompter_.openFile(this, request);
}

std::optional<std::string> CQAJToolsDlg::chooseSaveFile(const FileDialogRequest& request) {
    return prompter_.saveFile(this, request);
}

// Copies all eight fields to their edits in one go, margins as decimal numbers.
void CQAJToolsDlg::showFields(const WizardFields& f) {
    const std::pair<int, QString> texts[] = {{kIdPosition, q(f.m_strPosition)},
                                             {kIdStartTime, q(f.m_strStartTime)},
                                             {kIdDuration, q(f.m_strDuration)},
                                             {kIdStatus, q(f.m_strStatus)},
                                             {kIdLeftMargin, QString::number(f.m_nLeft)},
                                             {kIdTopMargin, QString::number(f.m_nTop)},
                                             {kIdRightMargin, QString::number(f.m_nRight)},
                                             {kIdBottomMargin, QString::number(f.m_nBottom)}};
    for (const auto& [id, text] : texts) {
        auto* edit = static_cast<QLineEdit*>(control(id));
        // setText moves the cursor to the end and drops the selection, so an edit that already
        // shows the right text is left alone. Without this test, a refresh would disturb someone
        // who is typing.
        if (edit->text() != text) {
            edit->setText(text);
        }
    }
}

void CQAJToolsDlg::setTitle(const std::string& title) {
    setWindowTitle(q(title));
}

void CQAJToolsDlg::setControlEnabled(int id, bool enabled) {
    // Ids without a control are ignored, here and in setControlVisible.
    if (QWidget* widget = control(id)) {
        widget->setEnabled(enabled);
    }
}

void CQAJToolsDlg::setControlVisible(int id, bool visible) {
    if (QWidget* widget = control(id)) {
        widget->setVisible(visible);
    }
}

// Tells whether `area` touches another direct child of the dialog. Hidden children count too, so
// space kept for a pointer that is not showing is not treated as free.
bool CQAJToolsDlg::meetsAnotherControl(const QWidget* widget, const QRect& area) const {
    for (const QWidget* other : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Group boxes hold their controls, and lines are drawn under them.
        if (other != widget && !qobject_cast<const QGroupBox*>(other) && other->height() > 2 &&
            other->geometry().intersects(area)) {
            return true;
        }
    }
    return false;
}

// Works for buttons, group boxes and labels, the kinds that have a caption. For any other widget
// or an unknown id, nothing happens.
void CQAJToolsDlg::setControlText(int id, const std::string& text) {
    if (auto* button = qobject_cast<QPushButton*>(control(id))) {
        button->setText(q(text));
    } else if (auto* group = qobject_cast<QGroupBox*>(control(id))) {
        group->setTitle(q(text));
    } else if (auto* label = qobject_cast<QLabel*>(control(id))) {
        // The template's label widths were made for the English words; a caption is never cut.
        // It grows to the right, or to the left where a control stands right of it.
        label->setText(q(text));
        // A label 40 pixels wide whose text needs 55 grows by 15. A text that fits gives 0, so
        // labels never shrink here.
        const int growth = std::max(0, label->sizeHint().width() - label->width());
        const QRect right = label->geometry().adjusted(0, 0, growth, 0);
        // When the space on the right is taken, the left edge moves out by the growth and the
        // right edge stays. The space on the left is not tested.
        label->setGeometry(meetsAnotherControl(label, right)
                               ? label->geometry().adjusted(-growth, 0, 0, 0)
                               : right);
    }
}

void CQAJToolsDlg::repaint() {
    // update() only schedules the painting, and several requests may be merged into one. During
    // long work nothing appears until pumpMessages runs.
    update();
}

// Qt cannot take just one event from the queue: everything pending is handled.
void CQAJToolsDlg::pumpMessages() {
    // Clicks, timers and close requests are handled here as well as painting, so callers must
    // expect other handlers of this dialog to run before it returns.
    QCoreApplication::processEvents();
}

void CQAJToolsDlg::killCaptureTimers() {
    pollTimer_.stop();
    captureTimer_.stop();
}

void CQAJToolsDlg::stopSourceAndClearPreview() {
    // The source player is only stopped and keeps its media, so playback can be started again.
    // stopAndClearPlayers takes the media from both players.
    m_source->GetControls().stop();
    m_preview->SetUrl(QString());
}

void CQAJToolsDlg::stopAndClearPlayers() {
    for (CWMPPlayer4* player : {m_source, m_preview}) {
        player->GetControls().stop();
        player->SetUrl(QString());
    }
}

// Starts the program and reports back through the two callbacks, which pass its lines and its exit
// code to the core. A call while an earlier program still runs is ignored without a message.
void CQAJToolsDlg::followProgram(const std::filesystem::path& program,
                                 const std::filesystem::path& folder) {
    // One encoder at a time: a second would encode the same WAV files.
    if (encoder_ != nullptr && encoder_->running()) {
        return;
    }
    if (encoder_ != nullptr) {
        // Deletion waits for the event loop, because this call may come from a callback of the
        // very object being replaced.
        encoder_->deleteLater();
    }
    // The dialog is the parent, so the object is deleted with it at the latest.
    encoder_ = new FollowedProgram(
        program, folder, [this](const std::string& line) { wizard_.OnToolOutput(line); },
        [this](int exitCode) { wizard_.OnToolEnded(exitCode); }, this);
}

}  // namespace qaj::gui
