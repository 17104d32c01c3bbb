// Owner-drawn controls of a KX dialog and the dialog's registrations of them.
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcustomcontrol.h"
#include "kx/kxlmdialog.h"
#include "kx/kxnames.h"

using YDFC::YDUI::YDCustomCtrlDC;
using YDFC::YDUI::YDCustomCtrlKeyEvent;
using YDFC::YDUI::YDCustomCtrlMouseEvent;

// ---- the control ----

kx_custom_control::kx_custom_control(int32_t item, kx_lm_dlg* owner) : YDCustomCtrl(item, false), m_owner(owner) {}

// The image is the control's own duplicate in the document, so it has to go with the control.
kx_custom_control::~kx_custom_control() { release_image(); }

void kx_custom_control::OnWindowAttached() { EnableToolTips(true); }

int32_t kx_custom_control::clear_links() {
  // The control is cut off from its dialog: without an owner the senders and the painting return
  // at once. The image pointer is dropped without deleting the object, so the later destructor
  // leaves that object alone.
  m_owner = nullptr;
  m_image = nullptr;
  return 0;
}

void kx_custom_control::release_image() {
  // Without the SDK the object cannot be deleted, but the pointer is cleared all the same, so a
  // second call does nothing.
  if (m_image && gSDK) gSDK->DeleteObject(m_image, false);
  m_image = nullptr;
}

void kx_custom_control::set_image(KDObjectHandle object) {
  // The old image goes first, so a null object simply empties the control. The object passed in
  // stays the caller's, since only a duplicate of it is kept.
  release_image();
  if (!object || !gSDK) return;
  m_image = gSDK->DuplicateObject(object);
  if (!m_image) return;
  // The duplicate must not take the original's name, nor any other.
  TXString name;
  // If no placeholder name can be made, the duplicate is still kept and shown.
  if (kx_make_placeholder_name(name)) JD_SetObjectName(gHostCallBack, m_image, name);
}

void kx_custom_control::delete_registered(kx_custom_control_reg& registration) {
  // Deleting a null control does nothing, so a registration that was never attached may come here
  // too. Clearing the pointer makes later lookups answer null.
  delete registration.control;
  registration.control = nullptr;
}

void kx_custom_control::make_event(const int16_t (&position)[2], kx_dlg_event& out) const {
  init_event(out);
  // Without an owner the event stays in its initial state, with neither item nor dialog set.
  if (!m_owner) return;
  out.set_position(position[0], position[1]);
  out.item = int32_t(GetControlID());
  out.dialog = m_owner;
}

void kx_custom_control::send_mouse(int32_t code, const YDCustomCtrlMouseEvent& e) {
  if (!m_owner) return;
  kx_dlg_event event;
  const int16_t position[2] = {e.x, e.y};
  make_event(position, event);
  event.kind = code;
  // The dialog handles the event at once, within the host's mouse call. If it is already busy with
  // another event it drops this one, and the control is not told.
  m_owner->handle_event(event);
}

void kx_custom_control::send_key(int32_t code, const YDCustomCtrlKeyEvent& e) {
  if (!m_owner) return;
  // Key events carry no position, so make_event is not used and the item and dialog are filled in
  // here.
  kx_dlg_event event;
  init_event(event);
  event.item = int32_t(GetControlID());
  event.dialog = m_owner;
  // The key code in the low half, the virtual key in the high half.
  event.key = int64_t((uint64_t(uint32_t(e.virtualKey)) << 32) | uint32_t(e.keyCode));
  event.kind = code;
  m_owner->handle_event(event);
}

