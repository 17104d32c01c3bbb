// Edit fields, choice items, check boxes, buttons, static texts, group boxes
// and the page containers: one host call per operation.
#include "ydfc/ui/YDControls.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace YDFC::YDUI {

namespace {
CallBackBlock* CB() { return gHostCallBack; }
int32_t IDOf(YDDialog* dialog) { return dialog ? dialog->GetControlID() : 0; }
}  // namespace

// ---- edit text ----

bool YDEditTextCtrl::CreateControl(YDDialog* dialog, const TXString& text, int16_t widthChars, int16_t heightLines) {
  JD_CreateEditText(CB(), IDOf(dialog), fControlID, text, widthChars, heightLines);
  return SetParentDialog(dialog);
}

TXString YDEditTextCtrl::GetEditText() const {
  TXString text;
  if (gSDK) gSDK->GetControlText(DialogID(), fControlID, text);
  return text;
}

void YDEditTextCtrl::SetEditText(const TXString& text) {
  if (gSDK) gSDK->SetControlText(DialogID(), fControlID, text);
}

void YDEditTextCtrl::SelectText() { JD_SelectEditText(CB(), DialogID(), fControlID); }
int32_t YDEditTextCtrl::UpdateText() { return gSDK ? gSDK->UpdateControlText(DialogID(), fControlID) : 0; }

int32_t YDEditTextCtrl::GetSelection(int32_t& start, int32_t& end) const {
  return gSDK ? gSDK->GetEditTextSelection(DialogID(), fControlID, start, end) : 0;
}

int32_t YDEditTextCtrl::SetSelection(const int32_t& start, const int32_t& end) {
  return gSDK ? gSDK->SetEditTextSelection(DialogID(), fControlID, start, end) : 0;
}

// ---- item data of the choice controls ----

int32_t YDChoiceItemData::GetItemData(int16_t index) const { return Inside(index) ? fItemData[size_t(index)] : 0; }

void YDChoiceItemData::SetItemData(int16_t index, int32_t data) {
  if (Inside(index)) fItemData[size_t(index)] = data;
}

void YDChoiceItemData::InsertData(int16_t index, int32_t data) {
  if (index < 0) return;
  if (size_t(index) > fItemData.size()) fItemData.resize(size_t(index), 0);
  fItemData.insert(fItemData.begin() + index, data);
}

void YDChoiceItemData::EraseData(int16_t index) {
  if (Inside(index)) fItemData.erase(fItemData.begin() + index);
}

namespace {

int16_t ChoiceCount(int32_t d, int32_t c, int16_t missing) {
  int16_t count = missing;
  JD_GetChoiceCount(CB(), d, c, &count);
  return count;
}

int16_t SelectedChoice(int32_t d, int32_t c) {
  int32_t index = -1;
  JD_GetSelectedChoiceIndex(CB(), d, c, &index);
  return int16_t(index);
}

int16_t ChoiceIndex(int32_t d, int32_t c, const TXString& text) {
  int16_t index = -1;
  JD_GetChoiceIndex(CB(), d, c, text, &index);
  return index;
}

}  // namespace

// ---- pull-down menu ----

bool YDPullDownMenuCtrl::CreateControl(YDDialog* dialog, int16_t widthChars, bool enhanced, int32_t value) {
  fItemData.clear();
  if (gSDK) {
    if (enhanced)
      gSDK->CreateEnhancedPullDownMenu(IDOf(dialog), fControlID, widthChars, value);
    else
      gSDK->CreatePullDownMenu(IDOf(dialog), fControlID, widthChars);
  }
  return SetParentDialog(dialog);
}

int32_t YDPullDownMenuCtrl::SetItem1203(int16_t index, bool flag) {
  return gSDK ? gSDK->Slot1203(DialogID(), fControlID, index, flag) : 0;
}

