/*
 * Builds the options window tab by tab and writes the values back to the OptionsSession. Each page
 * builder reads its values from the session, fills its controls, adds a tab and has one closure
 * pushed onto savers_, so a tab's index is also its saver's index. savePage runs that closure, and
 * a false result keeps the tab in front. Because a tab is saved as it is left, Cancel drops only
 * unsaved changes on the tab then shown.
 */
#include "sonoxa/gui/OptionsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "sonoxa/gui/ExeNameDialog.h"
#include "sonoxa/settings/OutputFormats.h"
#include "sonoxa/settings/TargetQuality.h"
#include "sonoxa/window/OptionsSession.h"
#include "sonoxa/window/Prompter.h"

namespace sonoxa::gui {

namespace {

// Looks the text up in the translation context "Options" at run time, so the tables below can hold
// plain literals. A text without a translation comes back unchanged.
QString translated(const char* text) {
    return QCoreApplication::translate("Options", text);
}

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

template <typename Widget>
Widget* named(Widget* widget, const char* id) {
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

// A row for a page built by addFormatPage. The two ids become the object names of the format list
// and the folder edit.
struct TargetPage {
    TargetType target;
    const char* title;
    const char* formatId;
    const char* folderId;
    const char* browseTitle;
};

// The order is the tab order after General: Wave is row 0 and tab 1, Dac is row 4 and tab 5. The
// scaled pages follow, so FLAC, their row 0, is tab 6.
constexpr std::array<TargetPage, 5> kTargetPages = {{
    {TargetType::Wav, "Wave", "1025", "1026", "OutPut .wav File Folder"},
    {TargetType::Mp3, "Mp3", "1022", "1023", "OutPut .mp3 File Folder"},
    {TargetType::Ra, "Ra", "1028", "1029", "OutPut .ra File Folder"},
    {TargetType::Wma, "Wma", "1031", "1032", "OutPut .wma File Folder"},
    {TargetType::Dac, "Dac", "1036", "1038", "OutPut .dac File Folder"},
}};

// Each target beside the five: its page's title, its controls' names and its folder dialog.
struct ScaledTargetPage {
    TargetType target;
    const char* title;
    const char* id;  // the controls are named id + "Format", "Folder", "Quality", "Name"
    const char* browseTitle;
};

constexpr std::array<ScaledTargetPage, 5> kScaledPages = {{
    {TargetType::Flac, "FLAC", "flac", "OutPut .flac File Folder"},
    {TargetType::Alac, "ALAC", "alac", "OutPut ALAC .m4a File Folder"},
    {TargetType::Opus, "Opus", "opus", "OutPut .opus File Folder"},
    {TargetType::Vorbis, "Vorbis", "vorbis", "OutPut .ogg File Folder"},
    {TargetType::Aac, "AAC", "aac", "OutPut AAC .m4a File Folder"},
}};

constexpr const char* kNameFieldsHint =
    "Empty: named after the song's file. Fields: {title} {artist} {album} {albumartist} "
    "{track} {disc} {date} {genre} {stem} {folder}; a / makes folders.";

QString controlName(const ScaledTargetPage& page, const char* control) {
    return QString::fromLatin1(page.id) + QString::fromLatin1(control);
}

// The quality's label names its scale: "Quality (compression level, 0 to 8):".
QString qualityLabel(TargetType target, const QualityScale& scale) {
    return translated("Quality (%1, %2 to %3):")
        .arg(translated(qualityMeaning(target)))
        .arg(scale.lowest)
        .arg(scale.highest);
}

// A control's id and its text.
using Choice = std::pair<const char*, const char*>;

// A titled box of check boxes or radio buttons, one per choice, added to the form.
template <typename Button, std::size_t Count>
std::vector<Button*> choiceBox(QFormLayout& form, const char* title,
                               const std::array<Choice, Count>& choices,
                               const std::function<bool(std::size_t)>& checked) {
    auto* box = new QGroupBox(translated(title), form.parentWidget());
    auto* layout = new QVBoxLayout(box);
    std::vector<Button*> buttons;
    // The buttons come back in the order of the choices, so a saver can match button i to choice
    // i. Sharing the box as parent also makes radio buttons exclude each other within this box
    // only.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* button = named(new Button(translated(choices[i].second), box), choices[i].first);
        button->setChecked(checked(i));
        layout->addWidget(button);
        buttons.push_back(button);
    }
    form.addRow(box);
    return buttons;
}

// An edit with its "..." button, which puts a chosen folder into it. The row's label is not
// the edit's sibling, so it cannot name the edit for a screen reader: `name` does.
QWidget* folderRow(QWidget* parent, QLineEdit* edit, const char* browseTitle, const QString& name) {
    edit->setAccessibleName(name);
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browse = new QPushButton(QStringLiteral("..."), row);
    browse->setFixedWidth(32);
    layout->addWidget(edit);
    layout->addWidget(browse);
    // The lambda keeps the title as a bare pointer and translates it at the click, so browseTitle
    // must point to text that lives as long as the row, such as a literal. With row as context
    // object, the connection ends when the row is destroyed.
    QObject::connect(browse, &QPushButton::clicked, row, [row, edit, browseTitle] {
        const QString chosen =
            QFileDialog::getExistingDirectory(row, translated(browseTitle), edit->text());
        // A cancelled dialog gives an empty string, which must not wipe the edit. Results of one
        // or two characters are dropped as well: "C:" leaves the edit alone, "C:/" goes in.
        if (chosen.size() > 2) {
            edit->setText(chosen);
        }
    });
    return row;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner, OptionsSession& session)
    : QDialog(owner), session_(session), pages_(new QTabWidget(this)) {
    setWindowTitle(translated("Optinons"));
    addGeneralPage();
    for (const auto& page : kTargetPages) {
        addFormatPage(static_cast<int>(&page - kTargetPages.data()));
    }
    for (const auto& page : kScaledPages) {
        addScaledPage(static_cast<int>(&page - kScaledPages.data()));
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(translated("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(translated("Cancel"), QDialogButtonBox::RejectRole);
    // The change handlers of the pages built above already use apply_, so no watched control may
    // change before this line.
    apply_ = buttons->addButton(translated("&Apply"), QDialogButtonBox::ApplyRole);
    apply_->setEnabled(false);
    ok->setDefault(true);
    // Only the tab in front needs saving here, because the others were saved as they were left or
    // were never opened. A refusal skips accept(), so the window stays open with the values as
    // typed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (savePage(pages_->currentIndex())) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (savePage(pages_->currentIndex())) {
            apply_->setEnabled(false);
        }
    });
    // A page saves when it is left; one that refuses is shown again.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        // Putting a refused tab back, as done below, emits currentChanged again with index equal
        // to shown_. Without this return the refused page would be saved a second time and its
        // message shown twice.
        if (index == shown_) {
            return;
        }
        // shown_ still names the tab being left, while index is the new one. Going from tab 6 to
        // tab 2 saves page 6; if it refuses, tab 6 comes back and shown_ stays 6, otherwise shown_
        // becomes 2.
        if (!savePage(shown_)) {
            pages_->setCurrentIndex(shown_);
            return;
        }
        shown_ = index;
    });
    pages_->setUsesScrollButtons(false);  // every page's tab in sight
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
}

