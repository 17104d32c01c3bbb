// Parameter containers and the chunk loop of stored nodes.
#include <cmath>
#include <cstring>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/DebugStop.h"
#include "tessera/FilePath.h"
#include "tessera/GeListNode.h"
#include "tessera/HyperFile.h"
#include "zmd_numeric.h"
#include "tessera/ParamPath.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_basecontainer";

}  // namespace

// Compares bit patterns read as signed 64-bit integers, so the tolerance is a number of
// representable steps and grows with the magnitude of the values. 1.0 and the next double above it
// give d = 1 and count as equal; eight steps apart gives d = 8 and does not. 0.0 and -0.0 differ
// in the sign bit and so count as different.
bool NearlyEqual(double a, double b) {
  int64_t ia, ib;
  std::memcpy(&ia, &a, 8);
  std::memcpy(&ib, &b, 8);
  // The subtraction runs on unsigned values, larger minus smaller, because two patterns of
  // opposite sign could overflow a signed difference.
  uint64_t d = ia > ib ? uint64_t(ia) - uint64_t(ib) : uint64_t(ib) - uint64_t(ia);
  return d < 8;
}

// Entries are appended in order without a lookup, so duplicate ids survive the copy.
BaseContainer::BaseContainer(const BaseContainer& other) : id_(other.id_) {
  for (Entry* e = other.first_; e; e = e->next) InsData(e->id, e->value);
}

BaseContainer& BaseContainer::operator=(const BaseContainer& other) {
  // Without this test Clear would delete the very entries that are about to be copied.
  if (this == &other) return *this;
  Clear(false);
  id_ = other.id_;
  for (Entry* e = other.first_; e; e = e->next) InsData(e->id, e->value);
  // Counted on top of the appends, so that assigning an empty container still registers as a
  // change.
  ++changes_;
  return *this;
}

// With count set, each deleted entry raises the change count by one; callers that refill the
// container pass false and do their own counting.
void BaseContainer::Clear(bool count) {
  Entry* e = first_;
  while (e) {
    Entry* next = e->next;
    delete e;
    if (count) ++changes_;
    e = next;
  }
  first_ = last_ = nullptr;
}

// All negative ids fold to -1, the form in which they are stored. The first match wins, so a later
// duplicate can be reached by index or by browsing, but not by id.
BaseContainer::Entry* BaseContainer::FindEntry(int32_t id) const {
  if (id < 0) id = -1;
  for (Entry* e = first_; e; e = e->next)
    if (e->id == id) return e;
  return nullptr;
}

// Does not look for an existing entry with the same id; SetData is the route that replaces. The
// last_ pointer spares a walk to the end of the list.
BaseContainer::Entry* BaseContainer::AppendEntry(int32_t id) {
  auto* e = new Entry();
  if (!e) return nullptr;
  e->id = id < 0 ? -1 : id;
  if (last_)
    last_->next = e;
  else
    first_ = e;
  last_ = e;
  ++changes_;
  return e;
}

GeData* BaseContainer::InsData(int32_t id, const GeData& value) {
  Entry* e = AppendEntry(id);
  if (!e) return nullptr;
  GeData::CopyData(&e->value, &value, nullptr);
  return &e->value;
}

// Differs from InsData in handing the caller's value to TakeFrom instead of copying it.
GeData* BaseContainer::InsDataTaken(int32_t id, GeData& value) {
  Entry* e = AppendEntry(id);
  if (!e) return nullptr;
  e->value.TakeFrom(value);
  return &e->value;
}

// The position is found by the address of a stored value, not by its content, so after has to be a
// pointer this container handed out. If it matches no entry, null included, the new entry goes to
// the front.
GeData* BaseContainer::InsDataAfter(int32_t id, const GeData& value, const GeData* after) {
  auto* e = new Entry();
  if (!e) return nullptr;
  e->id = id < 0 ? -1 : id;
  GeData::CopyData(&e->value, &value, nullptr);
  Entry* prev = nullptr;
  for (Entry* p = first_; p; p = p->next)
    if (&p->value == after) {
      prev = p;
      break;
    }
  if (prev) {
    e->next = prev->next;
    prev->next = e;
    if (last_ == prev) last_ = e;
  } else {
    e->next = first_;
    first_ = e;
    // In an empty list the new front entry is the last one too; AppendEntry relies on last_ to
    // decide where to link.
    if (!last_) last_ = e;
  }
  ++changes_;
  return &e->value;
}

