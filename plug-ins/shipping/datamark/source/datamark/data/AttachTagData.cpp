/*
 * Works out which records, IFC entity and property sets an object lacks for a tag, asks the user
 * where a choice is needed, and attaches them. Run clears the plan, fills it by object type and
 * kind of need, lets ReduceByStyle take out what the tag style already carries, and then applies
 * the rest. The plan in fPlannedRecords, fPlannedEntity and fPlannedSets is shared by the methods,
 * so the planning steps must come before the asking and attaching ones. Attaching checks the
 * target again, since one plan may be applied to a definition and many instances. An answer of
 * false means that the user or a failed lookup stopped the work.
 */
#include "datamark/data/AttachTagData.h"

#include "CFormatString.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/ObjectComponents.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordObj.h"

namespace Datamark::Data {

using Utilities::NameMap;
using Utilities::NameSet;
using YDFC::YDObjects::YDObject;

namespace {

const TXString kAnyEntity("AnyIFCEntity");
// Shared by the three remembered questions in this code, which differ in the key that follows it,
// such as DatamarkToSymbolAlert.
const TXString kCategory("AlwaysDoSelectedAction");
// The host's request after a module changed a symbol definition's content.
constexpr int16_t kSymbolChangedRequest = 5565;
// The bullet of each line of the data list.
constexpr char16_t kBullet = u'\u25CF';

TXString Text(const char* key) { return TXString(TXModuleStringResource(kToolStrings, key, 1)); }
TXString Bullet() {
  TXString b;
  b += kBullet;
  return b;
}

IIFCSupport* Ifc() { return QueryCachedInterface_E2B50992(&gIFCSupport); }

bool IsAny(const TXString& entity) { return entity.EqualNoCase(kAnyEntity); }

// The entity of the object's own IFC data, without its decoration; empty
// when it has none.
TXString OwnEntity(KDObjectHandle h) {
  // A missing interface, a null handle and a failed read all give the empty string, so callers
  // cannot tell these from an object without an entity of its own.
  TXString entity;
  IIFCSupport* ifc = h ? Ifc() : nullptr;
  if (!ifc || ifc->IFC_GetIFCEntity(h, entity) != 0) return TXString();
  return entity.IsEmpty() ? entity : Utilities::StripIfcEntityDecoration(entity);
}

// The object's entity, its own or else the second source (inherited); false
// when none can be read. An entity read as empty is a read entity that
// differs from every needed one; where an empty entity counts as none, the
// caller says so.
bool EntityOf(KDObjectHandle h, TXString& entity, bool& inherited) {
  entity.Clear();
  inherited = false;
  // GetIfcEntityName, also known as GetObjectIFCEntity.
  return Utilities::GetIfcEntityName(h, entity, inherited);
}

// The property sets attached to the object.
NameSet AttachedSets(KDObjectHandle h) {
  // Empty also when the count cannot be read. Host indexes start at 1.
  NameSet out;
  IIFCSupport* ifc = h ? Ifc() : nullptr;
  int16_t count = 0;
  if (!ifc || ifc->IFC_GetNumAttachedPsets(h, count) != 0) return out;
  for (int16_t i = 1; i <= count; ++i) {
    TXString name;
    if (ifc->IFC_GetAttachedPsetName(h, i, name) == 0) out.insert(name);
  }
  return out;
}

// The property sets the IFC schema defines for the entity; false when the
// schema does not know it.
bool SetsOfEntity(const TXString& entity, NameSet& out) {
  // Adds to out without clearing it, so callers pass an empty set. The name is matched without
  // regard to case.
  Utilities::IfcNameTable table;
  Utilities::LoadIfcNameTable(table);
  for (const auto& e : table)
    if (e.name.EqualNoCase(entity)) {
      for (const auto& s : e.propertySets) out.insert(s.name);
      return true;
    }
  return false;
}

bool FormatExists(const TXString& name) { return YDObject::GetDefinitionHandle(name) != nullptr; }

// The formats of the records attached to h (its aux list, type 48).
NameSet AttachedFormats(KDObjectHandle h) {
  NameMap names;
  Utilities::CollectAttachedRecordNames(h, names);
  NameSet out;
  for (const auto& [name, flag] : names) out.insert(name);
  return out;
}

// Null for a null instance; otherwise the symbol definition that the host gives for it.
KDObjectHandle DefinitionOf(KDObjectHandle instance) {
  return instance ? JD_GetDefinition(gHostCallBack, instance) : nullptr;
}

}  // namespace

CAttachTagData::CAttachTagData(KDObjectHandle object, const TXString& pioName, const NameSet& formats,
                               const TXString& entity, const NameSet& propertySets, bool entityFlag)
    : fObject(object),
      fNeededName(pioName),
      fNeededFormats(formats),
      fNeededEntity(entity),
      fNeededSets(propertySets),
      fEntityFlag(entityFlag) {}

// Answers true when there is nothing to do, including for a null object or a tag that needs a
// named plug-in while the object is not a plug-in object. A needed name takes precedence over a
// needed entity, and that over formats alone.
bool CAttachTagData::Run(KDObjectHandle style) {
  fPlannedRecords.clear();
  fPlannedSets.clear();
  fPlannedEntity.Clear();
  if (!fObject) return true;
  const int16_t type = TypeOf(fObject);
  if (!fNeededName.IsEmpty()) {
    if (type == kParametricType) PlanForParametric();
  } else if (fNeededEntity.IsEmpty()) {
    // A symbol with formats alone still goes through the symbol plan, and so reaches the question
    // of one instance or all of them.
    if (type == kSymbolType && !fNeededFormats.empty()) PlanForSymbol();
  } else if (type == kSymbolType) {
    PlanForSymbol();
  } else {
    // A plug-in object that was not needed by name gets records at most; IFC data is planned for
    // the other types.
    if (!fNeededFormats.empty()) PlanMissingRecords();
    if (type != kParametricType) PlanIFCData(false);
  }
  // AnyIFCEntity is a wildcard, not an entity that can be assigned. It is cleared after planning,
  // because PlanForSymbol still uses it as a sign that sets have to be planned. AssignEntity then
  // finds an empty plan and keeps an entity the object already has.
  if (IsAny(fPlannedEntity)) fPlannedEntity.Clear();
  if (NothingPlanned()) return true;
  ReduceByStyle(style);
  // Tested again because the user may have chosen to read everything from the tag, which leaves no
  // reason for a further question.
  if (NothingPlanned()) return true;
  if (type == kSymbolType) return AskSymbolScope();
  if (type == kParametricType && !fNeededName.IsEmpty()) return AskIFCOverwrite();
  Apply(fObject, false);
  return true;
}

// Looks in the same places as CAssociatedObj::CountFormats: the object, its owner, then the
// members. Whatever is left after that is missing, and it is planned only if its format exists in
// the document, because a record cannot be made without one.
void CAttachTagData::PlanMissingRecords() {
  KDObjectHandle owner = gSDK->GetObjectOwner(fObject);
  KDObjectHandle ownerOrObject = owner ? owner : fObject;
  NameSet left = fNeededFormats;
  int32_t count = 0;
  Utilities::TakeAttachedRecords(fObject, left, count);
  if (!left.empty() && owner) Utilities::TakeAttachedRecords(owner, left, count);
  if (!left.empty() && Utilities::UsesMemberRecords(ownerOrObject))
    Utilities::TakeMembersAttachedRecords(ownerOrObject, left, count);
  for (const TXString& name : left)
    if (FormatExists(name)) fPlannedRecords.insert(name);
}

// collected holds the needed sets that are already attached, and the rest is planned at the end.
// With A and B needed and A attached, just B is planned.
void CAttachTagData::PlanIFCData(bool parametric) {
  const NameSet attached = AttachedSets(fObject);
  NameSet collected;
  for (const TXString& s : fNeededSets)
    if (attached.count(s)) collected.insert(s);
  TXString entity;
  bool inherited = false;
  if (!EntityOf(fObject, entity, inherited)) {
    fPlannedEntity = fNeededEntity;
    // With no readable entity and any entity accepted, there is no entity to choose sets by, so
    // none are planned.
    if (IsAny(fNeededEntity)) return;
  } else if (entity.EqualNoCase(fNeededEntity)) {
    // The name already fits, but an inherited entity is planned anew when the tag asks for the
    // object's own.
    if (inherited && fEntityFlag) fPlannedEntity = fNeededEntity;
  } else if (parametric) {
    // A plug-in object with a different entity is given the needed one, and its attached sets no
    // longer count: with A and B needed and A attached, both are planned again. For AnyIFCEntity
    // the attached ones still count.
    fPlannedEntity = fNeededEntity;
    if (!IsAny(fNeededEntity)) collected.clear();
  } else {
    // Objects other than plug-in objects keep a different specific entity, and nothing is planned
    // for them.
    if (!IsAny(fNeededEntity)) return;
    // Any entity does: the object keeps its own. Its entity's sets are
    // fetched; attaching keeps to them.
    NameSet offered;
    SetsOfEntity(entity, offered);
  }
  for (const TXString& s : fNeededSets)
    if (!collected.count(s)) fPlannedSets.insert(s);
}

// Nothing is planned unless the object, or its owner when it has one, is the needed plug-in.
void CAttachTagData::PlanForParametric() {
  KDObjectHandle owner = gSDK->GetObjectOwner(fObject);
  KDObjectHandle ownerOrObject = owner ? owner : fObject;
  if (!YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(ownerOrObject, fNeededName)) return;
  if (!fNeededEntity.IsEmpty()) {
    TXString entity;
    bool inherited = false;
    // The owner's entity is read only if the object gives none, so the object's own reading takes
    // precedence. This step is separate from PlanIFCData because that one runs just when property
    // sets are needed, and a tag may need an entity alone.
    const bool read = EntityOf(fObject, entity, inherited) || (owner && EntityOf(owner, entity, inherited));
    if (!read || entity.IsEmpty() || !entity.EqualNoCase(fNeededEntity) || (inherited && fEntityFlag))
      fPlannedEntity = fNeededEntity;
  }
  if (!fNeededSets.empty()) PlanIFCData(true);
  if (!fNeededFormats.empty()) PlanMissingRecords();
}

// Compares with the symbol instance's own entity, not an inherited one. An instance without an
// entity gets the needed one, unless any will do, in which case neither entity nor sets are
// planned.
void CAttachTagData::PlanForSymbol() {
  const NameSet sets = AttachedSets(fObject);
  bool setsMissing = false;
  if (!fNeededEntity.IsEmpty()) {
    const TXString own = OwnEntity(fObject);
    if (own.IsEmpty()) {
      if (!IsAny(fNeededEntity)) fPlannedEntity = fNeededEntity;
    } else if (!own.EqualNoCase(fNeededEntity)) {
      fPlannedEntity = fNeededEntity;
    } else {
      for (const TXString& s : fNeededSets) setsMissing = setsMissing || !sets.count(s);
    }
  }
  NameSet formats;
  bool formatsMissing = false;
  if (!fNeededFormats.empty()) {
    // Only records on the instance itself count here; owner and members are not searched as they
    // are in PlanMissingRecords.
    formats = AttachedFormats(fObject);
    for (const TXString& f : fNeededFormats) formatsMissing = formatsMissing || !formats.count(f);
  }
  // Sets are planned if the entity will change or if the entity fits but some set is missing. Sets
  // already attached stay out of the plan in both cases.
  if (!fPlannedEntity.IsEmpty() || setsMissing)
    for (const TXString& s : fNeededSets)
      if (!sets.count(s)) fPlannedSets.insert(s);
  if (formatsMissing)
    for (const TXString& f : fNeededFormats)
      if (!formats.count(f) && FormatExists(f)) fPlannedRecords.insert(f);
}

// Without a style there is nothing to read from the tag, so the plan stays whole and no question
// is asked.
void CAttachTagData::ReduceByStyle(KDObjectHandle style) {
  if (!style) return;
  const NameSet records = fPlannedRecords, sets = fPlannedSets;
  const TXString entity = fPlannedEntity;
  NameMap styleEntities, styleSets, styleFormatMap;
  // CollectIfcNames and CollectRecordNames, also known as CollectIFCData
  // and CollectRecordFormats: a container style's members count where
  // their records are the container's (HasNoComponentMembers).
  Utilities::CollectIfcNames(style, styleEntities, styleSets);
  Utilities::CollectRecordNames(style, styleFormatMap);
  // What the style carries of the plan.
  TXString subEntity = !entity.IsEmpty() && styleEntities.count(entity) ? entity : TXString();
  NameSet subSets, subRecords;
  for (const TXString& s : sets)
    if (styleSets.count(s)) subSets.insert(s);
  for (const TXString& r : records)
    if (styleFormatMap.count(r)) subRecords.insert(r);
  // Entity and sets are offered as a unit. If the plan has the entity with sets A and B and the
  // style carries the entity with A alone, 1 differs from 2 and the question lists neither,
  // leaving the records.
  if (!subEntity.IsEmpty() && subSets.size() != sets.size()) {
    subEntity.Clear();
    subSets.clear();
  }
  // The style has nothing to offer, so the user is not asked.
  if (subEntity.IsEmpty() && subSets.empty() && subRecords.empty()) return;
  CFormatString question(Text("ToolMode_DatamarkAttachDataAlertQuestionFormat"));
  question << DataList(subEntity, subSets, subRecords);
  const int16_t answer = gSDK ? gSDK->AlertQuestionWithMemory(
                                    question.Format(), TXString(" "), true,
                                    Text("ToolMode_DatamarkAttachDataAlertBtnAttachToObject"),
                                    Text("ToolMode_DatamarkAttachDataAlertBtnReadFromTag"), TXString(), TXString(),
                                    kCategory, TXString("DatamarkAttachDataAlert"),
                                    Text("ToolMode_DatamarkAttachDataAlertDoNotShowAgain"), -1)
                              : int16_t(1);
  if (answer == 1) return;  // everything goes onto the object
  // Read from the tag: what the style carries comes with the new tag.
  if (!fPlannedEntity.IsEmpty() && styleEntities.count(fPlannedEntity)) fPlannedEntity.Clear();
  // erase gives the iterator after the removed element, so the loop advances by one step in either
  // case. An iterator to an erased element must not be used again.
  for (auto it = fPlannedSets.begin(); it != fPlannedSets.end();)
    it = styleSets.count(*it) ? fPlannedSets.erase(it) : std::next(it);
  for (auto it = fPlannedRecords.begin(); it != fPlannedRecords.end();)
    it = styleFormatMap.count(*it) ? fPlannedRecords.erase(it) : std::next(it);
}

// Entity and sets get a line each, while the records share one: R1 and R2 give "●R1,●R2;". The
// name table is loaded only when an entity or a set has to be shown by its display name.
TXString CAttachTagData::DataList(const TXString& entity, const NameSet& sets, const NameSet& records) const {
  Utilities::IfcNameTable table;
  if (!entity.IsEmpty() || !sets.empty()) Utilities::LoadIfcNameTable(table);
  TXString list;
  // GetIfcEntityDisplayName and GetIfcPropertySetDisplayName, also known as
  // GetIFCEntityDisplayName and GetPSetDisplayName.
  if (!entity.IsEmpty()) list += Bullet() + Utilities::GetIfcEntityDisplayName(table, entity) + TXString(";\n");
  // Display names of sets are looked up under an entity; when the tag needs none, the wildcard
  // takes its place.
  const TXString setsEntity = fNeededEntity.IsEmpty() ? kAnyEntity : fNeededEntity;
  for (const TXString& s : sets)
    list += Bullet() + Utilities::GetIfcPropertySetDisplayName(table, setsEntity, s) + TXString(";\n");
  if (!records.empty()) {
    bool first = true;
    for (const TXString& r : records) {
      if (!first) list += TXString(",");
      list += Bullet() + r;
      first = false;
    }
    list += TXString(";\n");
  }
  return list;
}

// Answer 1 changes this instance alone, answer 2 the definition and its instances, and any other
// answer cancels with nothing changed.
bool CAttachTagData::AskSymbolScope() {
  if (!gSDK) return false;
  TXString question = Text("ToolMode_DatamarkToSymbolAlertQuestionPart1");
  question += TXString("\n\n") + DataList(fPlannedEntity, fPlannedSets, fPlannedRecords) + TXString("\n\n");
  question += Text("ToolMode_DatamarkToSymbolAlertQuestionPart2");
  const int16_t answer = gSDK->AlertQuestionWithMemory(
      question, Text("ToolMode_DatamarkToSymbolAlertAdvice"), true,
      Text("ToolMode_DatamarkToSymbolAlertBtnThisInstanceOnly"), Text("ToolMode_DatamarkToSymbolAlertBtnCancel"),
      Text("ToolMode_DatamarkToSymbolAlertBtnAllInstances"), TXString(), kCategory, TXString("DatamarkToSymbolAlert"),
      Text("ToolMode_DatamarkToSymbolAlertDoNotShowAgain"), 1);
  if (answer == 1) {
    Apply(fObject, false);
    return true;
  }
  if (answer != 2) return false;
  KDObjectHandle definition = DefinitionOf(fObject);
  if (!definition) return false;
  // Instances are matched by the name of their definition, so it is read before the definition is
  // changed.
  const TXString name = YDObject(definition).GetObjectName();
  // The host has to record the definition before Apply alters it, so that the earlier state can be
  // restored.
  gSDK->RecordObjectBeforeChange(definition);
  gSDK->HostRequest(kSymbolChangedRequest, definition, nullptr);
  Apply(definition, false);
  // Every instance of the definition on a layer, also those inserted in
  // walls; groups are not entered.
  auto visit = [&](KDObjectHandle h) {
    if (TypeOf(h) != kSymbolType) return;
    KDObjectHandle d = DefinitionOf(h);
    if (!d || !YDObject(d).GetObjectName().Equal(name)) return;
    if (h != fObject) gSDK->RecordObjectBeforeChange(h);
    // Instances other than the chosen one may have a different entity replaced; the chosen one and
    // the definition are applied without that permission.
    Apply(h, h != fObject);
  };
  for (KDObjectHandle layer = gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()); layer;
       layer = gSDK->GetNextObject(layer)) {
    if (TypeOf(layer) != kLayerType) continue;
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(layer); h; h = gSDK->GetNextObject(h)) {
      const int16_t t = TypeOf(h);
      // Symbols inserted in a wall are members of the wall, not of the layer, so walls are opened
      // one level deep. Anything else goes straight to visit, which ignores objects that are not
      // symbols.
      if (t == kWallType || t == kRoundWallType) {
        for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) visit(m);
      } else {
        visit(h);
      }
    }
  }
  return true;
}

