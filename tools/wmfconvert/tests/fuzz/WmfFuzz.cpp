// Fuzz target of the WMF reader: a metafile from memory into symbols, then the
// symbols through the PICT writer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ConvStream.h"
#include "PictWriter.h"
#include "Symbols.h"
#include "WmfReader.h"

using namespace wmfconv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  // Inputs share one process, so global state left by an earlier one must not affect this one.
  gConv = Conversion{};
  ConvFileRef ref{};
  auto* m = reinterpret_cast<ConvMemoryRef*>(&ref);
  m->form = 'm';
  m->size = uint32_t(size);
  m->block = GlobalAlloc(GHND, size);
  if (size) std::memcpy(GlobalLock(m->block), data, size);
  if (size) GlobalUnlock(m->block);
  ConvStream* in = StreamOpen(&ref, "rbm");
  ConvSymbol* head = nullptr;
  // The result is not looked at: whatever list the reader leaves in head goes on to the writer.
  ConvertWmfToSymbols(in, &head);
  StreamRelease(in);
  GlobalFree(m->block);
  ConvFileRef outRef{};
  reinterpret_cast<ConvMemoryRef*>(&outRef)->form = 'm';
  reinterpret_cast<ConvMemoryRef*>(&outRef)->release = 1;
  ConvStream* out = StreamOpen(&outRef, "wbm");
  // The PICT writer has state of its own outside gConv, so it is reset separately before writing.
  ResetPictWriterState();
  WritePict(out, head);
  StreamClose(out);
  // The writer reads this list, so it is freed last.
  FreeSymbols(head);
  gConv = Conversion{};
  return 0;
}
