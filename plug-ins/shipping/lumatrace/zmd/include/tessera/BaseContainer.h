// Parameter containers and the chunk-reading base of every stored node.
#pragma once

#include <cstdint>

#include "tessera/GeData.h"
#include "tessera/Tools.h"

namespace Tessera {

// Keeps settings as a singly linked list of id and value entries, and supplies the base through
// which nodes read and write themselves as chunks. The inline typed setters wrap their argument in
// a GeData and pass it to SetData, so they share one route into the list. A 16-bit counter with
// one remembered mark lets a user of a container notice changes. BrowseContainer walks the entries
// in list order. PrivateChunk pairs non-virtual drivers such as ReadChunks with virtual methods
// that derived nodes override.
class HyperFile;
class TransArray;
class ParamPath;
class GeListNode;

// An ordered list of (id, typed value) entries with an id of its own.
class BaseContainer : public LibraryObject {
 public:
  struct Entry : public LibraryObject {
    int32_t id = -1;
    GeData value;
    Entry* next = nullptr;
  };

  BaseContainer() = default;
  explicit BaseContainer(int32_t id) : id_(id) {}
  BaseContainer(const BaseContainer& other);
  BaseContainer& operator=(const BaseContainer& other);
  ~BaseContainer() { Clear(false); }

  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }

  GeData* InsData(int32_t id, const GeData& value);
  // Appends the value itself; `value` is left empty.
  GeData* InsDataTaken(int32_t id, GeData& value);
  GeData* InsDataAfter(int32_t id, const GeData& value, const GeData* after);
  BaseContainer* InsContainer(int32_t id, const BaseContainer& c);
  GeData* SetData(int32_t id, const GeData& value);

  // Flags have no type of their own: true is stored as the int32 1 and false as 0, exactly as
  // SetInt32 would store those numbers.
  void SetBool(int32_t id, bool v) { SetData(id, GeData(int32_t(v ? 1 : 0))); }
  void SetInt32(int32_t id, int32_t v) { SetData(id, GeData(v)); }
  void SetInt64(int32_t id, int64_t v);
  void SetFloat(int32_t id, double v) { SetData(id, GeData(v)); }
  void SetPointer(int32_t id, void* p);
  void SetVector(int32_t id, const Vector& v) { SetData(id, GeData(v)); }
  void SetMatrix(int32_t id, const Matrix& m);
  void SetString(int32_t id, const String& s) { SetData(id, GeData(s)); }
  void SetTime(int32_t id, const BaseTime& t) { SetData(id, GeData(t)); }
  void SetFilePath(int32_t id, const FilePath& f);
  void SetLink(int32_t id, GeListNode* element);
  void SetContainer(int32_t id, const BaseContainer& c);

  const GeData& GetData(int32_t id) const;
  // A write through this pointer goes straight into the value and leaves changes_ alone. Call
  // IncrementChangeCount afterwards if ChangedSinceRemembered is to notice it.
  GeData* GetDataPointer(int32_t id);
  bool GetBool(int32_t id, bool def = false) const;
  int32_t GetInt32(int32_t id, int32_t def = 0) const;
  int64_t GetInt64(int32_t id, int64_t def = 0) const;
  void* GetPointer(int32_t id, void* def = nullptr) const;
  double GetFloat(int32_t id, double def = 0.0) const;
  Vector GetVector(int32_t id, const Vector& def = Vector()) const;
  Matrix GetMatrix(int32_t id, const Matrix& def = Matrix()) const;
  String GetString(int32_t id, const String& def = String()) const;
  FilePath GetFilePath(int32_t id) const;
  FilePath GetFilePath(int32_t id, const FilePath& def) const;
  BaseTime GetTime(int32_t id) const;
  GeListNode* GetLinkTarget(int32_t id) const;
  BaseContainer* GetContainerInstance(int32_t id) const;
  // Answers by value, so edits to the result do not reach this container; store it again with
  // SetContainer to keep them.
  BaseContainer GetContainerCopy(int32_t id) const;
  void* GetCustomData(int32_t id, int32_t type) const;

  bool RemoveData(int32_t id);
  // Later entries move down by one: after removing index 2, the former entry 3 is at 2. Delete
  // several from the highest index down, or stay on the same index after each removal.
  bool RemoveIndex(int32_t n);
  int32_t FindIndex(int32_t id) const;
  int32_t GetIndexId(int32_t n) const;
  // The list keeps no index, so an entry in the middle is reached by following the links. To visit
  // all entries, BrowseContainer avoids starting over for each one.
  GeData* GetIndexData(int32_t n) const;
  int32_t GetEntryCount() const;
  void FlushAll() { Clear(true); }

