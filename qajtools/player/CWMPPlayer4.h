#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace qaj {

class MediaPlayback;
class CWMPControls;
class CWMPMedia;
class CWMPPlaylist;

// The properties the dialog template stores with a player control.
struct PlayerProperties {
    bool autoStart = true;
    int volume = 50;      // 0..100
    bool enabled = true;  // false: the control takes no mouse or keyboard input
};

// The media player control of the clip maker's dialog: shows a video's pictures, keeping their
// aspect with black bars, and plays its sound. The dialog drives it through these members and
// polls it; it sends no events. Lives on the GUI thread; decoding runs on threads of its own.
class CWMPPlayer4 : public QWidget {
  public:
    explicit CWMPPlayer4(QWidget* parent = nullptr, PlayerProperties properties = {});
    ~CWMPPlayer4() override;

    // "URL": with autoStart on, a non-empty URL starts playing from the beginning; an empty
    // one stops and unloads.
    void SetUrl(const QString& url);
    void close();
    CWMPControls GetControls();
    CWMPMedia GetCurrentMedia();
    CWMPPlaylist GetCurrentPlaylist();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void timerEvent(QTimerEvent* event) override;
    void stopRefreshing();

    friend class CWMPControls;
    friend class CWMPMedia;
    friend class CWMPPlaylist;

    std::unique_ptr<MediaPlayback> playback_;
    PlayerProperties properties_;
    int frameTimer_ = 0;
    quint64 shownSerial_ = 0;
};

// "controls": obtained for one call and dropped, as the dialog uses it.
class CWMPControls {
  public:
    explicit CWMPControls(CWMPPlayer4& player) : player_(&player) {}
    void play();
    void stop();
    void pause();
    double GetCurrentPosition();  // seconds
    void SetCurrentPosition(double seconds);
    QString GetCurrentPositionString();  // "mm:ss"; empty until a picture or sound has played

  private:
    CWMPPlayer4* player_;
};

// "currentMedia".
class CWMPMedia {
  public:
    explicit CWMPMedia(CWMPPlayer4& player) : player_(&player) {}
    double GetDuration();         // seconds; 0 while not known
    QString GetDurationString();  // "mm:ss"; empty while not known

  private:
    CWMPPlayer4* player_;
};

// "currentPlaylist".
class CWMPPlaylist {
  public:
    explicit CWMPPlaylist(CWMPPlayer4& player) : player_(&player) {}
    void clear();

  private:
    CWMPPlayer4* player_;
};

}  // namespace qaj
