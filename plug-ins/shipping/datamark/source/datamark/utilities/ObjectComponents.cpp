/*
 * Gathers what a tag can read from an object by walking two chains, its auxiliary objects for
 * records and its member objects for components, and by asking two services, the component
 * provider of a plug-in object and the IFC support. The provider steers the record walk: members'
 * records join the object's own only when a provider exists and names no member a component.
 * Results are added to maps and sets the caller owns, so one map can gather from several objects.
 * The display name lookups ask neither service; they search a table loaded beforehand and hand
 * back the name asked for when it is not listed.
 */
#include "datamark/utilities/ObjectComponents.h"

#include "ydfc/objects/ParamsProviderAccess.h"

#include "HostRoutines.h"
#include "HostServices.h"
#include "IDatamarkProvider.h"
#include "IExtendedProps.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDRecordObj.h"

namespace Datamark::Utilities {

namespace {

constexpr int16_t kGroupType = 11;
constexpr int16_t kRecordType = 48;

const TXString kAnyEntity("AnyIFCEntity");

// The next link is read from the current record after f has run, so f must not delete or detach
// the record it is called for.
template <class F>
void ForEachRecord(KDObjectHandle object, F f) {
  if (!object) return;
  for (KDObjectHandle a = YDFC::YDObjects::YDObject(object).GetFirstAuxObject(); a;
       a = YDFC::YDObjects::YDObject(a).GetNextObject())
    if (YDFC::YDObjects::YDObject(a).GetType() == kRecordType)
      f(YDFC::YDObjects::YDRecordObj(a, YDFC::YDObjects::kRecordKindOrdinary).GetFormatName());
}

// Visits direct members only, not the members of members. As above, f must leave the current
// member in its chain.
template <class F>
void ForEachMember(KDObjectHandle object, F f) {
  if (!object || !gSDK) return;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m; m = gSDK->GetNextObject(m)) f(m);
}

// The wildcard entity matches every table entry, so a lookup with it takes the first entry that
// answers.
bool Matches(const IfcEntityDefinition& e, const TXString& entity) {
  return entity.EqualNoCase(kAnyEntity) || e.name.EqualNoCase(entity);
}

}  // namespace

namespace {

constexpr int16_t kParametricType = 86;

// The component provider of the plug-in object's extension (its code
// reference, the extension's id, the extension, then its event sink),
// counted; null when there is none.
Yardlow::Extension::IDatamarkProvider* ProviderOf(KDObjectHandle object) {
  // Only a parametric object is asked for its extension's event sink; other types count as having
  // no provider. A non-null result must be released once by the caller.
  if (!object || !gSDK || YDFC::YDObjects::YDObject(object).GetType() != kParametricType) return nullptr;
  return static_cast<Yardlow::Extension::IDatamarkProvider*>(
      YDFC::YDObjects::ParamsProviderAccess::EventSinkOf(object, Yardlow::Extension::IID_IDatamarkProvider));
}

}  // namespace

bool HasDatamarkProvider(KDObjectHandle container) {
  Yardlow::Extension::IDatamarkProvider* provider = ProviderOf(container);
  if (provider) provider->Release();
  // Only the pointer's value is tested here; the provider itself is not used after its release.
  return provider != nullptr;
}

bool GetComponentIdOf(KDObjectHandle container, KDObjectHandle member, uint64_t& id) {
  Yardlow::Extension::IDatamarkProvider* provider = ProviderOf(container);
  if (!provider) return false;
  // The answer goes into a local first, so the caller's id keeps its old value when the provider
  // refuses.
  int64_t got = 0;
  const bool ok = provider->GetComponentID(member, got) == 0;
  provider->Release();
  if (ok) id = uint64_t(got);
  return ok;
}

bool ForEachComponent(KDObjectHandle object, void (*f)(KDObjectHandle member, uint64_t id, void* env), void* env) {
  Yardlow::Extension::IDatamarkProvider* provider = ProviderOf(object);
  if (!provider) return false;
  int64_t id = 0;
  // The identifier carries over from member to member.
  ForEachMember(object, [&](KDObjectHandle m) {
    if (provider->GetComponentID(m, id) == 0) f(m, uint64_t(id), env);
  });
  // Released after the last callback, so the provider stays held while f runs.
  provider->Release();
  // True means only that a provider was there, even if f was never called.
  return true;
}

KDObjectHandle FindComponentById(KDObjectHandle object, uint64_t id) {
  struct Search {
    uint64_t wanted;
    KDObjectHandle found;
  } search{id, nullptr};
  // f is a plain function pointer, so the lambda captures nothing and its state travels through
  // env.
  ForEachComponent(
      object,
      [](KDObjectHandle m, uint64_t got, void* env) {
        auto* s = static_cast<Search*>(env);
        // The walk cannot be stopped early, so the test on found keeps the first match: with ids
        // 5, 7, 7 and 7 wanted, the second member is returned.
        if (!s->found && got == s->wanted) s->found = m;
      },
      &search);
  return search.found;
}

bool HasNoComponentMembers(KDObjectHandle object) {
  bool any = false;
  const bool provided =
      ForEachComponent(object, [](KDObjectHandle, uint64_t, void* env) { *static_cast<bool*>(env) = true; }, &any);
  // any stays false both without a provider and with one that names no component; provided tells
  // the two apart.
  return provided && !any;
}

