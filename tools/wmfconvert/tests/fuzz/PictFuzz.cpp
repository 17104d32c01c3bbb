// Fuzz target of the PICT reader: a picture from memory into symbols, with
// and without the preamble search, then the symbols through the WMF writer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ConvStream.h"
#include "PictReader.h"
#include "Symbols.h"
#include "WmfWriter.h"

using namespace wmfconv;

namespace {

// The caller owns ref and frees the block named in it after releasing the stream. Empty input
// skips the lock and the copy.
ConvStream* Open(const uint8_t* data, size_t size, ConvFileRef* ref) {
  std::memset(ref, 0, sizeof *ref);
  auto* m = reinterpret_cast<ConvMemoryRef*>(ref);
  m->form = 'm';
  m->size = uint32_t(size);
  m->block = GlobalAlloc(GHND, size);
  if (size) std::memcpy(GlobalLock(m->block), data, size);
  if (size) GlobalUnlock(m->block);
  return StreamOpen(ref, "rbm");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  ConvOptions options{};
  for (int pass = 0; pass < 2; ++pass) {
    // The conversion state is global, so each pass starts from a fresh one.
    gConv = Conversion{};
    // The first pass runs without options; the second sees the flags set below.
    gConv.options = pass ? &options : nullptr;
    options.flags = kFlagKeepComments;
    ConvFileRef ref;
    ConvStream* in = Open(data, size, &ref);
    ConvSymbol* head = nullptr;
    ConvertPictToSymbols(in, &head);
    StreamRelease(in);
    // The input block goes before the symbols are written, so they must not point into it.
    GlobalFree(reinterpret_cast<ConvMemoryRef*>(&ref)->block);
    ConvFileRef outRef{};
    reinterpret_cast<ConvMemoryRef*>(&outRef)->form = 'm';
    reinterpret_cast<ConvMemoryRef*>(&outRef)->release = 1;
    ConvStream* out = StreamOpen(&outRef, "wbm");
    ConvertSymbolsToWmf(out, head);
    StreamClose(out);
    FreeSymbols(head);
  }
  // Drops the pointer to the local options before they go out of scope.
  gConv = Conversion{};
  return 0;
}
