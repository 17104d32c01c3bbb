/*
 * Builds the rows of an object's settings pane, answers the host when it asks for or changes a
 * row's value, and switches paired rows between an editable and a static form. A container owns
 * the widgets, gives each one its row id and passes host events on in registration order; a widget
 * acts on an event when the id is its own. Values travel between the row's text and the object's
 * parameters, through the units service where a unit applies and through a catalogue row where a
 * pop-up has one. Rows have to be registered before they are created, because creation uses the
 * id. Tag rows also create and delete label objects in the drawing, and warning rows divide the
 * warning codes among themselves.
 */
#include "data/ShapePaneWidgets.h"

#include <vector>

#include "HostArgumentTable.h"
#include "data/TagLabelData.h"
#include "ydfc/objects/YDObject.h"

#include <algorithm>
#include <map>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "IDataCatalog.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "calc/CalcDriver.h"
#include "data/AutoClass.h"
#include "data/DocumentTagLabelFormat.h"
#include "tools/TagSymbols.h"
#include "ydfc/tools/ResourceList.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "data/Warnings.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/tools/ParamProvider.h"

namespace Irrigation::Data {

using YDFC::ExtensionSupport::IWidgetDataPopup;
using YDFC::ExtensionSupport::IWidgetDataResourcePopup;
using YDFC::ExtensionSupport::WidgetRecord;

namespace {

// Parameter field types the unit widget tells apart.
constexpr int32_t kLongInt = 1;
constexpr int32_t kReal = 3;
// Tested only when a catalogue pop-up is queried; the other switches on the field type handle text
// in their default branch.
constexpr int32_t kText = 4;

// FormatText joins a pair with this text and SplitValuePair cuts at it, so both have to read the
// same resource for a shown pair to parse back.
TXString PairDelimiter() { return TXModuleStringResource("ExtOutlet", "RaidusOrArcValueDelimiterPair", 2); }

// Accepts a null row, so callers can pass the result of a row lookup straight in.
void SetVisible(WidgetRecord* row, bool visible) {
  if (row) row->flag1 = visible;  // the record's first flag byte shows the row
}

}  // namespace

// ---- raw, display-mode, parameter and static rows ----

void CShapePaneWidgetRaw::CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider,
                                       int32_t level) {
  // The id comes from the container's Register, which therefore has to run before this. The level
  // is set afterwards because the assignment replaces the whole of out.
  out = provider.AddWidget(uint32_t(id), uint32_t(fType), fLabel);
  out.SetLevel(level);
}

// Makes a resource pop-up whatever fType says. The content is handed over only if the row's data
// really is a resource pop-up; otherwise the row stays without content.
void CShapePaneWidgetRaw::CreateResourcePopup(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider,
                                              int32_t level, Yardlow::IResourceManagerContent* content) {
  out = provider.AddWidget(uint32_t(id), uint32_t(kWidgetResourcePopup), fLabel);
  out.SetLevel(level);
  WidgetRecord* row = out.GetRecord();
  if (auto* popup = row ? dynamic_cast<IWidgetDataResourcePopup*>(row->data) : nullptr) popup->SetContent(content);
}

CShapePaneWidgetDisplayInDrawing::CShapePaneWidgetDisplayInDrawing(int32_t type, const TXString& label)
    : CShapePaneWidgetRaw(type, label), fUnits(QueryUnitsInterface()), fUnitsImpl(AsUnitsImpl(fUnits)) {}

// Gives back the units interface queried in the constructor. fUnitsImpl is derived from that same
// pointer and gets no release of its own here.
CShapePaneWidgetDisplayInDrawing::~CShapePaneWidgetDisplayInDrawing() {
  if (fUnits) fUnits->Release();
}

namespace {
// The attached tag labels of an object: kind 17, "Tag Label" objects.
std::vector<KDObjectHandle> AttachedTags(KDObjectHandle object) {
  // The handles are collected before anything is done with them, so a caller may delete the tags
  // without upsetting the index of this walk. A null object gives an empty list.
  std::vector<KDObjectHandle> tags;
  const int16_t n = object ? gSDK->GetAssociationCount(object) : int16_t(0);
  for (int16_t i = 0; i < n; ++i) {
    int16_t kind = 0, value = 0;
    KDObjectHandle other = gSDK->GetAssociation(object, i, kind, value);
    // The association kind alone is not enough: the other object must also carry the tag label's
    // record format to count as a tag.
    if (other && kind == kTaggedByAssociation && YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(other, kTagLabelName))
      tags.push_back(other);
  }
  return tags;
}
}  // namespace

