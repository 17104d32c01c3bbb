// Self-drawn controls: subclassing of the host's child window, messages to
// virtual calls, painting, clicks forwarded to the dialog, and tool-tips.
#include "ydfc/ui/YDCustomCtrl.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

namespace {

constexpr size_t kToolTextUnits = 1024;
constexpr int kMaxTipWidth = 300;
constexpr UINT kToolFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
static_assert(kToolFlags == 0x1B1);

bool KeyHeld(SHORT state) { return (uint16_t(state) & 0x8000) != 0; }

}  // namespace

int32_t CustomCtrlKeyCode(int32_t vk) {
  switch (vk) {
    case VK_SHIFT:
      return 1;
    case VK_CONTROL:
      return 2;
    case VK_MENU:
      return 3;
    case VK_SPACE:
      return 4;
    case VK_RETURN:
      return 5;
    case VK_ESCAPE:
      return 6;
    case VK_INSERT:
      return 7;
    case VK_DELETE:
      return 8;
    case VK_BACK:
      return 9;
    case VK_HOME:
      return 10;
    case VK_END:
      return 11;
    case VK_PRIOR:
      return 12;
    case VK_NEXT:
      return 13;
    case VK_TAB:
      return 14;
    case VK_LEFT:
      return 15;
    case VK_RIGHT:
      return 16;
    case VK_UP:
      return 17;
    case VK_DOWN:
      return 18;
    default:
      if (vk >= VK_F1 && vk <= VK_F12) return 19 + (vk - VK_F1);
      return 0;
  }
}

std::map<HWND, YDCustomCtrl*> gCustomCtrlWindows;
ShortPoint gCustomCtrlLastMousePos{0, 0};

std::map<HWND, YDCustomCtrl*>& YDCustomCtrl::Windows() { return gCustomCtrlWindows; }

ShortPoint& YDCustomCtrl::LastMousePos() { return gCustomCtrlLastMousePos; }

YDCustomCtrl::YDCustomCtrl(TControlID id, bool paintOnTop) : YDControl(id), fPaintOnTop(paintOnTop) {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IHostCursor, &out) == 0) fCursor = static_cast<IHostCursor*>(out);
  fCurrent = fToolTips.end();
}

YDCustomCtrl::~YDCustomCtrl() {
  DetachWindow();
  if (fToolTipWindow) DestroyWindow(fToolTipWindow);
  fToolTipWindow = nullptr;
  fToolInfo.reset();
  fToolText.reset();
  fCursorImage.Clear();
  fToolTips.clear();
  if (fCursor) {
    IHostCursor* held = fCursor;
    fCursor = nullptr;
    held->Release();
  }
}

int32_t YDCustomCtrl::GetDialogID() const {
  return GetParentDialog() ? GetParentDialog()->GetDialogID() : fDialogID;
}

void YDCustomCtrl::AttachToDialogID(int32_t dialogID) {
  fDialogID = dialogID;
  OnControlAttached();
}

void YDCustomCtrl::OnControlAttached() {
  fDialogWindow = static_cast<HWND>(JD_GetControlWindow(gHostCallBack, GetDialogID(), fControlID, nullptr));
  HWND window = GetDlgItem(fDialogWindow, fControlID);
  if (!window) return;
  fPreviousProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&YDCustomCtrl::StaticWindowProc));
  SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | LONG_PTR(SS_NOTIFY));
  fCtrlWindow = window;
  Windows().emplace(window, this);
  OnWindowAttached();
}

bool YDCustomCtrl::CreateControl(YDDialog& dialog, int16_t width, int16_t height) {
  JD_CreateCustomControl(gHostCallBack, dialog.GetControlID(), fControlID, width, height);
  return SetParentDialog(&dialog);
}

bool YDCustomCtrl::RefreshControl() {
  if (GetDialogID() == 0) return false;
  return JD_RefreshItem(gHostCallBack, GetDialogID(), fControlID);
}

void YDCustomCtrl::DetachWindow() {
  // The subclassing stays: messages that still reach the window find no
  // control in the map and go to the default procedure.
  if (fCtrlWindow) Windows().erase(fCtrlWindow);
  fCtrlWindow = nullptr;
}

int16_t YDCustomCtrl::GetClientWidth() const {
  RECT r;
  GetClientRect(fCtrlWindow, &r);
  return int16_t(r.right - r.left);
}

int16_t YDCustomCtrl::GetClientHeight() const {
  RECT r;
  GetClientRect(fCtrlWindow, &r);
  return int16_t(r.bottom - r.top);
}

