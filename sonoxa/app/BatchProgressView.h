#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sonoxa {

// One song of a batch as the song list holds it: 0 or 1 waiting, 2 to 100 percent, 1000
// failed.
struct FileProgress {
    std::string name;
    int progress = 0;
};

std::string fileProgressLine(const FileProgress& file);
std::string batchProgressLine(const std::vector<FileProgress>& files);

// Shows a batch on a terminal or in a log. Finished songs get a line of their own once; on a
// terminal the songs being converted and the batch are bars redrawn in place below them, and
// the outcomes are coloured unless `colour` is false (NO_COLOR).
class BatchProgressView {
  public:
    BatchProgressView(std::ostream& out, bool terminal, bool colour = false);

    void show(const std::vector<FileProgress>& files);
    // Clears the bars and leaves the batch's last state as a plain line.
    void finish(const std::vector<FileProgress>& files);

  private:
    void clearBars();
    std::string outcomeLine(const FileProgress& file) const;

    std::ostream& out_;
    bool terminal_;
    bool colour_;
    std::vector<bool> reported_;
    int barLines_ = 0;
};

}  // namespace sonoxa
