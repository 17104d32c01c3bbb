// Layout resources of the plug-in, built into dialogs by the host.
#include "HostDialogs.h"

#include <cstdio>

#include "ISDK.h"
#include "ModuleLink.h"

int32_t JD_CreateLayoutFromResource(CallBackBlock*, int16_t layout) {
  const char* folder = GetPluginResourceFolder();
  if (!gSDK || !folder) return 0;
  gSDK->HostRequest(kResourceFolderRequest, const_cast<char*>(folder), nullptr);
  char path[128];
  int length = std::snprintf(path, sizeof path, "%s/DialogLayout/%d *", folder, int(layout));
  if (length < 0 || size_t(length) >= sizeof path) return 0;
  return gSDK->CreateLayoutDialogFromResource(path);
}
