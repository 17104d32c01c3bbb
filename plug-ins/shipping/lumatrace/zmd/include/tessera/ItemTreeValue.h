// The item tree value (type 1024869): a tree of items, each with a 64-bit
// id, a type, flag bits (0x10 marks it selected), a name, a value and a link
// to a scene element; the value also carries a settings container, a link
// and four integers. Detached nodes are kept for reuse.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/GeData.h"
#include "tessera/Memory.h"
#include "tessera/String.h"

namespace Tessera {

class GeListNode;
class HyperFile;
class TransArray;

class ItemTreeNode : public LibraryObject {
 public:
  static constexpr uint32_t kSelected = 0x10;
  // The record that is the tree value itself.
  static constexpr uint8_t kStateRoot = 1;

  ItemTreeNode() = default;
  ItemTreeNode(const ItemTreeNode&) = delete;
  ItemTreeNode& operator=(const ItemTreeNode&) = delete;
  ~ItemTreeNode() { FreeRecord(); }

  // The node fields as a record of their own.
  void FreeRecord();
  bool CopyRecord(const ItemTreeNode& source, TransArray* trans);
  bool RecordEquals(const ItemTreeNode& other) const;
  // Makes the link when missing, then a new id from a new element identifier.
  bool NewId();
  bool EnsureLink();
  bool WriteRecord(HyperFile* hf) const;
  bool ReadRecord(HyperFile* hf);

  uint64_t id = 0;
  int32_t type = 0;
  uint32_t flags = 0;
  String name;
  GeData value;
  BaseLink* link = nullptr;
  uint8_t state = 0;
  ItemTreeNode* next = nullptr;
  ItemTreeNode* previous = nullptr;
  ItemTreeNode* parent = nullptr;
  ItemTreeNode* firstChild = nullptr;
};

// One node of a flattened tree.
struct ItemTreeFlatEntry {
  int32_t position = 0;
  uint64_t id = 0;
  ItemTreeNode* node = nullptr;
  ItemTreeNode* node2 = nullptr;
};

class ItemTreeValue {
 public:
  static constexpr int32_t kTypeId = 1024869;

  ItemTreeValue();
  ItemTreeValue(const ItemTreeValue&) = delete;
  ItemTreeValue& operator=(const ItemTreeValue&) = delete;
  ~ItemTreeValue();
  // Makes the value's link.
  bool Init();

  ItemTreeNode* AppendItem(int32_t type, const String& name, GeListNode* target, const GeData& value, uint32_t flags);
  ItemTreeNode* InsertItem(int32_t type, const String& name, GeListNode* target, const GeData& value, uint32_t flags,
                           ItemTreeNode* parent, ItemTreeNode* after);
  // After `after` when given, else as the last child of `parent`, else as
  // the last top-level node.
  void InsertNode(ItemTreeNode* node, ItemTreeNode* parent, ItemTreeNode* after);
  void DetachNode(ItemTreeNode* node);
  void DeleteNode(ItemTreeNode** node);

  ItemTreeNode* GetFirst() const { return root_.firstChild; }
  static ItemTreeNode* GetNext(const ItemTreeNode* n) { return n ? n->next : nullptr; }
  static ItemTreeNode* GetPrevious(const ItemTreeNode* n) { return n ? n->previous : nullptr; }
  static ItemTreeNode* GetFirstChild(const ItemTreeNode* n) { return n ? n->firstChild : nullptr; }
  // Null for a top-level node.
  static ItemTreeNode* GetParent(const ItemTreeNode* n);

  ItemTreeNode* FindById(uint64_t id, ItemTreeNode* start) const;
  void DeselectAll();
  void SelectOnly(ItemTreeNode* node);
  void SelectOnlyId(uint64_t id);
  ItemTreeNode* GetFirstSelected() const;
  // The selected nodes' count; with an address, a block of them that the
  // caller releases with FreeMem (-1 when it cannot be made).
  int32_t GetSelected(ItemTreeNode*** nodes) const;
  // Every node in depth-first order, sorted by id when asked; released with
  // FreeMem. Null when the tree is empty or out of memory.
  ItemTreeFlatEntry* Flatten(int32_t* count, bool sortById) const;
  bool Clear();
  int32_t GetReuseCount() const;

  BaseContainer* GetSettings() { return &settings_; }
  BaseLink* GetLink() const { return link_; }
  void SetLinkTarget(GeListNode* element);

  bool CopyTo(ItemTreeValue* destination, TransArray* trans) const;
  bool Differs(const ItemTreeValue& other) const;
  bool Write(HyperFile* hf);
  bool Read(HyperFile* hf);

  int32_t integers[4] = {-1, -1, -1, -1};

 private:
  ItemTreeNode* NewNode();
  ItemTreeNode* MakeItem(int32_t type, const String& name, GeListNode* target, const GeData& value, uint32_t flags);
  void Recycle(ItemTreeNode* node);
  void DeleteChildren(ItemTreeNode* node);
  bool CopyChildren(const ItemTreeNode& from, ItemTreeNode* to, TransArray* trans);
  bool ReadChain(HyperFile* hf, ItemTreeNode* parent);
  static void WriteChain(HyperFile* hf, ItemTreeNode* first);

  ItemTreeNode root_;
  ItemTreeNode* reuse_ = nullptr;
  BaseContainer settings_;
  BaseLink* link_ = nullptr;
};

}  // namespace Tessera
