/*
 * Runs the dialog that browses and edits a script function reference held by fProvider. Fields
 * travel in a loop: LoadItem copies an item into the bound members and the parameter list, the
 * user edits them, and StoreItem compares them with the stored item and writes back what differs.
 * fCurrent is the index of the item whose texts the fields hold, -1 for none, and fNameMap leads
 * from a list row's name to that index. Handlers that switch item, language, category or filter,
 * or that export, commit the shown item first, because the provider knows nothing of an edit until
 * then.
 */
#include "scriptreference/YSFRDlg.h"

#include <algorithm>
#include <vector>

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "IProgressServices.h"
#include "scriptreference/ConnectionDialogs.h"
#include "scriptreference/NotesEditDlg.h"
#include "scriptreference/ReferenceDialogs.h"
#include "scriptreference/YSExport.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace YSFR::UI {

using namespace YSFR::Data;
using YDFC::YDUI::YDListBrowserCtrl;
using YDFC::YDUI::YDPullDownMenuCtrl;

namespace {

constexpr int16_t kStrings = 22000;
// The same number as kStrings, but used for the dialog layout resource, while kStrings selects the
// indexed string resource.
constexpr int16_t kLayout = 22000;

// These values must agree with the control numbers of the layout resource that CreateDialogLayout
// loads. The numbers skipped here still matter: OnUpdateUI enables some of them by plain number,
// so renumbering the layout means changing both places.
enum : TControlID {
  kLanguageMenu = 5,
  kImportLanguage = 6,
  kExportLanguage = 7,
  kCategoryMenu = 9,
  kPrevious = 10,
  kCounter = 11,
  kNext = 12,
  kFilterCheck = 13,
  kItemList = 14,
  kVersionEdit = 19,
  kTypeMenu = 21,
  kChangedDateEdit = 23,
  kOldVersionEdit = 25,
  kModeMenu = 26,
  kNameEdit = 28,
  kRename = 29,
  kChooseCategory = 30,
  kCategoryEdit = 32,
  kReturnTypeEdit = 36,
  kDeclaration = 38,
  kShortDescEdit = 40,
  kDescriptionEdit = 43,
  kParamList = 46,
  kAddParam = 47,
  kDeleteParam = 48,
  kParamUp = 49,
  kParamDown = 50,
  kParamNameEdit = 55,
  kParamTypeMenu = 56,
  kParamDescEdit = 58,
  kResultEdit = 61,
  kSeeAlsoEdit = 63,
  kCommentsEdit = 65,
  kExampleEdit = 68,
  kIDEdit = 71,
  kIDNameEdit = 73,
  kIDOverrideEdit = 75,
  kModernNameEdit = 77,
  kSpecialOverrideEdit = 79,
  kInternalNameEdit = 81,
  kPrototype = 83,
  kImplementedCheck = 84,
  kRoutineSelectorEdit = 86,
  kImplementationMenu = 88,
  kLowLevelCheck = 89,
  kAbbreviationCheck = 90,
  kPlacementCheck = 91,
  kAttentionCheck = 92,
  kNewItem = 93,
  kNotes = 94,
  kExportCode = 96,
  kExportReference = 97,
  kExportInterface = 98,
  kExportDefinitions = 99,
};

TXString Str(int16_t index) { return TXIndexedResourceString(kStrings, index, 0).GetText(); }

// The reverse of EncodeLineBreaks, applied when an item is loaded. Whatever kind of line end was
// typed, it comes back as a CR LF pair.
TXString BreaksToLines(TXString text) {
  text.Replace(TXString("[[BR]]"), TXString("\r\n"));
  return text;
}

}  // namespace

CYSFRDlg::CYSFRDlg(CItemsProvider& provider) : fProvider(provider) {}

bool CYSFRDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kLayout); }

// Stored texts hold the mark [[BR]] in place of a line end. The two-character ends must be
// replaced before the single ones: "a\r\nb" becomes "a[[BR]]b", whereas replacing "\r" first would
// leave the "\n" behind to become a second mark.
TXString CYSFRDlg::EncodeLineBreaks(TXString text) {
  for (const char* lineEnd : {"\r\n", "\n\r", "\r", "\n"}) text.Replace(TXString(lineEnd), TXString("[[BR]]"));
  return text;
}

// Fills the menus and list columns, then shows the first item. The order matters at the end:
// FillItemList reads the category choice that FillCategoryMenu sets, and it settles fCurrent,
// which LoadItem then shows. The counter comes last because it reads the rows and the selection.
void CYSFRDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList)) list->AddColumn(Str(221), 200);
  // The position in this menu is the stored item type. UpdateDeclaration and OnTypeMenu read 0 as
  // procedure, 1 as function and 2 as constant, so the strings must stay in this order although
  // their numbers do not ascend.
  if (YDPullDownMenuCtrl* type = GetPullDownMenuCtrlByID(kTypeMenu))
    for (int16_t s : {202, 201, 203}) type->AddItem(Str(s));
  // As with the type, the position is what gets stored, here as the item's mode. The same holds
  // for the implementation menu below.
  if (YDPullDownMenuCtrl* mode = GetPullDownMenuCtrlByID(kModeMenu))
    for (int16_t s : {231, 232, 233}) mode->AddItem(Str(s));
  if (YDPullDownMenuCtrl* details = GetPullDownMenuCtrlByID(kImplementationMenu))
    for (const char* t : {"Normal", "Criteria", "Special"}) details->AddItem(TXString(t));
  if (YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList)) {
    params->AddColumn(Str(204), 100);
    params->AddColumn(Str(205), 100);
    params->AddColumn(Str(206), 300);
  }
  // Entries are added from mode 0 upwards without gaps, so a menu position can be used directly as
  // a ParamMode, as OnParameterType does.
  if (YDPullDownMenuCtrl* types = GetPullDownMenuCtrlByID(kParamTypeMenu))
    for (ParamMode m = 0; m < kModeCount; ++m) types->AddItem(GetModeDisplayName(m));
  FillLocaleMenu();
  FillCategoryMenu();
  FillItemList(0);
  LoadItem(fCurrent);
  UpdateCounter();
}

