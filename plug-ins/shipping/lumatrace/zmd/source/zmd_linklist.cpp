// The link list value and its element map.
#include <cstring>

#include "tessera/BaseList2D.h"
#include "tessera/HyperFile.h"
#include "tessera/LinkList.h"
#include "zmd_customdata.h"

namespace Tessera {

// Keeps a list of links to scene elements, each entry with flags, a mark and a settings container,
// and turns it into a sorted map for quick lookups. The list keeps the order of its entries and
// allows duplicates; the map is sorted by element address and holds an element once. An entry
// moves by handing over its link and settings, which empties the settings of the source. Links can
// lose their target, so the code that saves, searches or maps the list tests the target first.
// Stored lists hold live links only, with the settings in a second run behind the flags and links.
void LinkListEntry::TakeFrom(LinkListEntry& o) {
  o.link.MoveTo(&link);
  settings = o.settings;
  o.settings.FlushAll();
  flags = o.flags;
  mark = o.mark;
}

// ---------------------------------------------------------------------------
// Element map

int64_t LinkElementMap::Find(const GeListNode* e, int64_t lo, int64_t hi) const {
  // Both bounds are inclusive and clamped to the filled part, so a hi that is too large just means
  // "to the end". An empty map gives hi = -1 and the loop never runs.
  if (lo < 0) lo = 0;
  if (hi >= count_) hi = count_ - 1;
  while (lo <= hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (pairs_[mid].element == e) return mid;
    if (pairs_[mid].element < e)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

// A missing element yields flags 0, which a present one may hold too; only the return value tells
// them apart.
bool LinkElementMap::Lookup(const GeListNode* e, int32_t* flags, int64_t lo, int64_t hi) const {
  const int64_t i = Find(e, lo, hi);
  if (flags) *flags = i >= 0 ? pairs_[i].flags : 0;
  return i >= 0;
}

void LinkElementMap::Clear() {
  if (pairs_) FreeMem(pairs_);
  count_ = capacity_ = 0;
}

// Returns false both for an element already present and for a failed growth, and *failed separates
// the two. A duplicate keeps the flags it was first stored with. The search uses a half-open
// range, unlike Find, because lo must be able to end at count_ when the new element belongs last.
bool LinkElementMap::Insert(const GeListNode* e, int32_t flags, bool* failed) {
  *failed = false;
  int64_t lo = 0, hi = count_;
  while (lo < hi) {
    const int64_t mid = (lo + hi) / 2;
    if (pairs_[mid].element < e)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < count_ && pairs_[lo].element == e) return false;
  if (count_ == capacity_) {
    const int64_t cap = RecordGrowthCapacity(capacity_);
    auto* grown = static_cast<Pair*>(ReallocMem(pairs_, cap * int64_t(sizeof(Pair))));
    if (!grown) {
      *failed = true;
      return false;
    }
    // Pointer and capacity change only once the larger block exists, so a failed growth leaves the
    // map's fields as they were.
    pairs_ = grown;
    capacity_ = cap;
  }
  std::memmove(pairs_ + lo + 1, pairs_ + lo, size_t(count_ - lo) * sizeof(Pair));
  pairs_[lo] = {e, flags};
  ++count_;
  return true;
}

// ---------------------------------------------------------------------------
// List

bool LinkListData::AddLink(GeListNode* element, int32_t flags) {
  LinkListEntry* e = entries_.Append();
  if (!e) return false;
  e->link.SetTarget(element);
  e->flags = flags;
  return true;
}

GeListNode* LinkListData::GetElement(int32_t i) const {
  const LinkListEntry* e = entries_.At(i);
  return e ? e->link.GetTarget() : nullptr;
}

int32_t LinkListData::FindIndex(const GeListNode* element) const {
  // Without this test a null would match the first entry whose link has lost its target.
  if (!element) return -1;
  for (int32_t i = 0; i < entries_.GetCount(); ++i)
    if (entries_.At(i)->link.GetTarget() == element) return i;
  return -1;
}

int32_t LinkListData::GetFlags(int32_t i) const {
  const LinkListEntry* e = entries_.At(i);
  return e ? e->flags : 0;
}

void LinkListData::SetFlags(int32_t i, int32_t flags) {
  if (LinkListEntry* e = entries_.At(i)) e->flags = flags;
}

// Points into the entry itself, so changes through it alter the list although the method is const.
// Don't keep the pointer across Clear or Read.
BaseContainer* LinkListData::GetSettings(int32_t i) const {
  LinkListEntry* e = entries_.At(i);
  return e ? &e->settings : nullptr;
}

uint8_t LinkListData::GetMark(int32_t i) const {
  const LinkListEntry* e = entries_.At(i);
  return e ? e->mark : 0;
}

namespace {

// Objects below `node`, depth first, inserted with `flags`. A child the map
// cannot grow for is left out with its own children; its siblings still go in.
void InsertChildren(LinkElementMap* map, const GeListNode* node, int32_t flags) {
  for (const GeListNode* c = node->GetFirstChild(); c; c = c->GetNext()) {
    // An object of another type is passed over together with everything below it.
    if (!c->IsInstanceOf(5155)) continue;
    bool failed = false;
    map->Insert(c, flags, &failed);
    if (!failed) InsertChildren(map, c, flags);
  }
}

}  // namespace

bool LinkListData::Resize(int32_t n, int32_t flags) {
  const int64_t capacity = entries_.GetCapacity();
  // Computed in 64 bits so that the sum and the product cannot overflow an int32_t. With capacity
  // 16 and 10 entries added, 26 * 3 / 2 is 39, rounded up to 48. If nothing is added the step is 0
  // and 16 is passed on instead.
  const int64_t added = int64_t(n) - entries_.GetCount();
  // The growth step of the record arrays, for all the entries added at once.
  const int64_t step = added > 0 ? ((capacity + added) * 3 / 2 + 15) / 16 * 16 : 0;
  const int64_t growTo = (flags & kResizeExact) ? n : (step > 0 ? step : 16);
  return entries_.Resize(n, growTo, (flags & kResizeTrim) != 0);
}

// Returns null for an empty list as well as for a failed allocation. The list keeps no pointer to
// the map, so the caller has to free it.
LinkElementMap* LinkListData::BuildElementMap(int32_t bit) const {
  if (entries_.GetCount() == 0) return nullptr;
  auto* map = HeapNew<LinkElementMap>();
  if (!map) return nullptr;
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    const LinkListEntry* e = entries_.At(i);
    const GeListNode* element = e->link.GetTarget();
    if (!element) continue;
    bool failed = false;
    // With -1, linked elements of all types go in and no children are followed.
    if (bit == -1) {
      map->Insert(element, e->flags, &failed);
      continue;
    }
    if (!element->IsInstanceOf(5155)) continue;
    map->Insert(element, e->flags, &failed);
    if (failed) continue;
    // Children take the flags of the entry above them. As the first insert wins, a child that also
    // has its own entry later in the list keeps the flags of its parent, so the order of entries
    // matters.
    if (e->flags & (1 << (bit & 31))) InsertChildren(map, element, e->flags);
  }
  return map;
}

bool LinkListData::CopyTo(LinkListData* dest, TransArray* trans) const {
  if (!dest) return false;
  // Emptied before anything is read from this list, so dest must be a different list.
  dest->Clear();
  if (entries_.GetCount() == 0) return true;
  if (!dest->Resize(entries_.GetCount(), kResizeExact)) return false;
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    const LinkListEntry* s = entries_.At(i);
    LinkListEntry* d = dest->entries_.At(i);
    d->flags = s->flags;
    s->link.CopyTo(&d->link, &trans);
    s->settings.CopyTo(&d->settings, 0, trans);
    d->mark = s->mark;
  }
  return true;
}

bool LinkListData::Differs(const LinkListData* a, const LinkListData* b) {
  // Two nulls count as different too. The equal counts checked here let the loop use one index for
  // both lists.
  if (!a || !b || a->GetCount() != b->GetCount()) return true;
  for (int32_t i = 0; i < a->GetCount(); ++i) {
    const LinkListEntry *x = a->entries_.At(i), *y = b->entries_.At(i);
    if (x->flags != y->flags || x->link.GetTarget() != y->link.GetTarget() || x->mark != y->mark ||
        !x->settings.IsEqual(y->settings))
      return true;
  }
  return false;
}

bool LinkListData::Write(HyperFile* hf) const {
  // Counted in a pass of its own because the number precedes the entries. Entries without a target
  // are dropped: of three with a dead one in the middle, two are written, and the last comes back
  // at index 1. The loops below must use the same test or the count will not match. The mark is
  // not stored.
  int32_t live = 0;
  for (int32_t i = 0; i < entries_.GetCount(); ++i)
    if (entries_.At(i)->link.GetTarget()) ++live;
  if (!hf->WriteInt32(live)) return false;
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    const LinkListEntry* e = entries_.At(i);
    if (e->link.GetTarget() && (!hf->WriteInt32(e->flags) || !e->link.Write(hf))) return false;
  }
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    const LinkListEntry* e = entries_.At(i);
    if (e->link.GetTarget() && !hf->WriteContainer(e->settings)) return false;
  }
  return true;
}

