// The base of every control a plug-in draws itself inside a host dialog. The
// host makes an empty native child window for it; the control subclasses that
// window, turns its messages into virtual calls, hands painting to a drawing
// context, forwards clicks to the owning dialog as ordinary dialog events and
// offers area-based tool-tips through a tool-tip window.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>

#include "HostDrawing.h"
#include "HostTypes.h"
#include "TXString.h"
#include "Win32Window.h"
#include "ydfc/ui/YDControl.h"
#include "ydfc/ui/YDCustomCtrlDC.h"

namespace YDFC::YDUI {

class YDDialog;

struct YDCustomCtrlMouseEvent {
  int16_t x = 0;
  int16_t y = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
};

struct YDCustomCtrlKeyEvent {
  int32_t keyCode = 0;
  int32_t virtualKey = 0;
};

struct YDCustomCtrlMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  int32_t result = 0;
};

struct YDCustomCtrlToolTip {
  TXString text;
  // In dialog-window coordinates; an empty area stands for the whole control.
  ShortRect area;
  bool followMouse = false;
  int16_t positionV = -1;
  int16_t positionH = -1;
  int64_t id = 0;
  bool fixedPosition = false;
};

// Key codes of the key events.
int32_t CustomCtrlKeyCode(int32_t virtualKey);

class YDCustomCtrl : public YDControl {
 public:
  YDCustomCtrl(TControlID id, bool paintOnTop = false);
  ~YDCustomCtrl() override;

  void OnControlAttached() override;
  virtual bool CreateControl(YDDialog& dialog, int16_t width, int16_t height);
  virtual bool RefreshControl();
  virtual void OnWindowAttached() {}
  virtual bool PreTranslateMessage(YDCustomCtrlMessage& message) { return false; }
  virtual void OnPaint(YDCustomCtrlDC& dc) = 0;
  virtual void OnAfterPaint() {}
  virtual void OnMouseMove(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnLeftButtonDown(const YDCustomCtrlMouseEvent& event);
  virtual void OnLeftButtonUp(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnLeftClick(const YDCustomCtrlMouseEvent& event);
  virtual void OnLeftDoubleClick(const YDCustomCtrlMouseEvent& event);
  virtual void OnRightButtonDown(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnRightButtonUp(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnRightClick(const YDCustomCtrlMouseEvent& event);
  virtual void OnRightDoubleClick(const YDCustomCtrlMouseEvent& event);
  virtual void OnMiddleButtonDown(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnMiddleButtonUp(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnMiddleClick(const YDCustomCtrlMouseEvent& event);
  virtual void OnMiddleDoubleClick(const YDCustomCtrlMouseEvent& event);
  virtual void OnMouseWheel(const YDCustomCtrlMouseEvent& event, int32_t reserved, int32_t steps) {}
  virtual void OnMouseEnter(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnMouseLeave(const YDCustomCtrlMouseEvent& event) {}
  virtual void OnKeyDown(const YDCustomCtrlKeyEvent& event) {}
  virtual void OnKeyUp(const YDCustomCtrlKeyEvent& event) {}
  virtual void OnChar(const YDCustomCtrlKeyEvent& event) {}
  virtual bool OnToolTipQuery(int64_t id, YDCustomCtrlToolTip& entry) { return true; }
  // A hook kept free for derived controls; the control itself never calls
  // it and does nothing in it.
  virtual void ReservedHook6() {}

  // For controls in dialogs that have no YDDialog object.
  void AttachToDialogID(int32_t dialogID);
  int32_t GetDialogID() const;
  int16_t GetClientWidth() const;
  int16_t GetClientHeight() const;
  ShortRect GetPaintRect() const { return fPaintRect; }
  void GetControlPosition(int32_t& left, int32_t& top) const;
  void CallHostRoutine1374(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, bool f, bool g, bool h);
  HWND GetDialogWindow() const { return fDialogWindow; }
  HWND GetCtrlWindow() const { return fCtrlWindow; }
  void SetCursorImage(const TXString& path);
  const TXString& GetCursorImage() const { return fCursorImage; }
  void EnableToolTips(bool enable);
  bool AreToolTipsEnabled() const { return fToolTipsEnabled; }
  HWND GetToolTipWindow() const { return fToolTipWindow; }
  int64_t AddToolTip(const YDCustomCtrlToolTip& entry);
  void RemoveToolTip(int64_t index);
  void RemoveAllToolTips();
  void ClearCurrentToolTip();
  const std::list<YDCustomCtrlToolTip>& GetToolTips() const { return fToolTips; }
  const YDCustomCtrlToolTip* GetCurrentToolTip() const { return fCurrent == fToolTips.end() ? nullptr : &*fCurrent; }
  // Whether the control waits for the mouse to leave its window.
  bool IsTrackingLeave() const { return fTrackingLeave; }
  void DetachWindow();

  static LRESULT StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The module's subclassed windows and the last mouse point the tool-tips
  // looked at (gCustomCtrlWindows and gCustomCtrlLastMousePos).
  static std::map<HWND, YDCustomCtrl*>& Windows();
  static ShortPoint& LastMousePos();

 protected:
  // Hands a click to the owning dialog as a host event of the control.
  void Forward(bool negated, int32_t code, const YDCustomCtrlMouseEvent& event);

 private:
  LRESULT Paint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void MouseMove(const YDCustomCtrlMouseEvent& event);
  void MouseLeave();
  void ForgetCurrent();
  void HideTip();
  void TrackLeave();
  static YDCustomCtrlMouseEvent MouseEvent(WPARAM wParam, LPARAM lParam);

  int32_t fDialogID = 0;
  IHostCursor* fCursor = nullptr;
  WNDPROC fPreviousProc = nullptr;
  HWND fDialogWindow = nullptr;
  HWND fCtrlWindow = nullptr;
  std::unique_ptr<TOOLINFOW> fToolInfo;
  std::unique_ptr<char16_t[]> fToolText;
  HWND fToolTipWindow = nullptr;
  bool fTrackingLeave = false;
  bool fEnterPending = true;
  bool fPaintOnTop = false;
  ShortRect fPaintRect;
  bool fToolTipsEnabled = false;
  bool fShowMark = false;
  std::list<YDCustomCtrlToolTip> fToolTips;
  std::list<YDCustomCtrlToolTip>::iterator fCurrent;
  TXString fCursorImage;
};

// Module globals, one set per plug-in library: the subclassed control windows
// and the last mouse point seen by the tool-tip logic of any custom control.
extern std::map<HWND, YDCustomCtrl*> gCustomCtrlWindows;
extern ShortPoint gCustomCtrlLastMousePos;

}  // namespace YDFC::YDUI
