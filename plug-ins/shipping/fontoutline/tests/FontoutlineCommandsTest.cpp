// fontoutline and fonttopoly loaded by the host stand-in: the routine
// "FontoutlineToPoly" and the service on texts, lines and empty texts, where
// the glyph contours land against FreeType's own metrics of the face, holes
// against Boost.Geometry, and the menu command's replacements, messages and
// undo.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "HostRoutines.h"
#include "IFontoutlineConv.h"
#include "TextLayoutRecord.h"
#include "Win32Glyphs.h"
#include "ydfc/math/IPolygonDefinition.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using ydhost::Document;
using ydhost::Object;
using ydhost::ObjectId;

constexpr int16_t kText = 10, kGroup = 11, kPolyline = 21;

class FontoutlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  }
  void TearDown() override {
    host.UnloadAll();
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }
  std::string Run(const std::string& lines, bool loadTopoly = true) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, ".");
    ydhost::ModuleScope asHost(host, nullptr);
    std::istringstream in((loaded ? "" : std::string("load fontoutline\n") + (loadTopoly ? "load fonttopoly\n" : "")) +
                          lines);
    loaded = true;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      EXPECT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
    }
    return out.str();
  }
  // Every object of a type, depth first through the layers and groups.
  std::vector<ObjectId> All(int16_t type) {
    std::vector<ObjectId> out;
    Document& doc = host.Doc();
    std::function<void(ObjectId)> walk = [&](ObjectId owner) {
      for (ObjectId id : doc.ListOf(owner, ydhost::ListKind::Members)) {
        if (doc.Find(id)->type == type) out.push_back(id);
        walk(id);
      }
    };
    for (ObjectId layer : doc.ListOf(0, ydhost::ListKind::Layers)) walk(layer);
    return out;
  }
  ObjectId LastText() {
    auto texts = All(kText);
    return texts.empty() ? 0 : texts.back();
  }
  std::vector<ObjectId> Members(ObjectId group) { return host.Doc().ListOf(group, ydhost::ListKind::Members); }
  std::vector<ObjectId> Holes(ObjectId outer) { return host.Doc().ListOf(outer, ydhost::ListKind::Aux); }
  const Object& O(ObjectId id) { return *host.Doc().Find(id); }
  static void Box(const Object& o, double& x0, double& y0, double& x1, double& y1) {
    x0 = y0 = 1e300, x1 = y1 = -1e300;
    for (const auto& v : o.verts)
      x0 = std::min(x0, v.pt.x), y0 = std::min(y0, v.pt.y), x1 = std::max(x1, v.pt.x), y1 = std::max(y1, v.pt.y);
  }
  static int Result(const std::string& out) {
    auto at = out.rfind("result=");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 7));
  }
  TextLayoutRecord Layout(ObjectId text) {
    TextLayoutRecord in, out;
    in.text = Document::HandleOf(text);
    host.Requests()[kRequestTextLayout](&in, &out);
    return out;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      if (a.kind == "message") out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  std::vector<std::string> violations;
  bool loaded = false;
};

// FreeType's own reading of a face, unscaled.
struct Reference {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  bool Open(const std::string& file) {
    return FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, file.c_str(), 0, &face) == 0;
  }
  ~Reference() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  FT_BBox Box(unsigned code) {
    FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE);
    FT_BBox b;
    FT_Outline_Get_CBox(&face->glyph->outline, &b);
    return b;
  }
  double Advance(unsigned code) {
    FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_SCALE);
    return double(face->glyph->metrics.horiAdvance);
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
  if (m && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<char*>(file);
  if (m) FcPatternDestroy(m);
  FcPatternDestroy(p);
  return out;
}