// Used for a plug-in object that the tag needs by name. A refusal returns before anything is
// attached, so the object is left as it was. An entity equal to the planned one needs neither a
// question nor a change.
bool CAttachTagData::AskIFCOverwrite() {
  KDObjectHandle owner = gSDK->GetObjectOwner(fObject);
  KDObjectHandle ownerOrObject = owner ? owner : fObject;
  if (!YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(ownerOrObject, fNeededName)) return true;
  IIFCSupport* ifc = Ifc();
  if (!fPlannedEntity.IsEmpty() && ifc) {
    TXString current = OwnEntity(fObject);
    // The owner's entity stands in when the object has none of its own, so the user is warned
    // about a difference there too.
    if (current.IsEmpty() && owner) current = OwnEntity(owner);
    if (current.IsEmpty()) {
      ifc->IFC_SetIFCEntity(fObject, fPlannedEntity);
    } else if (!current.EqualNoCase(fPlannedEntity)) {
      Utilities::IfcNameTable table;
      Utilities::LoadIfcNameTable(table);
      const TXString planned = Utilities::GetIfcEntityDisplayName(table, fPlannedEntity);
      const TXString shown = Utilities::GetIfcEntityDisplayName(table, current);
      TXString question = Text("ToolMode_IFCErrorHandlingQuestion");
      // In the question ^1 is the planned entity and ^2 the current one, but in the advice ^1 is
      // the current one.
      question.Replace(TXString("^1"), planned);
      question.Replace(TXString("^2"), shown);
      TXString advice = Text("ToolMode_IFCErrorHandlingAdvice");
      advice.Replace(TXString("^1"), shown);
      const int16_t answer = gSDK ? gSDK->AlertQuestionWithMemory(
                                        question, advice, false, Text("ToolMode_IFCErrorHandlingBtnContinue"),
                                        TXString(), TXString(), TXString(), kCategory, TXString("OverwriteIFCentity"),
                                        Text("ToolMode_IFCErrorHandlingDoNotShowAgain"), 1)
                                  : int16_t(0);
      if (answer != 1) return false;
      ifc->IFC_SetIFCEntity(fObject, fPlannedEntity);
    }
  }
  // The sets follow the entity because AttachPropertySets reads the entity now on the object to
  // decide which of them fit.
  AttachPropertySets(fObject);
  AttachRecords(fObject);
  return true;
}