// Ties controls to members. Throughout this dialog UpdateData(true) carries the members out to the
// controls, so a handler that changes a member in code has to call it for the change to be seen.
void CYSFRDlg::OnDDXInitialize() {
  AddDDX_PulldownMenu(kLanguageMenu, &fLanguage);
  AddDDX_PulldownMenu(kCategoryMenu, &fCategoryIndex);
  AddDDX_PulldownMenu(kTypeMenu, &fType);
  AddDDX_PulldownMenu(kModeMenu, &fMode);
  AddDDX_PulldownMenu(kParamTypeMenu, &fParamType);
  AddDDX_PulldownMenu(kImplementationMenu, &fImplementationDetails);
  AddDDX_CheckButton(kFilterCheck, &fFilterOn);
  AddDDX_CheckButton(kImplementedCheck, &fImplemented);
  AddDDX_CheckButton(kLowLevelCheck, &fLowLevel);
  AddDDX_CheckButton(kAbbreviationCheck, &fExcessiveAbbreviation);
  AddDDX_CheckButton(kPlacementCheck, &fPlacement3D);
  AddDDX_CheckButton(kAttentionCheck, &fDocumentationNeedsAttention);
  // The declaration and the prototype are missing from this table on purpose of their role: they
  // are derived texts that UpdateDeclaration writes straight into their controls, and StoreItem
  // has no counterpart for them.
  const std::pair<TControlID, TXString*> texts[] = {
      {kVersionEdit, &fVersion},         {kChangedDateEdit, &fChangedDate},   {kOldVersionEdit, &fOldVersion},
      {kNameEdit, &fName},               {kCategoryEdit, &fCategory},         {kReturnTypeEdit, &fReturnType},
      {kShortDescEdit, &fShortDesc},     {kDescriptionEdit, &fDescription},   {kParamNameEdit, &fParamName},
      {kParamDescEdit, &fParamDesc},     {kResultEdit, &fResult},             {kSeeAlsoEdit, &fSeeAlso},
      {kCommentsEdit, &fComments},       {kExampleEdit, &fExample},           {kIDEdit, &fID},
      {kIDNameEdit, &fIDName},           {kIDOverrideEdit, &fIDOverride},     {kModernNameEdit, &fModernName},
      {kSpecialOverrideEdit, &fSpecialOverride}, {kInternalNameEdit, &fInternalFunctionName},
      {kRoutineSelectorEdit, &fUseRoutineSelector}};
  for (const auto& [id, text] : texts) AddDDX_EditText(id, text);
}

// Gives -1 both when nothing is selected and when the control does not exist, so callers need one
// test, row < 0.
int16_t CYSFRDlg::SelectedItemRow() {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList);
  return list ? list->GetFirstSelectedRow() : -1;
}

int16_t CYSFRDlg::SelectedParamRow() {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kParamList);
  return list ? list->GetFirstSelectedRow() : -1;
}

// Both tests are needed. FillItemList can leave fCurrent on an item that the category or filter
// keeps out of the list, so a current item does not imply a selected row, and OnNewItem clears
// fCurrent while a row is still selected.
bool CYSFRDlg::NeedsItem() { return SelectedItemRow() >= 0 && fCurrent != -1; }

// Turns a category menu position into the category to compare items with. The placeholder entry
// Str(199) stands for items without a category and becomes an empty text, which then equals the
// empty category of those items. A position out of range gives an empty text too.
TXString CYSFRDlg::CategoryEntryText(int16_t index) {
  TXString text;
  if (YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kCategoryMenu))
    if (index >= 0 && index < menu->GetItemCount()) menu->GetItemText(index, text);
  if (text == Str(199)) text.Clear();
  return text;
}

// Rebuilds the language menu in two groups, loaded locales above a dash and the others below it,
// after the base language at position 0. The choice is carried over by locale ID because positions
// shift: with nothing loaded, the third locale stands at 3; once it is loaded it stands at 1, with
// the dash at 2.
void CYSFRDlg::FillLocaleMenu() {
  YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kLanguageMenu);
  if (!menu) return;
  int32_t remembered = 0;
  if (fLanguage >= 0 && fLanguage < menu->GetItemCount()) {
    // The locale ID is read from the selected entry, so the entry fLanguage points to is selected
    // first.
    menu->SelectItem(fLanguage);
    remembered = menu->GetSelectedItemData();
  }
  menu->DeleteAllItems();
  // The base language has the data value 0, the same value the provider uses for its base locale.
  menu->AddItem(Str(222), -1, 0);
  CLocalesManager& locales = fProvider.GetLocalesManager();
  // Adds the locales whose loaded state equals the argument and tells whether there were any, so
  // that the dash is left out when the upper group is empty. Table rows with ID 0 are passed over,
  // since 0 means the base language.
  auto add = [&](bool loaded) {
    bool any = false;
    for (size_t i = 0; i < CLocalesManager::GetLocaleCount(); ++i) {
      const LocaleTableEntry& row = CLocalesManager::GetLocaleEntry(i);
      if (row.LocaleID == 0 || locales.HasLocale(row.LocaleID) != loaded) continue;
      CFormatString text{TXString("%s (%s)")};
      text << TXString(row.DisplayName) << TXString(row.Code);
      menu->AddItem(text.Format(), -1, row.LocaleID);
      any = true;
    }
    return any;
  };
  if (add(true)) menu->AddItem(TXString("-"), -1, 0);
  add(false);
  fLanguage = 0;
  // A remembered 0, or an ID no longer in the menu, leaves the choice on the base language.
  if (remembered != 0 && menu->SelectItemByData(remembered)) fLanguage = menu->GetSelectedIndex();
  menu->SelectItem(fLanguage);
}

// Rebuilds the category menu from the categories the items use now. For items with the categories
// "", "Math", "Array", "Math" it holds the total entry with (4) at 0, the placeholder Str(199) at
// 1, Array at 2 and Math at 3. If Math was chosen before, fCategoryIndex becomes 3 again wherever
// it stood.
void CYSFRDlg::FillCategoryMenu() {
  YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kCategoryMenu);
  if (!menu) return;
  const bool had = fCategoryIndex >= 0 && fCategoryIndex < menu->GetItemCount();
  // The text must be fetched before the entries are deleted, because it is read from the menu
  // itself.
  const TXString remembered = had ? CategoryEntryText(fCategoryIndex) : TXString();
  // Position 0 stays the choice unless the remembered category turns up again below. The
  // placeholder entry is remembered as an empty text, which is not matched, so that choice also
  // falls back to 0.
  fCategoryIndex = 0;
  menu->DeleteAllItems();
  CFormatString all{Str(200) + TXString(" (%d)")};
  all << int64_t(fProvider.GetItemsCount());
  menu->AddItem(all.Format());
  std::vector<TXString> categories;
  for (size_t i = 0; i < fProvider.GetItemsCount(); ++i) categories.push_back(fProvider.GetItem(i).GetCategory());
  std::sort(categories.begin(), categories.end(), [](const TXString& a, const TXString& b) { return a.CompareNoCase(b) < 0; });
  for (size_t i = 0; i < categories.size(); ++i) {
    // Sorting has put equal categories side by side, so comparing with the neighbour before is
    // enough to drop repeats.
    if (i > 0 && categories[i] == categories[i - 1]) continue;
    menu->AddItem(categories[i].IsEmpty() ? Str(199) : categories[i]);
    if (!categories[i].IsEmpty() && !remembered.IsEmpty() && categories[i] == remembered)
      fCategoryIndex = int16_t(menu->GetItemCount() - 1);
  }
  menu->SelectItem(fCategoryIndex);
}

