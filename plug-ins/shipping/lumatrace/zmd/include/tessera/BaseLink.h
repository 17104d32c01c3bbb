// Links between scene elements, the alias records they resolve through and
// the link-translation table of streams and copies.
#pragma once

#include <cstdint>

#include "tessera/String.h"
#include "tessera/Tools.h"

namespace Tessera {

class HyperFile;
class GeListNode;
class BaseList2D;
class BaseDocument;
class AliasLinkList;
class TransArray;

// Names a target within one file or one copy; 0 is no target.
using GeAliasID = uint64_t;

class GeAliasXLink : public GeTempPublicNode2D<GeAliasXLink> {
 public:
  void AttachTo(class GeAliasGoal* record);
  void Detach();
  GeListNode* GetTarget() const;
  GeAliasGoal* GetAliasRecord() const;
  void ShareWith(class BaseLink* link);

  AliasLinkList* list = nullptr;
  void* userValue = nullptr;
};

class AliasLinkList : public LibraryObject {
 public:
  explicit AliasLinkList(GeAliasGoal* o) : owner(o) {}
  void InsertFirst(GeAliasXLink* x);
  void MoveAllTo(AliasLinkList* other);
  GeAliasID GetAliasID() const { return links.GetFirst() ? reinterpret_cast<GeAliasID>(this) : 0; }
  bool IsEmpty() const { return links.GetFirst() == nullptr; }
  static void Free(AliasLinkList*& list);

  GeAliasGoal* owner;
  GeTempPublicList2D<GeAliasXLink> links;
};

class GeAliasGoal : public LibraryObject {
 public:
  GeAliasGoal() = default;
  GeAliasGoal(const GeAliasGoal&) = delete;
  GeAliasGoal& operator=(const GeAliasGoal&) = delete;
  virtual ~GeAliasGoal();
  virtual bool IsAlive() const { return alive_; }
  virtual bool Slot2() const { return false; }
  virtual int32_t Slot3() const { return 0; }

  void SetElement(GeListNode* node) { element_ = node; }
  GeListNode* GetElement() const { return element_; }
  void SetAlive(bool a) { alive_ = a; }
  void FreeLinks();
  void MoveLinksTo(GeAliasGoal* other);
  void GetAliasID(GeAliasID* id) const { *id = list_ ? list_->GetAliasID() : 0; }
  bool HasLinks() const { return list_ && !list_->IsEmpty(); }
  AliasLinkList* GetLinkList() const { return list_; }
  AliasLinkList* EnsureLinkList();
  // Iteration over the cross-links: mode false answers the user value (or a
  // sentinel when it is null), mode true the record's element.
  void* GetFirstLink(GeAliasXLink** next, bool mode) const;
  void* GetNextLink(GeAliasXLink** cursor, bool mode) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf);
  // The copy's registration: a table holder that is null, or holds no table,
  // registers nothing.
  void RegisterCopy(GeAliasGoal* destination, TransArray** holder) const;

 private:
  friend class AliasLinkList;
  GeListNode* element_ = nullptr;
  bool alive_ = true;
  AliasLinkList* list_ = nullptr;
};

class BaseLink : public LibraryObject {
 public:
  BaseLink() = default;
  BaseLink(const BaseLink& other);
  BaseLink& operator=(const BaseLink& other);
  virtual ~BaseLink();
  // Copies take a table holder, which may be null (no table) or hold null.
  virtual BaseLink* GetClone(TransArray** holder) const;
  virtual void CopyTo(BaseLink* dest, TransArray** holder) const;

  static BaseLink* Alloc() { return new BaseLink(); }
  static void Free(BaseLink*& link) { DeleteObj(link); }

  void SetTarget(GeListNode* node);
  void Clear();
  GeListNode* GetTarget() const;
  BaseList2D* GetLink(BaseDocument* doc, int32_t type) const;
  bool HasPath() const { return path_ && path_->IsPopulated(); }
  const String* GetPath() const { return path_; }
  void SetPath(const String& p);
  GeAliasGoal* GetAliasRecord() const;
  void GetAliasID(GeAliasID* id) const;
  void MoveTo(BaseLink* dest);
  bool IsEmpty() const { return xlink_ == nullptr; }
  void SetUserValue(void* v) { userValue_ = v; }

  bool Read(HyperFile* hf);
  bool Write(HyperFile* hf) const;

  // The link attached straight to a record (no links moved).
  void AttachToRecord(GeAliasGoal* record);

 private:
  friend class GeAliasXLink;
  String* path_ = nullptr;
  GeAliasXLink* xlink_ = nullptr;
  void* userValue_ = nullptr;
};

struct TransEntry : public LibraryObject {
  GeAliasID id = 0;
  GeAliasGoal placeholder;
  BaseLink current;
  BaseLink source;
};

class TransArray : public GeTempDynSortSearchArray<TransEntry, GeAliasID> {
 public:
  TransArray() : GeTempDynSortSearchArray<TransEntry, GeAliasID>(1, 0) {}
  ~TransArray() override { FlushEntries(); }

  static bool Alloc(TransArray** holder);
  static void Free(TransArray** holder);

  TransEntry* FindOrAdd(GeAliasID id, bool* added, int32_t* index);
  TransEntry* GetEntry(GeAliasID id);
  void RegisterGoal(GeAliasID id, GeAliasGoal* record);
  void TranslateLink(GeAliasID id, BaseLink* link, GeAliasGoal* sourceRecord);
  void SetGoal(GeAliasID id, GeAliasGoal* record);
  // The same through a table holder: nothing when it holds no table.
  static void RegisterGoal(TransArray** holder, GeAliasID id, GeAliasGoal* record);
  static void TranslateLink(TransArray** holder, GeAliasID id, BaseLink* link, GeAliasGoal* sourceRecord);
  static void SetGoal(TransArray** holder, GeAliasID id, GeAliasGoal* record);
  void Translate(bool keepOutsideLinks);
  void FlushEntries();
  int32_t GetEntryCount() const { return GetCount(); }

  // The table's own slots after its destructor: called after every sort;
  // two entries compared by id; an id compared with an entry. The ids are
  // compared as unsigned 64-bit numbers: -1, 0 or 1.
  virtual void AfterSort() {}
  virtual int32_t CompareEntries(const TransEntry* a, const TransEntry* b) const;
  virtual int32_t CompareIdWithEntry(GeAliasID id, const TransEntry* entry) const;

 private:
  // The record that stands for an id at the moment (null for id 0).
  GeAliasGoal* CurrentRecord(GeAliasID id, TransEntry** entry);
};

}  // namespace Tessera
