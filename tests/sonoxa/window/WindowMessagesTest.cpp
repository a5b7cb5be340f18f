/*
 * Pins the exact text, caption, icon and buttons of the converter window's message boxes. A table
 * holds one row per case: a callable that builds the request for a language number, and the box
 * expected in each language. One loop builds each row's request for languages 0 and 1 and compares
 * it field by field. Direct checks after the loop cover language 2, which has no column in the
 * table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sonoxa/window/BatchProgress.h"
#include "sonoxa/window/WindowMessages.h"

namespace {

using sonoxa::MessageBoxRequest;
using Icon = MessageBoxRequest::Icon;
using Buttons = MessageBoxRequest::Buttons;

// A box as the window shows it in one language.
struct Shown {
    std::string text;
    std::string caption;
};

// Every box the window says, in English and in Chinese, as the window wrote them before its
// texts came from the catalogue. The file names hold a marker, which stays as it is.
TEST(WindowMessages, EveryBoxSaysItsTextsInBothLanguages) {
    // Put into a message as a field, this path must come out whole: if the filled text were
    // scanned for markers again, the %1 here would be replaced by the path itself.
    const std::string list = "/music/100%1 hits.acu";
    const std::string ini = "/app/Dav2idi/sonoxa.ini";
    const struct {
        const char* name;
        // Takes only the language, so a row fixes its other arguments itself, such as the 3 files
        // of the first row. The rows that capture by reference use the two paths above, which
        // outlive the table.
        std::function<MessageBoxRequest(int)> make;
        Shown english;
        Shown chinese;
        // Rows are filled by position, so one that asks for other buttons has to name its icon
        // too: the search question writes Icon::None just to reach YesNo. The URL row leaves out
        // both and so expects these defaults.
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
    } boxes[] = {
        {"list full",
         [](int language) { return sonoxa::listFullMessage(language, 3); },
         {"The song list is full: it holds at most 10001 songs. 3 file(s) were not added.",
          "Notes"},
         {"歌曲列表已满：最多容纳 10001 首歌曲。3 个文件未添加。", "提示信息"},
         Icon::Warning},
        {"held back",
         [](int language) { return sonoxa::heldBackMessage(language, 2); },
         {"2 song(s) of the list could not be listed (a drive not plugged in, a file moved or "
          "unreadable) and are not shown. Saving the list keeps them.",
          "Notes"},
         {"列表中有 2 首歌曲未找到（驱动器未连接或文件已移动），未显示。保存列表时会保留它们。",
          "注意"},
         Icon::Warning},
        {"list unreadable",
         [&](int language) { return sonoxa::songListUnreadableMessage(language, list); },
         {"The song list cannot be read: " + list, "Notes"},
         {"无法读取歌曲列表：" + list, "注意"},
         Icon::Warning},
        {"list not saved",
         [&](int language) { return sonoxa::songListNotSavedMessage(language, list); },
         {"The song list could not be saved to " + list + ". The file there was left as it was.",
          "Notes"},
         {"无法保存歌曲列表：" + list, "注意"},
         Icon::Warning},
        {"settings not saved",
         [&](int language) { return sonoxa::settingsNotSavedMessage(language, ini); },
         {"The settings could not be saved to " + ini +
              ". They stay in effect until the converter ends.",
          "Notes"},
         {"无法保存设置到 " + ini + "。本次运行期间设置仍然有效。", "注意"},
         Icon::Warning},
        {"no WMA encoder",
         [](int language) { return sonoxa::noWmaEncoderMessage(language); },
         {"Not found WMA Encoder,Please Install Windows Media Player7.0 or 7.0 above", "Notes"},
         {"未发现WMA编码库,不能处理WMA,请安装Windows Media Player7.0以上版本", "提示信息"}},
        {"batch converted",
         [](int language) {
             // The counts are converted, then failed. No failure gives the Information icon; the 2
             // failures of the next row turn the same message into a Warning.
             return sonoxa::batchOutcomeMessage(language, {5, 0});
         },
         {"5 converted, 0 failed", "Notes"},
         {"已转换 5 首，失败 0 首", "提示信息"},
         Icon::Information},
        {"batch with failures",
         [](int language) {
             return sonoxa::batchOutcomeMessage(language, {3, 2});
         },
         {"3 converted, 2 failed", "Notes"},
         {"已转换 3 首，失败 2 首", "提示信息"},
         Icon::Warning},
        {"URL name",
         [](int language) { return sonoxa::urlNameErrorMessage(language); },
         {"Error URL name", "Title Explaination"},
         {"URL 名称错误", "标题说明"}},
        {"search empties the list",
         [](int language) { return sonoxa::searchEmptiesListQuestion(language); },
         {"Searching new files will delte the current list table,Are you sure?", "Notise"},
         {"搜索新的文件将清空当前文件列表，确实要这样做吗?", "提示"},
         Icon::None,
         Buttons::YesNo},
        {"clear the list",
         [](int language) { return sonoxa::clearListQuestion(language); },
         {"Empty Song List?", "Qelo Audio Convert"},
         {"清空所有曲目?", ""},
         Icon::Information,
         Buttons::YesNo},
        {"songs found",
         [](int language) { return *sonoxa::songsFoundMessage(language, 12); },
         {"Find 12 files", "RudaZevizConvert"},
         {"发现 12 个文件", ""},
         Icon::Information},
        {"album not made",
         [](int language) { return sonoxa::albumNotMadeMessage(language); },
         {"Compress Executable File Failed!", "Title Explaination"},
         {"压缩可执行文件失败!", "标题说明"},
         Icon::Error},
        {"album player file missing",
         [](int language) { return sonoxa::albumPlayerFileMissingMessage(language); },
         {"File don't found", "ZidavUzevara"},
         {"文件没有找到", "ZidavUzevara"},
         Icon::Error},
    };
    for (const auto& b : boxes) {
        // The table stops at these two because the songs found row dereferences its result, which
        // holds nothing for language 2.
        for (const int language : {0, 1}) {
            const MessageBoxRequest box = b.make(language);
            const Shown& shown = language == 0 ? b.english : b.chinese;
            // The comparison is exact, so a changed comma in a message needs the same change in
            // its row. EXPECT lets the loop go on after a mismatch, and the name and language tell
            // which box differed.
            EXPECT_EQ(box.text, shown.text) << b.name << ", language " << language;
            EXPECT_EQ(box.caption, shown.caption) << b.name << ", language " << language;
            // Icon and buttons have one expected value per row, so both languages must agree on
            // them.
            EXPECT_EQ(box.icon, b.icon) << b.name;
            EXPECT_EQ(box.buttons, b.buttons) << b.name;
        }
    }
    // Any other language says the Chinese texts, but a search's end says nothing.
    EXPECT_EQ(sonoxa::clearListQuestion(2).text, "清空所有曲目?");
    EXPECT_EQ(sonoxa::albumNotMadeMessage(2).caption, "标题说明");
    EXPECT_FALSE(sonoxa::songsFoundMessage(2, 12));
}

}  // namespace
