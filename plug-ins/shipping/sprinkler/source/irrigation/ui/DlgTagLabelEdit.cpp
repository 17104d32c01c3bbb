/*
 * Lets the user pick the symbol that draws a tag label and decide what each numbered placeholder
 * in that symbol shows: a parameter of the tagged object, a field of a record attached to it, or a
 * custom text. The selected symbol is scanned for placeholders, which become the rows of a list,
 * and the label's field entries are kept in step with them. The selected row's entry is copied to
 * the controls through bound members, and a change in a control is stored straight back into the
 * entry and shown again. The source and target menus each have a list of name pairs running
 * parallel to their items, so a menu index is also an index into the pairs. Edits reach the label
 * only after OK, while saving as default writes to a symbol definition at once, under its own undo
 * event.
 */
#include "ui/DlgTagLabelEdit.h"

#include <functional>
#include <vector>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "calc/CalcDriver.h"
#include "data/ParamDefs.h"
#include "poc/PointObjects.h"
#include "tools/TagSymbols.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Irrigation::UI {

using Data::CDataParamAssociation;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr uint8_t kSymbolDefinitions = 16;
constexpr int16_t kSymbolDefinitionType = 16, kSymbolInstanceType = 15, kGroupType = 11, kTextType = 10,
                  kRecordType = 48, kParametricType = 86;
// Sent with an existing definition once its stored associations have been replaced, before it is
// reset.
constexpr int16_t kDefinitionChanged = 5565;
// The resource type of tag and label symbols.
constexpr int32_t kTagSymbolContent = 199;
// What the host is told when bringing in a symbol: the dialog's own look.
constexpr int16_t kLookMode = 3;
constexpr int16_t kDialogUndoMode = 21;

TXString Text(const char* key) { return TXString(TXModuleStringResource("DlgTagLabelEdit", key, 2)); }

// Strips spaces only, not tabs: "  Zone " has b = 2 and e = 5, so four characters from position 2
// remain. Empty or all-blank text gives an empty string.
TXString Trimmed(TXString t) {
  std::u16string s = t.GetStdWString();
  const size_t b = s.find_first_not_of(u' '), e = s.find_last_not_of(u' ');
  return b == std::u16string::npos ? TXString() : TXString(s.substr(b, e - b + 1));
}

// Builds the form that CollectPlaceholders looks for in a symbol's texts: 3 becomes "#3#".
TXString Numbered(int32_t n) {
  CFormatString f(TXString("#%d#"));
  f << n;
  return f.Format();
}

// Null for an empty name, an unknown name, or a name held by an object that is not a symbol
// definition.
KDObjectHandle SymbolDefinitionNamed(const TXString& name) {
  KDObjectHandle d = name.IsEmpty() ? nullptr : gSDK->GetNamedObject(name);
  return d && gSDK->GetObjectType(d) == kSymbolDefinitionType ? d : nullptr;
}

// Every tag label drawn with the named symbol regenerates.
void ResetTagLabelsUsing(const TXString& name) {
  // Labels are gathered first and reset after the walk, so no object regenerates while the drawing
  // is still being traversed. The callback captures nothing, so name and result travel through the
  // environment pointer.
  struct Walk {
    TXString name;
    std::vector<KDObjectHandle> labels;
  } walk{name, {}};
  gSDK->ForEachObject(
      3,
      [](KDObjectHandle h, CallBackBlock*, void* env) {
        auto* w = static_cast<Walk*>(env);
        if (!YDParametricObj::GetParametricRecordFormat(h, TXString(Data::kTagLabelName))) return;
        if (KDObjectHandle instance = Data::GetTagLabelSymbolInstance(h)) {
          TXString used;
          gSDK->GetObjectName(gSDK->GetObjectDefinition(instance), used);
          if (used.EqualNoCase(w->name)) w->labels.push_back(h);
        }
      },
      &walk);
  for (KDObjectHandle h : walk.labels) {
    // Recorded before the reset so that undo can bring back the label's earlier state.
    gSDK->RecordObjectBeforeChange(h);
    gSDK->ResetObject(h);
  }
}

