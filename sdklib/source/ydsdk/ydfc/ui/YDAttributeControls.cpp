// Attribute pop-ups, slider, pictures, thumbnail and image pop-ups, the class
// and layer choosers and the searchable pull-down.
#include "ydfc/ui/YDAttributeControls.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

using Tools::CRGBColor;

namespace {

CallBackBlock* CB() { return gHostCallBack; }
// The create methods take the dialog's ID from their argument, because SetParentDialog links the
// control to the dialog only after the host call. A null dialog gives 0.
int32_t IDOf(YDDialog* dialog) { return dialog ? dialog->GetControlID() : 0; }
int32_t DialogOf(const YDControl& c) { return c.GetParentDialog() ? c.GetParentDialog()->GetControlID() : 0; }

// The host's 1-based item number as an index, -1 for none.
int32_t ZeroBased(int32_t item) { return item > 0 ? item - 1 : -1; }

// Returns the caller's own object so that a getter can hand it straight on. The record is zeroed
// first, so its components are defined even if the host writes nothing.
CRGBColor& FromIndex(int16_t index, CRGBColor& color) {
  RGBColor rgb{};
  JD_ColorIndexToRGB(CB(), index, &rgb);
  color = rgb;
  return color;
}

// Only a 16-bit index reaches the host, so a colour that is set and read back is the one belonging
// to that index and need not equal the colour passed in.
int16_t ToIndex(const CRGBColor& color) {
  int16_t index = 0;
  JD_RGBToColorIndex(CB(), color, &index);
  return index;
}

// SelectClass compares the type of a named object with this number to tell whether the name
// belongs to a class.
constexpr int16_t kClassObjectType = 94;

}  // namespace

// ---- the class choice ----

int32_t YDClassChoiceOps::ShowClassChoice() {
  // The control comes from ChoiceControl() and its dialog is looked up on each call, so a control
  // without a parent sends dialog ID 0. Without gSDK the answer is 0.
  const YDControl& c = ChoiceControl();
  return gSDK ? gSDK->ShowClassChoice(DialogOf(c), c.GetControlID()) : 0;
}
void YDClassChoiceOps::SelectClassChoice(bool select) {
  const YDControl& c = ChoiceControl();
  if (gSDK) gSDK->SelectClassChoice(DialogOf(c), c.GetControlID(), select);
}
bool YDClassChoiceOps::IsClassChoiceSelected() const {
  const YDControl& c = ChoiceControl();
  return gSDK && gSDK->IsClassChoiceSelected(DialogOf(c), c.GetControlID());
}

// ---- colour, pattern, line and marker pop-ups ----

bool YDColorPopupCtrl::CreateControl(YDDialog* dialog) {
  // The -1 stands where the other overload passes the caller's width. The bool returned is the
  // result of SetParentDialog and does not report on the host call.
  JD_CreateColorPopup(CB(), IDOf(dialog), fControlID, -1);
  return SetParentDialog(dialog);
}
bool YDColorPopupCtrl::CreateControl(YDDialog* dialog, int16_t width) {
  JD_CreateColorPopup(CB(), IDOf(dialog), fControlID, width);
  return SetParentDialog(dialog);
}
CRGBColor& YDColorPopupCtrl::GetColor(CRGBColor& color) const {
  int16_t index = 0;
  JD_GetColorChoice(CB(), DialogID(), fControlID, &index);
  return FromIndex(index, color);
}
void YDColorPopupCtrl::SetColor(const CRGBColor& color) {
  // The colour is turned into an index first, the reverse of GetColor.
  JD_SetColorChoice(CB(), DialogID(), fControlID, ToIndex(color));
}