// Picks a resource key by the object's kind and reads the file name from the module's strings. A
// null object, or one of no listed kind, gets the generic file.
void CShapePaneWidgetAttachTag::GetTagSymbolFile(TXString& out, KDObjectHandle object) {
  using YDFC::YDObjects::YDParametricObj;
  struct SKindFile {
    int16_t kind;
    const char* key;
  };
  static constexpr SKindFile kFiles[] = {{kKindController, "Controllers File"},
                                         {kKindOutlet, "Outlets File"},
                                         {kKindPOC, "Point of Connection File"},
                                         {kKindSysComp, "System Components File"},
                                         {kKindValve, "Valves File"}};
  const char* key = "Generic File";
  if (object && YDParametricObj::HasObjectProperty1165(object, kKindDrip)) {
    // Drip objects share one kind and are told apart by their "Type" parameter, compared without
    // regard to case: "Drip Area" gets the areas file, any other text the lines file.
    key = YDParametricObj(object).GetParamString(TXString("Type")).EqualNoCase(TXString("Drip Area"))
              ? "Drip Areas File"
              : "Drip Lines File";
  } else if (object) {
    // The loop does not stop at a match, so if an object had two of these kinds the later entry in
    // the table would decide.
    for (const SKindFile& f : kFiles)
      if (YDParametricObj::HasObjectProperty1165(object, f.kind)) key = f.key;
  }
  out = TXString(TXModuleStringResource("ExtTagLabel", key, 2));
}

void CShapePaneWidgetAttachTag::MoveToTagSymbolFolder(KDObjectHandle definition) {
  Tools::MoveToTagSymbolFolder(definition);
}

bool CShapePaneWidgetAttachTag::HasAttachedTag(KDObjectHandle object) { return !AttachedTags(object).empty(); }

void CShapePaneWidgetAttachTag::DeleteAttachedTags(KDObjectHandle object) {
  for (KDObjectHandle tag : AttachedTags(object)) {
    // The record call needs the tag to exist still, so it comes before the deletion.
    gSDK->RecordObjectBeforeDelete(tag);
    gSDK->DeleteObject(tag, true);
  }
}

// Creates a label beside the object, links the two and gives the label a symbol. Returns null for
// a null object or when the label cannot be made. A symbol that cannot be found does not fail the
// call: the label is returned without one.
KDObjectHandle CShapePaneWidgetAttachTag::AttachNewTag(KDObjectHandle object) {
  if (!object) return nullptr;
  JD_DefineCustomObject(gHostCallBack, TXString(kTagLabelName), 0);
  CObjTagLabelAssoc assoc(object);
  // The new label is set up as the user last set up a label of this kind;
  // while it is being built it must not write its own settings back.
  CDocumentTagLabelFormat format(CDocumentTagLabelFormat::KindKeyOf(object));
  format.SetForUpdate(false);
  const YDFC::Math::YDPoint3D anchor = assoc.GetAnchorPoint();
  const YDFC::Math::YDPoint2D shoulder = format.GetShoulderOffset();
  // The label is placed at the object's anchor plus the remembered shoulder offset: an anchor of
  // (100, 50) and an offset of (10, 5) put it at (110, 55).
  YDFC::YDObjects::YDParametricObj label(TXString(kTagLabelName),
                                         YDFC::Math::YDPoint2D(anchor.x + shoulder.x, anchor.y + shoulder.y), 0);
  KDObjectHandle h = label.GetHandle();
  if (!h) {
    // The switch set to false above has to be turned back on at this early exit as well as at the
    // normal one.
    format.SetForUpdate(true);
    return nullptr;
  }
  format.ApplyToLabel(label);
  AddTagLabelAssociation(object, h);
  // The symbol: the format's, else the first of the kind's tag symbol file;
  // taken from the drawing when it holds it, else brought in.
  TXString symbolName = format.GetSymbolName();
  KDObjectHandle definition = nullptr;
  YDFC::Tools::YDResourceList file;
  TXString fileName;
  GetTagSymbolFile(fileName, object);
  const bool listed = Tools::ListTagSymbolFile(fileName, file);
  // FindIndexByName is given -1 as its answer for a name that is not in the file; the test turns
  // that into a null definition instead of a request for a resource.
  auto import = [&file](int64_t index) { return index >= 0 ? file.CallForResource(index) : nullptr; };
  // Reached only when the format names no symbol. Entry 0 supplies the name, and a definition of
  // that name already in the drawing is preferred to importing another.
  if (symbolName.IsEmpty() && listed && file.GetCount() > 0) {
    file.GetResourceText2(0, symbolName);
    definition = gSDK->GetNamedObject(symbolName);
    if (!definition) {
      definition = import(0);
      MoveToTagSymbolFolder(definition);
    }
  }
  // Handles a symbol named by the format, again looking in the drawing before the file. It also
  // gets a second try by name when the import of entry 0 above gave nothing.
  if (!definition && !symbolName.IsEmpty()) {
    definition = gSDK->GetNamedObject(symbolName);
    if (!definition && listed) {
      definition = import(file.FindIndexByName(symbolName, -1));
      MoveToTagSymbolFolder(definition);
    }
  }
  // The label draws one instance of the definition, at its origin, and
  // takes the definition's field assignments for the object's kind.
  if (definition && YDFC::YDObjects::YDSymbolDefObj::IsSymbolDefObject(definition)) {
    YDFC::YDObjects::YDSymbolObj instance(definition, YDFC::Math::YDPoint2D(0, 0), 0);
    JD_SetCustomObjectProfileGroup(gHostCallBack, h, instance.GetHandle());
    if (IProviderTagLabel* provider = assoc.GetProvider()) {
      TXString universal;
      provider->GetUniversalName(universal);
      CDataParamAssociation fields(h);
      // The defaults are looked up under the object's type and universal name together, so one
      // symbol definition can hold different field assignments for different objects. Save then
      // stores them on the label.
      fields.GetFields() =
          CDataParamAssociation(definition).GetDefaults(CDataParamAssociation::TObjectKey{int8_t(provider->GetObjectType()), universal});
      fields.Save();
    }
  }
  // The switch goes back on before the reset, so the label's reset runs with updating allowed
  // again.
  format.SetForUpdate(true);
  YDFC::YDObjects::YDObject(h).ResetObject();
  gSDK->SetObjectSelected(h, false);
  return h;
}

