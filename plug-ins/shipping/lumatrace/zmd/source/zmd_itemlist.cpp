// The item list and the selectable item list.
#include "tessera/ItemListValue.h"

#include <algorithm>
#include <utility>

#include "tessera/HyperFile.h"
#include "zmd_customdata.h"

namespace Tessera {

void ListItem::TakeFrom(ListItem& o) {
  id = o.id;
  name = std::move(o.name);
  value = o.value;
  o.value.Free();
  tag = o.tag;
}

// ---- shared ----

bool ItemListBase::AddItem(int32_t id, const String& name, const GeData& value) {
  ListItem* item = items_.Append();
  if (!item) return false;
  item->id = id;
  item->name = name;
  item->value = value;
  return true;
}

int32_t ItemListBase::FindId(int32_t id) const {
  for (int32_t i = 0; i < items_.GetCount(); ++i)
    if (items_.At(i)->id == id) return i;
  return -1;
}

bool ItemListBase::SetItem(int32_t id, const String& name, const GeData& value) {
  ListItem* item = items_.At(FindId(id));
  if (!item) return false;
  item->name = name;
  item->value = value;
  return true;
}

GeData ItemListBase::GetValueAt(int32_t index) const {
  const ListItem* item = items_.At(index);
  return item ? item->value : GeData();
}

String ItemListBase::GetNameAt(int32_t index) const {
  const ListItem* item = items_.At(index);
  return item ? item->name : String();
}

void ItemListBase::SetValueAt(int32_t index, const GeData& value) {
  if (ListItem* item = items_.At(index)) item->value = value;
}
void ItemListBase::SetNameAt(int32_t index, const String& name) {
  if (ListItem* item = items_.At(index)) item->name = name;
}
void ItemListBase::SetIdAt(int32_t index, int32_t id) {
  if (ListItem* item = items_.At(index)) item->id = id;
}

int32_t ItemListBase::RemoveById(int32_t id) {
  const int32_t i = FindId(id);
  if (i < 0) return -1;
  items_.RemoveAt(i);
  if (index_ == i)
    index_ = -1;
  else if (i < index_)
    --index_;
  return i;
}

bool ItemListBase::CopyItems(const ItemListBase& source) {
  items_.Free();
  if (!items_.Resize(source.items_.GetCount())) {
    items_.Free();
    return false;
  }
  for (int32_t i = 0; i < source.items_.GetCount(); ++i) {
    const ListItem& s = *source.items_.At(i);
    ListItem& d = *items_.At(i);
    d.id = s.id;
    d.name = s.name;
    d.value = s.value;
    d.tag = s.tag;
  }
  return true;
}

bool ItemListBase::SameItems(const ItemListBase& o, bool withTags) const {
  for (int32_t i = 0; i < items_.GetCount(); ++i) {
    const ListItem& a = *items_.At(i);
    const ListItem& b = *o.items_.At(i);
    if (a.id != b.id || !(a.value == b.value) || a.name != b.name || (withTags && a.tag != b.tag)) return false;
  }
  return true;
}

namespace {

bool WriteItem(HyperFile* hf, const ListItem& item, bool withTag) {
  BaseContainer holder;
  holder.SetData(0, item.value);
  return hf->WriteContainer(holder) && hf->WriteString(item.name) && hf->WriteInt32(item.id) &&
         (!withTag || hf->WriteInt32(item.tag));
}

bool ReadItem(HyperFile* hf, ListItem& item, bool withTag) {
  BaseContainer holder;
  if (!hf->ReadContainer(&holder, true) || !hf->ReadString(&item.name) || !hf->ReadInt32(&item.id)) return false;
  item.value = holder.GetData(0);
  return !withTag || hf->ReadInt32(&item.tag);
}

}  // namespace

// ---- item list ----

ItemListValue* ItemListValue::Alloc() { return HeapNew<ItemListValue>(); }

void ItemListValue::Free(ItemListValue* list) {
  if (list) HeapDelete(list);
}

void ItemListValue::Free(ItemListValue** list) {
  if (!list) return;
  Free(*list);
  *list = nullptr;
}

void ItemListValue::RemoveItem(int32_t id) { RemoveById(id); }

int32_t ItemListValue::GetIdAt(int32_t index) const {
  const ListItem* item = items_.At(index);
  return item ? item->id : 0;
}

bool ItemListValue::CopyTo(ItemListValue* d) const {
  if (!d) return false;
  if (d == this) return true;
  if (GetCount() == 0) {
    d->items_.Free();
    return true;
  }
  if (!d->CopyItems(*this)) return false;
  d->index_ = index_;
  d->mode_ = mode_;
  return true;
}

bool ItemListValue::Differs(const ItemListValue& o) const {
  if (GetCount() != o.GetCount() || mode_ != o.mode_ || index_ != o.index_) return true;
  return !SameItems(o, false);
}

bool ItemListValue::Write(HyperFile* hf) const {
  if (!hf->WriteInt32(GetCount()) || !hf->WriteInt32(index_) || !hf->WriteInt32(mode_)) return false;
  for (int32_t i = 0; i < GetCount(); ++i)
    if (!WriteItem(hf, *items_.At(i), false)) return false;
  return true;
}

bool ItemListValue::Read(HyperFile* hf, int32_t) {
  int32_t n = 0;
  if (!hf->ReadInt32(&n) || !hf->ReadInt32(&index_) || !hf->ReadInt32(&mode_) || n < 0) return false;
  items_.Free();
  for (int32_t i = 0; i < n; ++i) {
    ListItem* item = items_.Append();
    if (!item || !ReadItem(hf, *item, false)) return false;
  }
  return true;
}

// ---- selectable item list ----

SelectableItemListValue::~SelectableItemListValue() {
  BaseSelect::Free(selection_);
  BaseLink::Free(link_);
}

bool SelectableItemListValue::Init() {
  if (!selection_) selection_ = BaseSelect::Alloc();
  if (!link_) link_ = BaseLink::Alloc();
  return selection_ && link_;
}

SelectableItemListValue* SelectableItemListValue::Alloc() {
  auto* v = HeapNew<SelectableItemListValue>();
  if (v && !v->Init()) HeapDelete(v);
  return v;
}

void SelectableItemListValue::Free(SelectableItemListValue* list) {
  if (list) HeapDelete(list);
}

void SelectableItemListValue::Free(SelectableItemListValue** list) {
  if (!list) return;
  Free(*list);
  *list = nullptr;
}

int32_t SelectableItemListValue::GetIdAt(int32_t index) const {
  const ListItem* item = items_.At(index);
  return item ? item->id : -1;
}

int32_t SelectableItemListValue::GetTagAt(int32_t index) const {
  const ListItem* item = items_.At(index);
  return item ? item->tag : 0;
}

void SelectableItemListValue::SetTagAt(int32_t index, int32_t tag) {
  if (ListItem* item = items_.At(index)) item->tag = tag;
}

void SelectableItemListValue::RemoveItem(int32_t id) {
  const int32_t before = GetCount();
  const int32_t i = RemoveById(id);
  if (i < 0 || !selection_) return;
  // The selection follows the items: the indexes after the removed one move
  // down by one.
  if (before >= 2 && selection_->GetRangeCount() > 0 && i != before - 1) {
    uint8_t* bytes = selection_->ToArray(before);
    if (bytes) {
      for (int32_t k = i; k + 1 < before; ++k) bytes[k] = bytes[k + 1];
      selection_->FromArray(bytes, before - 1);
      FreeMem(bytes);
      return;
    }
  }
  selection_->DeselectAll();
}

void SelectableItemListValue::SetCurrentIndex(int32_t index) {
  if (!selection_) return;
  if (index >= 0 && index < GetCount()) {
    index_ = index;
    if (!(mode_ & kModeMultiple)) selection_->DeselectAll();
    selection_->Select(index);
  } else if (index == -1) {
    index_ = -1;
    selection_->DeselectAll();
  }
}

void SelectableItemListValue::Clear() {
  items_.Free();
  index_ = -1;
  if (selection_) selection_->DeselectAll();
}

void SelectableItemListValue::GetSelection(BaseSelect* out) const {
  if (out && selection_) selection_->CopyTo(out);
}

void SelectableItemListValue::SetSelection(const BaseSelect* s) {
  if (!selection_) return;
  if (!s || s->GetRangeCount() == 0) {
    selection_->DeselectAll();
    index_ = -1;
    return;
  }
  const int32_t count = GetCount();
  int32_t first = 0, last = 0, ignored = 0;
  s->GetRange(0, &first, &ignored);
  s->GetRange(s->GetRangeCount() - 1, &ignored, &last);
  if (first >= 0 && last < count) {
    s->CopyTo(selection_);
  } else {
    selection_->DeselectAll();
    if (last - first > 0) {
      for (int32_t r = 0; r < s->GetRangeCount(); ++r) {
        int32_t a = 0, b = 0;
        s->GetRange(r, &a, &b);
        for (int64_t k = std::max(a, 0); k <= b && k < count; ++k) selection_->Select(int32_t(k));
      }
    } else {
      index_ = count == 0 ? -1 : (first >= count ? count - 1 : 0);
      if (index_ != -1) selection_->Select(index_);
      return;
    }
  }
  int32_t a = 0, b = 0;
  index_ = selection_->GetRange(0, &a, &b) ? a : -1;
}

void SelectableItemListValue::GetSelectedIds(BaseSelect* out) const {
  if (!out) return;
  out->DeselectAll();
  if (!selection_) return;
  for (int32_t r = 0; r < selection_->GetRangeCount(); ++r) {
    int32_t a = 0, b = 0;
    selection_->GetRange(r, &a, &b);
    // A selection read from a file may name indexes far past the items.
    for (int64_t k = std::max(a, 0); k <= b && k < items_.GetCount(); ++k)
      if (const ListItem* item = items_.At(int32_t(k))) out->Select(item->id);
  }
}

bool SelectableItemListValue::CopyTo(SelectableItemListValue* d, TransArray* trans) const {
  if (!d) return false;
  if (d == this) return true;
  if (GetCount() == 0) {
    d->items_.Free();
    return true;
  }
  if (!d->CopyItems(*this)) return false;
  d->index_ = index_;
  d->mode_ = mode_;
  if (!selection_ || !d->selection_ || !selection_->CopyTo(d->selection_)) return false;
  if (!settings_.CopyTo(&d->settings_, 0, trans)) return false;
  if (link_ && d->link_) link_->CopyTo(d->link_, &trans);
  for (int32_t i = 0; i < 4; ++i) d->integers[i] = integers[i];
  return true;
}

bool SelectableItemListValue::Differs(const SelectableItemListValue& o) const {
  for (int32_t i = 0; i < 4; ++i)
    if (integers[i] != o.integers[i]) return true;
  if (GetCount() != o.GetCount() || mode_ != o.mode_ || index_ != o.index_) return true;
  if ((selection_ == nullptr) != (o.selection_ == nullptr) || (selection_ && !selection_->IsEqual(o.selection_)))
    return true;
  if (!settings_.IsEqual(o.settings_)) return true;
  if ((link_ ? link_->GetTarget() : nullptr) != (o.link_ ? o.link_->GetTarget() : nullptr)) return true;
  return !SameItems(o, true);
}

bool SelectableItemListValue::Write(HyperFile* hf) const {
  if (!selection_ || !link_) return false;
  if (!hf->WriteInt32(GetCount()) || !hf->WriteInt32(index_) || !hf->WriteInt32(mode_) || !selection_->Write(hf))
    return false;
  for (int32_t i = 0; i < GetCount(); ++i)
    if (!WriteItem(hf, *items_.At(i), true)) return false;
  if (!link_->Write(hf) || !hf->WriteContainer(settings_)) return false;
  for (int32_t v : integers)
    if (!hf->WriteInt32(v)) return false;
  return true;
}

bool SelectableItemListValue::Read(HyperFile* hf, int32_t level) {
  if (!selection_ || !link_) return false;
  int32_t n = 0;
  if (!hf->ReadInt32(&n) || !hf->ReadInt32(&index_) || !hf->ReadInt32(&mode_) || n < 0) return false;
  int32_t id = 0, chunkLevel = 0;
  uint8_t tag = 0;
  if (!hf->ReadChunkStart(&tag) || tag != kTagChunkStart || !hf->ReadChunkIds(&id, &chunkLevel) ||
      !selection_->Read(hf, id, chunkLevel))
    return false;
  // Every item takes bytes: a count the rest of the stream cannot hold is
  // refused before the items are made.
  if (n > hf->GetRemaining()) return false;
  items_.Free();
  if (!items_.Resize(n)) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!ReadItem(hf, *items_.At(i), true)) return false;
  if (level >= 1) {
    if (!link_->Read(hf) || !hf->ReadContainer(&settings_, true)) return false;
    for (int32_t& v : integers)
      if (!hf->ReadInt32(&v)) return false;
  }
  return true;
}