TEST_F(FontoutlineTest, TheRoutineAnswersTheEngineStatus) {
  // A line: status 2, no group left behind.
  std::string out = Run("line l 0 0 10 0\nroutine FontoutlineToPoly l\n");
  EXPECT_EQ(Result(out), 2);
  EXPECT_TRUE(All(kGroup).empty());
  // Blanks only: the pen moved, nothing made.
  Run("text blanks 0 0 a b\n");
  auto remove = host.Routines().Get<YDFC::Routines::Info::DeleteTextCharacters>();
  remove(Document::HandleOf(LastText()), 2, 1);
  remove(Document::HandleOf(LastText()), 0, 1);
  out = Run("routine FontoutlineToPoly blanks\n");
  EXPECT_EQ(Result(out), 1) << out;
  EXPECT_TRUE(All(kGroup).empty());
  // An empty text: status 3.
  Run("text empty 0 50 x\n");
  ObjectId empty = LastText();
  host.Routines().Get<YDFC::Routines::Info::DeleteTextCharacters>()(Document::HandleOf(empty), 0, 1);
  out = Run("routine FontoutlineToPoly empty\n");
  EXPECT_EQ(Result(out), 3);
  EXPECT_TRUE(All(kGroup).empty());
  // A letter: status 0 and a group of polylines.
  out = Run("text o 0 100 o\nroutine FontoutlineToPoly o\n");
  EXPECT_EQ(Result(out), 0);
  ASSERT_EQ(All(kGroup).size(), 1u);
  for (ObjectId m : Members(All(kGroup)[0])) EXPECT_EQ(O(m).type, kPolyline);
}

TEST_F(FontoutlineTest, GlyphsLandWhereFreeTypePutsThemAndAdvanceByTheLayout) {
  Run("text word 0 0 oo\nroutine FontoutlineToPoly word\n");
  ASSERT_EQ(All(kGroup).size(), 1u);
  const std::vector<ObjectId> outers = Members(All(kGroup)[0]);
  ASSERT_EQ(outers.size(), 2u);  // one ring per o, its hole attached to it
  Reference ref;
  ASSERT_TRUE(ref.Open(FileOf("Arial")));
  // A 10 mm text is taken at 28 points; twice that as the glyph's em in
  // tenths of a millimetre, truncated, and halved back into millimetres.
  const double em = double(long(56 * 3.5277777777777777)) * 0.5 * 0.1;
  const FT_BBox b = ref.Box('o');
  const double s = em / ref.face->units_per_EM;
  double first[4], second[4];
  Box(O(outers[0]), first[0], first[1], first[2], first[3]);
  Box(O(outers[1]), second[0], second[1], second[2], second[3]);
  // The outer ring's control points span FreeType's box of the glyph.
  EXPECT_NEAR(first[2] - first[0], (b.xMax - b.xMin) * s, 1e-6);
  EXPECT_NEAR(first[3] - first[1], (b.yMax - b.yMin) * s, 1e-6);
  EXPECT_NEAR(second[1], first[1], 1e-9);
  const TextLayoutRecord layout = Layout(LastText());
  // The record is packed: its pointers are copied out before use.
  const double* advances = layout.advances;
  ASSERT_TRUE(advances);
  EXPECT_NEAR(second[0] - first[0], advances[0], 1e-9);
  // The advance is FreeType's at that em, to whole tenths of a millimetre
  // at twice the size.
  EXPECT_NEAR(advances[0], std::lround(ref.Advance('o') * 2 * s * 10) / 20.0, 1e-9);
  // Each o has one hole, running the other way.
  for (ObjectId o : outers) {
    ASSERT_EQ(Holes(o).size(), 1u);
    double hx0, hy0, hx1, hy1, ox0, oy0, ox1, oy1;
    Box(O(Holes(o)[0]), hx0, hy0, hx1, hy1);
    Box(O(o), ox0, oy0, ox1, oy1);
    EXPECT_TRUE(hx0 > ox0 && hx1 < ox1 && hy0 > oy0 && hy1 < oy1);
  }
  // The first baseline lies the font's ascent below the text box's top: the
  // ascent is measured at twice the size rounded (57 points, not 2 x 28).
  WorldRect box{};
  host.Routines().Get<YDFC::Routines::Info::GetObjectBounds>()(Document::HandleOf(LastText()), &box);
  const double ascentEm = double(long(57 * 3.5277777777777777));
  const double ascent = std::ceil(ref.face->ascender * ascentEm / ref.face->units_per_EM - 1e-9) / 508.0 * 25.4;
  EXPECT_NEAR(first[1], box.top - ascent + b.yMin * s, 1e-6);
}

