// The dialog's lifecycle and host event dispatch, layout creation, its window
// and the alerts.
#include "ydfc/ui/YDDialog.h"

#include <algorithm>
#include <cstring>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDStyleButtons.h"

namespace YDFC::YDUI {

namespace {
int32_t ReadInt(const void* data, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(data) + offset, sizeof v);
  return v;
}
void WriteInt(void* data, size_t offset, int32_t v) { std::memcpy(static_cast<uint8_t*>(data) + offset, &v, sizeof v); }
}  // namespace

YDDialog::YDDialog()
    : YDControlsContainer(0),
      fRegistry(std::make_unique<std::vector<RegisteredControl>>()),
      fSubHandlers(std::make_unique<std::vector<YDControlsContainer*>>()),
      fBindings(std::make_unique<std::vector<SDDXEntry>>()) {}

YDDialog::~YDDialog() {
  if (fRegistry) {
    for (const auto& entry : *fRegistry)
      if (entry.owned) delete entry.control;
    fRegistry.reset();
  }
  fSubHandlers.reset();
  fBindings.reset();
  fStyleButtons.clear();
  fStyleGroupButtons.clear();
  fSavedColumns.clear();
  fSavedSelections.clear();
  fRadioGroups.clear();
  fItemCodes.clear();
  fDialogEventMap.reset();
}

// ---- dispatch through the dialog's own map ----

void YDDialog::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  TEventDispatchMap<YDDialog>* map = nullptr;
  MakeEventDispatchMap<YDDialog>(fDialogEventMap, map);
  DispatchMappedEvent<YDDialog>(this, fDialogEventMap, controlID, eventArgs);
}

void YDDialog::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  TEventDispatchMap<YDDialog>* map = nullptr;
  MakeEventDispatchMap<YDDialog>(fDialogEventMap, map);
  DispatchMappedListBrowserEvent<YDDialog>(this, fDialogEventMap, controlID, eventArgs);
}

// ---- running ----

int32_t YDDialog::RunDialogLayout(const TXString& context, bool flag) {
  if (!CreateDialogLayout()) return 0;
  if (GetDialogID() == 0) return 0;
  fSetUpDone = false;
  if (!JD_CheckDialogLayout(gHostCallBack, GetDialogID())) return 0;
  if (!gSDK) return 0;
  return gSDK->RunLayoutDialog(GetDialogID(), &YDDialog::HostEventCallback, this, context, flag);
}

int32_t YDDialog::RunDialogLayout(const TXString& context) { return RunDialogLayout(context, true); }

void YDDialog::HostEventCallback(int32_t dialogID, int32_t* itemCode, void* data, void* environment) {
  auto* dialog = static_cast<YDDialog*>(environment);
  if (dialog && dialog->GetDialogID() == dialogID) dialog->HandleHostEvent(itemCode, data);
}

void YDDialog::CloseDialog(bool ok) {
  for (int32_t* code : fItemCodes)
    if (code) *code = ok ? kDialogItemOK : kDialogItemCancel;
}

