// The tree lists of a KX dialog: list browsers whose lines come from a
// kx_tree_list store.
#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxtreelist.h"

#include <algorithm>

#include "kx/kxaccessories.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpsarray.h"
#include "kx/kxattr14.h"
#include "kx/kxstringfiles.h"
#include "kx/kxtexture14.h"

// Reserves a slot of m_trees for the list browser, loads its images and registers it as a list
// browser; setup_tree_columns and build_tree then find it by the same item number. Registering an
// item twice returns the existing id and leaves its options as they were. A negative item, or no
// empty slot, gives kKXUndefinedInt.
int32_t kx_lm_dlg::register_tree_list(int32_t item, const kx_tree_options* options) {
  if (item < 0) return kKXUndefinedInt;
  if (const kx_tree_list* existing = find_tree_list(item)) return existing->id;
  kx_tree_list* tree = nullptr;
  for (auto& slot : m_trees)
    if (!slot) {
      slot = std::make_unique<kx_tree_list>();
      tree = slot.get();
      break;
    }
  if (!tree) return kKXUndefinedInt;
  tree->reset();
  tree->id = item;
  tree->control_id = item;
  if (options) tree->options = *options;
  // The host's image number goes to the slot that kKXTreeImageSlots names, not to the loading
  // position. The rows rely on those slots: 0 open, 1 closed, 2 follows the class, 3 ticked, 4 not
  // ticked.
  if (gSDK)
    for (size_t i = 0; i < tree->image_ids.size(); ++i)
      tree->image_ids[kKXTreeImageSlots[i]] =
          int16_t(gSDK->AddListBrowserImage(m_dialog_id, item, TXString(kKXTreeImages[i]), TXString()));
  register_list_browser(item);
  return tree->id;
}

// The slot keeps ownership of the returned store. Null means that the item was never registered as
// a tree, which callers use as their test.
kx_tree_list* kx_lm_dlg::find_tree_list(int32_t item) const {
  for (const auto& slot : m_trees)
    if (slot && slot->control_id == item) return slot.get();
  return nullptr;
}

// An item below 1, or one without a rectangle, reports -1 for both sizes. The height is taken as a
// distance because the top may be the larger coordinate: 40 and 10 give 30, as do 10 and 40.
// Either pointer may be null.
void kx_lm_dlg::get_item_size(int32_t item, int32_t* width, int32_t* height) {
  int32_t w = -1, h = -1, l = 0, t = 0, r = 0, b = 0;
  if (item >= 1 && get_item_rect(item, &l, &t, &r, &b)) {
    w = r - l;
    h = t > b ? t - b : b - t;
  }
  if (width) *width = w;
  if (height) *height = h;
}

// ---- temporary resources ----

int32_t kx_lm_dlg::find_temporary_resource(int16_t type, const TXString& name, kx_ps& out) const {
  // An entry matches only if both kind and name agree. On a match, out receives a copy and the
  // result is its index; otherwise out is reset and the result is -1.
  if (m_temporary && !name.IsEmpty())
    for (int i = 0; i < m_temporary->size(); ++i) {
      const kx_ps* entry = m_temporary->item_at(i);
      if (entry->m_kind == type && entry->m_name.Equal(name)) {
        out = *entry;
        return i;
      }
    }
  out = kx_ps();
  return -1;
}

int32_t kx_lm_dlg::temporary_resource_count() const { return m_temporary ? m_temporary->size() : 0; }

// Creates the list on first use. A repeated pair of type and name is ignored, while the same name
// under another type becomes an entry of its own.
void kx_lm_dlg::add_temporary_resource(int16_t type, const TXString& name) {
  if (name.IsEmpty()) return;
  if (!m_temporary) {
    m_temporary = std::make_unique<kx_ps_array>();
    m_temporary->reset();
  }
  kx_ps found;
  if (find_temporary_resource(type, name, found) >= 0) return;
  kx_ps entry(name);
  entry.m_kind = type;
  m_temporary->add_item(&entry);
}