bool YDColorPopupCustomCtrl::CreateControl(YDDialog* dialog) {
  JD_CreateColorPopup(CB(), IDOf(dialog), fControlID, -1);
  return SetParentDialog(dialog);
}
int32_t YDColorPopupCustomCtrl::GetColorIndex() const {
  int16_t index = 0;
  JD_GetColorChoice(CB(), DialogID(), fControlID, &index);
  // The step through uint16_t avoids sign extension: an index with the bits of -1 comes back as
  // 65535 and not as -1.
  return int32_t(uint16_t(index));
}
void YDColorPopupCustomCtrl::SetColorIndex(const int16_t& colorIndex) {
  JD_SetColorChoice(CB(), DialogID(), fControlID, colorIndex);
}

bool YDPatternPopupCtrl::CreateControl(YDDialog* dialog) {
  JD_CreatePatternPopup(CB(), IDOf(dialog), fControlID);
  return SetParentDialog(dialog);
}
// The pattern goes to the host by address and keeps the caller's value unless the host writes it.
// The two colours arrive as indices in locals and are then converted, so both references are
// overwritten in any case.
void YDPatternPopupCtrl::GetPattern(int16_t& pattern, CRGBColor& foreground, CRGBColor& background) const {
  int16_t fore = 0, back = 0;
  JD_GetPatternChoice(CB(), DialogID(), fControlID, &pattern, &fore, &back);
  FromIndex(fore, foreground);
  FromIndex(back, background);
}
void YDPatternPopupCtrl::SetPattern(int16_t pattern, const CRGBColor& foreground, const CRGBColor& background) {
  int16_t fore = ToIndex(foreground);
  int16_t back = ToIndex(background);
  JD_SetPatternChoice(CB(), DialogID(), fControlID, pattern, fore, back);
}

bool YDLineAttributePopupCtrl::CreateControl(YDDialog* dialog) {
  JD_CreateLineAttributePopup(CB(), IDOf(dialog), fControlID);
  return SetParentDialog(dialog);
}
// Both references are handed through, and without gSDK they stay untouched, so a caller should set
// them beforehand if it reads them regardless.
void YDLineAttributePopupCtrl::GetLineAttribs(int32_t& lineStyle, int16_t& lineWeight) const {
  if (gSDK) gSDK->GetLineAttributeChoice(DialogID(), fControlID, lineStyle, lineWeight);
}
void YDLineAttributePopupCtrl::SetLineAttribs(int32_t lineStyle, int16_t lineWeight) {
  if (gSDK) gSDK->SetLineAttributeChoice(DialogID(), fControlID, lineStyle, lineWeight);
}

bool YDLineStylePopupCtrl::CreateControl(YDDialog* dialog) {
  JD_CreateLineStylePopup(CB(), IDOf(dialog), fControlID);
  return SetParentDialog(dialog);
}
int32_t YDLineStylePopupCtrl::GetLineStyle() const {
  // The start value is also the answer when gSDK is null.
  int32_t style = 0;
  if (gSDK) gSDK->GetLineStyleChoice(DialogID(), fControlID, style);
  return style;
}
void YDLineStylePopupCtrl::SetLineStyle(int32_t lineStyle) {
  if (gSDK) gSDK->SetLineStyleChoice(DialogID(), fControlID, lineStyle);
}

bool YDLineWeightPopupCtrl::CreateControl(YDDialog* dialog) {
  JD_CreateLineWeightPopup(CB(), IDOf(dialog), fControlID);
  return SetParentDialog(dialog);
}
int32_t YDLineWeightPopupCtrl::GetLineWeight() const {
  int16_t weight = 0;
  JD_GetLineWeightChoice(CB(), DialogID(), fControlID, &weight);
  // Widened without sign, as in GetColorIndex, so the result lies between 0 and 65535 although
  // SetLineWeight takes a signed 16-bit value.
  return int32_t(uint16_t(weight));
}
void YDLineWeightPopupCtrl::SetLineWeight(int16_t lineWeight) {
  JD_SetLineWeightChoice(CB(), DialogID(), fControlID, lineWeight);
}