bool UsesMemberRecords(KDObjectHandle object) { return HasNoComponentMembers(object); }

void CollectAttachedRecordNames(KDObjectHandle object, NameMap& names) {
  // A format already in the map, in whatever case, keeps its entry, so repeated records add
  // nothing.
  ForEachRecord(object, [&](const TXString& format) { names.emplace(format, uint8_t(1)); });
}

void CollectRecordNames(KDObjectHandle object, NameMap& names) {
  CollectAttachedRecordNames(object, names);
  if (HasNoComponentMembers(object))
    ForEachMember(object, [&](KDObjectHandle m) { CollectAttachedRecordNames(m, names); });
}

void CollectIfcNames(KDObjectHandle object, NameMap& entities, NameMap& propertySets) {
  IIFCSupport* ifc = object ? QueryCachedInterface_E2B50992(&gIFCSupport) : nullptr;
  if (!ifc) return;
  TXString entity;
  bool second = false;
  // Property sets are listed only for an object that has an entity; without one both maps stay as
  // they were.
  if (!GetIfcEntityName(object, entity, second) || entity.IsEmpty()) return;
  entities.emplace(entity, uint8_t(1));
  int16_t count = 0;
  if (ifc->GetPropertySetCount(object, count) != 0) return;
  // The service counts property sets from 1, so the last index is count itself.
  for (int16_t i = 1; i <= count; ++i) {
    TXString name;
    int32_t kind = 0;
    // The value stored is the object's number of sets, not the set's index; a name already in the
    // map keeps its earlier value.
    if (ifc->GetPropertySetAt(object, i, name, kind) == 0) propertySets.emplace(name, uint8_t(count));
  }
}

void TakeAttachedRecords(KDObjectHandle object, NameSet& wanted, int32_t& count) {
  ForEachRecord(object, [&](const TXString& format) {
    auto it = wanted.find(format);
    // A format without a definition stays in the set uncounted, so it remains visible to the
    // caller as not taken.
    if (it == wanted.end() || !YDFC::YDObjects::YDObject::GetDefinitionHandle(format)) return;
    ++count;
    // Erasing the name is what makes a format count once: with A and B wanted and records A, A, C
    // attached, count rises by 1 and B is left.
    wanted.erase(it);
  });
}

void TakeMembersAttachedRecords(KDObjectHandle object, NameSet& wanted, int32_t& count) {
  // All members share one set, so a format taken from one member is not counted again on the next.
  ForEachMember(object, [&](KDObjectHandle m) { TakeAttachedRecords(m, wanted, count); });
}

void LoadIfcNameTable(IFCCatalogue& table) {
  // Cleared before the service is asked, so a failed load leaves an empty table and not the
  // previous schema.
  table.clear();
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport);
  if (!ifc) return;
  // The schema is the IFC support's hidden interface.
  void* out = nullptr;
  if (ifc->QueryInterface(IID_IIFCSupportHidden, &out) != 0 || !out) return;
  auto* hidden = static_cast<IIFCSupportHidden*>(out);
  hidden->GetDefinitions(table, 2);
  // Given back through the service that handed it out.
  ifc->ReleaseInterface(IID_IIFCSupportHidden, out);
}

TXString GetIfcEntityDisplayName(const IfcNameTable& table, const TXString& entity) {
  // The wildcard is answered before the table is searched, with a text from the module's
  // resources.
  if (entity.EqualNoCase(kAnyEntity)) return TXModuleStringResource("DlgDefineTagField", "kAnyIFCEntity", 1);
  for (const auto& e : table)
    if (e.name.EqualNoCase(entity)) return e.displayName;
  return entity;
}

TXString GetIfcPropertySetDisplayName(const IfcNameTable& table, const TXString& entity, const TXString& propertySet) {
  for (const auto& e : table) {
    if (!Matches(e, entity)) continue;
    // A set named like the entity stands for the entity's own attributes, so it shows the entity's
    // display name.
    if (propertySet.EqualNoCase(e.name)) return e.displayName;
    for (const auto& s : e.propertySets)
      if (s.name.EqualNoCase(propertySet)) return s.displayName;
  }
  return propertySet;
}

TXString GetIfcPropertyDisplayName(const IfcNameTable& table, const TXString& entity, const TXString& propertySet,
                                   const TXString& property) {
  // Starts from the name itself, so an unlisted property comes back unchanged. The loop does not
  // stop at a match: of several equal names the last one wins, whereas entities and sets go by the
  // first.
  auto lastOf = [&](const std::vector<IfcPropertyDefinition>& list) {
    TXString found = property;
    for (const auto& p : list)
      if (p.name.EqualNoCase(property)) found = p.displayName;
    return found;
  };
  for (const auto& e : table) {
    if (!Matches(e, entity)) continue;
    if (propertySet.EqualNoCase(e.name)) return lastOf(e.properties);
    // The first matching set ends the search even when it lacks the property; with the wildcard,
    // later entities that have the same set are not consulted.
    for (const auto& s : e.propertySets)
      if (s.name.EqualNoCase(propertySet)) return lastOf(s.properties);
  }
  return property;
}

}  // namespace Datamark::Utilities
