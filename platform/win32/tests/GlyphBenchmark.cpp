// Glyphs per second through the glyph layer as the outline engine asks for
// them (a context and a font for the byte count, another for the outline),
// with and without the layer's face cache, against FreeType's own load and
// decomposition of the same glyphs of the same face.
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

#include "Win32Glyphs.h"

namespace {

// The text is plain ASCII, so each unit is a whole character code and can be passed on alone. Its
// spaces have no outline but still count as glyphs in both benchmarks.
const char16_t kParagraph[] =
    u"The quick brown fox jumps over the lazy dog. Yardlow 2D outlines every character of a text as closed "
    u"polylines, with the holes of each letter attached to the ring around them.";

// Returns the outline's size, or 0 when the first call reports a blank or an error. The caller's
// buffer is reused from glyph to glyph, so its memory is seldom allocated anew.
DWORD Outline(UINT code, std::vector<uint8_t>& buffer) {
  auto context = [](HDC& dc, HFONT& font, HGDIOBJ& before) {
    dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_LOMETRIC);
    LOGFONTW lf{};
    // A negative height sets the em itself rather than the height of the character cell.
    lf.lfHeight = -197;
    lf.lfWeight = FW_NORMAL;
    const char16_t name[] = u"DejaVu Sans";
    for (size_t i = 0; name[i]; ++i) lf.lfFaceName[i] = name[i];
    font = CreateFontIndirectW(&lf);
    before = SelectObject(dc, font);
  };
  auto done = [](HDC dc, HFONT font, HGDIOBJ before) {
    // The earlier font goes back first, because a font that is still selected is not deleted.
    SelectObject(dc, before);
    DeleteObject(font);
    DeleteDC(dc);
  };
  MAT2 id{};
  id.eM11.value = id.eM22.value = 1;
  GLYPHMETRICS gm{};
  HDC dc;
  HFONT font;
  HGDIOBJ before;
  context(dc, font, before);
  DWORD n = GetGlyphOutlineW(dc, code, GGO_NATIVE, &gm, 0, nullptr, &id);
  done(dc, font, before);
  if (n == 0 || n == GDI_ERROR) return 0;
  buffer.resize(n);
  context(dc, font, before);
  n = GetGlyphOutlineW(dc, code, GGO_NATIVE, &gm, n, buffer.data(), &id);
  done(dc, font, before);
  return n;
}

// Argument 1 runs with the face cache and 0 without it. The switch outlives the function, so the
// cache is turned on again at the end for whatever runs next.
void GlyphLayer(benchmark::State& state) {
  ydwin32::SetGlyphFaceCache(state.range(0) != 0);
  std::vector<uint8_t> buffer;
  size_t glyphs = 0;
  for (auto _ : state)
    for (const char16_t* c = kParagraph; *c; ++c) {
      benchmark::DoNotOptimize(Outline(*c, buffer));
      ++glyphs;
    }
  // The rate flag makes the library divide the total by the elapsed time.
  state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
  ydwin32::SetGlyphFaceCache(true);
}
BENCHMARK(GlyphLayer)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

std::string DejaVu() {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcChar8* file = nullptr;
  std::string out;
  // The path belongs to the matched pattern, so it is copied before that pattern is destroyed.
  // Without a match the result is empty.
  if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  return out;
}

// These four callbacks only count segments. The comma expression returns 0, which tells FreeType
// to carry on with the outline.
int Move(const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }
int Line(const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }
int Conic(const FT_Vector*, const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }
int Cubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* n) { return ++*static_cast<int*>(n), 0; }

// Library and face are opened once, before the timed loop, so the figure covers only character
// lookup, loading and decomposition.
void FreeTypeDirect(benchmark::State& state) {
  FT_Library lib;
  FT_Face face;
  FT_Init_FreeType(&lib);
  FT_New_Face(lib, DejaVu().c_str(), 0, &face);
  FT_Outline_Funcs funcs{&Move, &Line, &Conic, &Cubic, 0, 0};
  size_t glyphs = 0;
  for (auto _ : state)
    for (const char16_t* c = kParagraph; *c; ++c) {
      int n = 0;
      // Unscaled loading keeps the outline in font units and skips hinting.
      FT_Load_Glyph(face, FT_Get_Char_Index(face, *c), FT_LOAD_NO_SCALE);
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &n);
      benchmark::DoNotOptimize(n);
      ++glyphs;
    }
  state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
  // The face is released before the library that owns it.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(FreeTypeDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