bool YDMarkerPopupCtrl::CreateControl(YDDialog* dialog) {
  // This pop-up is made by the host's general create routine, which picks the control by a kind
  // number: 8 here, 3 for the slider. It gets no extra data, hence the null pointer.
  JD_CreateControl(CB(), IDOf(dialog), fControlID, 8, TXString(), nullptr);
  return SetParentDialog(dialog);
}
// The host fills the fields of v through their addresses, so a field it does not write keeps what
// the caller put there. The order of the arguments has to match SetMarker.
void YDMarkerPopupCtrl::GetMarker(SMarkerPopupValue& v) const {
  JD_GetMarkerChoice(CB(), DialogID(), fControlID, &v.style, &v.angle, &v.size, &v.width, &v.thicknessBasis,
                     &v.thickness);
}
void YDMarkerPopupCtrl::SetMarker(const SMarkerPopupValue& v) {
  JD_SetMarkerChoice(CB(), DialogID(), fControlID, v.style, v.angle, v.size, v.width, v.thicknessBasis, v.thickness);
}

// ---- slider, picture ----

bool YDSliderCtrl::CreateControl(YDDialog* dialog, int32_t data) {
  // The integer travels in the bits of the pointer argument and does not point to anything. The
  // cast to intptr_t first widens it to pointer size.
  JD_CreateControl(CB(), IDOf(dialog), fControlID, 3, TXString(), reinterpret_cast<void*>(intptr_t(data)));
  return SetParentDialog(dialog);
}
// The value moves in a small record that SetSliderValue fills in the same way, with flag set to 1
// in both directions. The 0 put in beforehand is the result when gSDK is null.
int32_t YDSliderCtrl::GetSliderValue() const {
  SControlData_Slider record;
  record.flag = 1;
  record.value = 0;
  if (gSDK) gSDK->GetControlData(DialogID(), fControlID, &record);
  return record.value;
}
void YDSliderCtrl::SetSliderValue(int32_t position) {
  SControlData_Slider record;
  record.flag = 1;
  record.value = position;
  if (gSDK) gSDK->SetControlData(DialogID(), fControlID, &record);
}
int32_t YDSliderCtrl::SetFlag(bool flag) { return gSDK ? gSDK->SetSliderFlag(DialogID(), fControlID, flag) : 0; }

bool YDPictureCtrl::CreateControl(YDDialog* dialog, int32_t width, int32_t height) {
  if (gSDK) gSDK->CreatePictureControl(IDOf(dialog), fControlID, width, height, nullptr);
  return SetParentDialog(dialog);
}
bool YDPictureCtrl::CreateControl(YDDialog* dialog, const TXString& image) {
  // An image name takes the place of a given size here, so width and height are passed as 0.
  if (gSDK) gSDK->CreatePictureControlFromImage(IDOf(dialog), fControlID, 0, 0, image);
  return SetParentDialog(dialog);
}
int32_t YDPictureCtrl::SetImage(const TXString& image) {
  return gSDK ? gSDK->SetControlImage(DialogID(), fControlID, image) : 0;
}
int32_t YDPictureCtrl::SetImageEx(const TXString& image) {
  return gSDK ? gSDK->SetControlImageEx(DialogID(), fControlID, image) : 0;
}
// Takes over the caller's reference: when the method ends, the object is released and holder is
// null, even if gSDK is null and no image was set. A caller that still needs the object must hold
// a reference of its own.
void YDPictureCtrl::SetImageObject(IYDUnknown*& holder) {
  // A local guard whose destructor does the release, so it runs after the host has used the object
  // and also when that call throws. A null holder is skipped.
  struct Release {
    IYDUnknown*& held;
    ~Release() {
      if (held) held->Release();
      held = nullptr;
    }
  } release{holder};
  if (gSDK) gSDK->SetControlImageObject(DialogID(), fControlID, holder);
}

// ---- thumbnail pop-up ----

