// Glyph outlines over FreeType: a font record holds its LOGFONTW and the face
// fontconfig matched for it; outlines are read unscaled (in font units, the
// points as the font stores them) and scaled to the font's em in device
// units, so the positions keep the full precision of the 16.16 format.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Win32Utf16.h"
#include "Win32Glyphs.h"
#include "WindowBitmap.h"
#include "WindowDC.h"

namespace {

struct Face {
  FT_Face face = nullptr;
  std::string file;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

struct GlyphState {
  FT_Library library = nullptr;
  bool cache = true;
  // (family, bold, italic) -> the face matched for it; null when unmatched.
  std::map<std::tuple<std::string, bool, bool>, std::shared_ptr<Face>> faces;
  std::set<HFONT> fonts;
  size_t memoryContexts = 0;
  ~GlyphState() {
    faces.clear();
    if (library) FT_Done_FreeType(library);
  }
};

GlyphState& State() {
  static GlyphState state;
  return state;
}

FT_Library Library() {
  GlyphState& s = State();
  if (!s.library && FT_Init_FreeType(&s.library) != 0) s.library = nullptr;
  return s.library;
}

bool SameText(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

// The file fontconfig answers for a pattern, and whether one of the match's
// family names is the one asked for.
bool MatchFile(const std::string& family, bool bold, bool italic, std::string& file, int& index, bool& named) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (ok) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    named = false;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      if (name && SameText(family, reinterpret_cast<const char*>(name))) named = true;
  }
  FcPatternDestroy(match);
  return ok;
}

// The face for a name, weight and slant. A name the system has no face for
// (fontconfig falls back to its default face and none of that face's names
// is the one asked for) has none: the system draws no glyph for it.
std::shared_ptr<Face> OpenFace(const std::string& family, bool bold, bool italic) {
  GlyphState& s = State();
  auto key = std::make_tuple(family, bold, italic);
  if (s.cache) {
    auto it = s.faces.find(key);
    if (it != s.faces.end()) return it->second;
  }
  std::shared_ptr<Face> face;
  std::string file, fallback;
  int index = 0, fallbackIndex = 0;
  bool named = false, fallbackNamed = false;
  if (!family.empty() && Library() && MatchFile(family, bold, italic, file, index, named)) {
    bool known = named;
    if (!known && MatchFile(std::string(), bold, italic, fallback, fallbackIndex, fallbackNamed))
      known = fallback != file || fallbackIndex != index;
    if (known) {
      face = std::make_shared<Face>();
      face->file = file;
      if (FT_New_Face(Library(), file.c_str(), index, &face->face) != 0 || !FT_IS_SCALABLE(face->face)) face.reset();
    }
  }
  if (s.cache) s.faces[key] = face;
  return face;
}

}  // namespace

struct HFONT__ {
  LOGFONTW logFont{};
  std::shared_ptr<Face> face;
  int selected = 0;  // contexts that have it selected
};

