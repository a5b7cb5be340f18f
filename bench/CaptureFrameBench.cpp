// How long one 125 ms capture tick takes: render the dialog's crop rectangle, convert it to
// 16-bit pixels, append the record. Printed for the default and for the largest margins.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "qajtools/gui/CQAJToolsDlg.h"

namespace {

// Answers the dialog's prompts so that no run waits for a user: messages are dropped, questions
// get yes, and file choices come back empty, as if cancelled.
class AlwaysYes : public qaj::gui::DialogPrompter {
  public:
    void message(QWidget*, const QString&, const QString&) override {}
    bool yesNo(QWidget*, const QString&, const QString&) override { return true; }
    std::optional<std::string> openFile(QWidget*, const qaj::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(QWidget*, const qaj::FileDialogRequest&) override {
        return std::nullopt;
    }
};

void BM_CaptureFrame(benchmark::State& state) {
    const auto scratch = std::filesystem::temp_directory_path() / "qaj-capture-bench";
    std::filesystem::create_directories(scratch / "app");
    AlwaysYes prompter;
    {
        // The dialog lives in an inner block so that it is destroyed before remove_all deletes the
        // folders it was given.
        qaj::gui::CQAJToolsDlg dialog({scratch / "app", scratch / "QAJ"}, prompter);
        const int margin = static_cast<int>(state.range(0));
        for (auto side : {qaj::MarginSide::Left, qaj::MarginSide::Top, qaj::MarginSide::Right,
                          qaj::MarginSide::Bottom}) {
            dialog.wizard().OnMarginChange(side, margin);
        }
        dialog.show();
        // A capture must be under way before the timed loop; if it is refused, the benchmark is
        // reported as skipped with an error.
        if (!dialog.wizard().beginCapture((scratch / "none.mpg").string())) {
            state.SkipWithError("cannot start a capture");
            return;
        }
        dialog.wizard().markStarted();
        // CaptureFrame is called directly, so iterations follow one another without waiting for
        // the 125 ms tick.
        for (auto _ : state) {
            dialog.CaptureFrame();
        }
        dialog.wizard().cancelCapture("");
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_CaptureFrame)->Arg(15)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value already set in the environment. Qt picks its platform when
    // QApplication is constructed, so this has to come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QAJ_AUDIO", "null", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