// The plain mouse handlers differ only in the code they send, which arrives in the event's kind.
// The dialog tells clicks, movements and buttons apart by that code alone.
void kx_custom_control::OnMouseMove(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomMouseMove, e); }
void kx_custom_control::OnLeftButtonDown(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomLeftDown, e); }
void kx_custom_control::OnLeftButtonUp(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomLeftUp, e); }
void kx_custom_control::OnLeftClick(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomLeftClick, e); }
void kx_custom_control::OnLeftDoubleClick(const YDCustomCtrlMouseEvent& e) {
  send_mouse(kKXCustomLeftDoubleClick, e);
}
void kx_custom_control::OnRightButtonDown(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomRightDown, e); }
void kx_custom_control::OnRightButtonUp(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomRightUp, e); }
void kx_custom_control::OnRightClick(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomRightClick, e); }
void kx_custom_control::OnRightDoubleClick(const YDCustomCtrlMouseEvent& e) {
  send_mouse(kKXCustomRightDoubleClick, e);
}
void kx_custom_control::OnMiddleButtonDown(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomMiddleDown, e); }
void kx_custom_control::OnMiddleButtonUp(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomMiddleUp, e); }
void kx_custom_control::OnMiddleClick(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomMiddleClick, e); }
void kx_custom_control::OnMiddleDoubleClick(const YDCustomCtrlMouseEvent& e) {
  send_mouse(kKXCustomMiddleDoubleClick, e);
}
void kx_custom_control::OnMouseWheel(const YDCustomCtrlMouseEvent& e, int32_t reserved, int32_t steps) {
  if (!m_owner) return;
  // The wheel does not go through send_mouse because its two extra values must be in the event
  // before the dialog sees it. Both are cut to 16 bits.
  kx_dlg_event event;
  const int16_t position[2] = {e.x, e.y};
  make_event(position, event);
  event.kind = kKXCustomWheel;
  event.wheel[0] = int16_t(reserved);
  event.wheel[1] = int16_t(steps);
  m_owner->handle_event(event);
}
void kx_custom_control::OnMouseEnter(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomMouseEnter, e); }
void kx_custom_control::OnMouseLeave(const YDCustomCtrlMouseEvent& e) { send_mouse(kKXCustomMouseLeave, e); }
void kx_custom_control::OnKeyDown(const YDCustomCtrlKeyEvent& e) { send_key(kKXCustomKeyDown, e); }
void kx_custom_control::OnKeyUp(const YDCustomCtrlKeyEvent& e) { send_key(kKXCustomKeyUp, e); }
void kx_custom_control::OnChar(const YDCustomCtrlKeyEvent& e) { send_key(kKXCustomChar, e); }

void kx_custom_control::OnPaint(YDCustomCtrlDC& dc) {
  if (!m_owner) return;
  // The dialog may draw the control itself; a true result ends the painting. Otherwise the stored
  // image is drawn as the default.
  if (m_owner->paint_custom_control(int32_t(GetControlID()), dc)) return;
  const int16_t w = GetClientWidth(), h = GetClientHeight();
  // The image is drawn into an offscreen context and copied over in one step. With no image, the
  // offscreen context is copied just as it was created.
  YDCustomCtrlDC offscreen(w, h);
  if (m_image && gSDK) {
    ShortRect target;
    // The target reaches one pixel past each edge: a client area of 100 by 50 gives -1, -1, 101,
    // 51. What falls outside the offscreen context is not copied, as the copy covers the client
    // size.
    target.left = -1;
    target.top = -1;
    target.right = int16_t(w + 1);
    target.bottom = int16_t(h + 1);
    offscreen.DrawObject(gSDK->GetObjectInternalIndex(m_image), target, 1, 0);
  }
  ShortRect whole;
  whole.right = w;
  whole.bottom = h;
  dc.DrawImage(whole, offscreen, ShortPoint{}, 0);
}

void set_custom_control_image(kx_custom_control_reg& registration, KDObjectHandle object) {
  // A registration has no control until attach_custom_controls has made one. An image set before
  // that is ignored and not remembered.
  if (!registration.control) return;
  registration.control->set_image(object);
  registration.control->RefreshControl();
}

// ---- the dialog's registrations ----

