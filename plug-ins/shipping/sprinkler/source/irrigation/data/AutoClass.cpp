/*
 * Maps an object kind or a coverage level to a document class, finds or makes that class, and puts
 * objects into it. Default names come from one table of localised strings, filled when the first
 * CAutomatricClass is constructed; the units service keeps settings that can rename a class or
 * switch a kind off. The apply methods sync those settings with the document, resolve a name to a
 * class index and hand it to Classify. The pair methods instead switch which of two kinds' classes
 * is hidden.
 */
#include "data/AutoClass.h"

#include <algorithm>
#include <vector>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "data/IrrigationUnits.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/AutoClass.h"
#include "ydfc/tools/ResourceList.h"
#include "ISDK.h"

namespace Irrigation::Data {

namespace {

// Indexed by EAutoClassKind, so the order must match the enum: kClassController is 0 and takes the
// first key, kClassValve is 15 and takes the sixteenth. A key left out would still compile and
// leave a null pointer at the end.
const char* const kKindKeys[kAutoClassKindCount] = {
    "UnivName_Controller",          "UnivName_Hydrozone",         "UnivName_IrrigationDesignZone",
    "UnivName_OutletDripLine",      "UnivName_OutletDripNozzle",  "UnivName_OutletRotor",
    "UnivName_OutletSpray",         "UnivName_OutletCoverageDesign", "UnivName_OutletCoverageCalc",
    "UnivName_PipeDripTubing",      "UnivName_PipeLateral",       "UnivName_PipeMain",
    "UnivName_PipeSleeve",          "UnivName_PointOfConnection", "UnivName_SystemComponent",
    "UnivName_Valve",               "UnivName_ReportInfoDesign",  "UnivName_ReportInfoCalculated"};

TXString Localised(const char* key) {
  TXString name = TXModuleStringResource("ClassNames", key, 2);
  // A key without a localised string stands in as its own class name.
  return name.IsEmpty() ? TXString(key) : name;
}

const char* const kLevelKeys[5] = {"UnivName_CoverageAnalysis0", "UnivName_CoverageAnalysis1",
                                   "UnivName_CoverageAnalysis2", "UnivName_CoverageAnalysis3",
                                   "UnivName_CoverageAnalysis4"};

using YDFC::YDObjects::YDClass;

int32_t ActiveClass() { return gSDK ? gSDK->GetActiveClass() : 0; }

// The localised names of the kinds and then of the levels, looked up once
// for the module's lifetime by the first class helper made.
std::vector<TXString>& ClassTable() {
  static std::vector<TXString> table;
  return table;
}

void FillClassTable() {
  std::vector<TXString>& table = ClassTable();
  // A filled table is taken as complete, so later constructions do no lookups.
  if (!table.empty()) return;
  for (const char* key : kKindKeys) table.push_back(Localised(key));
  // The levels follow the 18 kinds, so level 2 sits at index 18 + 2 = 20, which is how
  // GetCoverageLevelClassName finds it.
  for (const char* key : kLevelKeys) table.push_back(Localised(key));
}

bool KindName(int32_t kind, TXString& name) {
  const std::vector<TXString>& table = ClassTable();
  // Also false while no CAutomatricClass has been constructed, since the table is still empty
  // then. The caller's name is left untouched.
  if (kind < 0 || kind >= kAutoClassKindCount || table.empty()) return false;
  name = table[size_t(kind)];
  return true;
}

}  // namespace

TXString GetDefaultKindClassName(int32_t kind) {
  TXString name;
  if (KindName(kind, name)) return name;
  return YDClass(ActiveClass()).GetClassName();
}

TXString GetCoverageLevelClassName(int32_t level) {
  // Out-of-range levels are clamped: -3 gives level 0 and 9 gives level 4.
  if (level < 0) level = 0;
  if (level > 4) level = 4;
  const std::vector<TXString>& table = ClassTable();
  // With the table still empty the string is looked up directly, so this works before a class
  // helper exists.
  return table.empty() ? Localised(kLevelKeys[level]) : table[size_t(kAutoClassKindCount + level)];
}

bool CIrrigationUnitsImpl::GetKindClassEnabled(int32_t kind) {
  SyncWithDocument(false, false);
  auto it = fClassSettings.find(kind);
  if (it == fClassSettings.end()) {
    // Asking about an unknown kind stores a setting for it, enabled and with the default name, so
    // this query changes state.
    fClassSettings[kind] = {true, GetDefaultKindClassName(kind)};
    return true;
  }
  return it->second.enabled;
}

TXString CIrrigationUnitsImpl::GetKindClassName(int32_t kind) {
  SyncWithDocument(false, false);
  auto it = fClassSettings.find(kind);
  if (it == fClassSettings.end()) {
    TXString name = GetDefaultKindClassName(kind);
    fClassSettings[kind] = {true, name};
    return name;
  }
  return it->second.name;
}

// The subscript adds a missing entry, with its name still at the initial value. ApplyKindClass
// therefore sets the flag and the name together for a new kind.
void CIrrigationUnitsImpl::SetKindClassEnabled(int32_t kind, bool enabled) { fClassSettings[kind].enabled = enabled; }

void CIrrigationUnitsImpl::SetKindClassName(int32_t kind, const TXString& name) { fClassSettings[kind].name = name; }

TXString CIrrigationUnitsImpl::GetCoverageClassName(int32_t level) {
  SyncWithDocument(false, false);
  // Levels on either side of the range share the last slot: -1 and 7 both read slot 4.
  if (level < 0 || level > 4) level = 4;
  // An empty slot means that no name has been set; it is filled with the default on first use.
  if (fCoverageClassNames[level].IsEmpty()) fCoverageClassNames[level] = GetCoverageLevelClassName(level);
  return fCoverageClassNames[level];
}

void CIrrigationUnitsImpl::SetCoverageClassName(int32_t level, const TXString& name) {
  // Levels outside 0 to 4 are ignored here, not clamped. Storing an empty name brings the default
  // back at the next read.
  if (level >= 0 && level <= 4) fCoverageClassNames[level] = name;
}

}  // namespace Irrigation::Data

