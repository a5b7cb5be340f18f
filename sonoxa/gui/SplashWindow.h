#pragma once

#include <QImage>
#include <QWidget>

namespace sonoxa::gui {

// The start-up picture: frameless, above other windows, centred, gone after two seconds or a
// click. GUI thread.
class SplashWindow : public QWidget {
  public:
    explicit SplashWindow(QImage picture);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace sonoxa::gui