void YDPullDownMenuCtrl::DeleteAllItems() {
  JD_DeleteAllItems(CB(), DialogID(), fControlID);
  fItemData.clear();
}

void YDPullDownMenuCtrl::AddItem(const TXString& text, int16_t index, int32_t data) {
  if (index == -1) index = ChoiceCount(DialogID(), fControlID, 0);
  JD_InsertChoice(CB(), DialogID(), fControlID, text, index);
  InsertData(index, data);
}

void YDPullDownMenuCtrl::InsertItemSorted(const TXString& text, int32_t data) {
  int16_t count = ChoiceCount(DialogID(), fControlID, 0);
  int16_t at = -1;
  for (int16_t i = 0; i < count; ++i) {
    TXString item;
    JD_GetChoiceText(CB(), DialogID(), fControlID, i, item);
    if (text < item) {
      at = i;
      break;
    }
  }
  if (at == -1) at = ChoiceCount(DialogID(), fControlID, 0);
  JD_InsertChoice(CB(), DialogID(), fControlID, text, at);
  InsertData(at, data);
}

void YDPullDownMenuCtrl::AddItemWithImage(const TXString& text, const TXString& image, int32_t data) {
  int16_t index = ChoiceCount(DialogID(), fControlID, 0);
  if (gSDK) gSDK->InsertChoiceWithImage(DialogID(), fControlID, text, image);
  if (index < 0) return;
  if (fItemData.size() < size_t(index) + 1) fItemData.resize(size_t(index) + 1, 0);
  fItemData[size_t(index)] = data;
}

void YDPullDownMenuCtrl::RemoveItem(int16_t index) {
  EraseData(index);
  JD_DeleteChoice(CB(), DialogID(), fControlID, index);
}

int16_t YDPullDownMenuCtrl::GetItemCount() const { return ChoiceCount(DialogID(), fControlID, -1); }
int16_t YDPullDownMenuCtrl::FindItem(const TXString& text) const { return ChoiceIndex(DialogID(), fControlID, text); }

void YDPullDownMenuCtrl::GetItemText(int16_t index, TXString& out) const {
  JD_GetChoiceText(CB(), DialogID(), fControlID, index, out);
}

int16_t YDPullDownMenuCtrl::GetSelectedIndex() const { return SelectedChoice(DialogID(), fControlID); }
void YDPullDownMenuCtrl::SelectItem(int16_t index) { JD_SelectChoice(CB(), DialogID(), fControlID, index, true); }

TXString YDPullDownMenuCtrl::GetSelectedItemText() const {
  TXString text;
  int16_t index = GetSelectedIndex();
  if (index != -1) GetItemText(index, text);
  return text;
}

void YDPullDownMenuCtrl::SelectItemByText(const TXString& text) {
  JD_SelectChoice(CB(), DialogID(), fControlID, FindItem(text), true);
}

int32_t YDPullDownMenuCtrl::GetSelectedItemData() const {
  int16_t index = GetSelectedIndex();
  return index == -1 ? 0 : GetItemData(index);
}

bool YDPullDownMenuCtrl::SelectItemByData(int32_t value) {
  for (size_t i = 0; i < fItemData.size(); ++i)
    if (fItemData[i] == value) {
      SelectItem(int16_t(i));
      return true;
    }
  return false;
}

bool YDPullDownMenuCtrl::Get1448() const { return JD_Routine1448(CB(), DialogID(), fControlID); }

void YDPullDownMenuCtrl::Call519All() {
  int16_t count = ChoiceCount(DialogID(), fControlID, 0);
  if (count != 0 && gSDK) gSDK->Slot519(DialogID(), fControlID, 0, int16_t(count - 1));
}

bool YDPullDownMenuCtrl::Call519(int16_t first, int16_t last) {
  if (last == -1) last = int16_t(first + 1);
  return gSDK && gSDK->Slot519(DialogID(), fControlID, first, last) != 0;
}