// The source keeps its members; only duplicates go into the target. A member that cannot be
// duplicated is left out and the rest still go in.
void CopyMembers(KDObjectHandle from, KDObjectHandle into) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(from); m; m = gSDK->GetNextObject(m))
    if (KDObjectHandle copy = gSDK->DuplicateObject(m)) gSDK->AddObjectToContainer(copy, into);
}

}  // namespace

CDlgTagLabelEdit::CDlgTagLabelEdit(const TXString& symbolName, Data::CDatamarkLabel& label)
    : fLabel(label), fSymbolName(symbolName) {
  SetSavedSettingsTag(TXString("sprinkler"), TXString("DlgTagLabelEdit"));
  fTagged = fLabel.GetTaggedObject(nullptr, false);
  // Decides the offset between the value-type pop-up and the stored value type. A tagged object
  // that is not parametric has no parameters to offer, so the first type is left out of the pop-up
  // and index 0 means type 1.
  fTaggedIsParametric = fTagged && YDParametricObj::IsParametricObject(fTagged);
}

// Null until the content is valid; callers test for it before use.
Yardlow::IResourceManagerContent* CDlgTagLabelEdit::Content() {
  return fContent.IsValid() ? fContent.GetContent()->Get() : nullptr;
}

bool CDlgTagLabelEdit::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("sprinkler/DialogLayout/DlgTagLabelEdit.ys");
}

void CDlgTagLabelEdit::OnDDXInitialize() {
  AddDDX_StaticText(kPlaceholder, &fPlaceholderText);
  AddDDX_PulldownMenu(kValueType, &fValueType);
  AddDDX_PulldownMenu(kSource, &fSourceIndex);
  AddDDX_EditText(kCustom, &fCustomText);
  AddDDX_CheckButton(kFormat, &fFormat);
  AddDDX_CheckButton(kCopy, &fCopy);
  AddDDX_PulldownMenu(kTarget, &fLabelRecordIndex);
}

// The order of the names has to follow the numeric value types, because the type is used directly
// as the index. A type outside 0 to 2 gives an empty text.
TXString CDlgTagLabelEdit::ValueTypeName(int32_t type) const {
  static const char* const kNames[] = {"ValueType_AssocObjParam", "ValueType_AssocObjRecFld", "ValueType_CustomValue"};
  return type >= 0 && type <= 2 ? Text(kNames[type]) : TXString();
}

// The order matters: the label's symbol is selected first, because RefreshRows scans the current
// selection, and the rows must exist before ShowSelectedRow can look for a selected one.
void CDlgTagLabelEdit::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  Yardlow::IResourceManagerContent* content = Content();
  // The tag symbols: the pop-up lists the content's entries, the drawing's
  // first.
  if (content) {
    content->SetUpContent(kSymbolDefinitions, 0);
    content->SetResourceType(kTagSymbolContent);
    fContent.AttachToControl(*this, kSymbol);
    bool found = false;
    if (!fSymbolName.IsEmpty()) content->SelectItemByName(fSymbolName, found);
  }
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kRows)) {
    list->Set934(false);
    list->Set1093(true);
    list->AddColumn(Text("ColNameSymParam"), TXString("ColNameSymParam"), 70)
        .Set1036(Text("HelpToolTip_ColSymParam"), TXString());
    list->AddColumn(Text("ColNameValueType"), TXString("ColNameValueType"), 150)
        .Set1036(Text("HelpToolTip_ColValueType"), TXString());
    list->AddColumn(Text("ColNameObjParamValue"), TXString("ColNameObjParamValue"), 300)
        .Set1036(Text("HelpToolTip_ColObjectParamValue"), TXString());
  }
  if (YDFC::YDUI::YDPullDownMenuCtrl* types = GetPullDownMenuCtrlByID(kValueType)) {
    types->DeleteAllItems();
    // Starts at the same offset that ShowSelectedRow subtracts and StoreSelectedRow adds; the
    // three have to change together.
    for (int32_t t = fTaggedIsParametric ? 0 : 1; t <= 2; ++t) types->AddItem(ValueTypeName(t));
  }
  RefreshRows();
  ShowSelectedRow(0);
}

