/*
 * Fills the pull-downs of a dialog that picks where a tag's data comes from: object parameters,
 * record fields, IFC properties or functions. Each fill method builds a list of name and display
 * pairs and passes it to Fill, which loads the control and answers the name to select; the method
 * then stores that name in its result and refreshes the control. The IFC lists depend on each
 * other, so they are filled in the order entity, property set, property, each using the result
 * before it. ExtractKey and GetParameterKind go the other way, from shown or stored text back to a
 * name and to the kind of source. Initialize must run before the fills, since it supplies the
 * dialog, the separator and the quote.
 */
#include "datamark/ui/DataParamsDialogHelper.h"

#include <algorithm>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "IPickService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/utilities/ParametersData.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Datamark::UI {

using YDFC::YDObjects::YDRecordFormatObj;

namespace {

constexpr int16_t kRecordFormatResource = 47;
constexpr const char* kChooseNew = "kChooseNewIfcEntity";
constexpr const char* kAnyEntity = "AnyIFCEntity";

TXString ChooseNewText() { return TXString(TXModuleStringResource("DlgDefineTagField", kChooseNew, 1)); }

// Ignores case. The pointer leads into the table itself, so it holds only as long as the table is
// not changed.
const IfcEntityDefinition* FindEntity(const Utilities::IfcNameTable& table, const TXString& name) {
  for (const auto& e : table)
    if (e.name.EqualNoCase(name)) return &e;
  return nullptr;
}
const IfcPropertySetDefinition* FindSet(const IfcEntityDefinition& e, const TXString& name) {
  for (const auto& p : e.propertySets)
    if (p.name.EqualNoCase(name)) return &p;
  return nullptr;
}
bool HasProperty(const std::vector<IfcPropertyDefinition>& list, const TXString& name) {
  for (const auto& p : list)
    if (p.name.EqualNoCase(name)) return true;
  return false;
}
// Both name and display must match exactly for an entry to count as present, so one name with two
// different displays stays in the list twice.
void AddUnique(CDataParamsDialogHelper::Choices& list, const TXString& name, const TXString& shown) {
  for (const auto& [n, d] : list)
    if (n == name && d == shown) return;
  list.emplace_back(name, shown);
}
CDataParamsDialogHelper::Choices PropertiesOf(const std::vector<IfcPropertyDefinition>& list) {
  CDataParamsDialogHelper::Choices out;
  for (const auto& p : list) out.emplace_back(p.name, p.displayName);
  return out;
}
// Removes each occurrence of the quote, not just an enclosing pair. An empty quote returns early,
// because searching for it could match without anything being deleted and the loop might not end.
TXString Unquoted(TXString text, const TXString& quote) {
  if (quote.IsEmpty()) return text;
  for (ptrdiff_t at = text.Find(quote); at >= 0; at = text.Find(quote)) text.Delete(at, quote.GetLength());
  return text;
}

}  // namespace

// The IFC table is loaded here because the entity, property set and property methods look names up
// in it; an entity it lacks can't be offered.
CDataParamsDialogHelper::CDataParamsDialogHelper(CallBackBlock*) {
  Utilities::GetParameterCatalogue();  // filled on first use
  Utilities::LoadIfcNameTable(fIfc);
}

// A non-empty separator switches decoration on. That flag has to be set before the record formats
// are collected, as the collection filters names by it.
void CDataParamsDialogHelper::Initialize(YDFC::YDUI::YDDialog* dialog, const TXString& separator, const TXString& quote) {
  fDialog = dialog;
  fDialogID = dialog ? dialog->GetDialogID() : 0;
  fSeparator = separator;
  fQuote = quote;
  fDecorated = !separator.IsEmpty();
  BuildRecordFormats();
}

