// Multi-level parameter identifiers and the per-element parameter value list.
#pragma once

#include <cstdint>

#include "tessera/GeData.h"
#include "tessera/Memory.h"

namespace Tessera {

// Addresses a parameter by a path of levels and keeps values under such paths. A path owns an
// array of levels; a value list owns one array of entries, each pairing a path with a GeData, and
// finds entries by path. An owner holds its list by pointer, null meaning no list, so the static
// functions that may create or drop a list take the address of that pointer.
class HyperFile;
class TransArray;

// A 0 in dataType or extra matches anything, so equality is not transitive: {5, 1, 0} and {5, 2,
// 0} both equal {5, 0, 0} but not each other. Do not hash or sort by it.
struct ParamLevel {
  int32_t id = 0;
  int32_t dataType = 0;
  int32_t extra = 0;

  // Ids must match; data types and extras only when both are set.
  static bool IsEqual(const ParamLevel& a, const ParamLevel& b);
  static bool IsNotEqual(const ParamLevel& a, const ParamLevel& b) { return !IsEqual(a, b); }
};

class ParamPath : public LibraryObject {
 public:
  ParamPath() = default;
  explicit ParamPath(int32_t id) { InitFromId(id); }
  // Not explicit, unlike the int constructor, so a ParamLevel can be passed where a path is
  // expected, while a bare id cannot.
  ParamPath(const ParamLevel& l1) { InitFromLevel(l1); }
  ParamPath(const ParamLevel& l1, const ParamLevel& l2) { InitFromLevels(l1, l2); }
  ParamPath(const ParamLevel& l1, const ParamLevel& l2, const ParamLevel& l3) { InitFromLevels(l1, l2, l3); }
  ParamPath(const ParamPath& other) { InitCopy(other); }
  ParamPath& operator=(const ParamPath& other) {
    // This path may already own levels, hence Assign and not InitCopy; the test keeps Assign from
    // reading the array it is replacing.
    if (this != &other) Assign(other);
    return *this;
  }
  ~ParamPath() { Free(); }

  void InitEmpty();
  void InitFromId(int32_t id);
  void InitFromLevel(const ParamLevel& level);
  void InitFromLevels(const ParamLevel& l1, const ParamLevel& l2);
  void InitFromLevels(const ParamLevel& l1, const ParamLevel& l2, const ParamLevel& l3);
  void InitCopy(const ParamPath& other);
  void InitConcat(const ParamPath& a, const ParamPath& b);
  void Free();

  // Index -1 is the last level with a non-zero id; outside the path the
  // shared all-zero level.
  const ParamLevel& GetLevel(int32_t index) const;
  int32_t GetDepth() const;
  // Counts stored levels whatever their ids: with ids 5, 7, 0 stored this gives 3, while
  // GetLevel(-1) gives the level with id 7.
  int32_t GetCount() const { return count_; }
  void PushLevel(const ParamLevel& level);
  void SetLastLevel(const ParamLevel& level);
  int32_t PopLevel();
  void Append(const ParamPath& other);
  void Assign(const ParamPath& other);
  ParamPath GetSubPath(int32_t start) const;
  bool IsEqual(const ParamPath& other) const;
  bool IsNotEqual(const ParamPath& other) const { return !IsEqual(other); }
  bool IsPartOf(const ParamPath& other, int32_t* matched) const;
  bool operator==(const ParamPath& other) const { return IsEqual(other); }

  bool Read(HyperFile* hf);
  bool Write(HyperFile* hf) const;

 private:
  int32_t count_ = 0;
  ParamLevel* levels_ = nullptr;
};

// Parameter paths mapped to values, in insertion order with unique keys.
class ParamValueList : public LibraryObject {
 public:
  struct Entry {
    ParamPath path;
    GeData value;
  };

  ParamValueList() = default;
  ParamValueList(const ParamValueList&) = delete;
  ParamValueList& operator=(const ParamValueList&) = delete;
  ~ParamValueList() { Clear(); }

  int32_t GetCount() const { return static_cast<int32_t>(count_); }
  Entry* GetEntry(int32_t index) const;
  // The result points into the entry array, so do not hold it across calls that add or remove
  // entries.
  Entry* FindEntry(const ParamPath& path, bool allowPart) const;
  const GeData& GetValue(const ParamPath& path, bool allowPart) const;
  bool SetValue(const ParamPath& path, const GeData& value);
  void Remove(const ParamPath& path);
  void Clear();
  Entry* Grow(int32_t n);
  int64_t GetCapacity() const { return capacity_; }
  bool CopyTo(ParamValueList* dest, TransArray* trans) const;

  // The list behind an owner's pointer (null = no list).
  static bool Read(ParamValueList** owner, HyperFile* hf, bool withValues);
  static bool Write(const ParamValueList* list, HyperFile* hf, bool withValues);
  static void Release(ParamValueList** owner);
  static bool CopyBetween(const ParamValueList* src, ParamValueList** dst, TransArray* trans);

 private:
  // The first count_ of capacity_ slots are in use.
  Entry* entries_ = nullptr;
  int64_t count_ = 0;
  int64_t capacity_ = 0;
};

}  // namespace Tessera