bool LinkListData::Read(HyperFile* hf, int32_t level) {
  int32_t n = 0;
  if (!hf->ReadInt32(&n)) return false;
  // Each entry takes at least its flags and a link value in the stream.
  if (!hf->CountFits(n, 10)) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  // Comes after the check of the count, so a rejected count leaves the old entries in place. A
  // failure further down does not bring them back.
  Clear();
  if (!Resize(n, kResizeExact)) return false;
  for (int32_t i = 0; i < n; ++i) {
    LinkListEntry* e = entries_.At(i);
    if (!hf->ReadInt32(&e->flags) || !e->link.Read(hf)) return false;
  }
  // Lower levels take no settings from the stream. The loop runs after all the flags and links,
  // matching the second run in Write.
  if (level >= 2) {
    for (int32_t i = 0; i < n; ++i)
      if (!hf->ReadContainer(&entries_.At(i)->settings, true)) return false;
  }
  return true;
}

CustomDataType LinkListCustomType() {
  return MakeCustomDataType(
      LinkListData::kTypeId, 2, []() -> void* { return HeapNew<LinkListData>(); },
      [](void* p) {
        auto* v = static_cast<LinkListData*>(p);
        HeapDelete(v);
      },
      [](const void* src, void* dst, TransArray* trans) {
        return src && dst && static_cast<const LinkListData*>(src)->CopyTo(static_cast<LinkListData*>(dst), trans);
      },
      [](const void* a, const void* b) {
        return LinkListData::Differs(static_cast<const LinkListData*>(a), static_cast<const LinkListData*>(b)) ? 1
                                                                                                             : 0;
      },
      [](const void* p, HyperFile* hf) { return static_cast<const LinkListData*>(p)->Write(hf); },
      [](void* p, HyperFile* hf, int32_t level) { return static_cast<LinkListData*>(p)->Read(hf, level); });
}

}  // namespace Tessera