void YDDialog::HandleHostEvent(int32_t* itemCode, void* data) {
  if (!fRegistry || !fSubHandlers || !fBindings || !itemCode) return;
  const int32_t code = *itemCode;
  switch (code) {
    case kDialogItemOK:
    case kDialogItemCancel: {
      bool ok = code == kDialogItemOK;
      if (ok) UpdateData(false);
      fItemCodes.push_back(itemCode);
      *itemCode = 0;
      StoreSavedControlValues();
      if (ok) {
        OnDefaultButtonEvent();
        for (YDControlsContainer* sub : *fSubHandlers) sub->OnDefaultButtonEvent();
      } else {
        OnCancelButtonEvent();
        for (YDControlsContainer* sub : *fSubHandlers) sub->OnCancelButtonEvent();
      }
      OnDialogClosed(ok);
      fItemCodes.pop_back();
      return;
    }
    case kDialogEventSetUp:
      OnSetUpEvent();
      fSetUpDone = true;
      AfterEvent();
      return;
    case kDialogEventSetDown:
      OnSetDownEvent();
      for (YDControlsContainer* sub : *fSubHandlers) sub->OnSetDownEvent();
      fSetUpDone = false;
      return;
    case kDialogEventListBrowser:
      if (data) {
        YDListBrowserEventArgs args(GetDialogID(), data);
        TControlID id = ReadInt(data, 4);
        DispatchListBrowserEvent(id, args);
        for (YDControlsContainer* sub : *fSubHandlers) sub->DispatchListBrowserEvent(id, args);
      }
      return;
    case kDialogEvent12632:
      if (data) OnHostEvent12632(ReadInt(data, 4), ReadInt(data, 8));
      return;
    case kDialogEvent12631:
      if (data) WriteInt(data, 48, OnHostEvent12631(ReadInt(data, 4), ReadInt(data, 8)) ? 1 : 0);
      return;
    case kDialogEvent12630:
      if (data) OnHostEvent12630(ReadInt(data, 4), ReadInt(data, 8));
      return;
    case kDialogEvent12629:
      if (data) WriteInt(data, 48, OnHostEvent12629(ReadInt(data, 4), ReadInt(data, 8)) ? 1 : 0);
      return;
    case kDialogEvent12626:
      if (data) OnHostEvent12626(ReadInt(data, 0), data);
      return;
    case kDialogEvent12625:
      if (data) {
        uint8_t* second;
        std::memcpy(&second, static_cast<uint8_t*>(data) + 8, sizeof second);
        OnHostEvent12625(second ? ReadInt(second, 0) : 0, second);
        if (second) static_cast<uint8_t*>(data)[16] = second[24];
      }
      return;
    default:
      break;
  }

  // A control event.
  if (!fSetUpDone) return;
  TControlID id = code >= 0 ? code : -code;
  YDDialogEventArgs args(GetDialogID(), code, data);
  MarkSelectionChanged(id, args);
  UpdateData(false);
  if (YDControl* control = FindControl(id)) OnRegisteredControlEvent(*control);
  fItemCodes.push_back(itemCode);
  for (const SSavedValueEntry& entry : fSavedSelections)
    if (entry.controlID == id) StoreSelection(entry);
  PreDispatchEvent(id, args);
  for (YDControlsContainer* sub : *fSubHandlers) sub->PreDispatchEvent(id, args);
  const int32_t now = *itemCode;
  if (now == kDialogEvent12612) {
    OnHostEvent12612();
  } else if (now == kDialogEvent12745) {
    if (data) {
      int16_t answer = OnHostEvent12745(data) ? 1 : 0;
      std::memcpy(static_cast<uint8_t*>(data) + 10, &answer, sizeof answer);
    }
  } else {
    DispatchEvent(id, args);
  }
  if (id > 2)
    for (YDControlsContainer* sub : *fSubHandlers) sub->DispatchEvent(id, args);
  fItemCodes.pop_back();
  AfterEvent();
}

void YDDialog::AfterEvent() {
  OnUpdateUI();
  if (fSubHandlers->empty()) return;
  bool valid = true;
  for (YDControlsContainer* sub : *fSubHandlers) {
    sub->OnUpdateUI();
    if (valid) valid = sub->IsDataValid();
  }
  EnableDefaultButton(valid);
}

void YDDialog::OnSetUpEvent() {
  fSavedRect = ShortRect{};
  TransferSavedGeometry(true);
  if (fSavedRect.top < fSavedRect.bottom && fSavedRect.left < fSavedRect.right) {
    SetDialogPosition(fSavedRect.left, fSavedRect.top);
    SetDialogSize(int16_t(fSavedRect.right - fSavedRect.left), int16_t(fSavedRect.bottom - fSavedRect.top));
  }
  if (!fSubHandlers) return;
  for (YDControlsContainer* sub : *fSubHandlers) sub->OnSetUpEvent();
  OnBeforeInitContent();
  OnInitializeContent();
  RestoreSelections();
  for (YDControlsContainer* sub : *fSubHandlers) sub->OnInitializeContent();
  OnDDXInitialize();
  for (YDControlsContainer* sub : *fSubHandlers) sub->OnDDXInitialize();
  UpdateData(true);
}

void YDDialog::OnSetDownEvent() {
  TransferSavedGeometry(false);
  if (gSDK) gSDK->StopDialogTimer(GetDialogID(), 0, 0);
}

void YDDialog::OnDefaultButtonEvent() {
  ApplyStyleButtonStates();
  CloseDialog(true);
}

void YDDialog::OnCancelButtonEvent() { CloseDialog(false); }

// ---- the registry and sub-handlers ----

void YDDialog::RegisterControl(YDControl* control, bool owned) {
  if (!fRegistry || !control) return;
  if (FindControl(control->GetControlID())) return;
  fRegistry->push_back(RegisteredControl{control, owned});
}

YDControl* YDDialog::FindControl(TControlID id) const {
  if (!fRegistry) return nullptr;
  for (const auto& entry : *fRegistry)
    if (entry.control->GetControlID() == id) return entry.control;
  return nullptr;
}

void YDDialog::AddSubHandler(YDControlsContainer* container) {
  if (!fSubHandlers || !container) return;
  container->SetParentDialog(this);
  RegisterControl(container, false);
  fSubHandlers->push_back(container);
}

