// The diagnostic output and the folder of the developer files.
#include "kx/kxdebug.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace {
kx_debug_sink gSink = nullptr;
void* gSinkContext = nullptr;
}  // namespace

void kx_debug_output(const TXString& text) {
  if (gSink) gSink(text, gSinkContext);
}

void kx_debug_trace(const TXString& text) { kx_debug_output(text); }

void kx_set_debug_sink(kx_debug_sink sink, void* context) {
  // A null sink switches the output off and drops the context with it, so no pointer to a former
  // owner stays behind.
  gSink = sink;
  gSinkContext = sink ? context : nullptr;
}

void kx_debug_folder(TXString& out) { out = "c:\\kx_scripts_temp"; }

void kx_debug_file(const TXString& fileName, TXString& out) {
  kx_debug_folder(out);
  // The separator goes in only when it is missing, so "a.txt" becomes c:\kx_scripts_temp\a.txt.
  if (out.GetLast() != u'\\') out += u'\\';
  out += fileName;
}
