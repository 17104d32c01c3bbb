// The diagnostic output and the folder of the developer files.
#include "kx/kxdebug.h"

#include "ISDK.h"
#include "ModuleLink.h"

void kx_debug_output(const TXString&) {}

void kx_debug_folder(TXString& out) {
  out.Clear();
  if (gSDK) gSDK->GetSavedSetting(TXString("KXDiagnostics"), TXString("DebugFolder"), out);
  if (out.IsEmpty()) out = "c:\\kx_scripts_temp";
}

void kx_debug_file(const TXString& fileName, TXString& out) {
  kx_debug_folder(out);
  if (out.GetLast() != u'\\') out += u'\\';
  out += fileName;
}