// Rebuilds the rows for the chosen category and filter, selects the row of the item at index, and
// makes that item current. An index of -1 means the item of the row selected now. It does not load
// the fields: callers follow with LoadItem when the fields have to change.
void CYSFRDlg::FillItemList(int64_t index) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList);
  if (!list) return;
  const bool byCategory = fCategoryIndex > 0;
  const TXString category = byCategory ? CategoryEntryText(fCategoryIndex) : TXString();
  // The selected row has to be resolved to an index here, because both the rows and the name map
  // are emptied next.
  if (index == -1) {
    int16_t row = list->GetFirstSelectedRow();
    if (row >= 0) {
      auto it = fNameMap.find(list->EnsureRow(row, 0).GetItemText());
      if (it != fNameMap.end()) index = it->second;
    }
  }
  list->DeleteAllRows();
  fNameMap.clear();
  int16_t selectRow = -1;
  for (size_t i = 0; i < fProvider.GetItemsCount(); ++i) {
    const CItemData& item = fProvider.GetItem(i);
    // For the placeholder category the text is empty, so this keeps the items that have no
    // category.
    if (byCategory && !(item.GetCategory() == category)) continue;
    if (!fFilter.Matches(item)) continue;
    // The row is noted before it is added: the present row count is the number the appended row
    // will get.
    if (int64_t(i) == index) selectRow = list->GetNumRows();
    list->AddRow(item.GetName(), 0);
    // Row numbers and item indexes part as soon as a category or filter is in force. If items 4
    // and 9 pass, they stand in rows 0 and 1, and the row's name leads back to 4 or 9.
    fNameMap.emplace(item.GetName(), int64_t(i));
  }
  list->DeselectAllRows();
  if (selectRow >= 0) list->SetRowSelection(selectRow, true);
  // The fields already belong to this item, so there is nothing to store or switch. OnRename
  // relies on this to refresh the rows while its item stays current.
  if (index == fCurrent) return;
  // Callers that have stored the item, or whose indexes have shifted, set fCurrent to -1
  // beforehand so that this store is skipped.
  if (fCurrent != -1) StoreItem(fCurrent);
  // The item becomes current even when no row was made for it, so an item hidden by the filter
  // stays in the fields.
  if (index != -1 && index < int64_t(fProvider.GetItemsCount())) fCurrent = index;
}

// Fills the members and the parameter list from an item, then the controls, then the derived
// texts. An index out of range copies nothing and sends the present members out to the controls.
void CYSFRDlg::LoadItem(int64_t index) {
  if (index >= 0 && index < int64_t(fProvider.GetItemsCount())) {
    const CItemData& item = fProvider.GetItem(size_t(index));
    fChangedDate.Clear();
    // An invalid date is shown as an empty field, which is why the member is cleared first.
    if (!item.GetChangedDate().IsInvalid()) fChangedDate = item.GetChangedDate().Format();
    fVersion = item.GetVersion();
    fType = int16_t(item.GetType());
    fOldVersion = item.GetOldVersion();
    fMode = int16_t(item.GetMode());
    fName = item.GetName();
    fCategory = item.GetCategory();
    fReturnType = item.GetReturnType();
    fDescription = BreaksToLines(item.GetDescription());
    fShortDesc = BreaksToLines(item.GetShortDesc());
    fResult = BreaksToLines(item.GetResult());
    fSeeAlso = item.GetSeeAlso();
    fComments = BreaksToLines(item.GetComments());
    fExample = BreaksToLines(item.GetExample());
    fID = item.GetID();
    fIDName = item.GetIDName();
    fIDOverride = item.GetIDOverride();
    fModernName = item.GetModernName();
    fSpecialOverride = item.GetSpecialOverride();
    fInternalFunctionName = item.GetInternalFunctionName();
    fImplemented = item.GetImplemented();
    fUseRoutineSelector = item.GetUseRoutineSelector();
    fImplementationDetails = int16_t(item.GetImplementationDetails());
    fLowLevel = item.GetLowLevel();
    fExcessiveAbbreviation = item.GetExcessiveAbbreviation();
    fPlacement3D = item.GetPlacement3D();
    fDocumentationNeedsAttention = item.GetDocumentationNeedsAttention();
    // The list control itself holds the parameters being edited. StoreItem and UpdateDeclaration
    // read them back from its rows, and the type is kept there as its display name, so that text
    // must lead back to the mode through FindMode.
    if (YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList)) {
      params->DeleteAllRows();
      for (size_t j = 0; j < item.GetParamCount(); ++j) {
        const CItemParam p = item.GetParam(j);
        int16_t row = params->AddRow(p.Name, 0);
        params->EnsureRow(row, 1).SetItemText(GetModeDisplayName(p.Type));
        params->EnsureRow(row, 2).SetItemText(p.Desc);
      }
    }
    UpdateData(true);
    // Comes after the members and the parameter rows are in place, since both derived texts are
    // built from them.
    UpdateDeclaration();
    return;
  }
  UpdateData(true);
}