// Returns the stored instance rather than c, so the caller can go on filling it in place.
BaseContainer* BaseContainer::InsContainer(int32_t id, const BaseContainer& c) {
  Entry* e = AppendEntry(id);
  if (!e) return nullptr;
  e->value.SetContainer(c);
  return e->value.GetType() == kDataContainer ? e->value.GetContainer() : nullptr;
}

// Updates the first entry with this id, or appends one. With equal types the change count rises
// only if the value differs. With different types a stored number keeps its own type: a stored int
// given 7.9 becomes 7, a stored float given 7 becomes 7.0. Other combinations take over the new
// type.
GeData* BaseContainer::SetData(int32_t id, const GeData& value) {
  Entry* e = FindEntry(id);
  if (!e) return InsData(id, value);
  GeData& stored = e->value;
  const int32_t st = stored.GetStoredType();
  const int32_t vt = value.GetStoredType();
  if (st == vt) {
    bool changed;
    if (st == kDataFloat) {
      // A difference of fewer than eight steps is not counted as a change, although the new value
      // is still copied in below.
      changed = !NearlyEqual(stored.GetFloat(), value.GetFloat());
    } else if (st == kDataVector) {
      const Vector a = stored.GetVector(), b = value.GetVector();
      changed = !NearlyEqual(a.x, b.x) || !NearlyEqual(a.y, b.y) || !NearlyEqual(a.z, b.z);
    } else if (st == kDataContainer && stored.GetContainer() == value.GetContainer()) {
      // Both values refer to one container instance, so source and destination of the copy would
      // be the same object; the stored value is returned as it is.
      DebugStop(__LINE__, kSource);
      return &stored;
    } else {
      changed = stored.IsNotEqual(value);
    }
    if (changed) ++changes_;
    GeData::CopyData(&stored, &value, nullptr);
    return &stored;
  }
  // A type mismatch counts as a change even when the numbers agree, such as int 3 over float 3.0.
  ++changes_;
  if (st == kDataFloat && vt == kDataInt) {
    stored.SetFloat(value.GetIntValue());
  } else if (st == kDataInt && vt == kDataFloat) {
    // Truncates toward zero before converting, so -2.7 becomes -2 and not -3.
    stored.SetInt(SaturatingInt(std::trunc(value.GetFloat())));
  } else {
    GeData::CopyData(&stored, &value, nullptr);
  }
  return &stored;
}

// This setter and those below wrap their argument in a temporary GeData and go through SetData, so
// its rules on keeping types and counting changes hold for them as well.
void BaseContainer::SetInt64(int32_t id, int64_t v) {
  GeData d;
  d.InitInt64(v);
  SetData(id, d);
}
void BaseContainer::SetPointer(int32_t id, void* p) {
  GeData d;
  d.InitPointer(p);
  SetData(id, d);
}
void BaseContainer::SetMatrix(int32_t id, const Matrix& m) {
  GeData d;
  d.InitMatrix(m);
  SetData(id, d);
}
void BaseContainer::SetFilePath(int32_t id, const FilePath& f) {
  GeData d;
  d.InitFilePath(f);
  SetData(id, d);
}
void BaseContainer::SetLink(int32_t id, GeListNode* element) {
  BaseLink link;
  link.SetTarget(element);
  GeData d;
  d.SetLinkValue(link);
  SetData(id, d);
}
void BaseContainer::SetContainer(int32_t id, const BaseContainer& c) {
  GeData d;
  d.InitContainer(c);
  SetData(id, d);
}

// A missing id yields the shared empty value, so the result alone does not tell a missing entry
// from an empty one; GetDataPointer does. The reference into an entry ends with that entry.
const GeData& BaseContainer::GetData(int32_t id) const {
  Entry* e = FindEntry(id);
  return e ? e->value : EmptyGeData();
}

// Entries are allocated one by one, so the pointer survives later insertions; removing the entry
// or clearing the container ends it. Writing through it does not raise the change count.
GeData* BaseContainer::GetDataPointer(int32_t id) {
  Entry* e = FindEntry(id);
  return e ? &e->value : nullptr;
}

