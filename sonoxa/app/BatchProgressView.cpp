/*
 * Turns the progress numbers of a batch into text lines and writes them to a stream. show() first
 * erases the bars it drew last time, then writes the outcome of each newly ended song for good,
 * then draws fresh bars beneath on a terminal. Between calls the view remembers by index which
 * songs were reported, and how many bar lines stand on the screen. So the list must keep its order
 * from call to call, and other output between two calls would upset the erasing.
 */
#include "sonoxa/app/BatchProgressView.h"

#include <algorithm>

#include "sonoxa/songs/ProgressValues.h"

namespace sonoxa {

namespace {

constexpr int kBarWidth = 20;

bool finished(int progress) {
    return progressEnded(progress);
}

std::string bar(int percent) {
    // Rounds down, so 99 percent fills 19 of the 20 cells and the full bar is kept for 100. The
    // clamp keeps the replace below inside the brackets whatever number comes in.
    const auto filled = static_cast<std::size_t>(std::clamp(percent, 0, 100) * kBarWidth / 100);
    std::string text(kBarWidth + 2, '-');
    text.front() = '[';
    text.back() = ']';
    text.replace(1, filled, filled, '#');
    return text;
}

std::string rightAligned(int value, std::size_t width) {
    std::string text = std::to_string(value);
    // The sizes are unsigned: a number wider than the column would wrap the subtraction, so it
    // gets no padding instead.
    text.insert(0, width > text.size() ? width - text.size() : 0, ' ');
    return text;
}

}  // namespace

std::string fileProgressLine(const FileProgress& file) {
    if (file.progress == kProgressFailed) {
        return "failed " + file.name;
    }
    if (file.progress == kProgressConverted) {
        return "  done " + file.name;
    }
    const int percent = file.progress >= 2 ? file.progress : 0;
    return bar(percent) + " " + rightAligned(percent, 3) + "% " + file.name;
}

std::string batchProgressLine(const std::vector<FileProgress>& files) {
    int done = 0;
    int failed = 0;
    long sum = 0;
    for (const auto& file : files) {
        done += finished(file.progress) ? 1 : 0;
        failed += file.progress == kProgressFailed ? 1 : 0;
        // An ended song counts as a full 100 and not by its raw number, and a waiting one as 0.
        // With one song ended, one at 50 and one waiting, the batch stands at 150 / 3 = 50.
        sum += finished(file.progress) ? 100 : (file.progress >= 2 ? file.progress : 0);
    }
    // An empty batch has nothing left to do and shows 100, which also avoids dividing by zero.
    const int percent =
        files.empty() ? 100 : static_cast<int>(sum / static_cast<long>(files.size()));
    std::string line = bar(percent) + " " + rightAligned(percent, 3) +
                       "% batch: " + std::to_string(done) + " of " + std::to_string(files.size()) +
                       " files";
    if (failed > 0) {
        line += ", " + std::to_string(failed) + " failed";
    }
    return line;
}

// Colour needs a terminal as well, so a log gets no escape codes even when colour is asked for.
BatchProgressView::BatchProgressView(std::ostream& out, bool terminal, bool colour)
    : out_(out), terminal_(terminal), colour_(colour && terminal) {}

std::string BatchProgressView::outcomeLine(const FileProgress& file) const {
    const std::string line = fileProgressLine(file);
    if (!colour_) {
        return line;
    }
    // Green for done, red for failed: the outcome word only, so the name reads as it is.
    const char* colour = file.progress == kProgressConverted ? "\033[32m" : "\033[31m";
    // "  done" is indented, so the search for the space that ends the word starts at its first
    // letter. Both words end at index 6.
    const std::size_t word = line.find(' ', line.find_first_not_of(' '));
    return colour + line.substr(0, word) + "\033[0m" + line.substr(word);
}

void BatchProgressView::clearBars() {
    if (barLines_ > 0) {
        // Moves the cursor up over the bars, back to the first column, and erases from there to
        // the end of the screen.
        out_ << "\033[" << barLines_ << "A\r\033[J";
        barLines_ = 0;
    }
}

void BatchProgressView::show(const std::vector<FileProgress>& files) {
    // Growing the list adds unreported songs and leaves the earlier marks alone.
    reported_.resize(files.size(), false);
    clearBars();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!reported_[i] && finished(files[i].progress)) {
            out_ << outcomeLine(files[i]) << '\n';
            reported_[i] = true;
        }
    }
    if (terminal_) {
        for (const auto& file : files) {
            if (file.progress >= 2 && !finished(file.progress)) {
                out_ << fileProgressLine(file) << '\n';
                ++barLines_;
            }
        }
        out_ << batchProgressLine(files) << '\n';
        ++barLines_;
    }
    out_.flush();
}

void BatchProgressView::finish(const std::vector<FileProgress>& files) {
    // show() runs first so that songs which ended since the last call still get their outcome
    // line.
    show(files);
    clearBars();
    out_ << batchProgressLine(files) << '\n';
    out_.flush();
}

}  // namespace sonoxa
