// Calls the converter's exports by name, as its callers do: converts files
// both ways, writes test metafiles with libuemf and checks every record of a
// metafile with libuemf's record readers. Built beside the tests, not shipped.
//
//   wmfconvert_driver pict2wmf <in.pict> <out.wmf>
//   wmfconvert_driver wmf2pict <in.wmf> <out.pict>
//   wmfconvert_driver genwmf <out.wmf> [--no-text]
//   wmfconvert_driver genimages <out.wmf> [--rle]
//   wmfconvert_driver check <in.wmf>
//   wmfconvert_driver symbols <in.pict>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ConvTypes.h"
#include "Win32GlobalMemory.h"

extern "C" {
#include <uwmf.h>
}

using namespace wmfconv;

namespace {

using Convert = int16_t (*)(const ConvFileRef*, const ConvFileRef*, ConvOptions*);
using ToSymbols = int16_t (*)(ConvFileRef*, ConvSymbol**, ImageDecoder*);
using FreeList = void (*)(ConvSymbol*);

// The static local loads the library on the first call and keeps the handle for the life of the
// process, a null one included, so a failed load is not tried again.
void* Library() {
  static void* h = dlopen(WMFCONVERT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!h) std::fprintf(stderr, "cannot load %s: %s\n", WMFCONVERT_LIBRARY, dlerror());
  return h;
}

// Gives null both when the library did not load and when it lacks the name, so callers test one
// pointer. The cast is unchecked: F has to match the export's real signature.
template <class F>
F Fn(const char* name) {
  return Library() ? reinterpret_cast<F>(dlsym(Library(), name)) : nullptr;
}

// A path that cannot be opened yields an empty vector, the same as an empty file.
std::vector<char> ReadAll(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(f)), {});
}

// Destinations are opened, not created: make the file first.
bool Touch(const char* path) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  return bool(f);
}

// Returns 2 when the export or the output file is unavailable, 1 when the converter reports a
// non-zero status and 0 on success. The export is looked up before Touch, so a missing one leaves
// an existing output file untruncated.
int Run(const char* exportName, const char* in, const char* out) {
  auto fn = Fn<Convert>(exportName);
  if (!fn || !Touch(out)) return 2;
  ConvOptions o{};
  o.progress = [](int16_t) -> int16_t { return 0; };
  o.progressEnd = 100;
  // The path itself is passed where a file reference is expected. Symbols uses the same parameter
  // type for a memory reference, marked by its form field.
  int16_t st = fn(reinterpret_cast<const ConvFileRef*>(in), reinterpret_cast<const ConvFileRef*>(out), &o);
  std::printf("%s %s -> %s: status %d\n", exportName, in, out, st);
  return st == 0 ? 0 : 1;
}

// Lists the symbols of a picture held in memory instead of going through a path, so this covers
// the converter's memory input.
int Symbols(const char* in) {
  auto toSymbols = Fn<ToSymbols>("pict2symMem");
  auto freeList = Fn<FreeList>("FreeSymbolList");
  if (!toSymbols || !freeList) return 2;
  std::vector<char> data = ReadAll(in);
  // A PICT file may begin with a 512-byte header that is not part of the picture. After it come a
  // 2-byte size and an 8-byte frame, so the version opcode 00 11 sits at 512 + 10 = 522. The size
  // test comes first so that both bytes exist. Without a match the data is passed from its first
  // byte.
  size_t skip = data.size() > 512 + 12 && data[522] == 0 && data[523] == 0x11 ? 512 : 0;
  ConvFileRef ref{};
  // The memory form is laid over the storage of the file reference, so fields set through m are
  // what toSymbols receives in ref.
  auto* m = reinterpret_cast<ConvMemoryRef*>(&ref);
  m->form = 'm';
  m->size = uint32_t(data.size() - skip);
  // GHND makes a movable, zeroed block, so its handle has to be locked to get an address.
  m->block = GlobalAlloc(GHND, m->size);
  std::memcpy(GlobalLock(m->block), data.data() + skip, m->size);
  GlobalUnlock(m->block);
  HGLOBAL block = m->block;  // the converter does not write it back
  ConvSymbol* head = nullptr;
  int16_t st = toSymbols(&ref, &head, nullptr);
  int n = 0;
  for (ConvSymbol* s = head; s; s = s->next, ++n)
    std::printf("%3d kind %2d box %d %d %d %d\n", n, s->kind, s->left, s->top, s->right, s->bottom);
  // The list goes back through the library's own export, because the library allocated it. The
  // walk above has to be finished by then, which is why n is counted there.
  freeList(head);
  GlobalFree(block);
  std::printf("status %d, %d symbols\n", st, n);
  return st == 0 ? 0 : 1;
}