bool YDThumbnailPopupCtrl::CreateControl(YDDialog* dialog, int16_t value) {
  if (gSDK) gSDK->CreateThumbnailPopup(IDOf(dialog), fControlID, value);
  return SetParentDialog(dialog);
}
// Routines 813-816 under the names their rows in the host routine table give
// them, JD_Routine813 to JD_Routine816 (the table owns the routines); the
// thumbnail pop-up, their caller, would call them
// JD_InsertImagePopupObjectItem (813), JD_SelectImagePopupItem (814),
// JD_GetImagePopupObject (815) and JD_RemoveAllImagePopupItems (816).
bool YDThumbnailPopupCtrl::RemoveAllItems() { return JD_Routine816(CB(), DialogID(), fControlID); }
int32_t YDThumbnailPopupCtrl::AddItem(int32_t value) { return JD_Routine813(CB(), DialogID(), fControlID, value); }
// Resource positions count from 0 here and from 1 in the host, hence the + 1. The result is handed
// back as the host gives it, unlike in YDImagePopupCtrl, where it is turned into an index.
int32_t YDThumbnailPopupCtrl::AddResourceItem(int32_t listID, int32_t index) {
  return JD_InsertImagePopupResource(CB(), DialogID(), fControlID, listID, index + 1);
}
// The host takes a 1-based item in 16 bits: index 0 is sent as 1, and indices above 32766 do not
// fit after the + 1.
bool YDThumbnailPopupCtrl::SelectItem(int32_t item) {
  return JD_Routine814(CB(), DialogID(), fControlID, int16_t(item + 1));
}
bool YDThumbnailPopupCtrl::SetSelectedItem(int32_t item) {
  return JD_SetImagePopupSelectedItem(CB(), DialogID(), fControlID, int16_t(item + 1));
}
// Looks up the item that holds the value, checks it against the item count and selects it. The
// number found is already 1-based, so it is passed on without the + 1 that SetSelectedItem needs.
bool YDThumbnailPopupCtrl::SelectItemByValue(int32_t value) {
  int16_t item = JD_GetImagePopupObjectItemIndex(CB(), DialogID(), fControlID, value);
  if (item <= 0) return false;  // no item holds the value
  // Compares as an index: with three items, item 3 gives 2 and passes, while item 4 gives 3 and is
  // refused.
  if (item - 1 >= GetItemCount()) return false;
  return JD_SetImagePopupSelectedItem(CB(), DialogID(), fControlID, item);
}
int32_t YDThumbnailPopupCtrl::GetItemValue(int32_t item) const {
  return JD_Routine815(CB(), DialogID(), fControlID, int16_t(item + 1));
}
// Gives a 0-based index that fits GetItemValue and SelectItem, or -1 when the host reports 0.
int32_t YDThumbnailPopupCtrl::FindItemByValue(int32_t value) const {
  return ZeroBased(JD_GetImagePopupObjectItemIndex(CB(), DialogID(), fControlID, value));
}
int32_t YDThumbnailPopupCtrl::GetSelectedItem() const {
  return ZeroBased(JD_GetImagePopupSelectedItem(CB(), DialogID(), fControlID));
}
int32_t YDThumbnailPopupCtrl::GetSelectedItemValue() const {
  int16_t item = JD_GetImagePopupSelectedItem(CB(), DialogID(), fControlID);
  // The selection comes from the host in 1-based form and goes back unchanged; GetItemValue adds 1
  // because it starts from an index.
  return JD_Routine815(CB(), DialogID(), fControlID, item);
}
int32_t YDThumbnailPopupCtrl::GetItemCount() const {
  return int32_t(JD_GetNumImagePopupItems(CB(), DialogID(), fControlID));
}

// ---- image pop-up ----