// Works as a check box: a query reports whether a tag is attached, switching off deletes all
// attached tags, and switching on adds one. Returning true ends the container's dispatch for this
// row.
bool CShapePaneWidgetAttachTag::OnWidgetEvent(bool, ShapePaneWidgetEvent& event) {
  if (int32_t(event.widgetID) != id) return false;
  if (!event.value) return true;
  if (event.query) {
    event.value->SetBool(HasAttachedTag(event.object));
  } else if (!event.value->GetBool()) {
    // Removes every attached tag, not just one, so the next query reads as unchecked.
    DeleteAttachedTags(event.object);
  } else if (!HasAttachedTag(event.object)) {
    // Reached only when no tag is attached, so a repeated "on" event does not add a second label.
    AttachNewTag(event.object);
  }
  return true;
}

// Only answers queries. A write event is claimed but changes nothing here, because the new choice
// is applied in OnWidgetChange. Without a units implementation the row reads "Calc".
bool CShapePaneWidgetDisplayInDrawing::OnWidgetEvent(bool, ShapePaneWidgetEvent& event) {
  if (int32_t(event.widgetID) != id) return false;
  if (event.query && event.value)
    event.value->SetText(TXString(fUnitsImpl && fUnitsImpl->GetDisplayDesignedInfo() ? "Design" : "Calc"));
  return true;
}

bool CShapePaneWidgetDisplayInDrawing::OnWidgetChange(KDObjectHandle, const ShapePaneWidgetChange& change,
                                                      bool& flag) {
  if (int32_t(change.widgetID) != id) return false;
  TXString chosen;
  if (change.value) change.value->GetText(chosen);
  // Any text other than "Design", upper or lower case, selects the calculated display.
  const bool design = chosen.EqualNoCase(TXString("Design"));
  if (fUnitsImpl) {
    fUnitsImpl->SetDisplayDesignedInfo(design);
    // The setting is changed first and then saved, so the document receives the new value.
    fUnitsImpl->SaveSettingsToDocument();
  }
  CAutomatricClass classes;
  // Both class pairs follow the same flag, so the coverage and the report information in the
  // drawing switch together.
  classes.SetClassPairVisibility(design, kClassOutletCoverageDesign, kClassOutletCoverageCalc);
  classes.SetClassPairVisibility(design, kClassReportInfoDesign, kClassReportInfoCalculated);
  // Cleared only once the row is known to be this one; a change to another row returns earlier and
  // leaves the caller's flag as it was.
  flag = false;
  return true;
}

// An explicit type takes precedence over a bare label, and a label over the parameter name alone.
void CShapePaneWidgetParam::CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider,
                                         int32_t level) {
  if (fHasType)
    out = provider.AddNamedWidget(uint32_t(id), uint32_t(fType), fParam, fLabel);
  else if (fHasLabel)
    // The pane's account calls this row AddWidget (id, parameter name,
    // label); the provider's own account names its parameter rows
    // AddParamWidget and has no AddWidget of those arguments (the one the
    // map panes use makes a bound row). The provider's names hold.
    out = provider.AddParamWidget(uint32_t(id), fParam, fLabel);
  else
    out = provider.AddParamWidget(uint32_t(id), fParam);
  out.SetLevel(level);
}

// Copies text between the row and the record field named fParam, with no unit conversion. An event
// without a record or a value is left untouched.
bool CShapePaneWidgetParam::OnWidgetEvent(bool, ShapePaneWidgetEvent& event) {
  if (int32_t(event.widgetID) != id || !event.record || !event.value) return false;
  YDFC::YDObjects::YDRecordObj record(event.record, YDFC::YDObjects::kRecordKindOrdinary);
  if (event.query) {
    event.value->SetText(record.GetFieldString(fParam));
  } else {
    TXString text;
    event.value->GetText(text);
    record.SetFieldString(fParam, text);
  }
  // Later widgets still see the event.
  return false;
}

// The parameter widget comes first if both are set; null means there is nothing to mirror, and
// OnWidgetEvent then declines the event.
CAbstractShapePaneWidgetBase* CShapePaneWidgetDuplicateStatic::Source() const {
  if (fParam) return fParam;
  return fUnit;
}

void CShapePaneWidgetDuplicateStatic::CreateWidget(CWidgetsEditProvider::CWidget& out,
                                                   CWidgetsEditProvider& provider, int32_t level) {
  const TXString label = fParam ? fParam->GetLabel() : fUnit ? fUnit->GetLabel() : TXString();
  out = provider.AddWidget(uint32_t(id), uint32_t(kWidgetStatic), label);
  out.SetLevel(level);
}