// Writes the fields back into the item at index, working on a copy and handing it to the provider
// when at least one value differs. An unchanged item keeps its changed date, so merely browsing
// leaves no trace. An index out of range counts as nothing to store, and the result is true on
// every path.
bool CYSFRDlg::StoreItem(int64_t index) {
  if (index < 0 || index >= int64_t(fProvider.GetItemsCount())) return true;
  // The members must be in stored form before they are compared: a field showing "a\r\nb" would
  // otherwise differ from the stored "a[[BR]]b" and mark the item as changed. The members keep the
  // marks afterwards, so LoadItem is what brings the line ends back into them.
  fDescription = EncodeLineBreaks(fDescription);
  fShortDesc = EncodeLineBreaks(fShortDesc);
  fResult = EncodeLineBreaks(fResult);
  fComments = EncodeLineBreaks(fComments);
  fExample = EncodeLineBreaks(fExample);
  CItemData item = fProvider.GetItem(size_t(index));
  bool changed = false;
  // Sets a text through the given getter and setter pair if it differs, and records that in
  // changed. A new text field needs one more call below and one line in LoadItem.
  auto text = [&](const TXString& member, TXString (CItemData::*get)() const, void (CItemData::*set)(const TXString&)) {
    if (member != (item.*get)()) {
      (item.*set)(member);
      changed = true;
    }
  };
  // The counterpart for numbers and flags. The menu members are int16_t, so the calls below widen
  // them to int32_t before comparing with the item's value.
  auto value = [&](auto member, auto current, auto setter) {
    if (member != current) {
      setter(member);
      changed = true;
    }
  };
  text(fVersion, &CItemData::GetVersion, &CItemData::SetVersion);
  // Setting name and kind also settles the item's internal function name and ID name. Both are
  // read back into the members at once; otherwise the text calls further down would see the old
  // field values as edits and put them over the new names.
  if (fType != item.GetType() || fName != item.GetName()) {
    item.SetNameAndKind(fName, fType);
    fInternalFunctionName = item.GetInternalFunctionName();
    fIDName = item.GetIDName();
    changed = true;
  }
  text(fOldVersion, &CItemData::GetOldVersion, &CItemData::SetOldVersion);
  value(int32_t(fMode), item.GetMode(), [&](int32_t v) { item.SetMode(v); });
  text(fCategory, &CItemData::GetCategory, &CItemData::SetCategory);
  text(fReturnType, &CItemData::GetReturnType, &CItemData::SetReturnType);
  text(fDescription, &CItemData::GetDescription, &CItemData::SetDescription);
  text(fShortDesc, &CItemData::GetShortDesc, &CItemData::SetShortDesc);
  text(fSeeAlso, &CItemData::GetSeeAlso, &CItemData::SetSeeAlso);
  text(fResult, &CItemData::GetResult, &CItemData::SetResult);
  text(fComments, &CItemData::GetComments, &CItemData::SetComments);
  text(fExample, &CItemData::GetExample, &CItemData::SetExample);
  text(fID, &CItemData::GetID, &CItemData::SetID);
  text(fIDName, &CItemData::GetIDName, &CItemData::SetIDName);
  text(fIDOverride, &CItemData::GetIDOverride, &CItemData::SetIDOverride);
  text(fModernName, &CItemData::GetModernName, &CItemData::SetModernName);
  text(fSpecialOverride, &CItemData::GetSpecialOverride, &CItemData::SetSpecialOverride);
  text(fInternalFunctionName, &CItemData::GetInternalFunctionName, &CItemData::SetInternalFunctionName);
  value(fImplemented, item.GetImplemented(), [&](bool v) { item.SetImplemented(v); });
  text(fUseRoutineSelector, &CItemData::GetUseRoutineSelector, &CItemData::SetUseRoutineSelector);
  value(int32_t(fImplementationDetails), item.GetImplementationDetails(),
        [&](int32_t v) { item.SetImplementationDetails(v); });
  value(fLowLevel, item.GetLowLevel(), [&](bool v) { item.SetLowLevel(v); });
  value(fExcessiveAbbreviation, item.GetExcessiveAbbreviation(), [&](bool v) { item.SetExcessiveAbbreviation(v); });
  value(fPlacement3D, item.GetPlacement3D(), [&](bool v) { item.SetPlacement3D(v); });
  value(fDocumentationNeedsAttention, item.GetDocumentationNeedsAttention(),
        [&](bool v) { item.SetDocumentationNeedsAttention(v); });

  std::vector<CItemParam> rows;
  if (YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList))
    for (int16_t r = 0; r < params->GetNumRows(); ++r)
      rows.emplace_back(params->EnsureRow(r, 0).GetItemText(), FindMode(params->EnsureRow(r, 1).GetItemText(), 1),
                        params->EnsureRow(r, 2).GetItemText());
  // The size test comes first and the loop stops at the first difference, so GetParam is not asked
  // for an index the item lacks.
  bool same = rows.size() == item.GetParamCount();
  for (size_t j = 0; same && j < rows.size(); ++j) {
    const CItemParam p = item.GetParam(j);
    same = rows[j].Name == p.Name && rows[j].Desc == p.Desc && rows[j].Type == p.Type;
  }
  if (!same) {
    changed = true;
    // In the base language, locale 0, the rows replace the whole parameter set, so adding,
    // deleting and reordering all take effect here.
    if (fProvider.GetLocale() == 0) {
      item.ClearParams();
      for (const CItemParam& p : rows) item.AddParam(p);
    } else {
      // A translation edits the descriptions of the parameters the item has.
      for (size_t j = 0; j < rows.size() && j < item.GetParamCount(); ++j) item.SetParam(j, rows[j]);
    }
  }
  if (!changed) return true;
  // The date follows edits to the base reference; storing a translation leaves it alone.
  if (fProvider.GetLocale() == 0) item.TouchChangedDate();
  fProvider.SetItem(size_t(index), item);
  return true;
}

// Lets handlers commit without first asking whether an item is current: -1 is simply accepted.
bool CYSFRDlg::CommitItem(int64_t index) { return index == -1 ? true : StoreItem(index); }

// Stores the item being left, then shows the one at index. fCurrent is cleared in between, so a
// refused index leaves no current item rather than the old one. The list selection is not touched;
// a caller that moves by itself has to select the row and update the counter afterwards.
bool CYSFRDlg::SelectItem(int64_t index) {
  CommitItem(fCurrent);
  fCurrent = -1;
  if (index < 0 || index >= int64_t(fProvider.GetItemsCount())) return false;
  fCurrent = index;
  LoadItem(index);
  UpdateCounter();
  return true;
}

// Shows the position within the visible rows, not within the whole reference. An empty list gives
// an empty text, and rows without a selection give a dash in place of the position. The separator
// is fetched from the resources once and kept.
void CYSFRDlg::UpdateCounter() {
  if (fCounterSeparator.IsEmpty()) fCounterSeparator = Str(224);
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList);
  YDFC::YDUI::YDStaticTextCtrl* counter = GetStaticTextCtrlByID(kCounter);
  if (!list || !counter) return;
  TXString text;
  const int16_t rows = list->GetNumRows();
  const int16_t row = list->GetFirstSelectedRow();
  if (rows > 0) {
    if (row < 0)
      text = TXString("-") + fCounterSeparator + TXString::FromInt64(rows);
    else
      text = TXString::FromInt64(row) + fCounterSeparator + TXString::FromInt64(rows);
  }
  counter->SetText(text);
}

// Builds the script declaration and the C prototype from the fields and the parameter rows as they
// stand, stored or not. Handlers that change the name, type, return type or a parameter's name,
// type or place call it to keep the two texts in step.
void CYSFRDlg::UpdateDeclaration() {
  std::vector<CItemParam> rows;
  if (YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList))
    for (int16_t r = 0; r < params->GetNumRows(); ++r)
      rows.emplace_back(params->EnsureRow(r, 0).GetItemText(), FindMode(params->EnsureRow(r, 1).GetItemText(), 1),
                        TXString());
  TXString list;
  if (!rows.empty()) {
    size_t longest = 1;
    // The longest name sets the column for the colons. With the names "h" and "width" it is 5, so
    // "h" gets 5 + 5 - 1 = 9 blanks and "width" gets 5, and both end 10 places after the indent of
    // 12. No name exceeds the longest, so the unsigned difference cannot wrap.
    for (const CItemParam& p : rows) longest = std::max(longest, p.Name.GetLength());
    list = TXString("(\r\n");
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i) list += "\r\n";
      list += TXString(' ', size_t(12)) + rows[i].Name + TXString(' ', longest + 5 - rows[i].Name.GetLength()) +
              TXString(" : ") + GetModeTypeText(rows[i].Type, true) + TXString(";");
    }
    list += ")";
  }
  TXString declaration;
  // Without parameters the list text is empty, so a procedure reads "PROCEDURE Name;" with no
  // brackets. A type other than 0, 1 or 2 leaves the declaration empty.
  if (fType == 0) declaration = TXString("PROCEDURE ") + fName + list + TXString(";");
  if (fType == 1) declaration = TXString("FUNCTION ") + fName + list + TXString(" : ") + fReturnType + TXString(";");
  if (fType == 2) declaration = TXString("CONST ") + fName + TXString(" : ") + fReturnType + TXString(";");
  TXString prototype = GetDefReturnCType(fReturnType) + TXString(" ") + fName + TXString("(");
  for (size_t i = 0; i < rows.size(); ++i) {
    const TXString type = GetDefParamCType(rows[i].Type);
    // A mode that has no C type of its own adds nothing to the prototype.
    if (type.IsEmpty()) continue;
    if (i > 0) prototype += ", ";
    prototype += type;
  }
  prototype += ");";
  if (YDFC::YDUI::YDEditTextCtrl* edit = GetEditTextCtrlByID(kDeclaration)) edit->SetEditText(declaration);
  if (YDFC::YDUI::YDEditTextCtrl* edit = GetEditTextCtrlByID(kPrototype)) edit->SetEditText(prototype);
}