// The row's controls need a selected row, and 18 and 19 also need the copy option. The custom text
// and the source menu are alternatives: exactly one of them is shown.
void CDlgTagLabelEdit::OnUpdateUI() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kRows);
  EnableControl(1, list && list->GetNumRows() > 0);
  const bool row = SelectedRow() >= 0;
  for (TControlID id : {10, 11, 12, 13, 14, 15, 16, 17, 20}) EnableControl(id, row);
  for (TControlID id : {18, 19}) EnableControl(id, row && fCopy);
  ShowControl(kCustom, CustomChosen());
  ShowControl(kSource, !CustomChosen());
}

int16_t CDlgTagLabelEdit::SelectedRow() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kRows);
  return list ? list->GetFirstSelectedRow() : int16_t(-1);
}

// Fetching a symbol that lies in another file can bring it into the document, so a caller that
// only wants to look has to undo that, as RefreshRows does. Without content the result is null and
// inDocument is false.
KDObjectHandle CDlgTagLabelEdit::GetSelectedSymbol(bool& inDocument) {
  Yardlow::IResourceManagerContent* content = Content();
  inDocument = false;
  if (!content) return nullptr;
  KDObjectHandle d = content->GetSelectedResource(kLookMode);
  inDocument = content->IsSelectionInDocument();
  return d;
}

// Descends into groups and into the definitions behind symbol instances, so nested placeholders
// count too. A number used twice gives one key, and the map's order makes the rows ascend by
// number.
void CDlgTagLabelEdit::CollectPlaceholders(KDObjectHandle container, std::map<int32_t, bool>& found) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == kSymbolInstanceType) {
      KDObjectHandle d = gSDK->GetObjectDefinition(m);
      if (d && gSDK->GetObjectType(d) == kSymbolDefinitionType) CollectPlaceholders(d, found);
    } else if (type == kGroupType) {
      CollectPlaceholders(m, found);
    } else if (type == kTextType) {
      const TXString text = YDFC::YDObjects::YDTextBlockObj(m).GetText();
      const size_t n = text.GetLength();
      // Needs at least one character between the marks: "##" is passed over, while "#12#" has
      // length 4 and yields the two characters "12", thus key 12.
      if (n > 2 && text.GetAt(size_t(0)) == u'#' && text.GetAt(n - 1) == u'#') {
        TXString inner(text.GetStdWString().substr(1, n - 2));
        found[inner.atoi()] = true;
      }
    }
  }
}

// Matches the label's entries to the selected symbol. If the symbol holds 1 and 2 and the label
// has entries 2 and 5, then 1 gets a new entry, 2 keeps its own and 5 is erased. With no symbol
// definition selected, no number is found and every entry goes.
void CDlgTagLabelEdit::RefreshRows() {
  std::map<int32_t, bool> placeholders;
  bool inDocument = false;
  // A file's symbol is only looked at: what bringing it in changed is
  // undone at once, and it comes in for good after OK.
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kDialogUndoMode);
  KDObjectHandle d = GetSelectedSymbol(inDocument);
  if (d && gSDK->GetObjectType(d) == kSymbolDefinitionType) CollectPlaceholders(d, placeholders);
  // A definition brought in above may be gone after this, so d is not used again; only the
  // collected numbers are.
  gSDK->UndoAndDiscardEvent();
  auto& fields = fLabel.GetFields();
  // emplace leaves a number already found in the symbol at true, so false marks exactly the
  // entries the symbol lacks. Working from this map also lets the loop below erase from fields
  // without disturbing its own iteration.
  for (const auto& [n, entry] : fields) placeholders.emplace(int32_t(n), false);
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kRows);
  if (list) list->DeleteAllRows();
  for (const auto& [n, inSymbol] : placeholders) {
    if (!inSymbol) {
      fields.erase(uint32_t(n));
      continue;
    }
    // Creates a default entry when the number is new to the label. This comes before the test for
    // the list, so the entries are matched even without the control.
    CDataParamAssociation::SEntry& entry = fields[uint32_t(n)];
    if (!list) continue;
    const int16_t row = list->AddRow(Numbered(n));
    list->EnsureRow(row, 1).SetItemText(ValueTypeName(entry.valueType));
    list->EnsureRow(row, 2).SetItemText(GetDisplayValue(entry));
  }
}