// Set by Append and never cleared. Generating carries on after a failed record, and the flag turns
// the final exit code into 1.
bool gFailed = false;
// The default argument is evaluated at the call site, so the message names the line of the failing
// Append call and not a line in here.
void Append(WMFTRACK* wt, char* rec, int line = __builtin_LINE()) {
  if (!rec) {
    std::fprintf(stderr, "record of line %d could not be made\n", line);
    gFailed = true;
    return;
  }
  // The last argument makes libuemf free the record once it is copied into the track, so a record
  // must come from the heap and must not be used afterwards.
  wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, 1);
}

// A metafile with polygons, text, a pattern brush and a run-length DIB.
int Generate(const char* out, bool text) {
  // The order of the calls matters: the header precedes all records, an object is created before
  // it is selected, and the end record comes last.
  WMFTRACK* wt = nullptr;
  WMFHANDLES* wht = nullptr;
  if (wmf_start(out, 1 << 20, 1 << 16, &wt) || wmf_htable_create(128, 128, &wht)) return 2;
  U_PAIRF* size = U_PAIRF_set(4.0f, 3.0f);  // inches
  // The header is not an ordinary record and has its own append call. 4 x 3 inches at 100 units
  // per inch gives 400 x 300, the window extent set below; change them together.
  wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(size, 100)), wt, 1);
  std::free(size);
  Append(wt, U_WMRSETWINDOWORG_set(point16_set(0, 0)));
  Append(wt, U_WMRSETWINDOWEXT_set(point16_set(400, 300)));
  Append(wt, U_WMRSETBKMODE_set(U_TRANSPARENT));
  uint32_t pen = 0, brush = 0, pattern = 0, font = 0;
  // The call takes a slot in the handle table and stores its number in pen, which the selection on
  // the next line needs.
  Append(wt, wcreatepenindirect_set(&pen, wht, U_PEN_set(U_PS_SOLID, 3, colorref3_set(0, 0, 128))));
  Append(wt, wselectobject_set(pen, wht));
  Append(wt, wcreatebrushindirect_set(&brush, wht, U_WLOGBRUSH_set(U_BS_SOLID, colorref3_set(200, 40, 40), 0)));
  Append(wt, wselectobject_set(brush, wht));
  U_POINT16 tri[3] = {point16_set(20, 20), point16_set(180, 40), point16_set(60, 140)};
  Append(wt, U_WMRPOLYGON_set(3, tri));
  Append(wt, U_WMRRECTANGLE_set(U_RECT16_set(point16_set(220, 20), point16_set(380, 120))));
  // An 8 x 8 pattern brush of one bit per pixel.
  U_RGBQUAD colours[2] = {rgbquad_set(0, 0, 0, 0), rgbquad_set(255, 255, 255, 0)};
  // Rows of a DIB are padded to four bytes: 8 pixels of one bit fill 1 byte, stored as 4, and 8
  // rows make the 32 bytes given here and in the brush record.
  U_BITMAPINFOHEADER pbh = bitmapinfoheader_set(8, 8, 1, 1, U_BI_RGB, 32, 0, 0, 2, 0);
  U_BITMAPINFO* pbi = bitmapinfo_set(pbh, colours);
  uint8_t bits[32];
  for (int r = 0; r < 8; ++r) {
    // 0x55 is 01010101 and 0xAA is 10101010, so alternate rows are shifted by one pixel and form a
    // checkerboard.
    bits[r * 4] = (r % 2) ? 0xAA : 0x55;
    bits[r * 4 + 1] = bits[r * 4 + 2] = bits[r * 4 + 3] = 0;
  }
  // The pattern brush call takes no handle table, so its slot is reserved by hand. This has to
  // happen at the same point in the sequence as the record, or later handles would name the wrong
  // objects. Pen and brush hold 1 and 2, the pattern gets 3, and slot 2 is written.
  wmf_htable_insert(&pattern, wht);
  Append(wt, U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERN, U_DIB_RGB_COLORS, pbi, 32,
                                            reinterpret_cast<const char*>(bits), nullptr));
  // libuemf numbers its handles from 1; the record names the slot.
  Append(wt, U_WMRSELECTOBJECT_set(uint16_t(pattern - 1)));
  U_POINT16 quad[4] = {point16_set(220, 160), point16_set(380, 160), point16_set(380, 280), point16_set(220, 280)};
  Append(wt, U_WMRPOLYGON_set(4, quad));
  std::free(pbi);
  // Text.
  if (text) {
  // A negative height asks for a character height of 28 units and not a cell height.
  U_FONT* f = U_FONT_set(-28, 0, 0, 0, U_FW_BOLD, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                         U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_SWISS,
                         const_cast<char*>("Arial"));
  Append(wt, wcreatefontindirect_set(&font, wht, f));
  std::free(f);
  Append(wt, wselectobject_set(font, wht));
  Append(wt, U_WMRSETTEXTCOLOR_set(colorref3_set(0, 90, 0)));
  Append(wt, U_WMRTEXTOUT_set(point16_set(20, 170), const_cast<char*>("Converted")));
  }
  // A run-length 8-bit image, 16 x 8: four bands of colour.
  U_RGBQUAD pal[4] = {rgbquad_set(255, 0, 0, 0), rgbquad_set(0, 160, 0, 0), rgbquad_set(0, 0, 255, 0),
                      rgbquad_set(255, 255, 0, 0)};
  std::vector<uint8_t> rle;
  for (int y = 0; y < 8; ++y) {
    // Each pair is a run length and a palette index. Row 5 has 5 / 2 = 2, giving 8 pixels of index
    // 2 and 8 of index 1. The pair 0, 0 ends the row.
    rle.insert(rle.end(), {8, uint8_t(y / 2), 8, uint8_t(3 - y / 2)});
    rle.insert(rle.end(), {0, 0});
  }
  // The pair 0, 1 ends the bitmap. With 8 rows of 6 bytes the stream is 50 bytes long, and that
  // length is passed as the image size because it does not follow from the dimensions.
  rle.insert(rle.end(), {0, 1});
  U_BITMAPINFOHEADER ibh = bitmapinfoheader_set(16, 8, 1, 8, U_BI_RLE8, uint32_t(rle.size()), 0, 0, 4, 0);
  U_BITMAPINFO* ibi = bitmapinfo_set(ibh, pal);
  // The 16 x 8 source is stretched to 160 x 80, so each pixel covers 10 x 10 units.
  Append(wt, U_WMRSTRETCHDIB_set(point16_set(20, 200), point16_set(160, 80), point16_set(0, 0), point16_set(16, 8),
                                 U_DIB_RGB_COLORS, U_SRCCOPY, ibi, uint32_t(rle.size()),
                                 reinterpret_cast<const char*>(rle.data())));
  std::free(ibi);
  Append(wt, U_WMREOF_set());
  // Finishing completes the metafile and writes it out, so it has to precede wmf_free. Its result
  // decides the exit code together with gFailed.
  int rc = wmf_finish(wt);
  wmf_free(&wt);
  wmf_htable_free(&wht);
  std::printf("generated %s%s\n", out, gFailed ? " (a record could not be made)" : "");
  return rc == 0 && !gFailed ? 0 : 1;
}

