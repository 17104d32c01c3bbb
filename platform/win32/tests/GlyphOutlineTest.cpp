/*
 * Checks the native outlines, metrics and glyph indices of the glyph layer against independent
 * readings of the same fonts. Glyphs holds a context with a selected font and fetches an outline
 * buffer, which Parse turns into contours of on- and off-curve points. Those are compared with
 * FreeType's unscaled boxes and advances, which Reference supplies for the file fontconfig finds,
 * or with coordinates that fontTools writes to a text file. Font units are brought to the layer's
 * units by the factor em / units_per_EM. Each Glyphs releases its handles when its scope ends, and
 * the failure test relies on this when it expects no live fonts or contexts.
 */
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Win32Glyphs.h"

namespace {

struct P {
  double x, y;
  bool on;
};
// The two vectors do not run in step: kinds has one entry per record, while a record adds one or
// more points.
struct Contour {
  std::vector<P> points;  // start first (on), then each record's points
  std::vector<WORD> kinds;
};

// The fraction always adds upwards, also below zero: -1.25 is stored as value -2 and fract 49152,
// and -2 + 0.75 gives -1.25 again.
double Fx(const FIXED& f) { return f.value + f.fract / 65536.0; }

// Reads the native buffer back into contours; fails the test on a layout
// error.
std::vector<Contour> Parse(const std::vector<uint8_t>& buf) {
  std::vector<Contour> out;
  size_t at = 0;
  while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
    TTPOLYGONHEADER h;
    // Headers, records and points are copied out, because a byte offset in the buffer promises no
    // alignment for a struct.
    std::memcpy(&h, buf.data() + at, sizeof h);
    EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
    EXPECT_LE(at + h.cb, buf.size());
    Contour c;
    c.points.push_back({Fx(h.pfxStart.x), Fx(h.pfxStart.y), true});
    size_t r = at + sizeof h;
    while (r + 4 <= at + h.cb) {
      WORD kind, count;
      std::memcpy(&kind, buf.data() + r, 2);
      std::memcpy(&count, buf.data() + r + 2, 2);
      c.kinds.push_back(kind);
      for (WORD i = 0; i < count; ++i) {
        POINTFX q;
        std::memcpy(&q, buf.data() + r + 4 + 8 * i, 8);
        // Every point of a line record is on the curve, but in a spline record only the last one
        // is. A spline of three points thus gives two control points and one end point.
        c.points.push_back({Fx(q.x), Fx(q.y), kind == TT_PRIM_LINE || i + 1 == count});
      }
      // A record is 4 bytes of kind and count plus 8 bytes a point, so three points take 28 bytes.
      r += 4 + 8 * size_t(count);
    }
    EXPECT_EQ(r, at + h.cb);
    out.push_back(c);
    at += h.cb;
  }
  // Bytes left over that are too few for another header show up here as a mismatch.
  EXPECT_EQ(at, buf.size());
  return out;
}

MAT2 Identity() {
  MAT2 m{};
  m.eM11.value = 1;
  m.eM22.value = 1;
  return m;
}

LOGFONTW Font(const char* name, LONG height, bool bold = false, bool italic = false) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  f.lfItalic = italic;
  // Stopping at 31 characters leaves the last unit of the 32-unit field zero, so the name stays
  // terminated.
  for (size_t i = 0; name[i] && i < 31; ++i) f.lfFaceName[i] = char16_t(name[i]);
  return f;
}

