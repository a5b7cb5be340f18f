#pragma once

#include <QImage>

namespace skinpaint {

// The four looks every face picture comes in.
enum class Look { Normal, Down, Over, Gray };

// The whole window, main face and subfaces, with every control in `look`; ARGB, transparent
// outside the window. `chinese`: the painted words in Chinese.
QImage paintWindow(Look look, bool chinese);
// Masks: magenta outside, black inside, white where masked controls are.
QImage paintMainMask();
QImage paintDeckMask();
// The two slider knobs side by side, and their mask.
QImage paintThumbs();
QImage paintThumbMask();
// Cursors, ARGB with their hotspots at the documented points.
QImage paintHandCursor();   // hotspot (9, 2)
QImage paintSlideCursor();  // hotspot (15, 15)
QImage paintSplash(bool chinese);

}  // namespace skinpaint