// In this and the following typed getters the default applies only when the id is absent. An entry
// of another type is still read, through the matching GeData getter.
bool BaseContainer::GetBool(int32_t id, bool def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetBool() : def;
}
int32_t BaseContainer::GetInt32(int32_t id, int32_t def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetIntValue() : def;
}
int64_t BaseContainer::GetInt64(int32_t id, int64_t def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetInt64() : def;
}
void* BaseContainer::GetPointer(int32_t id, void* def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetPointer() : def;
}
double BaseContainer::GetFloat(int32_t id, double def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetFloat() : def;
}
Vector BaseContainer::GetVector(int32_t id, const Vector& def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetVector() : def;
}
Matrix BaseContainer::GetMatrix(int32_t id, const Matrix& def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetMatrix() : def;
}
String BaseContainer::GetString(int32_t id, const String& def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetString() : def;
}
FilePath BaseContainer::GetFilePath(int32_t id) const { return GetFilePath(id, FilePath()); }
FilePath BaseContainer::GetFilePath(int32_t id, const FilePath& def) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetFilePath() : def;
}
BaseTime BaseContainer::GetTime(int32_t id) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetTime() : BaseTime();
}
GeListNode* BaseContainer::GetLinkTarget(int32_t id) const {
  Entry* e = FindEntry(id);
  return e ? e->value.GetLinkTarget() : nullptr;
}
// Hands out the stored container itself, even from a const object, so edits made through it reach
// this container without raising its change count.
BaseContainer* BaseContainer::GetContainerInstance(int32_t id) const {
  Entry* e = FindEntry(id);
  return (e && e->value.GetType() == kDataContainer) ? e->value.GetContainer() : nullptr;
}
// A missing entry gives a new container with id -1 instead of a failure.
BaseContainer BaseContainer::GetContainerCopy(int32_t id) const {
  BaseContainer* c = GetContainerInstance(id);
  return c ? BaseContainer(*c) : BaseContainer(-1);
}
void* BaseContainer::GetCustomData(int32_t id, int32_t type) const {
  Entry* e = FindEntry(id);
  return (e && e->value.GetStoredType() == type) ? e->value.GetCustomData() : nullptr;
}

// The caller passes the direct predecessor, or null when e is the first entry.
void BaseContainer::Unlink(Entry* prev, Entry* e) {
  (prev ? prev->next : first_) = e->next;
  // Stepping back to prev leaves last_ null once the list is empty, which makes the next append
  // set first_ again.
  if (last_ == e) last_ = prev;
  delete e;
  ++changes_;
}

// Takes out the first match only, so with duplicates the next entry of that id becomes visible to
// lookups.
bool BaseContainer::RemoveData(int32_t id) {
  if (id < 0) id = -1;
  for (Entry *e = first_, *prev = nullptr; e; prev = e, e = e->next) {
    if (e->id == id) {
      Unlink(prev, e);
      return true;
    }
  }
  return false;
}

bool BaseContainer::RemoveIndex(int32_t n) {
  if (n < 0) return false;
  for (Entry *e = first_, *prev = nullptr; e; prev = e, e = e->next, --n) {
    if (n == 0) {
      Unlink(prev, e);
      return true;
    }
  }
  return false;
}

int32_t BaseContainer::FindIndex(int32_t id) const {
  if (id < 0) id = -1;
  int32_t i = 0;
  for (Entry* e = first_; e; e = e->next, ++i)
    if (e->id == id) return i;
  return -1;
}

// A result of -1 can mean an index out of range or an entry whose stored id is -1.
int32_t BaseContainer::GetIndexId(int32_t n) const {
  if (n < 0) return -1;
  for (Entry* e = first_; e; e = e->next, --n)
    if (n == 0) return e->id;
  return -1;
}

GeData* BaseContainer::GetIndexData(int32_t n) const {
  if (n < 0) return nullptr;
  for (Entry* e = first_; e; e = e->next, --n)
    if (n == 0) return &e->value;
  return nullptr;
}

int32_t BaseContainer::GetEntryCount() const {
  int32_t n = 0;
  for (Entry* e = first_; e; e = e->next) ++n;
  return n;
}

// Fills dest with copies in the same order, passing trans along with each value. A value that
// fails to copy leaves its entry in place and the loop goes on; a failed append ends it. Both give
// false.
bool BaseContainer::CopyTo(BaseContainer* dest, int32_t, TransArray* trans) const {
  if (!dest) return false;
  if (dest == this) return true;
  dest->Clear(false);
  dest->id_ = id_;
  bool ok = true;
  for (Entry* e = first_; e; e = e->next) {
    Entry* n = dest->AppendEntry(e->id);
    if (!n) {
      ok = false;
      break;
    }
    if (!GeData::CopyData(&n->value, &e->value, trans)) ok = false;
  }
  ++dest->changes_;
  return ok;
}