namespace Irrigation::Data {

CAutomatricClass::CAutomatricClass() { FillClassTable(); }

bool CAutomatricClass::KindPair(int32_t kind, SClassPair& pair) {
  TXString name;
  if (!KindName(kind, name)) return false;
  pair = {kKindKeys[kind], name};
  return true;
}

CAutomatricClass::SClassPair CAutomatricClass::LevelPair(int32_t level) {
  if (level < 0) level = 0;
  if (level > 4) level = 4;
  return {kLevelKeys[level], GetCoverageLevelClassName(level)};
}

bool CAutomatricClass::ClassExists(const SClassPair& pair) { return YDClass::IsValidClassName(pair.name); }

// Tries three sources in turn: a class the document already has under the wanted name, a class
// resource that is imported and renamed to it, and last the host, asked by name. The preferred
// name wins over the pair's, but the resource is searched by the pair, so a name with a suffix
// still finds its kind's resource.
int32_t CAutomatricClass::GetOrCreateClass(const SClassPair& pair, const TXString& preferred) {
  TXString name = preferred.IsEmpty() ? pair.name : preferred;
  if (YDClass::IsValidClassName(name)) return YDClass::GetClassIndex(name);
  YDFC::Tools::YDResourceList list;
  list.Build(94, 198, TXString(), true);
  // The key is tried before the localised name.
  int64_t index = list.FindIndexByName(pair.key, -1);
  if (index < 0) index = list.FindIndexByName(pair.name, -1);
  if (index >= 0) {
    KDObjectHandle imported = list.CallForResource(index, 2);
    int32_t classIndex = imported && gSDK ? gSDK->GetObjectInternalIndex(imported) : 0;
    if (YDClass::IsValidClassIndex(classIndex)) {
      gSDK->SetObjectName(imported, name);
      if (classIndex != 0) return classIndex;
    }
  }
  return YDClass(name).GetIndex();
}

void CAutomatricClass::Classify(KDObjectHandle object, int32_t index) {
  if (!object || !YDClass::IsValidClassIndex(index)) return;
  YDClass c(index);
  // The class's own setting picks the helper. If the helper reports that it did not class the
  // object, the class is assigned directly, and the attributes are then applied by hand where the
  // class uses them.
  bool useAttributes = c.GetUseAttributes();
  TXString name = c.GetClassName();
  bool classed = useAttributes ? YDFC::Tools::AutoClassObjectChecked(object, name)
                               : YDFC::Tools::AutoClassObject(object, name);
  if (classed) return;
  YDFC::YDObjects::YDObject(object).SetObjectClass(c);
  if (useAttributes) YDFC::Tools::ApplyClassAttributes(object);
}

void CAutomatricClass::ApplyKindClass(KDObjectHandle object, int32_t kind) {
  if (!object) return;
  CUnitsServiceRef units;
  if (!units) return;
  units->SyncWithDocument(false, false);
  // A kind without a setting is entered as enabled under its default name. A kind that has been
  // switched off leaves the object in its present class.
  if (!units->HasKindClassSetting(kind)) {
    units->SetKindClassEnabled(kind, true);
    units->SetKindClassName(kind, GetDefaultKindClassName(kind));
  } else if (!units->GetKindClassEnabled(kind)) {
    return;
  }
  TXString name = units->GetKindClassName(kind);
  // With the suffix "A", a class named "Valve" becomes "Valve-A".
  if (!fSuffix.IsEmpty()) name = name + TXString("-") + fSuffix;
  int32_t index = YDClass::GetClassIndex(name);
  if (index == -1 || !YDClass::IsValidClassIndex(index)) {
    SClassPair pair;
    // The full name, suffix included, goes in as the preferred one, so a newly made class carries
    // it. A kind outside the table falls back to the active class.
    index = KindPair(kind, pair) ? GetOrCreateClass(pair, name) : ActiveClass();
  }
  Classify(object, index);
}

void CAutomatricClass::ApplyCoverageClass(KDObjectHandle object, int32_t level) {
  CUnitsServiceRef units;
  if (!units) return;
  units->SyncWithDocument(false, false);
  int32_t slot = level >= 0 && level <= 3 ? level : 4;
  TXString name = units->GetCoverageClassName(slot);
  int32_t index;
  if (name.IsEmpty() || !YDClass::IsValidClassName(name))
    index = GetOrCreateClass(LevelPair(std::min(std::max(level, 0), 4)), TXString());
  else
    index = YDClass::GetClassIndex(name);
  // The class is found or made even when the object is null; just the assignment is skipped.
  if (object) Classify(object, index);
}

void CAutomatricClass::SetClassPairVisibility(bool designed, int32_t a, int32_t b) {
  SClassPair pa, pb;
  int32_t ca = KindPair(a, pa) ? GetOrCreateClass(pa, TXString()) : ActiveClass();
  int32_t cb = KindPair(b, pb) ? GetOrCreateClass(pb, TXString()) : ActiveClass();
  // -1 is hidden.
  const YDClass classA(ca), classB(cb);
  // Both values are read before either is written, because the class being shown may take over the
  // other's visibility, which the next step sets to -1. If designed is true with va = -1 and vb =
  // 1, b becomes -1 and a becomes 1. If both were -1, a becomes 0. A class that was not hidden
  // keeps its value.
  const int16_t va = classA.GetVisibility(), vb = classB.GetVisibility();
  if (designed) {
    classB.SetVisibility(-1);
    if (va == -1) classA.SetVisibility(vb == va ? int16_t(0) : vb);
  } else {
    classA.SetVisibility(-1);
    if (vb == -1) classB.SetVisibility(va == vb ? int16_t(0) : va);
  }
}

void CAutomatricClass::InitClassPairVisibility(bool designed, int32_t a, int32_t b) {
  SClassPair pa, pb;
  if (!KindPair(a, pa) || !KindPair(b, pb)) return;
  // Acts when at least one of the two classes is missing, so visibilities set in a document that
  // has both are left alone.
  if (!ClassExists(pa) || !ClassExists(pb)) SetClassPairVisibility(designed, a, b);
}

}  // namespace Irrigation::Data