// Copies the selected parameter row into the three edit fields below the list. Without a selected
// row the fields keep what they hold, so callers select the row they want before calling.
void CYSFRDlg::LoadParameterFields() {
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  const int16_t row = SelectedParamRow();
  if (!params || row < 0) return;
  fParamName = params->EnsureRow(row, 0).GetItemText();
  fParamType = int16_t(FindMode(params->EnsureRow(row, 1).GetItemText(), 1));
  fParamDesc = params->EnsureRow(row, 2).GetItemText();
  UpdateData(true);
  RedrawParameterList();
}

void CYSFRDlg::RedrawParameterList() { JD_RefreshItem(gHostCallBack, GetDialogID(), kParamList); }

// Rebuilds the rows while the same item stays current. With fCurrent at -1, FillItemList neither
// stores the fields again nor stops early, and it sets fCurrent back to the remembered index. The
// fields are not reloaded.
void CYSFRDlg::ReloadAfterListChange() {
  const int64_t remembered = fCurrent;
  fCurrent = -1;
  FillItemList(remembered);
  UpdateCounter();
}

void CYSFRDlg::OnLocaleMenu(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Has to come before SetLocale: StoreItem writes to whatever language the provider has active,
  // so a later commit would put the old language's texts into the new one.
  CommitItem(fCurrent);
  int32_t id = 0;
  if (YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kLanguageMenu)) id = menu->GetSelectedItemData();
  // If the language cannot be set, the menu goes back to the base entry.
  if (!fProvider.SetLocale(uint32_t(id))) {
    fLanguage = 0;
    UpdateData(true, kLanguageMenu);
  } else {
    fProvider.SeedLocale(uint32_t(id));
  }
  // The same item is read again, now with the texts of the new language. The menu is rebuilt after
  // that because a locale loaded meanwhile belongs in the upper group.
  LoadItem(fCurrent);
  FillLocaleMenu();
}

void CYSFRDlg::OnCategoryMenu(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CommitItem(fCurrent);
  ReloadAfterListChange();
}

void CYSFRDlg::OnPreviousItem(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList);
  const int16_t row = SelectedItemRow();
  // Covers the first row and, as -1, no selection at all.
  if (!list || row <= 0) return;
  auto it = fNameMap.find(list->EnsureRow(int16_t(row - 1), 0).GetItemText());
  // The item is switched before the selection moves, so if the switch fails the list still marks
  // the row it had.
  if (it == fNameMap.end() || !SelectItem(it->second)) return;
  list->DeselectAllRows();
  list->SetRowSelection(int16_t(row - 1), true);
  // SelectItem counted while the old row was still selected: count again,
  // or the counter shows the row that was left.
  UpdateCounter();
}

void CYSFRDlg::OnNextItem(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList);
  const int16_t row = SelectedItemRow();
  if (!list || row < 0 || row + 1 >= list->GetNumRows()) return;
  auto it = fNameMap.find(list->EnsureRow(int16_t(row + 1), 0).GetItemText());
  if (it == fNameMap.end() || !SelectItem(it->second)) return;
  list->DeselectAllRows();
  list->SetRowSelection(int16_t(row + 1), true);
  // SelectItem counted while the old row was still selected: count again,
  // or the counter shows the row that was left.
  UpdateCounter();
}

// Switching the check on opens the filter editor, and switching it off clears the filter. A
// cancelled editor takes the check off again and leaves the filter and the rows as they were.
void CYSFRDlg::OnFilterCheck(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (fFilterOn) {
    CFilterEditDlg editor(fFilter);
    if (editor.RunDialogLayout(TXString("YSFRFilterApplyCheck")) != YDFC::YDUI::kDialogItemOK) {
      fFilterOn = false;
      UpdateData(true, kFilterCheck);
      return;
    }
    editor.StoreFilter(fFilter);
    // The filter looks at stored items, so the shown item's edits must be stored before the rows
    // are chosen.
    CommitItem(fCurrent);
  } else {
    fFilter.DisableAll();
  }
  ReloadAfterListChange();
}

// The list has already moved its selection when this runs, so the counter that SelectItem updates
// is right without a second call.
void CYSFRDlg::OnItemList(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList);
  const int16_t row = SelectedItemRow();
  if (!list || row < 0) return;
  auto it = fNameMap.find(list->EnsureRow(row, 0).GetItemText());
  if (it != fNameMap.end()) SelectItem(it->second);
}

void CYSFRDlg::OnVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&) { ChooseVersion(false); }
void CYSFRDlg::OnOldVersion(TControlID, YDFC::YDUI::YDDialogEventArgs&) { ChooseVersion(true); }
void CYSFRDlg::OnReturnType(TControlID, YDFC::YDUI::YDDialogEventArgs&) { UpdateDeclaration(); }
// The declaration is derived text, so an event from its field writes it afresh from the members
// and replaces what was typed there.
void CYSFRDlg::OnDeclaration(TControlID, YDFC::YDUI::YDDialogEventArgs&) { UpdateDeclaration(); }

// Serves both version fields through a reference to the member concerned. The chosen text reaches
// the item with the next commit.
void CYSFRDlg::ChooseVersion(bool old) {
  TXString& member = old ? fOldVersion : fVersion;
  CVersionDlg chooser(member, old);
  if (chooser.RunDialogLayout(TXString(old ? "YSFRObsoleteVer" : "YSFRVerEdit")) != YDFC::YDUI::kDialogItemOK) return;
  member = chooser.GetVersionText();
  UpdateData(true, old ? kOldVersionEdit : kVersionEdit);
}

// Keeps the prefix of the ID name in step with the type: "procMoveTo" becomes "funcMoveTo" for
// type 1 and "kMoveTo" for type 2. A name with none of the three prefixes is left alone.
void CYSFRDlg::OnTypeMenu(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  UpdateDeclaration();
  TXString rest;
  if (fIDName.Left(4) == TXString("proc") || fIDName.Left(4) == TXString("func"))
    rest = fIDName.Mid(4);
  else if (fIDName.Left(1) == TXString("k"))
    rest = fIDName.Mid(1);
  else
    return;
  const char* prefixes[] = {"proc", "func", "k"};
  // Guards the prefix table against a menu value without an entry, such as no selection.
  if (fType < 0 || fType > 2) return;
  fIDName = TXString(prefixes[fType]) + rest;
  UpdateData(true);
}

void CYSFRDlg::OnRename(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!NeedsItem()) return;
  YDFC::YDUI::CStandardEditTextBoxDlg entry(Str(213), Str(214), fName, Str(216), Str(217));
  if (entry.RunDialogLayout(TXString("YSFRNameSet")) != YDFC::YDUI::kDialogItemOK) return;
  TXString name = entry.GetText();
  // The call may alter the text it is given, so the member is set from the result and not from
  // what was typed.
  fProvider.MakeUniqueName(name, true);
  fName = name;
  StoreItem(fCurrent);
  // Storing settled new derived names and left line break marks in the members; loading again
  // shows the former and turns the latter into line ends. The rows are rebuilt next because they
  // and fNameMap go by the item's name.
  LoadItem(fCurrent);
  FillItemList(fCurrent);
  UpdateCounter();
  UpdateDeclaration();
}