// The source compares the event's id with its own, so the id is swapped for the call. If the
// source is row 7 and this one row 8, an event for 8 reaches the source as 7 and shows the same
// value there.
bool CShapePaneWidgetDuplicateStatic::OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) {
  CAbstractShapePaneWidgetBase* source = Source();
  if (int32_t(event.widgetID) != id || !source) return false;
  event.widgetID = uint32_t(source->GetId());
  const bool answered = source->OnWidgetEvent(pairMode, event);
  // Put back because the caller and any later widget in the dispatch share this event and must see
  // the id that the host sent.
  event.widgetID = uint32_t(id);
  return answered;
}

// ---- warning rows ----

void CShapePaneWidgetWarning::AddKind(int32_t kind) {
  fKinds.push_back(kind);
  std::sort(fKinds.begin(), fKinds.end());
}

// Both ends are included: 3 to 5 adds 3, 4 and 5. A first above last adds nothing, and a code
// already present is entered again, which does not affect the search in UpdateWidget.
void CShapePaneWidgetWarning::AddKindRange(int32_t first, int32_t last) {
  for (int32_t k = first; k <= last; ++k) fKinds.push_back(k);
  std::sort(fKinds.begin(), fKinds.end());
}

void CShapePaneWidgetWarning::CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider,
                                           int32_t level) {
  // The row starts without text; UpdateWidget fills it in once a stored warning matches.
  out = provider.AddWidget(uint32_t(id), uint32_t(kWidgetMessage), TXString());
  out.SetLevel(level);
  out.SetFlag3(true);
}

// Shows the row when the object has a stored warning of one of this widget's kinds, with that
// warning's text, and hides it otherwise.
void CShapePaneWidgetWarning::UpdateWidget(KDObjectHandle object, IWidgetProvider* widgets) {
  WidgetRecord* row = widgets ? widgets->GetWidget(uint32_t(id)) : nullptr;
  // While a calculation may still write warnings the row stays as it is.
  // The widgets' account of the calculation calls this IsCalculationRunning;
  // the calculation's own account names it IsCalculationPending, and that
  // name holds.
  if (Tools::IsCalculationPending()) return;
  // A widget given no kinds becomes the row for all codes that no other warning row claims. The
  // list is filled at the first update that finds it empty and then kept, so the other rows need
  // their kinds before that. If the others hold 1 to 10, this one takes 11 to 14.
  if (fKinds.empty() && container) {
    // The codes the pane's other warning widgets show, each entered as true.
    struct STakenCodes {
      const CShapePaneWidgetWarning* self;
      // Held by reference because ForEachWidget takes its function by value: the copies must all
      // fill the caller's map.
      std::map<int32_t, bool>& taken;
      void operator()(CAbstractShapePaneWidgetBase* w) const {
        if (w == self) return;
        if (auto* other = dynamic_cast<CShapePaneWidgetWarning*>(w))
          for (int32_t k : other->fKinds) taken[k] = true;
      }
    };
    std::map<int32_t, bool> taken;
    container->ForEachWidget(STakenCodes{this, taken});
    // The range is fixed here, so a warning code above 14 would not be picked up by the catch-all
    // row unless this bound grows with it.
    for (int32_t k = 1; k <= 14; ++k)
      if (!taken.count(k)) fKinds.push_back(k);
  }
  std::vector<int32_t> stored;
  GetObjectWarnings(object, stored);
  // The order of the object's stored warnings decides, not the order of fKinds. With stored codes
  // 9, 4 and kinds 4, 9, the row shows warning 9.
  const auto found = std::find_if(stored.begin(), stored.end(), [&](int32_t k) {
    return std::find(fKinds.begin(), fKinds.end(), k) != fKinds.end();
  });
  SetVisible(row, found != stored.end());
  if (found != stored.end() && widgets) widgets->SetWidgetText(uint32_t(id), GetWarningText(*found));
}

// ---- unit rows ----

CShapePaneWidgetUnit::CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label,
                                           bool showCalculating, int32_t type, int32_t unitKind)
    : catalogue(catalogue), unitKind(unitKind), showCalculating(showCalculating), paramName(param), label(label),
      widgetType(type) {
  // The other constructors all delegate to this one, so the query is made once per widget. A
  // result other than 0 leaves the widget without the units service, and the methods below test
  // for that.
  void* service = nullptr;
  if (JD_YDQueryInterface(IID_IIrrigationUnits, &service) == 0) units = static_cast<IIrrigationUnits*>(service);
}

CShapePaneWidgetUnit::CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label)
    : CShapePaneWidgetUnit(nullptr, param, label, false, kWidgetEdit, unitKind) {}
// The integer after the label is the widget type here, while in the shortest catalogue constructor
// the integer in that place is the unit kind.
CShapePaneWidgetUnit::CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label, int32_t type)
    : CShapePaneWidgetUnit(nullptr, param, label, false, type, unitKind) {}
// Differs from the constructor above only in the type of the last argument: a bool means
// showCalculating, an integer means the widget type. Passing 1 for true would select the wrong
// one.
CShapePaneWidgetUnit::CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label,
                                           bool showCalculating)
    : CShapePaneWidgetUnit(nullptr, param, label, showCalculating, kWidgetEdit, unitKind) {}