// Takes the entry off the list only; the resource in the document is not touched. An index of 0 or
// more also proves that m_temporary exists.
void kx_lm_dlg::remove_temporary_resource(int16_t type, const TXString& name) {
  kx_ps found;
  const int32_t i = find_temporary_resource(type, name, found);
  if (i >= 0) m_temporary->remove_items(i, 1);
}

// Records what was added between two snapshots: with A and B before and A, B and C after, only C
// is recorded. The names must still belong to an object in the document, and the type comes from
// the later list.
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

// Carries the list through the untyped environment pointer of JD_ForEachObject to
// KeepUsedCallback.
struct InUse {
  std::vector<std::pair<TXString, int16_t>>* list;
};

// Takes the resource the object's fill names (a hatch, image or gradient)
// off the list, and so for everything inside the object.
void KeepUsed(std::vector<std::pair<TXString, int16_t>>& list, KDObjectHandle h, int depth) {
  // The depth limit ends the descent into nested objects after 64 levels.
  if (!h || !gSDK || depth > 64) return;
  // The contents of a tile hang in its auxiliary list, those of other objects in their member
  // list, so the first child is fetched differently.
  const bool tile = gSDK->GetObjectType(h) == 108;
  for (KDObjectHandle m = tile ? JD_FirstAuxObject(gHostCallBack, h) : gSDK->GetFirstMemberObject(h); m;
       m = gSDK->GetNextObject(m))
    KeepUsed(list, m, depth + 1);
  musterkram14 fill;
  fill.init_used();
  const bool own = true;
  fill.read(gHostCallBack, h, &own);
  // Translates the fill kind to the object type stored with the list entries. Other fill kinds
  // give 0 and name no resource to keep.
  const int16_t type = fill.fuellart == musterkram14::kHatch    ? 66
                       : fill.fuellart == musterkram14::kImage  ? 119
                       : fill.fuellart == musterkram14::kGradient ? 120
                                                                  : 0;
  if (!type || fill.schraffurname.IsEmpty()) return;
  // Type and name must both match, so a hatch in use does not protect an image of the same name.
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

// Deletes the recorded resources that nothing uses any more. It works by elimination: a copy of
// the list is reduced by everything found in tiles and in the drawing, and what remains is
// deleted.
void kx_lm_dlg::remove_temporary_resources() {
  if (!m_temporary || m_temporary->size() == 0 || !gSDK) return;
  // Working on a copy keeps m_temporary complete if the collecting of tiles fails and the function
  // returns early.
  std::vector<std::pair<TXString, int16_t>> remaining;
  for (int i = 0; i < m_temporary->size(); ++i)
    remaining.emplace_back(m_temporary->item_at(i)->m_name, m_temporary->item_at(i)->m_kind);
  kxerror error;
  zubehoerliste tiles;
  tiles.collect_from_current_document(error, 108);
  if (error.failed()) return;  // what uses them is unknown: everything stays
  kx_ps_array names;
  tiles.names_into(names);
  // Tiles are searched on their own, because a hatch, image or gradient used only inside a tile
  // counts as used too. The type check skips a name that belongs to some other object.
  for (int i = 0; i < names.size(); ++i) {
    TXString name;
    names.get_name(i, name);
    KDObjectHandle tile = gSDK->GetNamedObject(name);
    if (tile && gSDK->GetObjectType(tile) == 108) KeepUsed(remaining, tile, 0);
  }
  // Objects of the drawing and of symbol definitions, hidden ones too, use
  // resources as well: those stay, since deleting a hatch, image or
  // gradient an object still shows would take it out of the user's drawing.
  // (Whole document 2, hidden too 4, symbol definitions 128; groups are
  // entered by KeepUsed itself.)
  InUse env{&remaining};
  // This pass must be finished before the first deletion, since only then is the remaining list
  // final.
  JD_ForEachObject(gHostCallBack, 2 | 4 | 128, &KeepUsedCallback, &env);
  for (const auto& [name, type] : remaining) {
    KDObjectHandle h = gSDK->GetNamedObject(name);
    // Only the listed resource itself, never another object of that name:
    // the user's own object that took the name meanwhile is no resource of
    // this dialog and must not be lost.
    if (!h || gSDK->GetObjectType(h) != type) continue;
    // Recording needs a handle that is still valid, so it comes before the deletion.
    gSDK->RecordObjectBeforeDelete(h);
    gSDK->DeleteObject(h, true);
  }
  // The entries that were kept are forgotten as well, so a later call does not look at them again.
  m_temporary->clear();
}

// ---- tree lists the dialog fills ----

namespace {

constexpr const char* kTreeAttributeTexts =
    "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
constexpr const char* kTreeMiscTexts = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";
// Text for rows and cells that have just been inserted, until fill_tree_row writes the real
// contents.
constexpr const char* kDummy = "dummy";

using T = kx_tree_list;

TXString TableText(CallBackBlock* host, const char* table, int16_t index) {
  TXString t;
  kx_get_string_nr(host, t, TXString(table), index);
  return t;
}

}  // namespace

// The index is a slot position, not an item number. An index out of range and an empty slot both
// give null.
kx_tree_list* kx_lm_dlg::tree_list_at(int32_t index) const {
  return index >= 0 && index < int32_t(m_trees.size()) ? m_trees[size_t(index)].get() : nullptr;
}

// The caller's array must have room for 20 widths, one for each column role.
void kx_lm_dlg::get_list_columns(int32_t, int16_t* widths) {
  kx_list_columns defaults;
  for (int i = 0; i < 20; ++i) widths[i] = defaults.widths[i];
}

// Rebuilds the columns from the left and notes for each role where its column landed. With
// numbering, check and node columns shown, numbering takes 0, the check 1, the node 2 and the name
// 3. Bits of columnSet choose the attribute columns: 0x141 adds class, pen and style.
void kx_lm_dlg::setup_tree_columns(int32_t key, int32_t columnSet) {
  T* t = find_tree_list(key);
  if (!t) return;
  const int32_t item = t->control_id;
  // Every column goes; a host that refuses a deletion stops the loop.
  for (int32_t n = get_column_count(item); n > 0; --n)
    if (!JD_DeleteListBrowserColumn(m_host, m_dialog_id, item, int16_t(n - 1))) break;
  // Without this, a role that gets no column below would still point at its former position.
  t->clear_column_positions();
  // fill_tree_row tests the same bits later, so they are kept with the tree.
  t->column_flags = columnSet;
  get_list_columns(key, t->default_widths.widths);
  int16_t c = 0;
  // The position advances only after a successful insertion. If the host refuses a column, its
  // role stays without a position and the next column takes the place, which keeps the positions
  // free of gaps.
  auto add = [&](int32_t role, int16_t widthRole, const TXString& title, int32_t kind, int32_t display) {
    if (!insert_column(c, item, title, t->default_widths.widths[widthRole], kind, display, -1)) return;
    t->column_positions[size_t(role)] = c++;
  };
  if (t->options.flag1 && insert_numbering_column(item)) c = 1;
  if (t->options.show_b) add(T::kCheckColumn, 10, TXString(), 1, 1);
  if (t->options.show_c) add(T::kNodeColumn, 0, TXString(), 1, 1);
  add(T::kNameColumn, 1, t->options.main_title, -1, -1);
  if (t->options.show_a) {
    add(T::kTextColumn, 8, t->options.title_a, 6, 2);
    // The text column is edited in place.
    if (t->column_positions[T::kTextColumn] >= 0 && gSDK) {
      // Editing is switched on twice, once for this column and once for the list as a whole.
      gSDK->EnableListBrowserColumnEditing(m_dialog_id, item, int16_t(t->column_positions[T::kTextColumn]));
      gSDK->EnableListBrowserEditing(m_dialog_id, item, true);
    }
  }
  if (columnSet & 0x1) add(T::kClassColumn, 2, TableText(m_host, kTreeMiscTexts, 14), -1, -1);
  // Any one of the four bits in 0x1E is enough for the single fill column.
  if (columnSet & 0x1E) add(T::kFillColumn, 3, TableText(m_host, kTreeMiscTexts, 15), 1, 1);
  if (columnSet & 0x100) add(T::kPenColumn, 4, TableText(m_host, kTreeMiscTexts, 16), 1, 1);
  if (columnSet & 0x40) add(T::kStyleColumn, 5, TableText(m_host, kTreeMiscTexts, 17), 1, 1);
  if (columnSet & 0x80) add(T::kWeightColumn, 6, TableText(m_host, kTreeMiscTexts, 18), -1, -1);
  // Covers the fill bit 0x10000 and the pen bit 0x20000, which a row's value later tells apart.
  if (columnSet & 0x30000) add(T::kOpacityColumn, 11, TableText(m_host, kTreeMiscTexts, 56), -1, -1);
  if (columnSet & 0x20) add(T::kTextureColumn, 7, TableText(m_host, kTreeMiscTexts, 19), -1, -1);
}

// Works in two stages: the store is filled from get_list_row and get_list_child, then the host's
// rows are replaced by the lines of the store. The columns must be set up first, because cells are
// addressed through column_positions.
void kx_lm_dlg::build_tree(T* t) {
  if (!t) return;
  const int32_t key = t->control_id, item = t->control_id;
  t->clear();
  // The reported count is limited to the node capacity; further groups are left out.
  const int32_t groups = std::clamp(get_list_row_count(key), 0, kKXTreeNodes);
  for (int32_t i = 0; i < groups; ++i) {
    kx_list_row d;
    get_list_row(key, i, d);
    // For a group, kind is the number of its children. It is limited before add_node, so the node
    // and the loop below work with the same number.
    d.kind = std::clamp(d.kind, 0, kKXTreeChildren);
    const int32_t node = t->add_node(&d);
    if (node < 0) continue;
    for (int32_t j = 0; j < d.kind; ++j) {
      int32_t value = 0;
      int16_t rowId = -1;
      TXString text;
      get_list_child(key, i, j, &value, &rowId, text);
      // A refused row ends this group only; the next group is still read.
      if (t->add_row(m_host, node, value, rowId, text) < 0) break;
    }
  }
  EventGuard guard(*this);
  push_focus();
  gSDK->DeleteAllListBrowserRows(m_dialog_id, item);
  const int32_t lines = t->line_count();
  // The first pass creates all rows and the second fills them, so fill_tree_row only addresses
  // rows that exist. A line without a node of its own gets the dummy text in the meantime.
  for (int32_t line = 0; line < lines; ++line) {
    kx_tree_node* header = t->line_to_node(line);
    gSDK->InsertListBrowserRow(m_dialog_id, item, int16_t(line), header ? header->name : TXString(kDummy));
    if (header && t->column_positions[T::kNameColumn] >= 0)
      gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(line), int16_t(t->column_positions[T::kNameColumn]), header->name, -1);
  }
  for (int32_t line = 0; line < lines; ++line) fill_tree_row(key, line, TXString());
  if (gSDK) gSDK->FinishListBrowserUpdate(m_dialog_id, item, 0);
  t->set_needs_rebuild(false);
  pop_focus();
}