void CDataParamsDialogHelper::BuildRecordFormats() {
  if (!gSDK) return;
  // The document's record formats, listed by the host's utility service;
  // none without it.
  void* out = nullptr;
  // Zero means the service was obtained. On failure the record format list simply gains nothing.
  if (JD_YDQueryInterface(IID_IHostUtilityService, &out) != 0 || !out) return;
  auto* utility = static_cast<Yardlow::Extension::IHostUtilityService*>(out);
  int32_t count = 0;
  const int32_t list =
      utility->BuildResourceList(kRecordFormatResource, Yardlow::Extension::kUtilityScopeDocument, count);
  // The service is needed only to build the list; its items are read through the SDK, so the
  // service can be released here. The list has its own release after the loop.
  utility->Release();
  // The host's list counts from 1, so the last item is number count.
  for (int32_t i = 1; i <= count; ++i) {
    TXString name, shown;
    gSDK->GetResourceListItemName(list, i, name);
    gSDK->GetResourceListEntryName(list, i, shown);
    // In decorated mode a format with # in its name is left out; # is also the character that
    // encloses function codes in GetParameterKind.
    if (fDecorated && name.Find(TXString("#")) >= 0) continue;
    KDObjectHandle format = gSDK->GetNamedObject(name);
    // Formats that hold a plug-in object's parameters are not offered as records. A name that
    // resolves to no object can't be tested and is kept.
    if (format && YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary).IsParametricFormat()) continue;
    fRecordFormats.emplace_back(name, shown);
  }
  if (list) gSDK->DeleteResourceList(list);
}

// Replaces the control's items and answers the name to select: the selection, in the caller's
// spelling, if it is to be kept and a choice matches it ignoring case; otherwise the first
// non-empty name. An empty list gives an empty answer. Without a dialog or control the answer is
// worked out just the same. Nothing is selected in the control here.
TXString CDataParamsDialogHelper::Fill(int32_t control, const Choices& choices, bool keepSelection,
                                       const TXString& selection, Form form) {
  // The searchable pull-down declares its operations as ClearItems (host
  // operation 2109 with false), InsertItem (2106) and GetItemText (2112, 0
  // when no item has the name); this helper calls the same host operations
  // RemoveItems, AddFixedItem and HasItem. The class declares them, so its
  // names hold.
  YDFC::YDUI::YDSearchablePulldownCtrl* pulldown = fDialog ? fDialog->GetSearchablePulldownCtrlByID(control) : nullptr;
  if (pulldown) pulldown->ClearItems();
  TXString first;
  bool found = false;
  for (const auto& [name, display] : choices) {
    TXString shown = display;
    // With separator " - " and quote ', name W and display Wall are shown as Wall - 'W'. The
    // item's key remains the plain W, and ExtractKey can recover either part from the text.
    if (form == Form::kDecorated && fDecorated) shown = display + fSeparator + fQuote + name + fQuote;
    if (form == Form::kQuoted && fDecorated) shown = fQuote + name + fQuote;
    if (pulldown) pulldown->AddItem(name, shown, TXString(), TXString());
    if (first.IsEmpty()) first = name;
    if (name.EqualNoCase(selection)) found = true;
  }
  return found && keepSelection ? selection : first;
}

void CDataParamsDialogHelper::Update(int32_t control) {
  if (fDialog) fDialog->UpdateData(true, control);
}

// The catalogue is keyed by the shown name, while the choice's name is the universal one, so
// results don't depend on the display text.
void CDataParamsDialogHelper::FillObjectTypes(int32_t control, bool keep, const TXString& selection, TXString& result) {
  Choices list;
  for (const auto& [shown, type] : Utilities::GetParameterCatalogue()) list.emplace_back(type.universalName, shown);
  result = Fill(control, list, keep, selection, Form::kDecorated);
  Update(control);
}

void CDataParamsDialogHelper::FillObjectParameters(int32_t control, const TXString& objectType, bool keep,
                                                   const TXString& selection, TXString& result) {
  const Utilities::CatalogueEntry* type = nullptr;
  for (const auto& [shown, entry] : Utilities::GetParameterCatalogue())
    if (entry.universalName.EqualNoCase(objectType)) type = &entry;
  if (!type) {
    // An unknown object type must not leave the previous type's parameters in the list.
    Fill(control, {}, false, TXString(), Form::kDecorated);  // emptied; the result stays
    return;
  }
  Choices list;
  for (const auto& [shown, parameter] : type->parameters) list.emplace_back(parameter.universalName, shown);
  result = Fill(control, list, keep, selection, Form::kDecorated);
  Update(control);
}

