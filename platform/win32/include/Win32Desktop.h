// The top-level windows of other programs on the desktop, as a program that
// looks for them sees them: a list a test or a driver sets, enumerated in
// its order, with narrow titles and a foreground switch that can refuse.
#pragma once

#include <string>

#include "Win32Window.h"

using WNDENUMPROC = BOOL (*)(HWND window, LPARAM data);

YDWIN32_API BOOL EnumWindows(WNDENUMPROC callback, LPARAM data);
YDWIN32_API int GetWindowTextA(HWND window, char* text, int capacity);
YDWIN32_API BOOL SetForegroundWindow(HWND window);
YDWIN32_API HWND GetForegroundWindow();
// The desktop window covers the whole screen: its rectangle is (0, 0) to the
// screen size a test sets (1920 by 1080 until then). GetWindowRect answers
// the screen rectangle of a window of the window layer too.
YDWIN32_API HWND GetDesktopWindow();
YDWIN32_API BOOL GetWindowRect(HWND window, RECT* rect);

// The one monitor is the desktop's screen; its work area leaves out the
// task bar along the bottom edge (kTaskBarHeight pixels).
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
// The window that has the keyboard focus among the application's own: the
// foreground window when there is one.
YDWIN32_API HWND GetActiveWindow();
// Every window (and no window, unless MONITOR_DEFAULTTONULL) lies on the
// one monitor.
YDWIN32_API HMONITOR MonitorFromWindow(HWND window, DWORD flags);
YDWIN32_API BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);

namespace ydwin32 {
inline constexpr LONG kTaskBarHeight = 40;
// Adds a top-level window of another program with this title; the newest
// window is enumerated last.
YDWIN32_API HWND AddDesktopWindow(const std::string& title);
// Removes every such window and clears the foreground.
YDWIN32_API void ClearDesktopWindows();
// While set, SetForegroundWindow answers FALSE.
YDWIN32_API void RefuseForeground(bool refuse);
// The size of the screen the desktop window covers.
YDWIN32_API void SetDesktopSize(LONG width, LONG height);
}  // namespace ydwin32