// Renumbering comes last because build_tree replaces all rows. An unknown key does nothing, as
// build_tree accepts null.
void kx_lm_dlg::rebuild_tree_and_renumber(int32_t key) {
  T* t = find_tree_list(key);
  build_tree(t);
  if (t && t->options.flag1) renumber_rows(t->control_id);
}

// Writes all cells of one visible line. The line is resolved to a node and, below a header, a
// child; the attributes come from get_row_attributes, and each column that exists gets its text or
// image. A line the tree does not know is ignored.
void kx_lm_dlg::fill_tree_row(int32_t key, int32_t row, const TXString& override) {
  T* t = find_tree_list(key);
  if (!t) return;
  int32_t node = -1, child = -1;
  t->line_to_position(row, node, child);
  if (node < 0) return;
  kx_tree_node& g = t->nodes[size_t(node)];
  const bool header = child < 0;
  // Common form for both kinds of line: a child's own row, or a header turned into a row if its
  // option is set.
  kx_tree_row shown;
  if (header) {
    if (g.option) g.to_row(shown);
    // A non-empty override replaces the stored name too, so it survives later redraws. An empty
    // one keeps the stored name.
    if (!override.IsEmpty()) g.name = override;
  } else {
    kx_tree_row& r = t->rows[size_t(g.children[size_t(child)])];
    if (!override.IsEmpty()) r.text = override;
    shown = r;
  }
  const int32_t item = t->control_id;
  const int16_t line = int16_t(row);
  auto column = [&](int32_t role) { return t->column_positions[size_t(role)]; };
  // A role without a column has a negative position and is skipped, so callers need not test for
  // it.
  auto setCell = [&](int32_t role, const TXString& text, int16_t image) {
    if (column(role) >= 0) gSDK->SetListBrowserCell(m_dialog_id, item, line, int16_t(column(role)), text, image);
  };
  auto clearCell = [&](int32_t role) {
    if (column(role) >= 0) set_cell_text_only(item, row, column(role));
  };
  EventGuard guard(*this);
  int32_t state = -1;
  bool nameSet = false, summarise = false;
  if (header && g.has_header) {
    setCell(T::kNodeColumn, TXString(), t->image_ids[g.open ? 0 : 1]);
    // A closed header with extra set stands for its hidden children: it shows a summary text as
    // its class, and no attributes are read for it.
    summarise = !g.open && g.extra != 0;
    setCell(T::kNameColumn, g.name, -1);
    nameSet = true;
    if (!g.option) {
      // A plain header has only a node symbol and a name. Its other cells are emptied, and the
      // rest of the function is skipped.
      for (int32_t role = T::kClassColumn; role <= T::kCheckColumn; ++role)
        if (role != T::kNameColumn) clearCell(role);
      return;
    }
  } else if (!header) {
    // Children have no symbol to open, so the dummy text from the insertion is cleared here.
    setCell(T::kNodeColumn, TXString(), -1);
  }
  // A header row that shows attributes has a check cell of its own row id.
  if (column(T::kCheckColumn) >= 0) {
    bool ticked = false;
    get_list_check(key, shown.key, &ticked);
    setCell(T::kCheckColumn, TXString(), t->image_ids[ticked ? 3 : 4]);
    // Ticked gives state 0, not ticked 1. A row_state in the attributes sets it to 1 regardless,
    // and -1 leaves the cells' state alone.
    if (t->options.flag2) state = ticked ? 0 : 1;
  }
  kx_row_attributes rec;
  if (!summarise && shown.key > 0) {
    get_row_attributes(key, shown.key, rec);
    if (rec.row_state) state = 1;
  }
  if (!nameSet) {
    // Five spaces indent a child below its header.
    TXString name = shown.under_header && !header ? TXString("     ") : TXString();
    name += shown.text;
    setCell(T::kNameColumn, name, -1);
  }
  if (column(T::kTextColumn) >= 0) setCell(T::kTextColumn, rec.text, -1);
  const int32_t bits = t->column_flags;
  const int16_t fromClass = t->image_ids[2];

  // Class.
  if (column(T::kClassColumn) >= 0) {
    TXString text;
    // The first case that applies wins: the summary, the standard class, then the class of the
    // row. In object mode, title_c replaces the class name if it is set.
    if (summarise) {
      text = TableText(m_host, kTreeMiscTexts, 37);
    } else if ((bits & 0x1) && rec.klasse && kx_standard_class_in_force(rec.standard)) {
      // A row bound to a standard class shows the name the standard gives it.
      text = kx_standard_class_name_for(rec.standard.key);
      if (text.IsEmpty()) text = rec.standard.key;
    } else if ((bits & 0x1) && rec.klasse) {
      rec.klasse->get_class_name(m_host, text);
      if (rec.klasse->as_object_mode() && !t->options.title_c.IsEmpty()) text = t->options.title_c;
    }
    setCell(T::kClassColumn, text, -1);
  }
  // Fill.
  if (column(T::kFillColumn) >= 0) {
    if (!(bits & 0x1E) || !rec.pattern || !rec.fill_colour) {
      clearCell(T::kFillColumn);
    } else {
      // For gradients and images, use_c of the fill colour alone is enough to count as following
      // the class; for other kinds it is not.
      const int32_t kind = rec.pattern->fuellart;
      // A fill of kind 8 follows the class as well.
      const bool byClass = rec.pattern->by_class() || kind == 8 ||
                           (rec.fill_colour->use_c && (kind == musterkram14::kGradient || kind == musterkram14::kImage));
      if (byClass)
        set_cell_line_pattern(item, row, column(T::kFillColumn), -1, 0, true, fromClass);
      else
        // The list-browser cell writer decides the display kind and the
        // host calls of a fill (a pattern index with its colours, or the
        // resource number of a hatch, image or gradient), as for every
        // list browser of the dialog.
        set_cell_fill(item, row, column(T::kFillColumn), rec.pattern, rec.fill_colour, fromClass);
    }
  }
  // Pen colour.
  if (column(T::kPenColumn) >= 0) {
    if (!(bits & 0x100) || !rec.pen)
      clearCell(T::kPenColumn);
    else
      set_cell_colour(item, row, column(T::kPenColumn), rec.pen, fromClass);
  }
  // Texture.
  if (column(T::kTextureColumn) >= 0) {
    TXString text;
    // The text for "by class" needs both conditions; a texture that cannot follow the class shows
    // its own name.
    if ((bits & 0x20) && rec.texture)
      text = rec.texture->class_possible() && rec.texture->by_class() ? TableText(m_host, kTreeAttributeTexts, 14)
                                                                       : rec.texture->get_name();
    setCell(T::kTextureColumn, text, -1);
  }
  // Opacity: the fill part, the pen part or both, as the row's value says.
  if (column(T::kOpacityColumn) >= 0) {
    TXString text;
    // A value of 0x30000 asks for both parts, 0x10000 for the fill alone. With neither bit the
    // cell stays empty. For both parts, the common class text appears only if fill and pen both
    // follow the class.
    const bool fill = shown.value & 0x10000, pen = shown.value & 0x20000;
    if (rec.opacity && (fill || pen)) {
      const kx_opacity& o = *rec.opacity;
      // Where the class is not offered, the row shows both parts.
      if (!o.is_class_allowed())
        o.text(text);
      else if (fill && pen)
        o.is_fill_by_class() && o.is_pen_by_class() ? (void)(text = TableText(m_host, kTreeAttributeTexts, 35))
                                                    : o.text(text);
      else if (fill)
        o.is_fill_by_class() ? kx_opacity::by_class_text(text) : o.fill_text(text);
      else
        o.is_pen_by_class() ? kx_opacity::by_class_text(text) : o.pen_text(text);
    }
    // The host takes an opacity text with the cell's option 2 on either
    // side of it.
    set_cell_option(item, row, column(T::kOpacityColumn), 2);
    setCell(T::kOpacityColumn, text, -1);
    set_cell_option(item, row, column(T::kOpacityColumn), 2);
  }
  // Line style, from the line or the line-style attribute.
  if (column(T::kStyleColumn) >= 0) {
    // If a row has both a line and a style attribute, the line decides, as it does for the weight
    // below.
    if (!(bits & 0x40) || (!rec.line && !rec.style))
      clearCell(T::kStyleColumn);
    else if (rec.line)
      set_cell_line_type(item, row, column(T::kStyleColumn), rec.line, fromClass);
    else
      set_cell_line_style(item, row, column(T::kStyleColumn), rec.style, fromClass);
  }
  // Line weight.
  if (column(T::kWeightColumn) >= 0) {
    TXString text;
    if ((bits & 0x80) && (rec.line || rec.weight)) {
      const bool byClass = rec.line ? rec.line->is_thickness_by_class() : rec.weight->is_by_class();
      if (byClass) {
        text = TableText(m_host, kTreeAttributeTexts, 9);
      } else {
        const int16_t mils = rec.line ? rec.line->get_mils(m_host) : rec.weight->get_mils(m_host);
        // A negative weight has no text, so the cell is left empty.
        if (mils >= 0) t->line_weight_text(m_host, mils, text);
      }
    }
    setCell(T::kWeightColumn, text, -1);
  }
  // The state goes to each column of the row, the numbering column included, once the cells have
  // been written.
  if (state >= 0)
    for (int32_t col = 0; col < get_column_count(item); ++col)
      JD_Routine1000(m_host, m_dialog_id, item, row, col, uint8_t(state));
}

