// The Windows window and painting calls the self-drawn dialog controls make,
// on a small window layer of our own: windows with a window-procedure table,
// synchronous messages, device contexts that only name their window, a
// tool-tip window class that records what it is told, and the cursor, key
// and screen state a test sets. One shared library, so the host and every
// plug-in see the same windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define YDWIN32_API __attribute__((visibility("default")))

struct HWND__;
struct HDC__;
struct HICON__;
struct HBRUSH__;
struct HINSTANCE__;
struct HMENU__;
using HWND = HWND__*;
using HDC = HDC__*;
using HICON = HICON__*;
using HBRUSH = HBRUSH__*;
using HINSTANCE = HINSTANCE__*;
using HMENU = HMENU__*;
using HANDLE = void*;

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using SHORT = int16_t;
using WORD = uint16_t;
using LONG_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WCHAR = char16_t;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using COLORREF = uint32_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DRAWSTATEPROC = BOOL (*)(HDC, LPARAM, WPARAM, int, int);

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};
struct POINT {
  LONG x = 0;
  LONG y = 0;
};
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  uint8_t rgbReserved[32] = {};
};
struct TRACKMOUSEEVENT {
  DWORD cbSize = 0;
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = 0;
};
static_assert(sizeof(TRACKMOUSEEVENT) == 24);
struct TOOLINFOW {
  UINT cbSize = 0;
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;
  RECT rect;
  HINSTANCE hinst = nullptr;
  LPWSTR lpszText = nullptr;
  LPARAM lParam = 0;
  void* lpReserved = nullptr;
};
static_assert(sizeof(TOOLINFOW) == 72);

inline constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
inline constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
inline constexpr LPARAM MAKELPARAM(int lo, int hi) { return LPARAM(DWORD(WORD(lo)) | (DWORD(WORD(hi)) << 16)); }
inline constexpr LONG MAKELONG(int lo, int hi) { return LONG(DWORD(WORD(lo)) | (DWORD(WORD(hi)) << 16)); }
inline constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM w) { return SHORT(HIWORD(w)); }

// Messages.
inline constexpr UINT WM_CREATE = 1;
inline constexpr UINT WM_DESTROY = 2;
inline constexpr UINT WM_SIZE = 5;
inline constexpr UINT WM_SETFOCUS = 7;
inline constexpr UINT WM_KILLFOCUS = 8;
inline constexpr UINT WM_PAINT = 15;
inline constexpr UINT WM_ERASEBKGND = 20;
inline constexpr UINT WM_SETCURSOR = 32;
inline constexpr UINT WM_GETDLGCODE = 135;
inline constexpr UINT WM_KEYDOWN = 256;
inline constexpr UINT WM_KEYUP = 257;
inline constexpr UINT WM_CHAR = 258;
inline constexpr UINT WM_COMMAND = 273;
inline constexpr UINT WM_MOUSEMOVE = 512;
inline constexpr UINT WM_LBUTTONDOWN = 513;
inline constexpr UINT WM_LBUTTONUP = 514;
inline constexpr UINT WM_LBUTTONDBLCLK = 515;
inline constexpr UINT WM_RBUTTONDOWN = 516;
inline constexpr UINT WM_RBUTTONUP = 517;
inline constexpr UINT WM_RBUTTONDBLCLK = 518;
inline constexpr UINT WM_MBUTTONDOWN = 519;
inline constexpr UINT WM_MBUTTONUP = 520;
inline constexpr UINT WM_MBUTTONDBLCLK = 521;
inline constexpr UINT WM_MOUSEWHEEL = 522;
inline constexpr UINT WM_MOUSELEAVE = 675;
inline constexpr UINT WM_USER = 0x400;

// Tool-tip messages, flags and styles.
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_SETTITLEW = WM_USER + 33;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
inline constexpr UINT TTM_DELTOOLW = WM_USER + 51;
inline constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_TRACK = 0x0020;
inline constexpr UINT TTF_ABSOLUTE = 0x0080;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr DWORD TTS_BALLOON = 0x40;
inline constexpr WPARAM TTI_ERROR = 3;
inline constexpr WPARAM TTDT_RESHOW = 1;
inline constexpr WPARAM TTDT_AUTOPOP = 2;
inline constexpr WPARAM TTDT_INITIAL = 3;
inline constexpr const char16_t* TOOLTIPS_CLASSW = u"tooltips_class32";

// Window styles and long indexes.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD SS_NOTIFY = 0x00000100;
inline constexpr int CW_USEDEFAULT = int(0x80000000);
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_STYLE = -16;

// Mouse tracking, keys, device caps, drawing states.
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_SHIFT = 16;
inline constexpr int VK_CONTROL = 17;
inline constexpr int VK_MENU = 18;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F12 = 123;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr UINT DST_ICON = 0x0003;
inline constexpr int WHEEL_DELTA = 120;

