// The window on the desktop's session bus: the preview in the media controls, the batch's
// progress on the taskbar entry, and what ended while the window was not active as a
// notification. Without a bus the window goes on without them.
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/LauncherEntry.h"
#include "platform/desktop/MprisService.h"
#include "platform/desktop/SessionBus.h"
#include "platform/fs/InstalledLayout.h"
#include "sonoxa/skin/Skin.h"
#include "sonoxa/window/MainWindow.h"
#include "sonoxa/window/MainWindowView.h"
#include "sonoxa/window/WindowMediaPlayer.h"

namespace sonoxa {

namespace desktop = platform::desktop;

void MainWindow::startDesktopPresence() {
    if (!desktop::sessionBusMayBeThere()) {
        return;
    }
    const auto enabled = [this](int command) {
        return skin_ && skin_->buttons().IsButtonEnabled(command);
    };
    media_ = std::make_unique<WindowMediaPlayer>(
        *lists_, flags_, *preview_, *seams_.player, *seams_.mixer,
        WindowMediaSteps{
            .runCommand =
                [this, enabled](int command) {
                    if (enabled(command)) {
                        OnCommand(command);
                    }
                },
            .enabled = enabled,
            .setVolume = [this](MasterVolume volume) { applyMasterVolume(volume); },
            .raise = [this] { view_.bringToFront(); },
        });
    mpris_ = std::make_unique<desktop::MprisService>(*media_, windowMprisIdentity());
    mpris_->publish();
    // The installed icon bears the desktop entry's name.
    notifications_ = std::make_unique<desktop::DesktopNotifications>(
        platform::layout::kConverterProgram, platform::layout::kConverterDesktopEntry,
        platform::layout::kConverterDesktopEntry, [this] { view_.bringToFront(); });
    launcher_ = std::make_unique<desktop::LauncherEntry>(platform::layout::kConverterDesktopEntry);
}

void MainWindow::stopDesktopPresence() {
    // No call of the desktop's reaches a window being torn down.
    mpris_.reset();
    notifications_.reset();
    if (launcher_) {
        launcher_->hideProgress();
    }
    launcher_.reset();
}

void MainWindow::notifyWhenAway(const desktop::Notification& notification) {
    if (notifications_ && !view_.windowActive()) {
        notifications_->show(notification);
    }
}

}  // namespace sonoxa
