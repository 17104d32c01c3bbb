// Other programs' top-level windows: handles from the window table, titles
// kept here as the narrow text those programs set.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "Win32Desktop.h"

namespace {

// State shared by the calls below. Windows are enumerated in the order they were added, and
// foreground may name a window that is not in the list.
struct Desktop {
  std::vector<std::pair<HWND, std::string>> windows;
  HWND foreground = nullptr;
  bool refuse = false;
};

Desktop& TheDesktop() {
  static Desktop desktop;
  return desktop;
}

}  // namespace

// The desktop window is made on first use; it is no other program's window,
// so EnumWindows does not list it.
HWND GetDesktopWindow() {
  // Created once; every later call returns the same handle, which also serves as the monitor's.
  static HWND desktop =
      CreateWindowExW(0, u"YDDesktop", u"", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr, nullptr, nullptr);
  return desktop;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM data) {
  if (!callback) return FALSE;
  // The handles are copied first so that a callback may add or clear desktop windows without
  // invalidating the loop.
  std::vector<HWND> list;
  for (const auto& w : TheDesktop().windows) list.push_back(w.first);
  for (HWND w : list)
    if (!callback(w, data)) break;
  // The result is TRUE even when the callback stopped the enumeration early.
  return TRUE;
}

int GetWindowTextA(HWND window, char* text, int capacity) {
  if (!text || capacity <= 0) return 0;
  text[0] = 0;
  for (const auto& w : TheDesktop().windows) {
    if (w.first != window) continue;
    // One byte is reserved for the terminator: "Notes" with capacity 4 becomes "Not" and returns
    // 3. A window outside the list yields an empty string and 0.
    size_t n = std::min(w.second.size(), size_t(capacity - 1));
    std::memcpy(text, w.second.data(), n);
    text[n] = 0;
    return int(n);
  }
  return 0;
}

BOOL SetForegroundWindow(HWND window) {
  Desktop& d = TheDesktop();
  if (d.refuse || !IsWindow(window)) return FALSE;
  d.foreground = window;
  return TRUE;
}

HWND GetForegroundWindow() { return TheDesktop().foreground; }

HWND GetActiveWindow() { return TheDesktop().foreground; }

// There is a single monitor, so flags matter only for a null window.
HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  if (!window && flags == MONITOR_DEFAULTTONULL) return nullptr;
  return reinterpret_cast<HMONITOR>(GetDesktopWindow());
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  if (!info || info->cbSize < sizeof(MONITORINFO) || monitor != reinterpret_cast<HMONITOR>(GetDesktopWindow()))
    return FALSE;
  RECT screen{};
  if (!GetWindowRect(GetDesktopWindow(), &screen)) return FALSE;
  info->rcMonitor = screen;
  info->rcWork = screen;
  // On a screen shorter than the task bar the clamp leaves an empty work area instead of a bottom
  // edge above the top.
  info->rcWork.bottom = std::max(screen.top, screen.bottom - ydwin32::kTaskBarHeight);
  info->dwFlags = MONITORINFOF_PRIMARY;
  return TRUE;
}

namespace ydwin32 {

void SetDesktopSize(LONG width, LONG height) {
  // GetMonitorInfoW reads this window's rectangle on each call, so a new size shows up in the next
  // answer.
  SetWindowPos(GetDesktopWindow(), nullptr, 0, 0, width, height, SWP_NOMOVE);
}

HWND AddDesktopWindow(const std::string& title) {
  std::u16string wide(title.begin(), title.end());
  HWND w = CreateWindowExW(0, u"YDDesktopWindow", wide.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr, nullptr, nullptr);
  // A window that could not be created is not listed, so the list holds no null handles.
  if (w) TheDesktop().windows.emplace_back(w, title);
  return w;
}

void ClearDesktopWindows() {
  Desktop& d = TheDesktop();
  for (const auto& w : d.windows) DestroyWindow(w.first);
  d.windows.clear();
  // Reset so that no destroyed window is still reported as foreground; the refuse setting is kept.
  d.foreground = nullptr;
}

void RefuseForeground(bool refuse) { TheDesktop().refuse = refuse; }

}  // namespace ydwin32
