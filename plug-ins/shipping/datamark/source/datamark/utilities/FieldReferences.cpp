/*
 * Gathers the names that the formulas of calculated texts refer to and judges whether those names
 * can belong to a single object. CollectFieldReferences picks the group for an object,
 * CollectReferencesInGroup walks its members, and ScanFieldDefinition splits each formula into
 * tokens and sorts the identifiers into the name sets of CFieldReferences. The query functions
 * after that only read those sets, so collection has to run first. The last two functions stand
 * apart: they ask the host for an object's IFC entity name and strip its decoration.
 */
#include "datamark/utilities/FieldReferences.h"

#include <vector>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "datamark/utilities/ParametersData.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/ProfileGroupUpdater.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"

namespace Datamark::Utilities {

namespace {

using namespace Formula;

enum : int16_t { kTextType = 10, kGroupType = 11, kFormatType = 47, kParametricType = 86 };
constexpr int32_t kDatamarkKind = 599;

const char16_t* const kDocumentCodes[] = {u"#SHEET#", u"#SHEETNUM#", u"#DRAWING#", u"#DRAWNUM#"};

// Cuts the first and last character whatever they are, so "#Door#" gives "Door"; a text of fewer
// than two characters gives an empty one.
TXString WithoutEnds(const TXString& text) {
  return text.GetLength() >= 2 ? text.Mid(1, text.GetLength() - 2) : TXString();
}

int16_t TypeOf(KDObjectHandle h) { return h ? YDFC::YDObjects::YDObject(h).GetType() : int16_t(0); }

// The property arrives as a whole value record, never into a bare integer.
bool IsDatamark(KDObjectHandle h) {
  return TypeOf(h) == kParametricType && YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, kDatamarkKind);
}

// Adds one bullet line, for example "● Door, Window;". The set must not be empty, because the
// final DeleteLast expects a trailing comma and would otherwise remove the bullet.
void AppendLine(TXString& list, const NameSet& names) {
  if (!list.IsEmpty()) list += "\n";
  list += char16_t(0x25CF);
  for (const TXString& n : names) {
    list += " ";
    list += n;
    list += ",";
  }
  list.DeleteLast();
  list += ";";
}

}  // namespace

// Empties only the sets declared here. A derived collector that keeps a flag from OnOwnIfcEntity
// must override this to reset it, and CollectFieldReferences reaches the override because the
// method is virtual.
void CFieldReferences::Clear() {
  for (NameSet* s : {&objectTypes, &recordFormats, &ifcEntities, &ifcPropertySets, &objectCodes, &documentCodes,
                     &incrementTexts})
    s->clear();
}

bool IsKnownObjectType(const TXString& name) {
  for (const auto& [shown, type] : GetParameterCatalogue())
    if (type.universalName.EqualNoCase(name)) return true;
  return false;
}

