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
// The IFC catalogue that LoadIfcNameTable fills.
using IFCCatalogue = IfcNameTable;

// Whether the records the object's members carry count as the object's: a
// plug-in object whose extension has a component provider and names none
// of its members a component. False without a provider.
bool UsesMemberRecords(KDObjectHandle object);
// The 8-byte component identifier that the data tag provider of the
// container's extension gives the member; false without provider or when
// the provider does not answer 0.
bool HasDatamarkProvider(KDObjectHandle container);
bool GetComponentIdOf(KDObjectHandle container, KDObjectHandle member, uint64_t& id);
// The member of a plug-in object that its extension's component provider
// names by the identifier; null without provider or match.
KDObjectHandle FindComponentById(KDObjectHandle object, uint64_t id);
// False without a component provider; else whether no member is a
// component (true for an object without members).
bool HasNoComponentMembers(KDObjectHandle object);
// Calls f(member, id) for every member the provider names a component;
// false (and no call) without a provider.
bool ForEachComponent(KDObjectHandle object, void (*f)(KDObjectHandle member, uint64_t id, void* env), void* env);

void CollectAttachedRecordNames(KDObjectHandle object, NameMap& names);
// The object's records and, for a container, its members' records.
void CollectRecordNames(KDObjectHandle object, NameMap& names);
void CollectIfcNames(KDObjectHandle object, NameMap& entities, NameMap& propertySets);
// Counts the records of the set's formats that the object carries (each
// format once, only formats the document still has) and takes their names
// out of the set.
void TakeAttachedRecords(KDObjectHandle object, NameSet& wanted, int32_t& count);
void TakeMembersAttachedRecords(KDObjectHandle object, NameSet& wanted, int32_t& count);

// The IFC catalogue, loaded by LoadIfcNameTable; IfcNameTable is the same
// type under the name the rest of the data tag code uses.
void LoadIfcNameTable(IFCCatalogue& table);
TXString GetIfcEntityDisplayName(const IfcNameTable& table, const TXString& entity);
TXString GetIfcPropertySetDisplayName(const IfcNameTable& table, const TXString& entity, const TXString& propertySet);
TXString GetIfcPropertyDisplayName(const IfcNameTable& table, const TXString& entity, const TXString& propertySet,
                                   const TXString& property);

}  // namespace Datamark::Utilities