// The contours of a glyph as the glyph layer writes them, each vertex as
// the engine must add it: the start and line points as corners, every point
// of a quadratic record a control vertex but its last.
struct Vertex {
  double x, y;
  int type;
};
std::vector<std::vector<Vertex>> NativeContours(const char16_t* face, UINT code, LONG height) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetMapMode(dc, MM_LOMETRIC);
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  for (size_t i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ before = SelectObject(dc, font);
  MAT2 id{};
  id.eM11.value = id.eM22.value = 1;
  GLYPHMETRICS gm{};
  DWORD n = GetGlyphOutlineW(dc, code, GGO_NATIVE, &gm, 0, nullptr, &id);
  std::vector<uint8_t> buf(n);
  GetGlyphOutlineW(dc, code, GGO_NATIVE, &gm, n, buf.data(), &id);
  SelectObject(dc, before);
  DeleteObject(font);
  DeleteDC(dc);
  auto fx = [](const FIXED& f) { return f.value + f.fract / 65536.0; };
  std::vector<std::vector<Vertex>> out;
  for (size_t at = 0; at + sizeof(TTPOLYGONHEADER) <= buf.size();) {
    TTPOLYGONHEADER h;
    std::memcpy(&h, buf.data() + at, sizeof h);
    std::vector<Vertex> c{{fx(h.pfxStart.x), fx(h.pfxStart.y), 0}};
    for (size_t r = at + sizeof h; r < at + h.cb;) {
      WORD kind, count;
      std::memcpy(&kind, buf.data() + r, 2);
      std::memcpy(&count, buf.data() + r + 2, 2);
      for (WORD k = 0; k < count; ++k) {
        POINTFX q;
        std::memcpy(&q, buf.data() + r + 4 + 8 * k, 8);
        c.push_back({fx(q.x), fx(q.y), kind == TT_PRIM_QSPLINE && k + 1 < count ? 1 : 0});
      }
      r += 4 + 8 * size_t(count);
    }
    out.push_back(c);
    at += h.cb;
  }
  return out;
}

TEST_F(FontoutlineTest, PolylineVerticesAreTheNativeRecordsScaledToTheText) {
  Run("text g 0 0 o\nroutine FontoutlineToPoly g\n");
  ASSERT_EQ(All(kGroup).size(), 1u);
  const std::vector<ObjectId> outers = Members(All(kGroup)[0]);
  ASSERT_EQ(outers.size(), 1u);
  ASSERT_EQ(Holes(outers[0]).size(), 1u);
  // The glyph at twice the text's 28 points; device units to millimetres at
  // the text's size.
  const auto native = NativeContours(u"Arial", 'o', -LONG(56 * 3.5277777777777777));
  ASSERT_EQ(native.size(), 2u);
  const double s = 0.5 * 0.1;
  std::vector<const Object*> made = {&O(outers[0]), &O(Holes(outers[0])[0])};
  for (const Object* poly : made) {
    // Each polyline is one of the two native contours, vertex for vertex,
    // moved by the same pen.
    bool matched = false;
    for (const auto& c : native) {
      if (c.size() != poly->verts.size()) continue;
      const double dx = poly->verts[0].pt.x - c[0].x * s, dy = poly->verts[0].pt.y - c[0].y * s;
      bool same = true;
      for (size_t k = 0; k < c.size() && same; ++k)
        same = poly->verts[k].type == c[k].type && std::fabs(poly->verts[k].pt.x - (c[k].x * s + dx)) < 1e-9 &&
               std::fabs(poly->verts[k].pt.y - (c[k].y * s + dy)) < 1e-9;
      matched |= same;
    }
    EXPECT_TRUE(matched);
    EXPECT_TRUE(poly->closed);
  }
}

