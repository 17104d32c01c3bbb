// The item tree value.
#include "tessera/ItemTreeValue.h"

#include <cstring>
#include <functional>

#include "tessera/HyperFile.h"
#include "tessera/ShellSort.h"
#include "zmd_customdata.h"

namespace Tessera {

namespace {

// Depth first: a node before its children, children before the next sibling.
void Walk(ItemTreeNode* first, const std::function<void(ItemTreeNode*)>& visit) {
  // n->firstChild and n->next are read after the visit, so a visitor must not detach or recycle
  // the node it is given.
  for (ItemTreeNode* n = first; n; n = n->next) {
    visit(n);
    Walk(n->firstChild, visit);
  }
}

// Searches in the same order as Walk but stops at the first match, so if two nodes share an id the
// earlier one in tree order wins.
ItemTreeNode* FindIn(ItemTreeNode* first, uint64_t id) {
  for (ItemTreeNode* n = first; n; n = n->next) {
    if (n->id == id) return n;
    if (ItemTreeNode* found = FindIn(n->firstChild, id)) return found;
  }
  return nullptr;
}

// Steps through both sibling lists in lockstep and goes down before moving on, so order matters as
// well as content.
bool SameTree(const ItemTreeNode* a, const ItemTreeNode* b) {
  for (; a && b; a = a->next, b = b->next)
    if (!a->RecordEquals(*b) || !SameTree(a->firstChild, b->firstChild)) return false;
  // The loop ends when either list runs out; both must run out together. With three siblings
  // against two, a is still set here and b is null, so the trees differ.
  return a == nullptr && b == nullptr;
}

}  // namespace

// ---- node records ----

void ItemTreeNode::FreeRecord() {
  BaseLink::Free(link);
  value.Free();
  name = String();
}

bool ItemTreeNode::EnsureLink() {
  if (!link) link = BaseLink::Alloc();
  return link != nullptr;
}

// Copies the payload and leaves state and the neighbour pointers alone, so the node keeps its
// place in its own tree. The id is taken over too: a copied tree answers FindById for the same ids
// as its source. A source without a link leaves this link as it is, which is why callers pass a
// fresh or cleared node.
bool ItemTreeNode::CopyRecord(const ItemTreeNode& s, TransArray* trans) {
  id = s.id;
  type = s.type;
  flags = s.flags;
  name = s.name;
  value = s.value;
  if (s.link) {
    if (!EnsureLink()) return false;
    s.link->CopyTo(link, &trans);
  }
  return true;
}

bool ItemTreeNode::RecordEquals(const ItemTreeNode& o) const {
  // Two empty typed values never compare equal, yet every tree's own record
  // holds one: here they count as the same, so that a copy equals its source.
  const bool bothEmpty = value.GetType() == kDataEmpty && o.value.GetType() == kDataEmpty;
  if (id != o.id || type != o.type || flags != o.flags || name != o.name || !(bothEmpty || value == o.value))
    return false;
  // A link without a target and no link at all count as different here; Differs treats the two as
  // equal for the tree's own link.
  if ((link == nullptr) != (o.link == nullptr)) return false;
  return !link || link->GetTarget() == o.link->GetTarget();
}

// Also guarantees a link, which MakeItem relies on when it sets the target straight afterwards.
// The id is the first 8 of the 16 GUID bytes.
bool ItemTreeNode::NewId() {
  if (!EnsureLink()) return false;
  uint8_t guid[16] = {};
  if (!AppNewGuid(guid)) return false;
  std::memcpy(&id, guid, sizeof id);
  return true;
}

// The field order is the stream format and must stay in step with ReadRecord. A node without a
// link fails, so WriteChain calls EnsureLink first.
bool ItemTreeNode::WriteRecord(HyperFile* hf) const {
  return hf->WriteInt64(int64_t(id)) && hf->WriteInt32(type) && hf->WriteUInt32(flags) && hf->WriteString(name) &&
         hf->WriteTypedValue(value) && link && link->Write(hf);
}

bool ItemTreeNode::ReadRecord(HyperFile* hf) {
  int64_t stored = 0;
  if (!hf->ReadInt64(&stored) || !hf->ReadInt32(&type) || !hf->ReadUInt32(&flags) || !hf->ReadString(&name) ||
      !hf->ReadTypedValue(&value) || !EnsureLink() || !link->Read(hf))
    return false;
  // Assigned last, so a record that breaks off keeps the id the node had before.
  id = uint64_t(stored);
  return true;
}

// ---- the tree ----

ItemTreeValue::ItemTreeValue() { root_.state = ItemTreeNode::kStateRoot; }

ItemTreeValue::~ItemTreeValue() {
  Clear();
  BaseLink::Free(link_);
}

// Can be called repeatedly: an existing link is kept. Create, Write and Read all go through it.
bool ItemTreeValue::Init() {
  if (!link_) link_ = BaseLink::Alloc();
  return link_ != nullptr;
}

// Takes the head of the reuse list, which is chained through next, before allocating. Every field
// is reset either way, and the node comes back unlinked and without the root mark.
ItemTreeNode* ItemTreeValue::NewNode() {
  ItemTreeNode* n = reuse_;
  if (n) {
    reuse_ = n->next;
  } else {
    n = new ItemTreeNode();
    if (!n) return nullptr;
  }
  n->id = 0;
  n->type = 0;
  n->flags = 0;
  n->name = String();
  n->value.Free();
  if (n->link) n->link->Clear();
  n->state = 0;
  n->next = n->previous = n->parent = n->firstChild = nullptr;
  return n;
}

// The node must already be detached and without children, because its pointers are overwritten
// here and anything still hanging from it would be lost. Its memory stays on the reuse list until
// NewNode hands it out again or Clear deletes it.
void ItemTreeValue::Recycle(ItemTreeNode* n) {
  n->FreeRecord();
  n->previous = n->parent = n->firstChild = nullptr;
  n->next = reuse_;
  reuse_ = n;
}

int32_t ItemTreeValue::GetReuseCount() const {
  int32_t count = 0;
  for (ItemTreeNode* n = reuse_; n; n = n->next) ++count;
  return count;
}

ItemTreeNode* ItemTreeValue::MakeItem(int32_t type, const String& name, GeListNode* target, const GeData& value,
                                      uint32_t flags) {
  ItemTreeNode* n = NewNode();
  if (!n) return nullptr;
  if (!n->NewId()) {
    Recycle(n);
    return nullptr;
  }
  // NewId has succeeded, so the link exists.
  n->link->SetTarget(target);
  n->type = type;
  n->name = name;
  n->value = value;
  n->flags = flags;
  return n;
}

ItemTreeNode* ItemTreeValue::AppendItem(int32_t type, const String& name, GeListNode* target, const GeData& value,
                                        uint32_t flags) {
  return InsertItem(type, name, target, value, flags, nullptr, nullptr);
}

ItemTreeNode* ItemTreeValue::InsertItem(int32_t type, const String& name, GeListNode* target, const GeData& value,
                                        uint32_t flags, ItemTreeNode* parent, ItemTreeNode* after) {
  ItemTreeNode* n = MakeItem(type, name, target, value, flags);
  if (n) InsertNode(n, parent, after);
  return n;
}

// With after set, the parent comes from that sibling and the parent argument is ignored. Otherwise
// the node goes to the end of the parent's children, or to the top level for a null parent. The
// node must be detached, as its old neighbours are not updated; its own children move along with
// it.
void ItemTreeValue::InsertNode(ItemTreeNode* n, ItemTreeNode* parent, ItemTreeNode* after) {
  if (!n || n == &root_) return;
  if (after) {
    n->parent = after->parent;
    n->previous = after;
    n->next = after->next;
    if (after->next) after->next->previous = n;
    after->next = n;
    return;
  }
  ItemTreeNode* under = parent ? parent : &root_;
  n->parent = under;
  n->next = nullptr;
  // Finding the end costs a pass over the siblings; ReadChain avoids it by passing the previous
  // node as after.
  ItemTreeNode* last = under->firstChild;
  while (last && last->next) last = last->next;
  n->previous = last;
  if (last)
    last->next = n;
  else
    under->firstChild = n;
}

void ItemTreeValue::DetachNode(ItemTreeNode* n) {
  // The state test also covers the root of another tree, which the address test cannot recognise.
  if (!n || n == &root_ || (n->state & ItemTreeNode::kStateRoot)) return;
  // A node without a previous sibling is the head of its list, so the parent's firstChild has to
  // move on instead.
  if (n->previous)
    n->previous->next = n->next;
  else if (n->parent && n->parent->firstChild == n)
    n->parent->firstChild = n->next;
  if (n->next) n->next->previous = n->previous;
  n->next = n->previous = n->parent = nullptr;
}

// Works from the bottom up. Each DetachNode advances firstChild, which is what ends the loop, and
// it must run before Recycle because Recycle reuses next for its own list.
void ItemTreeValue::DeleteChildren(ItemTreeNode* n) {
  while (ItemTreeNode* child = n->firstChild) {
    DeleteChildren(child);
    DetachNode(child);
    Recycle(child);
  }
}

// Removes the node with its whole subtree. The caller's pointer is set to null even for the root,
// which is a member of the tree and is not deleted.
void ItemTreeValue::DeleteNode(ItemTreeNode** node) {
  if (!node || !*node) return;
  ItemTreeNode* n = *node;
  *node = nullptr;
  if (n == &root_) return;
  DeleteChildren(n);
  DetachNode(n);
  Recycle(n);
}

// Top level nodes report null, which keeps the root hidden. InsertNode reads a null parent as the
// top level, so the result can be passed back to it.
ItemTreeNode* ItemTreeValue::GetParent(const ItemTreeNode* n) {
  if (!n || !n->parent || (n->parent->state & ItemTreeNode::kStateRoot)) return nullptr;
  return n->parent;
}

// A start node limits the search to itself and its descendants; its siblings are not searched.
ItemTreeNode* ItemTreeValue::FindById(uint64_t id, ItemTreeNode* start) const {
  if (!start) return FindIn(root_.firstChild, id);
  if (start->id == id) return start;
  return FindIn(start->firstChild, id);
}

void ItemTreeValue::DeselectAll() {
  Walk(root_.firstChild, [](ItemTreeNode* n) { n->flags &= ~ItemTreeNode::kSelected; });
}

// A null node just clears the selection, so SelectOnlyId with an unknown id leaves nothing
// selected.
void ItemTreeValue::SelectOnly(ItemTreeNode* node) {
  DeselectAll();
  if (node) node->flags |= ItemTreeNode::kSelected;
}

void ItemTreeValue::SelectOnlyId(uint64_t id) { SelectOnly(FindById(id, nullptr)); }

ItemTreeNode* ItemTreeValue::GetFirstSelected() const {
  ItemTreeNode* found = nullptr;
  Walk(root_.firstChild, [&](ItemTreeNode* n) {
    if (!found && (n->flags & ItemTreeNode::kSelected)) found = n;
  });
  return found;
}

// Returns the number of selected nodes, or -1 if the array cannot be allocated. With a null out it
// just counts, and with nothing selected out is left untouched. The array belongs to the caller.
int32_t ItemTreeValue::GetSelected(ItemTreeNode*** out) const {
  int32_t count = 0;
  Walk(root_.firstChild, [&](ItemTreeNode* n) {
    if (n->flags & ItemTreeNode::kSelected) ++count;
  });
  if (!out || count == 0) return count;
  auto** block = static_cast<ItemTreeNode**>(AllocMem(int64_t(count) * int64_t(sizeof(ItemTreeNode*))));
  if (!block) return -1;
  int32_t i = 0;
  Walk(root_.firstChild, [&](ItemTreeNode* n) {
    if (n->flags & ItemTreeNode::kSelected) block[i++] = n;
  });
  // The result is ordered by address, not by tree position; std::less gives a total order even for
  // pointers to unrelated objects.
  ShellSort(block, count, [](ItemTreeNode* a, ItemTreeNode* b) { return std::less<ItemTreeNode*>()(a, b); });
  *out = block;
  return count;
}

ItemTreeFlatEntry* ItemTreeValue::Flatten(int32_t* count, bool sortById) const {
  int32_t n = 0;
  Walk(root_.firstChild, [&](ItemTreeNode*) { ++n; });
  *count = 0;
  // Null with a count of 0 stands for an empty tree and equally for a failed allocation.
  if (n == 0) return nullptr;
  auto* entries = static_cast<ItemTreeFlatEntry*>(AllocMemClear(int64_t(n) * int64_t(sizeof(ItemTreeFlatEntry))));
  if (!entries) return nullptr;
  int32_t i = 0;
  Walk(root_.firstChild, [&](ItemTreeNode* node) {
    // The first field keeps the tree position through the sort: ids 30, 10, 20 sorted by id give
    // 10, 20, 30 with positions 1, 2, 0.
    entries[i] = ItemTreeFlatEntry{i, node->id, node, node};
    ++i;
  });
  if (sortById)
    ShellSort(entries, n, [](const ItemTreeFlatEntry& a, const ItemTreeFlatEntry& b) { return a.id < b.id; });
  *count = n;
  return entries;
}

bool ItemTreeValue::Clear() {
  // This moves every node onto the reuse list, so the loop below can delete them all without
  // following tree links.
  DeleteChildren(&root_);
  while (ItemTreeNode* n = reuse_) {
    reuse_ = n->next;
    delete n;
  }
  root_.id = 0;
  root_.type = 0;
  root_.flags = 0;
  root_.name = String();
  root_.value.Free();
  if (root_.link) root_.link->Clear();
  // GetParent and DetachNode recognise the root by this mark.
  root_.state |= ItemTreeNode::kStateRoot;
  return true;
}

void ItemTreeValue::SetLinkTarget(GeListNode* element) {
  if (link_) link_->SetTarget(element);
}

bool ItemTreeValue::CopyChildren(const ItemTreeNode& from, ItemTreeNode* to, TransArray* trans) {
  for (const ItemTreeNode* s = from.firstChild; s; s = s->next) {
    ItemTreeNode* n = NewNode();
    if (!n) return false;
    // Inserted before its record is filled, so that after a failure the node belongs to the tree
    // and is freed with it.
    InsertNode(n, to, nullptr);
    if (!n->CopyRecord(*s, trans) || !CopyChildren(*s, n, trans)) return false;
  }
  return true;
}

bool ItemTreeValue::CopyTo(ItemTreeValue* d, TransArray* trans) const {
  if (!d) return false;
  // Without this, the Clear below would empty the source before it is copied.
  if (d == this) return true;
  for (int32_t i = 0; i < 4; ++i) d->integers[i] = integers[i];
  if (!settings_.CopyTo(&d->settings_, 0, trans)) return false;
  if (link_ && d->link_) link_->CopyTo(d->link_, &trans);
  // Comes after the settings copy, so a failure there leaves the target's nodes in place.
  d->Clear();
  if (!d->root_.CopyRecord(root_, trans)) return false;
  return d->CopyChildren(root_, &d->root_, trans);
}

bool ItemTreeValue::Differs(const ItemTreeValue& o) const {
  if (!settings_.IsEqual(o.settings_)) return true;
  if ((link_ ? link_->GetTarget() : nullptr) != (o.link_ ? o.link_->GetTarget() : nullptr)) return true;
  for (int32_t i = 0; i < 4; ++i)
    if (integers[i] != o.integers[i]) return true;
  return !root_.RecordEquals(o.root_) || !SameTree(root_.firstChild, o.root_.firstChild);
}

void ItemTreeValue::WriteChain(HyperFile* hf, ItemTreeNode* first) {
  for (ItemTreeNode* n = first; n; n = n->next) {
    if (!n->EnsureLink()) return;
    // Bit 1 says a sibling follows, bit 2 says children follow. For A with child B and next
    // sibling C, the stream is 3 A, 0 B, 0 C.
    const uint8_t marker = uint8_t((n->next ? 1 : 0) | (n->firstChild ? 2 : 0));
    if (!hf->WriteUChar(marker)) return;
    n->WriteRecord(hf);
    if (n->firstChild) WriteChain(hf, n->firstChild);
  }
}

bool ItemTreeValue::Write(HyperFile* hf) {
  if (!Init()) return false;
  if (!hf->WriteContainer(settings_) || !link_->Write(hf) || !hf->WriteBool(root_.firstChild != nullptr))
    return false;
  // An empty tree writes nothing here; the bool before it tells Read whether a chain follows.
  WriteChain(hf, root_.firstChild);
  return true;
}

bool ItemTreeValue::ReadChain(HyperFile* hf, ItemTreeNode* parent) {
  // Nesting comes from the file: it is bounded so a crafted file cannot
  // exhaust the stack.
  if (!hf->EnterNesting()) return false;
  ItemTreeNode* previous = nullptr;
  bool ok = true;
  for (;;) {
    ItemTreeNode* n = NewNode();
    if (!n) {
      ok = false;
      break;
    }
    InsertNode(n, parent, previous);
    previous = n;
    uint8_t marker = 0;
    // NewId gives the node a link and an id for the time being, which ReadRecord replaces with the
    // stored one. Children are read straight after their parent's record, the order in which
    // WriteChain puts them.
    if (!n->NewId() || !hf->ReadUChar(&marker) || !n->ReadRecord(hf) || ((marker & 2) && !ReadChain(hf, n))) {
      ok = false;
      break;
    }
    if (!(marker & 1)) break;
  }
  // Failures leave the loop by break rather than return so that each EnterNesting is matched here.
  hf->LeaveNesting();
  return ok;
}

bool ItemTreeValue::Read(HyperFile* hf) {
  if (!Init()) return false;
  settings_.FlushAll();
  bool hasNodes = false;
  if (!hf->ReadContainer(&settings_, true) || !link_->Read(hf) || !hf->ReadBool(&hasNodes)) return false;
  if (hasNodes) ReadChain(hf, &root_);
  return true;
}

// ---- registry row ----

namespace {

void* TreeCreate() {
  auto* t = HeapNew<ItemTreeValue>();
  if (t && !t->Init()) HeapDelete(t);
  return t;
}
void TreeFree(void* p) {
  auto* t = static_cast<ItemTreeValue*>(p);
  HeapDelete(t);
}
bool TreeCopy(const void* s, void* d, TransArray* trans) {
  return s && static_cast<const ItemTreeValue*>(s)->CopyTo(static_cast<ItemTreeValue*>(d), trans);
}
// Answers equal or not, with no ordering: 0 for equal, 1 for different or when either side is
// null.
int32_t TreeCompare(const void* a, const void* b) {
  if (!a || !b) return 1;
  return static_cast<const ItemTreeValue*>(a)->Differs(*static_cast<const ItemTreeValue*>(b)) ? 1 : 0;
}
bool TreeWrite(const void* p, HyperFile* hf) {
  // Writing may allocate missing links, hence the cast from const.
  return const_cast<ItemTreeValue*>(static_cast<const ItemTreeValue*>(p))->Write(hf);
}
bool TreeRead(void* p, HyperFile* hf, int32_t) { return static_cast<ItemTreeValue*>(p)->Read(hf); }

}  // namespace

const CustomDataType* ItemTreeCustomDataTypes(int32_t* count) {
  static const CustomDataType types[] = {
      MakeCustomDataType(ItemTreeValue::kTypeId, 0, TreeCreate, TreeFree, TreeCopy, TreeCompare, TreeWrite, TreeRead),
  };
  *count = 1;
  return types;
}

}  // namespace Tessera