// In decorated mode the quoted form shows only the format's name, so its display text appears only
// when decoration is off.
void CDataParamsDialogHelper::FillRecordFormats(int32_t control, bool keep, const TXString& selection, TXString& result) {
  result = Fill(control, fRecordFormats, keep, selection, Form::kQuoted);
  Update(control);
}

void CDataParamsDialogHelper::FillRecordFields(int32_t control, const TXString& formatName, bool keep,
                                               const TXString& selection, TXString& result) {
  KDObjectHandle format = gHostCallBack ? JD_GetNamedObject(gHostCallBack, formatName) : nullptr;
  Choices list;
  if (format) {
    YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
    for (int64_t i = 0; i < f.GetFieldCount(); ++i) list.emplace_back(f.GetFieldName(i), f.GetFieldName(i));
  }
  // The pull-down shows the kept selection, or nothing when it is gone;
  // without keeping, the first field. The result is the common one: the
  // selection when kept and found, else the first field.
  const TXString common = Fill(control, list, keep, selection, Form::kQuoted);
  TXString shown = common;
  if (keep && !selection.IsEmpty() && !common.EqualNoCase(selection)) shown.Clear();
  if (auto* pulldown = fDialog ? fDialog->GetSearchablePulldownCtrlByID(control) : nullptr) pulldown->SelectItem(shown);
  result = format ? common : TXString();
  Update(control);
}

// Adds the entity, in the table's spelling, to the offered list. That list is kept between fills,
// so an entity chosen once is still there when the pull-down is refilled. False means the table
// lacks the entity and nothing was added.
bool CDataParamsDialogHelper::OfferEntity(const TXString& entity) {
  const IfcEntityDefinition* e = FindEntity(fIfc, entity);
  if (!e) return false;
  AddUnique(fOfferedEntities, e->name, e->displayName);
  return true;
}

// The result is the selection if it is among the offered entities, otherwise the key of the
// chooser's item. The chooser's own item is never looked up as an entity.
void CDataParamsDialogHelper::FillIfcEntities(int32_t control, const TXString& selection, TXString& result) {
  if (!selection.IsEmpty() && !IsChooseNewIfcEntityItem(selection)) OfferEntity(selection);
  bool offered = false;
  for (const auto& [name, shown] : fOfferedEntities)
    if (name.EqualNoCase(selection)) offered = true;
  Fill(control, fOfferedEntities, false, TXString(), Form::kDecorated);
  // The chooser's own item stays at the head of the list, shown by its own
  // text alone.
  auto* pulldown = fDialog ? fDialog->GetSearchablePulldownCtrlByID(control) : nullptr;
  TXString present;
  // Fill has just cleared the control, so the item normally has to be put back; a return of 0
  // means no item has that key. It is inserted after the fill so that it isn't decorated like an
  // entity.
  if (pulldown && pulldown->GetItemText(TXString(kChooseNew), present) == 0)
    pulldown->InsertItem(TXString(kChooseNew), ChooseNewText(), TXString(), TXString());
  result = offered ? selection : TXString(kChooseNew);
  Update(control);
}

// Gathers the properties of one set into fPropertyChoices. A set bearing the entity's own name
// stands for the entity's direct attributes. For the any-entity name, the first entity in table
// order that has the set supplies the properties. On false the list is left empty.
bool CDataParamsDialogHelper::CollectProperties(const TXString& entity, const TXString& pset) {
  fPropertyChoices.clear();
  const bool any = entity.EqualNoCase(TXString(kAnyEntity));
  for (const auto& e : fIfc) {
    if (!any && !e.name.EqualNoCase(entity)) continue;
    if (pset.EqualNoCase(entity)) {
      fPropertyChoices = PropertiesOf(e.properties);
      return true;
    }
    if (const IfcPropertySetDefinition* set = FindSet(e, pset)) {
      fPropertyChoices = PropertiesOf(set->properties);
      return true;
    }
  }
  return false;
}