TEST_F(FontoutlineTest, JustifiedLinesStartWhereTheSlackPutsThem) {
  // The same two letters left-aligned, centred and right-aligned at one
  // anchor: the host's box puts the anchor at its left, middle or right;
  // the line starts half the slack, or all of it, into the box.
  auto setJust = host.Routines().Get<YDFC::Routines::Info::SetTextJustification>();
  double xMin[4] = {0, 0, 0, 0};
  double sum = 0;
  for (int16_t just : {1, 2, 3}) {
    Run("text t 0 0 ab\n");
    const ObjectId text = LastText();
    setJust(Document::HandleOf(text), just);
    const TextLayoutRecord layout = Layout(text);
    const double* advances = layout.advances;
    sum = advances[0] + advances[1];
    const size_t before = All(kGroup).size();
    Run("routine FontoutlineToPoly t\n");
    ASSERT_EQ(All(kGroup).size(), before + 1);
    double x0, y0, x1, y1;
    Box(O(Members(All(kGroup).back())[0]), x0, y0, x1, y1);
    xMin[just] = x0;
  }
  EXPECT_NEAR(xMin[2] - xMin[1], -sum / 2, 1e-9);
  EXPECT_NEAR(xMin[3] - xMin[1], -sum, 1e-9);
}

// Centred lines of two widths: each line's slack is its own (the first
// line's sum stops where the second line starts).
TEST_F(FontoutlineTest, EachCentredLineStartsByItsOwnSlack) {
  Run("text t 0 0 oxoo\n");
  const KDObjectHandle h = Document::HandleOf(LastText());
  host.Routines().Get<YDFC::Routines::Info::DeleteTextCharacters>()(h, 1, 1);
  host.Routines().Get<YDFC::Routines::Info::InsertTextCharacters>()(h, 1, TXString(u"\r"), 0);
  host.Routines().Get<YDFC::Routines::Info::SetTextJustification>()(h, 2);
  const TextLayoutRecord layout = Layout(LastText());
  ASSERT_EQ(layout.lineCount, 2);
  const double o = layout.advances[0];
  ASSERT_GT(o, 0);
  Run("routine FontoutlineToPoly t\n");
  ASSERT_EQ(All(kGroup).size(), 1u);
  const auto outers = Members(All(kGroup)[0]);
  ASSERT_EQ(outers.size(), 3u);
  double a[4], b[4];
  Box(O(outers[0]), a[0], a[1], a[2], a[3]);
  Box(O(outers[1]), b[0], b[1], b[2], b[3]);
  // "o" alone on the first line, "oo" on the second, which fills the box.
  EXPECT_NEAR(a[0] - b[0], o / 2, 1e-9);
}

TEST_F(FontoutlineTest, ASecondLineStartsAtTheLeftOneLineAdvanceBelow) {
  Run("text t 0 0 oxo\n");
  const KDObjectHandle h = Document::HandleOf(LastText());
  host.Routines().Get<YDFC::Routines::Info::DeleteTextCharacters>()(h, 1, 1);
  host.Routines().Get<YDFC::Routines::Info::InsertTextCharacters>()(h, 1, TXString(u"\r"), 0);
  const TextLayoutRecord layout = Layout(LastText());
  ASSERT_EQ(layout.lineCount, 2);
  const uint16_t* starts = layout.lineStarts;
  EXPECT_EQ(starts[1], 2);
  Run("routine FontoutlineToPoly t\n");
  ASSERT_EQ(All(kGroup).size(), 1u);
  const auto outers = Members(All(kGroup)[0]);
  ASSERT_EQ(outers.size(), 2u);
  double a[4], b[4];
  Box(O(outers[0]), a[0], a[1], a[2], a[3]);
  Box(O(outers[1]), b[0], b[1], b[2], b[3]);
  double advance = 0;
  host.Routines().Get<YDFC::Routines::Info::Routine257>()(h, 1, &advance);
  EXPECT_DOUBLE_EQ(advance, 10.0);  // 0.2 of this 10 mm line and 0.8 of the next
  EXPECT_NEAR(b[0], a[0], 1e-9);
  EXPECT_NEAR(a[1] - b[1], advance, 1e-9);
}

