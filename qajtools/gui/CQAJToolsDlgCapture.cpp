// Step 3: starting the players, polling the source, and grabbing the dialog's own pixels.
#include <QCoreApplication>
#include <QThread>

#include "qajtools/core/UserTexts.h"
#include "qajtools/gui/CQAJToolsDlg.h"

namespace qaj::gui {

void CQAJToolsDlg::OnStep3MakeQaj() {
    if (wizard_.merging()) {
        return;  // the frame file is being merged
    }
    wizard_.resetCaptureClock();
    if (wizard_.capturing()) {
        wizard_.cancelCapture(m_source->GetCurrentMedia().GetDurationString().toStdString());
        return;
    }
    for (CWMPPlayer4* player : {m_preview, m_source}) {
        player->close();
        player->SetUrl(QString());
    }
    update();
    const auto video = wizard_.chooseVideo();
    if (!video || !wizard_.beginCapture(*video)) {
        return;
    }
    placeSourcePlayer();
    if (!startPlayers(QString::fromStdString(*video))) {
        return;
    }
    wizard_.ShowStepPointer(3);
    showFields(wizard_.fields());
    if (!wizard_.filmEditing()) {
        captureTimer_.start();
    }
    pollTimer_.start();
}

bool CQAJToolsDlg::startPlayers(const QString& video) {
    m_source->GetCurrentPlaylist().clear();
    m_preview->GetCurrentPlaylist().clear();
    // The preview starts first and shows the video from its beginning.
    m_preview->SetUrl(video);
    QThread::msleep(700);
    m_preview->GetControls().play();
    QThread::msleep(10);
    const bool filmEditing = wizard_.filmEditing();
    const int startSecond = wizard_.startSecond();
    m_source->SetUrl(video);
    // Clicks waiting since the preview started are handled here: one may end the capture.
    pumpMessages();
    QThread::msleep(100);
    pumpMessages();
    if (!wizard_.capturing() || wizard_.filmEditing() != filmEditing) {
        return false;
    }
    m_source->GetControls().SetCurrentPosition(startSecond);
    wizard_.fields().m_strPosition =
        m_source->GetControls().GetCurrentPositionString().toStdString();
    return true;
}

void CQAJToolsDlg::OnFilmEditing() {
    if (wizard_.merging()) {
        return;
    }
    // Without a running capture, a set flag is a leftover: this is a first press.
    if (!wizard_.filmEditing() || !wizard_.capturing()) {
        wizard_.setFilmEditing(true);
        OnStep3MakeQaj();
        return;
    }
    wizard_.startFilmGrab(static_cast<int>(m_source->GetControls().GetCurrentPosition()));
    captureTimer_.start();
}

SourceStatus CQAJToolsDlg::sourceStatus() {
    CWMPControls controls = m_source->GetControls();
    CWMPMedia media = m_source->GetCurrentMedia();
    return {controls.GetCurrentPositionString().toStdString(), controls.GetCurrentPosition(),
            media.GetDuration(), media.GetDurationString().toStdString()};
}

void CQAJToolsDlg::OnPollTimer() {
    switch (wizard_.OnPollSource(sourceStatus())) {
        case PollAction::PausePreview:
            m_preview->GetControls().pause();
            break;
        case PollAction::Finish:
            OnStep4Finish();
            break;
        case PollAction::None:
            break;
    }
}

void CQAJToolsDlg::CaptureFrame() {
    if (!wizard_.started()) {
        return;
    }
    const Rect crop = wizard_.geometry().cropRect();
    if (capture_.width() != crop.width || capture_.height() != crop.height) {
        capture_ = QImage(crop.width, crop.height, QImage::Format_RGB32);
    }
    // What the dialog shows inside the crop rectangle, the source player's picture included.
    grabbing_ = true;
    render(&capture_, QPoint(0, 0), QRegion(crop.x, crop.y, crop.width, crop.height));
    grabbing_ = false;
    // The render painted the player off screen; it must still refresh on screen.
    m_source->update();
    const Rect copy = wizard_.geometry().previewCopy();
    update(copy.x, copy.y, copy.width, copy.height);

    const int second = static_cast<int>(m_source->GetControls().GetCurrentPosition());
    const PixelSource pixels{reinterpret_cast<const std::uint32_t*>(capture_.constBits()),
                             capture_.width(), capture_.height(),
                             static_cast<int>(capture_.bytesPerLine() / 4)};
    if (!wizard_.appendFrame(pixels, 0, 0, second)) {
        // The frame file no longer takes records (a full disk): stop grabbing, say so once.
        captureTimer_.stop();
        showMessage(texts::kCreateFileError);
    }
}

}  // namespace qaj::gui