using ATOM = uint16_t;
struct WNDCLASSW {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  void* hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCWSTR lpszMenuName = nullptr;
  LPCWSTR lpszClassName = nullptr;
};
// What WM_CREATE's lParam points to.
struct CREATESTRUCTW {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCWSTR lpszName = nullptr;
  LPCWSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr UINT WM_SIZING = 532;
inline constexpr DWORD WS_EX_COMPOSITED = 0x02000000;

// The calls.
// Window classes: a window made with a registered class name gets the
// class's procedure.
YDWIN32_API ATOM RegisterClassW(const WNDCLASSW* windowClass);
YDWIN32_API BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
YDWIN32_API BOOL SetWindowPos(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags);
YDWIN32_API BOOL ShowWindow(HWND window, int command);
// The thread's message queue: there is none here, so a peek finds nothing.
struct MSG;
inline constexpr UINT PM_NOREMOVE = 0;
YDWIN32_API BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
YDWIN32_API HWND SetParent(HWND window, HWND parent);
YDWIN32_API HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                                 int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
YDWIN32_API BOOL DestroyWindow(HWND window);
YDWIN32_API BOOL IsWindow(HWND window);
YDWIN32_API HWND GetDlgItem(HWND dialog, int id);
YDWIN32_API int GetDlgCtrlID(HWND window);
YDWIN32_API HWND GetParent(HWND window);
YDWIN32_API LONG_PTR GetWindowLongPtrW(HWND window, int index);
YDWIN32_API LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
YDWIN32_API LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
YDWIN32_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
YDWIN32_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
YDWIN32_API HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
YDWIN32_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
YDWIN32_API HDC GetDC(HWND window);
YDWIN32_API int ReleaseDC(HWND window, HDC dc);
YDWIN32_API HWND WindowFromDC(HDC dc);
YDWIN32_API BOOL GetClientRect(HWND window, RECT* rect);
YDWIN32_API BOOL ClientToScreen(HWND window, POINT* point);
YDWIN32_API HWND SetFocus(HWND window);
YDWIN32_API HWND GetFocus();
YDWIN32_API BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
YDWIN32_API BOOL GetCursorPos(POINT* point);
YDWIN32_API BOOL SetCursorPos(int x, int y);
YDWIN32_API HWND WindowFromPoint(POINT point);
YDWIN32_API SHORT GetAsyncKeyState(int key);
// Keyboard input injected into the desktop: a key pressed (flags 0) or
// released (KEYEVENTF_KEYUP) as if on the keyboard. The stand-in's desktop
// holds the key down or lets it go and keeps every event in its order.
inline constexpr DWORD KEYEVENTF_KEYUP = 0x0002;
YDWIN32_API void keybd_event(uint8_t virtualKey, uint8_t scanCode, DWORD flags, uintptr_t extraInfo);
YDWIN32_API SHORT GetKeyState(int key);
YDWIN32_API UINT GetDoubleClickTime();
YDWIN32_API int GetDeviceCaps(HDC dc, int index);
YDWIN32_API BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wData, int x, int y,
                            int cx, int cy, UINT flags);

// What the stand-in keeps for tests and for the host that makes the windows.
namespace ydwin32 {

// Keys held down (GetKeyState, GetAsyncKeyState).
YDWIN32_API void SetKeyDown(int key, bool down);
// The key events injected since the last call (keybd_event), oldest first:
// the virtual key and whether it went down.
struct InjectedKey {
  int key = 0;
  bool down = false;
  bool operator==(const InjectedKey& o) const { return key == o.key && down == o.down; }
};
YDWIN32_API std::vector<InjectedKey> TakeInjectedKeys();
// Dots per inch of the screen (GetDeviceCaps LOGPIXELSX/Y); 96 by default.
YDWIN32_API void SetScreenDpi(int dpi);
YDWIN32_API void SetDoubleClickTime(UINT ms);
// Window creation fails for this class name while set (tests of failures).
YDWIN32_API void FailWindowClass(const std::u16string& className, bool fail);

struct ToolTipState {
  bool exists = false;
  bool active = false;
  std::u16string text;
  int32_t x = 0;
  int32_t y = 0;
  int32_t maxWidth = -1;
  int32_t delayInitial = -1;
  int32_t delayAutoPop = -1;
  int32_t delayReshow = -1;
  size_t tools = 0;
  std::vector<UINT> messages;  // every message the tool-tip window received
  // The last tool added (its flags, window and text) and the title with its
  // icon.
  UINT toolFlags = 0;
  HWND toolWindow = nullptr;
  std::u16string toolText;
  std::u16string title;
  int32_t titleIcon = -1;
};
// The recorded state of a tool-tip window.
YDWIN32_API ToolTipState ToolTip(HWND window);
// Every tool-tip window alive, in creation order.
YDWIN32_API std::vector<HWND> ToolTipWindows();

struct DrawStateCall {
  HDC dc;
  HANDLE image;
  int x;
  int y;
  UINT flags;
};
YDWIN32_API std::vector<DrawStateCall> DrawStateCalls();

// The window a device context belongs to, and whether it is one of a paint.
YDWIN32_API size_t LiveDeviceContexts();
YDWIN32_API size_t LiveWindows();
// Destroys every window (a host going away).
YDWIN32_API void DestroyAllWindows();

}  // namespace ydwin32
