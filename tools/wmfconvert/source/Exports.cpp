// The exported functions of the converter. Conversion state is library-wide
// and the library takes no lock: its callers run one conversion at a time.
#include <cstring>

#include "ConvStream.h"
#include "PictReader.h"
#include "PictWriter.h"
#include "Symbols.h"
#include "WmfReader.h"
#include "WmfWriter.h"

#define WMFCONVERT_EXPORT extern "C" __attribute__((visibility("default")))

using namespace wmfconv;

namespace {

enum class Form { File, Memory, Attached, Bad };

Form Classify(const ConvFileRef* ref) {
  if (!ref) return Form::Bad;
  if (ref->bytes[0] != 0) {
    // A file name must fit the 80-byte name buffer whole.
    return strnlen(reinterpret_cast<const char*>(ref->bytes), kNameBuffer) < kNameBuffer ? Form::File : Form::Bad;
  }
  if (ref->bytes[1] == 'm') return Form::Memory;
  if (ref->bytes[1] == 'p') return Form::Attached;
  return Form::Bad;
}

const char* Mode(Form f, const char* fileMode, const char* memoryMode, const char* attachedMode) {
  return f == Form::Memory ? memoryMode : f == Form::Attached ? attachedMode : fileMode;
}

void ParseSwitches(ConvOptions* o, bool load) {
  if (!o) return;
  const char* p = o->switches;
  const char* end = o->switches + sizeof o->switches;
  while (p < end && *p == ' ') ++p;
  for (; p < end && *p; ++p) {
    if ((*p != '-' && *p != '/') || p + 1 >= end) continue;
    char c = char(p[1] | 0x20);
    ++p;
    if (c == 'p') o->flags |= kFlagP;
    else if (c == 'w') o->flags |= load ? kFlagNoPlaceable : kFlagP;
    else if (c == 'v' && o->progressStart == 0 && o->progressEnd == 0) o->progressEnd = 100;
  }
}

// Both directions: read the source into a list with the first half of the
// progress range, write it with the second.
template <class Read, class Write>
int16_t Convert(const ConvFileRef* src, const ConvFileRef* dst, ConvOptions* options, bool load, Read read,
                Write write) {
  gConv = Conversion{};
  gConv.options = options;
  // The options are the caller's for this one call: whatever way the call
  // ends, the library keeps no pointer to them.
  struct ForgetOptions {
    ~ForgetOptions() { gConv.options = nullptr; }
  } forget;
  Form sf = Classify(src), df = Classify(dst);
  if (sf == Form::Bad) return kBadSource;
  if (df == Form::Bad) return kBadDestination;
  ParseSwitches(options, load);
  ConvStream* in = StreamOpen(src, Mode(sf, "rb", "rbm", "rbp"));
  if (!in) return kBadSource;
  uint16_t end = 0;
  if (options && options->progress) {
    end = options->progressEnd;
    options->progressEnd = uint16_t(options->progressStart + (options->progressEnd - options->progressStart) / 2);
  }
  ConvSymbol* list = nullptr;
  int16_t status = read(in, &list);
  ConvStream* out = nullptr;
  if (StreamClose(in) != 0 && status == 0) status = kCloseFailed;
  if (status == 0) {
    out = StreamOpen(dst, Mode(df, load ? "wb+" : "wb", "wbm", "wbp"));
    if (!out) status = kBadDestination;
  }
  if (options && options->progress) {
    options->progressStart = options->progressEnd;
    options->progressEnd = end;
  }
  if (status == 0) status = write(out, list);
  FreeSymbols(list);
  gConv.head = gConv.tail = nullptr;
  if (out && StreamClose(out) != 0 && status == 0) status = kCloseFailed;
  if (status == 0 && options && options->progress) options->progress(int16_t(options->progressEnd));
  return status;
}

}  // namespace

WMFCONVERT_EXPORT int16_t KOVIsMyFile(const char* name) {
  if (!name || !*name || strnlen(name, kNameBuffer) >= kNameBuffer) return 0;
  // A file reference is the name's text itself.
  ConvStream* s = StreamOpen(reinterpret_cast<const ConvFileRef*>(name), "rb");
  if (!s) return 0;
  uint8_t head[1024];
  long n = StreamRead(head, 1, sizeof head, s);
  StreamClose(s);
  if (n < 20) return 0;
  ConvOptions o{};
  return IsPictHeader(head, size_t(n), &o) ? 1 : 0;
}

WMFCONVERT_EXPORT int16_t KOVLoadPICT(const ConvFileRef* src, const ConvFileRef* dst, ConvOptions* options) {
  return Convert(src, dst, options, true,
                 [&](ConvStream* in, ConvSymbol** list) -> int16_t {
                   uint8_t head[1024];
                   long n = StreamRead(head, 1, sizeof head, in);
                   uint32_t saved = options ? options->flags : 0;
                   if (n <= 0 || !IsPictHeader(head, size_t(n), options)) {
                     if (options) options->flags = saved;
                     return kNotPict;
                   }
                   StreamSeek(in, 0, 0);
                   int16_t st = ConvertPictToSymbols(in, list);
                   return st ? kShortData : 0;
                 },
                 [&](ConvStream* out, ConvSymbol* list) -> int16_t { return ConvertSymbolsToWmf(out, list); });
}

WMFCONVERT_EXPORT int16_t KOVImportFilter(const ConvFileRef* src, const ConvFileRef* dst, ConvOptions* options) {
  return KOVLoadPICT(src, dst, options);
}

WMFCONVERT_EXPORT int16_t KOVSavePICT(const ConvFileRef* src, const ConvFileRef* dst, ConvOptions* options) {
  if (!src) return kBadSource;
  if (!dst) return kBadDestination;
  ResetPictWriterState();
  return Convert(src, dst, options, false,
                 [&](ConvStream* in, ConvSymbol** list) -> int16_t { return ConvertWmfToSymbols(in, list); },
                 [&](ConvStream* out, ConvSymbol* list) -> int16_t { return WritePict(out, list); });
}

WMFCONVERT_EXPORT int16_t KOVExportFilter(const ConvFileRef* src, const ConvFileRef* dst, ConvOptions* options) {
  return KOVSavePICT(src, dst, options);
}

WMFCONVERT_EXPORT int16_t pict2symMem(ConvFileRef* ref, ConvSymbol** head, ImageDecoder* decoder) {
  if (head) *head = nullptr;
  if (!ref || !head || ref->bytes[0] != 0 || ref->bytes[1] != 'm') return kBadSource;
  gConv = Conversion{};
  ConvStream* in = StreamOpen(ref, "rbm");
  if (!in) return kBadSource;
  gConv.decoder = decoder ? *decoder : nullptr;
  ConvSymbol* list = nullptr;
  int16_t st = ConvertPictToSymbols(in, &list);
  *head = list;
  gConv = Conversion{};
  // The source stays open for the caller, who made the block and holds its
  // handle: only the stream record goes. The block stays locked, and the
  // reference's field is not written back (it stays as the open left it).
  StreamRelease(in, false);
  return st;
}

WMFCONVERT_EXPORT int16_t symNext(const ConvSymbol* s, ConvSymbol** out) {
  if (out) *out = s ? s->next : nullptr;
  return 0;
}

WMFCONVERT_EXPORT int16_t symPrev(const ConvSymbol* s, ConvSymbol** out) {
  if (out) *out = s ? s->child : nullptr;
  return 0;
}

WMFCONVERT_EXPORT void FreeSymbolList(ConvSymbol* s) {
  FreeSymbols(s);
}