// Matches the longest form first: five tokens (three IDs joined by accessors) are an IFC
// reference, three tokens are an object type or record field, and a lone ID is a code. Testing the
// pair first would take the start of an IFC reference for a record field.
void ScanFieldDefinition(CFieldReferences& refs, const TXString& definition, bool checkRecords) {
  if (definition.IsEmpty()) return;
  CFormulaLexer lexer(definition);
  TokenList t = lexer.GetTokens();
  // Positions past the end read as white space, so the look-ahead below needs no bounds checks.
  auto kind = [&](size_t i) { return i < t.size() ? t[i].GetType() : eWhiteSpace; };
  size_t i = 0;
  while (i < t.size()) {
    if (t[i].GetType() != eID) {
      ++i;
      continue;
    }
    bool pair = kind(i + 1) == eAccessor && kind(i + 2) == eID;
    if (pair && kind(i + 3) == eAccessor && kind(i + 4) == eID) {
      TXString first = WithoutEnds(t[i].Text()), second = WithoutEnds(t[i + 2].Text());
      refs.ifcEntities.insert(first);
      // A second name equal to the first means the entity's own attributes, so it must not enter
      // the property sets, where GetCommonIfcEntity would look for it among the offered sets.
      if (!second.EqualNoCase(first)) refs.ifcPropertySets.insert(second);
      else refs.OnOwnIfcEntity(first);
      i += 5;
    } else if (pair) {
      TXString first = WithoutEnds(t[i].Text());
      if (!refs.objectTypes.count(first)) {
        if (IsKnownObjectType(first)) {
          refs.objectTypes.insert(first);
        } else if (!checkRecords) {
          // Without checkRecords, a name the catalogue lacks is taken for a record format unseen;
          // with it, the name counts only if the document has a format object of that name and is
          // dropped otherwise.
          refs.recordFormats.insert(first);
        } else {
          KDObjectHandle named = gSDK ? gSDK->GetNamedObject(first) : nullptr;
          if (named && TypeOf(named) == kFormatType) refs.recordFormats.insert(first);
        }
      }
      i += 3;
    } else {
      // A lone ID keeps its end marks, unlike the names above, and may enter more than one set.
      const TXString& id = t[i].Text();
      if (IsObjectFunctionCode(id)) refs.objectCodes.insert(id);
      for (const char16_t* code : kDocumentCodes)
        if (id.EqualNoCase(TXString(code))) refs.documentCodes.insert(id);
      if (ContainsIncrementingCode(id)) refs.incrementTexts.insert(id);
      ++i;
    }
  }
}

void CollectReferencesInGroup(CFieldReferences& refs, KDObjectHandle container, bool checkRecords) {
  if (!gSDK) return;
  // A nested group is walked at its place among the members (the first of
  // two names that differ in case stays), with a stack of its own rather
  // than by recursion.
  std::vector<KDObjectHandle> next{container ? gSDK->GetFirstMemberObject(container) : nullptr};
  // Each stack entry is the next member to visit on one nesting level; a null on top means that
  // level is finished and its parent resumes.
  while (!next.empty()) {
    KDObjectHandle m = next.back();
    if (!m) {
      next.pop_back();
      continue;
    }
    // The entry must advance before a nested group is pushed, since afterwards back() would be the
    // child's entry.
    next.back() = gSDK->GetNextObject(m);
    const int16_t type = gSDK->GetObjectTypeCode(m);
    if (type == kGroupType) {
      next.push_back(gSDK->GetFirstMemberObject(m));
    } else if (type == kTextType) {
      Interfaces::CDatamarkText link(m);
      if (link.IsEnabled() && link.IsCalculated()) ScanFieldDefinition(refs, link.GetFormula(), checkRecords);
    }
  }
}

// The sets are cleared first, so an object that is no group, tag or symbol definition, or has no
// group to read, leaves them empty.
void CollectFieldReferences(KDObjectHandle object, bool checkRecords, CFieldReferences& out) {
  out.Clear();
  KDObjectHandle group = nullptr;
  if (TypeOf(object) == kGroupType)
    group = object;
  else if (IsDatamark(object))
    group = gSDK->GetCustomObjectProfileGroup(object);
  else if (YDFC::YDObjects::YDSymbolDefObj::IsSymbolDefObject(object))
    // A style's layout (the profile group of the style's tag) tells what its
    // tags refer to unless its "__Edit Tag Layout" has no setting.
    group = CProfileGroupUpdater::SourceGroupOf(object, true);
  if (group) CollectReferencesInGroup(out, group, checkRecords);
}

TXString GetSingleObjectType(const CFieldReferences& refs) {
  return refs.objectTypes.size() == 1 ? *refs.objectTypes.begin() : TXString();
}