// Must run once the page has its controls and their opening values: findChildren sees only what
// exists now, and a value set later would light Apply. The search is recursive, so it also reaches
// the edits inside folder rows and the buttons inside choice boxes.
void OptionsDialog::watch(QWidget* page) {
    const auto changed = [this] { apply_->setEnabled(true); };
    for (auto* box : page->findChildren<QCheckBox*>()) {
        connect(box, &QCheckBox::toggled, this, changed);
    }
    for (auto* radio : page->findChildren<QRadioButton*>()) {
        connect(radio, &QRadioButton::toggled, this, changed);
    }
    for (auto* list : page->findChildren<QComboBox*>()) {
        connect(list, &QComboBox::currentIndexChanged, this, changed);
    }
    for (auto* edit : page->findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textChanged, this, changed);
    }
    for (auto* spin : page->findChildren<QSpinBox*>()) {
        connect(spin, &QSpinBox::valueChanged, this, changed);
    }
}

void OptionsDialog::addGeneralPage() {
    const GeneralPage opened = session_.general();
    auto* page = new QWidget(pages_);
    auto* outputExe = named(new QCheckBox(translated("&Output .exe file(s)"), page), "1013");
    auto* exeOptions = named(new QPushButton(translated("&Options..."), page), "1017");
    auto* shellMenu = named(new QCheckBox(translated("&Integrate into shell menu"), page), "1015");
    auto* autoPlay = named(new QCheckBox(translated("&Play Song(exe) after saving"), page), "1021");
    auto* p4 = named(new QCheckBox(translated("&P4 Optimized"), page), "1018");
    auto* threads = named(new QCheckBox(translated("&Hyper-Threading CPU Support"), page), "1020");
    auto* threadCount = named(new QComboBox(page), "1061");
    auto* favourite = named(new QRadioButton(translated("Search &Favourite Folder"), page), "1048");
    auto* disk = named(new QRadioButton(translated("Search Hard &Disk"), page), "1050");
    auto* folder = named(new QLineEdit(qt(opened.favouriteFolder), page), "1054");
    auto* folderLabel = named(new QLabel(translated("Favourite Folder:"), page), "1052");
    QWidget* folderBox = folderRow(page, folder, "Select Favourite Folder", folderLabel->text());
    auto* gainLabel = new QLabel(translated("&ReplayGain tags:"), page);
    auto* gains = named(new QComboBox(page), "replayGain");
    // The items must stand in the order of ReplayGain's values, because the list index is cast
    // from that enum here and back to it on saving.
    for (const char* choice : {"None", "Each song's", "Each song's and its album's"}) {
        gains->addItem(translated(choice));
    }
    gains->setCurrentIndex(static_cast<int>(opened.replayGain));
    gainLabel->setBuddy(gains);
    folderBox->findChild<QPushButton*>()->setObjectName(QStringLiteral("1058"));

    outputExe->setChecked(opened.outputExe);
    exeOptions->setEnabled(opened.outputExe);
    shellMenu->setChecked(opened.shellMenu);
    autoPlay->setChecked(opened.autoPlay);
    p4->setEnabled(opened.p4Available);
    p4->setChecked(opened.p4);
    // An item's index is one less than the number it shows: threadItem 2 is the entry "3".
    for (int n = 1; n <= 5; ++n) {
        threadCount->addItem(QStringLiteral("  %1").arg(n));
    }
    threads->setChecked(opened.multiThread);
    threadCount->setEnabled(opened.multiThread);
    threadCount->setCurrentIndex(opened.threadItem);
    auto* search = new QButtonGroup(page);
    search->addButton(favourite);
    search->addButton(disk);
    (opened.searchHd ? disk : favourite)->setChecked(true);
    const auto followSearch = [=] {
        for (QWidget* control : {static_cast<QWidget*>(folderLabel), folderBox}) {
            control->setEnabled(favourite->isChecked());
        }
    };
    // The toggled connection is made further down, after the opening choice was set, so the folder
    // row needs this first call.
    followSearch();

    connect(outputExe, &QCheckBox::toggled, exeOptions, &QPushButton::setEnabled);
    connect(exeOptions, &QPushButton::clicked, this, [this] {
        ExeNameDialog dialog(this, session_);
        dialog.exec();
    });
    // Unticking shows entry 0, the number 1; ticking again takes the entry from the session, not
    // the one last picked here. With a stored threadItem of 3, off and on again goes 3, 0, 3.
    connect(threads, &QCheckBox::toggled, this, [=, this](bool on) {
        threadCount->setEnabled(on);
        threadCount->setCurrentIndex(on ? session_.general().threadItem : 0);
    });
    connect(favourite, &QRadioButton::toggled, this, followSearch);

    auto* layout = new QGridLayout(page);
    layout->addWidget(outputExe, 0, 0);
    layout->addWidget(exeOptions, 0, 1);
    layout->addWidget(shellMenu, 1, 0, 1, 2);
    layout->addWidget(autoPlay, 2, 0, 1, 2);
    layout->addWidget(p4, 3, 0, 1, 2);
    layout->addWidget(threads, 4, 0);
    layout->addWidget(threadCount, 4, 1);
    layout->addWidget(disk, 5, 0, 1, 2);
    layout->addWidget(favourite, 6, 0, 1, 2);
    layout->addWidget(folderLabel, 7, 0);
    layout->addWidget(folderBox, 8, 0, 1, 2);
    layout->addWidget(gainLabel, 9, 0);
    layout->addWidget(gains, 9, 1);
    layout->setRowStretch(10, 1);
    pages_->addTab(page, translated("General"));
    watch(page);

    savers_.push_back([=, this] {
        // Starts from the session's present values rather than those read at opening, so fields
        // with no assignment below keep whatever they hold now.
        GeneralPage saved = session_.general();
        saved.outputExe = outputExe->isChecked();
        saved.shellMenu = shellMenu->isChecked();
        saved.autoPlay = autoPlay->isChecked();
        // A greyed-out box may still carry a tick from the stored settings, so the tick counts
        // only while the box is enabled.
        saved.p4 = p4->isEnabled() && p4->isChecked();
        saved.multiThread = threads->isChecked();
        saved.threadItem = threadCount->currentIndex();
        saved.searchHd = disk->isChecked();
        saved.favouriteFolder = folder->text().toStdString();
        saved.replayGain = static_cast<ReplayGain>(gains->currentIndex());
        session_.saveGeneral(saved);
        return true;
    });
}

