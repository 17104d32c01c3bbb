// Owner-drawn controls of a KX dialog: a custom-control item whose mouse and
// key input arrives in the dialog's dispatcher (handle_event) as an event
// with the control's code in `kind`, and which shows an image object of the
// document unless the dialog paints it itself (paint_custom_control). The
// dialog registers item ids before its data is initialised; the controls are
// created and attached then, at most ten per dialog.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "kx/kxdlgsupport.h"
#include "ydfc/ui/YDCustomCtrl.h"

class kx_lm_dlg;
class kx_custom_control;

// The codes a custom control's input carries in kx_dlg_event::kind.
enum kx_custom_control_code : int32_t {
  kKXCustomMouseMove = -113,
  kKXCustomLeftDown = -111,
  kKXCustomLeftUp = -112,
  kKXCustomLeftClick = -114,
  kKXCustomLeftDoubleClick = -115,
  kKXCustomRightDown = -116,
  kKXCustomRightUp = -117,
  kKXCustomRightClick = -118,
  kKXCustomRightDoubleClick = -119,
  kKXCustomMiddleDown = -120,
  kKXCustomMiddleUp = -121,
  kKXCustomMiddleClick = -122,
  kKXCustomMiddleDoubleClick = -123,
  kKXCustomWheel = -124,
  kKXCustomMouseEnter = -130,
  kKXCustomMouseLeave = -131,
  kKXCustomKeyDown = -151,
  kKXCustomKeyUp = -152,
  kKXCustomChar = -153,
};

inline constexpr int32_t kKXMaxCustomControls = 10;
inline constexpr const char* kKXEventHandlingErrors =
    "RUZovededIzedodizu1/Strings/14550 kErrorsKXEventHandling.ydstrings";

// One registration of a dialog: the item id and, once the dialog's data is
// initialised, its control.
struct kx_custom_control_reg {
  kx_custom_control* control = nullptr;
  int32_t item = -1;
};

class kx_custom_control : public YDFC::YDUI::YDCustomCtrl {
 public:
  kx_custom_control(int32_t item, kx_lm_dlg* owner);
  ~kx_custom_control() override;

  void OnWindowAttached() override;
  void OnPaint(YDFC::YDUI::YDCustomCtrlDC& dc) override;
  void OnMouseMove(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnLeftButtonDown(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnLeftButtonUp(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnLeftClick(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnLeftDoubleClick(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnRightButtonDown(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnRightButtonUp(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnRightClick(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnRightDoubleClick(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnMiddleButtonDown(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnMiddleButtonUp(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnMiddleClick(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnMiddleDoubleClick(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnMouseWheel(const YDFC::YDUI::YDCustomCtrlMouseEvent& e, int32_t reserved, int32_t steps) override;
  void OnMouseEnter(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnMouseLeave(const YDFC::YDUI::YDCustomCtrlMouseEvent& e) override;
  void OnKeyDown(const YDFC::YDUI::YDCustomCtrlKeyEvent& e) override;
  void OnKeyUp(const YDFC::YDUI::YDCustomCtrlKeyEvent& e) override;
  void OnChar(const YDFC::YDUI::YDCustomCtrlKeyEvent& e) override;

  // Detaches the control from its dialog and image (the image is not
  // deleted); answers 0.
  virtual int32_t clear_links();
  // Deletes the image object (no undo).
  virtual void release_image();

  // The image becomes a duplicate of the object under a name no document
  // object has; the old image is deleted first. Null only removes it.
  void set_image(KDObjectHandle object);
  static void delete_registered(kx_custom_control_reg& registration);
  // The event record of an input at the position (control coordinates).
  void make_event(const int16_t (&position)[2], kx_dlg_event& out) const;

  kx_lm_dlg* owner() const { return m_owner; }
  KDObjectHandle image() const { return m_image; }

 private:
  void send_mouse(int32_t code, const YDFC::YDUI::YDCustomCtrlMouseEvent& e);
  void send_key(int32_t code, const YDFC::YDUI::YDCustomCtrlKeyEvent& e);

  kx_lm_dlg* m_owner = nullptr;
  KDObjectHandle m_image = nullptr;
};

// set_image followed by a redraw of the control.
void set_custom_control_image(kx_custom_control_reg& registration, KDObjectHandle object);