// The text for the third column. A parameter shows the provider's localized name; if there is no
// tagged object, no provider or no matching parameter, the stored name is shown instead. A record
// field shows the field name without its record.
TXString CDlgTagLabelEdit::GetDisplayValue(const CDataParamAssociation::SEntry& entry) {
  if (entry.valueType == CDataParamAssociation::kCustomValue) return entry.customValue;
  if (entry.valueType == CDataParamAssociation::kAssocObjParam && fTagged) {
    Data::CObjTagLabelAssoc assoc(fTagged);
    if (Data::IProviderTagLabel* provider = assoc.GetProvider()) {
      for (size_t i = 0; i < provider->GetParamCount(); ++i) {
        TXString name, localized;
        provider->GetParamName(name, i);
        if (!name.EqualNoCase(entry.paramName)) continue;
        provider->GetParamLocalizedName(localized, i);
        return localized;
      }
    }
  }
  return entry.paramName;
}

// Menu items and fParameters grow together, so one index serves both. Without a tagged object or a
// provider both stay empty.
void CDlgTagLabelEdit::FillParameterList(TControlID control) {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(control);
  if (menu) menu->DeleteAllItems();
  fParameters.clear();
  if (!fTagged) return;
  Data::CObjTagLabelAssoc assoc(fTagged);
  Data::IProviderTagLabel* provider = assoc.GetProvider();
  if (!provider) return;
  for (size_t i = 0; i < provider->GetParamCount(); ++i) {
    TXString name, localized;
    provider->GetParamName(name, i);
    provider->GetParamLocalizedName(localized, i);
    if (menu) menu->AddItem(localized.IsEmpty() ? name : localized);
    // The name fills both halves because SelectSourcePair, shared with the record fields, compares
    // two names.
    fParameters.emplace_back(name, name);
  }
}

// Each record adds a heading with an empty pair, then its indented fields. A record "Pump" with
// fields "Flow" and "Head" gives three items, and index 1 stands for the pair "Pump", "Flow". The
// empty pair is how the other methods recognise a heading.
void CDlgTagLabelEdit::FillRecordFieldList(TControlID control, KDObjectHandle object, Pairs& list) {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(control);
  if (menu) menu->DeleteAllItems();
  list.clear();
  // The records attached to an object, and those attached to its records
  // of an interface kind, in turn (the nesting bounded: it comes from a
  // document).
  constexpr int kMaxNesting = 8;
  // A std::function, since the lambda has to call itself for nested records.
  std::function<void(KDObjectHandle, int)> add = [&](KDObjectHandle h, int depth) {
    if (!h || depth > kMaxNesting) return;
    YDFC::YDObjects::YDObject owner(h);
    for (KDObjectHandle r = owner.FindAuxObjectOfType(kRecordType); r; r = owner.FindAuxObjectOfType(kRecordType, r)) {
      KDObjectHandle format = gSDK->GetObjectDefinition(r);
      if (!format) continue;
      YDFC::YDObjects::YDRecordFormatObj f(format, 1);
      if (!f.IsParametricFormat()) {
        TXString name;
        gSDK->GetObjectName(format, name);
        if (menu) menu->AddItem(name);
        list.emplace_back(TXString(), TXString());
        for (int64_t i = 0; i < f.GetFieldCount(); ++i) {
          const TXString field = f.GetFieldName(i);
          if (menu) menu->AddItem(TXString("   ") + field);
          list.emplace_back(name, field);
        }
      }
      // Stands outside the test above: a record with a parametric format is not listed itself, but
      // the records attached to it may still be.
      if (YDFC::YDObjects::YDRecordObj(r, YDFC::YDObjects::kRecordKindDetermine).IsInterfaceKind()) add(r, depth + 1);
    }
  };
  add(object, 0);
  if (list.empty()) {
    if (menu) menu->AddItem(Text("Wrng_NoRecAttch"));
    // Single spaces, not empty strings: the pair does not count as a heading, so it can be
    // selected, and Trimmed turns it into empty names when the row is stored.
    list.emplace_back(TXString(" "), TXString(" "));
  }
}

