// The tree lists of a KX dialog: list browsers whose lines come from a
// kx_tree_list store.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxtreelist.h"

#include <algorithm>

#include "kx/kxaccessories.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpsarray.h"

kx_tree_list* kx_lm_dlg::register_tree_list(int32_t item, const kx_tree_options& options) {
  if (item < 1) return nullptr;
  kx_tree_list* tree = find_tree_list(item);
  if (!tree) {
    for (auto& slot : m_trees)
      if (!slot) {
        slot = std::make_unique<kx_tree_list>();
        tree = slot.get();
        break;
      }
    if (!tree) return nullptr;
  }
  tree->reset();
  tree->control_id = item;
  tree->options = options;
  register_list_browser(item);
  if (gSDK)
    for (size_t i = 0; i < tree->image_ids.size(); ++i)
      tree->image_ids[i] =
          int16_t(gSDK->AddListBrowserImage(m_dialog_id, item, TXString(kKXTreeImages[i]), TXString()));
  if (get_column_count(item) <= 0) insert_column(0, item, options.main_title, tree->column_widths.widths[1], -1, -1, -1);
  return tree;
}

kx_tree_list* kx_lm_dlg::find_tree_list(int32_t item) const {
  for (const auto& slot : m_trees)
    if (slot && slot->control_id == item) return slot.get();
  return nullptr;
}

void kx_lm_dlg::fill_tree_list(int32_t item) {
  kx_tree_list* tree = find_tree_list(item);
  if (!tree) return;
  EventGuard guard(*this);
  push_focus();
  JD_DeleteAllListBrowserItems(m_host, m_dialog_id, item);
  int32_t line = 0;
  for (int32_t i = 0; i < tree->node_count; ++i) {
    const kx_tree_node& n = tree->nodes[size_t(i)];
    const bool shown = n.open || tree->all_open;
    if (n.has_header) {
      JD_InsertListBrowserItem(m_host, m_dialog_id, item, int16_t(line), n.name);
      JD_SetListBrowserItemInfo(m_host, m_dialog_id, item, int16_t(line), 0, n.name,
                                tree->image_ids[shown ? 0 : 1]);
      ++line;
    }
    if (!shown) continue;
    for (int32_t c = 0; c < n.child_count; ++c) {
      const kx_tree_row& r = tree->rows[size_t(n.children[size_t(c)])];
      // Rows under a header are indented below it.
      TXString text = r.under_header ? TXString("   ") : TXString();
      text += r.text;
      JD_InsertListBrowserItem(m_host, m_dialog_id, item, int16_t(line), text);
      ++line;
    }
  }
  tree->set_needs_rebuild(false);
  pop_focus();
}

bool kx_lm_dlg::toggle_tree_node(int32_t item, int32_t line) {
  kx_tree_list* tree = find_tree_list(item);
  if (!tree || tree->all_open) return false;
  kx_tree_node* node = tree->line_to_node(line);
  if (!node) return false;
  node->set_open(!node->is_open());
  fill_tree_list(item);
  return true;
}

void kx_lm_dlg::get_item_size(int32_t item, int32_t& width, int32_t& height) const {
  width = height = -1;
  int32_t l = 0, t = 0, r = 0, b = 0;
  if (item < 1 || !JD_GetItemRect(m_host, m_dialog_id, item, &l, &t, &r, &b)) return;
  width = r - l;
  height = t > b ? t - b : b - t;
}

// ---- temporary resources ----

int32_t kx_lm_dlg::find_temporary_resource(int16_t type, const TXString& name) const {
  if (!m_temporary || name.IsEmpty()) return -1;
  for (size_t i = 0; i < m_temporary->size(); ++i)
    if ((*m_temporary)[i].second == type && (*m_temporary)[i].first.Equal(name)) return int32_t(i);
  return -1;
}

