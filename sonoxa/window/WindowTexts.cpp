#include "sonoxa/window/WindowTexts.h"

#include <QString>
#include <QTranslator>
#include <memory>

namespace sonoxa {

namespace {

// Loaded at the first text; res/lang/Chinese.ts compiled into the library's resources.
const QTranslator& chineseCatalogue() {
    static const std::unique_ptr<QTranslator> catalogue = [] {
        auto loaded = std::make_unique<QTranslator>();
        // Built in, so it loads; were it missing, every text would stay English, which the
        // catalogue's test sees.
        static_cast<void>(loaded->load(QStringLiteral(":/sonoxa/window/Chinese.qm")));
        return loaded;
    }();
    return *catalogue;
}

}  // namespace

std::string catalogueText(int language, const char* context, const char* english,
                          const char* variant) {
    if (language == 0) {
        return english;
    }
    const QString translated = chineseCatalogue().translate(context, english, variant);
    return translated.isEmpty() ? std::string(english) : translated.toStdString();
}

std::string fillIn(std::string_view text, const std::vector<std::string>& fields) {
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool marker =
            text[at] == '%' && at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9';
        const auto field = marker ? static_cast<std::size_t>(text[at + 1] - '1') : fields.size();
        if (field < fields.size()) {
            filled += fields[field];
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}

}  // namespace sonoxa
