#include "ydfc/ui/YDComplexDialog.h"

#include <cstdlib>
#include <cstring>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "Win32Window.h"

namespace YDFC::YDUI {

YDComplexDialog::YDComplexDialog() : fValidators(new std::map<int32_t, IDDXValidator*>) {}

YDComplexDialog::~YDComplexDialog() {
  HideValidationTip();
  for (auto& entry : *fValidators) delete entry.second;
  delete fValidators;
}

bool YDComplexDialog::AddValidator(int32_t controlID, IDDXValidator* validator) {
  return fValidators->emplace(controlID, validator).second;
}

bool YDComplexDialog::Passes(int32_t controlID, IDDXValidator* validator) const {
  if (!validator) return true;
  TXString text;
  // Only bindings that hold text (numbers, texts, passwords, searches and
  // text values) are checked; any other control passes.
  if (!GetDDXValueAsText(controlID, text)) return true;
  return validator->Validate(text);
}

bool YDComplexDialog::ValidateControl(int32_t controlID) {
  if (controlID != 0) {
    auto it = fValidators->find(controlID);
    if (it == fValidators->end() || Passes(it->first, it->second)) return true;
    ShowValidationTip(it->first, it->second);
    return false;
  }
  for (auto& [id, validator] : *fValidators) {
    if (Passes(id, validator)) continue;
    ShowValidationTip(id, validator);
    JD_SelectEditText(gHostCallBack, GetDialogID(), id);
    return false;
  }
  return true;
}

void YDComplexDialog::OnDefaultButtonEvent() {
  for (auto& [id, validator] : *fValidators) {
    if (Passes(id, validator)) continue;
    // The dialog stays open with the field's text selected.
    ShowValidationTip(id, validator);
    JD_SelectEditText(gHostCallBack, GetDialogID(), id);
    return;
  }
  YDDialog::OnDefaultButtonEvent();
}

void YDComplexDialog::PreDispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  HideValidationTip();
  YDDialog::PreDispatchEvent(controlID, eventArgs);
  ValidateControl(controlID);
}

void YDComplexDialog::RebindDDX() {
  ClearDDX();
  OnDDXInitialize();
}

intptr_t YDComplexDialog::ShowValidationTip(int32_t controlID, IDDXValidator* validator) {
  HWND control = GetDlgItem(static_cast<HWND>(JD_GetFrontWindow(gHostCallBack)), controlID);
  if (!fToolInfo) {
    fToolInfo = static_cast<TOOLINFOW*>(std::malloc(sizeof(TOOLINFOW)));
    if (!fToolInfo) return 0;
    fBalloonWindow = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr,
                                     nullptr, nullptr);
    std::free(fBalloonText);
    fBalloonText = nullptr;
    const std::u16string message = validator ? validator->GetMessage().GetStdWString() : std::u16string();
    fBalloonText = static_cast<char16_t*>(std::malloc((message.size() + 1) * sizeof(char16_t)));
    if (fBalloonText) std::memcpy(fBalloonText, message.c_str(), (message.size() + 1) * sizeof(char16_t));
    std::memset(static_cast<void*>(fToolInfo), 0, sizeof(TOOLINFOW));
    fToolInfo->cbSize = sizeof(TOOLINFOW);
    fToolInfo->uFlags = TTF_IDISHWND | TTF_SUBCLASS | TTF_TRACK | TTF_TRANSPARENT;
    fToolInfo->hwnd = control;
    fToolInfo->uId = reinterpret_cast<UINT_PTR>(control);
    fToolInfo->lpszText = fBalloonText;
    SendMessageW(fBalloonWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(fToolInfo));
  }
  const UINT doubleClick = GetDoubleClickTime();
  SendMessageW(fBalloonWindow, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(WORD(doubleClick), 0));
  SendMessageW(fBalloonWindow, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(WORD(doubleClick * 10), 0));
  SendMessageW(fBalloonWindow, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(WORD(doubleClick / 5), 0));
  SendMessageW(fBalloonWindow, TTM_SETMAXTIPWIDTH, 0, 500);
  const std::u16string title = validator ? validator->GetTitle().GetStdWString() : std::u16string();
  SendMessageW(fBalloonWindow, TTM_SETTITLEW, TTI_ERROR, reinterpret_cast<LPARAM>(title.c_str()));
  RECT client;
  GetClientRect(control, &client);
  POINT corner;
  corner.x = client.left;
  corner.y = client.bottom;
  ClientToScreen(control, &corner);
  SendMessageW(fBalloonWindow, TTM_TRACKPOSITION, 0, MAKELPARAM(corner.x, corner.y));
  return SendMessageW(fBalloonWindow, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(fToolInfo));
}

void YDComplexDialog::HideValidationTip() {
  if (fBalloonText) {
    std::free(fBalloonText);
    fBalloonText = nullptr;
  }
  if (fBalloonWindow) {
    DestroyWindow(fBalloonWindow);
    fBalloonWindow = nullptr;
  }
  if (fToolInfo) {
    std::free(fToolInfo);
    fToolInfo = nullptr;
  }
}

}  // namespace YDFC::YDUI
