/*
 * Shows the pictures of a MediaPlayback in a widget. A non-empty URL loads the file and starts a
 * refresh timer; each tick compares the playback's picture serial with the one noted at the last
 * paint and asks for a repaint only when they differ. Painting fetches the current picture itself
 * and draws it fitted into a black area. Closing is setting an empty URL, which unloads the file
 * and stops the timer.
 */
#include "qajtools/player/CWMPPlayer4.h"

#include <QImage>
#include <QPainter>
#include <QTimerEvent>
#include <QUrl>
#include <algorithm>

#include "platform/media/PictureFit.h"
#include "qajtools/player/MediaPlayback.h"

namespace qaj {

namespace {

// Often enough to show each frame of a 60 frames/s video.
constexpr int kRefreshMilliseconds = 15;

// The picture as the headless clip maker places it too: one rule for both.
QRect fitted(const QRect& area, double aspect) {
    // The fit is computed from the size alone, so its offsets are moved by the area's own corner.
    const auto r = platform::media::fitKeepingAspect(area.width(), area.height(), aspect);
    return QRect(area.x() + r.x, area.y() + r.y, r.width, r.height);
}

}  // namespace

CWMPPlayer4::CWMPPlayer4(QWidget* parent, PlayerProperties properties)
    : QWidget(parent), playback_(std::make_unique<MediaPlayback>()), properties_(properties) {
    // Qt does not erase the background of an opaque widget, so paintEvent has to cover the whole
    // area; its black fill does that even when there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    playback_->setVolume(std::clamp(properties_.volume, 0, 100));
    if (!properties_.enabled) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
}

CWMPPlayer4::~CWMPPlayer4() = default;

void CWMPPlayer4::SetUrl(const QString& url) {
    const QUrl asUrl(url);
    playback_->load((asUrl.isLocalFile() ? asUrl.toLocalFile() : url).toStdString());
    if (url.isEmpty()) {
        stopRefreshing();
    } else {
        // Zero means no timer is running. One left from an earlier URL is kept, since starting a
        // second would lose the id needed to kill the first.
        if (frameTimer_ == 0) {
            frameTimer_ = startTimer(kRefreshMilliseconds);
        }
        if (properties_.autoStart) {
            playback_->play();
        }
    }
    update();
}

void CWMPPlayer4::close() {
    SetUrl(QString());
}

CWMPControls CWMPPlayer4::GetControls() {
    return CWMPControls(*this);
}

CWMPMedia CWMPPlayer4::GetCurrentMedia() {
    return CWMPMedia(*this);
}

CWMPPlaylist CWMPPlayer4::GetCurrentPlaylist() {
    return CWMPPlaylist(*this);
}

void CWMPPlayer4::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The latest picture, not the one the refresh timer saw: a grab must show the current one.
    const auto picture = playback_->picture();
    shownSerial_ = playback_->pictureSerial();
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        return;
    }
    // The image wraps the pixels without copying them. The shared pointer in picture keeps them
    // alive until they are drawn, even if a worker publishes a new picture meanwhile.
    const QImage image(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width,
                       picture->height, picture->width * 4, QImage::Format_RGB32);
    const double aspect = playback_->displayAspect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        fitted(rect(),
               aspect > 0.0 ? aspect : static_cast<double>(picture->width) / picture->height),
        image);
}

void CWMPPlayer4::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frameTimer_) {
        QWidget::timerEvent(event);
        return;
    }
    if (playback_->pictureSerial() != shownSerial_) {
        update();
    }
}

void CWMPPlayer4::stopRefreshing() {
    if (frameTimer_ != 0) {
        killTimer(frameTimer_);
        frameTimer_ = 0;
    }
}

}  // namespace qaj