// A complete stored pair is looked up without regard to case; if the list lacks it, the index is
// -1 and the names stay as they were. An incomplete pair takes the first real one in the list and
// writes it back through first and second, so merely showing a row can fill in its entry.
void CDlgTagLabelEdit::SelectSourcePair(const Pairs& list, int16_t& index, TXString& first, TXString& second) {
  index = -1;
  if (!first.IsEmpty() && !second.IsEmpty()) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].first.EqualNoCase(first) && list[i].second.EqualNoCase(second)) {
        index = int16_t(i);
        return;
      }
    return;
  }
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].first.IsEmpty() && !list[i].second.IsEmpty()) {
      index = int16_t(i);
      first = list[i].first;
      second = list[i].second;
      return;
    }
}

// Loads the selected row's entry into the bound members and then the controls. The argument is the
// control being operated, which is left out of the refresh so that its content is not rewritten
// under the user; 0 refreshes them all.
void CDlgTagLabelEdit::ShowSelectedRow(TControlID control) {
  FillRecordFieldList(kTarget, fLabel.GetHandle(), fLabelRecords);
  const int16_t row = SelectedRow();
  if (row < 0) return;
  auto& fields = fLabel.GetFields();
  auto it = fields.find(uint32_t(row + 1));
  if (it == fields.end()) {
    FillParameterList(kSource);
    fPlaceholderText.Clear();
    fCustomText.Clear();
    fSourceIndex = 0;
    fLabelRecordIndex = 0;
  } else {
    CDataParamAssociation::SEntry& e = it->second;
    fPlaceholderText = Numbered(int32_t(it->first));
    fValueType = int16_t(e.valueType - (fTaggedIsParametric ? 0 : 1));
    fCustomText = e.customValue;
    fFormat = e.showUnits;
    fCopy = e.writeToRecord;
    // Stays -1 for a custom value, which has no source to select.
    fSourceIndex = -1;
    if (e.valueType == CDataParamAssociation::kAssocObjParam) {
      FillParameterList(kSource);
      SelectSourcePair(fParameters, fSourceIndex, e.paramName, e.paramName);
    } else if (e.valueType == CDataParamAssociation::kAssocObjRecFld) {
      FillRecordFieldList(kSource, fTagged, fRecordFields);
      SelectSourcePair(fRecordFields, fSourceIndex, e.recordName, e.paramName);
    }
    SelectSourcePair(fLabelRecords, fLabelRecordIndex, e.writeRecordName, e.writeFieldName);
  }
  // The source and target menus are refreshed even when they raised the event: their items have
  // just been refilled, and a chosen heading has moved on to a field.
  if (control == 0 || control == kSource || control == kTarget)
    UpdateData(true);
  else
    UpdateDataExcept(true, control);
}

