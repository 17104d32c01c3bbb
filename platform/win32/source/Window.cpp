// The window layer: windows are records in one table, messages are calls of
// the window's procedure, device contexts only name their window. Everything
// runs on the caller's thread, as the user-interface thread of the real
// system would; nothing is locked.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "Win32Desktop.h"
#include "Win32Window.h"
#include "WindowDC.h"

// The record an HWND points to. CreateWindowExW allocates it and DestroyWindow frees it. The
// parent pointer and the parent's children list describe the same link and must be changed
// together.
struct HWND__ {
  std::u16string className;
  std::u16string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;  // in the parent's client coordinates (the screen's for top windows)
  HWND parent = nullptr;
  // Taken from the menu argument for WS_CHILD windows only; it stays 0 for others until
  // SetWindowLongPtrW changes it.
  int id = 0;
  WNDPROC procedure = nullptr;
  LONG_PTR userData = 0;
  // In the order they were attached. Deepest() searches from the back, so the last one lies on
  // top.
  std::vector<HWND> children;
  ydwin32::ToolTipState tip;
};


namespace {

// All state of the layer, kept in the single instance that State() returns.
struct WindowState {
  // Owns the window records; being in this set is what makes a handle valid.
  std::set<HWND> windows;
  std::vector<HWND> toolTips;
  // Owns the device contexts handed out by GetDC and BeginPaint until they are released or their
  // window is destroyed.
  std::set<HDC> dcs;
  // Guarded by KeysLock(), unlike the other members.
  std::map<int, bool> keys;
  int dpi = 96;
  UINT doubleClick = 500;
  POINT cursor;
  HWND focus = nullptr;
  // Class names for which CreateWindowExW returns null, set through FailWindowClass.
  std::set<std::u16string> failing;
  // Grows with each DrawStateW call until DestroyAllWindows empties it.
  std::vector<ydwin32::DrawStateCall> drawStates;
  std::map<std::u16string, WNDPROC> classes;  // registered window classes
};

WindowState& State() {
  static WindowState state;
  return state;
}

// Looks the pointer up without dereferencing it, so a handle whose window is already destroyed can
// be tested.
bool Valid(HWND w) { return w && State().windows.count(w); }

}  // namespace

// Hands out the set itself, not a copy, so changes made through it affect which contexts count as
// live.
std::set<HDC>& ydwin32::detail::LiveContexts() { return State().dcs; }

namespace {

// Draws nothing; it stores what each message carries in the window's tip state, where ToolTip()
// can read it. It uses w unchecked, relying on SendMessageW having validated it.
LRESULT ToolTipProcedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  ydwin32::ToolTipState& tip = w->tip;
  tip.messages.push_back(message);
  // Only the messages that add a tool or update its text read lParam this way. For the others it
  // holds a number or a string and info must not be dereferenced.
  auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
  switch (message) {
    case TTM_ADDTOOLW:
      ++tip.tools;
      if (info) {
        tip.toolFlags = info->uFlags;
        tip.toolWindow = reinterpret_cast<HWND>(info->uId);
        tip.toolText = info->lpszText ? std::u16string(info->lpszText) : std::u16string();
      }
      return TRUE;
    case TTM_SETTITLEW:
      tip.titleIcon = int32_t(wParam);
      tip.title = lParam ? std::u16string(reinterpret_cast<const char16_t*>(lParam)) : std::u16string();
      return TRUE;
    case TTM_DELTOOLW:
      // Deleting with no tool left keeps the count at zero.
      if (tip.tools) --tip.tools;
      return 0;
    case TTM_UPDATETIPTEXTW:
      tip.text = info && info->lpszText ? std::u16string(info->lpszText) : std::u16string();
      return 0;
    case TTM_TRACKACTIVATE:
      tip.active = wParam != 0;
      return 0;
    case TTM_TRACKPOSITION:
      // The coordinates are signed 16-bit halves: 0xFFF6 is -10, a position left of or above the
      // origin. Without the cast it would read as 65526.
      tip.x = int16_t(LOWORD(uintptr_t(lParam)));
      tip.y = int16_t(HIWORD(uintptr_t(lParam)));
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      LRESULT old = tip.maxWidth;
      tip.maxWidth = int32_t(lParam);
      return old;
    }
    case TTM_SETDELAYTIME: {
      int32_t ms = int16_t(LOWORD(uintptr_t(lParam)));
      if (wParam == TTDT_INITIAL) tip.delayInitial = ms;
      if (wParam == TTDT_AUTOPOP) tip.delayAutoPop = ms;
      if (wParam == TTDT_RESHOW) tip.delayReshow = ms;
      return 0;
    }
    default:
      return DefWindowProcW(w, message, wParam, lParam);
  }
}