// An empty result means no common entity. A single entity is returned without checking property
// sets; of two, one must be "AnyIFCEntity", so {AnyIFCEntity, IfcDoor} gives IfcDoor if it offers
// the referenced sets; three or more always fail.
TXString GetCommonIfcEntity(const CFieldReferences& refs) {
  if (refs.ifcEntities.size() == 1) return *refs.ifcEntities.begin();
  if (refs.ifcEntities.size() != 2) return TXString();
  const TXString any("AnyIFCEntity");
  auto it = refs.ifcEntities.begin();
  TXString a = *it, b = *++it;
  TXString entity;
  if (a.EqualNoCase(any))
    entity = b;
  else if (b.EqualNoCase(any))
    entity = a;
  else
    return TXString();
  // The entity must offer every property set referenced.
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport);
  TXStringArray offered;
  if (!ifc || ifc->GetEntityPropertySets(entity, offered) != 0) return TXString();
  for (const TXString& set : refs.ifcPropertySets) {
    bool found = false;
    for (size_t n = 0; n < offered.GetSize() && !found; ++n) found = offered.GetAt(n).EqualNoCase(set);
    if (!found) return TXString();
  }
  return entity;
}

// Only several object types or irreconcilable IFC entities count as a conflict; record formats are
// not looked at.
bool HasIncompatibleReferences(const CFieldReferences& refs) {
  if (refs.objectTypes.size() > 1) return true;
  if (refs.ifcEntities.size() < 2) return false;
  return GetCommonIfcEntity(refs).IsEmpty();
}

TXString IncompatibleReferencesText(const CFieldReferences& refs, const TXString& format) {
  TXString list;
  if (refs.ifcEntities.size() > 1) {
    IfcNameTable table;
    LoadIfcNameTable(table);
    // Display names go through a set again, so entities shown under the same name are listed once.
    NameSet names;
    for (const TXString& e : refs.ifcEntities) names.insert(GetIfcEntityDisplayName(table, e));
    AppendLine(list, names);
  }
  if (refs.objectTypes.size() > 1) {
    // Each type by the name the user knows it by, where the catalogue has it.
    NameSet names;
    for (const TXString& type : refs.objectTypes) {
      const CatalogueEntry* entry = FindCatalogueTypeByTypeName(type);
      names.insert(entry ? entry->localizedName : type);
    }
    AppendLine(list, names);
  }
  CFormatString text(format);
  text << list;
  return text.Format();
}

void ShowIncompatibleReferences(const CFieldReferences& refs, const TXString& format) {
  if (gSDK) gSDK->ShowAlert(IncompatibleReferencesText(refs, format), TXString(), false, TXString(), TXString(), TXString());
}

// The marker is "<" plus a word from the resources. If that word were X, "<X IfcDoor>" would lose
// everything up to the first blank and then the first ">", leaving "IfcDoor". A text without the
// marker comes back unchanged, a marked one without a blank comes back empty.
TXString StripIfcEntityDecoration(const TXString& text) {
  TXString out = text;
  TXString word = TXResourceString("IFCLibrary/Strings/11910 *", "3", 1).GetText();
  TXString marker("<");
  marker += word;
  if (out.Find(marker) < 0) return out;
  int64_t blank = out.Find(u' ');
  out = blank < 0 ? TXString() : out.Mid(size_t(blank) + 1);
  int64_t close = out.Find(u'>');
  if (close >= 0) out.Delete(size_t(close), 1);
  return out;
}

bool GetIfcEntityName(KDObjectHandle object, TXString& out, bool& outSecondSource) {
  outSecondSource = false;
  IIFCSupport* ifc = object ? QueryCachedInterface_E2B50992(&gIFCSupport) : nullptr;
  if (!ifc) return false;
  TXString name;
  bool ok = ifc->GetEntity(object, name) == 0;
  // The second source is asked only when the first gave no name, and its success also overrides a
  // failure of the first. If both names are empty, out keeps its old content even when the result
  // is true.
  if (name.IsEmpty() && ifc->GetAltEntity(object, name) == 0) ok = outSecondSource = true;
  if (ok && !name.IsEmpty()) out = StripIfcEntityDecoration(name);
  return ok;
}

}  // namespace Datamark::Utilities