void CDataParamsDialogHelper::FillIfcProperties(int32_t control, const TXString& entity, const TXString& pset,
                                                const TXString& selection, TXString& result) {
  // When the set isn't found, the control and the result keep what they had, though
  // fPropertyChoices is already emptied.
  if (!CollectProperties(entity, pset)) return;
  result = Fill(control, fPropertyChoices, true, selection, Form::kDecorated);
  Update(control);
}

// An entity the table lacks returns before anything changes. Otherwise the properties are filled
// from psetResult rather than from the requested set, so they match the set really selected when
// the request was not found.
void CDataParamsDialogHelper::FillIfcPsets(int32_t psetControl, int32_t propertyControl, const TXString& entity,
                                           const TXString& psetSelection, const TXString& propertySelection,
                                           TXString& psetResult, TXString& propertyResult) {
  const IfcEntityDefinition* e = FindEntity(fIfc, entity);
  if (!e) return;
  fPsetChoices.clear();
  // Placed first, so it is also the default when the wanted set is missing. Its name equals the
  // entity's, which is how CollectProperties and GetParameterKind recognise it.
  fPsetChoices.emplace_back(e->name, e->displayName);  // the entity's own attributes
  for (const auto& set : e->propertySets) fPsetChoices.emplace_back(set.name, set.displayName);
  psetResult = Fill(psetControl, fPsetChoices, true, psetSelection, Form::kDecorated);
  Update(psetControl);
  FillIfcProperties(propertyControl, entity, psetResult, propertySelection, propertyResult);
}

// Offers the property sets of the whole table, merged, for a tag not bound to one entity.
void CDataParamsDialogHelper::FillAnyEntityPsets(int32_t psetControl, int32_t propertyControl,
                                                 const TXString& psetSelection, const TXString& propertySelection,
                                                 TXString& psetResult, TXString& propertyResult) {
  fPsetChoices.clear();
  fPropertyChoices.clear();
  for (const auto& e : fIfc)
    for (const auto& set : e.propertySets) AddUnique(fPsetChoices, set.name, set.displayName);
  // Orders by display text ignoring case, then by name. It has to happen before the fill, since
  // the first entry becomes the default when the selection is not found.
  std::stable_sort(fPsetChoices.begin(), fPsetChoices.end(), [](const auto& a, const auto& b) {
    if (!a.second.EqualNoCase(b.second)) return a.second.CompareNoCase(b.second) < 0;
    return a.first.CompareNoCase(b.first) < 0;
  });
  if (auto* properties = fDialog ? fDialog->GetSearchablePulldownCtrlByID(propertyControl) : nullptr)
    properties->ClearItems();
  psetResult = Fill(psetControl, fPsetChoices, true, psetSelection, Form::kDecorated);
  Update(psetControl);
  // Without properties of the chosen set the property pull-down stays
  // empty, and so does its result.
  CollectProperties(TXString(kAnyEntity), psetResult);
  propertyResult = Fill(propertyControl, fPropertyChoices, true, propertySelection, Form::kDecorated);
  Update(propertyControl);
}

// Without keep, empty selections are passed down and the entity result falls to the chooser's
// item. An entity result that the table lacks leaves the set and property pull-downs and their
// results as they were.
void CDataParamsDialogHelper::FillIfcChoices(int32_t entityControl, int32_t psetControl, int32_t propertyControl,
                                             bool keep, const TXString& entity, const TXString& pset,
                                             const TXString& property, TXString& entityResult, TXString& psetResult,
                                             TXString& propertyResult) {
  const TXString none;
  FillIfcEntities(entityControl, keep ? entity : none, entityResult);
  FillIfcPsets(psetControl, propertyControl, entityResult, keep ? pset : none, keep ? property : none, psetResult,
               propertyResult);
}

