// Wall-style pop-ups of the KX dialog: the document's wall styles, a
// separator, then the styles of the default libraries the document lacks,
// each carrying the folder it comes from so that picking one can import it.
#include <string>

#include "ISDK.h"
#include "ModuleLink.h"
#include "HostRoutines.h"
#include "kx/kxfilepath.h"
#include "kx/kxhostvars.h"
#include "kx/kxlmdialog.h"
#include "kx/kxpsarray.h"

namespace {

constexpr int16_t kWallStyleType = 127;


// The folder's own name: the last part of its path below the user folder.
bool FolderDisplayName(CallBackBlock* cb, int32_t folder, TXString& out) {
  TXString relative;
  if (get_standard_folder_relative_path(cb, folder, relative).failed()) return false;
  std::string path = relative.GetStdString();
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  const size_t slash = path.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty()) return false;
  out = TXString(last);
  return true;
}

}  // namespace

int32_t kx_lm_dlg::register_wall_style_popup(int32_t popup) {
  const int32_t existing = find_wall_style_popup(popup);
  if (existing >= 0) return m_wall_style_popups[size_t(existing)]->key;
  if (popup < 0 || m_wall_style_popup_count >= kKXWallStylePopups) return kKXUndefinedInt;
  auto& slot = m_wall_style_popups[size_t(m_wall_style_popup_count)];
  slot = std::make_unique<kx_wall_style_popup>();
  slot->document_map.fill(-1);
  slot->default_map.fill(-1);
  slot->enabled = 1;
  slot->popup = popup;
  slot->key = popup;
  ++m_wall_style_popup_count;
  return popup;
}

int32_t kx_lm_dlg::find_wall_style_popup(int32_t key) const {
  for (int32_t i = 0; i < m_wall_style_popup_count; ++i)
    if (m_wall_style_popups[size_t(i)] && m_wall_style_popups[size_t(i)]->key == key) return i;
  return -1;
}

kx_wall_style_popup* kx_lm_dlg::wall_style_popup_at(int32_t index) const {
  if (index < 0 || index >= kKXWallStylePopups) return nullptr;
  return m_wall_style_popups[size_t(index)].get();
}

void kx_lm_dlg::build_wall_style_lists() {
  if (!m_wandstil_ps_array) m_wandstil_ps_array = std::make_unique<kx_ps_array>();
  m_wandstil_ps_array->reset();
  if (!m_wandstil_vorgaben_ps_array) m_wandstil_vorgaben_ps_array = std::make_unique<kx_ps_array>();
  m_wandstil_vorgaben_ps_array->reset();
  m_wall_style_folders_searched = 0;
  if (!gSDK) return;
  const bool document = gSDK->GetDrawingHeader() != nullptr;
  const int32_t folders[] = {113, 186, document && kx_get_preference_bool(m_host, 173) ? 185 : document ? 184 : 185};
  for (int32_t folder : folders) {
    int32_t count = 0;
    const int32_t list = gSDK->BuildResourceList(kWallStyleType, folder, TXString(), count);
    // A name after the first one the document lacks, or after a
    // separator, is offered from the library even when the document has it.
    bool inDocument = true;
    for (int32_t i = 1; i <= count; ++i) {
      TXString name;
      gSDK->GetResourceListItemName(list, i, name);
      const bool found = !name.IsEmpty() && gSDK->GetNamedObject(name) != nullptr;
      if (found)
        m_wandstil_ps_array->add_name(name);
      else
        inDocument = false;
      if (name == TXString("-")) {
        inDocument = false;
        continue;
      }
      if (!found || !inDocument) m_wandstil_vorgaben_ps_array->add_name_with_value(name, folder);
    }
    gSDK->DeleteResourceList(list);
  }
  // Lists holding an error stay unsorted.
  m_wandstil_ps_array->sort();
  m_wandstil_vorgaben_ps_array->sort();
  m_wall_style_folders_searched = int32_t(sizeof(folders) / sizeof(folders[0]));
}

