// Parameter paths and the per-element parameter value list.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "tessera/HyperFile.h"
#include "tessera/ParamPath.h"

namespace Tessera {
namespace {

// Builds and compares parameter paths, and keeps a list of values whose keys are such paths. A
// path is an array of levels that ends at the first id 0 or at its count, and a read past the end
// yields this shared level, so the comparison loops need no bounds checks. Lookup, setting and
// removal in the list go through the path comparison, in which a zero data type or extra matches
// anything. New entries are made through one growth routine, and both classes write themselves to
// a HyperFile stream and read themselves back.
const ParamLevel kZeroLevel;

}  // namespace

// The id must match exactly, while a zero data type or extra on either side is a wildcard. The
// relation is therefore not transitive: with equal ids, type 1 equals type 0 and type 0 equals
// type 2, yet 1 and 2 differ. Where several list keys could match, the first in list order wins.
bool ParamLevel::IsEqual(const ParamLevel& a, const ParamLevel& b) {
  if (a.id != b.id) return false;
  if (a.dataType != 0 && b.dataType != 0 && a.dataType != b.dataType) return false;
  if (a.extra != 0 && b.extra != 0 && a.extra != b.extra) return false;
  return true;
}

// Overwrites the fields without freeing, so it suits a path that owns no block yet. The Init
// functions below start with it and carry the same precondition; Assign is the one that releases
// earlier levels.
void ParamPath::InitEmpty() {
  count_ = 0;
  levels_ = nullptr;
}

void ParamPath::Free() {
  if (levels_) FreeMem(levels_);
  count_ = 0;
}

void ParamPath::InitFromId(int32_t id) {
  InitEmpty();
  ParamLevel l;
  l.id = id;
  PushLevel(l);
}

void ParamPath::InitFromLevel(const ParamLevel& level) {
  InitEmpty();
  PushLevel(level);
}

void ParamPath::InitFromLevels(const ParamLevel& l1, const ParamLevel& l2) {
  InitEmpty();
  PushLevel(l1);
  PushLevel(l2);
}

void ParamPath::InitFromLevels(const ParamLevel& l1, const ParamLevel& l2, const ParamLevel& l3) {
  InitEmpty();
  PushLevel(l1);
  PushLevel(l2);
  PushLevel(l3);
}

void ParamPath::InitCopy(const ParamPath& other) {
  InitEmpty();
  Assign(other);
}

// Assign takes all levels of the first path, while Append takes the second only up to its first id
// 0.
void ParamPath::InitConcat(const ParamPath& a, const ParamPath& b) {
  InitEmpty();
  Assign(a);
  Append(b);
}

const ParamLevel& ParamPath::GetLevel(int32_t index) const {
  // Index -1 asks for the last level with a nonzero id. For ids 5, 7, 0 the search steps back from
  // index 2 and returns the level with id 7. If every id is zero it stops at index 0 and returns
  // that level.
  if (index == -1) {
    if (count_ == 0) return kZeroLevel;
    int32_t i = count_ - 1;
    while (i > 0 && levels_[i].id == 0) --i;
    return levels_[i];
  }
  // Any other index out of range gets the zero level instead of an error. IsEqual, IsPartOf and
  // GetSubPath rely on this to end their loops.
  if (index < 0 || index >= count_) return kZeroLevel;
  return levels_[index];
}

// Counts levels before the first id 0, which can be fewer than count_. Append and Write use this
// depth, so levels behind a zero id are neither appended nor written.
int32_t ParamPath::GetDepth() const {
  int32_t d = 0;
  while (d < count_ && levels_[d].id != 0) ++d;
  return d;
}

void ParamPath::PushLevel(const ParamLevel& level) {
  // The result goes into a local first, because a failed reallocation leaves the old block valid
  // and levels_ must keep pointing to it.
  auto* n = static_cast<ParamLevel*>(ReallocMem(levels_, int64_t(count_ + 1) * int64_t(sizeof(ParamLevel))));
  if (!n) return;  // the level is dropped, the path keeps its levels
  n[count_] = level;
  levels_ = n;
  ++count_;
}

void ParamPath::SetLastLevel(const ParamLevel& level) {
  if (count_ == 0) {
    PushLevel(level);
    return;
  }
  levels_[count_ - 1] = level;
}

// Only the count shrinks; the block stays as it is until the next PushLevel resizes it.
int32_t ParamPath::PopLevel() {
  if (count_ > 0) --count_;
  return count_;
}

void ParamPath::Append(const ParamPath& other) {
  // PushLevel may move the block, and GetLevel hands it a reference into that same block when a
  // path is appended to itself. Reading from a copy keeps the source in place.
  if (&other == this) {
    ParamPath copy(other);
    Append(copy);
    return;
  }
  const int32_t depth = other.GetDepth();
  for (int32_t i = 0; i < depth; ++i) PushLevel(other.GetLevel(i));
}

void ParamPath::Assign(const ParamPath& other) {
  // Without this test, Free would release the levels that are about to be copied.
  if (&other == this) return;
  Free();
  if (other.count_ == 0) return;
  auto* n = static_cast<ParamLevel*>(AllocMemClear(int64_t(other.count_) * int64_t(sizeof(ParamLevel))));
  if (!n) return;
  std::memcpy(n, other.levels_, sizeof(ParamLevel) * size_t(other.count_));
  levels_ = n;
  count_ = other.count_;
}

// Copies from start up to the first id 0. For ids 5, 7, 9 and start 1 the result is 7, 9; a start
// at or past the end gives an empty path.
ParamPath ParamPath::GetSubPath(int32_t start) const {
  ParamPath r;
  for (int32_t i = start; GetLevel(i).id != 0; ++i) r.PushLevel(GetLevel(i));
  return r;
}

// Walks both paths until a level differs or the other path ends, then compares that last pair. For
// 5 against 5, 7 the walk stops at index 1, where the zero level meets id 7, so the paths differ.
bool ParamPath::IsEqual(const ParamPath& other) const {
  int32_t i = 0;
  while (ParamLevel::IsEqual(GetLevel(i), other.GetLevel(i)) && other.GetLevel(i).id != 0) ++i;
  return ParamLevel::IsEqual(GetLevel(i), other.GetLevel(i));
}

// True when this path is a leading part of the other or equal to it; an empty path is part of
// nothing. For 5 against 5, 7 one level matches and this path ends there, so the answer is true.
// The number of matching levels is stored in matched even when the answer is false.
bool ParamPath::IsPartOf(const ParamPath& other, int32_t* matched) const {
  int32_t i = 0;
  while (GetLevel(i).id != 0 && ParamLevel::IsEqual(GetLevel(i), other.GetLevel(i))) ++i;
  if (matched) *matched = i;
  return i > 0 && GetLevel(i).id == 0;
}

bool ParamPath::Write(HyperFile* hf) const {
  const int32_t depth = GetDepth();
  // The level 2 in the chunk header tells Read that each path level carries three integers: id,
  // data type and extra. Raise it if more is written per level.
  hf->WriteChunkStart(1, 2);
  hf->WriteInt32(depth);
  for (int32_t i = 0; i < depth; ++i) {
    hf->WriteInt32(levels_[i].id);
    hf->WriteInt32(levels_[i].dataType);
    hf->WriteInt32(levels_[i].extra);
  }
  hf->WriteChunkEnd();
  return true;
}

bool ParamPath::Read(HyperFile* hf) {
  Free();
  int32_t id = 0, level = 0;
  if (!hf->ExpectTag(kTagChunkStart) || !hf->ReadChunkIds(&id, &level) || id != 1) return false;
  // Chunks of level 1 hold no extra, so it keeps its default there, and a chunk of level 0 gives
  // an empty path. SkipChunk at the end passes over whatever was not read.
  if (level >= 1) {
    int32_t n = 0;
    if (!hf->ReadInt32(&n)) return false;
    for (int32_t i = 0; i < n && hf->GetError() == 0; ++i) {
      ParamLevel l;
      if (!hf->ReadInt32(&l.id) || !hf->ReadInt32(&l.dataType)) return false;
      if (level >= 2 && !hf->ReadInt32(&l.extra)) return false;
      PushLevel(l);
    }
  }
  return hf->SkipChunk();
}

// ---------------------------------------------------------------------------

ParamValueList::Entry* ParamValueList::GetEntry(int32_t index) const {
  if (index < 0 || index >= count_) return nullptr;
  return &entries_[index];
}

// An equal key anywhere in the list is preferred over a partial one, hence two passes. With
// allowPart, an entry stored under 5 also answers for 5, 7, but not the other way round. The
// pointer is valid only until the list grows, removes or clears entries.
ParamValueList::Entry* ParamValueList::FindEntry(const ParamPath& path, bool allowPart) const {
  for (int64_t i = 0; i < count_; ++i)
    if (entries_[i].path.IsEqual(path)) return &entries_[i];
  if (allowPart) {
    for (int64_t i = 0; i < count_; ++i)
      if (entries_[i].path.IsPartOf(path, nullptr)) return &entries_[i];
  }
  return nullptr;
}

const GeData& ParamValueList::GetValue(const ParamPath& path, bool allowPart) const {
  Entry* e = FindEntry(path, allowPart);
  return e ? e->value : EmptyGeData();
}

ParamValueList::Entry* ParamValueList::Grow(int32_t n) {
  if (n <= 0) return nullptr;
  if (count_ + n > capacity_) {
    // Adds half as much again and rounds up to a multiple of 16. The first entry gives 1 * 3 / 2 =
    // 1, rounded to 16; the seventeenth gives 17 * 3 / 2 = 25, rounded to 32.
    int64_t cap = (capacity_ + n) * 3 / 2;
    cap = (cap + 15) / 16 * 16;
    auto* block = static_cast<Entry*>(AllocMemClear(cap * int64_t(sizeof(Entry))));
    if (!block) return nullptr;
    for (int64_t i = 0; i < count_; ++i) {
      // Paths and values own resources, so each entry is copy-constructed into the new block and
      // the old one destroyed, not moved as bytes.
      new (&block[i]) Entry{entries_[i].path, entries_[i].value};
      entries_[i].~Entry();
    }
    if (entries_) FreeMem(entries_);
    entries_ = block;
    capacity_ = cap;
  }
  Entry* first = &entries_[count_];
  for (int32_t i = 0; i < n; ++i) new (&entries_[count_ + i]) Entry();
  count_ += n;
  return first;
}

// An equal key has its value overwritten but keeps its stored path, so wildcards or types in the
// existing key do not change. A new key goes to the end; false means the list could not grow.
bool ParamValueList::SetValue(const ParamPath& path, const GeData& value) {
  for (int64_t i = 0; i < count_; ++i) {
    if (entries_[i].path.IsEqual(path)) {
      entries_[i].value = value;
      return true;
    }
  }
  Entry* e = Grow(1);
  if (!e) return false;
  e->path = path;
  e->value = value;
  return true;
}

void ParamValueList::Remove(const ParamPath& path) {
  for (int64_t i = 0; i < count_; ++i) {
    if (!entries_[i].path.IsEqual(path)) continue;
    entries_[i].~Entry();
    // Closes the gap by constructing each following entry one place down and destroying its
    // source, which keeps the order. Just the first equal key is removed, and capacity stays.
    for (int64_t j = i; j + 1 < count_; ++j) {
      new (&entries_[j]) Entry{entries_[j + 1].path, entries_[j + 1].value};
      entries_[j + 1].~Entry();
    }
    --count_;
    return;
  }
}

void ParamValueList::Clear() {
  for (int64_t i = count_ - 1; i >= 0; --i) entries_[i].~Entry();
  if (entries_) FreeMem(entries_);
  count_ = capacity_ = 0;
}

bool ParamValueList::CopyTo(ParamValueList* dest, TransArray* trans) const {
  dest->Clear();
  for (int64_t i = 0; i < count_; ++i) {
    Entry* e = dest->Grow(1);
    // On failure the destination keeps the entries copied so far; its former contents are already
    // gone.
    if (!e) return false;
    e->path = entries_[i].path;
    GeData::CopyData(&e->value, &entries_[i].value, trans);
  }
  return true;
}

void ParamValueList::Release(ParamValueList** owner) {
  if (*owner) DeleteObj(*owner);
}

// A null source means no list, so the destination list is deleted as well. A missing destination
// list is created before copying.
bool ParamValueList::CopyBetween(const ParamValueList* src, ParamValueList** dst, TransArray* trans) {
  if (!src) {
    Release(dst);
    return true;
  }
  if (!*dst) {
    *dst = new ParamValueList();
    if (!*dst) return false;
  }
  return src->CopyTo(*dst, trans);
}

bool ParamValueList::Write(const ParamValueList* list, HyperFile* hf, bool withValues) {
  if (!hf->WriteInt32(1)) return false;
  if (!list) return hf->WriteInt32(0);
  // The count precedes the entries, so this pass must use the same condition as the writing loop
  // below. Without values, keys whose integer value is 0 are left out, and Read gives the
  // remaining ones the value 1.
  int32_t n = 0;
  for (int64_t i = 0; i < list->count_; ++i)
    if (withValues || list->entries_[i].value.GetIntValue() != 0) ++n;
  if (!hf->WriteInt32(n)) return false;
  for (int64_t i = 0; i < list->count_; ++i) {
    const Entry& e = list->entries_[i];
    if (!withValues && e.value.GetIntValue() == 0) continue;
    if (!e.path.Write(hf)) return false;
    if (withValues) e.value.Write(hf);
  }
  // A value that could not be written leaves its error on the stream; the
  // list was not written then and must not answer that it was.
  return hf->GetError() == 0;
}

namespace {

// The ids of a path up to its first id 0. Two keys that are equal under the
// wildcard rule have the same ids there (only data types and extras are
// wildcards), so a key need only be compared with the keys of its own ids.
std::string IdSequence(const ParamPath& path) {
  std::string ids;
  for (int32_t i = 0; i < path.GetCount() && path.GetLevel(i).id != 0; ++i) {
    int32_t id = path.GetLevel(i).id;
    // The id is appended as raw bytes with an explicit length, since it may contain zero bytes.
    // Each id takes the same number of bytes, so different sequences cannot give the same string.
    ids.append(reinterpret_cast<const char*>(&id), sizeof id);
  }
  return ids;
}

}  // namespace

bool ParamValueList::Read(ParamValueList** owner, HyperFile* hf, bool withValues) {
  Release(owner);
  int32_t version = 0, n = 0;
  if (!hf->ReadInt32(&version) || version != 1) return false;
  if (!hf->ReadInt32(&n)) return false;
  // Entries read are merged by key as SetValue merges them, the first equal
  // key overwritten. The index of the entries read so far by their ids keeps
  // that to a few comparisons per entry, where a linear search made a large
  // file's list quadratic to read. Nothing is removed while reading, so the
  // indices stay valid.
  std::unordered_map<std::string, std::vector<int64_t>> byIds;
  for (int32_t i = 0; i < n; ++i) {
    ParamPath path;
    if (!path.Read(hf)) return false;
    // The list is created with the first entry, so reading a count of 0 creates none.
    if (!*owner) {
      *owner = new ParamValueList();
      if (!*owner) return false;
    }
    GeData value;
    if (withValues) {
      // A value cut short leaves its error on the stream: the list read
      // failed, also when that value was its last.
      if (!value.Read(hf) && hf->GetError()) return false;
    } else {
      value.InitInt(1);
    }
    ParamValueList& list = **owner;
    std::vector<int64_t>& sameIds = byIds[IdSequence(path)];
    Entry* equal = nullptr;
    for (int64_t index : sameIds)
      if (list.entries_[index].path.IsEqual(path)) {
        equal = &list.entries_[index];
        break;
      }
    if (equal) {
      equal->value = value;
    } else if (Entry* e = list.Grow(1)) {
      e->path = path;
      e->value = value;
      sameIds.push_back(list.count_ - 1);
    }
  }
  return true;
}

}  // namespace Tessera
