// Which data the fields of a tag, a tag style or a group refer to: plug-in
// object types, record formats, IFC entities and property sets, legacy codes
// and incrementing values; whether they agree on one object; and the IFC
// entity name of an object.
#pragma once

#include <set>

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::Utilities {

struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using NameSet = std::set<TXString, NoCaseLess>;

struct CFieldReferences {
  NameSet objectTypes;
  NameSet recordFormats;
  NameSet ifcEntities;
  NameSet ifcPropertySets;
  NameSet objectCodes;
  NameSet documentCodes;
  NameSet incrementTexts;
  virtual ~CFieldReferences() = default;
  virtual void Clear();
  // A field reads the entity's own attributes (the second name of the
  // reference is the entity again); what cares keeps the flag.
  virtual void OnOwnIfcEntity(const TXString&) {}
};

void CollectFieldReferences(KDObjectHandle object, bool checkRecords, CFieldReferences& out);
void CollectReferencesInGroup(CFieldReferences& refs, KDObjectHandle container, bool checkRecords);
void ScanFieldDefinition(CFieldReferences& refs, const TXString& definition, bool checkRecords);
// A plug-in object type the host knows (the parameter catalogue), or one
// whose parametric format the document holds.
bool IsKnownObjectType(const TXString& name);
TXString GetSingleObjectType(const CFieldReferences& refs);
TXString GetCommonIfcEntity(const CFieldReferences& refs);
bool HasIncompatibleReferences(const CFieldReferences& refs);
// The alert text listing the contradicting names ("%s" of the format).
TXString IncompatibleReferencesText(const CFieldReferences& refs, const TXString& format);
// Its callers' list of data tag services names this CTagData::ShowManyObjectTypesAlert; the data
// tag's own text names it ShowIncompatibleReferences (references, format), a free function. The two
// texts differ and the data tag's defines it.
void ShowIncompatibleReferences(const CFieldReferences& refs, const TXString& format);
TXString StripIfcEntityDecoration(const TXString& text);
bool GetIfcEntityName(KDObjectHandle object, TXString& out, bool& outSecondSource);

}  // namespace Datamark::Utilities