// The count starts at -1, so without the host the answer is true, as for an empty control.
bool CDataParamsDialogHelper::HasFewerThanTwoItems(int32_t control) {
  // The host counts the control's items, whoever filled it.
  int16_t count = -1;
  if (gSDK) gSDK->GetChoiceCount(fDialogID, control, count);
  return count < 2;
}

// Accepts both the item's key and its shown text, as callers may hold either. Case matters here,
// unlike in the entity lookups.
bool CDataParamsDialogHelper::IsChooseNewIfcEntityItem(const TXString& text) {
  return text == TXString(kChooseNew) || text == ChooseNewText();
}

// True means the chooser was answered, even if the chosen entity is not in the table and nothing
// changed; callers can't take it as a sign of a new entity.
bool CDataParamsDialogHelper::ChooseNewIfcEntity(int32_t entityControl, int32_t psetControl, int32_t propertyControl,
                                                 TXString& entity, TXString& entityResult, TXString& psetResult,
                                                 TXString& propertyResult) {
  // The host's chooser: an entity of the catalogue is offered and chosen,
  // with its own properties; one the catalogue lacks changes nothing. The
  // service is the module's cached one.
  TXString chosen;
  bool answered = false;
  if (IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport)) answered = ifc->ChooseEntity(chosen) == 0;
  if (answered) {
    if (OfferEntity(chosen)) {
      entity = chosen;
      FillIfcEntities(entityControl, entity, entityResult);
      // Passing the entity as the set selection picks the entry for its own attributes, and the
      // empty property selection then yields the first of them.
      FillIfcPsets(psetControl, propertyControl, entity, entity, TXString(), psetResult, propertyResult);
    }
    return true;
  }
  // Nothing chosen: the previous entity stays.
  if (!entity.IsEmpty() && OfferEntity(entity)) {
    entityResult = entity;
    Update(entityControl);
  }
  return false;
}

// With keep and a selection, the result is that selection, or empty when it is no longer offered;
// otherwise it is the first function. Where the control exists, the result is read back from it.
void CDataParamsDialogHelper::FillFunctions(int32_t control, bool keep, const TXString& selection, TXString& result) {
  Choices list;
  // A code loses its first and last character, so #X# is stored as X; GetParameterKind puts the #
  // signs back before testing it. Codes shorter than two characters stay whole.
  for (const auto& [code, shown] : Formula::GetObjectFunctionChoices(fDecorated))
    list.emplace_back(code.GetLength() >= 2 ? code.Mid(1, code.GetLength() - 2) : code, shown);
  TXString chosen = Fill(control, list, true, selection, Form::kAsIs);
  if (keep && !selection.IsEmpty() && !chosen.EqualNoCase(selection)) chosen.Clear();
  if (!keep || selection.IsEmpty()) chosen = list.empty() ? TXString() : list.front().first;
  // The result is what the pull-down shows selected.
  if (auto* pulldown = fDialog ? fDialog->GetSearchablePulldownCtrlByID(control) : nullptr) {
    pulldown->SelectItem(chosen);
    result.Clear();
    pulldown->GetSelectedItem(result);
  } else {
    result = chosen;
  }
  Update(control);
}

// Takes apart a text built by Fill. With separator " - " and quote ', the text Wall - 'W' gives
// Wall when firstFlag is false and W when both flags are true. With firstFlag alone the text is
// taken as a bare quoted name, and 'W' gives W. A text without the separator and quote comes back
// unchanged in the first two cases.
TXString CDataParamsDialogHelper::ExtractKey(const TXString& text, bool firstFlag, bool secondFlag) const {
  const TXString mark = fSeparator + fQuote;
  if (!firstFlag) {
    const ptrdiff_t at = text.Find(mark);
    return at < 0 ? text : text.Left(at);
  }
  if (secondFlag) {
    const ptrdiff_t at = text.Find(mark);
    if (at < 0) return text;
    const ptrdiff_t start = at + mark.GetLength();
    // The closing quote is left off: Wall - 'W' has 10 characters, the name starts at 8 and 10 - 8
    // - 1 leaves 1.
    const ptrdiff_t length = ptrdiff_t(text.GetLength()) - start - ptrdiff_t(fQuote.GetLength());
    return length > 0 ? text.Mid(start, length) : TXString();
  }
  return text.GetLength() >= 2 ? text.Mid(1, text.GetLength() - 2) : TXString();
}