BaseContainer* BaseContainer::GetClone(int32_t flags, TransArray* trans) const {
  auto* c = HeapNew<BaseContainer>();
  if (!c) return nullptr;
  CopyTo(c, flags, trans);
  return c;
}

// Goes through SetData, so matching ids are updated in place and new ones appended. If other holds
// id 5 twice, with 1 and then 2, a single entry holding 2 results.
void BaseContainer::MergeContainer(const BaseContainer& other) {
  if (&other == this) return;
  for (Entry* e = other.first_; e; e = e->next) SetData(e->id, e->value);
}

// Relinks the nodes without copying, so pointers to the values stay valid. Does nothing unless
// this container is empty; other is left empty but keeps its id.
void BaseContainer::TakeEntries(BaseContainer& other) {
  if (&other == this || first_) return;
  first_ = other.first_;
  last_ = other.last_;
  other.first_ = other.last_ = nullptr;
  // As many changes as appending the entries one by one would count.
  for (Entry* e = first_; e; e = e->next) ++changes_;
}

// Order matters: the same entries in another sequence compare as unequal. The change counts play
// no part.
bool BaseContainer::IsEqual(const BaseContainer& other) const {
  if (id_ != other.id_) return false;
  Entry* a = first_;
  Entry* b = other.first_;
  for (; a && b; a = a->next, b = b->next) {
    if (a->id != b->id || a->value.GetStoredType() != b->value.GetStoredType() || !a->value.IsEqual(b->value))
      return false;
  }
  return a == nullptr && b == nullptr;
}

// Follows the path down through nested containers. With levels 10, 20 and 30, the first two of
// data type 5, it enters container 10, then 20 inside it, and reads id 30 there. The return value
// is true even when nothing was found, so the caller has to look at out.
bool BaseContainer::GetParameterAt(const ParamPath& path, GeData* out) const {
  const int32_t depth = path.GetDepth();
  if (depth <= 1) {
    *out = GetData(path.GetLevel(0).id);
    return true;
  }
  const BaseContainer* cur = this;
  int32_t i = 0;
  for (; i + 1 < depth; ++i) {
    const ParamLevel& l = path.GetLevel(i);
    if (l.dataType == 1) continue;
    if (l.dataType == 5) {
      const BaseContainer* sub = cur->GetContainerInstance(l.id);
      if (!sub) {
        out->Free();
        return true;
      }
      cur = sub;
      continue;
    }
    if (l.dataType == kDataVector) {
      Vector v = GetVector(l.id);
      // The level after the vector names the component: 1000 for x, 1001 for y, 1002 for z.
      // Another code leaves out untouched.
      int32_t comp = path.GetLevel(i + 1).id;
      if (comp == 1000) out->SetFloat(v.x);
      if (comp == 1001) out->SetFloat(v.y);
      if (comp == 1002) out->SetFloat(v.z);
      return true;
    }
    // The container's own walk stops at any other level, a custom value's
    // included, with the output untouched; a custom value's sub-parameters
    // are addressed through the value (GeData::GetSubParameter).
    return true;
  }
  *out = cur->GetData(path.GetLevel(i).id);
  return true;
}

// Walks like GetParameterAt, but creates the containers that are missing on the way down.
bool BaseContainer::SetParameterAt(const ParamPath& path, const GeData& value) {
  const int32_t depth = path.GetDepth();
  if (depth <= 1) {
    SetData(path.GetLevel(0).id, value);
    return true;
  }
  // Counted before the walk, so this container registers a change even if the value deep inside
  // turns out to be the same.
  ++changes_;
  BaseContainer* cur = this;
  int32_t i = 0;
  for (; i + 1 < depth; ++i) {
    const ParamLevel& l = path.GetLevel(i);
    if (l.dataType == 1) continue;
    if (l.dataType == 5) {
      BaseContainer* sub = cur->GetContainerInstance(l.id);
      if (!sub) {
        // An entry of another type under this id has to go first: InsContainer appends, and later
        // lookups would still find the older entry.
        cur->RemoveData(l.id);
        BaseContainer empty(-1);
        sub = cur->InsContainer(l.id, empty);
        if (!sub) return false;
      }
      // Each container passed on the way records the change, not just the one that receives the
      // value.
      sub->IncrementChangeCount();
      cur = sub;
      continue;
    }
    if (l.dataType == kDataVector) {
      Vector v = GetVector(l.id);
      int32_t comp = path.GetLevel(i + 1).id;
      double f = value.GetFloat();
      if (comp == 1000) v.x = f;
      if (comp == 1001) v.y = f;
      if (comp == 1002) v.z = f;
      SetVector(l.id, v);
      return true;
    }
    // As when reading: a custom value's sub-parameters are set through the
    // value (GeData::SetSubParameter), not by the container's walk.
    return true;
  }
  cur->SetData(path.GetLevel(i).id, value);
  return true;
}

