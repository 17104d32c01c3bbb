// Links, alias records and the link-translation table.
#include <cstring>

#include "tessera/BaseLink.h"
#include "tessera/BaseList2D.h"
#include "tessera/DebugStop.h"
#include "tessera/GeListNode.h"
#include "tessera/HyperFile.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_smart_link";
// Answered for cross-links whose user value is null, so that iteration
// always sees a non-zero value per cross-link.
char g_linkSentinel;

// Compares instead of subtracting, because the difference of two 64-bit ids may not fit the 32-bit
// result.
int32_t CompareIds(GeAliasID a, GeAliasID b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The sort and the search of the table's entry pointers, through the
// table's own comparison slots.
class EntrySorter : public GeSortAndSearch {
 public:
  explicit EntrySorter(const TransArray& table) : table_(table) {}
  // The array holds pointers to entries, so each argument is the address of a pointer and is
  // dereferenced once more.
  int32_t Compare(const void* a, const void* b) override {
    return table_.CompareEntries(*static_cast<TransEntry* const*>(a), *static_cast<TransEntry* const*>(b));
  }

 private:
  const TransArray& table_;
};

class EntrySearcher : public GeSortAndSearch {
 public:
  explicit EntrySearcher(const TransArray& table) : table_(table) {}
  // The key is the bare id, so a search needs no temporary entry. The order must agree with
  // EntrySorter's; both end in CompareIds.
  int32_t Compare(const void* key, const void* b) override {
    return table_.CompareIdWithEntry(*static_cast<const GeAliasID*>(key), *static_cast<TransEntry* const*>(b));
  }

 private:
  const TransArray& table_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Cross-links and link lists

void GeAliasXLink::Detach() {
  // Both steps belong together: list is how the cross-link finds its record, so leaving it set
  // would make a removed cross-link still appear to have a target.
  Remove();
  list = nullptr;
}

// A cross-link sits in one list at a time, hence the detach first. A null record leaves it
// detached.
void GeAliasXLink::AttachTo(GeAliasGoal* record) {
  Detach();
  if (!record) return;
  AliasLinkList* l = record->EnsureLinkList();
  if (!l) return;
  list = l;
  l->InsertFirst(this);
}

GeAliasGoal* GeAliasXLink::GetAliasRecord() const { return list ? list->owner : nullptr; }

// The way to the target goes from the cross-link to its list, to the owning record, to the
// element. A record that is not alive gives null.
GeListNode* GeAliasXLink::GetTarget() const {
  GeAliasGoal* r = GetAliasRecord();
  return (r && r->IsAlive()) ? r->GetElement() : nullptr;
}

// Gives link a cross-link of its own in the same list, so both follow the same record. When the
// list later moves to another record, both links move with it.
void GeAliasXLink::ShareWith(BaseLink* link) {
  link->Clear();
  auto* x = new GeAliasXLink();
  if (!x) return;
  x->userValue = link->userValue_;
  link->xlink_ = x;
  // A copy of an orphaned link is orphaned too: its cross-link stays detached.
  if (!list) return;
  x->list = list;
  list->InsertFirst(x);
}

void AliasLinkList::InsertFirst(GeAliasXLink* x) { links.InsertFirst(x); }

void AliasLinkList::MoveAllTo(AliasLinkList* other) {
  GeAliasXLink* x = links.First();
  while (x) {
    // The successor is fetched before the cross-link is taken out, since the insertion into the
    // other list changes its neighbours.
    GeAliasXLink* next = GeTempPublicList2D<GeAliasXLink>::NextOf(x);
    x->Remove();
    x->list = other;
    other->InsertFirst(x);
    x = next;
  }
}

// Cuts the ties in both directions before deleting. The cross-links themselves survive, because
// they belong to their links; with list set to null they simply have no target instead of pointing
// to freed memory.
void AliasLinkList::Free(AliasLinkList*& list) {
  if (!list) return;
  if (list->owner) list->owner->list_ = nullptr;
  GeAliasXLink* x = list->links.First();
  while (x) {
    GeAliasXLink* next = GeTempPublicList2D<GeAliasXLink>::NextOf(x);
    x->Remove();
    x->list = nullptr;
    x = next;
  }
  list->links.Reset();
  AliasLinkList* l = list;
  list = nullptr;
  delete l;
}

// ---------------------------------------------------------------------------
// Alias records

GeAliasGoal::~GeAliasGoal() {
  // When a record goes, every link to its element is left without a target.
  FreeLinks();
  element_ = nullptr;
}

// The list is made on first use, so a record that nothing links to has none.
AliasLinkList* GeAliasGoal::EnsureLinkList() {
  if (!list_) list_ = new AliasLinkList(this);
  return list_;
}

void GeAliasGoal::FreeLinks() {
  if (list_) {
    // A local copy is passed because Free takes a reference and clears the owner's list_ early on.
    // Given list_ itself, it would null the pointer it still works through.
    AliasLinkList* l = list_;
    AliasLinkList::Free(l);
    list_ = nullptr;
  }
}

// Redirects all links of this record to other in one go, without the links taking part. Afterwards
// this record has no list any more.
void GeAliasGoal::MoveLinksTo(GeAliasGoal* other) {
  // Onto itself the links already are where they go; moving would free them.
  if (!list_ || other == this) return;
  AliasLinkList* target = other->EnsureLinkList();
  if (target) {
    GeAliasXLink* x = list_->links.First();
    while (x) {
      GeAliasXLink* next = GeTempPublicList2D<GeAliasXLink>::NextOf(x);
      x->list = target;
      x->Remove();
      target->InsertFirst(x);
      x = next;
    }
  }
  FreeLinks();
}

// Starts a walk over the links: next receives the cursor for GetNextLink, and null ends the walk.
// With mode set the answer is the element, otherwise the link's user value or the sentinel.
void* GeAliasGoal::GetFirstLink(GeAliasXLink** next, bool mode) const {
  if (next) *next = nullptr;
  if (!list_) return nullptr;
  GeAliasXLink* x = list_->links.First();
  if (!x) return nullptr;
  if (next) *next = GeTempPublicList2D<GeAliasXLink>::NextOf(x);
  if (mode) return element_;
  return x->userValue ? x->userValue : &g_linkSentinel;
}

// The cursor moves on before the answer is given, so it already stands on the following
// cross-link.
void* GeAliasGoal::GetNextLink(GeAliasXLink** cursor, bool mode) const {
  if (!cursor || !*cursor || !list_) return nullptr;
  GeAliasXLink* x = *cursor;
  *cursor = GeTempPublicList2D<GeAliasXLink>::NextOf(x);
  if (mode) return element_;
  return x->userValue ? x->userValue : &g_linkSentinel;
}

// Writes 14 bytes: a 6-byte tag and an 8-byte id, which is 0 when there are no links.
// BaseLink::Write asks the stream with the same list, and this shared id is what joins link and
// goal again on reading.
bool GeAliasGoal::Write(HyperFile* hf) const {
  uint8_t block[14];
  std::memcpy(block, "agoal1", 6);
  uint64_t id = HasLinks() ? hf->GetWriteAliasId(list_) : 0;
  std::memcpy(block + 6, &id, 8);
  hf->WriteMemory(block, 14);
  return true;
}

bool GeAliasGoal::Read(HyperFile* hf) {
  void* data = nullptr;
  int64_t n = 0;
  if (!hf->ReadMemory(&data, &n)) return false;
  GeAliasID id = 0;
  // A block of another size or tag leaves the id at 0. RegisterGoal then only frees the record's
  // old links, and loading goes on.
  if (n == 14 && std::memcmp(data, "agoal1", 6) == 0) std::memcpy(&id, static_cast<uint8_t*>(data) + 6, 8);
  if (TransArray* t = hf->GetTransArray()) t->RegisterGoal(id, this);
  if (data) FreeMem(data);
  return true;
}

// Enters the copy under the id of its original. Links copied in the same run were filed under that
// id by BaseLink::CopyTo, so they move to the copy.
void GeAliasGoal::RegisterCopy(GeAliasGoal* destination, TransArray** holder) const {
  GeAliasID id = 0;
  GetAliasID(&id);
  TransArray::RegisterGoal(holder, id, destination);
}

// ---------------------------------------------------------------------------
// Links

BaseLink::BaseLink(const BaseLink& other) {
  DebugStop(__LINE__, kSource);
  other.CopyTo(this, nullptr);
}

BaseLink& BaseLink::operator=(const BaseLink& other) {
  DebugStop(__LINE__, kSource);
  if (this != &other) other.CopyTo(this, nullptr);
  return *this;
}

BaseLink::~BaseLink() {
  Clear();
  if (path_) HeapDelete(path_);
}

// Makes the cross-link on first use and hands it the user value; later calls reuse it and only
// change the list it is in.
void BaseLink::AttachToRecord(GeAliasGoal* record) {
  if (!xlink_) {
    xlink_ = new GeAliasXLink();
    if (!xlink_) return;
    xlink_->userValue = userValue_;
  }
  xlink_->AttachTo(record);
}

// The link refers to the node's alias record and not to the node, which is what allows targets to
// be redirected later.
void BaseLink::SetTarget(GeListNode* node) {
  if (!node) {
    Clear();
    return;
  }
  AttachToRecord(&node->GetAliasRecord());
}

void BaseLink::Clear() {
  if (xlink_) {
    // Detached before it is deleted, so that the record's list does not keep a freed cross-link.
    xlink_->Detach();
    DeleteObj(xlink_);
  }
}

GeListNode* BaseLink::GetTarget() const { return xlink_ ? xlink_->GetTarget() : nullptr; }

GeAliasGoal* BaseLink::GetAliasRecord() const { return xlink_ ? xlink_->GetAliasRecord() : nullptr; }

void BaseLink::GetAliasID(GeAliasID* id) const {
  *id = (xlink_ && xlink_->list) ? xlink_->list->GetAliasID() : 0;
}

void BaseLink::SetPath(const String& p) {
  if (!path_) path_ = HeapNew<String>();
  if (path_) path_->Assign(p);
}

// Finds the linked element and, for a path on an instance of 5155, walks on from it to another
// one. Type 0 accepts any element; otherwise a mismatch gives null.
BaseList2D* BaseLink::GetLink(BaseDocument*, int32_t type) const {
  GeAliasGoal* r = GetAliasRecord();
  GeListNode* node = r ? r->GetElement() : nullptr;
  if (!node || !node->IsElement()) return nullptr;
  auto* e = static_cast<BaseList2D*>(node);
  if (HasPath() && e->IsInstanceOf(5155)) {
    // The path is read from its last character to its first. For "nd" the walk goes to the first
    // child, then to that child's next sibling, so it ends at the second child. A step that leads
    // nowhere ends the loop and gives null.
    for (int32_t i = path_->GetLength() - 1; i >= 0 && e; --i) {
      switch (path_->GetAt(i)) {
        case u'D':
        case u'G':
          if (BaseList2D* deformed = e->GetLinkCache(true))
            e = deformed;
          else
            e = e->GetLinkCache(false);
          break;
        case u'd':
          e = static_cast<BaseList2D*>(e->GetFirstChild());
          break;
        case u'n':
          e = static_cast<BaseList2D*>(e->GetNext());
          break;
        default:
          break;
      }
    }
  }
  if (e && type != 0 && !e->IsInstanceOf(type)) return nullptr;
  return e;
}

// Hands over the cross-link itself, so its place in the record's list does not change and this
// link ends up without a target.
void BaseLink::MoveTo(BaseLink* dest) {
  // Onto itself the target is already in place; clearing first would lose it.
  if (!dest || dest == this) return;
  dest->Clear();
  dest->xlink_ = xlink_;
  xlink_ = nullptr;
}

BaseLink* BaseLink::GetClone(TransArray** holder) const {
  auto* l = new BaseLink();
  if (!l) return nullptr;
  CopyTo(l, holder);
  return l;
}

// With a table the link is filed under the source's id, so it can follow a copied target, whether
// that is registered before or after. Without one it shares the source's record. A source without
// a target has id 0, which leaves dest cleared.
void BaseLink::CopyTo(BaseLink* dest, TransArray** holder) const {
  // A copy onto itself is the link as it is; clearing first would free its source.
  if (!dest || dest == this) return;
  if (holder && *holder) {
    GeAliasGoal* r = GetAliasRecord();
    GeAliasID id = 0;
    if (r) r->GetAliasID(&id);
    (*holder)->TranslateLink(id, dest, r);
  } else {
    dest->Clear();
    if (xlink_) xlink_->ShareWith(dest);
  }
  // The old path goes even when the source has none, otherwise dest would keep a path that belongs
  // to its former target.
  if (dest->path_) HeapDelete(dest->path_);
  if (HasPath()) dest->SetPath(*path_);
}

bool BaseLink::Write(HyperFile* hf) const {
  int32_t pathLength = HasPath() ? path_->GetEncodedLength(CodePage) : 0;
  // Tag and id take 14 bytes, a path adds 4 for its length and then its text: 2 encoded bytes make
  // 20. Without a path the length field is left out too.
  int64_t size = 14 + (pathLength > 0 ? 4 + pathLength : 0);
  // One byte more than is written, as room for the terminator that Encode may add.
  auto* block = static_cast<uint8_t*>(AllocMemClear(size + 1));
  if (!block) return false;
  std::memcpy(block, "alias2", 6);
  uint64_t id = 0;
  if (GetAliasRecord() && GetAliasRecord()->HasLinks()) id = hf->GetWriteAliasId(xlink_->list);
  std::memcpy(block + 6, &id, 8);
  if (pathLength > 0) {
    // The length goes out with the highest byte first, as Read expects: 258 becomes 0, 0, 1, 2.
    block[14] = uint8_t(uint32_t(pathLength) >> 24);
    block[15] = uint8_t(uint32_t(pathLength) >> 16);
    block[16] = uint8_t(uint32_t(pathLength) >> 8);
    block[17] = uint8_t(pathLength);
    path_->Encode(reinterpret_cast<char*>(block + 18), pathLength + 1, CodePage);
  }
  // The stream's own failure is answered too: a link that did not reach a
  // stream that has failed (a full disk, an earlier error) must not count
  // as written, or the caller would save a document that lacks it.
  bool ok = hf->WriteMemory(block, size);
  FreeMem(block);
  return ok;
}

bool BaseLink::Read(HyperFile* hf) {
  void* data = nullptr;
  int64_t n = 0;
  if (!hf->ReadMemory(&data, &n)) return false;
  const auto* b = static_cast<const uint8_t*>(data);
  if (n >= 14 && std::memcmp(b, "alias2", 6) == 0) {
    GeAliasID id = 0;
    std::memcpy(&id, b + 6, 8);
    // Attaches the link to whatever stands for this id now: the goal if it was read already, a
    // placeholder if not. There is no source record when loading.
    if (TransArray* t = hf->GetTransArray()) t->TranslateLink(id, this, nullptr);
    // A path length that does not fit in the block is ignored: read as it
    // stands, a damaged or crafted file's length would read past the block
    // into memory that is not the file's.
    if (n >= 18) {
      // Widened to 64 bits before shifting, so that a high top byte cannot turn the length
      // negative.
      int64_t len = (int64_t(b[14]) << 24) | (int64_t(b[15]) << 16) | (int64_t(b[16]) << 8) | int64_t(b[17]);
      if (len >= 0 && 18 + len <= n) {
        String p;
        p.SetCString(reinterpret_cast<const char*>(b + 18), static_cast<int32_t>(len), CodePage);
        SetPath(p);
      }
    }
  }
  if (data) FreeMem(data);
  return true;
}

// ---------------------------------------------------------------------------
// The link-translation table

bool TransArray::Alloc(TransArray** holder) {
  *holder = new TransArray();
  return *holder != nullptr;
}

void TransArray::Free(TransArray** holder) {
  if (holder && *holder) DeleteObj(*holder);
}

int32_t TransArray::CompareEntries(const TransEntry* a, const TransEntry* b) const { return CompareIds(a->id, b->id); }
int32_t TransArray::CompareIdWithEntry(GeAliasID id, const TransEntry* entry) const {
  return CompareIds(id, entry->id);
}

// Finds the entry for id or inserts a new one. A new entry does not have its id yet: the caller
// must set it before the next search, or the order that the search relies on is broken.
TransEntry* TransArray::FindOrAdd(GeAliasID id, bool* added, int32_t* index) {
  if (added) *added = false;
  // The binary search needs sorted entries. Inserting at the place it reports keeps them sorted,
  // so this normally runs once.
  if (!IsSorted()) {
    EntrySorter s(*this);
    s.Sort(Items(), GetCount(), sizeof(void*));
    SetSorted(true);
    AfterSort();
  }
  EntrySearcher searcher(*this);
  int32_t at = -1;
  void* slot = searcher.FindOrGetInsertIndex(&id, Items(), GetCount(), sizeof(void*), &at);
  if (slot) {
    if (index) *index = static_cast<int32_t>(static_cast<void**>(slot) - Items());
    return *static_cast<TransEntry**>(slot);
  }
  auto* e = new TransEntry();
  if (!e) return nullptr;
  if (at < 0) at = 0;
  if (!InsertAt(e, at)) {
    delete e;
    return nullptr;
  }
  if (added) *added = true;
  if (index) *index = at;
  return e;
}

TransEntry* TransArray::GetEntry(GeAliasID id) {
  bool added = false;
  TransEntry* e = FindOrAdd(id, &added, nullptr);
  if (e && added) {
    e->id = id;
    // A new entry starts on its own placeholder record, whose list collects the links that arrive
    // before their goal.
    e->current.AttachToRecord(&e->placeholder);
  }
  return e;
}

GeAliasGoal* TransArray::CurrentRecord(GeAliasID id, TransEntry** entry) {
  *entry = id != 0 ? GetEntry(id) : nullptr;
  if (!*entry) return nullptr;
  GeAliasGoal* r = (*entry)->current.GetAliasRecord();
  if (!r) DebugStop(__LINE__, kSource);
  return r;
}

// Takes over the links waiting for id. The entry's current link sits in the same list and moves
// along. If two links with id 7 come first, three cross-links move to record, and a later link
// with id 7 is attached to record at once.
void TransArray::RegisterGoal(GeAliasID id, GeAliasGoal* record) {
  record->FreeLinks();
  TransEntry* e = nullptr;
  if (GeAliasGoal* r = CurrentRecord(id, &e)) r->MoveLinksTo(record);
}

// Files link under id; it makes no difference whether the goal has been registered. An id of 0
// leaves the link cleared. The source record is remembered for Translate, in case no goal turns
// up.
void TransArray::TranslateLink(GeAliasID id, BaseLink* link, GeAliasGoal* sourceRecord) {
  link->Clear();
  TransEntry* e = nullptr;
  GeAliasGoal* r = CurrentRecord(id, &e);
  if (!r) return;
  link->AttachToRecord(r);
  if (sourceRecord)
    e->source.AttachToRecord(sourceRecord);
  else
    e->source.Clear();
}

// Points the entry directly at record. Unlike RegisterGoal it moves only the entry's own link and
// keeps the links that record already has.
void TransArray::SetGoal(GeAliasID id, GeAliasGoal* record) {
  if (id == 0) return;
  TransEntry* e = FindOrAdd(id, nullptr, nullptr);
  if (!e) return;
  e->id = id;
  e->current.AttachToRecord(record);
}

void TransArray::RegisterGoal(TransArray** holder, GeAliasID id, GeAliasGoal* record) {
  if (holder && *holder) (*holder)->RegisterGoal(id, record);
}
void TransArray::TranslateLink(TransArray** holder, GeAliasID id, BaseLink* link, GeAliasGoal* sourceRecord) {
  if (holder && *holder) (*holder)->TranslateLink(id, link, sourceRecord);
}
void TransArray::SetGoal(TransArray** holder, GeAliasID id, GeAliasGoal* record) {
  if (holder && *holder) (*holder)->SetGoal(id, record);
}

// Ends a run by settling entries whose goal was not registered, then empties the table. With
// keepOutsideLinks, a copied link to an element outside the copied set goes back to the original
// target; without it, the link loses its target.
void TransArray::Translate(bool keepOutsideLinks) {
  for (int32_t i = 0; i < GetCount(); ++i) {
    TransEntry* e = Get(i);
    GeAliasGoal* r = e->current.GetAliasRecord();
    if (!r || !r->GetLinkList()) continue;
    // An entry still on its placeholder had no goal registered, so its links are the ones to
    // settle.
    bool resolved = r != &e->placeholder && r->HasLinks();
    if (resolved) continue;
    if (keepOutsideLinks) {
      GeAliasGoal* src = e->source.GetAliasRecord();
      if (src && src->HasLinks()) r->GetLinkList()->MoveAllTo(src->GetLinkList());
    }
  }
  FlushEntries();
  // The next FindOrAdd sorts again before it searches.
  SetSorted(false);
}

void TransArray::FlushEntries() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    TransEntry* e = Get(i);
    // This also destroys the entry's placeholder, whose destructor detaches the links still
    // waiting there. Links to keep must therefore have been moved away before.
    delete e;
  }
  FreeArray();
}

}  // namespace Tessera