// ---- registry rows ----

namespace {

void* ListCreate() { return ItemListValue::Alloc(); }
void ListFree(void* p) { ItemListValue::Free(static_cast<ItemListValue*>(p)); }
bool ListCopy(const void* s, void* d, TransArray*) {
  return s && static_cast<const ItemListValue*>(s)->CopyTo(static_cast<ItemListValue*>(d));
}
int32_t ListCompare(const void* a, const void* b) {
  if (!a || !b) return 0;
  return static_cast<const ItemListValue*>(a)->Differs(*static_cast<const ItemListValue*>(b)) ? 1 : 0;
}
bool ListWrite(const void* p, HyperFile* hf) { return static_cast<const ItemListValue*>(p)->Write(hf); }
bool ListRead(void* p, HyperFile* hf, int32_t level) { return static_cast<ItemListValue*>(p)->Read(hf, level); }

void* SelectableCreate() { return SelectableItemListValue::Alloc(); }
void SelectableFree(void* p) { SelectableItemListValue::Free(static_cast<SelectableItemListValue*>(p)); }
bool SelectableCopy(const void* s, void* d, TransArray* trans) {
  return s && static_cast<const SelectableItemListValue*>(s)->CopyTo(static_cast<SelectableItemListValue*>(d), trans);
}
int32_t SelectableCompare(const void* a, const void* b) {
  if (!a || !b) return 0;
  return static_cast<const SelectableItemListValue*>(a)->Differs(*static_cast<const SelectableItemListValue*>(b)) ? 1
                                                                                                                 : 0;
}
bool SelectableWrite(const void* p, HyperFile* hf) { return static_cast<const SelectableItemListValue*>(p)->Write(hf); }
bool SelectableRead(void* p, HyperFile* hf, int32_t level) {
  return static_cast<SelectableItemListValue*>(p)->Read(hf, level);
}

}  // namespace

const CustomDataType* ItemListCustomDataTypes(int32_t* count) {
  static const CustomDataType types[] = {
      MakeCustomDataType(ItemListValue::kTypeId, 0, ListCreate, ListFree, ListCopy, ListCompare, ListWrite, ListRead),
      MakeCustomDataType(SelectableItemListValue::kTypeId, 1, SelectableCreate, SelectableFree, SelectableCopy,
                         SelectableCompare, SelectableWrite, SelectableRead),
  };
  *count = 2;
  return types;
}

}  // namespace Tessera