void YDCustomCtrl::GetControlPosition(int32_t& left, int32_t& top) const {
  JD_GetControlPosition(gHostCallBack, GetDialogID(), fControlID, &left, &top);
}

void YDCustomCtrl::CallHostRoutine1374(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, bool f, bool g,
                                       bool h) {
  if (GetDialogID() == 0) return;
  JD_Routine1374(gHostCallBack, GetDialogID(), fControlID, a, b, c, d, e, f, g, h);
}

void YDCustomCtrl::SetCursorImage(const TXString& path) {
  fCursorImage = path;
  if (fCursor) fCursor->SetCursorFromImage(path);
}

// ---- forwarding to the dialog ----

void YDCustomCtrl::Forward(bool negated, int32_t code, const YDCustomCtrlMouseEvent& event) {
  YDDialog* dialog = GetParentDialog();
  if (!dialog) return;
  int32_t data[3] = {code, int32_t(uint16_t(event.x)), int32_t(uint16_t(event.y))};
  int32_t item = negated ? -fControlID : fControlID;
  dialog->HandleHostEvent(&item, data);
}

void YDCustomCtrl::OnLeftButtonDown(const YDCustomCtrlMouseEvent& e) { Forward(false, -1, e); }
void YDCustomCtrl::OnLeftClick(const YDCustomCtrlMouseEvent& e) { Forward(false, 0, e); }
void YDCustomCtrl::OnLeftDoubleClick(const YDCustomCtrlMouseEvent& e) { Forward(true, 10, e); }
void YDCustomCtrl::OnRightClick(const YDCustomCtrlMouseEvent& e) { Forward(false, 1, e); }
void YDCustomCtrl::OnRightDoubleClick(const YDCustomCtrlMouseEvent& e) { Forward(true, 11, e); }
void YDCustomCtrl::OnMiddleClick(const YDCustomCtrlMouseEvent& e) { Forward(false, 2, e); }
void YDCustomCtrl::OnMiddleDoubleClick(const YDCustomCtrlMouseEvent& e) { Forward(true, 2, e); }

// ---- the window procedure ----

