// The parts of an object a tag reads from: members that carry records, the
// records attached to it and its members, its IFC entity and property sets,
// and the display names of the host's IFC schema.
#pragma once

#include <map>
#include <vector>

#include "HostTypes.h"
#include "IIFCSupportHidden.h"
#include "TXString.h"
#include "datamark/utilities/FieldReferences.h"

namespace Datamark::Utilities {

using NameMap = std::map<TXString, uint8_t, NoCaseLess>;
using IfcNameTable = std::vector<IfcEntityDefinition>;

// Whether a record field missing on the object is looked for on its members,
// one member per evaluation pass: groups are such containers.
bool IsComponentContainer(KDObjectHandle object);

void CollectAttachedRecordNames(KDObjectHandle object, NameMap& names);
// The object's records and, for a container, its members' records.
void CollectRecordNames(KDObjectHandle object, NameMap& names);
void CollectIfcNames(KDObjectHandle object, NameMap& entities, NameMap& propertySets);
// Counts the records of the set's formats that the object carries (each
// format once, only formats the document still has) and takes their names
// out of the set.
void TakeAttachedRecords(KDObjectHandle object, NameSet& wanted, int32_t& count);
void TakeMembersAttachedRecords(KDObjectHandle object, NameSet& wanted, int32_t& count);

void LoadIfcNameTable(IfcNameTable& table);
TXString GetIfcEntityDisplayName(const IfcNameTable& table, const TXString& entity);
TXString GetIfcPropertySetDisplayName(const IfcNameTable& table, const TXString& entity, const TXString& propertySet);
TXString GetIfcPropertyDisplayName(const IfcNameTable& table, const TXString& entity, const TXString& propertySet,
                                   const TXString& property);

}  // namespace Datamark::Utilities
