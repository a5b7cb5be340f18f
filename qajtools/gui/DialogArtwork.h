#pragma once

#include <QIcon>
#include <QImage>

namespace qaj::gui {

// The dialog's pictures, drawn here rather than shipped as files.
QImage stepPointerBitmap();    // 32 x 32, one colour: a hand pointing right
QImage marginSamplePicture();  // 73 x 48: a small scene inside the margin frame
QIcon applicationIcon();

}  // namespace qaj::gui
