/*
 * Sends real key events to the song property dialog and checks where focus lands, whether the
 * comment text stays as it was and whether the dialog closes. A second test builds three dialogs
 * and expects testsupport::namelessFields to return an empty list for each.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "sonoxa/gui/AddUrlDialog.h"
#include "sonoxa/gui/SearchSongDialog.h"
#include "sonoxa/gui/SongPropertyDialog.h"
#include "tests/support/NamelessFields.h"

namespace {

using sonoxa::gui::SongPropertyDialog;

// Tab once wrote a tab into the comment, Enter a line break: raw bytes in the tag.
TEST(SongPropertyDialog, TabAndEnterInTheCommentMoveOnAndConfirmAsInEveryField) {
    const sonoxa::SongPropertyFields fields{"T", "A", "B", "1999", "", "note", "(c) B"};
    // Finds the field by its text, so "(c) B" has to differ from the other values in fields; gives
    // nullptr when no line edit holds it.
    const auto copyrightOf = [](SongPropertyDialog& dialog) -> QWidget* {
        for (auto* edit : dialog.findChildren<QLineEdit*>()) {
            if (edit->text() == QStringLiteral("(c) B")) {
                return edit;
            }
        }
        return nullptr;
    };
    // Qt delivers Shift+Tab as Key_Backtab, and the keypad's Enter is a key apart from Return, so
    // each needs its own case.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier},
                {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                {"Return", Qt::Key_Return, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // A new dialog for each key, because Return and Enter close it.
        SongPropertyDialog dialog(nullptr, fields, sonoxa::genreChoicesFor(""), true);
        dialog.show();
        // QApplication::focusWidget() follows the active window, so this wait has to come before
        // the focus checks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QPlainTextEdit& comment = dialog.commentEdit();
        comment.setFocus();
        // With the cursor at the end, a typed tab would leave "note" plus a tab, which the
        // comparison below catches.
        comment.moveCursor(QTextCursor::End);
        QTest::keyClick(&comment, k.key, k.modifiers);
        EXPECT_EQ(dialog.fields().comment, "note");
        if (k.key == Qt::Key_Tab) {
            EXPECT_EQ(QApplication::focusWidget(), copyrightOf(dialog));
        } else if (k.key == Qt::Key_Backtab) {
            EXPECT_EQ(QApplication::focusWidget(), &dialog.genreList());
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

// A screen reader names every field of the window's smaller dialogs from the label beside it.
TEST(SongPropertyDialog, EveryFieldOfTheSmallerDialogsIsNamedForAScreenReader) {
    const sonoxa::SongPropertyFields fields{"T", "A", "B", "1999", "", "note", "(c) B"};
    SongPropertyDialog properties(nullptr, fields, sonoxa::genreChoicesFor(""), true);
    EXPECT_EQ(testsupport::namelessFields(properties), std::vector<std::string>{});
    sonoxa::gui::AddUrlDialog url(nullptr, [](const std::string&) { return true; });
    EXPECT_EQ(testsupport::namelessFields(url), std::vector<std::string>{});
    sonoxa::gui::SearchSongDialog search(nullptr);
    EXPECT_EQ(testsupport::namelessFields(search), std::vector<std::string>{});
}

}  // namespace
