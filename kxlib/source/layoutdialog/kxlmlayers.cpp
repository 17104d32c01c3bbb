// Layer pop-ups of the KX dialog: the document's layers in a pull-down,
// listed last first, with an optional active-layer entry and the use
// flag on a check box. A chosen layer the document no longer has is kept
// as an extra entry while its choice is in use.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxlmdialog.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxpsarray.h"

namespace {

constexpr int16_t kLayerType = 31;
// Selector of the layer property that set_layer_popup reads; layers with the value 2 are left out
// of a filtered pop-up.
constexpr int16_t kLayerKindVariable = 154;


}  // namespace

// The value -1 means "none" for the item numbers and for the active entry alike. The placeholder
// is fetched here, so set_layer_popup and text() can use it without another lookup.
void kx_layer_popup_info::reset() {
  layer.init();
  popup = key = returned_id = check = -1;
  enabled = true;
  slot = -1;
  active_entry = -1;
  placeholder.Clear();
  kx_get_layer_related_text_2(gHostCallBack, placeholder);
}

void kx_layer_popup_info::text(TXString& out) const {
  // Both bits have to be set. If kAll is set without kOptionAll, the pop-up does not offer the
  // entry and the layer name is given instead.
  const int32_t both = ebenenkram14::kAll | ebenenkram14::kOptionAll;
  if ((layer.flags() & both) == both)
    out = placeholder;
  else
    out = layer.get_name();
}

// Registering the same pop-up again returns its key and keeps the stored layer; the new check item
// is then ignored. The key is the pop-up's item number. A negative item or a full table gives
// kKXUndefinedInt.
int32_t kx_lm_dlg::register_layer_popup(int32_t popup, int32_t check) {
  const int32_t existing = find_layer_popup(popup);
  if (existing >= 0) return m_layer_popups[size_t(existing)]->key;
  if (popup < 0 || m_layer_popup_count >= kKXLayerPopups) return kKXUndefinedInt;
  auto& slot = m_layer_popups[size_t(m_layer_popup_count)];
  slot = std::make_unique<kx_layer_popup_info>();
  slot->layer.init_default(m_host);
  slot->popup = popup;
  slot->check = check;
  slot->key = popup;
  slot->returned_id = popup;
  ++m_layer_popup_count;
  return popup;
}

// Turns a key into a slot index. The two differ: the first pop-up registered as item 40 has key 40
// and index 0.
int32_t kx_lm_dlg::find_layer_popup(int32_t key) const {
  for (int32_t i = 0; i < m_layer_popup_count; ++i)
    if (m_layer_popups[size_t(i)] && m_layer_popups[size_t(i)]->key == key) return i;
  return -1;
}

// Takes a slot index, not a key. The dialog keeps ownership, and a slot not yet registered gives
// null.
kx_layer_popup_info* kx_lm_dlg::layer_popup_at(int32_t index) const {
  if (index < 0 || index >= kKXLayerPopups) return nullptr;
  return m_layer_popups[size_t(index)].get();
}

// Collects the names in the order of the document; set_layer_popup reverses them. Layers without a
// name or excluded from lists are skipped.
void kx_lm_dlg::build_layer_list() {
  if (!m_layer_ps_array) m_layer_ps_array = std::make_unique<kx_ps_array>();
  m_layer_ps_array->reset();
  if (!gSDK) return;
  KDObjectHandle header = gSDK->GetDrawingHeader();
  for (KDObjectHandle h = header ? gSDK->GetFirstMemberObject(header) : nullptr; h; h = gSDK->GetNextObject(h)) {
    if (gSDK->GetObjectType(h) != kLayerType || gSDK->IsLayerExcludedFromLists(h)) continue;
    TXString name;
    kx_get_object_name(m_host, h, name);
    if (!name.IsEmpty()) m_layer_ps_array->add_name(name);
  }
}

// Copies the state of the controls into the stored layer. A disabled pop-up is not read, so its
// last value survives.
void kx_lm_dlg::read_layer_popup(kx_layer_popup_info* p) {
  if (!p || !p->enabled || p->popup < 1) return;
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, p->popup, &selected);
  if (selected >= 0) {
    // When there is no such entry active_entry is -1, which cannot equal a selection of 0 or more.
    if (selected == p->active_entry) {
      p->layer.set_all(true);
    } else {
      TXString text;
      JD_GetChoiceText(m_host, m_dialog_id, p->popup, int16_t(selected), text);
      p->layer.set_name(text);
      p->layer.set_all(false);
    }
  }
  // Without a check box the use flag stays as set_layer_popup or an event left it.
  if (p->check >= 1) p->layer.set_use(get_item_bool(p->check) ? 1 : 0);
}