CShapePaneWidgetUnit::CShapePaneWidgetUnit(int32_t unitKind, const char* param, const TXString& label,
                                           bool showCalculating, int32_t type)
    : CShapePaneWidgetUnit(nullptr, param, label, showCalculating, type, unitKind) {}
CShapePaneWidgetUnit::CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label,
                                           int32_t unitKind)
    : CShapePaneWidgetUnit(catalogue, param, label, false, kWidgetEdit, unitKind) {}
CShapePaneWidgetUnit::CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label,
                                           int32_t type, int32_t unitKind)
    : CShapePaneWidgetUnit(catalogue, param, label, false, type, unitKind) {}
CShapePaneWidgetUnit::CShapePaneWidgetUnit(ICatalog* catalogue, const char* param, const TXString& label,
                                           bool showCalculating, int32_t unitKind)
    : CShapePaneWidgetUnit(catalogue, param, label, showCalculating, kWidgetEdit, unitKind) {}

CShapePaneWidgetUnit::~CShapePaneWidgetUnit() {
  if (units) units->Release();
}

void CShapePaneWidgetUnit::CreateWidget(CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider,
                                        int32_t level) {
  out = provider.AddWidget(uint32_t(id), uint32_t(widgetType), label);
  // Reads the entries as soon as the row exists and marks them as changed; FillChoices later puts
  // them into the pop-up.
  LoadCatalogueEntries();
  out.SetLevel(level);
}

// Rebuilds the list from the catalogue, one entry per row, with the key column's cell as its text.
// Without a catalogue it only asks for the pop-up to be refilled. Missing content, a missing
// schema or no key column gives an empty list.
void CShapePaneWidgetUnit::LoadCatalogueEntries() {
  if (!catalogue) {
    choicesChanged = true;
    return;
  }
  ICatalogContent* content = catalogue->GetContent();
  ICatalogSchema* schema = catalogue->GetSchema();
  catalogueEntries.clear();
  if (content && schema) {
    const std::vector<CatalogColumn>& columns = schema->GetColumns();
    const auto key = std::find_if(columns.begin(), columns.end(), [](const CatalogColumn& c) { return c.keyMark; });
    if (key != columns.end()) {
      const size_t at = size_t(key->index);
      for (const CatalogRow& row : content->GetRows()) {
        // Rows too short to have the key cell are skipped. The negative index is tested first,
        // because its conversion to size_t above would be a huge number.
        if (key->index < 0 || at >= row.size()) continue;
        SCatalogueEntry entry;
        entry.text = row[at];
        // The whole row is kept, since choosing the entry writes the row's values into the record
        // and not just the key.
        entry.row = row;
        bool pair = false;
        double first = 0, second = 0;
        // Only a cell that parses as a single number sets the value; a pair is listed by its text
        // alone.
        if (schema->ParseValuePair(row[at], 0, key->index, pair, first, second) && !pair) entry.value = first;
        catalogueEntries.push_back(std::move(entry));
      }
    }
  }
  choicesChanged = true;
}

// Cuts the text at the delimiter and parses both halves. With "/" as the delimiter, "10/20 ft"
// gives "10" and "20 ft"; the unit is copied across, so "10 ft" and "20 ft" are parsed.
void CShapePaneWidgetUnit::SplitValuePair(const TXString& text, double& first, double& second) const {
  const TXString delimiter = PairDelimiter();
  const int64_t found = text.Find(delimiter);
  const size_t at = found < 0 ? 0 : size_t(found);
  // Text with no delimiter, or with nothing before or after it, counts as one value, and the
  // second becomes 0.
  if (found <= 0 || at + delimiter.GetLength() >= text.GetLength()) {
    first = units ? units->ParseValue(unitKind, text) : 0;
    second = 0;
    return;
  }
  TXString a = text.Left(at);
  const TXString b = text.Mid(at + delimiter.GetLength());
  // Both parts carry the unit the second one names.
  size_t digits = 0;
  while (digits < b.GetLength() && ((b.GetAt(digits) >= u'0' && b.GetAt(digits) <= u'9') || b.GetAt(digits) == u'.'))
    ++digits;
  // Whatever follows the leading digits and points of the second part is taken as its unit. A
  // second part made only of digits adds nothing to the first.
  if (digits < b.GetLength()) a += b.Mid(digits);
  first = units ? units->ParseValue(unitKind, a) : 0;
  second = units ? units->ParseValue(unitKind, b) : 0;
}

