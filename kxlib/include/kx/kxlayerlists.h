// Lists of the document's layers and saved views for pull-downs, and the
// tagged records KX code stores on objects. (The unit codes of lengths and
// volumes are kx/kxunit.h's.)
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxobjecttree.h"
#include "kx/kxpsarray.h"

struct CallBackBlock;

// The document's layers by name (or, with sheet layers named by their
// titles, every entry by its title), each entry keeping its layer. A new list, and one after reset, takes design and sheet
// layers, names them by their names and leaves out the layers the host keeps
// out of dialog lists; callers set the flags they need before filling.
class layer_array : public kx_ps_array {
 public:
  layer_array() { reset_flags(); }
  ~layer_array() override = default;

  int compare(const kx_ps* a, const kx_ps* b) override { return kx_ps_array::compare(a, b); }
  TXString& get_name(int index, TXString& name) override { return kx_ps_array::get_name(index, name); }
  bool set_name(int index, const TXString& name) override { return kx_ps_array::set_name(index, name); }
  void insert_with_name(int index, const TXString& name) override { kx_ps_array::insert_with_name(index, name); }

  // Appends the layers that pass the flags, in document order; a list that
  // takes design layers is then reversed as a whole (its first entry last).
  void fill(CallBackBlock* doc);
  void reset();
  // The layer of entry i; null outside the list or for an entry of a name only.
  KDObjectHandle get_layer(int index);

  bool m_design_layers = true;
  bool m_sheet_layers = true;
  bool m_sheet_titles = false;
  bool m_excluded_layers = false;

 private:
  void reset_flags();
  kx_ps m_work;
};

// Saved-view names, ordered by the host's string order.
class view_ps_array : public kx_ps_array {
 public:
  ~view_ps_array() override { m_error.clear(); }
  int compare(const kx_ps* a, const kx_ps* b) override;
};

// Stores a tagged record on an object: the object's block of the record's
// tag (made with size + 80 bytes when it has none) holds, from byte 84, the
// record's size and tag and then its own fields, size - 8 bytes in all.
// False for a record of no size or when the block cannot be had.
bool tag_setzen(CallBackBlock* doc, KDObjectHandle object, kx_tag& record);