void kx_lm_dlg::set_wall_style_popup(int32_t key, const kx_wall_style_popup& value) {
  const int32_t i = find_wall_style_popup(key);
  if (i < 0) return;
  kx_wall_style_popup* p = m_wall_style_popups[size_t(i)].get();
  p->name = value.name;
  p->extra = value.extra;
  p->folder = value.folder;
  if (!m_wandstil_ps_array || !m_wandstil_vorgaben_ps_array) build_wall_style_lists();
  p->document_map.fill(-1);
  p->default_map.fill(-1);
  p->entry_count = 0;
  if (p->popup < 1) return;
  EventGuard guard(*this);
  enable_item(p->popup, p->enabled != 0);
  show_item(p->popup, true);
  kx_dlg_delete_all_choices(m_host, m_dialog_id, p->popup);
  const TXString remembered = p->name;
  const int32_t rememberedFolder = p->folder;
  int32_t selected = -1;
  auto append = [&](const TXString& text, int32_t documentIndex, int32_t defaultIndex) {
    if (text.IsEmpty() || p->entry_count >= kKXWallStyleEntries) return -1;
    const int32_t n = p->entry_count++;
    p->document_map[size_t(n)] = documentIndex;
    p->default_map[size_t(n)] = defaultIndex;
    JD_InsertChoice(m_host, m_dialog_id, p->popup, text, int16_t(n));
    return n;
  };
  for (int32_t k = 0; k < m_wandstil_ps_array->size(); ++k) {
    TXString name;
    m_wandstil_ps_array->get_name(k, name);
    const int32_t n = append(name, k, -1);
    if (n >= 0 && selected < 0 && name == remembered) selected = n;
  }
  kx_ps_array& defaults = *m_wandstil_vorgaben_ps_array;
  if (defaults.size() > 0 && p->entry_count > 0) append(TXString("-"), -1, -1);
  for (int32_t k = 0; k < defaults.size(); ++k) {
    TXString name, folderName;
    defaults.get_name(k, name);
    const int32_t folder = defaults.get_value2(k);
    bool named = false;
    if (folder > 0) {
      for (int16_t c = 0; c < p->folder_name_count && !named; ++c)
        if (p->folder_names[size_t(c)].second == folder) {
          folderName = p->folder_names[size_t(c)].first;
          named = true;
        }
      if (!named && p->folder_name_count < 20 && FolderDisplayName(m_host, folder, folderName)) {
        p->folder_names[size_t(p->folder_name_count++)] = {folderName, folder};
        named = true;
      }
    }
    TXString text = name;
    if (!name.IsEmpty() && m_wall_style_folders_searched > 1 && named) text = name + " [" + folderName + "]";
    const int32_t n = append(text, -1, k);
    if (n >= 0 && name == remembered && (selected < 0 || folder == rememberedFolder)) selected = n;
  }
  JD_SelectChoice(m_host, m_dialog_id, p->popup, int16_t(selected >= 0 ? selected : 0), true);
}

void kx_lm_dlg::read_wall_style_popup(kx_wall_style_popup* p) {
  if (!p || !p->enabled || p->popup < 1) return;
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, p->popup, &selected);
  if (selected < 0 || selected >= p->entry_count) return;
  TXString name;
  int32_t folder = -1;
  if (const int32_t d = p->document_map[size_t(selected)]; d >= 0 && m_wandstil_ps_array) {
    m_wandstil_ps_array->get_name(d, name);
  } else if (const int32_t v = p->default_map[size_t(selected)]; v >= 0 && m_wandstil_vorgaben_ps_array) {
    m_wandstil_vorgaben_ps_array->get_name(v, name);
    folder = m_wandstil_vorgaben_ps_array->get_value2(v);
  }
  if (name.IsEmpty()) return;
  p->name = name;
  p->folder = folder;
}

void kx_lm_dlg::get_wall_style_popup(int32_t key, kx_wall_style_popup& out) {
  const int32_t i = find_wall_style_popup(key);
  if (i < 0) return;
  kx_wall_style_popup* p = m_wall_style_popups[size_t(i)].get();
  if (p->enabled) read_wall_style_popup(p);
  out.name = p->name;
  out.extra = p->extra;
  out.folder = p->folder;
}

void kx_lm_dlg::enable_wall_style_popup(int32_t key, bool on) {
  const int32_t i = find_wall_style_popup(key);
  if (i < 0) return;
  kx_wall_style_popup* p = m_wall_style_popups[size_t(i)].get();
  p->enabled = on ? 1 : 0;
  push_focus();
  enable_item(p->popup, on);
  pop_focus();
}

void kx_lm_dlg::show_wall_style_popup(int32_t key, bool on) {
  const int32_t i = find_wall_style_popup(key);
  if (i < 0) return;
  // A hidden pop-up is out of use: its value is not read meanwhile.
  m_wall_style_popups[size_t(i)]->enabled = on ? 1 : 0;
  push_focus();
  show_item(m_wall_style_popups[size_t(i)]->popup, on);
  pop_focus();
}

bool kx_lm_dlg::on_wall_style_popup_event(kx_dlg_event& event) {
  if (event.item < 1) return false;
  for (int32_t i = 0; i < m_wall_style_popup_count; ++i) {
    kx_wall_style_popup* p = m_wall_style_popups[size_t(i)].get();
    if (!p || p->popup != event.item) continue;
    EventGuard guard(*this);
    if (p->enabled) read_wall_style_popup(p);
    event.handled = true;
    return true;
  }
  return false;
}
