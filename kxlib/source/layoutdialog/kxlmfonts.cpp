// The installed font families, the Windows version test and the face colour
// of KX owner-drawn controls that it chooses.
#include <cstdlib>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "Win32Fonts.h"
#include "kx/kxlmdialog.h"
#include "kx/kxpreview.h"
#include "kx/kxpsarray.h"

namespace {

// Returns 1 even for an entry it skips, because EnumFontFamiliesW stops as soon as its callback
// answers 0.
int AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto* out = reinterpret_cast<kx_ps_array*>(data);
  if (font && out && font->lfFaceName[0]) out->add_name(TXString(font->lfFaceName));
  return 1;
}

}  // namespace

// Appends to the caller's list without clearing it. With no front window or no device context the
// list stays as it was.
void kx_enumerate_fonts(kx_ps_array& out) {
  auto window = static_cast<HWND>(JD_GetFrontWindow(gHostCallBack));
  if (!window) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  // With a null family name GDI reports one font for each family, so styles such as bold do not
  // add further names.
  EnumFontFamiliesW(dc, nullptr, &AddFamily, reinterpret_cast<LPARAM>(&out));
  ReleaseDC(window, dc);
}

// The three parts are compared in order of rank: the minor version counts only when the major ones
// are equal, the service pack only when both are. Windows 6.0 therefore passes a test for 5.1.
bool kx_is_windows_version_at_least(uint16_t major, uint16_t minor, int16_t servicePack) {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  info.dwMajorVersion = major;
  info.dwMinorVersion = minor;
  info.wServicePackMajor = WORD(servicePack);
  DWORDLONG mask = 0;
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask) != 0;
}

void kx_dialog_face_colour(double& red, double& green, double& blue) {
  // The newest version must be tested first, since a 6.x system would also pass the 5.1 test.
  const char* text = kx_is_windows_version_at_least(6, 0, 0)   ? "61695,61695,61695"
                     : kx_is_windows_version_at_least(5, 1, 0) ? "60671,59903,55551"
                                                               : "54527,53503,51455";
  red = green = blue = 16000;
  lmd_zeichnen::parse_rgb_text(TXString(text), &red, &green, &blue);
}