// Answers for child rows only; a header or an unknown line gives false and leaves out untouched.
// Name and value are set after get_row_attributes, so the stored ones win over whatever it filled
// in.
bool kx_lm_dlg::get_tree_row_attributes(int32_t key, int32_t row, kx_row_attributes& out) {
  T* t = find_tree_list(key);
  if (!t) return false;
  int32_t node = -1, child = -1;
  t->line_to_position(row, node, child);
  if (node < 0 || child < 0) return false;
  const kx_tree_row& r = t->rows[size_t(t->nodes[size_t(node)].children[size_t(child)])];
  if (r.key < 0) return false;
  out.clear();
  get_row_attributes(key, r.key, out);
  out.name = r.text;
  out.value = r.value;
  return true;
}

// The counterpart for headers. Here out is cleared even when the result is false, and the header
// must have its option, a positive second_id and at least one column flag.
bool kx_lm_dlg::get_tree_header_attributes(int32_t key, int32_t row, kx_row_attributes& out) {
  out.clear();
  T* t = find_tree_list(key);
  kx_tree_node* g = t ? t->line_to_node(row) : nullptr;
  if (!g || g->second_id <= 0 || g->column_flags == 0 || !g->option) return false;
  get_row_attributes(key, g->second_id, out);
  out.name = g->name;
  out.value = g->column_flags;
  return true;
}

