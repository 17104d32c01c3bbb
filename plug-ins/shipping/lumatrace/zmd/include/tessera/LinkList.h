// The link list value (1009290): links to scene elements, each with flag
// bits, a settings container and a mark byte; and the sorted element map
// built from it, optionally with the objects below listed objects.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/OwnedBlock.h"

namespace Tessera {

class GeListNode;
class HyperFile;
class TransArray;

struct LinkListEntry {
  BaseLink link;
  BaseContainer settings;
  int32_t flags = 0;
  uint8_t mark = 0;
  void TakeFrom(LinkListEntry& o);
};

class LinkElementMap {
 public:
  struct Pair {
    const GeListNode* element;
    int32_t flags;
  };
  LinkElementMap() = default;
  LinkElementMap(const LinkElementMap&) = delete;
  LinkElementMap& operator=(const LinkElementMap&) = delete;
  ~LinkElementMap() { Clear(); }
  static void Free(LinkElementMap*& map) { HeapDelete(map); }

  bool Contains(const GeListNode* e) const { return Find(e, 0, count_ - 1) >= 0; }
  bool Contains(const GeListNode* e, int64_t lo, int64_t hi) const { return Find(e, lo, hi) >= 0; }
  bool Lookup(const GeListNode* e, int32_t* flags) const { return Lookup(e, flags, 0, count_ - 1); }
  bool Lookup(const GeListNode* e, int32_t* flags, int64_t lo, int64_t hi) const;
  const GeListNode* GetElementAt(int64_t i) const { return i >= 0 && i < count_ ? pairs_[i].element : nullptr; }
  int64_t GetCount() const { return count_; }
  void Clear();
  // Inserts at the sorted place; false when the element is there already
  // or the block cannot grow (`failed` tells which).
  bool Insert(const GeListNode* e, int32_t flags, bool* failed);

 private:
  int64_t Find(const GeListNode* e, int64_t lo, int64_t hi) const;
  Pair* pairs_ = nullptr;
  int64_t count_ = 0;
  int64_t capacity_ = 0;
};

class LinkListData {
 public:
  static constexpr int32_t kTypeId = 1009290;
  LinkListData() = default;
  LinkListData(const LinkListData&) = delete;
  LinkListData& operator=(const LinkListData&) = delete;

  bool AddLink(GeListNode* element, int32_t flags);
  int32_t GetCount() const { return entries_.GetCount(); }
  GeListNode* GetElement(int32_t i) const;
  int32_t FindIndex(const GeListNode* element) const;
  int32_t GetFlags(int32_t i) const;
  void SetFlags(int32_t i, int32_t flags);
  BaseContainer* GetSettings(int32_t i) const;
  uint8_t GetMark(int32_t i) const;
  void Remove(int32_t i) { entries_.RemoveAt(i); }
  void Clear() { entries_.Free(); }
  int32_t GetCapacity() const { return entries_.GetCapacity(); }
  // Flag bits of Resize: kResizeTrim fits the block to the new count after
  // it shrank, kResizeExact reserves exactly the count asked for (otherwise
  // a growing list takes the record arrays' growth step). Added entries are
  // always constructed: an entry holds a link and a container, which cannot
  // be left unmade, so kResizeNoConstruct changes nothing.
  static constexpr int32_t kResizeTrim = 1;
  static constexpr int32_t kResizeExact = 2;
  static constexpr int32_t kResizeNoConstruct = 4;
  bool Resize(int32_t n, int32_t flags);
  // A new map of the listed elements (see the value's notes), or null when
  // the list is empty or memory is short.
  LinkElementMap* BuildElementMap(int32_t bit) const;

  bool CopyTo(LinkListData* dest, TransArray* trans) const;
  static bool Differs(const LinkListData* a, const LinkListData* b);
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t level);

 private:
  OwnedBlock<LinkListEntry, BlockGrowth::kRecord> entries_;
};

}  // namespace Tessera