int32_t YDImagePopupCtrl::Update() { return gSDK ? gSDK->ImagePopupUpdate(DialogID(), fControlID) : 0; }
// Unlike the thumbnail pop-up, this control works through gSDK alone, so its methods have a
// fallback for a null pointer: 0, false, or -1 where an index is returned.
int32_t YDImagePopupCtrl::RemoveAllItems() { return gSDK ? gSDK->RemoveAllImagePopupItems(DialogID(), fControlID) : 0; }
bool YDImagePopupCtrl::GetFlag() const { return gSDK && gSDK->GetImagePopupFlag(DialogID(), fControlID); }
bool YDImagePopupCtrl::RemoveItem(int32_t item) {
  return gSDK && gSDK->RemoveImagePopupItem(DialogID(), fControlID, int16_t(item + 1));
}
int32_t YDImagePopupCtrl::FindItemByValue(int32_t value) const {
  // The fallback is 0 and not -1 because ZeroBased turns 0 into the -1 that means no item.
  return ZeroBased(gSDK ? gSDK->FindImagePopupItem(DialogID(), fControlID, value) : 0);
}
int32_t YDImagePopupCtrl::AddResourceItem(int32_t listID, int32_t index) {
  return ZeroBased(gSDK ? gSDK->InsertImagePopupResource(DialogID(), fControlID, listID, index + 1) : 0);
}
// Adds the positions 1 to count of the list in order. The result is the host's number for the last
// insertion, not converted to an index as in AddResourceItem, and 0 if count is not positive or
// gSDK is null.
int32_t YDImagePopupCtrl::AddAllResourceItems(int32_t listID, int32_t count) {
  int32_t last = 0;
  for (int32_t i = 1; i <= count && gSDK; ++i) last = gSDK->InsertImagePopupResource(DialogID(), fControlID, listID, i);
  return last;
}
int32_t YDImagePopupCtrl::AddObjectItem(KDObjectHandle object) {
  return ZeroBased(gSDK ? gSDK->InsertImagePopupObject(DialogID(), fControlID, object) : 0);
}
int32_t YDImagePopupCtrl::GetItemCount() const { return gSDK ? gSDK->GetNumImagePopupItems(DialogID(), fControlID) : 0; }
int32_t YDImagePopupCtrl::GetItemObject(int32_t item) const {
  return gSDK ? gSDK->GetImagePopupItemObject(DialogID(), fControlID, int16_t(item + 1)) : 0;
}
// Returns the host's number as it comes, with no shift to 0-based, so it must not be mixed with
// the index from FindItemByValue.
int32_t YDImagePopupCtrl::GetItemIndexEx(int32_t value) const {
  return gSDK ? int32_t(gSDK->GetImagePopupItemIndexEx(DialogID(), fControlID, value)) : 0;
}
int32_t YDImagePopupCtrl::GetSelectedItem() const {
  return ZeroBased(gSDK ? gSDK->GetImagePopupSelection(DialogID(), fControlID) : 0);
}
bool YDImagePopupCtrl::SelectItem(int32_t item) {
  return gSDK && gSDK->SelectImagePopupItem(DialogID(), fControlID, int16_t(item + 1));
}
int32_t YDImagePopupCtrl::AddItemEx(int32_t a, int32_t b, void* c) {
  return gSDK ? gSDK->InsertImagePopupItemEx(DialogID(), fControlID, a, b, c) : 0;
}
int32_t YDImagePopupCtrl::SetResourceList(void* list) {
  return gSDK ? gSDK->SetImagePopupResourceList(DialogID(), fControlID, list) : 0;
}
// Returns the caller's string for direct use; without gSDK its content stays as it was.
TXString& YDImagePopupCtrl::GetSelectedResourceName(TXString& out) const {
  if (gSDK) gSDK->GetImagePopupSelectedName(out, DialogID(), fControlID);
  return out;
}
void YDImagePopupCtrl::SelectResourceByName(const TXString& name) {
  if (!gSDK) return;
  if (!name.IsEmpty()) {
    gSDK->SetImagePopupSelectedName(DialogID(), fControlID, name);
    return;
  }
  // An empty name does not clear the selection: the current name is read and set again.
  TXString current;
  GetSelectedResourceName(current);
  gSDK->SetImagePopupSelectedName(DialogID(), fControlID, current);
}

