#pragma once

namespace skintest {

// Qt's own pixmap-based classes (the region oracle, cursors) need an application object; the
// tests make one offscreen on first use.
void ensureGuiApplication();

}  // namespace skintest