TEST_F(FontoutlineTest, ARotatedTextGivesTheRotatedOutlines) {
  // The command turns the group about the centre of the text's bounds: the
  // result is the upright text's outline turned about the text's anchor.
  Run("text up 20 10 ab\nselect up\nmenu fonttopoly\n");
  ASSERT_EQ(All(kGroup).size(), 1u);
  const ObjectId upright = All(kGroup)[0];
  EXPECT_TRUE(Messages().empty());  // everything converted: nothing to say
  Run("text turned 20 10 ab\n");
  host.Routines().Get<YDFC::Routines::Info::SetTextOrientation>()(Document::HandleOf(LastText()), 30, 0);
  Run("select turned\nmenu fonttopoly\n");
  auto groups = All(kGroup);
  ASSERT_EQ(groups.size(), 2u);
  const ObjectId turned = groups[0] == upright ? groups[1] : groups[0];
  const auto a = Members(upright), b = Members(turned);
  ASSERT_EQ(a.size(), b.size());
  const double c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
  for (size_t k = 0; k < a.size(); ++k) {
    ASSERT_EQ(O(a[k]).verts.size(), O(b[k]).verts.size());
    for (size_t v = 0; v < O(a[k]).verts.size(); ++v) {
      const WorldPt& p = O(a[k]).verts[v].pt;
      const WorldPt& q = O(b[k]).verts[v].pt;
      const double dx = p.x - 20, dy = p.y - 10;
      EXPECT_NEAR(q.x, 20 + dx * c - dy * s, 1e-9);
      EXPECT_NEAR(q.y, 10 + dx * s + dy * c, 1e-9);
    }
  }
}

TEST_F(FontoutlineTest, ARightToLeftLineIsDrawnTurnedWithItsDigitsInOrder) {
  // Alef, bet, a blank, 1, 2: drawn from the left as 1, 2, blank, bet, alef.
  Run("text t 0 0 x\n");
  const KDObjectHandle h = Document::HandleOf(LastText());
  host.Routines().Get<YDFC::Routines::Info::InsertTextCharacters>()(h, 0, TXString(u"\u05D0\u05D1 12"), 0);
  host.Routines().Get<YDFC::Routines::Info::DeleteTextCharacters>()(h, 5, 1);
  ASSERT_TRUE(Layout(LastText()).rightToLeft);
  Run("routine FontoutlineToPoly t\n");
  ASSERT_EQ(All(kGroup).size(), 1u);
  std::vector<std::pair<double, size_t>> byLeft;  // left edge, vertex count of each outer ring
  for (ObjectId o : Members(All(kGroup)[0])) {
    double x0, y0, x1, y1;
    Box(O(o), x0, y0, x1, y1);
    byLeft.emplace_back(x0, O(o).verts.size());
  }
  std::sort(byLeft.begin(), byLeft.end());
  const LONG em = -LONG(56 * 3.5277777777777777);
  std::vector<size_t> expected;
  for (UINT code : {UINT('1'), UINT('2'), UINT(0x05D1), UINT(0x05D0)})
    expected.push_back(NativeContours(u"Arial", code, em).at(0).size());
  ASSERT_EQ(byLeft.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(byLeft[k].second, expected[k]) << "glyph " << k;
}

TEST_F(FontoutlineTest, HolesAreThoseBoostFindsTheDeepestOuterFor) {
  struct Case {
    const char* text;
    size_t holes;
  };
  const Case cases[] = {{"O", 1}, {"B", 2}, {"8", 2}, {"%", 2}, {"\xC3\xA4", 1}};
  double y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t groupsBefore = All(kGroup).size();
    Run(std::string("text t 0 ") + std::to_string(y) + " " + c.text + "\nroutine FontoutlineToPoly t\n");
    y += 50;
    auto groups = All(kGroup);
    ASSERT_EQ(groups.size(), groupsBefore + 1);
    auto ring = [this](ObjectId id) {
      BPolygon p;
      for (const auto& v : O(id).verts) bg::append(p.outer(), BPoint(v.pt.x, v.pt.y));
      bg::correct(p);
      return p;
    };
    std::vector<ObjectId> outers = Members(groups.back());
    size_t holes = 0;
    for (ObjectId owner : outers)
      for (ObjectId h : Holes(owner)) {
        ++holes;
        const auto& v = O(h).verts.front().pt;
        const BPoint first(v.x, v.y);
        ObjectId deepest = 0;
        double area = 1e300;
        for (ObjectId o : outers)
          if (bg::within(first, ring(o)) && bg::area(ring(o)) < area) deepest = o, area = bg::area(ring(o));
        EXPECT_EQ(deepest, owner);
      }
    EXPECT_EQ(holes, c.holes);
  }
}