// An unknown key leaves the caller's value untouched. A disabled pop-up answers with the value
// stored last.
void kx_lm_dlg::get_layer_popup(int32_t key, ebenenkram14& out) {
  const int32_t i = find_layer_popup(key);
  if (i < 0) return;
  kx_layer_popup_info* p = m_layer_popups[size_t(i)].get();
  if (p->enabled) read_layer_popup(p);
  out = p->layer;
}

void kx_lm_dlg::set_layer_popup(int32_t key, const ebenenkram14& value) {
  const int32_t i = find_layer_popup(key);
  if (i < 0) return;
  kx_layer_popup_info* p = m_layer_popups[size_t(i)].get();
  // Built on first use and then shared by all layer pop-ups of the dialog. Layers added to the
  // document later appear only after another call of build_layer_list.
  if (!m_layer_ps_array) build_layer_list();
  EventGuard guard(*this);
  p->layer = value;
  if (p->check >= 1) set_item_bool(p->check, p->layer.get_use() != 0);
  if (p->popup < 1) return;
  enable_item(p->popup, p->enabled != 0);
  show_item(p->popup, true);
  p->active_entry = -1;
  p->layer.resolve(m_host);
  if (p->layer.is_option_all()) p->active_entry = 0;
  kx_dlg_delete_all_choices(m_host, m_dialog_id, p->popup);
  const TXString remembered = p->layer.get_name();
  const bool all = p->layer.is_all();
  int16_t n = 0;
  int32_t selected = -1;
  if (!m_layer_ps_array) return;
  // This entry must go in first, because active_entry has promised it position 0.
  if (p->active_entry == 0) {
    JD_InsertChoice(m_host, m_dialog_id, p->popup, p->placeholder, n++);
    if (all) selected = 0;
  }
  // n counts inserted entries, not array positions, so selected fits the pop-up even when layers
  // are skipped. If A, B, C are listed and B is gone, C gets 0 and A gets 1, or 1 and 2 below the
  // active-layer entry.
  for (int32_t k = m_layer_ps_array->size() - 1; k >= 0; --k) {
    TXString name;
    m_layer_ps_array->get_name(k, name);
    if (name.IsEmpty()) continue;
    // The name list may be older than the document, so each name is checked again.
    KDObjectHandle layer = JD_GetLayerByName(m_host, name);
    if (!layer) continue;
    if (p->layer.is_filtered() && kx_get_object_variable_short(m_host, layer, kLayerKindVariable) == 2) continue;
    if (name == remembered && !all) selected = n;
    JD_InsertChoice(m_host, m_dialog_id, p->popup, name, n++);
  }
  // A chosen layer the document lost stays choosable while it is in use.
  if (p->layer.get_use() != 0 && !all && !remembered.IsEmpty() && selected < 0) {
    selected = n;
    JD_InsertChoice(m_host, m_dialog_id, p->popup, remembered, n++);
  }
  if (selected >= 0) JD_SelectChoice(m_host, m_dialog_id, p->popup, int16_t(selected), true);
}

void kx_lm_dlg::enable_layer_popup(int32_t key, bool on) {
  const int32_t i = find_layer_popup(key);
  if (i < 0) return;
  kx_layer_popup_info* p = m_layer_popups[size_t(i)].get();
  // Besides greying the controls this decides whether read_layer_popup and the event handler take
  // values from them.
  p->enabled = on ? 1 : 0;
  push_focus();
  enable_item(p->popup, on);
  if (p->check >= 1) enable_item(p->check, on);
  pop_focus();
}

void kx_lm_dlg::show_layer_popup(int32_t key, bool on) {
  const int32_t i = find_layer_popup(key);
  if (i < 0) return;
  kx_layer_popup_info* p = m_layer_popups[size_t(i)].get();
  // A hidden pop-up is out of use: its value is not read meanwhile.
  p->enabled = on ? 1 : 0;
  push_focus();
  show_item(p->popup, on);
  if (p->check >= 1) show_item(p->check, on);
  pop_focus();
}

// Returns true when the item belongs to a layer pop-up, even a disabled one, so that the event
// goes no further as unhandled.
bool kx_lm_dlg::on_layer_popup_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  if (item < 1) return false;
  for (int32_t i = 0; i < m_layer_popup_count; ++i) {
    kx_layer_popup_info* p = m_layer_popups[size_t(i)].get();
    // A missing check box is -1 and cannot match, since item is at least 1 here.
    if (!p || (p->popup != item && p->check != item)) continue;
    EventGuard guard(*this);
    if (p->enabled) {
      if (item == p->check) {
        p->layer.set_use(get_item_bool(p->check) ? 1 : 0);
      } else {
        // Picking a layer implies using it, so the flag is set after the read. read_layer_popup
        // may just have taken 0 from a check box still off; the box is then ticked to agree.
        read_layer_popup(p);
        p->layer.set_use(1);
        if (p->check >= 1) set_item_bool(p->check, true);
      }
    }
    event.handled = true;
    return true;
  }
  return false;
}
