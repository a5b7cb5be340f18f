/*
 * Switches Qt's own texts to Chinese through one translator, loaded from Qt's translations folder
 * at first need and kept for later switches; destruction takes it off the application again.
 */
#include "platform/widgets/QtOwnTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform {

QtOwnTexts::~QtOwnTexts() {
    setChinese(false);
}

bool QtOwnTexts::setChinese(bool chinese) {
    if (chinese && !loaded_) {
        loaded_ = chinese_.load(QStringLiteral("qtbase_zh_CN"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    const bool install = chinese && loaded_;
    if (install != installed_) {
        // removeTranslator returns true on success, so the negation records "no longer installed".
        installed_ = install ? QCoreApplication::installTranslator(&chinese_)
                             : !QCoreApplication::removeTranslator(&chinese_);
    }
    return install || !chinese;
}

}  // namespace platform