// A header, an unknown line and an unknown list all give -1.
int32_t kx_lm_dlg::get_tree_row_id(int32_t key, int32_t row) const {
  const T* t = find_tree_list(key);
  if (!t) return -1;
  int32_t node = -1, child = -1;
  t->line_to_position(row, node, child);
  if (node < 0 || child < 0) return -1;
  return t->rows[size_t(t->nodes[size_t(node)].children[size_t(child)])].key;
}

// Reports the open groups in two orders: byOrder by position in the tree, byIndex by first_id.
// With n = 4, an open group of first_id 3 followed by a closed one of first_id 1 gives 1 0 0 0 and
// 0 0 0 1, with a count of 2. Both arrays need n bytes, and groups beyond n are left out.
void kx_lm_dlg::get_tree_open_states(int32_t key, int32_t n, uint8_t* byOrder, uint8_t* byIndex,
                                     int16_t* count) const {
  const T* t = find_tree_list(key);
  if (count) *count = 0;
  if (!t || !byOrder || !byIndex || !count || n <= 0) return;
  for (int32_t i = 0; i < n; ++i) byOrder[i] = byIndex[i] = 0;
  for (int32_t i = 0; i < t->node_count && *count < n; ++i) {
    const kx_tree_node& g = t->nodes[size_t(i)];
    const uint8_t open = g.has_header && g.open ? 1 : 0;
    byOrder[*count] = open;
    ++*count;
    if (g.first_id >= 0 && g.first_id < n) byIndex[g.first_id] = open;
  }
}