struct Recorder : Yardlow::Math::IFontoutlineConvListener {
  std::string events;
  std::map<int32_t, int> types;
  std::vector<size_t> sizes;  // the vertices of each contour, in order
  void BeginPolygon() override { events += "P", sizes.push_back(0); }
  void EndPolygon() override { events += "p"; }
  void BeginHole() override { events += "H", sizes.push_back(0); }
  void EndHole() override { events += "h"; }
  void AddVertex(const WorldPt&, int32_t type, double) override {
    ++types[type];
    if (!sizes.empty()) ++sizes.back();
    if (events.empty() || events.back() != 'v') events += "v";
  }
};

TEST_F(FontoutlineTest, TheServiceMapsTheStatusAndReportsHoles) {
  Run("text o 0 0 o\nline l 0 0 10 0\ntext e 0 50 x\n");
  ObjectId empty = LastText();
  host.Routines().Get<YDFC::Routines::Info::DeleteTextCharacters>()(Document::HandleOf(empty), 0, 1);
  ydhost::ModuleScope asHost(host, nullptr);
  void* made = nullptr;
  ASSERT_EQ(host.Query(Yardlow::Math::IID_IFontoutlineConv, &made), 0);
  auto* conv = static_cast<Yardlow::Math::IFontoutlineConv*>(made);
  KDObjectHandle group = nullptr;
  // The line and the empty text.
  Document& doc = host.Doc();
  KDObjectHandle lineHandle = nullptr;
  for (ObjectId layer : doc.ListOf(0, ydhost::ListKind::Layers))
    for (ObjectId id : doc.ListOf(layer, ydhost::ListKind::Members))
      if (doc.Find(id)->type == 2) lineHandle = Document::HandleOf(id);
  ASSERT_TRUE(lineHandle);
  EXPECT_EQ(conv->ConvertToObjects(lineHandle, &group), 101);
  EXPECT_EQ(conv->ConvertToObjects(Document::HandleOf(empty), &group), 102);
  EXPECT_EQ(group, nullptr);
  Recorder r;
  EXPECT_EQ(conv->ConvertToListener(Document::HandleOf(All(kText).front()), &r), 0);
  EXPECT_EQ(r.events, "PvHvhp");
  // Each contour with exactly the native outline's vertices.
  std::vector<size_t> native;
  for (const auto& c : NativeContours(u"Arial", 'o', -LONG(56 * 3.5277777777777777))) native.push_back(c.size());
  std::vector<size_t> reported = r.sizes;
  std::sort(native.begin(), native.end());
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, native);
  // A TrueType o is all curves: control vertices and the corners between.
  EXPECT_GT(r.types[1], r.types[0]);
  EXPECT_GT(r.types[0], 2);
  EXPECT_EQ(r.types.size(), 2u);
  EXPECT_TRUE(All(kGroup).empty());
  conv->Release();
}

// The receiver keeps every outer contour it is handed (with its holes) and
// counts its own references.
class PolyDefs final : public Yardlow::Math::IPolyDefReceiver {
 public:
  ~PolyDefs() override {
    for (IPolygonDefinition* p : polygons) p->Release();
  }
  uint32_t AddRef() override { return uint32_t(++count); }
  uint32_t Release() override { return uint32_t(--count); }
  void TakePolygon(IYDUnknown* polygon) override {
    polygon->AddRef();
    polygons.push_back(static_cast<IPolygonDefinition*>(polygon));
  }
  std::vector<IPolygonDefinition*> polygons;
  int count = 0;
};