// The reverse of ShowSelectedRow: the bound members go into the entry, then the row is shown again
// so that the controls and the list match what was stored.
void CDlgTagLabelEdit::StoreSelectedRow(TControlID control) {
  const int16_t row = SelectedRow();
  if (row < 0) return;
  auto& fields = fLabel.GetFields();
  auto it = fields.find(uint32_t(row + 1));
  if (it == fields.end()) return;
  CDataParamAssociation::SEntry& e = it->second;
  e.valueType = CDataParamAssociation::EValueType(fValueType + (fTaggedIsParametric ? 0 : 1));
  e.customValue = fCustomText;
  e.showUnits = fFormat;
  e.writeToRecord = fCopy;
  // A record's heading stands for its first field.
  if (e.valueType == CDataParamAssociation::kAssocObjRecFld) {
    // Choosing heading 0 moves the index to 1. A record without fields is followed by another
    // heading or the end of the list, so the loop goes on to the next real field; past the end,
    // the stored names are left unchanged.
    while (fSourceIndex >= 0 && size_t(fSourceIndex) < fRecordFields.size() &&
           fRecordFields[size_t(fSourceIndex)].first.IsEmpty())
      ++fSourceIndex;
    if (fSourceIndex >= 0 && size_t(fSourceIndex) < fRecordFields.size()) {
      e.recordName = Trimmed(fRecordFields[size_t(fSourceIndex)].first);
      e.paramName = Trimmed(fRecordFields[size_t(fSourceIndex)].second);
    }
  } else if (e.valueType == CDataParamAssociation::kAssocObjParam) {
    if (fSourceIndex >= 0 && size_t(fSourceIndex) < fParameters.size()) {
      // A parameter belongs to no record, so a record name left from an earlier choice must not
      // remain.
      e.recordName.Clear();
      e.paramName = Trimmed(fParameters[size_t(fSourceIndex)].first);
    }
  }
  // The target menu has headings as well and is treated alike. The pair is stored whether or not
  // copying is switched on.
  while (fLabelRecordIndex >= 0 && size_t(fLabelRecordIndex) < fLabelRecords.size() &&
         fLabelRecords[size_t(fLabelRecordIndex)].first.IsEmpty())
    ++fLabelRecordIndex;
  if (fLabelRecordIndex >= 0 && size_t(fLabelRecordIndex) < fLabelRecords.size()) {
    e.writeRecordName = Trimmed(fLabelRecords[size_t(fLabelRecordIndex)].first);
    e.writeFieldName = Trimmed(fLabelRecords[size_t(fLabelRecordIndex)].second);
  }
  ShowSelectedRow(control);
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kRows)) {
    list->EnsureRow(row, 1).SetItemText(ValueTypeName(e.valueType));
    list->EnsureRow(row, 2).SetItemText(GetDisplayValue(e));
  }
}

// Defaults are kept in the definition per kind of tagged object: a parametric object is keyed by
// its type and parametric name, others by type alone, and with no tagged object the key keeps its
// initial values. The label's current entries replace the whole set under that key, and Save is
// needed to store it.
void CDlgTagLabelEdit::StoreDefaultAssociations(KDObjectHandle definition) {
  CDataParamAssociation::TObjectKey key;
  if (fTaggedIsParametric) {
    key.objectType = int8_t(kParametricType);
    key.universalName = YDParametricObj(fTagged).GetParametricName();
  } else if (fTagged) {
    key.objectType = int8_t(gSDK->GetObjectType(fTagged));
  }
  CDataParamAssociation defaults(definition);
  defaults.GetDefaults(key) = fLabel.GetFields();
  defaults.Save();
}