// Builds the text in order of precedence: the "calculating" notice, then the plain parameter text
// for unit kind 0, then the number formatted with its unit. Without the units service a number
// gives empty text.
TXString CShapePaneWidgetUnit::FormatText(KDObjectHandle object, bool pairMode) const {
  // IsCalculationRunning in the widgets' account, IsCalculationPending in the
  // calculation's own, whose name holds.
  if (showCalculating && Tools::IsCalculationPending())
    return TXModuleStringResource("Irrigation", "OIP_CalculatingParamValue", 2);
  YDFC::Tools::CGenericParamProvider params(object);
  if (unitKind == 0) return params.GetParamString(TXString(paramName));
  double value = 0;
  switch (params.GetParamType(TXString(paramName))) {
    case kLongInt:
      value = double(params.GetParamLong(TXString(paramName)));
      break;
    case kReal:
      value = params.GetParamReal(TXString(paramName));
      break;
    default:
      // A number kept in a field of another type is read from its text; atof gives 0 when the text
      // does not begin with a number.
      value = std::atof(params.GetParamString(TXString(paramName)).GetStdString().c_str());
  }
  TXString text;
  if (!units) return text;
  units->SetFractionDisplay(!decimalSizes);
  const bool pair = pairMode && secondParamName;
  // In a pair the last argument is false for the first value and true for the second, which
  // matches SplitValuePair taking the unit from the second part.
  units->FormatValue(unitKind, value, text, !pair);
  if (pair) {
    TXString second;
    units->FormatValue(unitKind, params.GetParamReal(TXString(secondParamName)), second, true);
    text += PairDelimiter();
    text += second;
  } else if (showPlusSign && value > 0 && std::fabs(value) > 1e-13) {
    // Only a single value gets the sign; zero, negative values and positive ones up to 1e-13 stay
    // without it.
    text = TXString("+") + text;
  }
  return text;
}

// Reads or writes the parameter behind the row, branching on slider, pop-up and the remaining
// types. Once the id matches it returns true on every path, even when nothing was written, so the
// container stops there.
bool CShapePaneWidgetUnit::OnWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) {
  if (int32_t(event.widgetID) != id) return false;
  if (!event.value) return true;
  YDFC::Tools::CGenericParamProvider params(event.object);
  const TXString name(paramName);
  if (widgetType == kWidgetSlider) {
    if (event.query) {
      const int32_t value = params.GetParamLong(name);
      TXString text;
      if (units) units->FormatValue(unitKind, double(value), text, true);
      int32_t minimum = 0, maximum = sliderMax, step = sliderStep;
      event.value->SetSliderRange(minimum, maximum, step);
      event.value->SetSliderText(text);
      event.value->SetSliderPosition(double(value));
    } else {
      TXString text;
      event.value->GetSliderText(text);
      const double value = units ? units->ParseValue(unitKind, text) : 0;
      // The new value comes from the slider's text, parsed with its unit, and loses its fraction
      // toward zero: 7.9 is stored as 7 and -7.9 as -7.
      params.SetParamLong(name, int32_t(std::trunc(value)));
    }
    return true;
  }
  if (widgetType == kWidgetPopup) {
    if (event.query) {
      TXString text;
      auto firstFormatted = [&](double v) {
        TXString t;
        if (units) units->FormatValue(unitKind, v, t, true);
        return t;
      };
      if (!catalogue) {
        if (plainChoices.empty()) return true;
        const double value = params.GetParamReal(name);
        const auto hit = std::find_if(plainChoices.begin(), plainChoices.end(),
                                      [&](const SPlainChoice& c) { return DoublesAreNearlyEqual(c.value, value); });
        // A stored value that matches no choice is shown as the first choice's value. This changes
        // the display only: with choices 5 and 10 and a stored 7, the row shows 5 and the
        // parameter stays 7.
        text = hit != plainChoices.end() ? hit->text : firstFormatted(plainChoices.front().value);
      } else {
        const int32_t type = params.GetParamType(name);
        if (type == kReal) {
          const double value = params.GetParamReal(name);
          // Real parameters are matched by nearly equal value, so the row shows the catalogue's
          // own wording of the number instead of a newly formatted one.
          const auto hit = std::find_if(catalogueEntries.begin(), catalogueEntries.end(),
                                        [&](const SCatalogueEntry& c) { return DoublesAreNearlyEqual(c.value, value); });
          if (hit != catalogueEntries.end())
            text = hit->text;
          else
            text = firstFormatted(catalogueEntries.empty() ? value : catalogueEntries.front().value);
        } else if (type == kText) {
          text = params.GetParamTextValue(name);
        } else {
          text = params.GetParamString(name);
        }
      }
      event.value->SetText(text);
      return true;
    }
    const int32_t index = event.value->GetSelectedChoice();
    if (catalogue) {
      if (index < 0) return true;
      // Relies on FillChoices adding the entries in the order of catalogueEntries. With three
      // entries, indexes 0 to 2 write a row; 3 and 4 are the separator and the edit entry, which
      // fail this test and are handled in OnWidgetChange.
      if (size_t(index) < catalogueEntries.size()) {
        catalogue->WriteRecordValues(catalogueEntries[size_t(index)].row, params);
        if (YDFC::YDObjects::YDParametricObj::IsParametricObject(event.object)) catalogue->SyncRecord(params);
      }
      return true;
    }
    if (index >= 0 && size_t(index) < plainChoices.size()) params.SetParamReal(name, plainChoices[size_t(index)].value);
    return true;
  }
  if (event.query) {
    event.value->SetText(FormatText(event.object, pairMode));
    return true;
  }
  // Types other than the edit field are display only: the event is claimed but nothing is stored.
  if (widgetType != kWidgetEdit) return true;
  TXString text;
  event.value->GetText(text);
  // Both halves are stored as real parameters, without looking at the field type as the
  // single-value branch below does.
  if (pairMode && secondParamName) {
    double first = 0, second = 0;
    SplitValuePair(text, first, second);
    params.SetParamReal(name, first);
    params.SetParamReal(TXString(secondParamName), second);
    return true;
  }
  const double value = units ? units->ParseValue(unitKind, text) : 0;
  switch (params.GetParamType(name)) {
    case kLongInt:
      params.SetParamLong(name, int32_t(std::trunc(value)));
      break;
    case kReal:
      params.SetParamReal(name, value);
      break;
    default:
      // Fields of other types keep the text exactly as typed; the parsed value is not used for
      // them.
      params.SetParamString(name, text);
  }
  return true;
}