// Reads the current widths from the host's list. For an unknown key the caller's array keeps its
// contents, so it should be initialised beforehand.
void kx_lm_dlg::get_tree_column_widths(int32_t key, int16_t* widths) const {
  const T* t = find_tree_list(key);
  if (!t || !widths) return;
  kx_list_columns read;
  t->column_widths(m_host, m_dialog_id, &read);
  for (int i = 0; i < 20; ++i) widths[i] = read.widths[i];
}

// The stored flag matters beyond the control itself, since on_tree_list_event opens and ticks
// nothing while it is false.
void kx_lm_dlg::enable_tree_list(int32_t key, bool on) {
  if (T* t = find_tree_list(key)) {
    t->enabled = on;
    push_focus();
    enable_item(t->control_id, on);
    pop_focus();
  }
}

// Uses the same flag as enable_tree_list: hiding stops the reactions to events, and showing sets
// the flag again.
void kx_lm_dlg::show_tree_list(int32_t key, bool on) {
  if (T* t = find_tree_list(key)) {
    t->enabled = on;
    push_focus();
    show_item(t->control_id, on);
    pop_focus();
  }
}

// Handles the events of registered trees and returns false for any other item, so the caller can
// pass the event on. A tick changes one row; opening or closing a group inserts or deletes the
// host's rows directly, without build_tree.
bool kx_lm_dlg::on_tree_list_event(kx_dlg_event& event) {
  // The sign is dropped before the lookup, so -7 and 7 mean the same list.
  const int32_t item = event.item < 0 ? -event.item : event.item;
  T* t = item ? find_tree_list(item) : nullptr;
  if (!t) return false;
  // What happened where, as the host tells it.
  int32_t type = 0, row = -1, column = -1;
  // If the host has no details, the event keeps the kind, row and column it came with.
  if (JD_GetListBrowserEventInfo(m_host, m_dialog_id, item, &type, &row, &column)) {
    event.kind = type;
    event.set_row(row);
    event.column = column;
  }
  EventGuard guard(*this);
  const int32_t key = t->control_id;
  // A click in a cell (-2) and a click on a column header (-3) open or tick
  // nothing; the other kinds, a double click among them, do.
  if (t->enabled && event.kind != -3 && event.kind != -2) {
    int32_t node = -1, child = -1;
    t->line_to_position(event.row(), node, child);
    bool changed = false;
    if (node >= 0 && child >= 0 && event.column >= 0 && event.column == t->column_positions[T::kCheckColumn]) {
      const int16_t rowId = t->rows[size_t(t->nodes[size_t(node)].children[size_t(child)])].key;
      // A row with a negative key has no check mark to change.
      if (rowId >= 0) {
        bool ticked = false;
        get_list_check(key, rowId, &ticked);
        // The new state is set before the redraw, which reads it back through get_list_check.
        set_list_check(key, rowId, !ticked);
        redraw_tree_row(key, event.row());
        changed = true;
      }
    } else if (node >= 0 && child < 0 && event.column >= 0 && event.column == t->column_positions[T::kNodeColumn] &&
               t->nodes[size_t(node)].has_header) {
      kx_tree_node& g = t->nodes[size_t(node)];
      push_focus();
      if (g.open) {
        g.open = false;
        // The same position is deleted each time because the rows below move up: for a header in
        // row 4 with three children, row 5 is deleted three times.
        for (int32_t j = 0; j < g.child_count; ++j)
          gSDK->DeleteListBrowserRow(m_dialog_id, item, int16_t(event.row() + 1));
      } else {
        // Set before the rows are filled, since fill_tree_row looks up the new lines in the tree.
        // For a header in row 4, three children arrive in rows 5, 6 and 7.
        g.open = true;
        for (int32_t j = 0; j < g.child_count; ++j) {
          const int16_t at = int16_t(event.row() + 1 + j);
          gSDK->InsertListBrowserRow(m_dialog_id, item, at, TXString(kDummy));
          for (int32_t role : {int32_t(T::kNameColumn), int32_t(T::kNodeColumn)})
            if (t->column_positions[size_t(role)] >= 0)
              gSDK->SetListBrowserCell(m_dialog_id, item, at, int16_t(t->column_positions[size_t(role)]), TXString(kDummy), -1);
        }
        for (int32_t j = 0; j < g.child_count; ++j) fill_tree_row(key, event.row() + 1 + j, TXString());
      }
      uint8_t open = g.open ? 1 : 0;
      // The callback may change the byte. Its value is taken over before the header is redrawn, so
      // the symbol matches the final state.
      on_list_group_toggled(key, &g, &open);
      g.open = open != 0;
      fill_tree_row(key, event.row(), g.name);
      // Opening or closing shifts the rows below, so their numbers have to be written again.
      if (t->options.flag1) renumber_rows(item);
      pop_focus();
      changed = true;
    }
    // The host brings the list up to date after rows or check marks changed.
    if (changed) JD_UpdateListBrowser(m_dialog_id, item);
  }
  if (event.kind != -5) event.handled = true;
  return true;
}
