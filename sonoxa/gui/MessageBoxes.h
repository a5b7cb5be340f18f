#pragma once

#include <QWidget>

#include "sonoxa/window/Prompter.h"

namespace sonoxa::gui {

// A modal message box for the request, owned by `owner` (null: none).
BoxAnswer showMessageBox(QWidget* owner, const MessageBoxRequest& request);

// A box for the request that leaves every window usable; it deletes itself when closed.
void showNotice(QWidget* owner, const MessageBoxRequest& request);

}  // namespace sonoxa::gui
