// The objects Modify by Record works on: every object of the visible layers
// (or of the container being edited) that carries a record, reached into
// groups, walls and symbol definitions as the scope options say, with the
// outermost container each was found in; the records they carry; the
// values of one field over them; and one operation run over them all.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "IIFCSupportHidden.h"
#include "modifybyrecord/Operations.h"
#include "modifybyrecord/SavedSets.h"

namespace ModifyByRecord::Data {

// The IFC values of one collected object by name: its entity's attributes,
// and the properties of each property set. Names match exactly.
struct SIfcValueMaps {
  std::unordered_map<std::u16string, TXString> attributes;
  std::unordered_map<std::u16string, std::unordered_map<std::u16string, TXString>> propertySets;
};

class CSelectionContext {
 public:
  CSelectionContext() = default;
  virtual ~CSelectionContext() = default;

  void Collect(const SProcessOptions& options);
  bool HasObjects() const { return !fObjects.empty(); }
  void CollectRecordChoices(std::vector<SRecordChoice>& out, bool includeSpecial);
  void CollectFieldValues(const SRecordChoice& choice, const TXString& fieldName, std::set<TXString>& out);
  void Apply(const SRecordChoice& choice, const TXString& fieldName, COperation* operation);
  // Reads the IFC data of the collected objects once per collection.
  void LoadIfcData();

  const std::vector<KDObjectHandle>& GetObjects() const { return fObjects; }
  const std::vector<SObjectPlacement>& GetPlacements() const { return fPlacements; }
  const std::vector<int32_t>& GetContainerIndices() const { return fContainerIndices; }
  const std::vector<SContainerEntry>& GetContainers() const { return fContainers; }
  const std::vector<SIfcObjectData>& GetIfcData() const { return fIfcData; }

 private:
  void VisitObject(KDObjectHandle object, const SObjectPlacement& placement, const SProcessOptions& options);
  void VisitMembers(KDObjectHandle container, const SObjectPlacement& placement, const SProcessOptions& options);
  void RegisterContainer(KDObjectHandle container, size_t first);
  void CollectIfQualifies(KDObjectHandle object, const SObjectPlacement& placement);
  // The IFC value of object i for a choice: the entity attribute without an
  // IFC parent, else the property of the named property set.
  const TXString* IfcValue(size_t i, const SRecordChoice& choice, const TXString& fieldName) const;

  std::vector<SObjectPlacement> fPlacements;
  std::vector<KDObjectHandle> fObjects;
  std::vector<int32_t> fContainerIndices;
  std::vector<SContainerEntry> fContainers;
  std::vector<SIfcObjectData> fIfcData;
  std::vector<SIfcValueMaps> fIfcValues;
};

}  // namespace ModifyByRecord::Data