void OptionsDialog::addFormatPage(int which) {
    const TargetPage& info = kTargetPages[static_cast<std::size_t>(which)];
    const FormatPage opened = session_.format(info.target);
    auto* page = new QWidget(pages_);
    auto* formats = named(new QComboBox(page), info.formatId);
    auto* folder = named(new QLineEdit(qt(opened.folder), page), info.folderId);
    folder->setMaxLength(259);
    // With no WMA profiles the page is shown but disabled, its format list stays empty and its
    // folder is cleared. An empty list has the index -1, which the WMA saver takes as the sign to
    // store nothing, so the cleared folder does not replace the stored one.
    const bool wmaWithout = info.target == TargetType::Wma && session_.wmaProfiles().empty();
    if (!wmaWithout) {
        for (const char* entry : formatTable(info.target)) {
            formats->addItem(QString::fromUtf8(entry));
        }
        formats->setCurrentIndex(opened.format);
    } else {
        folder->clear();
        page->setEnabled(false);
    }
    auto* form = new QFormLayout(page);
    form->addRow(translated("Output Format:"), formats);
    const QString folderLabel = translated("Output Folder:");
    form->addRow(folderLabel, folderRow(page, folder, info.browseTitle, folderLabel));
    // Reads the controls when it is called, not now. The savers hold their own copies of this
    // reader, so it outlives this function; it holds pointers to the page's widgets and a copy of
    // info.
    const FormatPageReader formatPage = [=] {
        return FormatPage{info.target, formats->currentIndex(), folder->text().toStdString()};
    };
    // Each branch must push exactly one saver. With none or two, the later tabs would run a
    // neighbour's saver instead of their own.
    if (info.target == TargetType::Mp3) {
        addMp3Quality(*form, formatPage);
    } else if (info.target == TargetType::Ra) {
        addRaChoices(*form, formatPage);
    } else if (info.target == TargetType::Wma) {
        addWmaProfiles(*form, *formats, formatPage);
    } else {
        savers_.push_back([=, this] {
            session_.saveFormat(formatPage());
            return true;
        });
    }
    pages_->addTab(page, translated(info.title));
    watch(page);
}

