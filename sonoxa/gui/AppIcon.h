#pragma once

#include <QIcon>

namespace sonoxa::gui {

// The converter's icon: a sound wave turning into a note, drawn at the usual sizes.
QIcon converterIcon();

}  // namespace sonoxa::gui