// Moves on before returning, so the caller may remove the entry it just received; removing the
// entry after it would leave at_ dangling.
bool BrowseContainer::Next(int32_t* id, GeData** value) {
  if (!at_) return false;
  if (id) *id = at_->id;
  if (value) *value = &at_->value;
  at_ = at_->next;
  return true;
}

// ---------------------------------------------------------------------------
// PrivateChunk

bool PrivateChunk::ReadChunks(HyperFile* hf, bool continueAfterUnknown) {
  if (hf->GetError()) return false;
  // Beyond this point each way out of the method calls LeaveNesting, which keeps the nesting
  // balanced; a new exit has to do the same.
  if (!hf->EnterNesting()) return false;
  bool result = false;
  for (;;) {
    uint8_t tag = 0;
    if (!hf->ReadChunkStart(&tag)) break;
    if (tag == kTagChunkEnd) {
      hf->LeaveNesting();
      return hf->ReadChunkEnd();
    }
    if (tag != kTagChunkStart) {
      hf->SetError(kHyperErrChunkList);
      hf->LeaveNesting();
      return false;
    }
    int32_t id = 0, level = 0;
    if (!hf->ReadChunkIds(&id, &level)) break;
    // False from Read means the chunk was not taken, and it is then skipped as a whole.
    if (!Read(hf, id, level)) {
      bool skipped = hf->SkipChunk();
      if (!continueAfterUnknown) {
        hf->LeaveNesting();
        // When unknown chunks are not tolerated, the first one ends the list, and the result is
        // whether skipping it worked.
        return skipped;
      }
      if (!skipped) break;
    }
    const int32_t flags = hf->GetLoadFlags();
    // Load flags can end the list early and successfully: 0x800 once chunk 110015 has been read,
    // 0x400 once 110024 at level 2 has. The remaining chunks stay unread.
    if (((flags & 0x800) && id == 110015) || ((flags & 0x400) && id == 110024 && level == 2)) {
      result = true;
      break;
    }
    // An error a taken chunk left behind is the reader's own: it stays.
    if (hf->GetError()) {
      hf->LeaveNesting();
      return false;
    }
    if (hf->GetRemaining() <= 0) break;
  }
  hf->LeaveNesting();
  if (result) return true;
  // Errors from reading a tag, reading the ids or skipping a chunk end up here.
  if (hf->GetError()) hf->SetError(kHyperErrChunkSkip);
  return false;
}

// With readHeader set, a leading chunk start is consumed first; its id and level are read only to
// move past them.
bool PrivateChunk::ReadNodeChunks(HyperFile* hf, bool readHeader) {
  if (readHeader) {
    uint8_t tag = 0;
    if (!hf->ReadChunkStart(&tag)) return false;
    if (tag == kTagChunkStart) {
      int32_t id = 0, level = 0;
      if (!hf->ReadChunkIds(&id, &level)) return false;
    } else if (tag != kTagChunkEnd) {
      hf->SetError(kHyperErrFormat);
      return false;
    }
  }
  return ReadChunks(hf, true);
}

bool PrivateChunk::WriteChunk(HyperFile* hf, int32_t id) {
  return hf->WriteChunkStart(id, 0) && Write(hf) && hf->WriteChunkEnd();
}

// When the caller supplies a table, or flag 1 is set, link translation is left to the caller.
// Otherwise the copy gets a table of its own, which lives for this call.
bool PrivateChunk::CopyNodeTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (trans || (flags & 1)) return CopyTo(dest, flags, trans);
  TransArray* t = nullptr;
  if (!TransArray::Alloc(&t)) return false;
  bool ok = CopyTo(dest, flags, t);
  // Translation waits until the whole copy has run with the table; it also runs after a failed
  // copy.
  t->Translate(true);
  TransArray::Free(&t);
  return ok;
}

bool PrivateChunk::GetParamValue(int32_t id, GeData* out) { return GetParameter(ParamPath(id), out); }

bool PrivateChunk::SetParamValue(int32_t id, const GeData& value) { return SetParameter(ParamPath(id), value); }

}  // namespace Tessera