void CYSFRDlg::OnSetCategory(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (!NeedsItem()) return;
  CSelClassDlg chooser(fProvider, fCategory, Str(199));
  if (chooser.RunDialogLayout(TXString("YSFRCategorySet")) != YDFC::YDUI::kDialogItemOK) return;
  TXString chosen = chooser.GetSelectedCategory();
  chosen.Trim();
  fCategory = chosen;
  StoreItem(fCurrent);
  UpdateData(true);
  FillCategoryMenu();
  if (fCategoryIndex > 0) {
    const int64_t remembered = fCurrent;
    // With one category shown, the row set depends on the category just changed. The item is
    // already stored, so fCurrent is cleared to keep FillItemList from storing it a second time.
    fCurrent = -1;
    FillItemList(remembered);
  }
  UpdateCounter();
}

void CYSFRDlg::OnParameterList(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (NeedsItem()) LoadParameterFields();
}

// The new parameter exists as a list row until the next commit puts it into the item. The row is
// selected before LoadParameterFields, which takes whichever row is selected.
void CYSFRDlg::OnAddParameter(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  if (!NeedsItem() || !params) return;
  int16_t row = params->AddRow(Str(220), 0);
  params->EnsureRow(row, 1).SetItemText(GetModeDisplayName(kIntMode));
  params->DeselectAllRows();
  params->SetRowSelection(row, true);
  UpdateDeclaration();
  LoadParameterFields();
}

void CYSFRDlg::OnDeleteParameter(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  const int16_t row = SelectedParamRow();
  if (!NeedsItem() || !params || row < 0) return;
  // The answer 1 confirms; anything else leaves the parameter in place.
  if (AlertQuestion(Str(207), TXString(), 0, TXString(), TXString(), TXString(), TXString()) != 1) return;
  params->DeleteRow(row);
  UpdateDeclaration();
  LoadParameterFields();
}

void CYSFRDlg::OnParameterUp(TControlID, YDFC::YDUI::YDDialogEventArgs&) { MoveParameter(-1); }
void CYSFRDlg::OnParameterDown(TControlID, YDFC::YDUI::YDDialogEventArgs&) { MoveParameter(1); }

// Moves the selected parameter one place by exchanging the texts of its three columns with the
// neighbour's. The selection goes with it, so repeated clicks keep moving the same parameter. A
// step past either end does nothing.
void CYSFRDlg::MoveParameter(int direction) {
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  const int16_t row = SelectedParamRow();
  if (!NeedsItem() || !params || row < 0) return;
  const int16_t other = int16_t(row + direction);
  if (other < 0 || other >= params->GetNumRows()) return;
  for (int16_t c = 0; c < 3; ++c) {
    TXString a = params->EnsureRow(row, c).GetItemText(), b = params->EnsureRow(other, c).GetItemText();
    params->EnsureRow(row, c).SetItemText(b);
    params->EnsureRow(other, c).SetItemText(a);
  }
  params->DeselectAllRows();
  params->SetRowSelection(other, true);
  UpdateDeclaration();
  LoadParameterFields();
}

void CYSFRDlg::OnParameterName(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  const int16_t row = SelectedParamRow();
  if (!params || row < 0) return;
  // The edit goes into the list row, since StoreItem reads the parameters from there and not from
  // the edit field.
  params->EnsureRow(row, 0).SetItemText(fParamName);
  RedrawParameterList();
  UpdateDeclaration();
}

void CYSFRDlg::OnParameterType(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  const int16_t row = SelectedParamRow();
  if (!params || row < 0) return;
  params->EnsureRow(row, 1).SetItemText(GetModeDisplayName(fParamType));
  RedrawParameterList();
  UpdateDeclaration();
}

// The description appears in neither the declaration nor the prototype, so these are not rebuilt
// here.
void CYSFRDlg::OnParameterDescription(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  const int16_t row = SelectedParamRow();
  if (!params || row < 0) return;
  params->EnsureRow(row, 2).SetItemText(fParamDesc);
  RedrawParameterList();
}

void CYSFRDlg::OnEditNotes(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CNotesEditDlg editor(fProvider.GetNotes());
  // The provider's notes are overwritten when the editor is confirmed; otherwise its changes are
  // dropped with it.
  if (editor.RunDialogLayout(TXString("YSFRNotesEditHRX")) == YDFC::YDUI::kDialogItemOK) editor.GetNotes(fProvider.GetNotes());
}

// Asks for a name, adds the item and shows it. While the name is asked for, no item is current; a
// cancel puts the former index back, and the fields were not touched in the meantime.
void CYSFRDlg::OnNewItem(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CommitItem(fCurrent);
  const int64_t remembered = fCurrent;
  fCurrent = -1;
  UpdateCounter();
  YDFC::YDUI::CStandardEditTextBoxDlg entry(Str(213), Str(214), Str(212), Str(216), Str(217));
  if (entry.RunDialogLayout(TXString("YSFRNewItem")) != YDFC::YDUI::kDialogItemOK) {
    fCurrent = remembered;
    return;
  }
  const size_t index = fProvider.AddNewItem(entry.GetText());
  // The new item might not belong to the category being shown, so the list returns to all
  // categories before it is filled.
  fCategoryIndex = 0;
  FillCategoryMenu();
  FillItemList(int64_t(index));
  LoadItem(fCurrent);
  UpdateCounter();
}

// Connects control numbers to handlers. Plain fields such as the description or the example have
// no entry: their members are bound in OnDDXInitialize and are read at the next commit.
EVENT_DISPATCH_MAP_BEGIN(CYSFRDlg)
ADD_DISPATCH_EVENT(kLanguageMenu, OnLocaleMenu)
ADD_DISPATCH_EVENT(kCategoryMenu, OnCategoryMenu)
ADD_DISPATCH_EVENT(kPrevious, OnPreviousItem)
ADD_DISPATCH_EVENT(kNext, OnNextItem)
ADD_DISPATCH_EVENT(kFilterCheck, OnFilterCheck)
ADD_DISPATCH_EVENT(kItemList, OnItemList)
ADD_DISPATCH_EVENT(kVersionEdit, OnVersion)
ADD_DISPATCH_EVENT(kTypeMenu, OnTypeMenu)
ADD_DISPATCH_EVENT(kOldVersionEdit, OnOldVersion)
ADD_DISPATCH_EVENT(kModeMenu, OnModeMenu)
ADD_DISPATCH_EVENT(kRename, OnRename)
ADD_DISPATCH_EVENT(kChooseCategory, OnSetCategory)
ADD_DISPATCH_EVENT(kReturnTypeEdit, OnReturnType)
ADD_DISPATCH_EVENT(kDeclaration, OnDeclaration)
ADD_DISPATCH_EVENT(kParamList, OnParameterList)
ADD_DISPATCH_EVENT(kAddParam, OnAddParameter)
ADD_DISPATCH_EVENT(kDeleteParam, OnDeleteParameter)
ADD_DISPATCH_EVENT(kParamUp, OnParameterUp)
ADD_DISPATCH_EVENT(kParamDown, OnParameterDown)
ADD_DISPATCH_EVENT(kParamNameEdit, OnParameterName)
ADD_DISPATCH_EVENT(kParamTypeMenu, OnParameterType)
ADD_DISPATCH_EVENT(kParamDescEdit, OnParameterDescription)
ADD_DISPATCH_EVENT(kNotes, OnEditNotes)
ADD_DISPATCH_EVENT(kNewItem, OnNewItem)
ADD_DISPATCH_EVENT(kExportCode, OnExportCode)
ADD_DISPATCH_EVENT(kImportLanguage, OnImportLocale)
ADD_DISPATCH_EVENT(kExportLanguage, OnExportLocale)
ADD_DISPATCH_EVENT(kExportReference, OnExportReference)
ADD_DISPATCH_EVENT(kExportDefinitions, OnExportDefinitions)
ADD_DISPATCH_EVENT(kExportInterface, OnExportInterface)
EVENT_DISPATCH_MAP_END