  bool CopyTo(BaseContainer* dest, int32_t flags, TransArray* trans) const;
  BaseContainer* GetClone(int32_t flags, TransArray* trans) const;
  void MergeContainer(const BaseContainer& other);
  // Moves every entry of `other` (left empty) into this one, which must be
  // empty: the values are not copied, so values holding elements keep them.
  void TakeEntries(BaseContainer& other);
  bool IsEqual(const BaseContainer& other) const;
  bool operator==(const BaseContainer& o) const { return IsEqual(o); }
  bool operator!=(const BaseContainer& o) const { return !IsEqual(o); }

  bool GetParameterAt(const ParamPath& path, GeData* out) const;
  bool SetParameterAt(const ParamPath& path, const GeData& value);

  uint16_t GetChangeCount() const { return changes_; }
  // Leaves remembered_ as it is, so setting the counter can by itself change what
  // ChangedSinceRemembered answers.
  void SetChangeCount(uint16_t c) { changes_ = c; }
  void IncrementChangeCount() { ++changes_; }
  // There is one mark per container, so two users would overwrite each other's. A second one can
  // keep the result of GetChangeCount itself.
  void RememberChangeCount() { remembered_ = changes_; }
  // Testing for a difference, not for a larger number, copes with the counter wrapping: with 65535
  // remembered, one more change gives 0, which still counts as changed.
  bool ChangedSinceRemembered() const { return remembered_ != changes_; }

  Entry* First() const { return first_; }

 private:
  friend class BrowseContainer;
  void Clear(bool count);
  Entry* FindEntry(int32_t id) const;
  Entry* AppendEntry(int32_t id);
  // Entries know only their successor, so the caller has to supply the predecessor. When `e` is
  // the tail, last_ must move back too, or a later append would hang on a removed entry.
  void Unlink(Entry* prev, Entry* e);

  Entry* first_ = nullptr;
  Entry* last_ = nullptr;
  int32_t id_ = -1;
  uint16_t changes_ = 0;
  uint16_t remembered_ = 0;
};

// A cursor over the entries of a container.
class BrowseContainer : public LibraryObject {
 public:
  BrowseContainer() = default;
  explicit BrowseContainer(const BaseContainer* c) { Init(c); }
  void Init(const BaseContainer* c) {
    // Must come before Reset, which takes the starting entry from container_; in the other order
    // the cursor would start in the previous container.
    container_ = c;
    Reset();
  }
  // A null container gives a null cursor, the same state as for an empty one.
  void Reset() { at_ = container_ ? container_->first_ : nullptr; }
  bool Next(int32_t* id, GeData** value);

 private:
  const BaseContainer* container_ = nullptr;
  // After Reset this is the first entry itself, so it names an entry still to be handed out. If
  // that entry is removed from the container, the cursor is stale until Reset.
  BaseContainer::Entry* at_ = nullptr;
};

// The base of every node that reads and writes itself as chunks.
class PrivateChunk : public GeTempPublicNode2D<PrivateChunk> {
 public:
  PrivateChunk() = default;
  ~PrivateChunk() override = default;

  virtual bool IsInstanceOf(int32_t type) const { return type == 0; }
  // Declines every chunk, so a node without its own override has all its chunks skipped by
  // ReadChunks.
  virtual bool Read(HyperFile* hf, int32_t id, int32_t level) { return false; }
  virtual bool IsRootList() const { return false; }
  virtual int32_t GetType() const { return 0; }
  virtual int32_t GetClassType() const { return 0; }
  // Having nothing to write counts as success, and the same goes for CopyTo; the defaults for
  // reading and for parameters answer false, meaning not handled.
  virtual bool Write(HyperFile* hf) { return true; }
  virtual bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) { return true; }
  virtual bool GetParameter(const ParamPath& id, GeData* out) { return false; }
  virtual bool SetParameter(const ParamPath& id, const GeData& value) { return false; }
  virtual int32_t GetChunkLevel() const { return 0; }

  // Reads chunk after chunk up to the closing chunk end and hands each to
  // `Read`; chunks it declines are skipped.
  bool ReadChunks(HyperFile* hf, bool continueAfterUnknown);
  bool ReadNodeChunks(HyperFile* hf, bool readHeader);
  bool WriteChunk(HyperFile* hf, int32_t id);
  bool CopyNodeTo(PrivateChunk* dest, int32_t flags, TransArray* trans);
  bool GetParamValue(int32_t id, GeData* out);
  bool SetParamValue(int32_t id, const GeData& value);
};

// The two doubles are equal up to 8 units in the last place.
bool NearlyEqual(double a, double b);

}  // namespace Tessera