bool YDPullDownMenuCtrl::Set589(bool flag) { return gSDK && gSDK->Slot589(DialogID(), fControlID, flag) != 0; }

int32_t YDPullDownMenuCtrl::Set1952(int64_t value) {
  return gSDK ? gSDK->SetImagePopupResourceList(DialogID(), fControlID, reinterpret_cast<void*>(value)) : 0;
}

int32_t YDPullDownMenuCtrl::Set1954(const TXString& text) {
  return gSDK ? gSDK->SetImagePopupSelectedName(DialogID(), fControlID, text) : 0;
}

TXString YDPullDownMenuCtrl::Get1953() const {
  TXString text;
  if (gSDK) gSDK->GetImagePopupSelectedName(text, DialogID(), fControlID);
  return text;
}

// ---- list box ----

bool YDListBoxCtrl::CreateControl(YDDialog* dialog, int16_t widthChars, int16_t heightLines) {
  fItemData.clear();
  JD_CreateListBox(CB(), IDOf(dialog), fControlID, widthChars, heightLines);
  return SetParentDialog(dialog);
}

void YDListBoxCtrl::DeleteAllItems() {
  JD_DeleteAllItems(CB(), DialogID(), fControlID);
  fItemData.clear();
}

void YDListBoxCtrl::AddItem(const TXString& text, int16_t index, int32_t data) {
  if (index == -1) index = ChoiceCount(DialogID(), fControlID, 0);
  JD_InsertChoice(CB(), DialogID(), fControlID, text, index);
  InsertData(index, data);
}

void YDListBoxCtrl::RemoveItem(int16_t index) {
  EraseData(index);
  JD_DeleteChoice(CB(), DialogID(), fControlID, index);
}

int16_t YDListBoxCtrl::GetItemCount() const { return ChoiceCount(DialogID(), fControlID, 0); }
int16_t YDListBoxCtrl::FindItem(const TXString& text) const { return ChoiceIndex(DialogID(), fControlID, text); }

void YDListBoxCtrl::GetItemText(int16_t index, TXString& out) const {
  JD_GetChoiceText(CB(), DialogID(), fControlID, index, out);
}

void YDListBoxCtrl::SetItemText(int16_t index, const TXString& text) {
  int16_t selected = GetSelectedIndex();
  EraseData(index);
  JD_DeleteChoice(CB(), DialogID(), fControlID, index);
  AddItem(text, index, 0);
  if (index == selected) SelectItem(index);
}

int16_t YDListBoxCtrl::GetSelectedIndex() const { return SelectedChoice(DialogID(), fControlID); }
void YDListBoxCtrl::SelectItem(int16_t index) { JD_SelectChoice(CB(), DialogID(), fControlID, index, true); }
void YDListBoxCtrl::DeselectAll() { JD_SelectChoice(CB(), DialogID(), fControlID, int16_t(0xFFFF), false); }

int32_t YDListBoxCtrl::GetSelectedItemData() const {
  int16_t index = GetSelectedIndex();
  return index == -1 ? 0 : GetItemData(index);
}

bool YDListBoxCtrl::SelectItemsByData(int32_t value) {
  bool any = false;
  for (size_t i = 0; i < fItemData.size(); ++i)
    if (fItemData[i] == value) {
      SelectItem(int16_t(i));
      any = true;
    }
  return any;
}

namespace {
int16_t NextSelected(int32_t d, int32_t c, int16_t start) {
  int16_t index = -1;
  if (gSDK) gSDK->GetNextSelectedChoice(d, c, start, index);
  return index;
}
}  // namespace

int16_t YDListBoxCtrl::GetSelectedCount() const {
  std::vector<size_t> all;
  GetSelectedIndexes(all);
  return int16_t(all.size());
}