// The window's origin in screen coordinates.
POINT ScreenOrigin(HWND w) {
  POINT p;
  for (HWND at = w; at; at = at->parent) {
    p.x += at->rect.left;
    p.y += at->rect.top;
  }
  return p;
}

// Returns the innermost window under the point, or w itself when no child contains it. The caller
// must already know that the point is inside w.
HWND Deepest(HWND w, POINT screen) {
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    HWND c = *it;
    // A hidden child is passed over together with everything inside it.
    if (!(c->style & WS_VISIBLE) && (c->style & WS_CHILD)) continue;
    POINT o = ScreenOrigin(c);
    // Left and top edges belong to the window, right and bottom do not, so a point on the border
    // of two neighbours hits only one.
    if (screen.x >= o.x && screen.y >= o.y && screen.x < o.x + (c->rect.right - c->rect.left) &&
        screen.y < o.y + (c->rect.bottom - c->rect.top))
      return Deepest(c, screen);
  }
  return w;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE, void* param) {
  WindowState& s = State();
  std::u16string cls = className ? className : u"";
  // Refusals come before the allocation, so a failed call leaves nothing behind.
  if (s.failing.count(cls)) return nullptr;
  if (parent && !Valid(parent)) return nullptr;
  HWND w = new HWND__;
  w->className = cls;
  w->title = windowName ? windowName : u"";
  w->style = style;
  w->exStyle = exStyle;
  // The system's default position and size.
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 0;
  if (height == CW_USEDEFAULT) height = 0;
  w->rect = RECT{x, y, x + width, y + height};
  w->parent = parent;
  // A child's menu argument is its control ID.
  if (style & WS_CHILD) w->id = int(reinterpret_cast<intptr_t>(menu));
  auto registered = s.classes.find(cls);
  // The tooltip class takes precedence over a registered class of the same name. An unknown class
  // is accepted and gets the default procedure.
  w->procedure = cls == TOOLTIPS_CLASSW          ? &ToolTipProcedure
                 : registered != s.classes.end() ? registered->second
                                                 : &DefWindowProcW;
  if (cls == TOOLTIPS_CLASSW) {
    w->tip.exists = true;
    s.toolTips.push_back(w);
  }
  if (parent) parent->children.push_back(w);
  // Must come before WM_CREATE, since SendMessageW drops messages for windows that are not in the
  // table.
  s.windows.insert(w);
  CREATESTRUCTW create;
  create.lpCreateParams = param;
  create.hwndParent = parent;
  create.cx = width;
  create.cy = height;
  create.x = x;
  create.y = y;
  create.style = LONG(style);
  create.dwExStyle = exStyle;
  // The procedure's answer is ignored, so it cannot veto the creation.
  SendMessageW(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
  return w;
}

// Destroys children first, then sends WM_DESTROY while the window is still valid, and only then
// removes every reference to it and frees the record. Each child's own call takes it off the
// children list, which ends the loop; a child missing from the table would never leave that list.
BOOL DestroyWindow(HWND w) {
  WindowState& s = State();
  if (!Valid(w)) return FALSE;
  while (!w->children.empty()) DestroyWindow(w->children.back());
  SendMessageW(w, WM_DESTROY, 0, 0);
  if (w->parent) {
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  }
  s.toolTips.erase(std::remove(s.toolTips.begin(), s.toolTips.end(), w), s.toolTips.end());
  // Contexts still open for this window are freed with it, so their handles become invalid and
  // ReleaseDC on them returns 0.
  for (auto it = s.dcs.begin(); it != s.dcs.end();) {
    if ((*it)->window == w) {
      delete *it;
      it = s.dcs.erase(it);
    } else {
      ++it;
    }
  }
  if (s.focus == w) s.focus = nullptr;
  s.windows.erase(w);
  delete w;
  return TRUE;
}

BOOL IsWindow(HWND w) { return Valid(w) ? TRUE : FALSE; }

// Searches direct children only and returns the first one attached with that ID.
HWND GetDlgItem(HWND dialog, int id) {
  if (!Valid(dialog)) return nullptr;
  for (HWND c : dialog->children)
    if (c->id == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND w) { return Valid(w) ? w->id : 0; }
HWND GetParent(HWND w) { return Valid(w) ? w->parent : nullptr; }

LONG_PTR GetWindowLongPtrW(HWND w, int index) {
  if (!Valid(w)) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWL_STYLE:
      return LONG_PTR(w->style);
    case GWLP_ID:
      return w->id;
    case GWLP_USERDATA:
      return w->userData;
    default:
      return 0;
  }
}

// Returns the previous value, so a caller replacing the procedure can keep the old one and forward
// to it through CallWindowProcW. Zero is returned for an invalid window or unknown index, but also
// when the old value was zero.
LONG_PTR SetWindowLongPtrW(HWND w, int index, LONG_PTR value) {
  if (!Valid(w)) return 0;
  LONG_PTR old = GetWindowLongPtrW(w, index);
  switch (index) {
    case GWLP_WNDPROC:
      w->procedure = reinterpret_cast<WNDPROC>(value);
      break;
    case GWL_STYLE:
      w->style = DWORD(value);
      break;
    case GWLP_ID:
      w->id = int(value);
      break;
    case GWLP_USERDATA:
      w->userData = value;
      break;
    default:
      return 0;
  }
  return old;
}

// Calls the given procedure directly, whichever one the window currently has, and does not check
// the handle.
LRESULT CallWindowProcW(WNDPROC procedure, HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(w, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND w, UINT message, WPARAM, LPARAM) {
  if (message == WM_PAINT && Valid(w)) {
    // Validates the window as the system's default painting does.
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
  }
  return 0;
}

// Delivery is a plain nested call: the procedure has finished when this returns. Messages to
// invalid windows give 0.
LRESULT SendMessageW(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Valid(w) || !w->procedure) return 0;
  return w->procedure(w, message, wParam, lParam);
}

// The new context stays live until EndPaint gets the same PAINTSTRUCT back. The paint rectangle is
// the whole client area, as no partial update region is tracked.
HDC BeginPaint(HWND w, PAINTSTRUCT* paint) {
  if (!Valid(w)) return nullptr;
  HDC dc = new HDC__{w, true};
  State().dcs.insert(dc);
  if (paint) {
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    GetClientRect(w, &paint->rcPaint);
  }
  return dc;
}

// Looks only at the context in paint and ignores the window. A second call with the same structure
// finds the context gone and returns FALSE.
BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint || !State().dcs.count(paint->hdc)) return FALSE;
  State().dcs.erase(paint->hdc);
  delete paint->hdc;
  return TRUE;
}

