// List nodes and the list heads (root lists) that own scene elements.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"

namespace Tessera {

class BaseDocument;
class BaseList2D;
class RootList2D;

// Copy flags used by lists and elements.
enum CopyFlags : int32_t {
  kCopyKeepGuid = 1,
  kCopyNoChildren = 4,
  kCopyNoTracks = 8,
  kCopyKeepFlags = 0x10,
  kCopyNoLists = 0x80,
  kCopyNoAliasRegistration = 0x100,
  kCopyKeepEntries = 0x200,
  kCopyNoPluginLists = 0x4000,
};

class GeListNode : public PrivateChunk {
 public:
  GeListNode();
  ~GeListNode() override;

  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  virtual GeListNode* GetClone(int32_t flags, TransArray* trans) { return nullptr; }
  virtual bool Message(int32_t type, void* data, void* extra) { return false; }
  virtual bool IsElement() const { return false; }
  virtual bool GetBit(int32_t bit) const;
  virtual bool ChangeBit(int32_t bit, int32_t mode);
  virtual int32_t GetInfo() const { return 0; }
  virtual int32_t GetRealType() const { return GetType(); }

  GeListNode* GetNext() const;
  GeListNode* GetPrevious() const;
  BaseList2D* GetParent() const;
  GeListNode* GetFirstChild() const;
  RootList2D* GetList() const { return list_; }
  void SetList(RootList2D* list) { list_ = list; }
  BaseDocument* GetDocument() const { return document_; }
  void SetDocument(BaseDocument* doc) { document_ = doc; }
  RootList2D* GetChildList() const { return children_; }
  void SetChildList(RootList2D* children);

  static bool InsertBefore(GeListNode* node, GeListNode* reference);
  static bool InsertAfter(GeListNode* node, GeListNode* reference);
  static bool InsertAsFirstChild(GeListNode* node, GeListNode* parent);
  static bool InsertAsLastChild(GeListNode* node, GeListNode* parent);
  static void Unlink(GeListNode* node);

  GeAliasGoal& GetAliasRecord() { return alias_; }
  const GeAliasGoal& GetAliasRecord() const { return alias_; }
  uint32_t GetBitWord(int32_t i) const { return (i >= 0 && i < 4) ? bits_[i] : 0; }
  void SetBitWord(int32_t i, uint32_t w) {
    if (i >= 0 && i < 4) bits_[i] = w;
  }

  // A chunk kept without interpreting it, written back unchanged.
  void SetRawBlock(uint8_t* bytes, int64_t size, int32_t level);
  const uint8_t* GetRawBlock() const { return raw_; }
  int64_t GetRawSize() const { return rawSize_; }
  int32_t GetRawLevel() const { return rawLevel_; }
  void FreeRawBlock();
  bool CopyRawBlockTo(GeListNode* dest) const;

  int32_t GetSubType() const { return subType_; }
  void SetSubType(int32_t s) { subType_ = s; }

 protected:
  friend class RootList2D;
  // The node's own chunk 110069 (bits and, for non-elements, the alias record).
  bool WriteNodeChunk(HyperFile* hf);

 private:
  GeAliasGoal alias_;
  uint32_t bits_[4] = {0, 0, 0, 0};
  RootList2D* list_ = nullptr;
  RootList2D* children_ = nullptr;
  BaseDocument* document_ = nullptr;
  uint8_t* raw_ = nullptr;
  int64_t rawSize_ = 0;
  int32_t rawLevel_ = 0;
  int32_t subType_ = 0;
};

class RootList2D : public GeListNode {
 public:
  explicit RootList2D(BaseList2D* owner = nullptr) : owner_(owner) {}
  ~RootList2D() override;

  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool IsRootList() const override { return true; }
  bool Write(HyperFile* hf) override { return true; }
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  // Only the kinds whose members are made by type (objects, materials,
  // layers, render settings) add a member allocator of their own.

  BaseList2D* GetOwner() const { return owner_; }
  void SetOwner(BaseList2D* owner) { owner_ = owner; }
  GeListNode* GetFirst() const { return static_cast<GeListNode*>(members_.GetFirst()); }
  GeListNode* GetLast() const { return static_cast<GeListNode*>(members_.GetLast()); }
  int32_t GetMemberCount() const { return members_.GetCount(); }
  bool IsEmpty() const { return members_.GetFirst() == nullptr; }

  bool InsertFirst(GeListNode* node);
  bool InsertLast(GeListNode* node);
  bool InsertBefore(GeListNode* node, GeListNode* reference);
  bool InsertAfter(GeListNode* node, GeListNode* reference);
  void RemoveMember(GeListNode* node);
  void FlushAll();

 protected:
  // The stored form of a list kind: chunk 110100 holding one chunk per
  // member (its real type, or `memberId` when not 0). Empty lists write
  // nothing unless `always` is set.
  bool WriteMembers(HyperFile* hf, bool always, int32_t memberId = 0);
  // Reads one member chunk into `member` and appends it; on failure the
  // member is deleted and the stream's error set.
  bool ReadMember(HyperFile* hf, BaseList2D* member, bool setDocument);

 private:
  GeToolList2D members_;
  BaseList2D* owner_ = nullptr;
};

// Element pointers gathered for one operation; the elements are not owned.
using GeListNodeArray = GeTempDynArray<GeListNode>;

// A copy made into a fresh node of its kind: the fresh node is deleted and
// null answered when it is missing or the copy fails.
template <typename T>
T* CopyIntoFresh(PrivateChunk* source, T* fresh, int32_t flags, TransArray* trans) {
  if (!fresh) return nullptr;
  if (!source->CopyNodeTo(fresh, flags, trans)) {
    DeleteObj(fresh);
    return nullptr;
  }
  return fresh;
}

// The clone of a list head of kind `Head` with clones of all its members.
template <typename Head>
GeListNode* CloneListHead(RootList2D* source, int32_t flags, TransArray* trans) {
  auto* head = new Head();
  if (!head) return nullptr;
  if (!source->RootList2D::CopyTo(head, flags, trans)) {
    DeleteObj(head);
    return nullptr;
  }
  return head;
}

}  // namespace Tessera