// A memory context in the metric mode with one font selected, taken down
// the way the callers do.
struct Glyphs {
  HDC dc = nullptr;
  HFONT font = nullptr;
  HGDIOBJ before = nullptr;
  explicit Glyphs(const LOGFONTW& f) {
    dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_LOMETRIC);
    font = CreateFontIndirectW(&f);
    before = SelectObject(dc, font);
  }
  ~Glyphs() {
    // The order matters: the font must be out of the context before it can be deleted, and the
    // context has to exist until then.
    SelectObject(dc, before);
    DeleteObject(font);
    DeleteDC(dc);
  }
  // Asks for the size first, then fetches the data into a buffer of exactly that size. Returns
  // GDI_ERROR with buf untouched if the first call fails, and 0 with buf empty for a blank glyph.
  // Callers that need the metrics pass gm; otherwise they go to a local and are dropped.
  DWORD Native(UINT code, std::vector<uint8_t>& buf, GLYPHMETRICS* gm = nullptr) {
    GLYPHMETRICS m{};
    MAT2 id = Identity();
    DWORD n = GetGlyphOutlineW(dc, code, GGO_NATIVE, gm ? gm : &m, 0, nullptr, &id);
    if (n == GDI_ERROR) return n;
    buf.assign(n, 0);
    return n ? GetGlyphOutlineW(dc, code, GGO_NATIVE, gm ? gm : &m, n, buf.data(), &id) : 0;
  }
};

std::string FileOf(const char* family) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcChar8* file = nullptr;
  std::string out;
  // The string lives inside the matched pattern, hence the copy before the pattern is destroyed.
  if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  return out;
}

// FreeType's own view of a glyph, unscaled.
struct Reference {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit Reference(const std::string& file) {
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, file.c_str(), 0, &face);
  }
  ~Reference() {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
  }
  // The control box spans off-curve points as well as on-curve ones, just as Bounds does over
  // parsed contours, so the two can be compared directly. Values are in font units.
  FT_BBox Box(UINT code) {
    FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE);
    FT_BBox b;
    FT_Outline_Get_CBox(&face->glyph->outline, &b);
    return b;
  }
  double Advance(UINT code) {
    FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE);
    return double(face->glyph->metrics.horiAdvance);
  }
};