void CDlgTagLabelEdit::OnSymbolChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (YDFC::YDUI::YDPullDownMenuCtrl* symbols = GetPullDownMenuCtrlByID(kSymbol)) {
    const TXString chosen = symbols->GetSelectedItemText();
    Yardlow::IResourceManagerContent* content = Content();
    if (!chosen.IsEmpty() && content) {
      // The bound pop-up's choice is the content's: no selection step here.
      fSymbolName = chosen;
      // A library symbol whose name the document already uses comes in under
      // another name: that one goes into the tag-symbol folder and is the
      // choice.
      if (!content->IsSelectionInDocument() && gSDK->GetNamedObject(chosen)) {
        // Remains the chosen name if the symbol cannot be fetched.
        TXString shown = chosen;
        KDObjectHandle d = content->GetSelectedResource(kLookMode);
        if (d && gSDK->GetObjectType(d) == kSymbolDefinitionType) {
          gSDK->GetObjectName(d, shown);
          if (!shown.EqualNoCase(chosen)) Tools::MoveToTagSymbolFolder(d);
        }
        fSymbolName = shown;
        bool found = false;
        content->SelectItemByName(shown, found);
        gSDK->EndUndoEvent();
      }
    }
  }
  // Entries whose numbers the new symbol lacks are dropped here, so the rows have to be rebuilt
  // before one is shown.
  RefreshRows();
  ShowSelectedRow(0);
}

namespace {

// The host learns of a symbol definition made or rebuilt under a name.
void TellResourceRebuilt(const TXString& name) {
  // A name without an index sends nothing.
  int32_t index = 0;
  if (gSDK->GetIndexByName(name, index)) gSDK->UpdateResource(index);
}

}  // namespace

// Stores the current associations as defaults in a symbol of the document. A new name creates a
// copy of the chosen symbol, the name of another kind of object is refused, and the name of an
// existing symbol is overwritten after a question.
void CDlgTagLabelEdit::OnSaveAsDefault(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  Yardlow::IResourceManagerContent* content = Content();
  if (!content || !content->IsSelectionInDocument()) {
    AlertInform(Text("SaveAsDefButWarning"), TXString(), false);
    return;
  }
  TXString chosenName;
  content->GetSelectedName(chosenName);
  YDFC::YDUI::CStandardEditTextBoxDlg ask(Text("NameDialog_NameTitle"), Text("NameDialog_Name"), chosenName,
                                          Text("ok_button"), Text("cancel_button"));
  if (ask.RunDialogLayout(TXString("AssignName")) != 1) return;
  const TXString name = ask.GetText();
  KDObjectHandle existing = gSDK->GetNamedObject(name);
  if (!existing) {
    gSDK->BeginUndoEvent(kDialogUndoMode);
    KDObjectHandle chosen = content->GetSelectedResource(kLookMode);
    KDObjectHandle made = gSDK->CreateSymbolDefinition(name);
    // If the definition could not be made, the steps are skipped but the undo event is still
    // closed below.
    if (made) {
      CopyMembers(chosen, made);
      StoreDefaultAssociations(made);
      gSDK->ResetObject(made);
      TellResourceRebuilt(name);
      Tools::MoveToTagSymbolFolder(made);
      Tools::SendEditedRequest(Tools::kEditedResource);
      bool found = false;
      content->SelectItemByName(name, found);
      fSymbolName = name;
    }
    gSDK->EndUndoEvent();
    return;
  }
  if (gSDK->GetObjectType(existing) != kSymbolDefinitionType) {
    AlertInform(Text("ConflictNameWarning"), TXString(), false);
    return;
  }
  if (AlertQuestion(Text("OverrideQuestion"), TXString(), 0, TXString(), TXString(), TXString(), TXString()) != 1)
    return;
  gSDK->BeginUndoEvent(kDialogUndoMode);
  if (YDFC::YDUI::YDPullDownMenuCtrl* symbols = GetPullDownMenuCtrlByID(kSymbol))
    chosenName = symbols->GetSelectedItemText();
  KDObjectHandle chosen = SymbolDefinitionNamed(chosenName);
  // Under its own name the symbol keeps its drawing and only the defaults change. Copying would
  // otherwise delete the very members it is about to copy.
  const bool other = !chosenName.EqualNoCase(name);
  if (other) {
    // The other definition takes the chosen symbol's drawing.
    std::vector<KDObjectHandle> old;
    // Collected before anything is deleted, because stepping to the next member needs the current
    // one to exist.
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(existing); m; m = gSDK->GetNextObject(m))
      if (gSDK->GetObjectType(m) != 0) old.push_back(m);
    for (KDObjectHandle m : old) {
      // Must come before the deletion for undo to be able to restore the member.
      gSDK->RecordObjectBeforeDelete(m);
      gSDK->DeleteObject(m, true);
    }
    CopyMembers(chosen, existing);
  }
  StoreDefaultAssociations(existing);
  gSDK->HostRequest(kDefinitionChanged, existing, nullptr);
  gSDK->ResetObject(existing);
  // Labels drawn with this symbol look different only if its drawing was replaced.
  if (other) {
    TellResourceRebuilt(name);
    ResetTagLabelsUsing(name);
  }
  Tools::SendEditedRequest(Tools::kEditedResource);
  bool found = false;
  content->SelectItemByName(name, found);
  fSymbolName = name;
  gSDK->EndUndoEvent();
}

