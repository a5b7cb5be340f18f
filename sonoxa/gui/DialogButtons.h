#pragma once

#include <QDialogButtonBox>
#include <QString>

class QDialog;

namespace sonoxa::gui {

// OK and Cancel for a dialog, labelled in its catalogue context: Cancel rejects it, OK
// accepts it unless the caller connects `accepted` itself (acceptsOnOk false).
QDialogButtonBox* okCancelButtons(QDialog& dialog, const char* context, bool acceptsOnOk = true);

}  // namespace sonoxa::gui