// A metafile of device-independent bitmaps blitted at their own size: a
// 24-bit one and an 8-bit one (run-length coded when rle is set).
int GenerateImages(const char* out, bool rle) {
  WMFTRACK* wt = nullptr;
  WMFHANDLES* wht = nullptr;
  if (wmf_start(out, 1 << 20, 1 << 16, &wt) || wmf_htable_create(128, 128, &wht)) return 2;
  // 2 x 1 inches at 72 units per inch gives the 144 x 72 window below.
  U_PAIRF* size = U_PAIRF_set(2.0f, 1.0f);
  wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(size, 72)), wt, 1);
  std::free(size);
  Append(wt, U_WMRSETWINDOWORG_set(point16_set(0, 0)));
  Append(wt, U_WMRSETWINDOWEXT_set(point16_set(144, 72)));
  // The clip gives the picture its frame: the whole window.
  Append(wt, U_WMRINTERSECTCLIPRECT_set(U_RECT16_set(point16_set(0, 0), point16_set(144, 72))));
  const int w = 72, h = 72;  // two images side by side fill the window
  // A row takes 72 * 3 = 216 bytes, already a multiple of four, so no padding is stored. A width
  // of 71 would need 213 bytes padded to 216.
  std::vector<uint8_t> px(size_t(w) * 3 * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 3];
      // The largest product is 71 * 3 = 213, so the values stay within a byte.
      p[0] = uint8_t(x * 3);          // blue
      p[1] = uint8_t(y * 3);          // green
      p[2] = uint8_t(255 - x * 3);    // red
    }
  U_BITMAPINFOHEADER bh = bitmapinfoheader_set(w, h, 1, 24, U_BI_RGB, uint32_t(px.size()), 0, 0, 0, 0);
  U_BITMAPINFO* bi = bitmapinfo_set(bh, nullptr);
  Append(wt, U_WMRDIBBITBLT_set(point16_set(0, 0), point16_set(w, h), point16_set(0, 0), U_SRCCOPY, bi,
                                uint32_t(px.size()), reinterpret_cast<const char*>(px.data())));
  std::free(bi);
  U_RGBQUAD pal[4] = {rgbquad_set(255, 0, 0, 0), rgbquad_set(0, 160, 0, 0), rgbquad_set(0, 0, 255, 0),
                      rgbquad_set(255, 255, 0, 0)};
  std::vector<uint8_t> idx;
  for (int y = 0; y < h; ++y) {
    if (rle) {
      // Row 40 has 40 / 18 = 2, giving 36 pixels of index 2 and 36 of index 1. The last row gives
      // 3 and 0, so the indexes stay inside the four-entry palette.
      idx.insert(idx.end(), {36, uint8_t(y / 18), 36, uint8_t(3 - y / 18), 0, 0});
    } else {
      // Produces the same picture as the runs above. At 72 bytes a row needs no padding.
      for (int x = 0; x < w; ++x) idx.push_back(uint8_t(x < 36 ? y / 18 : 3 - y / 18));
    }
  }
  if (rle) idx.insert(idx.end(), {0, 1});
  // The size is 72 * 6 + 2 = 434 bytes when run-length coded and 72 * 72 = 5184 otherwise.
  U_BITMAPINFOHEADER ih = bitmapinfoheader_set(w, h, 1, 8, rle ? U_BI_RLE8 : U_BI_RGB, uint32_t(idx.size()), 0, 0, 4, 0);
  U_BITMAPINFO* ii = bitmapinfo_set(ih, pal);
  Append(wt, U_WMRDIBBITBLT_set(point16_set(72, 0), point16_set(w, h), point16_set(0, 0), U_SRCCOPY, ii,
                                uint32_t(idx.size()), reinterpret_cast<const char*>(idx.data())));
  std::free(ii);
  Append(wt, U_WMREOF_set());
  int rc = wmf_finish(wt);
  wmf_free(&wt);
  wmf_htable_free(&wht);
  std::printf("generated %s\n", out);
  return rc == 0 && !gFailed ? 0 : 1;
}