// Takes over only the two extra entries of a catalogue pop-up. An ordinary choice returns false
// here and is written by OnWidgetEvent.
bool CShapePaneWidgetUnit::OnWidgetChange(KDObjectHandle object, const ShapePaneWidgetChange& change, bool& flag) {
  if (int32_t(change.widgetID) != id || widgetType != kWidgetPopup || !catalogue || !change.value) return false;
  TXString chosen;
  change.value->GetText(chosen);
  if (!chosen.EqualNoCase(TXString("Div")) && !chosen.EqualNoCase(TXString("EditList"))) return false;
  // The separator and the edit entry write no row of the pop-up: they open
  // the host's own choice of an entry, and the pop-up then lists what the
  // catalogue holds after it.
  if (object) {
    YDFC::Tools::CGenericParamProvider record(object);
    // When the pick reports false, the object and the list stay as they are, but the change still
    // counts as handled.
    if (catalogue->PickIntoRecord(record)) {
      if (YDFC::YDObjects::YDParametricObj::IsParametricObject(object)) {
        gSDK->ResetObject(object);
        catalogue->SyncRecord(record);
      }
      // Reloading also sets choicesChanged, so the next FillChoices rebuilds the pop-up.
      LoadCatalogueEntries();
    }
  }
  flag = false;
  return true;
}

// Refills the pop-up only while choicesChanged is set, so repeated calls do not rebuild an
// unchanged list.
void CShapePaneWidgetUnit::FillChoices(IWidgetProvider* widgets) {
  if (widgetType != kWidgetPopup || !choicesChanged) return;
  choicesChanged = false;
  WidgetRecord* row = widgets ? widgets->GetWidget(uint32_t(id)) : nullptr;
  auto* popup = row ? dynamic_cast<IWidgetDataPopup*>(row->data) : nullptr;
  if (!popup) return;
  popup->ClearChoices();
  if (!catalogue) {
    for (const SPlainChoice& c : plainChoices) popup->AddChoice(c.text, c.text);
    return;
  }
  for (const SCatalogueEntry& e : catalogueEntries) popup->AddChoice(e.text, e.text);
  // These two go after the entries so that the indexes of the entries stay equal to their
  // positions in catalogueEntries. OnWidgetChange recognises them by the keys "Div" and
  // "EditList", so the texts have to agree in both places.
  popup->AddChoice(TXString("Div"), TXString("-"));
  popup->AddChoice(TXString("EditList"), TXModuleStringResource("Irrigation", "PopupEditList", 2));
}

// ---- the container ----

CShapePaneWidgetContainer::~CShapePaneWidgetContainer() {
  for (auto& entry : entries) entry.second.reset();
  entries.clear();
  positions.clear();
}

// Takes ownership of the widget, which must not be null. A name already in use keeps its place in
// the order while the old widget is destroyed and replaced, so pointers to the old one end here.
void CShapePaneWidgetContainer::Register(const TXString& name, CAbstractShapePaneWidgetBase* widget, uint64_t group) {
  const auto found = positions.find(name);
  if (found != positions.end() && found->second < entries.size()) {
    entries[found->second].first = group;
    entries[found->second].second.reset(widget);
  } else {
    positions[name] = entries.size();
    entries.emplace_back(group, std::unique_ptr<CAbstractShapePaneWidgetBase>(widget));
  }
  // A replacement also gets a new id; ids are not reused within a container.
  widget->SetIdAndContainer(nextId++, this);
}

// Registers the widget and creates its row. For a nonzero group it adds a static twin that shows
// the same value, so that SetGroupStatic can swap the two rows.
CWidgetsEditProvider::CWidget& CShapePaneWidgetContainer::AddWidget(CWidgetsEditProvider::CWidget& out,
                                                                    CWidgetsEditProvider& provider, int32_t level,
                                                                    const TXString& name,
                                                                    CAbstractShapePaneWidgetBase* widget,
                                                                    uint64_t group) {
  if (!widget) return out;
  // The widget itself is registered with group 0; only the twin carries the group, and
  // SetGroupStatic finds the pair through the twin.
  Register(name, widget, 0);
  widget->CreateWidget(out, provider, level);
  if (group == 0) return out;
  CShapePaneWidgetDuplicateStatic* twin = nullptr;
  if (auto* param = dynamic_cast<CShapePaneWidgetParam*>(widget))
    twin = new CShapePaneWidgetDuplicateStatic(param);
  else if (auto* unit = dynamic_cast<CShapePaneWidgetUnit*>(widget))
    twin = new CShapePaneWidgetDuplicateStatic(unit);
  // Widgets that are neither parameter nor unit rows get no twin, even when a group is given.
  if (!twin) return out;
  TXString twinName = name;
  // The suffix gives the twin a name of its own; under the widget's name Register would replace
  // and destroy the widget that the twin refers to.
  twinName += TXString("_StaticDouble");
  Register(twinName, twin, group);
  CWidgetsEditProvider::CWidget twinRow;
  twin->CreateWidget(twinRow, provider, level);
  return out;
}