// ---- class and layer choosers ----

int16_t YDChooserCtrl::GetSelectedIndex() const {
  // The -1 set beforehand stays as the answer for no selection when the host writes nothing or
  // gSDK is null.
  int16_t index = -1;
  if (gSDK) gSDK->GetSelectedChoiceIndex(DialogID(), fControlID, index);
  return index;
}

void YDChooserCtrl::SelectIndex(int16_t index) {
  if (gSDK) gSDK->SelectControlChoice(DialogID(), fControlID, index, true);
}

void YDChooserCtrl::AddChoice(const TXString& text) {
  if (gSDK) gSDK->AddChoiceWithImage(DialogID(), fControlID, text, TXString());
}

// On failure index is 0, which is also a valid position, so the caller has to go by the returned
// bool and not by index.
bool YDChooserCtrl::FindChoice(const TXString& text, int64_t& index) const {
  int16_t found = -1;
  if (gSDK) gSDK->GetChoiceIndexByText(DialogID(), fControlID, text, found);
  index = 0;
  if (found < 0) return false;
  index = found;
  return true;
}

int32_t YDChooserCtrl::GetChoiceCount() const { return gSDK ? gSDK->GetPopupChoiceCount(DialogID(), fControlID) : 0; }

void YDChooserCtrl::SelectedChoiceText(TXString& out) const {
  int16_t index = -1;
  if (gSDK) gSDK->GetSelectedChoiceIndex(DialogID(), fControlID, index);
  if (gSDK) gSDK->GetChoiceText(DialogID(), fControlID, index, out);
}

// Selects the choice with this text. With isKnown true the text must already be listed, otherwise
// the selection stays as it is; with isKnown false a missing text is first added to the list.
void YDChooserCtrl::SelectByName(const TXString& text, bool isKnown) {
  if (!gSDK) return;
  int16_t index = -1;
  gSDK->GetChoiceIndexByText(DialogID(), fControlID, text, index);
  if (isKnown) {
    if (index < 0) return;
  } else {
    if (index == -1) {
      gSDK->AddChoiceWithImage(DialogID(), fControlID, text, TXString());
      // The index is still -1 after the addition, so the list is searched again for the position
      // of the new choice. If it is still not found, nothing is selected.
      gSDK->GetChoiceIndexByText(DialogID(), fControlID, text, index);
    }
    if (index < 0) return;
  }
  gSDK->SelectControlChoice(DialogID(), fControlID, index, true);
}

bool YDChooseClassPopupCtrl::CreateControl(YDDialog* dialog, int16_t width) {
  if (gSDK) gSDK->CreateClassPopup(IDOf(dialog), fControlID, width);
  return SetParentDialog(dialog);
}

int16_t YDChooseClassPopupCtrl::GetSelectedIndex() const {
  int32_t index = -1;
  // This host routine writes a 32-bit index, so a local of that size is needed before narrowing;
  // -1 survives the cast.
  JD_GetSelectedChoiceIndex(CB(), DialogID(), fControlID, &index);
  return int16_t(index);
}

void YDChooseClassPopupCtrl::SelectClass(const TXString& name) {
  KDObjectHandle object = gSDK ? gSDK->GetNamedObject(name) : nullptr;
  // GetObjectType is reached only with a non-null object, which implies that gSDK is set. An
  // object of another type under the same name counts as no class, so SelectByName may add the
  // name.
  bool isClass = object && gSDK->GetObjectType(object) == kClassObjectType;
  SelectByName(name, isClass);
}

bool YDChooseLayerPopupCtrl::CreateControl(YDDialog* dialog, int16_t width, int32_t kind) {
  if (gSDK) {
    // Kinds 0, 1 and 2 each have their own host call. With another kind no host control is
    // created, but the parent dialog is still set.
    if (kind == 0) gSDK->CreateLayerPopupKind0(IDOf(dialog), fControlID, width);
    if (kind == 1) gSDK->CreateLayerPopupKind1(IDOf(dialog), fControlID, width);
    if (kind == 2) gSDK->CreateLayerPopupKind2(IDOf(dialog), fControlID, width);
  }
  return SetParentDialog(dialog);
}