// ---- simple virtuals ----

TXString YDDialog::GetDialogTitle() {
  TXString title;
  JD_GetItemText(gHostCallBack, GetDialogID(), GetDialogID(), title);
  return title;
}

void YDDialog::SetDialogTitle(const TXString& title) {
  JD_SetItemText(gHostCallBack, GetDialogID(), GetDialogID(), title);
}

void YDDialog::EnableDefaultButton(bool enable) {
  JD_EnableItem(gHostCallBack, GetDialogID(), kDialogItemOK, enable);
}
void YDDialog::EnableCancelButton(bool enable) {
  JD_EnableItem(gHostCallBack, GetDialogID(), kDialogItemCancel, enable);
}
void YDDialog::EnableControl(TControlID id, bool enable) { JD_EnableItem(gHostCallBack, GetDialogID(), id, enable); }
void YDDialog::ShowControl(TControlID id, bool show) { JD_ShowItem(gHostCallBack, GetDialogID(), id, show); }
void YDDialog::SetControlResourceContent(TControlID id, Yardlow::IResourceManagerContent* content) {
  if (gSDK && content) gSDK->AttachResourceContent(GetDialogID(), id, content);
}
void YDDialog::SetControlHelpText(TControlID id, const TXString& text) {
  JD_SetHelpText(gHostCallBack, GetDialogID(), id, text);
}

void YDDialog::UpdateData(bool toControls) { TransferDDXData(toControls, -1, 0); }
void YDDialog::UpdateData(bool toControls, TControlID id) { TransferDDXData(toControls, id, 0); }
void YDDialog::UpdateDataExcept(bool toControls, TControlID id) { TransferDDXData(toControls, id, 1); }

// ---- layout ----

bool YDDialog::CreateLayout(const TXString& title, const TXString& okText, const TXString& cancelText, bool flag,
                            bool resizeWidth, bool resizeHeight) {
  if (resizeWidth || resizeHeight)
    fControlID = JD_CreateResizableLayout(gHostCallBack, title, flag, okText, cancelText, resizeWidth, resizeHeight);
  else
    fControlID = JD_CreateLayoutDialog(gHostCallBack, title, flag, okText, cancelText);
  return JD_CheckDialogLayout(gHostCallBack, fControlID);
}

bool YDDialog::CreateLayoutFromStrings(int16_t stringList, int16_t titleIndex, int16_t okIndex, int16_t cancelIndex,
                                       bool flag, bool resizeWidth, bool resizeHeight) {
  TXIndexedResourceString title(stringList, titleIndex, 0);
  TXIndexedResourceString ok(stringList, okIndex, 0);
  TXIndexedResourceString cancel(stringList, cancelIndex, 0);
  return CreateLayout(title.GetText(), ok.GetText(), cancel.GetText(), flag, resizeWidth, resizeHeight);
}

bool YDDialog::CreateDialogLayoutFromRsrc(int16_t resourceID) {
  fControlID = JD_CreateLayoutFromResource(gHostCallBack, resourceID);
  return JD_CheckDialogLayout(gHostCallBack, fControlID);
}

bool YDDialog::CreateDialogLayoutFromRsrc(int16_t resourceID, char* buffer) {
  if (gSDK) gSDK->HostRequest(kDialogLayoutRequest, buffer, nullptr);
  return CreateDialogLayoutFromRsrc(resourceID);
}

bool YDDialog::CreateDialogLayoutFromYDR(const char* layoutPath) {
  fControlID = gSDK ? gSDK->CreateLayoutDialogFromResource(layoutPath) : 0;
  return JD_CheckDialogLayout(gHostCallBack, fControlID);
}

void YDDialog::AddFirstLayoutControl(YDControl& control) {
  JD_SetFirstLayoutItem(gHostCallBack, GetDialogID(), control.GetControlID());
  RegisterControl(&control, false);
}

void YDDialog::AddBelowControl(YDControl& reference, YDControl& control, int16_t indent, int16_t spacing) {
  JD_SetBelowItem(gHostCallBack, GetDialogID(), reference.GetControlID(), control.GetControlID(), indent, spacing);
  RegisterControl(&control, false);
}

void YDDialog::AddRightControl(YDControl& reference, YDControl& control, int16_t indent, int16_t spacing) {
  JD_SetRightItem(gHostCallBack, GetDialogID(), reference.GetControlID(), control.GetControlID(), indent, spacing);
  RegisterControl(&control, false);
}

// ---- the window ----