// Shoelace sum over all points, with control points taken as corners, so for curves the size is
// approximate and the sign is what the tests use. With y up, clockwise is negative: (0,0), (0,1),
// (1,1), (1,0) sums to -2 and gives -1.
double SignedArea(const Contour& c) {
  double a = 0;
  for (size_t i = 0; i < c.points.size(); ++i) {
    const P& p = c.points[i];
    const P& q = c.points[(i + 1) % c.points.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

void Bounds(const std::vector<Contour>& cs, double& x0, double& y0, double& x1, double& y1) {
  // The limits start inside out so that the first point replaces all four. With no contours they
  // stay that way, x0 above x1.
  x0 = y0 = 1e300, x1 = y1 = -1e300;
  for (const Contour& c : cs)
    for (const P& p : c.points) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
}

// The smallest step of a FIXED fraction, used as the tolerance where only the rounding to that
// format may differ.
const double kFx = 1.0 / 65536;

TEST(GlyphOutline, BoundsOfGlyphsAreFreeTypesOwnScaledToTheEm) {
  Reference ref(FileOf("DejaVu Sans"));
  ASSERT_TRUE(ref.face);
  const double em = 700;  // tenths of a millimetre
  // Font units to logical units: for a face of 2048 units to the em this is 700 / 2048, about
  // 0.342. It holds because the font is made with a negative height, which sets the em.
  const double s = em / ref.face->units_per_EM;
  Glyphs g(Font("DejaVu Sans", -LONG(em)));
  for (UINT code : {UINT('H'), UINT('o'), UINT('g'), UINT('%'), UINT(0xE4)}) {
    SCOPED_TRACE(code);
    std::vector<uint8_t> buf;
    GLYPHMETRICS gm{};
    ASSERT_GT(g.Native(code, buf, &gm), 0u);
    double x0, y0, x1, y1;
    Bounds(Parse(buf), x0, y0, x1, y1);
    FT_BBox b = ref.Box(code);
    EXPECT_NEAR(x0, b.xMin * s, kFx);
    EXPECT_NEAR(y0, b.yMin * s, kFx);
    EXPECT_NEAR(x1, b.xMax * s, kFx);
    EXPECT_NEAR(y1, b.yMax * s, kFx);
    // The cell increment is a whole number, so the scaled advance is rounded before the
    // comparison.
    EXPECT_EQ(gm.gmCellIncX, SHORT(std::lround(ref.Advance(code) * s)));
    EXPECT_EQ(gm.gmCellIncY, 0);
  }
}

TEST(GlyphOutline, HolesRunOppositeToTheirOuterRing) {
  Glyphs g(Font("DejaVu Sans", -500));
  for (UINT code : {UINT('o'), UINT('O'), UINT('B'), UINT('8')}) {
    SCOPED_TRACE(code);
    std::vector<uint8_t> buf;
    ASSERT_GT(g.Native(code, buf), 0u);
    std::vector<Contour> cs = Parse(buf);
    ASSERT_GE(cs.size(), 2u);
    // The contour with the largest area is the outer ring; every other one
    // lies inside its box and runs the other way.
    size_t outer = 0;
    for (size_t i = 1; i < cs.size(); ++i)
      if (std::fabs(SignedArea(cs[i])) > std::fabs(SignedArea(cs[outer]))) outer = i;
    double ox0, oy0, ox1, oy1;
    Bounds({cs[outer]}, ox0, oy0, ox1, oy1);
    for (size_t i = 0; i < cs.size(); ++i) {
      if (i == outer) continue;
      // Opposite directions have areas of opposite sign, so the product is negative.
      EXPECT_LT(SignedArea(cs[i]) * SignedArea(cs[outer]), 0) << "contour " << i;
      double x0, y0, x1, y1;
      Bounds({cs[i]}, x0, y0, x1, y1);
      EXPECT_TRUE(x0 > ox0 && x1 < ox1 && y0 > oy0 && y1 < oy1) << "contour " << i;
    }
  }
  // TrueType outer rings run clockwise (negative area, y up).
  std::vector<uint8_t> buf;
  g.Native('o', buf);
  std::vector<Contour> cs = Parse(buf);
  ASSERT_EQ(cs.size(), 2u);
  // The lesser of the two areas is the clockwise one. The limit of -1000 square units keeps a ring
  // of almost no area from passing.
  EXPECT_LT(std::min(SignedArea(cs[0]), SignedArea(cs[1])), -1000);
}

TEST(GlyphOutline, CellIncrementsAdvanceAText) {
  // At twice the em the increment doubles, to the rounding of whole units.
  Glyphs small(Font("DejaVu Sans", -400)), large(Font("DejaVu Sans", -800));
  for (UINT code : {UINT('Y'), UINT('a'), UINT(' '), UINT('W')}) {
    GLYPHMETRICS a{}, b{};
    MAT2 id = Identity();
    ASSERT_EQ(GetGlyphOutlineW(small.dc, code, GGO_METRICS, &a, 0, nullptr, &id), 1u);
    ASSERT_EQ(GetGlyphOutlineW(large.dc, code, GGO_METRICS, &b, 0, nullptr, &id), 1u);
    EXPECT_GT(a.gmCellIncX, 0);
    // Each increment is rounded on its own: an advance of 10.4 gives 10 and its double 20.8 gives
    // 21, one away from 20.
    EXPECT_NEAR(b.gmCellIncX, 2 * a.gmCellIncX, 1);
    // DPtoLP turns y in the metric mode, keeps x.
    POINT p{a.gmCellIncX, 7};
    DPtoLP(small.dc, &p, 1);
    EXPECT_EQ(p.x, a.gmCellIncX);
    EXPECT_EQ(p.y, -7);
  }
  SIZE w, v;
  ASSERT_TRUE(GetWindowExtEx(small.dc, &w) && GetViewportExtEx(small.dc, &v));
  // A quotient of one half means window and viewport extents are equal in size, so one logical
  // unit is one device unit.
  EXPECT_DOUBLE_EQ(std::fabs(double(w.cx) / (2.0 * v.cx)), 0.5);
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(small.dc, &tm));
  Reference ref(FileOf("DejaVu Sans"));
  // The ascent is rounded up. Taking off 1e-9 first keeps floating-point noise just above a whole
  // number from adding a unit.
  EXPECT_EQ(tm.tmAscent, LONG(std::ceil(ref.face->ascender * 400.0 / ref.face->units_per_EM - 1e-9)));
}

TEST(GlyphOutline, RecordsAreLinesAndQuadraticSplinesEvenForCubicFaces) {
  for (const char* family : {"DejaVu Sans", "Nimbus Sans"}) {
    SCOPED_TRACE(family);
    std::string file = FileOf(family);
    if (file.empty()) GTEST_SKIP() << family;
    Reference ref(file);
    const double s = 1000.0 / ref.face->units_per_EM;
    Glyphs g(Font(family, -1000));
    std::vector<uint8_t> buf;
    ASSERT_GT(g.Native('S', buf), 0u);
    std::vector<Contour> cs = Parse(buf);
    ASSERT_FALSE(cs.empty());
    bool spline = false;
    for (const Contour& c : cs)
      for (WORD k : c.kinds) {
        EXPECT_TRUE(k == TT_PRIM_LINE || k == TT_PRIM_QSPLINE) << k;
        spline |= k == TT_PRIM_QSPLINE;
      }
    // Without this, an outline flattened entirely to lines would pass the check on record kinds.
    EXPECT_TRUE(spline);
    // On-curve points stay inside FreeType's control box (the quadratic
    // halves of a cubic end on the curve).
    FT_BBox b = ref.Box('S');
    for (const Contour& c : cs)
      for (const P& p : c.points)
        if (p.on) {
          EXPECT_GE(p.x, b.xMin * s - 1e-3);
          EXPECT_LE(p.x, b.xMax * s + 1e-3);
          EXPECT_GE(p.y, b.yMin * s - 1e-3);
          EXPECT_LE(p.y, b.yMax * s + 1e-3);
        }
  }
}

TEST(GlyphOutline, FailuresAnswerTheErrorOrNothing) {
  MAT2 id = Identity();
  GLYPHMETRICS gm{};
  {
    Glyphs g(Font("DejaVu Sans", -300));
    std::vector<uint8_t> buf;
    EXPECT_EQ(g.Native(' ', buf), 0u);  // a blank has no outline
    EXPECT_EQ(GetGlyphOutlineW(g.dc, 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    DWORD n = GetGlyphOutlineW(g.dc, 'A', GGO_NATIVE, &gm, 0, nullptr, &id);
    // A polygon header alone is 16 bytes, so more than that means at least one record follows. The
    // buffer made next is a single byte short, and the call must refuse it instead of filling
    // part.
    ASSERT_GT(n, 16u);
    std::vector<uint8_t> small(n - 1);
    EXPECT_EQ(GetGlyphOutlineW(g.dc, 'A', GGO_NATIVE, &gm, n - 1, small.data(), &id), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineW(g.dc, 'A', 1 /* bitmap */, &gm, 0, nullptr, &id), GDI_ERROR);
    // A selected font is not deleted.
    EXPECT_FALSE(DeleteObject(g.font));
  }
  {
    // An unknown family gives errors from both calls, not the outline of some substitute face.
    Glyphs g(Font("No Such Face Anywhere", -300));
    EXPECT_EQ(GetGlyphOutlineW(g.dc, 'A', GGO_NATIVE, &gm, 0, nullptr, &id), GDI_ERROR);
    TEXTMETRICW tm{};
    EXPECT_FALSE(GetTextMetricsW(g.dc, &tm));
  }
  {
    // A face name that fills its field without a terminator is cut there.
    LOGFONTW f = Font("", -300);
    // Overwrites the terminating zero too, so no unit of the field ends the name.
    for (auto& c : f.lfFaceName) c = u'x';
    Glyphs g(f);
    EXPECT_EQ(GetGlyphOutlineW(g.dc, 'A', GGO_NATIVE, &gm, 0, nullptr, &id), GDI_ERROR);
  }
  HDC none = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetGlyphOutlineW(none, 'A', GGO_NATIVE, &gm, 0, nullptr, &id), GDI_ERROR);
  DeleteDC(none);
  // The braces above matter: they end each Glyphs before these counts are taken, so anything still
  // alive here is a leak.
  EXPECT_EQ(ydwin32::LiveFonts(), 0u);
  EXPECT_EQ(ydwin32::LiveMemoryContexts(), 0u);
  RASTERIZER_STATUS rs{};
  ASSERT_TRUE(GetRasterizerCaps(&rs, sizeof rs));
  EXPECT_EQ(rs.wFlags, TT_AVAILABLE | TT_ENABLED);
}

TEST(GlyphOutline, BoldAndItalicSelectOtherFaces) {
  std::vector<uint8_t> regular, bold, italic;
  Glyphs r(Font("DejaVu Sans", -600)), b(Font("DejaVu Sans", -600, true)), i(Font("DejaVu Sans", -600, false, true));
  GLYPHMETRICS gr{}, gb{}, gi{};
  r.Native('l', regular, &gr);
  b.Native('l', bold, &gb);
  i.Native('l', italic, &gi);
  // The letter l is one upright stem, so its box width is the stem's width, and weight or slant
  // shows in it directly.
  EXPECT_GT(gb.gmBlackBoxX, gr.gmBlackBoxX);  // a heavier stem
  double x0, y0, x1, y1, ix0, iy0, ix1, iy1;
  Bounds(Parse(regular), x0, y0, x1, y1);
  Bounds(Parse(italic), ix0, iy0, ix1, iy1);
  EXPECT_GT(ix1 - ix0, (x1 - x0) * 1.5);  // a slanted stem is wider than an upright one
}

// The points of DejaVu Sans as fontTools reads them from the font file: the
// same contours, the same on- and off-curve points in the same order, at
// the scale within 1e-6 of the em.
TEST(GlyphOutline, PointsAgreeWithFontTools) {
  const std::string file = FileOf("DejaVu Sans");
  const std::string out = std::string(testing::TempDir()) + "/fonttools_points.txt";
  const std::string text = "AgoB8%&@Q";
  // The script writes the units per em, then for each character a G line with its code and contour
  // count, and for each contour a C line with the point count followed by lines of x, y and an
  // on-curve flag. The reading loop below depends on exactly this order.
  std::string script =
      "import sys\nfrom fontTools.ttLib import TTFont\nf=TTFont(sys.argv[1])\ng=f.getGlyphSet()\n"
      "cmap=f.getBestCmap()\nglyf=f['glyf']\nupem=f['head'].unitsPerEm\nw=open(sys.argv[2],'w')\n"
      "w.write('%d\\n'%upem)\nfor ch in sys.argv[3]:\n  gl=glyf[cmap[ord(ch)]]\n"
      "  co,ends,fl=gl.getCoordinates(glyf)\n  w.write('G %d %d\\n'%(ord(ch),len(ends)))\n  s=0\n"
      "  for e in ends:\n    w.write('C %d\\n'%(e-s+1))\n"
      "    for k in range(s,e+1): w.write('%d %d %d\\n'%(co[k][0],co[k][1],fl[k]&1))\n    s=e+1\n";
  const std::string scriptFile = std::string(testing::TempDir()) + "/fonttools_points.py";
  std::ofstream(scriptFile) << script;
  // The quotes keep the shell from acting on the ampersand in the text.
  const std::string command = "/usr/bin/python3 " + scriptFile + " '" + file + "' '" + out + "' '" + text + "'";
  // Only a missing module skips the test. Once the import works, a failing script is a failure.
  if (std::system(("/usr/bin/python3 -c 'import fontTools' 2>/dev/null")) != 0) GTEST_SKIP() << "no fontTools";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  int upem = 0;
  in >> upem;
  ASSERT_GT(upem, 0);
  const double em = 1000, s = em / upem;
  Glyphs g(Font("DejaVu Sans", -LONG(em)));
  std::string tagG;
  int code = 0, contours = 0, compared = 0;
  while (in >> tagG >> code >> contours) {
    SCOPED_TRACE(code);
    std::vector<uint8_t> buf;
    ASSERT_GT(g.Native(UINT(code), buf), 0u);
    std::vector<Contour> cs = Parse(buf);
    ASSERT_EQ(int(cs.size()), contours);
    for (int c = 0; c < contours; ++c) {
      std::string tagC;
      int n = 0;
      in >> tagC >> n;
      std::vector<P> ref(static_cast<size_t>(n));
      for (P& p : ref) {
        int on;
        in >> p.x >> p.y >> on;
        p.on = on != 0;
      }
      // fontTools lists the contour from its first stored point; ours
      // starts at the first on-curve one and closes a last curve on it.
      size_t start = 0;
      while (start < ref.size() && !ref[start].on) ++start;
      ASSERT_LT(start, ref.size());
      std::vector<P> ours = cs[size_t(c)].points;
      // When the last segment is a curve, its end point repeats the start and our list is one
      // longer; the repeat is checked and dropped. A closing straight line adds no such point, and
      // the sizes already match.
      if (ours.size() == ref.size() + 1) {
        EXPECT_NEAR(ours.back().x, ours.front().x, kFx);
        EXPECT_NEAR(ours.back().y, ours.front().y, kFx);
        ours.pop_back();
      }
      ASSERT_EQ(ours.size(), ref.size());
      for (size_t k = 0; k < ref.size(); ++k) {
        // Walks the reference from its first on-curve point and wraps round: with start 1 and four
        // points, k = 3 reads index 0.
        const P& r = ref[(start + k) % ref.size()];
        EXPECT_EQ(ours[k].on, r.on) << "point " << k;
        EXPECT_LE(std::fabs(ours[k].x - r.x * s), 1e-6 * em) << "point " << k;
        EXPECT_LE(std::fabs(ours[k].y - r.y * s), 1e-6 * em) << "point " << k;
        ++compared;
      }
    }
  }
  // Guards against an empty or cut-off point file, which would end the loop early with nothing
  // compared.
  EXPECT_GT(compared, 200);
}

}  // namespace

// With the flag a character the face lacks gives 0xFFFF, without it glyph 0; characters that are
// present get the same index either way. The missing one stands third of four, so the answer for G
// also shows that a gap does not shift or stop the rest.
TEST(GlyphOutline, GlyphIndicesMarkTheCharactersAFaceLacks) {
  Glyphs g(Font("DejaVu Sans", -300));
  const char16_t text[] = {u'R', u'U', u'\uE000', u'G'};
  WORD marked[4] = {}, plain[4] = {};
  ASSERT_EQ(GetGlyphIndicesW(g.dc, text, 4, marked, GGI_MARK_NONEXISTING_GLYPHS), 4u);
  ASSERT_EQ(GetGlyphIndicesW(g.dc, text, 4, plain, 0), 4u);
  for (int i : {0, 1, 3}) {
    EXPECT_NE(marked[i], 0xFFFF);
    EXPECT_NE(marked[i], 0);
    EXPECT_EQ(marked[i], plain[i]);
  }
  // Two letters with different indices rule out one constant answer for every character.
  EXPECT_NE(marked[0], marked[1]);
  EXPECT_EQ(marked[2], 0xFFFF);  // a private-use character
  EXPECT_EQ(plain[2], 0);
  HDC none = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetGlyphIndicesW(none, text, 4, marked, 0), GDI_ERROR);
  DeleteDC(none);
  EXPECT_EQ(GetGlyphIndicesW(g.dc, text, 4, nullptr, 0), GDI_ERROR);
}
