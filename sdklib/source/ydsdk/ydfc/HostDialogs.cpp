// Layout resources of the plug-in, built into dialogs by the host.
#include "HostDialogs.h"

#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"

int32_t JD_CreateLayoutFromResource(CallBackBlock*, int16_t layout) {
  TXString path = DialogLayoutPath(layout);
  // The host takes the path in a buffer of 128 bytes.
  const char* bytes = path.GetCharPtr();
  if (!bytes || std::strlen(bytes) >= 128) return 0;
  // Outside an entry call there is no wide interface to build the dialog:
  // no dialog (0) rather than a call through null.
  if (!gSDK) return 0;
  return gSDK->CreateLayoutDialogFromResource(bytes);
}

int32_t JD_GetFocusItem(CallBackBlock* block, int32_t dialog) {
  if (!block || !gSDK) return -1;
  return gSDK->GetFocusedControl(dialog);
}

bool JD_FocusItem(CallBackBlock* block, int32_t dialog, int32_t item) {
  if (!block || !gSDK) return false;
  return gSDK->SetControlFocus(dialog, item) != 0;
}

void JD_DropItemFocus(CallBackBlock* block, int32_t dialog, int32_t item) {
  if (block && gSDK) gSDK->DropControlFocus(dialog, item);
}

void JD_GetNextSelectedChoiceIndex(CallBackBlock* block, int32_t dialog, int32_t item, int16_t start, int16_t* index) {
  if (!block || !gSDK || !index) return;
  gSDK->GetNextSelectedChoice(dialog, item, start, *index);
}

void JD_UpdateListBrowser(int32_t dialog, int32_t control) {
  if (gSDK) gSDK->UpdateListBrowser(dialog, control);
}

bool JD_DeleteChoiceRange(CallBackBlock* block, int32_t dialog, int32_t item, int32_t from, int32_t to) {
  return block && gSDK && gSDK->DeleteChoiceRange(dialog, item, from, to);
}