void YDListBoxCtrl::GetSelectedIndexes(std::vector<size_t>& out) const {
  out.clear();
  int16_t start = 0;
  for (int16_t found = NextSelected(DialogID(), fControlID, start); found != -1;
       found = NextSelected(DialogID(), fControlID, start)) {
    // A host that answers an index before the start would send the walk back
    // over the same items for ever, growing the list without end: the walk
    // stops there with the indexes it had found in order.
    if (found < start) break;
    out.push_back(size_t(found));
    start = int16_t(found + 1);
  }
}

void YDListBoxCtrl::Set775(int16_t value) { JD_Routine775(CB(), DialogID(), fControlID, value); }
void YDListBoxCtrl::Call776() { JD_Routine776(CB(), DialogID(), fControlID); }

// ---- check box and group box ----

bool YDCheckButtonCtrl::CreateControl(YDDialog* dialog, const TXString& text, bool threeState) {
  if (gSDK) {
    if (threeState)
      gSDK->CreateThreeStateCheckBox(IDOf(dialog), fControlID, text);
    else
      gSDK->CreateCheckBox(IDOf(dialog), fControlID, text);
  }
  return SetParentDialog(dialog);
}

bool YDCheckButtonCtrl::GetState() const {
  bool state = false;
  JD_GetBooleanItem(CB(), DialogID(), fControlID, &state);
  return state;
}

void YDCheckButtonCtrl::SetState(bool on) { JD_SetBooleanItem(CB(), DialogID(), fControlID, on); }

int32_t YDCheckButtonCtrl::GetThreeState() const {
  int32_t state = 0;
  if (gSDK) gSDK->GetCheckBoxState(DialogID(), fControlID, state);
  return state;
}

void YDCheckButtonCtrl::SetThreeState(int32_t state) {
  if (gSDK) gSDK->SetCheckBoxState(DialogID(), fControlID, state);
}

bool YDGroupBoxCtrl::CreateControl(YDDialog* dialog, const TXString& title, bool frame) {
  JD_CreateGroupBox(CB(), IDOf(dialog), fControlID, title, frame);
  return SetParentDialog(dialog);
}

// ---- buttons, static text ----

bool YDPushButtonCtrl::CreateControl(YDDialog* dialog, const TXString& text) {
  JD_CreatePushButton(CB(), IDOf(dialog), fControlID, text);
  return SetParentDialog(dialog);
}
int32_t YDPushButtonCtrl::SetImage(const TXString& image) {
  return gSDK ? gSDK->SetControlImage(DialogID(), fControlID, image) : 0;
}
int32_t YDPushButtonCtrl::SetImageEx(const TXString& image) {
  return gSDK ? gSDK->SetControlImageEx(DialogID(), fControlID, image) : 0;
}
int32_t YDPushButtonCtrl::SetState(bool state) {
  return gSDK ? gSDK->SetPushButtonState(DialogID(), fControlID, state) : 0;
}
bool YDPushButtonCtrl::GetState() const {
  bool state = false;
  if (gSDK) gSDK->GetPushButtonState(DialogID(), fControlID, state);
  return state;
}

bool YDRadioButtonCtrl::CreateControl(YDDialog* dialog, const TXString& text) {
  JD_CreateRadioButton(CB(), IDOf(dialog), fControlID, text);
  return SetParentDialog(dialog);
}
bool YDRadioButtonCtrl::GetState() const {
  bool state = false;
  JD_GetBooleanItem(CB(), DialogID(), fControlID, &state);
  return state;
}
void YDRadioButtonCtrl::SetState(bool on) { JD_SetBooleanItem(CB(), DialogID(), fControlID, on); }