void kx_lm_dlg::add_temporary_resource(int16_t type, const TXString& name) {
  if (name.IsEmpty()) return;
  if (!m_temporary) m_temporary = std::make_unique<std::vector<std::pair<TXString, int16_t>>>();
  if (find_temporary_resource(type, name) < 0) m_temporary->emplace_back(name, type);
}

void kx_lm_dlg::remove_temporary_resource(int16_t type, const TXString& name) {
  const int32_t i = find_temporary_resource(type, name);
  if (i >= 0) m_temporary->erase(m_temporary->begin() + i);
}

void kx_lm_dlg::add_new_resources(const zubehoerliste& after, const zubehoerliste& before) {
  kx_ps_array earlier, later;
  before.names_into(earlier);
  after.names_into(later);
  for (int i = 0; i < later.size(); ++i) {
    TXString name;
    later.get_name(i, name);
    if (name.IsEmpty() || earlier.find(name) >= 0 || !gSDK || !gSDK->GetNamedObject(name)) continue;
    add_temporary_resource(after.object_type(), name);
  }
}

namespace {

struct InUse {
  std::vector<std::pair<TXString, int16_t>>* list;
};

// Takes the resource the object's fill names (a hatch, image or gradient)
// off the list, and so for everything inside the object.
void KeepUsed(std::vector<std::pair<TXString, int16_t>>& list, KDObjectHandle h, int depth) {
  if (!h || !gSDK || depth > 64) return;
  const bool tile = gSDK->GetObjectType(h) == 108;
  for (KDObjectHandle m = tile ? JD_FirstAuxObject(gHostCallBack, h) : gSDK->GetFirstMemberObject(h); m;
       m = gSDK->GetNextObject(m))
    KeepUsed(list, m, depth + 1);
  musterkram14 fill;
  fill.init_used();
  const bool own = true;
  fill.read(gHostCallBack, h, &own);
  const int16_t type = fill.fuellart == musterkram14::kHatch    ? 66
                       : fill.fuellart == musterkram14::kImage  ? 119
                       : fill.fuellart == musterkram14::kGradient ? 120
                                                                  : 0;
  if (!type || fill.schraffurname.IsEmpty()) return;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::pair<TXString, int16_t>& e) {
                              return e.second == type && e.first.Equal(fill.schraffurname);
                            }),
             list.end());
}

void KeepUsedCallback(KDObjectHandle h, CallBackBlock*, void* env) {
  KeepUsed(*static_cast<InUse*>(env)->list, h, 0);
}

}  // namespace

void kx_lm_dlg::remove_temporary_resources() {
  if (!m_temporary || m_temporary->empty() || !gSDK) return;
  std::vector<std::pair<TXString, int16_t>> remaining = *m_temporary;
  kxerror error;
  zubehoerliste tiles;
  tiles.collect_from_current_document(error, 108);
  if (error.failed()) return;  // what uses them is unknown: everything stays
  kx_ps_array names;
  tiles.names_into(names);
  for (int i = 0; i < names.size(); ++i) {
    TXString name;
    names.get_name(i, name);
    KDObjectHandle tile = gSDK->GetNamedObject(name);
    if (tile && gSDK->GetObjectType(tile) == 108) KeepUsed(remaining, tile, 0);
  }
  // Objects of the drawing and of symbol definitions, hidden ones too, use
  // resources as well: those stay. (Whole document 2, hidden too 4, symbol
  // definitions 128; groups are entered by KeepUsed itself.)
  InUse env{&remaining};
  JD_ForEachObject(gHostCallBack, 2 | 4 | 128, &KeepUsedCallback, &env);
  for (const auto& [name, type] : remaining) {
    KDObjectHandle h = gSDK->GetNamedObject(name);
    // Only the listed resource itself, never another object of that name.
    if (!h || gSDK->GetObjectType(h) != type) continue;
    gSDK->RecordObjectBeforeDelete(h);
    gSDK->DeleteObject(h, true);
  }
  m_temporary->clear();
}