namespace {

HFONT FontOf(HDC dc) {
  if (!dc || !ydwin32::detail::LiveContexts().count(dc)) return nullptr;
  return static_cast<HFONT>(dc->font);
}

// The em of a font in device units: a negative height is the em, a positive
// one the cell (ascender to descender), 0 the system's default of 12 points.
double EmOf(const HFONT__& font) {
  const FT_Face f = font.face->face;
  LONG h = font.logFont.lfHeight;
  if (h < 0) return -double(h);
  if (h == 0) return 12.0 * 254.0 / 72.0;
  double cell = double(f->ascender - f->descender);
  return cell > 0 ? double(h) * f->units_per_EM / cell : double(h);
}

int32_t ToFixed(double v) { return int32_t(std::lround(v * 65536.0)); }
POINTFX Fx(double x, double y) {
  int32_t fx = ToFixed(x), fy = ToFixed(y);
  POINTFX p;
  p.x.fract = WORD(uint32_t(fx) & 0xFFFF);
  p.x.value = SHORT(fx >> 16);
  p.y.fract = WORD(uint32_t(fy) & 0xFFFF);
  p.y.value = SHORT(fy >> 16);
  return p;
}
double FromFixed(const FIXED& f) { return double(f.value) + double(f.fract) / 65536.0; }

struct Pt {
  double x, y;
};
Pt Mid(const Pt& a, const Pt& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The native records of one glyph, built from the outline's points in font
// units scaled by `scale` and turned by the matrix.
class NativeWriter {
 public:
  NativeWriter(double scale, const MAT2& m)
      : fScale(scale), fM11(FromFixed(m.eM11)), fM12(FromFixed(m.eM12)), fM21(FromFixed(m.eM21)),
        fM22(FromFixed(m.eM22)) {}

  void Contour(const FT_Outline& o, int first, int last) {
    const int n = last - first + 1;
    if (n < 2) return;
    auto point = [&](int k) { return Pt{double(o.points[first + k].x), double(o.points[first + k].y)}; };
    auto tag = [&](int k) { return char(FT_CURVE_TAG(o.tags[first + k])); };
    // Start at the first on-curve point; a contour of control points only
    // starts between its last and first point. The walk ends back at the
    // start, which closes the last curve (a last line closes by itself).
    int start = -1;
    for (int k = 0; k < n && start < 0; ++k)
      if (tag(k) == FT_CURVE_TAG_ON) start = k;
    const Pt startPt = start >= 0 ? point(start) : Mid(point(n - 1), point(0));
    std::vector<std::pair<Pt, char>> walk;
    for (int step = start >= 0 ? 1 : 0; step < n; ++step) {
      const int k = ((start >= 0 ? start : 0) + step) % n;
      walk.emplace_back(point(k), tag(k));
    }
    walk.emplace_back(startPt, char(FT_CURVE_TAG_ON));
    BeginPolygon(startPt);
    Pt current = startPt;
    for (size_t j = 0; j < walk.size(); ++j) {
      const auto& [p, t] = walk[j];
      const bool closing = j + 1 == walk.size();
      if (t == FT_CURVE_TAG_ON) {
        if (!fControls.empty())
          EndSpline(p);
        else if (!closing)
          Line(p);
        current = p;
      } else if (t == FT_CURVE_TAG_CONIC) {
        fControls.push_back(p);
      } else {
        fCubic.push_back(p);
        if (fCubic.size() == 2 && j + 1 < walk.size()) {
          const Pt end = walk[++j].first;
          Cubic(current, fCubic[0], fCubic[1], end);
          current = end;
          fCubic.clear();
        }
      }
    }
    fControls.clear();
    fCubic.clear();
    EndPolygon();
  }

  std::vector<uint8_t> bytes;

 private:
  POINTFX Map(const Pt& p) const {
    double x = p.x * fScale, y = p.y * fScale;
    return Fx(x * fM11 + y * fM21, x * fM12 + y * fM22);
  }
  void BeginPolygon(const Pt& start) {
    fHeader = bytes.size();
    TTPOLYGONHEADER h{0, TT_POLYGON_TYPE, Map(start)};
    Append(&h, sizeof h);
    fLineRecord = SIZE_MAX;
  }
  void EndPolygon() {
    auto* h = reinterpret_cast<TTPOLYGONHEADER*>(bytes.data() + fHeader);
    h->cb = DWORD(bytes.size() - fHeader);
  }
  void Line(const Pt& p) {
    if (fLineRecord == SIZE_MAX) {
      fLineRecord = bytes.size();
      WORD head[2] = {TT_PRIM_LINE, 0};
      Append(head, sizeof head);
    }
    POINTFX q = Map(p);
    Append(&q, sizeof q);
    ++reinterpret_cast<WORD*>(bytes.data() + fLineRecord)[1];
  }
  // A record of B-spline control points whose last point lies on the curve.
  void Spline(const std::vector<Pt>& points) {
    fLineRecord = SIZE_MAX;
    WORD head[2] = {TT_PRIM_QSPLINE, WORD(points.size())};
    Append(head, sizeof head);
    for (const Pt& p : points) {
      POINTFX q = Map(p);
      Append(&q, sizeof q);
    }
  }
  void EndSpline(const Pt& end) {
    fControls.push_back(end);
    Spline(fControls);
    fControls.clear();
  }
  // A cubic as two quadratics, one per half (split at t = 0.5), each with
  // the control point that matches the half's end tangents on average.
  void Cubic(const Pt& p0, const Pt& c1, const Pt& c2, const Pt& p3) {
    const Pt a = Mid(p0, c1), b = Mid(c1, c2), c = Mid(c2, p3), d = Mid(a, b), e = Mid(b, c), m = Mid(d, e);
    auto control = [](const Pt& s, const Pt& u, const Pt& v, const Pt& t) {
      return Pt{(3 * (u.x + v.x) - (s.x + t.x)) / 4, (3 * (u.y + v.y) - (s.y + t.y)) / 4};
    };
    Spline({control(p0, a, d, m), m});
    Spline({control(m, e, c, p3), p3});
  }
  void Append(const void* data, size_t size) {
    const auto* b = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), b, b + size);
  }

