#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "sonoxa/window/WindowTexts.h"
#include "tests/support/MediaFixtures.h"

namespace {

using sonoxa::catalogueText;
using sonoxa::fillIn;

// One entry of the catalogue's source.
struct Entry {
    std::string context;
    std::string source;
    std::string comment;
    std::string translation;
};

std::vector<Entry> catalogueEntries() {
    QFile file(QString::fromStdString(
        (testsupport::sourceFolder() / "sonoxa" / "res" / "lang" / "Chinese.ts").string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<Entry> entries;
    std::string context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto name = xml.name();
        if (name == QStringLiteral("name")) {
            context = xml.readElementText().toStdString();
        } else if (name == QStringLiteral("message")) {
            entries.push_back({context, {}, {}, {}});
        } else if (name == QStringLiteral("source")) {
            entries.back().source = xml.readElementText().toStdString();
        } else if (name == QStringLiteral("comment")) {
            entries.back().comment = xml.readElementText().toStdString();
        } else if (name == QStringLiteral("translation")) {
            entries.back().translation = xml.readElementText().toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The catalogue built into the window's library is its source, entry by entry: nothing is
// lost between the two, in either language, and the window's own contexts are there.
TEST(WindowTexts, EveryEntryOfTheCatalogueReadsInBothLanguages) {
    const auto entries = catalogueEntries();
    int windowEntries = 0;
    for (const auto& e : entries) {
        const char* variant = e.comment.empty() ? nullptr : e.comment.c_str();
        const char* context = e.context.c_str();
        EXPECT_EQ(catalogueText(0, context, e.source.c_str(), variant), e.source) << e.source;
        EXPECT_EQ(catalogueText(1, context, e.source.c_str(), variant), e.translation)
            << e.context << ": " << e.source;
        windowEntries +=
            e.context == sonoxa::kMessagesContext || e.context == sonoxa::kColumnsContext ? 1 : 0;
    }
    EXPECT_GT(windowEntries, 0);
    // A text the catalogue lacks stays English.
    EXPECT_EQ(catalogueText(1, sonoxa::kMessagesContext, "No such text"), "No such text");
}

TEST(WindowTexts, FieldsFillTheirMarkersInOnePass) {
    const struct {
        const char* text;
        std::vector<std::string> fields;
        std::string filled;
    } cases[] = {
        {"%1 converted, %2 failed", {"3", "1"}, "3 converted, 1 failed"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // What a field holds is not read again.
        {"saved to %1.", {"/music/%2 and %1.acu", "x"}, "saved to /music/%2 and %1.acu."},
        // A marker without its field, a lone or a trailing % stay as written.
        {"%1 of %3, 100%", {"a"}, "a of %3, 100%"},
        {"%0%", {}, "%0%"},
    };
    for (const auto& c : cases) {
        const std::string filled = fillIn(c.text, c.fields);
        EXPECT_EQ(filled, c.filled) << c.text;
    }
}

}  // namespace
