// Renders the clip maker's dialogs offscreen to PNG, in each state of the wizard, for review.
//   render_dialogs OUT_DIR [VIDEO]
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/fs/AppFolder.h"
#include "qajtools/gui/CQAJToolsDlg.h"
#include "qajtools/gui/CSettingsDlg.h"

namespace {

// Says yes, picks the given video, and saves beside it.
class ScriptedPrompter : public qaj::gui::DialogPrompter {
  public:
    explicit ScriptedPrompter(std::string video) : video_(std::move(video)) {}
    void message(QWidget*, const QString&, const QString& text) override {
        std::printf("message: %s\n", text.toUtf8().constData());
    }
    bool yesNo(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<std::string> openFile(QWidget*, const qaj::FileDialogRequest&) override {
        // Hands over the path as given, even when empty; main() starts the video step only when
        // there is one.
        return video_;
    }
    std::optional<std::string> saveFile(QWidget*, const qaj::FileDialogRequest&) override {
        return std::nullopt;
    }

  private:
    std::string video_;
};

// Grabs the widget as it stands at the call, so the caller must first bring it into the wanted
// state. Qt takes the image format from the name's suffix.
bool save(QWidget& widget, const QDir& out, const char* name) {
    const QString file = out.filePath(QString::fromLatin1(name));
    const bool ok = widget.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.toUtf8().constData());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a value already set, so the caller can choose another platform or
    // audio setting. This must come before QApplication, which reads the platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QAJ_AUDIO", "null", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QAJTools"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_dialogs OUT_DIR [VIDEO]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const std::string video = argc > 2 ? std::filesystem::absolute(argv[2]).string() : "";

    const auto scratch = std::filesystem::temp_directory_path() / "qaj-render-dialogs";
    std::filesystem::create_directories(scratch / "app");
    ScriptedPrompter prompter(video);
    qaj::gui::CQAJToolsDlg dialog({scratch / "app", scratch / "QAJ"}, prompter);
    dialog.show();
    bool ok = save(dialog, out, "qajtools-ready.png");

    // A child of dialog on the stack: declared after its parent, it is destroyed first and
    // detaches itself, so the parent does not delete it again.
    qaj::gui::CSettingsDlg settings(dialog.wizard().settings(), &dialog);
    settings.show();
    // save() stands before "&& ok", so this picture is still written when an earlier one failed.
    ok = save(settings, out, "qajtools-settings.png") && ok;
    settings.hide();

    if (!video.empty()) {
        dialog.OnStep3MakeQaj();
        // Keeps the event loop running for 3.5 seconds, so that timers and queued work go on
        // before the picture is taken.
        QTest::qWait(3500);
        ok = save(dialog, out, "qajtools-capturing.png") && ok;
        dialog.reject();
    }
    std::error_code ec;
    // The error_code form does not throw for a failed removal, so leftovers in the temporary
    // folder do not change the exit status.
    std::filesystem::remove_all(scratch, ec);
    return ok ? 0 : 1;
}