TEST_F(FontoutlineTest, TheServiceHandsEachOuterContourToTheReceiver) {
  Run("text ol 0 0 ol\nline l 0 0 10 0\n");
  ydhost::ModuleScope asHost(host, nullptr);
  void* made = nullptr;
  ASSERT_EQ(host.Query(Yardlow::Math::IID_IFontoutlineConv, &made), 0);
  auto* conv = static_cast<Yardlow::Math::IFontoutlineConv*>(made);
  PolyDefs receiver;
  EXPECT_EQ(conv->ConvertToPolyDefs(Document::HandleOf(All(kText).front()), &receiver), 0);
  // "o" and "l": two outer contours (the hole of the o goes with its ring).
  ASSERT_EQ(receiver.polygons.size(), 2u);
  for (IPolygonDefinition* p : receiver.polygons) {
    uint32_t n = 0;
    p->GetVertexCount(&n);
    EXPECT_GE(n, 4u);
  }
  // The l lies right of the o.
  WorldPt o0, l0;
  receiver.polygons[0]->GetVertex(0, &o0);
  receiver.polygons[1]->GetVertex(0, &l0);
  EXPECT_GT(l0.x, o0.x);
  EXPECT_EQ(receiver.count, 0);  // every reference it took was given back
  PolyDefs none;
  KDObjectHandle lineHandle = nullptr;
  for (ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
    if (host.Doc().Find(id)->type == 2) lineHandle = Document::HandleOf(id);
  EXPECT_EQ(conv->ConvertToPolyDefs(lineHandle, &none), 101);
  EXPECT_TRUE(none.polygons.empty());
  EXPECT_EQ(conv->ConvertToPolyDefs(Document::HandleOf(All(kText).front()), nullptr), 0);
  conv->Release();
}

TEST_F(FontoutlineTest, TheCommandReplacesUnlockedTextsInOneUndoStep) {
  Run("text a 0 0 Yardlow\ntext b 0 40 2D\nlock b\nselect a b\nmenu fonttopoly\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Locked texts were not converted."});
  ASSERT_EQ(All(kText).size(), 1u);  // the locked one stays
  ASSERT_EQ(All(kGroup).size(), 1u);
  EXPECT_GT(Members(All(kGroup)[0]).size(), 5u);
  Run("undo\n");
  EXPECT_EQ(All(kText).size(), 2u);
  EXPECT_TRUE(All(kGroup).empty());
}

TEST_F(FontoutlineTest, TheCommandsMessages) {
  // Nothing visited that is a text: 11000/1.
  Run("line l 0 0 10 0\nselect l\nmenu fonttopoly\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"No text was converted: select the texts to turn into polylines."});
  // An empty text: the routine answers 3, the text stays, 11000/2.
  Run("text e 0 50 x\n");
  host.Routines().Get<YDFC::Routines::Info::DeleteTextCharacters>()(Document::HandleOf(LastText()), 0, 1);
  Run("select e\nmenu fonttopoly\n");
  EXPECT_EQ(Messages().back(), "Some texts could not be converted into polylines.");
  EXPECT_EQ(All(kText).size(), 1u);
}

TEST(FontoutlineMissing, WithoutFontoutlineTheTextStaysAndTheCommandSaysSo) {
  ydhost::Host host{YD_RESOURCE_DIR};
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, ".");
  ydhost::ModuleScope asHost(host, nullptr);
  for (const char* line : {"load fonttopoly", "text a 0 0 Yardlow", "select a", "menu fonttopoly"})
    EXPECT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  size_t texts = 0;
  for (ObjectId layer : host.Doc().ListOf(0, ydhost::ListKind::Layers))
    for (ObjectId id : host.Doc().ListOf(layer, ydhost::ListKind::Members)) texts += host.Doc().Find(id)->type == kText;
  EXPECT_EQ(texts, 1u);
  ASSERT_FALSE(ydhost::UIModel::Of(host).Alerts().empty());
  EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(host).Alerts().back().texts.at(0)),
            "Some texts could not be converted into polylines.");
  host.UnloadAll();
}

}  // namespace
