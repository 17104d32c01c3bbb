// The host's hidden IFC interface {010983E5-443E-4D6B-9B80-9EF215138751}:
// the entities of the schema with their property sets and properties, each
// property with its IFC value type (2, 5 real; 3, 6 Boolean; 4 integer;
// 7 text; 8 enumeration; 256 length), and the IFC data of objects as text.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "IYDUnknown.h"
#include "TXString.h"
#include "HostServices.h"
#include "YDTypes.h"

struct IfcPropertyDefinition {
  TXString name;
  TXString displayName;
  int16_t valueType = 7;
};
struct IfcPropertySetDefinition {
  TXString name;
  TXString displayName;
  std::vector<IfcPropertyDefinition> properties;
};
struct IfcEntityDefinition {
  TXString name;
  TXString displayName;
  std::vector<IfcPropertySetDefinition> propertySets;
  std::vector<IfcPropertyDefinition> properties;  // the entity's own attributes
};

// The IFC data of one object: its entity with the entity's attributes, and
// its property sets with their properties, each a (name, value) pair.
struct SIfcPropertySet {
  TXString name;
  TXString displayName;
  std::vector<std::pair<TXString, TXString>> properties;
};
struct SIfcObjectData {
  TXString entityName;
  TXString entityDisplayName;
  std::vector<std::pair<TXString, TXString>> attributes;
  std::vector<SIfcPropertySet> propertySets;
  bool isIfcObject = false;
};

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 and 4 the object data, 5 to
// 17 the host's own, 18 the schema's definitions.
class YD_EXPORT_TYPE IIFCSupportHidden : public IYDUnknown {
 public:
  // 0 on success, with `has` true when the object carries IFC data.
  virtual int32_t HasIfcData(KDObjectHandle object, bool& has) = 0;  // 3
  // 0 on success: one element per object, in the same order.
  virtual int32_t GetObjectsIfcData(const std::vector<KDObjectHandle>& objects,
                                    std::vector<SIfcObjectData>& out) = 0;  // 4
  // Slots 5 to 17 are the host's own; they do nothing here.
  virtual void HiddenSlot5() {}
  virtual void HiddenSlot6() {}
  virtual void HiddenSlot7() {}
  virtual void HiddenSlot8() {}
  virtual void HiddenSlot9() {}
  virtual void HiddenSlot10() {}
  virtual void HiddenSlot11() {}
  virtual void HiddenSlot12() {}
  virtual void HiddenSlot13() {}
  virtual void HiddenSlot14() {}
  virtual void HiddenSlot15() {}
  virtual void HiddenSlot16() {}
  virtual void HiddenSlot17() {}
  // Fills the entity definitions of a schema (selector 2: the names of the
  // current schema).
  virtual void GetDefinitions(std::vector<IfcEntityDefinition>& out, int16_t selector) = 0;  // 18
};