CWidgetsEditProvider::CWidget& CShapePaneWidgetContainer::AddResourcePopupWidget(
    CWidgetsEditProvider::CWidget& out, CWidgetsEditProvider& provider, int32_t level, const TXString& name,
    CAbstractShapePaneWidgetBase* widget, Yardlow::IResourceManagerContent* content) {
  if (!widget) return out;
  Register(name, widget, 0);
  out = CWidgetsEditProvider::CWidget();
  // Only raw widgets can make this kind of row. Any other widget is registered but creates no row
  // here, and out stays freshly reset.
  if (auto* raw = dynamic_cast<CShapePaneWidgetRaw*>(widget)) raw->CreateResourcePopup(out, provider, level, content);
  return out;
}

// Null for an unknown name; IsWidget and GetWidgetRow rely on this to answer false and null.
CAbstractShapePaneWidgetBase* CShapePaneWidgetContainer::FindWidget(const TXString& name) const {
  const auto found = positions.find(name);
  return found != positions.end() && found->second < entries.size() ? entries[found->second].second.get()
                                                                      : nullptr;
}

bool CShapePaneWidgetContainer::IsWidget(int32_t rowId, const TXString& name) const {
  const CAbstractShapePaneWidgetBase* w = FindWidget(name);
  return w && w->GetId() == rowId;
}

WidgetRecord* CShapePaneWidgetContainer::GetWidgetRow(IWidgetProvider* widgets, const TXString& name) const {
  const CAbstractShapePaneWidgetBase* w = FindWidget(name);
  return w && widgets ? widgets->GetWidget(uint32_t(w->GetId())) : nullptr;
}

void CShapePaneWidgetContainer::ForEachWidget(std::function<void(CAbstractShapePaneWidgetBase*)> fn) const {
  for (const auto& entry : entries) fn(entry.second.get());
}

// Every widget sees the change, whatever the others return. They share one flag, so the last
// widget that writes it decides its value.
void CShapePaneWidgetContainer::DispatchWidgetChange(KDObjectHandle object, const ShapePaneWidgetChange& change,
                                                     bool& flag) {
  for (auto& entry : entries) entry.second->OnWidgetChange(object, change, flag);
}

// Stops at the first widget that returns true, so registration order matters. A parameter row
// returns false even after doing its work, and the walk then goes on.
bool CShapePaneWidgetContainer::DispatchWidgetEvent(bool pairMode, ShapePaneWidgetEvent& event) {
  for (auto& entry : entries)
    if (entry.second->OnWidgetEvent(pairMode, event)) return true;
  return false;
}

// Shows a twin and its parameter source again before the widget's own update. This undoes an
// earlier SetGroupStatic, which would otherwise mistake a source it hid itself for one that should
// stay hidden.
void CShapePaneWidgetContainer::UpdateWidgets(KDObjectHandle object, IWidgetProvider* widgets) {
  for (auto& [group, widget] : entries) {
    if (group != 0 && widgets) {
      if (auto* twin = dynamic_cast<CShapePaneWidgetDuplicateStatic*>(widget.get())) {
        SetVisible(widgets->GetWidget(uint32_t(twin->GetId())), true);
        if (twin->GetParamSource()) SetVisible(widgets->GetWidget(uint32_t(twin->GetParamSource()->GetId())), true);
      }
    }
    widget->UpdateWidget(object, widgets);
  }
}

// Shows one row of each pair in the group: the twin when useStatic is true, the source otherwise.
// Group 0 is refused because it marks widgets outside any group.
void CShapePaneWidgetContainer::SetGroupStatic(IWidgetProvider* widgets, uint64_t group, bool useStatic) {
  if (group == 0 || !widgets) return;
  for (auto& [key, widget] : entries) {
    if (key != group) continue;
    auto* twin = dynamic_cast<CShapePaneWidgetDuplicateStatic*>(widget.get());
    if (!twin) continue;
    WidgetRecord* row = widgets->GetWidget(uint32_t(twin->GetId()));
    WidgetRecord* source = twin->GetParamSource() ? widgets->GetWidget(uint32_t(twin->GetParamSource()->GetId())) : nullptr;
    if (!source && twin->GetUnitSource()) source = widgets->GetWidget(uint32_t(twin->GetUnitSource()->GetId()));
    if (!row || !source) continue;
    // A hidden source keeps both rows hidden.
    const bool shown = source->flag1;
    row->flag1 = shown && useStatic;
    source->flag1 = shown && !useStatic;
  }
}

}  // namespace Irrigation::Data
