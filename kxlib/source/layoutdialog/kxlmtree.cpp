// The tree lists of a KX dialog: list browsers whose lines come from a
// kx_tree_list store.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxtreelist.h"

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
