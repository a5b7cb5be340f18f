#include "components/album_player/AlbumWindow.h"

#include <QHBoxLayout>
#include <QProxyStyle>
#include <QVBoxLayout>
#include <utility>

#include "common/playback/PreviewPlayer.h"
#include "components/album_player/AlbumPlayback.h"

namespace melbrix {

namespace {

constexpr int kSliderSteps = 1000;

// A click on the slider puts its handle there, held until the button is let go, as a drag
// does; the style's own rule would step it a page towards the click.
class ClickToPlace : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Slider_AbsoluteSetButtons) {
            return Qt::LeftButton;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

AlbumWindow::AlbumWindow(const QString& albumName, AlbumPlayback& playback,
                         sonoxa::PreviewPlayer& player, AlbumTexts texts)
    : texts_(std::move(texts)),
      playback_(playback),
      player_(player),
      name_(new QLabel(albumName, this)),
      songs_(new QListWidget(this)),
      playPause_(new QPushButton(this)),
      stop_(new QPushButton(texts_.stop, this)),
      previous_(new QPushButton(texts_.previous, this)),
      next_(new QPushButton(texts_.next, this)),
      position_(new QSlider(Qt::Horizontal, this)) {
    setWindowTitle(albumName);
    QFont big = name_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    name_->setFont(big);
    for (const auto& song : playback_.songs()) {
        songs_->addItem(QString::fromStdString(song));
    }
    position_->setRange(0, kSliderSteps);
    auto* placing = new ClickToPlace;
    placing->setParent(position_);
    position_->setStyle(placing);
    playPause_->setObjectName(QStringLiteral("playPause"));
    stop_->setObjectName(QStringLiteral("stop"));
    previous_->setObjectName(QStringLiteral("previous"));
    next_->setObjectName(QStringLiteral("next"));
    position_->setObjectName(QStringLiteral("position"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {previous_, playPause_, stop_, next_}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addWidget(songs_);
    layout->addWidget(position_);
    layout->addLayout(buttons);

    connect(playPause_, &QPushButton::clicked, this, [this] {
        playback_.togglePause();
        refresh();
    });
    connect(stop_, &QPushButton::clicked, this, [this] {
        playback_.stop();
        refresh();
    });
    connect(previous_, &QPushButton::clicked, this, [this] {
        playback_.previous();
        refresh();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        playback_.next();
        refresh();
    });
    connect(songs_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        playback_.play(songs_->row(item));
        refresh();
    });
    connect(position_, &QSlider::sliderReleased, this,
            [this] { player_.SeekPercent(100.0 * position_->value() / kSliderSteps); });
    connect(&timer_, &QTimer::timeout, this, [this] { showPosition(); });
    timer_.start(100);
    refresh();
}

void AlbumWindow::songEnded() {
    playback_.songEnded();
    refresh();
}

void AlbumWindow::refresh() {
    const bool playing = playback_.current() >= 0 && !playback_.paused();
    playPause_->setText(playing ? texts_.pause : texts_.play);
    songs_->setCurrentRow(playback_.current());
    showPosition();
}

void AlbumWindow::bringToFront() {
    showNormal();
    raise();
    activateWindow();
}

void AlbumWindow::showPosition() {
    if (!position_->isSliderDown()) {
        position_->setValue(static_cast<int>(player_.GetPercent() * kSliderSteps / 100.0));
    }
}

}  // namespace melbrix