// The plan was made for one object but may be applied to others, so a format already attached to h
// is skipped to avoid a second record of it. Constructing the YDRecordObj is what attaches the
// record; the temporary itself is not kept.
void CAttachTagData::AttachRecords(KDObjectHandle h) {
  for (const TXString& name : fPlannedRecords) {
    KDObjectHandle format = YDObject::GetDefinitionHandle(name);
    if (!format || AttachedFormats(h).count(name)) continue;
    YDFC::YDObjects::YDRecordObj(format, h, true, YDFC::YDObjects::kRecordKindOrdinary);
  }
}

// Records do not depend on the entity and are attached in any case. Property sets follow only if
// AssignEntity reports an entity they can go with.
void CAttachTagData::Apply(KDObjectHandle h, bool allowReplace) {
  AttachRecords(h);
  if (AssignEntity(h, allowReplace)) AttachPropertySets(h);
}

// The answer tells whether property sets may follow, not whether the entity was changed: an entity
// that already fits gives true without a write.
bool CAttachTagData::AssignEntity(KDObjectHandle h, bool allowReplace) {
  IIFCSupport* ifc = Ifc();
  if (!ifc) return false;
  if (fPlannedEntity.IsEmpty()) {
    if (fNeededEntity.IsEmpty() || fPlannedSets.empty()) return false;
    const TXString own = OwnEntity(h);
    // With no entity planned, the object's own one is left alone and merely has to match the need
    // or the wildcard.
    if (!own.IsEmpty()) return own.EqualNoCase(fNeededEntity) || IsAny(fNeededEntity);
    TXString entity;
    bool inherited = false;
    EntityOf(h, entity, inherited);
    if (entity.EqualNoCase(fNeededEntity)) {
      // The entity fits but is not the object's own, so it is written to the object before sets
      // are attached.
      ifc->IFC_SetIFCEntity(h, fNeededEntity);
    } else if (!IsAny(fNeededEntity)) {
      return false;
    } else if (!entity.IsEmpty()) {
      // Any entity will do, so the one from the second source becomes the object's own. If that is
      // empty, nothing is written, and AttachPropertySets later stops at the empty entity.
      ifc->IFC_SetIFCEntity(h, entity);
    }
    return true;
  }
  TXString entity;
  bool inherited = false;
  const bool read = EntityOf(h, entity, inherited);
  if (read && entity.EqualNoCase(fPlannedEntity)) {
    // A matching inherited entity goes on to the write below when the tag asks for the object's
    // own.
    if (!inherited || !fEntityFlag) return true;
  } else if (read) {
    // A different entity is replaced only with the caller's permission; its IFC information is
    // deleted before the new entity is set.
    if (!allowReplace) return false;
    ifc->IFC_DeleteIFCInfo(h, false);
  }
  ifc->IFC_SetIFCEntity(h, fPlannedEntity);
  return true;
}