// An existing layer is selected only if the list already shows it. A name that belongs to no layer
// goes to SelectByName as unknown and is added if missing.
void YDChooseLayerPopupCtrl::SelectLayer(const TXString& name) {
  KDObjectHandle layer = gSDK ? gSDK->GetLayerByName(name) : nullptr;
  if (layer && YDObjects::YDLayerObj::IsLayerObject(layer)) {
    // A sheet layer is listed by its title.
    SelectByName(YDObjects::YDLayerObj(layer).GetDisplayName(), true);
    return;
  }
  SelectByName(name, false);
}

// ---- searchable pull-down ----

bool YDSearchablePulldownCtrl::CreateControl(YDDialog* dialog, int16_t width) {
  if (gSDK) gSDK->CreateSearchablePulldown(IDOf(dialog), fControlID, width);
  return SetParentDialog(dialog);
}
int32_t YDSearchablePulldownCtrl::ClearItems() {
  return gSDK ? gSDK->ClearSearchablePulldown(DialogID(), fControlID, false) : 0;
}
int32_t YDSearchablePulldownCtrl::ClearItemsEx() {
  // Differs from ClearItems only in the last argument, true instead of false.
  return gSDK ? gSDK->ClearSearchablePulldown(DialogID(), fControlID, true) : 0;
}
// The name is what GetItemText, SetItemText and SelectItem later pass to address an item; text is
// handed over separately.
int32_t YDSearchablePulldownCtrl::AddItem(const TXString& name, const TXString& text, const TXString& extra1,
                                          const TXString& extra2) {
  return gSDK ? gSDK->AddSearchablePulldownItem(DialogID(), fControlID, name, text, extra1, extra2) : 0;
}
int32_t YDSearchablePulldownCtrl::InsertItem(const TXString& name, const TXString& text, const TXString& extra1,
                                             const TXString& extra2) {
  return gSDK ? gSDK->InsertSearchablePulldownItem(DialogID(), fControlID, name, text, extra1, extra2) : 0;
}
int32_t YDSearchablePulldownCtrl::AddItemEx(const TXString& name, const TXString& text, const TXString& extra1,
                                            const TXString& extra2, int32_t value) {
  return gSDK ? gSDK->AddSearchablePulldownItemEx(DialogID(), fControlID, name, text, extra1, extra2, value) : 0;
}
int32_t YDSearchablePulldownCtrl::AddSubItem(const TXString& name, const TXString& text, const TXString& parentKey) {
  // The parent's key travels in the place of extra1, with extra2 empty and the value 0, so a
  // sub-item needs no host call of its own.
  return AddItemEx(name, text, parentKey, TXString(), 0);
}
int32_t YDSearchablePulldownCtrl::GetItemText(const TXString& name, TXString& out) const {
  // A result of 0 can also mean that gSDK was null, in which case out has not been touched.
  return gSDK ? gSDK->GetSearchablePulldownItemText(DialogID(), fControlID, name, out) : 0;
}
int32_t YDSearchablePulldownCtrl::SetItemText(const TXString& name, const TXString& text) {
  return gSDK ? gSDK->SetSearchablePulldownItemText(DialogID(), fControlID, name, text) : 0;
}
TXString& YDSearchablePulldownCtrl::GetSelectedItem(TXString& out) const {
  if (gSDK) gSDK->GetSearchablePulldownSelection(out, DialogID(), fControlID);
  return out;
}
bool YDSearchablePulldownCtrl::SelectItem(const TXString& name) {
  return gSDK && gSDK->SelectSearchablePulldownItem(DialogID(), fControlID, name);
}

}  // namespace YDFC::YDUI
