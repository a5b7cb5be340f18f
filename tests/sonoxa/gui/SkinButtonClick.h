#pragma once

#include <QCoreApplication>
#include <QTest>

#include "sonoxa/gui/SkinnedWindow.h"
#include "sonoxa/skin/Skin.h"

namespace testsupport {

// Clicks the middle of the skin's button for `command` as the mouse would, then lets the
// command the click posts run; false when the skin places no such button.
inline bool clickSkinButton(sonoxa::gui::SkinnedWindow& window, int command) {
    for (const auto& button : window.logic().skin()->buttons().records()) {
        if (button.command == command) {
            const QPoint at = button.region.boundingRect().center();
            QTest::mouseMove(&window, at);
            QTest::mouseClick(&window, Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

}  // namespace testsupport