// A translation file: the language it holds becomes the shown one; a file
// that cannot be read returns the pull-down to the base language.
void CYSFRDlg::OnImportLocale(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CommitItem(fCurrent);
  auto chooser = QueryHostInterface<Yardlow::Filing::IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(Str(227));
  chooser->AddFilter(TXString("xml"), Str(228));
  chooser->EndFilters();
  if (chooser->RunOpenDialog() != 0) return;
  Yardlow::Filing::IFileIdentifier* file = nullptr;
  if (chooser->GetSelectedFileName(0, &file) != 0 || !file) return;
  const int32_t id = fProvider.GetLocalesManager().LoadLocaleFile(file);
  // 0 is the base language's ID and so cannot name a loaded translation; here it means the file
  // gave none.
  if (id == 0) {
    fLanguage = 0;
    UpdateData(true, kLanguageMenu);
    return;
  }
  if (!fProvider.SetLocale(uint32_t(id))) return;
  // Seeding comes before LoadItem, so that the fields are read from the language's prepared
  // entries.
  fProvider.SeedLocale(uint32_t(id));
  LoadItem(fCurrent);
  FillLocaleMenu();
  // FillLocaleMenu carried over the language that was chosen before the import, so the imported
  // one has to be selected by its ID afterwards.
  if (YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kLanguageMenu))
    if (menu->SelectItemByData(id)) fLanguage = menu->GetSelectedIndex();
}

// The shown language's texts into a file named by the date and the code.
void CYSFRDlg::OnExportLocale(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  const int32_t id = int32_t(fProvider.GetLocale());
  const LocaleTableEntry* row = CLocalesManager::FindLocale(id);
  // Puts the last edits into the language's texts before they are written to the file.
  CommitItem(fCurrent);
  if (id == 0 || !row) return;
  auto chooser = QueryHostInterface<Yardlow::Filing::IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  CChangeDate now;
  CFormatString date{TXString("%.4d:%.2d:%.2dT%.2d:%.2d:00")};
  // The month is counted from 0. Month 2, day 5, 9:07 and the code xx give a name ending in
  // "03:05T09:07:00_xx", and the replacement below turns its colons into hyphens, because Windows
  // does not allow colons in file names.
  date << now.year << now.month + 1 << now.day << now.hour << now.minute;
  CFormatString name{TXString("%s_%s")};
  name << date.Format() << TXString(row->Code);
  TXString fileName = name.Format();
  fileName.Replace(TXString(":"), TXString("-"));
  chooser->SetTitle(Str(227));
  chooser->SetDefaultFileName(fileName);
  chooser->AddFilter(TXString("xml"), Str(228));
  chooser->EndFilters();
  if (chooser->RunSaveDialog() != 0) return;
  Yardlow::Filing::IFileIdentifier* file = nullptr;
  if (chooser->GetSelectedFileName(0, &file) != 0 || !file) return;
  fProvider.GetLocalesManager().WriteLocaleFile(id, file);
}

// The code exports share one frame: the connection (a cancel ends the
// command), the progress display — opened before the connection for the code
// files, after it for the others —, the category check, the export and the
// report of its messages.
void CYSFRDlg::RunConnectedExport(int32_t titleText, int32_t steps, bool progressFirst,
                                  void (CYSExport::*exportFiles)(CItemsProvider&, ProgressRef),
                                  int32_t reportTitleText, const char* reportLayout) {
  // The exporter reads from the provider, so the shown item's edits must be there first.
  CommitItem(fCurrent);
  YCOMPtr<IProgressDialog> progress;
  // If the host offers no progress display, progress stays empty and the export goes on without
  // one, which is why the End calls test it.
  auto openProgress = [&] {
    progress = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
    if (!progress) return;
    progress->SetTitle(TXIndexedResourceString(11001, titleText, 0).GetText());
    progress->SetCanCancel(true);
    progress->SetBarMaximum(steps);
    progress->SetTextLine1(TXIndexedResourceString(11001, 1, 0).GetText());
    progress->SetTextLine2(TXString());
    progress->SetTextLine3(TXString());
  };
  if (progressFirst) openProgress();
  SConnInfo settings = ReadPerforceClientSettings();
  CDlgPerforceConnectionInfo connection(settings);
  if (connection.RunDialogLayout(TXString("PerforceConnectionInfo")) != YDFC::YDUI::kDialogItemOK) {
    // With progressFirst the display is already open when the connection is cancelled and has to
    // be closed here.
    if (progress) progress->End();
    return;
  }
  // The dialog's values must be in settings before the exporter is made from them.
  connection.GetConnectionInfo(settings);
  if (!progressFirst) openProgress();
  CYSExport exporter(settings);
  // A failed category check skips the export but not the report, so messages the exporter has
  // gathered by then are still shown.
  if (exporter.CheckCategories(fProvider, progress)) (exporter.*exportFiles)(fProvider, progress);
  if (progress) progress->End();
  const std::vector<TXString> lines = exporter.GetMessages();
  if (lines.empty()) return;
  CInfoDialog report(TXIndexedResourceString(11001, reportTitleText, 0).GetText(), lines);
  report.RunDialogLayout(TXString(reportLayout));
}

void CYSFRDlg::OnExportCode(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  RunConnectedExport(2, 10, true, &CYSExport::ExportCodeFiles, 3, "YSFRExportCode");
}

void CYSFRDlg::OnExportInterface(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  RunConnectedExport(2, 4, false, &CYSExport::ExportInterfaceFiles, 60, "YSFRExportYSInterface");
}

void CYSFRDlg::OnExportDefinitions(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  RunConnectedExport(25, 1, false, &CYSExport::ExportStandardMethodDefs, 60, "YSFRExportDEFFile");
}

