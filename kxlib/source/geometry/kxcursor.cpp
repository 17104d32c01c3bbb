// Cursor images through the host's cursor interface.
#include "kx/kxcursor.h"

#include "HostDrawing.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxstringfiles.h"

namespace {
constexpr const char* kDataBarStrings = "RUZovededIzedodizu1/Strings/14528 kKXDataBarStrings.ydstrings";
// The host's image service under its GUID {6414660A-E398-11DF-87CC-
// 071CDFD72085}: the cursor is one of the images it sets. The host has one
// interface for the GUID, which its drawing code knows as the cursor
// interface.
using IYDHostImages = IHostCursor;
const YDIID& IID_IYDHostImages = IID_IHostCursor;
}

void kx_cursor::reset() {
  m_timed = 0;
  m_interval = 0;
  m_last_tick = 0;
  m_reserved = -1;
  m_pending = 1;
  m_image.Clear();
}

void kx_cursor::set_image(const TXString& spec) {
  m_pending = 1;
  m_image = spec;
  apply();
}

void kx_cursor::set_image_twice(const TXString& spec) {
  set_image(spec);
  apply();
}

void kx_cursor::use_cross() { set_image_twice(TXString("RUZovededIzedodizu1/Images/cross_cursor.png")); }
void kx_cursor::use_crosshair_snap() { set_image_twice(TXString("Yardlow/Cursors/Crosshair_Snap.png")); }
void kx_cursor::use_arrow() { set_image_twice(TXString("Yardlow/Cursors/WinArrow.png")); }
void kx_cursor::use_bulls_eye() { set_image_twice(TXString("Yardlow/Cursors/BullsEye.png")); }
void kx_cursor::use_pan() { set_image_twice(TXString("Yardlow/Cursors/Pan.png")); }

void kx_cursor::apply() {
  if (m_pending == 0) return;
  if (!m_image.IsEmpty()) {
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IYDHostImages, &out) == 0 && out) {
      auto* cursor = static_cast<IYDHostImages*>(out);
      cursor->SetCursorImage(m_image);
      cursor->Release();
    }
  }
  m_pending = 0;
}

void kx_cursor::force() {
  m_timed = 1;
  apply();
}

bool kx_cursor::has_image(const TXString& spec) const { return !spec.IsEmpty() && spec.Equal(m_image); }

void kx_cursor::on_idle() {
  if (m_timed != 1 || !gSDK) return;
  int32_t tick = int32_t(gSDK->GetTickCount());
  if (tick - m_last_tick >= m_interval) {
    m_last_tick = tick;
    apply();
  }
}

void kx_data_bar_text(CallBackBlock* cb, int16_t index, TXString& out) {
  out.Clear();
  if (index > 0) kx_get_string_nr(cb, out, TXString(kDataBarStrings), index);
}