LRESULT YDCustomCtrl::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& windows = Windows();
  auto it = windows.find(window);
  if (it != windows.end() && it->second) return it->second->WindowProc(window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

YDCustomCtrlMouseEvent YDCustomCtrl::MouseEvent(WPARAM wParam, LPARAM lParam) {
  YDCustomCtrlMouseEvent e;
  e.x = int16_t(LOWORD(uintptr_t(lParam)));
  e.y = int16_t(HIWORD(uintptr_t(lParam)));
  e.shift = (wParam & MK_SHIFT) != 0;
  e.control = (wParam & MK_CONTROL) != 0;
  e.alt = KeyHeld(GetKeyState(VK_MENU));
  return e;
}

LRESULT YDCustomCtrl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  YDCustomCtrlMessage record{window, message, wParam, lParam, 0};
  if (PreTranslateMessage(record)) return record.result;
  switch (message) {
    case WM_PAINT:
      return Paint(window, message, wParam, lParam);
    case WM_SETCURSOR:
      if (!fCursorImage.IsEmpty() && fCursor) {
        fCursor->SetCursorFromImage(fCursorImage);
        return TRUE;
      }
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: {
      YDCustomCtrlKeyEvent key{CustomCtrlKeyCode(int32_t(wParam)), int32_t(wParam)};
      if (message == WM_KEYDOWN)
        OnKeyDown(key);
      else
        OnKeyUp(key);
      return 0;
    }
    case WM_CHAR:
      OnChar(YDCustomCtrlKeyEvent{0, int32_t(wParam)});
      return 0;
    case WM_COMMAND:
      SendMessageW(reinterpret_cast<HWND>(lParam), message, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(MouseEvent(wParam, lParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      YDCustomCtrlMouseEvent e = MouseEvent(wParam, lParam);
      if (message == WM_LBUTTONDOWN) OnLeftButtonDown(e);
      if (message == WM_RBUTTONDOWN) OnRightButtonDown(e);
      if (message == WM_MBUTTONDOWN) OnMiddleButtonDown(e);
      ::SetFocus(fCtrlWindow);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      YDCustomCtrlMouseEvent e = MouseEvent(wParam, lParam);
      if (message == WM_LBUTTONUP) {
        OnLeftButtonUp(e);
        OnLeftClick(e);
      } else if (message == WM_RBUTTONUP) {
        OnRightButtonUp(e);
        OnRightClick(e);
      } else {
        OnMiddleButtonUp(e);
        OnMiddleClick(e);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      YDCustomCtrlMouseEvent e = MouseEvent(wParam, lParam);
      if (message == WM_LBUTTONDBLCLK) OnLeftDoubleClick(e);
      if (message == WM_RBUTTONDBLCLK) OnRightDoubleClick(e);
      if (message == WM_MBUTTONDBLCLK) OnMiddleDoubleClick(e);
      ::SetFocus(fCtrlWindow);
      return 0;
    }
    case WM_MOUSEWHEEL:
      OnMouseWheel(MouseEvent(wParam, lParam), 0, GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
      return 0;
    case WM_ERASEBKGND:
    case WM_GETDLGCODE:
      return 0;
    case WM_MOUSELEAVE:
      MouseLeave();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT YDCustomCtrl::Paint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto paint = [&](HDC dc) {
    {
      YDCustomCtrlDC context(fCtrlWindow, dc, 0, 0);
      RECT r;
      GetClientRect(fCtrlWindow, &r);
      fPaintRect = ShortRect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
      context.SetClipRect(fPaintRect);
      OnPaint(context);
    }
    OnAfterPaint();
  };
  if (fPaintOnTop) {
    LRESULT held = CallWindowProcW(fPreviousProc, window, message, wParam, lParam);
    HDC dc = GetDC(fCtrlWindow);
    paint(dc);
    ReleaseDC(fCtrlWindow, dc);
    return held;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  paint(dc);
  EndPaint(window, &ps);
  return 0;
}

// ---- tool-tips ----

void YDCustomCtrl::ForgetCurrent() {
  if (fCurrent == fToolTips.end()) return;
  if (!fCurrent->fixedPosition) {
    fCurrent->positionV = -1;
    fCurrent->positionH = -1;
  }
  fCurrent = fToolTips.end();
}

void YDCustomCtrl::HideTip() {
  if (fToolTipWindow && fToolInfo)
    SendMessageW(fToolTipWindow, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(fToolInfo.get()));
}

void YDCustomCtrl::TrackLeave() {
  TRACKMOUSEEVENT track;
  track.cbSize = sizeof track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = fCtrlWindow;
  TrackMouseEvent(&track);
  fTrackingLeave = true;
}

void YDCustomCtrl::MouseMove(const YDCustomCtrlMouseEvent& event) {
  if (fEnterPending) {
    OnMouseEnter(event);
    fEnterPending = false;
  }
  OnMouseMove(event);
  if (fToolTipsEnabled && fToolInfo) {
    bool showMark = false;
    ShortPoint& last = LastMousePos();
    if (event.x != last.h || event.y != last.v) {
      last = ShortPoint{event.y, event.x};
      int32_t left = 0, top = 0;
      GetControlPosition(left, top);
      if (left == 0xFFFF) left = 0;
      if (top == 0xFFFF) top = 0;
      ShortPoint p{int16_t(event.y + top), int16_t(event.x + left)};
      if (fCurrent != fToolTips.end() && !fCurrent->area.IsEmpty() && !fCurrent->area.Contains(p)) {
        ForgetCurrent();
        HideTip();
      }
      auto found = fToolTips.end();
      for (auto it = fToolTips.begin(); it != fToolTips.end(); ++it)
        if (!it->area.IsEmpty() && it->area.Contains(p)) {
          found = it;
          break;
        }
      if (found == fToolTips.end())
        for (auto it = fToolTips.begin(); it != fToolTips.end(); ++it)
          if (it->area.IsEmpty()) found = it;
      if (fCurrent == fToolTips.end() || (found != fToolTips.end() && found->area.Contains(p))) fCurrent = found;
      if (fCurrent != fToolTips.end()) {
        if (fCurrent->followMouse || fCurrent->positionV < 0 || fCurrent->positionH < 0) {
          fCurrent->positionV = int16_t(event.y - 20);
          fCurrent->positionH = int16_t(event.x + 10);
        }
        if (OnToolTipQuery(fCurrent->id, *fCurrent)) {
          std::fill(fToolText.get(), fToolText.get() + kToolTextUnits, u'\0');
          fCurrent->text.CopyInto(fToolText.get(), kToolTextUnits);
          SendMessageW(fToolTipWindow, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(fToolInfo.get()));
          SendMessageW(fToolTipWindow, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
          // The entry's position is in control coordinates.
          POINT screen{fCurrent->positionH, fCurrent->positionV};
          ClientToScreen(fCtrlWindow, &screen);
          SendMessageW(fToolTipWindow, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
        }
        showMark = true;
      }
    }
    if (!fTrackingLeave) {
      TrackLeave();
      showMark = true;
    }
    if (fCurrent != fToolTips.end() && showMark)
      SendMessageW(fToolTipWindow, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(fToolInfo.get()));
  }
  if (!fTrackingLeave) TrackLeave();
}

void YDCustomCtrl::MouseLeave() {
  POINT cursor;
  GetCursorPos(&cursor);
  HWND under = WindowFromPoint(cursor);
  // The point in control coordinates, as the other mouse events give it.
  POINT origin{0, 0};
  ClientToScreen(fCtrlWindow, &origin);
  YDCustomCtrlMouseEvent event;
  event.x = int16_t(cursor.x - origin.x);
  event.y = int16_t(cursor.y - origin.y);
  event.shift = KeyHeld(GetAsyncKeyState(VK_SHIFT));
  event.control = KeyHeld(GetAsyncKeyState(VK_CONTROL));
  event.alt = KeyHeld(GetAsyncKeyState(VK_MENU));
  OnMouseLeave(event);
  fEnterPending = true;
  if (fToolTipsEnabled && fToolInfo && under != fToolTipWindow) {
    ForgetCurrent();
    HideTip();
  }
  fTrackingLeave = false;
}

void YDCustomCtrl::EnableToolTips(bool enable) {
  fToolTipsEnabled = enable;
  if (!fToolInfo) {
    fToolTipWindow = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, fDialogWindow, nullptr,
                                     nullptr, nullptr);
    // Without the window there is no tool information: tool-tips stay inert
    // and a later call tries again.
    if (fToolTipWindow) {
      fToolText.reset(new char16_t[kToolTextUnits]());
      fToolInfo = std::make_unique<TOOLINFOW>();
      fToolInfo->cbSize = sizeof(TOOLINFOW);
      fToolInfo->uFlags = kToolFlags;
      fToolInfo->hwnd = fDialogWindow;
      fToolInfo->uId = reinterpret_cast<UINT_PTR>(fDialogWindow);
      GetClientRect(fDialogWindow, &fToolInfo->rect);
      fToolInfo->hinst = nullptr;
      fToolInfo->lpszText = fToolText.get();
      SendMessageW(fToolTipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(fToolInfo.get()));
    }
  }
  if (enable) return;
  ForgetCurrent();
  if (fToolTipWindow) {
    UINT time = GetDoubleClickTime();
    SendMessageW(fToolTipWindow, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELONG(int16_t(time), 0));
    SendMessageW(fToolTipWindow, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELONG(int16_t(time * 10), 0));
    SendMessageW(fToolTipWindow, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELONG(int16_t(time / 5), 0));
    SendMessageW(fToolTipWindow, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  }
  HideTip();
  fTrackingLeave = false;
}

int64_t YDCustomCtrl::AddToolTip(const YDCustomCtrlToolTip& entry) {
  YDCustomCtrlToolTip copy = entry;
  if (!copy.area.IsEmpty()) {
    copy.area.top = int16_t(copy.area.top - 1);
    copy.area.left = int16_t(copy.area.left - 1);
    copy.area.bottom = int16_t(copy.area.bottom + 1);
    copy.area.right = int16_t(copy.area.right + 1);
  }
  copy.fixedPosition = entry.positionV >= 0 && entry.positionH >= 0;
  copy.id = int64_t(fToolTips.size());
  bool hadCurrent = fCurrent != fToolTips.end();
  fToolTips.push_back(copy);
  if (!hadCurrent) fCurrent = fToolTips.end();
  return copy.id;
}

void YDCustomCtrl::RemoveToolTip(int64_t index) {
  if (index < 0 || size_t(index) >= fToolTips.size()) return;
  auto it = std::next(fToolTips.begin(), index);
  if (it == fCurrent) ForgetCurrent();
  fToolTips.erase(it);
  fCurrent = fToolTips.end();
}

void YDCustomCtrl::RemoveAllToolTips() {
  ForgetCurrent();
  fToolTips.clear();
  fCurrent = fToolTips.end();
}

void YDCustomCtrl::ClearCurrentToolTip() { ForgetCurrent(); }

}  // namespace YDFC::YDUI