ShortRect YDDialog::GetDialogRect() {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  ShortRect r;
  if (JD_GetLayoutDialogPosition(gHostCallBack, GetDialogID(), &left, &top, &right, &bottom)) {
    r.top = top;
    r.left = left;
    r.bottom = bottom;
    r.right = right;
  }
  return r;
}

SDialogPosition YDDialog::GetDialogPosition() {
  ShortRect r = GetDialogRect();
  return SDialogPosition{r.top, r.left};
}

bool YDDialog::SetDialogPosition(int16_t left, int16_t top) {
  return JD_SetLayoutDialogPosition(gHostCallBack, GetDialogID(), left, top);
}

void YDDialog::GetDialogSize(int16_t& width, int16_t& height) {
  JD_GetLayoutDialogSize(gHostCallBack, GetDialogID(), &width, &height);
}

void YDDialog::SetDialogSize(int16_t width, int16_t height) {
  JD_SetLayoutDialogSize(gHostCallBack, GetDialogID(), width, height);
}

// ---- help texts and further requests ----

void YDDialog::SetDefaultButtonHelpText(const TXString& text) {
  JD_SetHelpText(gHostCallBack, GetDialogID(), kDialogItemOK, text);
}
void YDDialog::SetCancelButtonHelpText(const TXString& text) {
  JD_SetHelpText(gHostCallBack, GetDialogID(), kDialogItemCancel, text);
}
void YDDialog::SetDefaultButtonHelpText(int16_t stringList, int16_t index) {
  TXIndexedResourceString text(stringList, index, 0);
  SetDefaultButtonHelpText(text.GetText());
}
void YDDialog::SetCancelButtonHelpText(int16_t stringList, int16_t index) {
  TXIndexedResourceString text(stringList, index, 0);
  SetCancelButtonHelpText(text.GetText());
}

void YDDialog::SetContextText(const TXString& text) {
  int32_t in[2] = {GetDialogID(), 0};
  if (gSDK) gSDK->HostRequest(521, in, const_cast<TXString*>(&text));
}

int32_t YDDialog::StartTimer(int32_t interval) {
  return gSDK ? gSDK->StartDialogTimer(GetDialogID(), interval, this) : 0;
}

int32_t YDDialog::StopTimer(int32_t a, int32_t b) { return gSDK ? gSDK->StopDialogTimer(GetDialogID(), a, b) : 0; }

void YDDialog::SetHostDialogFlag(bool value) {
  int32_t in[2] = {GetDialogID(), 0};
  if (gSDK) gSDK->HostRequest(4014, in, &value);
}

// ---- alerts ----

void YDDialog::AlertInform(const TXString& text, const TXString& advice, bool minor) {
  TXString empty;
  JD_AlertInform(gHostCallBack, text, advice, minor, empty, empty, empty);
}

int32_t YDDialog::AlertQuestion(const TXString& question, const TXString& advice, int32_t defaultType,
                                const TXString& t1, const TXString& t2, const TXString& t3, const TXString& t4) {
  int16_t kind = 0;
  switch (defaultType) {
    case 1:
      kind = 1;
      break;
    case 3:
      kind = 2;
      break;
    case 4:
      kind = 3;
      break;
    default:
      kind = 0;
  }
  TXString empty;
  int16_t answer = JD_AlertQuestion(gHostCallBack, question, advice, kind, t1, t2, t3, t4, empty, empty, empty);
  switch (answer) {
    case 0:
      return 2;
    case 1:
      return 1;
    case 2:
      return 3;
    case 3:
      return 4;
    default:
      return 0;
  }
}

// Routine 995 in the form its row in the host routine table gives it, two
// untyped pointers (the table owns the routines), under the name the
// georeferencing dialogs call it by; the two texts are what it is handed.
void YDDialog::AlertNotice(const TXString& text, const TXString& advice) {
  JD_AlertMessage(gHostCallBack, const_cast<TXString*>(&text), const_cast<TXString*>(&advice));
}

void YDDialog::AlertError(const TXString& text, const TXString& advice) {
  if (gSDK) gSDK->ShowErrorAlert(text, advice);
}

int32_t YDDialog::AlertInformEx(const TXString& text, const TXString& advice, int32_t a, int32_t b, int32_t c) {
  return gSDK ? gSDK->AlertInformEx(text, advice, a, b, c) : 0;
}

int32_t YDDialog::AlertQuestionEx(const TXString& text, const TXString& advice, int32_t a, int32_t b, int32_t c,
                                  bool flag) {
  TXString empty;
  return gSDK ? gSDK->AlertQuestionEx(text, advice, a, b, c, flag, empty, empty, empty) : 0;
}

}  // namespace YDFC::YDUI