kxerror kx_lm_dlg::enable_kx_event_handling(int item) {
  // Registering only books the item; the control is made later by attach_custom_controls. An error
  // object that was never set is the sign of success.
  kxerror err;
  // Registering an item twice is no error and adds no second record. Item 0 is left out of this
  // search, so it gets a new record at each call.
  if (item > 0)
    for (int32_t i = 0; i < m_anz_custom_controls && i < kKXMaxCustomControls; ++i)
      if (m_custom_control_ptr[size_t(i)] && m_custom_control_ptr[size_t(i)]->item == item) return err;
  if (item < 0) {
    err.set(kKXEventHandlingErrors, int16_t(9));
    err.add_param(int32_t(item));
    err.add_param("kx_lm_dlg::enable_kx_event_handling");
    return err;
  }
  // The count is the index of the next free place, so it must be tested against both ends before
  // it is used for writing below.
  if (m_anz_custom_controls >= kKXMaxCustomControls) {
    err.set(kKXEventHandlingErrors, int16_t(7));
    err.add_param(int32_t(item));
    err.add_param(m_anz_custom_controls);
    err.add_param(kKXMaxCustomControls);
    return err;
  }
  if (m_anz_custom_controls < 0) {
    err.set(kKXEventHandlingErrors, int16_t(8));
    err.add_param(int32_t(item));
    err.add_param(m_anz_custom_controls);
    return err;
  }
  EventGuard guard(*this);
  // The table holds plain pointers that belong to the dialog. They are freed by
  // forget_custom_controls or delete_custom_controls, the latter also when the dialog is released.
  auto* reg = new (std::nothrow) kx_custom_control_reg;
  if (!reg) {
    err.set(kKXErrors, int16_t(5));
    err.add_param("kx_lm_dlg::enable_kx_event_handling");
    err.add_param("m_custom_control_ptr[m_anz_custom_controls]");
    return err;
  }
  reg->item = item;
  // The record is entered before the count goes up, so the places below the count are filled when
  // a search runs over them.
  m_custom_control_ptr[size_t(m_anz_custom_controls)] = reg;
  ++m_anz_custom_controls;
  return err;
}

// The registrations are forgotten, their controls left to whoever holds
// them; the records themselves are this dialog's and are freed (only
// clearing the list lost them).
void kx_lm_dlg::forget_custom_controls() {
  EventGuard guard(*this);
  m_anz_custom_controls = 0;
  for (auto*& p : m_custom_control_ptr) {
    delete p;
    p = nullptr;
  }
}

void kx_lm_dlg::delete_custom_controls() {
  EventGuard guard(*this);
  // The whole table is walked, not just the counted part. The control is deleted before its
  // record, because the record holds the pointer to it.
  for (auto*& p : m_custom_control_ptr) {
    if (!p) continue;
    kx_custom_control::delete_registered(*p);
    delete p;
    p = nullptr;
  }
  m_anz_custom_controls = 0;
}

kx_custom_control_reg* kx_lm_dlg::custom_control_registration(int32_t item) const {
  // An item 0 may be registered, but no lookup finds it.
  if (item <= 0) return nullptr;
  for (int32_t i = 0; i < m_anz_custom_controls && i < kKXMaxCustomControls; ++i)
    if (m_custom_control_ptr[size_t(i)] && m_custom_control_ptr[size_t(i)]->item == item)
      return m_custom_control_ptr[size_t(i)];
  return nullptr;
}

kx_custom_control* kx_lm_dlg::find_custom_control(int32_t item) const {
  const kx_custom_control_reg* reg = custom_control_registration(item);
  // Null can mean an item that was never registered or one whose control has not been made yet.
  return reg ? reg->control : nullptr;
}

void kx_lm_dlg::attach_custom_controls() {
  for (int32_t i = 0; i < m_anz_custom_controls && i < kKXMaxCustomControls; ++i) {
    kx_custom_control_reg* reg = m_custom_control_ptr[size_t(i)];
    // Records that already have a control are passed over, so the method can be called again after
    // further registrations.
    if (!reg || reg->control) continue;
    // A failed allocation leaves the registration empty for the next time.
    reg->control = new (std::nothrow) kx_custom_control(reg->item, this);
    // If the dialog already has a control under this number, the new one stays in its record but
    // is not attached to the dialog.
    if (!reg->control || FindControl(reg->item)) continue;
    // The control must know its parent dialog before it is told that it is attached. Registering
    // with the dialog comes last.
    reg->control->SetParentDialog(this);
    reg->control->OnControlAttached();
    ReservedDialog62();
    RegisterControl(reg->control, false);
  }
}