  double fScale, fM11, fM12, fM21, fM22;
  size_t fHeader = 0;
  size_t fLineRecord = SIZE_MAX;
  std::vector<Pt> fControls;
  std::vector<Pt> fCubic;
};

}  // namespace

namespace {
// The font a new context starts with (and answers the first time another
// font is selected): it has no face, is never deleted and is not counted.
HFONT StockFont() {
  static HFONT__ stock;
  return &stock;
}
}  // namespace

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !ydwin32::detail::LiveContexts().count(dc)) return nullptr;
  HDC made = new HDC__{};
  made->memory = true;
  made->font = StockFont();
  made->bitmap = ydwin32::detail::StockBitmap();
  ydwin32::detail::LiveContexts().insert(made);
  ++State().memoryContexts;
  return made;
}

BOOL DeleteDC(HDC dc) {
  auto& live = ydwin32::detail::LiveContexts();
  if (!dc || !live.count(dc) || !dc->memory) return FALSE;
  if (HFONT f = static_cast<HFONT>(dc->font)) --f->selected;
  if (auto* b = static_cast<HBITMAP>(dc->bitmap)) b->selectedInto = nullptr;
  live.erase(dc);
  --State().memoryContexts;
  delete dc;
  return TRUE;
}

int SetMapMode(HDC dc, int mode) {
  if (!dc || !ydwin32::detail::LiveContexts().count(dc) || mode < 1 || mode > 8) return 0;
  int before = dc->mapMode;
  dc->mapMode = mode;
  return before;
}

// One device unit is a tenth of a millimetre: in the metric mode the window
// and the viewport have the same extent, y turned (logical y runs up).
BOOL GetViewportExtEx(HDC dc, SIZE* size) {
  if (!dc || !ydwin32::detail::LiveContexts().count(dc) || !size) return FALSE;
  *size = dc->mapMode == MM_LOMETRIC ? SIZE{254, -254} : SIZE{1, 1};
  return TRUE;
}
BOOL GetWindowExtEx(HDC dc, SIZE* size) {
  if (!dc || !ydwin32::detail::LiveContexts().count(dc) || !size) return FALSE;
  *size = dc->mapMode == MM_LOMETRIC ? SIZE{254, 254} : SIZE{1, 1};
  return TRUE;
}
BOOL DPtoLP(HDC dc, POINT* points, int count) {
  if (!dc || !ydwin32::detail::LiveContexts().count(dc) || (!points && count > 0)) return FALSE;
  if (dc->mapMode == MM_LOMETRIC)
    for (int i = 0; i < count; ++i) points[i].y = -points[i].y;
  return TRUE;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  auto* f = new HFONT__;
  f->logFont = *font;
  size_t length = 0;
  while (length < 32 && font->lfFaceName[length]) ++length;
  if (length == 32) length = 31;  // the name is bounded by its field
  f->logFont.lfFaceName[length] = 0;
  f->face = OpenFace(ydwin32::Utf8FromUnits(font->lfFaceName, length), font->lfWeight >= 600, font->lfItalic != 0);
  State().fonts.insert(f);
  return f;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (object && (object == ydwin32::detail::StockBitmap() || ydwin32::detail::IsBitmap(object))) {
    // A bitmap is the surface of one memory context at a time.
    auto* b = static_cast<HBITMAP>(object);
    if (!dc || !ydwin32::detail::LiveContexts().count(dc) || !dc->memory) return nullptr;
    if (b != ydwin32::detail::StockBitmap() && b->selectedInto && b->selectedInto != dc) return nullptr;
    auto* before = static_cast<HBITMAP>(dc->bitmap);
    if (before && before != b) before->selectedInto = nullptr;
    if (b != ydwin32::detail::StockBitmap()) b->selectedInto = dc;
    dc->bitmap = b;
    return before;
  }
  auto* f = static_cast<HFONT>(object);
  if (!dc || !ydwin32::detail::LiveContexts().count(dc) || !f || (f != StockFont() && !State().fonts.count(f)))
    return nullptr;
  auto* before = static_cast<HFONT>(dc->font);
  if (before) --before->selected;
  dc->font = f;
  ++f->selected;
  return before;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (ydwin32::detail::IsBitmap(object)) return ydwin32::detail::DeleteBitmap(static_cast<HBITMAP>(object));
  auto* f = static_cast<HFONT>(object);
  if (!f || !State().fonts.count(f) || f->selected > 0) return FALSE;
  State().fonts.erase(f);
  delete f;
  return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  HFONT f = FontOf(dc);
  if (!f || !f->face || !metrics) return FALSE;
  const FT_Face face = f->face->face;
  const double em = EmOf(*f);
  // The size metrics FreeType gives at that em: ascender and descender
  // rounded outward to whole device units.
  const double scale = em / face->units_per_EM;
  LONG ascent = LONG(std::ceil(face->ascender * scale - 1e-9));
  LONG descent = LONG(std::ceil(-face->descender * scale - 1e-9));
  metrics->tmAscent = ascent;
  metrics->tmDescent = descent;
  metrics->tmHeight = ascent + descent;
  metrics->tmWeight = f->logFont.lfWeight ? f->logFont.lfWeight : FW_NORMAL;
  return TRUE;
}

DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer,
                       const MAT2* matrix) {
  HFONT f = FontOf(dc);
  if (!f || !f->face || !matrix || (format != GGO_NATIVE && format != GGO_METRICS)) return GDI_ERROR;
  const FT_Face face = f->face->face;
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return GDI_ERROR;
  const FT_GlyphSlot slot = face->glyph;
  const double scale = EmOf(*f) / face->units_per_EM;
  if (metrics) {
    const FT_Glyph_Metrics& m = slot->metrics;
    *metrics = GLYPHMETRICS{};
    metrics->gmBlackBoxX = UINT(std::max<long>(1, std::lround(double(m.width) * scale)));
    metrics->gmBlackBoxY = UINT(std::max<long>(1, std::lround(double(m.height) * scale)));
    metrics->gmptGlyphOrigin.x = LONG(std::floor(double(m.horiBearingX) * scale));
    metrics->gmptGlyphOrigin.y = LONG(std::ceil(double(m.horiBearingY) * scale));
    metrics->gmCellIncX = SHORT(std::lround(double(m.horiAdvance) * scale));
    metrics->gmCellIncY = 0;
  }
  if (format == GGO_METRICS) return 1;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return GDI_ERROR;
  NativeWriter writer(scale, *matrix);
  const FT_Outline& o = slot->outline;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    writer.Contour(o, first, o.contours[c]);
    first = o.contours[c] + 1;
  }
  const DWORD needed = DWORD(writer.bytes.size());
  if (!buffer || bufferSize == 0) return needed;
  if (bufferSize < needed) return GDI_ERROR;
  std::memcpy(buffer, writer.bytes.data(), needed);
  return needed;
}

DWORD GetGlyphIndicesW(HDC dc, const WCHAR* text, int count, WORD* indices, DWORD flags) {
  HFONT f = FontOf(dc);
  if (!f || !f->face || count < 0 || (count > 0 && (!text || !indices))) return GDI_ERROR;
  for (int i = 0; i < count; ++i) {
    const FT_UInt index = FT_Get_Char_Index(f->face->face, text[i]);
    indices[i] = index == 0 && (flags & GGI_MARK_NONEXISTING_GLYPHS) ? WORD(0xFFFF) : WORD(index);
  }
  return DWORD(count);
}

BOOL GetRasterizerCaps(RASTERIZER_STATUS* status, UINT size) {
  if (!status || size < sizeof(RASTERIZER_STATUS)) return FALSE;
  bool any = false;
  if (FcPattern* pattern = FcPatternCreate()) {
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = objects ? FcFontList(nullptr, pattern, objects) : nullptr) {
      any = set->nfont > 0;
      FcFontSetDestroy(set);
    }
    if (objects) FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  status->nSize = SHORT(sizeof(RASTERIZER_STATUS));
  status->wFlags = any ? SHORT(TT_AVAILABLE | TT_ENABLED) : SHORT(0);
  status->nLanguageID = 0;
  return TRUE;
}

namespace ydwin32 {
void SetGlyphFaceCache(bool on) {
  State().cache = on;
  if (!on) State().faces.clear();
}
size_t LiveFonts() { return State().fonts.size(); }
size_t LiveMemoryContexts() { return State().memoryContexts; }
}  // namespace ydwin32