bool YDStaticTextCtrl::CreateControl(YDDialog* dialog, const TXString& text, int16_t widthChars) {
  JD_CreateStaticText(CB(), IDOf(dialog), fControlID, text, widthChars);
  return SetParentDialog(dialog);
}
int32_t YDStaticTextCtrl::SetStyle(int16_t style) {
  return gSDK ? gSDK->SetStaticTextStyle(DialogID(), fControlID, style) : 0;
}
int32_t YDStaticTextCtrl::SetColor(const Tools::CRGBColor& color, bool direct) {
  if (!gSDK) return 0;
  if (direct) return gSDK->SetStaticTextColor(DialogID(), fControlID, color.GetRed(), color.GetGreen(), color.GetBlue());
  int32_t colorClass = GetColorClass(uint16_t(color.GetRed() * 257), uint16_t(color.GetGreen() * 257),
                                     uint16_t(color.GetBlue() * 257));
  SControlData_StaticText record;
  record.flag = 0;
  record.value = colorClass;
  return gSDK->SetControlData(DialogID(), fControlID, &record);
}
int32_t YDStaticTextCtrl::SetStyleFlag(bool flag) {
  return gSDK ? gSDK->SetStaticTextStyleFlag(DialogID(), fControlID, flag) : 0;
}

// ---- tab and swap controls, colour button ----

bool YDTabCtrl::CreateControl(YDDialog* dialog) {
  JD_CreateTabControl(CB(), IDOf(dialog), int16_t(fControlID));
  return SetParentDialog(dialog);
}
void YDTabCtrl::AddTabPane(YDTabPaneCtrl& pane) {
  JD_CreateTabPane(CB(), DialogID(), int16_t(fControlID), int16_t(pane.GetControlID()));
}
int32_t YDTabCtrl::GetSelectedTabPane() const { return JD_GetSelectedTabPane(CB(), DialogID(), fControlID); }
void YDTabCtrl::SelectTabPane(int32_t pane) { JD_SelectTabPane(CB(), DialogID(), fControlID, pane); }

bool YDSwapCtrl::CreateControl(YDDialog* dialog) {
  JD_CreateSwapControl(CB(), IDOf(dialog), fControlID);
  return SetParentDialog(dialog);
}
// Routine 967 under the name its row in the host routine table gives it,
// JD_Routine967 (the table owns the routines); the swap control, its caller,
// would call it JD_CreateSwapPane.
void YDSwapCtrl::AddSwapPane(YDSwapPaneCtrl& pane) {
  JD_Routine967(CB(), DialogID(), fControlID, pane.GetControlID());
}
// The swap control is asked with the tab control's routine.
int32_t YDSwapCtrl::GetSelectedSwapPane() const { return JD_GetSelectedTabPane(CB(), DialogID(), fControlID); }
void YDSwapCtrl::SelectSwapPane(int32_t pane) { JD_SelectSwapPane(CB(), DialogID(), fControlID, pane); }

bool YDColorButtonCtrl::CreateControl(YDDialog* dialog) {
  JD_CreateControl(CB(), IDOf(dialog), fControlID, 2, TXString(), nullptr);
  return SetParentDialog(dialog);
}
RGBColor& YDColorButtonCtrl::GetColor(RGBColor& color) const {
  color = RGBColor{};
  JD_GetColorButton(CB(), DialogID(), fControlID, &color);
  return color;
}
void YDColorButtonCtrl::SetColor(const RGBColor& color) { JD_SetColorButton(CB(), DialogID(), fControlID, color); }

// ---- integer, real and password fields ----

bool YDEditIntegerCtrl::CreateControl(YDDialog* dialog, int32_t value, int16_t widthChars) {
  JD_CreateEditInteger(CB(), IDOf(dialog), fControlID, value, widthChars);
  return SetParentDialog(dialog);
}
int32_t YDEditIntegerCtrl::GetEditInteger() const {
  int32_t value = 0;
  JD_GetEditInteger(CB(), DialogID(), fControlID, &value);
  return value;
}
bool YDEditIntegerCtrl::GetEditInteger(int32_t& out) const {
  return JD_GetEditInteger(CB(), DialogID(), fControlID, &out);
}
void YDEditIntegerCtrl::SetEditInteger(int32_t value) { JD_SetEditInteger(CB(), DialogID(), fControlID, value); }
void YDEditIntegerCtrl::SelectText() { JD_SelectEditText(CB(), DialogID(), fControlID); }