void OptionsDialog::addScaledPage(int which) {
    const ScaledTargetPage& info = kScaledPages[static_cast<std::size_t>(which)];
    const ScaledPage opened = session_.scaled(info.target);
    auto* page = new QWidget(pages_);
    auto* formats = new QComboBox(page);
    formats->setObjectName(controlName(info, "Format"));
    for (const char* entry : formatTable(info.target)) {
        formats->addItem(QString::fromUtf8(entry));
    }
    formats->setCurrentIndex(opened.format.format);
    auto* folder = new QLineEdit(qt(opened.format.folder), page);
    folder->setObjectName(controlName(info, "Folder"));
    folder->setMaxLength(259);
    auto* name = new QLineEdit(qt(opened.namePattern), page);
    name->setObjectName(controlName(info, "Name"));
    auto* form = new QFormLayout(page);
    form->addRow(translated("Output Format:"), formats);
    const QString folderLabel = translated("Output Folder:");
    form->addRow(folderLabel, folderRow(page, folder, info.browseTitle, folderLabel));
    QSpinBox* quality = nullptr;
    if (const auto scale = qualityScale(info.target)) {
        quality = new QSpinBox(page);
        quality->setObjectName(controlName(info, "Quality"));
        // setValue clamps to the range in force, and a new spin box has 0 to 99, so the range must
        // be set first. A stored value outside the scale is shown as the nearer end.
        quality->setRange(scale->lowest, scale->highest);
        quality->setValue(opened.quality);
        form->addRow(qualityLabel(info.target, *scale), quality);
    }
    form->addRow(translated("File name:"), name);
    auto* fields = new QLabel(translated(kNameFieldsHint), page);
    fields->setWordWrap(true);
    fields->setBuddy(name);
    form->addRow(QString(), fields);
    pages_->addTab(page, translated(info.title));
    watch(page);

    savers_.push_back([=, this] {
        // A target without a scale has no spin box; the quality read at opening is then handed
        // back, so saving the page leaves it as it was.
        const ScaledPage saved{
            FormatPage{info.target, formats->currentIndex(), folder->text().toStdString()},
            quality != nullptr ? quality->value() : opened.quality, name->text().toStdString()};
        // A refusal carries its reason as text, and an empty result means the values were
        // accepted. The message is shown here, before the caller of savePage reacts to the false
        // result.
        const auto refusal = session_.saveScaled(saved);
        if (refusal) {
            MessageBoxRequest box;
            box.text = translated("The file name pattern cannot be used: %1")
                           .arg(qt(*refusal))
                           .toStdString();
            box.caption = translated("Title Explaination").toStdString();
            box.icon = MessageBoxRequest::Icon::Information;
            session_.prompter().ask(box);
        }
        return !refusal;
    });
}

