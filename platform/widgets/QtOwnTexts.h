#pragma once

#include <QTranslator>

namespace platform {

// Qt's own texts (the standard buttons, the file, colour and font dialogs, the size units) in
// the interface's language: Qt ships them apart from its libraries, so a program in Chinese
// would otherwise show them in English. Installed while chosen and this lives. GUI thread.
class QtOwnTexts {
  public:
    QtOwnTexts() = default;
    ~QtOwnTexts();
    QtOwnTexts(const QtOwnTexts&) = delete;
    QtOwnTexts& operator=(const QtOwnTexts&) = delete;

    // Simplified Chinese, or Qt's built-in English; false when Qt's catalogue is not installed.
    bool setChinese(bool chinese);

  private:
    QTranslator chinese_;
    bool loaded_ = false;
    bool installed_ = false;
};

}  // namespace platform