// Every record parses with libuemf's reader of its kind.
int Check(const char* in) {
  std::vector<char> m = ReadAll(in);
  U_WMRPLACEABLE placeable;
  U_WMRHEADER header;
  const char* limit = m.data() + m.size();
  // The result is the number of bytes the header takes, so it is also the offset of the first
  // record.
  int off = wmfheader_get(m.data(), limit, &placeable, &header);
  if (off <= 0) {
    std::printf("bad header\n");
    return 1;
  }
  size_t p = size_t(off);
  int records = 0, bad = 0;
  // Six bytes are the smallest record: a 32-bit size counted in 16-bit words, then a 16-bit
  // function number.
  while (p + 6 <= m.size()) {
    const char* c = m.data() + p;
    uint32_t words;
    uint16_t fn;
    std::memcpy(&words, c, 4);
    std::memcpy(&fn, c + 4, 2);
    // A size below 3 words cannot hold its own head, and 0 would keep the walk on the spot.
    // Widening before the multiplication matters: 0x80000000 words times 2 would wrap to 0 in 32
    // bits. The walk stops because the next record cannot be located.
    if (words < 3 || p + size_t(words) * 2 > m.size()) {
      ++bad;
      break;
    }
    // The readers return 0 for a record they reject. The values they extract go unused; only this
    // result counts.
    int ok = 1;
    U_POINT16 a, b;
    U_RECT16 r;
    uint16_t u;
    int16_t s16, s16b;
    U_COLORREF colour;
    const char* data;
    U_PEN pen;
    U_PALETTE pal;
    uint32_t rop;
    switch (fn) {
      case 0x0000: ok = U_WMREOF_get(c); break;
      case 0x020B: ok = U_WMRSETWINDOWORG_get(c, &a); break;
      case 0x020C: ok = U_WMRSETWINDOWEXT_get(c, &a); break;
      case 0x0102: ok = U_WMRSETBKMODE_get(c, &u); break;
      case 0x0201: ok = U_WMRSETBKCOLOR_get(c, &colour); break;
      case 0x0209: ok = U_WMRSETTEXTCOLOR_get(c, &colour); break;
      case 0x0104: ok = U_WMRSETROP2_get(c, &u); break;
      case 0x0107: ok = U_WMRSETSTRETCHBLTMODE_get(c, &u); break;
      case 0x012E: ok = U_WMRSETTEXTALIGN_get(c, &u); break;
      case 0x001E: ok = U_WMRSAVEDC_get(c); break;
      case 0x0127: ok = U_WMRRESTOREDC_get(c, &s16); break;
      case 0x012D: ok = U_WMRSELECTOBJECT_get(c, &u); break;
      case 0x0234: ok = U_WMRSELECTPALETTE_get(c, &u); break;
      case 0x01F0: ok = U_WMRDELETEOBJECT_get(c, &u); break;
      case 0x0035: ok = U_WMRREALIZEPALETTE_get(c); break;
      case 0x0214: ok = U_WMRMOVETO_get(c, &a); break;
      case 0x0213: ok = U_WMRLINETO_get(c, &a); break;
      case 0x02FA: ok = U_WMRCREATEPENINDIRECT_get(c, &pen); break;
      case 0x02FC: ok = U_WMRCREATEBRUSHINDIRECT_get(c, &data); break;
      case 0x02FB: ok = U_WMRCREATEFONTINDIRECT_get(c, &data); break;
      case 0x00F7: ok = U_WMRCREATEPALETTE_get(c, &pal, &data); break;
      case 0x0142: {
        const char* bm16;
        ok = U_WMRDIBCREATEPATTERNBRUSH_get(c, &u, reinterpret_cast<uint16_t*>(&s16), &bm16, &data);
        break;
      }
      case 0x041B: ok = U_WMRRECTANGLE_get(c, &r); break;
      case 0x0418: ok = U_WMRELLIPSE_get(c, &r); break;
      case 0x061C: ok = U_WMRROUNDRECT_get(c, &s16, &s16b, &r); break;
      case 0x0817: ok = U_WMRARC_get(c, &a, &b, &r); break;
      case 0x081A: ok = U_WMRPIE_get(c, &a, &b, &r); break;
      case 0x0830: ok = U_WMRCHORD_get(c, &a, &b, &r); break;
      case 0x0324: ok = U_WMRPOLYGON_get(c, &u, &data); break;
      case 0x0325: ok = U_WMRPOLYLINE_get(c, &u, &data); break;
      case 0x0521: ok = U_WMRTEXTOUT_get(c, &a, &s16, &data); break;
      case 0x0416: ok = U_WMRINTERSECTCLIPRECT_get(c, &r); break;
      case 0x0626: ok = U_WMRESCAPE_get(c, &u, reinterpret_cast<uint16_t*>(&s16), &data); break;
      case 0x0F43: {
        U_POINT16 d, cd, src, cs;
        ok = U_WMRSTRETCHDIB_get(c, &d, &cd, &src, &cs, &u, &rop, &data);
        break;
      }
      // An unknown function number counts as bad and prints both messages, but its size is still
      // usable, so the walk goes on.
      default:
        std::printf("record %04x at %zu is not one the writer emits\n", fn, p);
        ok = 0;
        break;
    }
    ++records;
    if (!ok) {
      ++bad;
      std::printf("record %04x at %zu does not parse\n", fn, p);
    }
    // The end record has function number 0; bytes after it are not examined.
    if (fn == 0) break;
    p += size_t(words) * 2;
  }
  std::printf("%d records, %d bad\n", records, bad);
  // A header followed by no records fails too.
  return bad == 0 && records > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The argument count is tested first, so argv is not read past its end. Exit code 2 below also
  // stands for a missing export or an output that cannot be opened.
  if (argc >= 4 && std::strcmp(argv[1], "pict2wmf") == 0) return Run("KOVLoadPICT", argv[2], argv[3]);
  if (argc >= 4 && std::strcmp(argv[1], "wmf2pict") == 0) return Run("KOVSavePICT", argv[2], argv[3]);
  if (argc >= 3 && std::strcmp(argv[1], "genwmf") == 0)
    return Generate(argv[2], !(argc >= 4 && std::strcmp(argv[3], "--no-text") == 0));
  if (argc >= 3 && std::strcmp(argv[1], "genimages") == 0)
    return GenerateImages(argv[2], argc >= 4 && std::strcmp(argv[3], "--rle") == 0);
  if (argc >= 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "symbols") == 0) return Symbols(argv[2]);
  std::fprintf(stderr, "usage: %s pict2wmf|wmf2pict <in> <out> | genwmf <out> | check <in> | symbols <in>\n",
               argv[0]);
  return 2;
}