// Nothing has to be saved from the row being left: each control event has already stored its
// change.
void CDlgTagLabelEdit::OnRowEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) { ShowSelectedRow(0); }

void CDlgTagLabelEdit::OnRowControl(TControlID id, YDFC::YDUI::YDDialogEventArgs&) { StoreSelectedRow(id); }

EVENT_DISPATCH_MAP_BEGIN(CDlgTagLabelEdit)
ADD_DISPATCH_EVENT(kSymbol, OnSymbolChanged)
ADD_DISPATCH_EVENT(kSaveDefault, OnSaveAsDefault)
ADD_DISPATCH_EVENT(kRows, OnRowEvent)
ADD_DISPATCH_EVENT(kValueType, OnRowControl)
ADD_DISPATCH_EVENT(kSource, OnRowControl)
ADD_DISPATCH_EVENT(kFormat, OnRowControl)
ADD_DISPATCH_EVENT(kCopy, OnRowControl)
ADD_DISPATCH_EVENT(kTarget, OnRowControl)
ADD_DISPATCH_EVENT(kCustom, OnRowControl)
EVENT_DISPATCH_MAP_END

bool EditTagLabel(KDObjectHandle label) {
  if (!label) return false;
  Data::CDatamarkLabel data(label);
  TXString symbolName;
  // A label without a symbol instance leaves the name empty, and the dialog then opens without
  // preselecting one.
  if (KDObjectHandle instance = Data::GetTagLabelSymbolInstance(label))
    gSDK->GetObjectName(gSDK->GetObjectDefinition(instance), symbolName);
  CDlgTagLabelEdit dialog(symbolName, data);
  // Any result but 1 returns before Save, so the edited entries are dropped with the local data.
  if (dialog.RunDialogLayout(TXString("TagLabelEdit")) != 1) return false;
  data.Save();
  bool inDocument = false;
  // Not wrapped in an undone event as in RefreshRows: this time a symbol from a file stays in the
  // document.
  KDObjectHandle chosen = dialog.GetSelectedSymbol(inDocument);
  if (chosen && gSDK->GetObjectType(chosen) == kSymbolDefinitionType) {
    if (!inDocument) Tools::MoveToTagSymbolFolder(chosen);
    TXString name;
    // Read from the definition and not from the dialog's choice, since a symbol that was brought
    // in may have received another name.
    gSDK->GetObjectName(chosen, name);
    Extensions::SetProfileSymbol(label, name);
    // Comes after the associations and the symbol are set, so the label regenerates with both.
    gSDK->ResetObject(label);
  }
  // True even if no symbol was chosen, because the associations have been saved by then.
  return true;
}

}  // namespace Irrigation::UI
