// Enabling, showing and hiding the controls of a KX dialog without losing
// the keyboard focus. The host may move the focus when a control is
// disabled or hidden, or pull it into one that is enabled; the operations
// here put it back where the user had it, or on to the next control that
// can take it when the focused control itself goes away.
#include <cstring>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdlgitems.h"
#include "kx/kxlmdialog.h"

namespace {

// The first pass of the focus search looks this far after the item; the
// second runs over the ids below kSecondPassEnd, from 3 on: 1 and 2 are the
// dialog's OK and Cancel buttons, which never take the focus from here.
constexpr int32_t kFirstPassLength = 149;
constexpr int32_t kSecondPassStart = 3;
constexpr int32_t kSecondPassEnd = 200;

}  // namespace

// ---- free operations ----

void kx_dlg_set_item_enabled(CallBackBlock* host, int32_t dialog, int32_t item, bool enabled) {
  if (item < 1) return;
  const int32_t focused = enabled ? 0 : JD_GetFocusItem(host, dialog);
  JD_EnableItem(host, dialog, item, enabled);
  if (!enabled && focused == item) JD_DropItemFocus(host, dialog, item);
}

bool kx_dlg_try_focus(CallBackBlock* host, int32_t dialog, int32_t item) {
  if (item < 1) return false;
  if (!JD_IsItemEnabled(host, dialog, item) || !JD_IsItemVisible(host, dialog, item)) return false;
  return JD_FocusItem(host, dialog, item);
}

void kx_dlg_focus_next(CallBackBlock* host, int32_t dialog, int32_t item) {
  if (item >= 1) {
    for (int32_t i = item + 1; i <= item + kFirstPassLength; ++i)
      if (kx_dlg_try_focus(host, dialog, i)) return;
  }
  for (int32_t i = kSecondPassStart; i < kSecondPassEnd; ++i) {
    if (i == item) continue;
    if (kx_dlg_try_focus(host, dialog, i)) return;
  }
}

void kx_dlg_enable_item(CallBackBlock* host, int32_t dialog, int32_t item, bool enable) {
  if (item < 1) return;
  const int32_t before = JD_GetFocusItem(host, dialog);
  if (!enable && before >= 1 && before != item) {
    // The host must not hand the focus of another control to the one
    // going away, nor move it off that control on its way out.
    JD_DropItemFocus(host, dialog, item);
    JD_EnableItem(host, dialog, item, enable);
    JD_DropItemFocus(host, dialog, item);
  } else {
    JD_EnableItem(host, dialog, item, enable);
  }
  if (before < 1) return;
  const int32_t after = JD_GetFocusItem(host, dialog);
  if (!enable && item == before) {
    kx_dlg_focus_next(host, dialog, item);
    return;
  }
  if (after != before) JD_FocusItem(host, dialog, before);
}

// ---- members ----

void kx_lm_dlg::enable_item(int32_t item, bool enable) {
  if (item < 1) return;
  EventGuard guard(*this);
  push_focus();
  kx_dlg_enable_item(m_host, m_dialog_id, item, enable);
  pop_focus();
}

void kx_lm_dlg::set_enabled_plain(int32_t item, bool enable) {
  if (item < 1) return;
  EventGuard guard(*this);
  push_focus();
  kx_dlg_set_item_enabled(m_host, m_dialog_id, item, enable);
  pop_focus();
}

void kx_lm_dlg::set_item_enabled(int32_t item, bool disable) { set_enabled_plain(item, !disable); }

void kx_lm_dlg::disable_item(int32_t item) { set_enabled_plain(item, false); }

void kx_lm_dlg::show_item(int32_t item, bool show) {
  if (item < 1) return;
  EventGuard guard(*this);
  push_focus();
  kx_dlg_show_item(m_host, m_dialog_id, item, show);
  pop_focus();
}

void kx_lm_dlg::hide_item(int32_t item) { show_item(item, false); }

void kx_lm_dlg::hide_item_if(int32_t item, bool condition) {
  if (condition) hide_item(item);
}

void kx_lm_dlg::hide_item_if_plain(int32_t item, bool condition) {
  if (item < 1 || !condition) return;
  EventGuard guard(*this);
  kx_dlg_show_item(m_host, m_dialog_id, item, false);
}

void kx_lm_dlg::hide_and_disable_if(int32_t item, bool condition) {
  if (item < 1) return;
  EventGuard guard(*this);
  push_focus();
  if (condition) {
    kx_dlg_show_item(m_host, m_dialog_id, item, false);
    kx_dlg_set_item_enabled(m_host, m_dialog_id, item, false);
  } else {
    kx_dlg_set_item_enabled(m_host, m_dialog_id, item, true);
    kx_dlg_show_item(m_host, m_dialog_id, item, true);
  }
  pop_focus();
}

void kx_lm_dlg::show_and_enable(int32_t item, bool on) {
  if (item < 1) return;
  EventGuard guard(*this);
  if (on) {
    // Straight to the host: the focus is the host's to place.
    if (gSDK) gSDK->EnableControl(m_dialog_id, item, true);
    gSDK->ShowControl(m_dialog_id, item, true);
    return;
  }
  push_focus();
  kx_dlg_show_item(m_host, m_dialog_id, item, false);
  kx_dlg_set_item_enabled(m_host, m_dialog_id, item, false);
  pop_focus();
}

void kx_lm_dlg::show_and_enable_with_label(int32_t item, int32_t label, bool on) {
  if (item < 1) return;
  show_item(label, on);
  show_and_enable(item, on);
}

void kx_lm_dlg::set_visible_enabled(int32_t item, bool visible, bool enabled) {
  if (item < 1) return;
  if (visible == enabled) {
    show_and_enable(item, visible);
  } else if (visible) {
    enable_item(item, false);
    show_item(item, true);
  } else {
    hide_item(item);
    enable_item(item, true);
  }
}

void kx_lm_dlg::set_shown_enabled(int32_t item, bool on) {
  if (item < 1) return;
  show_item(item, on);
  set_enabled_plain(item, on);
}

void kx_lm_dlg::set_shown_enabled_with_label(int32_t item, int32_t label, bool on) {
  if (item < 1) return;
  set_shown_enabled(item, on);
  show_item(label, on);
}

void kx_lm_dlg::set_visible_enabled_plain(int32_t item, bool visible, bool enabled) {
  if (item < 1) return;
  if (visible == enabled) {
    set_shown_enabled(item, visible);
  } else if (visible) {
    disable_item(item);
    show_item(item, true);
  } else {
    hide_item(item);
    set_enabled_plain(item, true);
  }
}

void kx_lm_dlg::set_visible_enabled_with_label(int32_t item, int32_t label, bool visible, bool enabled) {
  // The label follows the visibility even when the item itself is absent.
  set_visible_enabled_plain(item, visible, enabled);
  show_item(label, visible);
}
