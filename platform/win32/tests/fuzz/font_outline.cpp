// A font file from outside through the glyph layer: the bytes are made a
// font of the process (fontconfig), selected by the family they name, and
// every glyph of a few characters is read in both forms; the native buffer
// must be a whole sequence of polygons and records.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzResources.h"
#include "Win32Glyphs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One file of the same name for every input (fontconfig compares the
  // path, and a random name would steer the fuzzer like input does).
  static const std::string file = YdFuzzScratch("ydfontfuzz", ".ttf").string();
  const char* path = file.c_str();
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  if (write(fd, data, size) != ssize_t(size)) {
    close(fd);
    unlink(path);
    return 0;
  }
  close(fd);
  int count = 0;
  FcPattern* query = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path), 0, nullptr, &count);
  FcChar8* family = nullptr;
  if (query && FcPatternGetString(query, FC_FAMILY, 0, &family) == FcResultMatch && family &&
      FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path))) {
    ydwin32::SetGlyphFaceCache(false);
    LOGFONTW lf{};
    lf.lfHeight = -197;
    const std::string name(reinterpret_cast<const char*>(family));
    for (size_t i = 0; i < name.size() && i < 31; ++i) lf.lfFaceName[i] = char16_t(static_cast<unsigned char>(name[i]));
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_LOMETRIC);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ before = SelectObject(dc, font);
    MAT2 id{};
    id.eM11.value = id.eM22.value = 1;
    for (UINT code : {UINT('A'), UINT('o'), UINT('%'), UINT(0xE4), UINT(0x4E00), UINT(0)}) {
      GLYPHMETRICS gm{};
      GetGlyphOutlineW(dc, code, GGO_METRICS, &gm, 0, nullptr, &id);
      const DWORD n = GetGlyphOutlineW(dc, code, GGO_NATIVE, &gm, 0, nullptr, &id);
      if (n == 0 || n == GDI_ERROR || n > (1u << 24)) continue;
      std::vector<uint8_t> buf(n);
      if (GetGlyphOutlineW(dc, code, GGO_NATIVE, &gm, n, buf.data(), &id) != n) abort();
      for (size_t at = 0; at < n;) {
        TTPOLYGONHEADER h;
        if (n - at < sizeof h) abort();
        std::memcpy(&h, buf.data() + at, sizeof h);
        if (h.dwType != TT_POLYGON_TYPE || h.cb < sizeof h || h.cb > n - at) abort();
        for (size_t r = at + sizeof h; r < at + h.cb;) {
          WORD head[2];
          if (at + h.cb - r < 4) abort();
          std::memcpy(head, buf.data() + r, 4);
          if ((head[0] != TT_PRIM_LINE && head[0] != TT_PRIM_QSPLINE) || head[1] == 0) abort();
          r += 4 + 8 * size_t(head[1]);
          if (r > at + h.cb) abort();
        }
        at += h.cb;
      }
    }
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, before);
    DeleteObject(font);
    DeleteDC(dc);
  }
  if (query) FcPatternDestroy(query);
  // The process's own fonts go with each input, so the matches stay those
  // of this input and memory does not grow.
  FcConfigAppFontClear(nullptr);
  unlink(path);
  return 0;
}
