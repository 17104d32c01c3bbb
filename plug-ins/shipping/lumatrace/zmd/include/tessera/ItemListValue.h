// Two custom values holding an ordered list of items (an id, a name and a
// value each): the item list (type 1018397) marks one item as selected by
// its index; the selectable item list (type 1019655) keeps a set of selected
// indexes, a container, a link and four integers beside its current index.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/BaseSelect.h"
#include "tessera/GeData.h"
#include "tessera/OwnedBlock.h"
#include "tessera/String.h"

namespace Tessera {

class HyperFile;
class TransArray;

struct ListItem {
  int32_t id = 0;
  String name;
  GeData value;
  int32_t tag = 0;  // the selectable list's only
  void TakeFrom(ListItem& o);
};

// What both lists share: the items and their look-ups by index and id.
class ItemListBase {
 public:
  bool AddItem(int32_t id, const String& name, const GeData& value);
  bool SetItem(int32_t id, const String& name, const GeData& value);
  int32_t GetCount() const { return items_.GetCount(); }
  GeData GetValueAt(int32_t index) const;
  String GetNameAt(int32_t index) const;
  void SetValueAt(int32_t index, const GeData& value);
  void SetNameAt(int32_t index, const String& name);
  void SetIdAt(int32_t index, int32_t id);
  int32_t FindId(int32_t id) const;
  int32_t GetMode() const { return mode_; }
  void SetMode(int32_t mode) { mode_ = mode; }

 protected:
  // The removed item's index, or -1 when no item has the id.
  int32_t RemoveById(int32_t id);
  bool CopyItems(const ItemListBase& source);
  bool SameItems(const ItemListBase& other, bool withTags) const;

  int32_t mode_ = 0;
  int32_t index_ = -1;  // selected (item list) or current (selectable list)
  OwnedBlock<ListItem, BlockGrowth::kRecord> items_;
};

class ItemListValue : public ItemListBase {
 public:
  static constexpr int32_t kTypeId = 1018397;

  // A new empty list, or null when memory is short.
  static ItemListValue* Alloc();
  // Frees the list with its items; null is ignored. The second form also
  // nulls the caller's pointer.
  static void Free(ItemListValue* list);
  static void Free(ItemListValue** list);

  void RemoveItem(int32_t id);
  int32_t GetSelectedIndex() const { return index_; }
  void SetSelectedIndex(int32_t index) {
    if (index >= 0 && index < GetCount()) index_ = index;
  }
  int32_t GetIdAt(int32_t index) const;

  bool CopyTo(ItemListValue* destination) const;
  bool Differs(const ItemListValue& other) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);
};

class SelectableItemListValue : public ItemListBase {
 public:
  static constexpr int32_t kTypeId = 1019655;
  // Several items may be selected.
  static constexpr int32_t kModeMultiple = 2;

  SelectableItemListValue() = default;
  SelectableItemListValue(const SelectableItemListValue&) = delete;
  SelectableItemListValue& operator=(const SelectableItemListValue&) = delete;
  ~SelectableItemListValue();
  // Makes the selection set and the link.
  bool Init();
  // A new empty list with its selection set and link, or null when any of
  // them cannot be made (nothing is left then).
  static SelectableItemListValue* Alloc();
  // Frees the list with its items, selection, link and container; null is
  // ignored. The second form also nulls the caller's pointer.
  static void Free(SelectableItemListValue* list);
  static void Free(SelectableItemListValue** list);

  void RemoveItem(int32_t id);
  int32_t GetCurrentIndex() const { return index_; }
  void SetCurrentIndex(int32_t index);
  int32_t GetIdAt(int32_t index) const;
  int32_t GetTagAt(int32_t index) const;
  void SetTagAt(int32_t index, int32_t tag);
  void Clear();
  void GetSelection(BaseSelect* out) const;
  void SetSelection(const BaseSelect* selection);
  void GetSelectedIds(BaseSelect* out) const;
  const BaseSelect* GetSelectionSet() const { return selection_; }
  BaseContainer* GetSettings() { return &settings_; }
  BaseLink* GetLink() const { return link_; }

  bool CopyTo(SelectableItemListValue* destination, TransArray* trans) const;
  bool Differs(const SelectableItemListValue& other) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);

  int32_t integers[4] = {-1, -1, -1, -1};

 private:
  BaseSelect* selection_ = nullptr;
  BaseContainer settings_;
  BaseLink* link_ = nullptr;
};

}  // namespace Tessera