// Attaches the planned sets that the schema offers for the object's present entity. With A and B
// planned and an entity that offers just A, B is passed over. An unreadable, empty or unknown
// entity attaches nothing.
void CAttachTagData::AttachPropertySets(KDObjectHandle h) {
  IIFCSupport* ifc = Ifc();
  TXString entity;
  bool inherited = false;
  if (!ifc || !EntityOf(h, entity, inherited) || entity.IsEmpty()) return;
  NameSet offered;
  if (!SetsOfEntity(entity, offered)) return;
  // An inherited entity is first made the object's own, so that the sets are attached to an object
  // that has its own IFC entity.
  if (OwnEntity(h).IsEmpty()) ifc->IFC_SetIFCEntity(h, entity);
  for (const TXString& s : fPlannedSets)
    if (offered.count(s)) ifc->IFC_AttachPset(h, s);
}

// The entity flag is set if the data lists any entity in ownIfcEntities, whichever one it is.
// CAssociatedObj's checks look up the needed entity itself in that list.
bool AttachTagDataToObject(const CAssociatedObj& association, const CTagData& data, KDObjectHandle style) {
  CAttachTagData attach(association.GetObject(), data.GetValidPIOName(), data.fFormatNamesSet, data.GetValidIFCEntity(),
                        data.fIFCPSetsSet, !data.ownIfcEntities.empty());
  return attach.Run(style);
}

}  // namespace Datamark::Data