void OptionsDialog::addMp3Quality(QFormLayout& form, const FormatPageReader& formatPage) {
    // Item 0 keeps the format entry's constant bit rate; item 1 + v is LAME's -V v.
    auto* rates = named(new QComboBox(form.parentWidget()), "mp3Quality");
    rates->addItem(translated("Constant: the format's bit rate"));
    const auto scale = qualityScale(TargetType::Mp3);
    for (int v = scale->lowest; v <= scale->highest; ++v) {
        rates->addItem(translated("VBR -V %1").arg(v));
    }
    const std::optional<int> stored = session_.mp3Vbr();
    // Item 0 is taken by the constant rate, hence the + 1. On a scale starting at 0, a stored 2
    // selects item 3, and saving item 3 gives 0 + 3 - 1 = 2 again. With nothing stored, item 0 is
    // selected, which saves as no value.
    rates->setCurrentIndex(stored ? *stored - scale->lowest + 1 : 0);
    form.addRow(translated("Bit rate:"), rates);
    savers_.push_back([=, this] {
        const int item = rates->currentIndex();
        session_.saveMp3(formatPage(),
                         item > 0 ? std::optional<int>(scale->lowest + item - 1) : std::nullopt);
        return true;
    });
}

void OptionsDialog::addRaChoices(QFormLayout& form, const FormatPageReader& formatPage) {
    const RaPage ra = session_.ra();
    // Row i stands for audiences[i] in RaPage, both when filling and when saving, so the rows
    // cannot be reordered on their own.
    constexpr std::array<Choice, 6> kAudiences = {{
        {"1033", "28 Kbps Modem"},
        {"1035", "56 Kbps Modem"},
        {"1037", "Single ISDN"},
        {"1039", "Dual ISDN"},
        {"1041", "xDSL/Cable modem"},
        {"1042", "Corporate LAN"},
    }};
    const auto audiences = choiceBox<QCheckBox>(form, "Target Audiences", kAudiences,
                                                [&](std::size_t i) { return ra.audiences[i]; });
    constexpr std::array<Choice, 4> kContents = {{
        {"1045", "Voice"},
        {"1047", "with background music"},
        {"1049", "Music"},
        {"1051", "Stereo music"},
    }};
    const auto contents =
        choiceBox<QRadioButton>(form, "Audio Content", kContents,
                                [&](std::size_t i) { return static_cast<int>(i) == ra.content; });
    savers_.push_back([=, this] {
        RaPage saved;
        for (std::size_t i = 0; i < audiences.size(); ++i) {
            saved.audiences[i] = audiences[i]->isChecked();
        }
        // The fourth choice is the fallback: the loop looks at the first three only, so 3 remains
        // when "Stereo music" or nothing is checked. With "Music" checked, i = 2 sets content to
        // 2.
        saved.content = 3;
        for (std::size_t i = 0; i + 1 < contents.size(); ++i) {
            if (contents[i]->isChecked()) {
                saved.content = static_cast<int>(i);
            }
        }
        session_.saveRa(formatPage(), saved);
        return true;
    });
}

void OptionsDialog::addWmaProfiles(QFormLayout& form, const QComboBox& formats,
                                   const FormatPageReader& formatPage) {
    auto* profiles = named(new QComboBox(form.parentWidget()), "1056");
    for (const auto& profile : session_.wmaProfiles()) {
        profiles->addItem(qt(profile));
    }
    profiles->setCurrentIndex(session_.wmaProfileIndex());
    form.addRow(translated("Profile:"), profiles);
    // formats is captured by reference, which holds because it names the heap widget owned by the
    // page and not a local of the caller. formatPage is copied.
    savers_.push_back([=, this, &formats] {
        if (formats.currentIndex() >= 0) {
            session_.saveWma(formatPage(), profiles->currentText().toStdString());
        }
        return true;
    });
}

bool OptionsDialog::savePage(int index) {
    // This also covers -1, the index of a tab widget with no current tab: there is nothing to
    // save, so the caller may go on.
    if (index < 0 || index >= static_cast<int>(savers_.size())) {
        return true;
    }
    return savers_[static_cast<std::size_t>(index)]();
}

}  // namespace sonoxa::gui
