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
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "sonoxa/gui/ExeNameDialog.h"
#include "sonoxa/settings/OutputFormats.h"
#include "sonoxa/window/OptionsSession.h"

namespace sonoxa::gui {

namespace {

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

struct TargetPage {
    TargetType target;
    const char* title;
    const char* formatId;
    const char* folderId;
    const char* browseTitle;
};

constexpr std::array<TargetPage, 5> kTargetPages = {{
    {TargetType::Wav, "Wave", "1025", "1026", "OutPut .wav File Folder"},
    {TargetType::Mp3, "Mp3", "1022", "1023", "OutPut .mp3 File Folder"},
    {TargetType::Ra, "Ra", "1028", "1029", "OutPut .ra File Folder"},
    {TargetType::Wma, "Wma", "1031", "1032", "OutPut .wma File Folder"},
    {TargetType::Dac, "Dac", "1036", "1038", "OutPut .dac File Folder"},
}};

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
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* button = named(new Button(translated(choices[i].second), box), choices[i].first);
        button->setChecked(checked(i));
        layout->addWidget(button);
        buttons.push_back(button);
    }
    form.addRow(box);
    return buttons;
}

// An edit with its "..." button, which puts a chosen folder into it.
QWidget* folderRow(QWidget* parent, QLineEdit* edit, const char* browseTitle) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browse = new QPushButton(QStringLiteral("..."), row);
    browse->setFixedWidth(32);
    layout->addWidget(edit);
    layout->addWidget(browse);
    QObject::connect(browse, &QPushButton::clicked, row, [row, edit, browseTitle] {
        const QString chosen =
            QFileDialog::getExistingDirectory(row, translated(browseTitle), edit->text());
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
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(translated("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(translated("Cancel"), QDialogButtonBox::RejectRole);
    apply_ = buttons->addButton(translated("&Apply"), QDialogButtonBox::ApplyRole);
    apply_->setEnabled(false);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        savePage(pages_->currentIndex());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] {
        savePage(pages_->currentIndex());
        apply_->setEnabled(false);
    });
    // A page saves when it is left.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        savePage(shown_);
        shown_ = index;
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
}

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
    auto* folderLabel = named(new QLabel(translated("Favourite Folder:"), page), "1052");
    auto* folder = named(new QLineEdit(qt(opened.favouriteFolder), page), "1054");
    QWidget* folderBox = folderRow(page, folder, "Select Favourite Folder");
    folderBox->findChild<QPushButton*>()->setObjectName(QStringLiteral("1058"));

    outputExe->setChecked(opened.outputExe);
    exeOptions->setEnabled(opened.outputExe);
    shellMenu->setChecked(opened.shellMenu);
    autoPlay->setChecked(opened.autoPlay);
    p4->setEnabled(opened.p4Available);
    p4->setChecked(opened.p4);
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
    followSearch();

    connect(outputExe, &QCheckBox::toggled, exeOptions, &QPushButton::setEnabled);
    connect(exeOptions, &QPushButton::clicked, this, [this] {
        ExeNameDialog dialog(this, session_);
        dialog.exec();
    });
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
    layout->setRowStretch(9, 1);
    pages_->addTab(page, translated("General"));
    watch(page);

    savers_.push_back([=, this] {
        GeneralPage saved = session_.general();
        saved.outputExe = outputExe->isChecked();
        saved.shellMenu = shellMenu->isChecked();
        saved.autoPlay = autoPlay->isChecked();
        saved.p4 = p4->isEnabled() && p4->isChecked();
        saved.multiThread = threads->isChecked();
        saved.threadItem = threadCount->currentIndex();
        saved.searchHd = disk->isChecked();
        saved.favouriteFolder = folder->text().toStdString();
        session_.saveGeneral(saved);
    });
}

void OptionsDialog::addFormatPage(int which) {
    const TargetPage& info = kTargetPages[static_cast<std::size_t>(which)];
    const FormatPage opened = session_.format(info.target);
    auto* page = new QWidget(pages_);
    auto* formats = named(new QComboBox(page), info.formatId);
    auto* folder = named(new QLineEdit(qt(opened.folder), page), info.folderId);
    folder->setMaxLength(259);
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
    form->addRow(translated("Output Folder:"), folderRow(page, folder, info.browseTitle));
    const FormatPageReader formatPage = [=] {
        return FormatPage{info.target, formats->currentIndex(), folder->text().toStdString()};
    };
    if (info.target == TargetType::Ra) {
        addRaChoices(*form, formatPage);
    } else if (info.target == TargetType::Wma) {
        addWmaProfiles(*form, *formats, formatPage);
    } else {
        savers_.push_back([=, this] { session_.saveFormat(formatPage()); });
    }
    pages_->addTab(page, translated(info.title));
    watch(page);
}

void OptionsDialog::addRaChoices(QFormLayout& form, const FormatPageReader& formatPage) {
    const RaPage ra = session_.ra();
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
        saved.content = 3;
        for (std::size_t i = 0; i + 1 < contents.size(); ++i) {
            if (contents[i]->isChecked()) {
                saved.content = static_cast<int>(i);
            }
        }
        session_.saveRa(formatPage(), saved);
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
    savers_.push_back([=, this, &formats] {
        if (formats.currentIndex() >= 0) {
            session_.saveWma(formatPage(), profiles->currentText().toStdString());
        }
    });
}

void OptionsDialog::savePage(int index) {
    if (index >= 0 && index < static_cast<int>(savers_.size())) {
        savers_[static_cast<std::size_t>(index)]();
    }
}

}  // namespace sonoxa::gui