// Finds the kind of source that three stored names describe, by tests whose order matters: object
// type and parameter, then function code, record format and field, and last IFC entity, set and
// property. Quotes are removed first in decorated mode. Once a test claims the names, a failed
// lookup inside it ends with no source instead of trying the next kind.
int32_t CDataParamsDialogHelper::GetParameterKind(const TXString& a, const TXString& b, const TXString& c) {
  const TXString first = fDecorated ? Unquoted(a, fQuote) : a, second = fDecorated ? Unquoted(b, fQuote) : b,
                 third = fDecorated ? Unquoted(c, fQuote) : c;
  for (const auto& [shown, type] : Utilities::GetParameterCatalogue()) {
    if (!type.universalName.EqualNoCase(first)) continue;
    for (const auto& [name, parameter] : type.parameters)
      if (parameter.universalName.EqualNoCase(second)) return Yardlow::kObjectParameters;
    // A known object type settles the matter: the third name is not looked at, and a record format
    // of the same name is not tried.
    return Yardlow::kNoDataParamSource;
  }
  // A function has a single name, so a missing first or second name leads here. The code is
  // rebuilt from the first name, X becoming #X#.
  if (first.IsEmpty() || second.IsEmpty()) {
    const TXString code = TXString("#") + first + TXString("#");
    if (Formula::IsObjectFunctionCode(code)) return Yardlow::kObjectFunction;
    if (Formula::IsGeneralFunctionCode(code)) return Yardlow::kGeneralFunction;
    if (Formula::ContainsIncrementingCode(code)) return Yardlow::kIncrementingValue;
    return Yardlow::kNoDataParamSource;
  }
  if (third.IsEmpty()) {
    // Collects the formats if none are held yet, for instance when the earlier attempt found no
    // service.
    if (fRecordFormats.empty()) BuildRecordFormats();
    for (const auto& [name, shown] : fRecordFormats) {
      if (!name.EqualNoCase(first)) continue;
      KDObjectHandle format = gSDK ? gSDK->GetNamedObject(name) : nullptr;
      // The field is looked up in the format itself, and -1 means it has no such field.
      return format && YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary).GetFieldIndexUncached(second) != -1
                 ? Yardlow::kRecordFormat
                 : Yardlow::kNoDataParamSource;
    }
    return Yardlow::kNoDataParamSource;
  }
  if (first.EqualNoCase(TXString(kAnyEntity))) {
    // The first entity that has the set decides, as in CollectProperties, so a property counts
    // here exactly when the pull-down would have listed it.
    for (const auto& e : fIfc)
      if (const IfcPropertySetDefinition* set = FindSet(e, second))
        return HasProperty(set->properties, third) ? Yardlow::kIFCEntity : Yardlow::kNoDataParamSource;
    return Yardlow::kNoDataParamSource;
  }
  const IfcEntityDefinition* e = FindEntity(fIfc, first);
  if (!e) return Yardlow::kNoDataParamSource;
  // A set named like the entity means the entity's own attributes, the same convention as the
  // first entry made in FillIfcPsets.
  if (second.EqualNoCase(first)) return HasProperty(e->properties, third) ? Yardlow::kIFCEntity : Yardlow::kNoDataParamSource;
  const IfcPropertySetDefinition* set = FindSet(*e, second);
  return set && HasProperty(set->properties, third) ? Yardlow::kIFCEntity : Yardlow::kNoDataParamSource;
}

}  // namespace Datamark::UI
