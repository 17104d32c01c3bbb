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