// The documentation exports: the option chooser first; a cancelled
// connection dialog leaves the defaults.
void CYSFRDlg::OnExportReference(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  CommitItem(fCurrent);
  CExportOptionsDlg options;
  if (options.RunDialogLayout(TXString()) != YDFC::YDUI::kDialogItemOK) return;
  // These settings stay in force when the connection dialog is cancelled; confirming it overwrites
  // them.
  SConnInfo settings = ReadPerforceClientSettings();
  CDlgPerforceConnectionInfo connection(settings);
  if (connection.RunDialogLayout(TXString("PerforceConnectionInfo")) == YDFC::YDUI::kDialogItemOK)
    connection.GetConnectionInfo(settings);
  auto progress = QueryHostInterface<IProgressDialog>(IID_IProgressDialog);
  if (progress) {
    progress->SetTitle(TXIndexedResourceString(11001, 13, 0).GetText());
    progress->SetCanCancel(true);
    progress->SetBarMaximum(10);
    progress->SetTextLine1(TXIndexedResourceString(11001, 1, 0).GetText());
    progress->SetTextLine2(TXString());
    progress->SetTextLine3(TXString());
  }
  CYSExport exporter(settings);
  if (exporter.CheckCategories(fProvider, progress)) {
    const int32_t option = options.GetChosenOption();
    // The wiki exports may be kept to the rows picked in the list.
    std::vector<TXString> names;
    bool any = false;
    if (option == 1 || option == 2 || option == 4) {
      if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList))
        for (int16_t row = 0; row < list->GetNumRows(); ++row)
          if (list->IsRowSelected(row)) {
            const TXString text = list->EnsureRow(row, 0).GetItemText();
            if (!text.IsEmpty()) names.push_back(text);
          }
      any = !names.empty();
      // Declining the question empties the names but leaves any true, so the chosen export still
      // runs and is handed an empty list.
      if (any && AlertQuestion(TXString("Process only selected items?"), TXString(), 0, TXString("yes"),
                                          TXString("no"), TXString(), TXString()) != 1)
        names.clear();
    }
    // The shown item, by name: four of the exports sort the reference.
    const TXString shown = fCurrent >= 0 && fCurrent < int64_t(fProvider.GetItemsCount())
                               ? fProvider.GetItem(size_t(fCurrent)).GetName()
                               : TXString();
    // The case numbers are the values of the option chooser. An unknown one exports nothing, and
    // the report below still follows.
    switch (option) {
      case 0: exporter.ExportHTMLReference(fProvider, progress); break;
      case 1: if (any) exporter.ExportWikiXML(fProvider, names); break;
      case 2: if (any) exporter.ExportCategoryTables(fProvider, names); break;
      case 3: exporter.ExportPythonOut(fProvider); break;
      case 4: if (any) exporter.ExportSynonyms(fProvider, names); break;
      case 5: exporter.ShowObsoleteVersionsTable(fProvider); break;
      case 6: exporter.UpdatePythonStubFile(fProvider); break;
      default: break;
    }
    if (option == 2 || option == 4 || option == 5 || option == 6) {
      // The reference is in its new order: the list and the shown item are
      // read again, the item found where its name now stands.
      fCurrent = -1;
      // Indexes from before the sort point at other items now. With fCurrent at -1, FillItemList
      // does not store the old fields over whichever item has taken that index, and the item is
      // found again by its name.
      FillItemList(shown.IsEmpty() ? -1 : fProvider.FindItem(shown));
      LoadItem(fCurrent);
      UpdateCounter();
    }
  }
  if (progress) progress->End();
  const std::vector<TXString> lines = exporter.GetMessages();
  if (lines.empty()) return;
  CInfoDialog report(TXIndexedResourceString(11001, 14, 0).GetText(), lines);
  report.RunDialogLayout(TXString("YSFRExportHTMLRef"));
}

// Commits the shown item and closes the dialog if the reference file can be written. Otherwise it
// shows an error and returns without calling the base class, which is what would close the dialog.
void CYSFRDlg::OnDefaultButtonEvent() {
  CommitItem(fCurrent);
  if (!fProvider.IsFileWritable()) {
    AlertError(Str(229), Str(230));
    return;  // the dialog stays open
  }
  YDDialog::OnDefaultButtonEvent();
}

// Asks first, and only the answer 1 passes the cancel on to the base class. The shown item is not
// committed here.
void CYSFRDlg::OnCancelButtonEvent() {
  if (AlertQuestion(Str(225), TXString(), 0, TXString(), TXString(), TXString(), TXString()) == 1)
    YDDialog::OnCancelButtonEvent();
}

// Works out which controls can be used from the present selection, language and item, so handlers
// need not enable anything themselves.
void CYSFRDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kItemList);
  YDListBrowserCtrl* params = GetListBrowserCtrlByID(kParamList);
  const int16_t row = SelectedItemRow(), prow = SelectedParamRow();
  const int16_t rows = list ? list->GetNumRows() : 0, prows = params ? params->GetNumRows() : 0;
  // S stands for a selected item row, B for the base language and P for a selected parameter row.
  const bool S = row >= 0, B = fLanguage == 0, P = prow >= 0;
  bool fromPlugIn = false;
  if (fCurrent >= 0 && fCurrent < int64_t(fProvider.GetItemsCount()))
    fromPlugIn = fProvider.GetItem(size_t(fCurrent)).GetFromPlugIn();
  // Items that come from a plug-in are locked in the base language, while their translations stay
  // open to editing.
  const bool E = !(B && fromPlugIn);
  auto enable = [&](std::initializer_list<TControlID> ids, bool on) {
    for (TControlID id : ids) EnableControl(id, on);
  };
  enable({kPrevious}, S && row > 0);
  enable({kNext}, S && row + 1 < rows);
  enable({15, 16}, S);
  enable({kNotes}, B);
  // The structure of an item, such as its type, versions and parameter set, can be changed in the
  // base language alone.
  enable({18, 19, 20, 21, 22, 23, 24, 25, 27, 29, 30, 31, 33, 34, 35, 37, 38, 39, 40, 47, 62, 63, 64, 65, 67, 68, 70,
          72, 74, 76, 78, 80, 82, 84, 85, 87, 88, 92},
         E && S && B);
  // A mode can be chosen once an old version has been entered.
  enable({kModeMenu}, E && S && B && !fOldVersion.IsEmpty());
  // A return type can be edited for functions alone, type 1.
  enable({kReturnTypeEdit}, E && S && B && fType == 1);
  // These controls, among them the description, the parameter list and the result, stay usable in
  // a translation, as do the parameter description controls enabled further down.
  enable({42, 43, 46, 60, 61}, E && S);
  enable({48, 53, 54, 55, 56}, E && S && B && P);
  // Matches the bounds in MoveParameter: no step up from the first row and none down from the
  // last.
  enable({kParamUp}, E && S && B && P && prow > 0);
  enable({kParamDown}, E && S && B && P && prow + 1 < prows);
  enable({51, 57, 58}, E && S && P);
  enable({kNewItem, kExportCode}, E && B);
  // Display fields, closed in every state. The name changes through OnRename, the category through
  // OnSetCategory and the prototype through UpdateDeclaration.
  enable({kNameEdit, kCategoryEdit, kIDEdit, kIDNameEdit, kIDOverrideEdit, kModernNameEdit, kSpecialOverrideEdit,
          kInternalNameEdit, kPrototype, kRoutineSelectorEdit, kLowLevelCheck, kAbbreviationCheck, kPlacementCheck},
         false);
}

}  // namespace YSFR::UI