// A null window is allowed and gives a context that names no window; an invalid one is refused.
HDC GetDC(HWND w) {
  if (w && !Valid(w)) return nullptr;
  HDC dc = new HDC__{w, false};
  State().dcs.insert(dc);
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  if (!State().dcs.count(dc)) return 0;
  State().dcs.erase(dc);
  delete dc;
  return 1;
}

HWND WindowFromDC(HDC dc) { return State().dcs.count(dc) ? dc->window : nullptr; }

// Windows have no frame here, so the client area is as large as the window and starts at its
// origin.
BOOL GetClientRect(HWND w, RECT* rect) {
  if (!Valid(w) || !rect) return FALSE;
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

BOOL GetWindowRect(HWND w, RECT* rect) {
  if (!Valid(w) || !rect) return FALSE;
  const POINT o = ScreenOrigin(w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL ClientToScreen(HWND w, POINT* point) {
  if (!Valid(w) || !point) return FALSE;
  POINT o = ScreenOrigin(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

// Returns the window that had the focus before; null clears the focus. No focus messages are sent.
HWND SetFocus(HWND w) {
  HWND old = State().focus;
  if (w && !Valid(w)) return nullptr;
  State().focus = w;
  return old;
}

HWND GetFocus() { return State().focus; }

// Only checks its arguments; no tracking is started and no message follows.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT) || !Valid(track->hwndTrack)) return FALSE;
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = State().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  State().cursor = POINT{x, y};
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  WindowState& s = State();
  // Top windows, the last made on top.
  HWND found = nullptr;
  for (HWND w : s.windows) {
    // Child windows are found later, by Deepest() from the chosen top window.
    if (w->parent) continue;
    if (point.x >= w->rect.left && point.x < w->rect.right && point.y >= w->rect.top && point.y < w->rect.bottom)
      found = w;
  }
  return found ? Deepest(found, point) : nullptr;
}

namespace {
// Keyboard input can come from another thread than the windows' (a server
// that injects it): the held keys and the injected events have a lock of
// their own.
std::mutex& KeysLock() {
  static std::mutex lock;
  return lock;
}
// Callers must hold KeysLock() while they use the returned reference.
std::vector<ydwin32::InjectedKey>& Injected() {
  static std::vector<ydwin32::InjectedKey> events;
  return events;
}
// Uses find() so that asking about a key does not add an entry for it.
bool KeyHeld(int key) {
  std::lock_guard<std::mutex> hold(KeysLock());
  auto it = State().keys.find(key);
  return it != State().keys.end() && it->second;
}
}  // namespace

// The top bit marks a held key, which makes the SHORT negative. No other bit is ever set.
SHORT GetAsyncKeyState(int key) { return KeyHeld(key) ? SHORT(0x8000) : 0; }
SHORT GetKeyState(int key) { return KeyHeld(key) ? SHORT(0x8000) : 0; }
// The held state and the event list change under one lock, so other threads see both or neither. A
// press and release add two events, the first with down true and the second with down false.
void keybd_event(uint8_t virtualKey, uint8_t, DWORD flags, uintptr_t) {
  const bool down = (flags & KEYEVENTF_KEYUP) == 0;
  std::lock_guard<std::mutex> hold(KeysLock());
  State().keys[virtualKey] = down;
  // A desktop nobody watches keeps only the latest events.
  if (Injected().size() >= 4096) Injected().erase(Injected().begin());
  Injected().push_back(ydwin32::InjectedKey{virtualKey, down});
}
UINT GetDoubleClickTime() { return State().doubleClick; }

// Both axes report the same DPI; other indexes and contexts that are not live give 0.
int GetDeviceCaps(HDC dc, int index) {
  if (!State().dcs.count(dc)) return 0;
  if (index == LOGPIXELSX || index == LOGPIXELSY) return State().dpi;
  return 0;
}

// Paints nothing and only records the call, for DrawStateCalls() to report.
BOOL DrawStateW(HDC dc, HBRUSH, DRAWSTATEPROC, LPARAM data, WPARAM, int x, int y, int, int, UINT flags) {
  if (!State().dcs.count(dc)) return FALSE;
  State().drawStates.push_back(ydwin32::DrawStateCall{dc, reinterpret_cast<HANDLE>(data), x, y, flags});
  return TRUE;
}

namespace ydwin32 {

// Changes the held state without adding an injected event, unlike keybd_event.
void SetKeyDown(int key, bool down) {
  std::lock_guard<std::mutex> hold(KeysLock());
  State().keys[key] = down;
}
// Swapping with an empty list hands over the events and clears them in one step, so each event is
// returned once.
std::vector<InjectedKey> TakeInjectedKeys() {
  std::lock_guard<std::mutex> hold(KeysLock());
  std::vector<InjectedKey> taken;
  taken.swap(Injected());
  return taken;
}
void SetScreenDpi(int dpi) { State().dpi = dpi; }
void SetDoubleClickTime(UINT ms) { State().doubleClick = ms; }
// Affects later CreateWindowExW calls; windows that already exist are untouched.
void FailWindowClass(const std::u16string& className, bool fail) {
  if (fail)
    State().failing.insert(className);
  else
    State().failing.erase(className);
}

ToolTipState ToolTip(HWND w) { return Valid(w) ? w->tip : ToolTipState{}; }
std::vector<HWND> ToolTipWindows() { return State().toolTips; }
std::vector<DrawStateCall> DrawStateCalls() { return State().drawStates; }
size_t LiveDeviceContexts() { return State().dcs.size(); }
size_t LiveWindows() { return State().windows.size(); }

// Climbs from any window to its top ancestor and destroys that whole tree, until the table is
// empty. Registered classes, held keys, failing classes and contexts without a window are kept.
void DestroyAllWindows() {
  WindowState& s = State();
  while (!s.windows.empty()) {
    // Top windows take their children with them.
    HWND top = *s.windows.begin();
    while (top->parent) top = top->parent;
    DestroyWindow(top);
  }
  s.drawStates.clear();
}

}  // namespace ydwin32

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName) return 0;
  auto& classes = State().classes;
  std::u16string name = windowClass->lpszClassName;
  if (classes.count(name)) return 0;  // the class exists already
  // A class without a procedure gets the default one, so its windows can still receive messages.
  classes[name] = windowClass->lpfnWndProc ? windowClass->lpfnWndProc : &DefWindowProcW;
  // The count after insertion starts at 1, which leaves 0 to mean failure.
  return ATOM(classes.size());
}

// Existing windows of the class go on working, because each took its own copy of the procedure
// pointer when it was created.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (!className) return FALSE;
  return State().classes.erase(std::u16string(className)) ? TRUE : FALSE;
}

// Moves first, keeping the size, then resizes from the new corner. A window at (10, 10) sized 100
// by 50, set to (0, 0) with 200 by 80, ends as (0, 0, 200, 80). The stacking argument is ignored
// and no message is sent.
BOOL SetWindowPos(HWND w, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (!Valid(w)) return FALSE;
  RECT& r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    LONG width = r.right - r.left, height = r.bottom - r.top;
    r = RECT{x, y, x + width, y + height};
  }
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  return TRUE;
}

// Returns whether the window was visible before, not whether the call worked. Every command except
// SW_HIDE makes it visible.
BOOL ShowWindow(HWND w, int command) {
  if (!Valid(w)) return FALSE;
  BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  if (command == SW_HIDE) w->style &= ~WS_VISIBLE;
  else w->style |= WS_VISIBLE;
  return was;
}

// Moves the window to the end of the new parent's children, so it lies on top there. Its rectangle
// keeps its numbers and now counts from the new parent's origin. Null is returned on failure and
// also when there was no parent before.
HWND SetParent(HWND w, HWND parent) {
  if (!Valid(w) || (parent && !Valid(parent))) return nullptr;
  HWND old = w->parent;
  if (old) {
    auto& siblings = old->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  }
  w->parent = parent;
  if (parent) parent->children.push_back(w);
  return old;
}

// There is no message queue to look into, since SendMessageW calls the procedures directly.
BOOL PeekMessageW(MSG*, HWND, UINT, UINT, UINT) { return FALSE; }
