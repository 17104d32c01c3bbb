// The KX wait cursor.
#include "kx/kxwaitcursor.h"

#include "ISDK.h"
#include "ModuleLink.h"

void kx_wait_cursor::start() {
  if (m_shown || !gSDK) return;
  gSDK->SetCursorKind(kKXWaitCursorKind);
  m_shown = true;
}

void kx_wait_cursor::end() {
  if (!m_shown) return;
  m_shown = false;
  // The tool's own cursor again.
  if (gSDK) gSDK->SetCursorKind(0);
}