bool YDEditRealCtrl::CreateControl(YDDialog* dialog, double value, int16_t widthChars, int16_t editType) {
  JD_CreateEditReal(CB(), IDOf(dialog), fControlID, editType, value, widthChars);
  return SetParentDialog(dialog);
}
double YDEditRealCtrl::GetEditReal(int16_t editType) const {
  double value = 0.0;
  JD_GetEditReal(CB(), DialogID(), fControlID, editType, &value);
  return value;
}
bool YDEditRealCtrl::GetEditReal(int16_t editType, double& out) const {
  return JD_GetEditReal(CB(), DialogID(), fControlID, editType, &out);
}
void YDEditRealCtrl::SetEditReal(double value, int16_t editType) {
  JD_SetEditReal(CB(), DialogID(), fControlID, editType, value);
}
void YDEditRealCtrl::SelectText() { JD_SelectEditText(CB(), DialogID(), fControlID); }

bool YDEditPasswordCtrl::CreateControl(YDDialog* dialog, int16_t widthChars) {
  if (gSDK) gSDK->CreatePasswordField(IDOf(dialog), fControlID, widthChars);
  return SetParentDialog(dialog);
}
TXString YDEditPasswordCtrl::GetText() const {
  TXString text;
  if (gSDK) gSDK->GetControlText(DialogID(), fControlID, text);
  return text;
}
void YDEditPasswordCtrl::SetText(const TXString& text) {
  if (gSDK) gSDK->SetControlText(DialogID(), fControlID, text);
}
int32_t YDEditPasswordCtrl::SetFocus() { return gSDK ? gSDK->SetFocusOnControl(DialogID(), fControlID) : 0; }
int32_t YDEditPasswordCtrl::UpdateText() { return gSDK ? gSDK->UpdateControlText(DialogID(), fControlID) : 0; }

// ---- group boxes with a title control, panes ----

bool YDRadioGroupBoxCtrl::CreateControl(YDDialog* dialog, const TXString& text, int32_t flag) {
  JD_CreateRadioButtonGroupBox(CB(), IDOf(dialog), int16_t(fControlID), text, flag != 0);
  return SetParentDialog(dialog);
}
bool YDRadioGroupBoxCtrl::GetState() const {
  bool state = false;
  JD_GetBooleanItem(CB(), DialogID(), fControlID, &state);
  return state;
}
void YDRadioGroupBoxCtrl::SetState(bool on) { JD_SetBooleanItem(CB(), DialogID(), fControlID, on); }

bool YDCheckGroupBoxCtrl::CreateControl(YDDialog* dialog, const TXString& text, int32_t flag) {
  JD_CreateCheckBoxGroupBox(CB(), IDOf(dialog), int16_t(fControlID), text, flag != 0);
  return SetParentDialog(dialog);
}
bool YDCheckGroupBoxCtrl::GetState() const {
  bool state = false;
  JD_GetBooleanItem(CB(), DialogID(), fControlID, &state);
  return state;
}
void YDCheckGroupBoxCtrl::SetState(bool on) { JD_SetBooleanItem(CB(), DialogID(), fControlID, on); }

bool YDTabPaneCtrl::CreateControl(YDDialog* dialog, const TXString& title, int32_t frame) {
  JD_CreateGroupBox(CB(), IDOf(dialog), fControlID, title, frame != 0);
  return SetParentDialog(dialog);
}

bool YDSwapPaneCtrl::CreateControl(YDDialog* dialog, int32_t frame) {
  JD_CreateGroupBox(CB(), IDOf(dialog), fControlID, TXString(), frame != 0);
  return SetParentDialog(dialog);
}

}  // namespace YDFC::YDUI
