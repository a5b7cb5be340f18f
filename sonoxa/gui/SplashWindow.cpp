/*
 * Shows one picture in a window of its size that closes itself. The constructor places the window
 * and starts the timer; the timeout and a mouse release both end in close().
 */
#include "sonoxa/gui/SplashWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace sonoxa::gui {

namespace {
constexpr int kShownMs = 2000;
}

SplashWindow::SplashWindow(QImage picture)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(std::move(picture)) {
    // Closing deletes the object, so it must be created with new and not be deleted again by its
    // creator.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(picture_.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    // With this as the receiver, the pending timeout is dropped if a click has already destroyed
    // the window.
    QTimer::singleShot(kShownMs, this, &QWidget::close);
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

void SplashWindow::mouseReleaseEvent(QMouseEvent*) {
    close();
}

}  // namespace sonoxa::gui
