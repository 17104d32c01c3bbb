// The furniture's part registry: for every internal part name ("Left Side",
// "Column0Shelf1", ...) the display name the user sees and the part ID under
// which the model keeps the part's attributes (its construction group). The
// registry works on the object's ConstructionParts; unique display names come
// from the outside part-naming service.
#pragma once

#include <vector>

#include "ObjectIdentity.h"
#include "StoredObjects.h"
#include "TXStringArray.h"

namespace Shelving {

class IPartNameCreator {
 public:
  virtual ~IPartNameCreator() = default;
  virtual TXString CreateUniqueName(const TXString& base, const TXStringArray& inUse) = 0;
};

// Through the outside naming service; empty without it.
class YDPartNameCreator : public IPartNameCreator {
 public:
  TXString CreateUniqueName(const TXString& base, const TXStringArray& inUse) override;
};

class IPartIDRegistry {
 public:
  virtual ~IPartIDRegistry() = default;
  virtual int32_t GetID(const TXString& name) const = 0;
  virtual void SetID(const TXString& name, int32_t id) = 0;
  virtual void SetName(const TXString& name, const TXString& displayName) = 0;
  virtual TXString GetName(const TXString& name) const = 0;
  virtual TXString GetDefaultName(const TXString& name) const = 0;
  virtual void Reset(const TXString& name) = 0;
  virtual void ClearID(const TXString& name) = 0;
  virtual void ClearIDsContaining(const TXString& a, const TXString& b) = 0;
  virtual void ClearIDSeries(const TXString& prefix, int32_t start) = 0;
  virtual void RemoveGridSeries(const TXString& prefix, const TXString& infix, int32_t number, int32_t start) = 0;
  virtual void RemoveSeries(const TXString& prefix, int32_t start) = 0;
  virtual bool HasGridEntry(const TXString& prefix, const TXString& infix, int32_t number, int32_t n) const = 0;
  virtual size_t GetCount() const = 0;
  virtual std::vector<int32_t> GetIDs() const = 0;
};

class PartIDRegistry : public IPartIDRegistry {
 public:
  PartIDRegistry(ConstructionParts& parts, IPartNameCreator& names) : fParts(&parts), fNames(&names) {}
  int32_t GetID(const TXString& name) const override;
  void SetID(const TXString& name, int32_t id) override { fParts->SetGroup(name, id); }
  void SetName(const TXString& name, const TXString& displayName) override { fParts->SetName(name, displayName); }
  TXString GetName(const TXString& name) const override;
  TXString GetDefaultName(const TXString& name) const override;
  void Reset(const TXString& name) override;
  void ClearID(const TXString& name) override { SetID(name, -1); }
  void ClearIDsContaining(const TXString& a, const TXString& b) override;
  void ClearIDSeries(const TXString& prefix, int32_t start) override;
  void RemoveGridSeries(const TXString& prefix, const TXString& infix, int32_t number, int32_t start) override;
  void RemoveSeries(const TXString& prefix, int32_t start) override;
  bool HasGridEntry(const TXString& prefix, const TXString& infix, int32_t number, int32_t n) const override;
  size_t GetCount() const override { return fParts->Count(); }
  std::vector<int32_t> GetIDs() const override;

 private:
  template <class NameOf, class Step>
  void WalkSeries(int32_t start, NameOf nameOf, Step step);
  ConstructionParts* fParts;
  IPartNameCreator* fNames;
};

// Registers nothing: empty texts, ID -1, false, 0 and empty lists.
class EmptyPartIDRegistry : public IPartIDRegistry {
 public:
  int32_t GetID(const TXString&) const override { return -1; }
  void SetID(const TXString&, int32_t) override {}
  void SetName(const TXString&, const TXString&) override {}
  TXString GetName(const TXString&) const override { return TXString(); }
  TXString GetDefaultName(const TXString&) const override { return TXString(); }
  void Reset(const TXString&) override {}
  void ClearID(const TXString&) override {}
  void ClearIDsContaining(const TXString&, const TXString&) override {}
  void ClearIDSeries(const TXString&, int32_t) override {}
  void RemoveGridSeries(const TXString&, const TXString&, int32_t, int32_t) override {}
  void RemoveSeries(const TXString&, int32_t) override {}
  bool HasGridEntry(const TXString&, const TXString&, int32_t, int32_t) const override { return false; }
  size_t GetCount() const override { return 0; }
  std::vector<int32_t> GetIDs() const override { return {}; }
  // One operation of its own after those of the interface; as every other
  // write of this registry it does nothing.
  virtual void Flush() {}
};

// Names of the section's parts: prefix + number, and the grid form
// "Column" + column + word + number.
TXString SeriesName(const TXString& prefix, int64_t n);
TXString GridName(const TXString& prefix, int64_t number, const TXString& infix, int64_t n);
TXString ColumnPartName(int32_t column, const char* word, int64_t number);
// The part names of a series by index from 0: base then index + 1; base,
// first as it is, separator, index + 1 (Column2Shelf1).
inline TXString MakeNumberedName(const TXString& base, int64_t index) { return SeriesName(base, index + 1); }
inline TXString MakeDoubleNumberedName(const TXString& base, int64_t first, const TXString& separator, int64_t index) {
  return GridName(base, first, separator, index + 1);
}

}  // namespace Shelving
