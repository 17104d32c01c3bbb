// The host's pictures: the plan view of 3D objects (where their placements
// put them), holes, the smallest text size on the page, and the rendered 3D
// view (its refusals, and a cube drawn where its camera says).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "Fixture.h"
#include "TXString.h"
#include "ydhost/DocDump.h"
#include "ydhost/Extensions.h"
#include "ydhost/Meshes.h"
#include "ydhost/ModelView.h"
#include "ydhost/Pictures.h"
#include "ydhost/Session.h"

namespace {

namespace fs = std::filesystem;

// The bounds of the numbers (x y pairs) in the path data of the element
// that starts at `id`, as far as its end.
struct Range {
  double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
};
Range PathBounds(const std::string& svg, const std::string& id) {
  Range r;
  const size_t at = svg.find("id=\"" + id + "\"");
  if (at == std::string::npos) return r;
  const size_t end = svg.find("</g>", at);
  const std::string part = svg.substr(at, end == std::string::npos ? std::string::npos : end - at);
  static const std::regex d("d=\"([^\"]*)\"");
  for (auto m = std::sregex_iterator(part.begin(), part.end(), d); m != std::sregex_iterator(); ++m) {
    std::string data = (*m)[1];
    std::replace_if(data.begin(), data.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }, ' ');
    std::istringstream in(data);
    double x, y;
    while (in >> x >> y)
      r.minX = std::min(r.minX, x), r.maxX = std::max(r.maxX, x), r.minY = std::min(r.minY, y),
      r.maxY = std::max(r.maxY, y);
  }
  return r;
}

std::string Id(ydhost::Document& doc, KDObjectHandle h) { return "o" + std::to_string(ydhost::Document::IdOf(h)); }

KDObjectHandle Slab(CallBackBlock* cb, double w, double d, double bottom, double top) {
  KDObjectHandle ex = JD_CreateExtrude(cb, bottom, top);
  JD_AddObjectToContainer(cb, JD_CreateRectangle(cb, WorldRect{d, 0, 0, w}), ex);
  return ex;
}

TEST_F(CatalogueTest, PlanViewDrawsExtrudesWhereTheirMatricesAndContainersPutThem) {
  // Turned a quarter to the left and moved 1000 along x by its matrix, in a
  // group then moved by (500, 200): the 100 x 50 profile lands at
  // x 1450..1500, y 200..300.
  KDObjectHandle ex = Slab(cb, 100, 50, 0, 30);
  TransformMatrix m;
  m.mat[0][0] = 0, m.mat[0][1] = 1, m.mat[1][0] = -1, m.mat[1][1] = 0;
  m.mat[3][0] = 1000;
  JD_SetEntityMatrix(cb, ex, m);
  KDObjectHandle group = JD_CreateGroup(cb);
  JD_AddObjectToContainer(cb, ex, group);
  JD_MoveObject(cb, group, 500, 200);
  // The same slab in a symbol placed at (3000, 0) turned by 90 degrees:
  // x 2950..3000, y 0..100.
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Slab"));
  KDObjectHandle inner = Slab(cb, 100, 50, 0, 30);
  JD_AddObjectToContainer(cb, inner, def);
  JD_PlaceSymbolByName(cb, TXString("Slab"), P(3000, 0), 90);

  const std::string svg = ydhost::DumpSvg(doc());
  struct Case {
    KDObjectHandle object;
    Range want;
  } cases[] = {{ex, {1450, 200, 1500, 300}}, {inner, {2950, 0, 3000, 100}}};
  for (const Case& c : cases) {
    const Range got = PathBounds(svg, Id(doc(), c.object));
    EXPECT_NEAR(got.minX, c.want.minX, 1e-6) << Id(doc(), c.object) << "\n" << svg;
    EXPECT_NEAR(got.minY, c.want.minY, 1e-6) << Id(doc(), c.object);
    EXPECT_NEAR(got.maxX, c.want.maxX, 1e-6) << Id(doc(), c.object);
    EXPECT_NEAR(got.maxY, c.want.maxY, 1e-6) << Id(doc(), c.object);
  }
  // The view box holds both where they stand, not their profiles.
  EXPECT_NE(svg.find("viewBox=\""), std::string::npos);
  std::istringstream box(svg.substr(svg.find("viewBox=\"") + 9));
  double x0, y0, w, h;
  box >> x0 >> y0 >> w >> h;
  EXPECT_LT(x0, 1450);
  EXPECT_GT(x0, 1000);  // nothing drawn at the profiles' own place near 0
  EXPECT_GT(x0 + w, 3000);
}

// A symbol placed by a matrix of its own (turned a quarter to the left and
// moved 1000 along x) draws its content where that matrix, then its
// location, put it; moving the symbol moves it once.
TEST_F(CatalogueTest, PlanViewDrawsASymbolPlacedByItsMatrixAndMovesItOnce) {
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Post"));
  KDObjectHandle inner = Slab(cb, 100, 50, 0, 30);
  JD_AddObjectToContainer(cb, inner, def);
  KDObjectHandle symbol = JD_PlaceSymbolByName(cb, TXString("Post"), P(0, 0), 0);
  ASSERT_NE(symbol, nullptr);
  TransformMatrix m;
  m.mat[0][0] = 0, m.mat[0][1] = 1, m.mat[1][0] = -1, m.mat[1][1] = 0;
  m.mat[3][0] = 1000;
  JD_SetObjectMatrix(cb, symbol, m);
  const Range placed = PathBounds(ydhost::DumpSvg(doc()), Id(doc(), inner));
  EXPECT_NEAR(placed.minX, 950, 1e-6);
  EXPECT_NEAR(placed.maxX, 1000, 1e-6);
  EXPECT_NEAR(placed.minY, 0, 1e-6);
  EXPECT_NEAR(placed.maxY, 100, 1e-6);
  JD_MoveObject(cb, symbol, 500, 200);
  const Range moved = PathBounds(ydhost::DumpSvg(doc()), Id(doc(), inner));
  EXPECT_NEAR(moved.minX, 1450, 1e-6);
  EXPECT_NEAR(moved.maxX, 1500, 1e-6);
  EXPECT_NEAR(moved.minY, 200, 1e-6);
  EXPECT_NEAR(moved.maxY, 300, 1e-6);
  TransformMatrix back{};
  JD_GetObjectMatrix(cb, symbol, &back);
  EXPECT_NEAR(back.mat[3][0], 1500, 1e-9);
  EXPECT_NEAR(back.mat[3][1], 200, 1e-9);
}

// A symbol placed at (3000, 0) turned by 90 degrees whose matrix is read,
// raised by 50 and written back stays where it was drawn (x 2950..3000,
// y 0..100), and its matrix reads back as written.
TEST_F(CatalogueTest, ASymbolsMatrixReadAndWrittenBackKeepsItsPlace) {
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Slab"));
  KDObjectHandle inner = Slab(cb, 100, 50, 0, 30);
  JD_AddObjectToContainer(cb, inner, def);
  KDObjectHandle symbol = JD_PlaceSymbolByName(cb, TXString("Slab"), P(3000, 0), 90);
  ASSERT_NE(symbol, nullptr);
  TransformMatrix m{};
  JD_GetObjectMatrix(cb, symbol, &m);
  m.mat[3][2] += 50;
  JD_SetObjectMatrix(cb, symbol, m);
  const Range got = PathBounds(ydhost::DumpSvg(doc()), Id(doc(), inner));
  EXPECT_NEAR(got.minX, 2950, 1e-6);
  EXPECT_NEAR(got.maxX, 3000, 1e-6);
  EXPECT_NEAR(got.minY, 0, 1e-6);
  EXPECT_NEAR(got.maxY, 100, 1e-6);
  TransformMatrix back{};
  JD_GetObjectMatrix(cb, symbol, &back);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(back.mat[r][c], m.mat[r][c], 1e-9) << r << " " << c;
}

TEST_F(CatalogueTest, PlanViewDrawsAPolygonsHolesEvenOdd) {
  KDObjectHandle outer = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(0, 0), P(100, 0), P(100, 100), P(0, 100)}) JD_AddPolyVertex(cb, outer, pt, 0, 0, true);
  JD_SetPolyClosed(cb, outer, true);
  JD_SetFillPattern(cb, outer, 1);
  JD_SetColors(cb, outer, ColorRecord{0, 5, 0, 0});  // a solid fill shows its back colour
  KDObjectHandle hole = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(25, 25), P(75, 25), P(75, 75), P(25, 75)}) JD_AddPolyVertex(cb, hole, pt, 0, 0, true);
  JD_SetPolyClosed(cb, hole, true);
  JD_AttachAuxObject(cb, hole, outer);
  const std::string svg = ydhost::DumpSvg(doc());
  EXPECT_NE(svg.find("d=\"M0 0 L100 0 L100 100 L0 100 Z M25 25 L75 25 L75 75 L25 75 Z\" fill-rule=\"evenodd\""),
            std::string::npos)
      << svg;
  // Rendered, the hole's middle shows the paper, the ring the fill.
  ASSERT_STRNE(YD_RSVG_CONVERT, "") << "rsvg-convert is missing: run scripts/install-deps";
  const fs::path dir = fs::path(YD_BINARY_DIR) / "picture-views";
  fs::create_directories(dir);
  std::ofstream(dir / "hole.svg") << svg;
  const std::string command = std::string(YD_RSVG_CONVERT) + " -b white -o '" + (dir / "hole.png").string() + "' '" +
                              (dir / "hole.svg").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ydhost::ReadPng((dir / "hole.png").string(), w, h, rgba));
  auto pixel = [&](double x, double y) {  // document point to the picture (margin 5 of 110)
    const int px = int((x + 5) / 110 * w), py = int((105 - y) / 110 * h);
    const uint8_t* p = &rgba[(size_t(py) * size_t(w) + size_t(px)) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  };
  EXPECT_EQ(pixel(50, 50), 0xffffffu);
  EXPECT_NE(pixel(12, 50), 0xffffffu);
  EXPECT_NE(pixel(88, 88), 0xffffffu);
}

// The outline of a solid from above depends on its shape alone: the union of
// two slabs made in either order (the boolean splits and orders its faces
// differently) draws the same path, its ring from its least corner, without
// the points the split leaves on its straight sides.
TEST_F(CatalogueTest, PlanViewDrawsTheSameOutlineForTheSameShapeHoweverItsFacesAreSplit) {
  auto outline = [this](bool swapped) {
    KDObjectHandle a = Slab(cb, 100, 50, 0, 30);
    KDObjectHandle b = Slab(cb, 60, 60, 10, 40);
    JD_MoveObject(cb, b, 70, 20);
    KDObjectHandle result = nullptr;
    EXPECT_EQ(swapped ? JD_AddSolid(cb, b, a, &result) : JD_AddSolid(cb, a, b, &result), 0);
    EXPECT_NE(result, nullptr);
    const std::string svg = ydhost::DumpSvg(doc());
    const size_t at = svg.find("id=\"" + Id(doc(), result) + "\"");
    EXPECT_NE(at, std::string::npos) << svg;
    const size_t d = svg.find(" d=\"", at);
    const std::string path = svg.substr(d + 4, svg.find('"', d + 4) - d - 4);
    JD_DeleteObject(cb, result, false);
    return path;
  };
  const std::string first = outline(false), second = outline(true);
  EXPECT_EQ(first, second);
  // An L of six corners (the slabs overlap in 70..100 x 20..50), from its
  // least corner (0, 0) in plan coordinates (x right, y up).
  EXPECT_EQ(first.rfind("M0 0 L", 0), 0u) << first;
  size_t corners = 0;
  for (char c : first) corners += c == 'L';
  EXPECT_EQ(corners + 1, 8u) << first;
  // A profile with a point 0.002 off its straight side: the point goes.
  KDObjectHandle bent = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(0, 0), P(50, 0.002), P(100, 0), P(100, 50), P(0, 50)})
    JD_AddPolyVertex(cb, bent, pt, 0, 0, true);
  JD_SetPolyClosed(cb, bent, true);
  KDObjectHandle ex = JD_CreateExtrude(cb, 0, 30);
  JD_AddObjectToContainer(cb, bent, ex);
  const std::string svg = ydhost::DumpSvg(doc());
  const size_t at = svg.find("id=\"" + Id(doc(), ex) + "\"");
  ASSERT_NE(at, std::string::npos) << svg;
  const size_t d = svg.find(" d=\"", at);
  EXPECT_EQ(svg.substr(d + 4, svg.find('"', d + 4) - d - 4), "M0 0 L100 0 L100 50 L0 50 Z") << svg;
}

TEST_F(CatalogueTest, PlanViewDrawsSmallTextsAtTheSmallestPageSizeAndKeepsLargeOnes) {
  JD_CreateLine(cb, P(0, 0), P(6000, 0));
  KDObjectHandle small = JD_CreateText(cb, TXString("small"), P(100, 100), false, 0);
  JD_SetTextSize(cb, small, 0, 5, 10);
  KDObjectHandle large = JD_CreateText(cb, TXString("large"), P(3000, 100), false, 0);
  JD_SetTextSize(cb, large, 0, 5, 400);
  // By default every text has its real size.
  const std::string real = ydhost::DumpSvg(doc());
  EXPECT_NE(real.find("translate(100 100) rotate(0) scale(1 -1)"), std::string::npos) << real;
  ydhost::SvgOptions options;
  options.minTextPx = 12;
  const std::string svg = ydhost::DumpSvg(doc(), options);
  std::istringstream box(svg.substr(svg.find("viewBox=\"") + 9));
  double x0, y0, w, h;
  box >> x0 >> y0 >> w >> h;
  const double px = w / 800;  // units per pixel
  // The 10 mm text is drawn 12 pixels high, about its anchor; the 400 mm
  // one (more than 12 pixels already) at its size.
  const std::regex scaled("translate\\(100 100\\) rotate\\(0\\) scale\\(([0-9.e+-]+)\\) scale\\(1 -1\\)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, scaled)) << svg;
  EXPECT_NEAR(std::stod(m[1]) * 10, 12 * px, 12 * px * 1e-4);
  EXPECT_NE(svg.find("translate(3000 100) rotate(0) scale(1 -1)"), std::string::npos);
  // The enlarged text stays inside the picture: its box reaches up from the
  // anchor by its page height.
  EXPECT_LE(y0, -(100 + 12 * px) + 1e-6);

  // The session command: the option and its refusals.
  const fs::path out = fs::path(YD_BINARY_DIR) / "picture-views";
  fs::create_directories(out);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  EXPECT_EQ(session.RunLine("dump-svg min.svg --min-text 12"), 0);
  std::ifstream written(out / "min.svg");
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str(), svg);
  for (const char* bad : {"dump-svg min.svg --min-text", "dump-svg min.svg --min-text -1",
                          "dump-svg min.svg --min-text 12px", "dump-svg --min-text 12", "dump-svg a.svg b.svg"})
    EXPECT_NE(session.RunLine(bad), 0) << bad;
}

// The session's text size is the size of the texts made after it (10 at
// the start), so that a plan's labels can be given the size its scale
// needs; a size that is not positive or beyond 100 m is refused and
// changes nothing.
TEST_F(CatalogueTest, NewTextsTakeTheSessionsTextSize) {
  auto sizeOf = [&](KDObjectHandle t) {
    const ydhost::Object* o = doc().Get(t);
    return o && o->text && !o->text->runs.empty() ? o->text->runs[0].size : -1.0;
  };
  EXPECT_EQ(sizeOf(JD_CreateText(cb, TXString("before"), P(0, 0), false, 0)), 10);
  const fs::path out = fs::path(YD_BINARY_DIR) / "picture-views";
  fs::create_directories(out);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  EXPECT_EQ(session.RunLine("text-size 250"), 0);
  KDObjectHandle after = JD_CreateText(cb, TXString("after"), P(0, 1000), false, 0);
  EXPECT_EQ(sizeOf(after), 250);
  // The plan draws it at that size.
  EXPECT_NE(ydhost::DumpSvg(doc()).find("font-size=\"250\""), std::string::npos);
  for (const char* bad : {"text-size", "text-size 0", "text-size -5", "text-size 1e308", "text-size 100001",
                          "text-size nan", "text-size 12pt", "text-size 1 2"})
    EXPECT_NE(session.RunLine(bad), 0) << bad;
  EXPECT_EQ(sizeOf(JD_CreateText(cb, TXString("still"), P(0, 2000), false, 0)), 250);
  EXPECT_EQ(session.RunLine("text-size 100000"), 0);
}

// An enlarged text grows away from its anchor as its alignment says: one
// aligned at its bottom grows upward, at its top downward, at its middle
// both ways; so two labels on either side of a line stay apart when both
// are enlarged.
TEST_F(CatalogueTest, PlanViewEnlargesATextAwayFromItsAnchor) {
  JD_CreateLine(cb, P(0, 0), P(6000, 0));
  struct Case {
    short alignment;
    double below, above;  // of the enlarged box about the anchor, in heights
  };
  const Case cases[] = {{5, 0, 1}, {1, 1, 0}, {3, 0.5, 0.5}};
  double x = 500;
  for (const Case& c : cases) {
    KDObjectHandle t = JD_CreateText(cb, TXString("label"), P(x, 200), false, 0);
    JD_SetTextSize(cb, t, 0, 5, 10);
    JD_SetTextVerticalAlignment(cb, t, int16_t(c.alignment));
    x += 1500;
  }
  ydhost::SvgOptions options;
  options.minTextPx = 12;
  const std::string svg = ydhost::DumpSvg(doc(), options);
  const std::regex placed("translate\\(([0-9.e+-]+) 200\\) rotate\\(0\\) scale\\(([0-9.e+-]+)\\)"
                          "(?: translate\\(([0-9.e+-]+) ([0-9.e+-]+)\\))? scale\\(1 -1\\)");
  size_t i = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), placed); it != std::sregex_iterator(); ++it, ++i) {
    ASSERT_LT(i, std::size(cases)) << svg;
    const std::smatch& m = *it;
    const double scale = std::stod(m[2]), top = m[4].matched ? std::stod(m[4]) : 0;
    ASSERT_GT(scale, 1) << svg;
    // The box's top edge stands scale x corner above the anchor; its bottom
    // edge a scaled height below that.
    const double h = 10 * scale, upper = top * scale;
    EXPECT_NEAR(upper, cases[i].above * h, 1e-6 * h) << cases[i].alignment;
    EXPECT_NEAR(h - upper, cases[i].below * h, 1e-6 * h) << cases[i].alignment;
  }
  EXPECT_EQ(i, std::size(cases)) << svg;
}

// A window of the drawing: the page covers exactly that part (800 pixels
// across it), whatever else the drawing holds; refused when it is empty or
// not four numbers.
TEST_F(CatalogueTest, PlanViewWindowShowsThatPartAlone) {
  JD_CreateLine(cb, P(0, 0), P(60000, 0));
  JD_CreateLine(cb, P(1000, 1000), P(1200, 1100));
  ydhost::SvgOptions options;
  options.window.left = 900;
  options.window.bottom = 950;
  options.window.right = 1300;
  options.window.top = 1150;
  const std::string svg = ydhost::DumpSvg(doc(), options);
  EXPECT_NE(svg.find("width=\"800\" height=\"400\" viewBox=\"900 -1150 400 200\""), std::string::npos) << svg;
  const fs::path out = fs::path(YD_BINARY_DIR) / "picture-views";
  fs::create_directories(out);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  EXPECT_EQ(session.RunLine("dump-svg window.svg --window 900 950 1300 1150"), 0);
  std::ifstream written(out / "window.svg");
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_EQ(text.str(), svg);
  for (const char* bad : {"dump-svg w.svg --window 900 950 1300", "dump-svg w.svg --window 900 950 800 1150",
                          "dump-svg w.svg --window 900 950 1300 950", "dump-svg w.svg --window a 950 1300 1150",
                          "dump-svg w.svg --window 900 950 1300 inf"})
    EXPECT_NE(session.RunLine(bad), 0) << bad;
}

TEST_F(CatalogueTest, DumpViewRefusesBadSizesAndNamesAndSaysWhenThereIsNo3DGeometry) {
  const fs::path out = fs::path(YD_BINARY_DIR) / "picture-views" / "refusals";
  fs::remove_all(out);
  fs::create_directories(out / "folder");
  std::ofstream(out / "target.png") << "keep";
  fs::create_symlink(out / "target.png", out / "link.png");
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  for (const char* bad :
       {"dump-view a.png iso 8193 600", "dump-view a.png iso 600 8193", "dump-view a.png iso 0 600",
        "dump-view a.png iso -5 600", "dump-view a.png iso 100", "dump-view a.png iso 100 x",
        "dump-view a.png sideways 100 100", "dump-view", "dump-view missing/a.png", "dump-view folder",
        "dump-view link.png", "dump-view .."})
    EXPECT_NE(session.RunLine(bad), 0) << bad;
  EXPECT_FALSE(fs::exists(out / "a.png"));
  std::ifstream kept(out / "target.png");
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "keep");  // the link was not followed
  // Only 2D objects: an empty (white) picture, said so.
  JD_CreateLine(cb, P(0, 0), P(10, 0));
  log.str("");
  ASSERT_EQ(session.RunLine("dump-view empty.png top 40 30"), 0);
  EXPECT_NE(log.str().find("no 3D geometry"), std::string::npos) << log.str();
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ydhost::ReadPng((out / "empty.png").string(), w, h, rgba));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](uint8_t v) { return v == 255; }));
}

// A symbol a wall holds in a break is drawn in 3D where the wall put it.
TEST_F(CatalogueTest, TheRenderedViewShowsTheSymbolsAWallHolds) {
  const fs::path out = fs::path(YD_BINARY_DIR) / "picture-views" / "wall-symbols";
  fs::remove_all(out);
  fs::create_directories(out);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  for (const char* line :
       {"wall w 0 0 1000 0 thickness 100 heights 500 0 500 0", "scene-extrude shaft 0 2000 -20 -20 20 -20 20 20 -20 20",
        "scene-symbol Column shaft", "scene-place-symbol column Column 0 0", "wall-symbol w column 400"})
    ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  ydhost::ViewPicture picture;
  std::string error;
  ASSERT_TRUE(ydhost::RenderView(doc(), ydhost::ViewSide::Front, 200, 400, picture, error)) << error;
  EXPECT_EQ(picture.objects, 2u);
  // The column's top (2000) stands above the wall's (500): pixels above the
  // wall's top edge are drawn.
  double x = 0, wallTop = 0, columnTop = 0;
  picture.camera.PixelOf(WorldPt3{400, 0, 500}, x, wallTop);
  picture.camera.PixelOf(WorldPt3{400, 0, 1900}, x, columnTop);
  ASSERT_LT(columnTop, wallTop);
  const uint8_t* p = &picture.rgba[(size_t(columnTop) * size_t(picture.width) + size_t(x)) * 4];
  EXPECT_FALSE(p[0] == 255 && p[1] == 255 && p[2] == 255);
}

// A plan window: only the cube over it is drawn, the camera fitted to it as
// to the cube alone; a window over nothing draws nothing.
TEST_F(CatalogueTest, RenderedViewOfAPlanWindowShowsTheObjectsOverIt) {
  Slab(cb, 1000, 1000, 0, 1000);
  KDObjectHandle far = Slab(cb, 1000, 1000, 0, 1000);
  JD_MoveObject(cb, far, 50000, 0);
  ydhost::ViewPicture whole, near, alone, none;
  std::string error;
  ASSERT_TRUE(ydhost::RenderView(doc(), ydhost::ViewSide::Iso, 240, 180, whole, error)) << error;
  EXPECT_EQ(whole.objects, 2u);
  ASSERT_TRUE(ydhost::RenderView(doc(), ydhost::ViewSide::Iso, 240, 180, near, error, WorldRect{1500, -500, -500, 1500}))
      << error;
  EXPECT_EQ(near.objects, 1u);
  EXPECT_LT(near.camera.unitsPerPixel, whole.camera.unitsPerPixel / 10);
  JD_DeleteObject(cb, far, false);
  ASSERT_TRUE(ydhost::RenderView(doc(), ydhost::ViewSide::Iso, 240, 180, alone, error)) << error;
  EXPECT_NEAR(near.camera.unitsPerPixel, alone.camera.unitsPerPixel, 1e-9 * alone.camera.unitsPerPixel);
  ASSERT_TRUE(ydhost::RenderView(doc(), ydhost::ViewSide::Iso, 240, 180, none, error, WorldRect{9000, 8000, 8000, 9000}))
      << error;
  EXPECT_EQ(none.objects, 0u);
  const fs::path out = fs::path(YD_BINARY_DIR) / "picture-views";
  fs::create_directories(out);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  EXPECT_EQ(session.RunLine("dump-view window.png iso --window -500 -500 1500 1500 60 40"), 0) << log.str();
  for (const char* bad : {"dump-view w.png iso --window 0 0 10", "dump-view w.png iso --window 0 0 -10 10",
                          "dump-view w.png --window 0 0 10 10 iso"})
    EXPECT_NE(session.RunLine(bad), 0) << bad;
}

// A session over the test's host whose lines must all pass, and the ids its
// labels name.
struct Lines {
  ydhost::Host& host;
  std::ostringstream log;
  std::unique_ptr<ydhost::Session> session;
  explicit Lines(ydhost::Host& h) : host(h) {
    const fs::path out = fs::path(YD_BINARY_DIR) / "picture-views";
    fs::create_directories(out);
    session = std::make_unique<ydhost::Session>(host, log, YD_PLUGIN_DIR, out.string());
  }
  void Run(std::initializer_list<const char*> lines) {
    for (const char* line : lines) EXPECT_EQ(session->RunLine(line), 0) << line << ": " << log.str();
  }
  std::string Id(const std::string& label) {
    return "o" + std::to_string(ydhost::Document::IdOf(ydhost::Extensions::Of(host).named.at(label)));
  }
};
size_t At(const std::string& svg, const std::string& id) { return svg.find("id=\"" + id + "\""); }

// The order of a plan of several levels and a sheet: the slabs of every
// design layer first (an upper level's slab beneath the walls of the level
// under it), then the other objects of each design layer, then the sheet
// layers over the model.
TEST_F(CatalogueTest, PlanViewDrawsEveryLevelsSlabsBeneathAndTheSheetsOverTheModel) {
  Lines s(host);
  s.Run({"wall lower 0 0 4000 0 thickness 200", "new-layer upper", "active-layer upper",
         "slab floor 0 -1000 2000 -1000 2000 1000 0 1000 top 3000", "new-layer sheet sheet", "active-layer sheet",
         "text note 500 0 Note", "active-layer Layer-1", "rect later 3000 -500 3500 500"});
  const std::string svg = ydhost::DumpSvg(doc());
  const size_t floor = At(svg, s.Id("floor")), lower = At(svg, s.Id("lower")), later = At(svg, s.Id("later")),
               note = At(svg, s.Id("note"));
  ASSERT_NE(floor, std::string::npos) << svg;
  ASSERT_NE(lower, std::string::npos) << svg;
  ASSERT_NE(note, std::string::npos) << svg;
  EXPECT_LT(floor, lower) << svg;
  EXPECT_LT(lower, later) << svg;
  EXPECT_LT(later, note) << svg;
  // The upper layer's slab in a group of that layer's slabs.
  const size_t slabs = svg.rfind("<g id=\"layer-", floor);
  ASSERT_NE(slabs, std::string::npos);
  EXPECT_NE(svg.substr(slabs, 40).find("-slabs\""), std::string::npos) << svg.substr(slabs, 80);
}

// A roof in plan is its line work: its faces' outline unfilled, whatever
// their fill, and every edge where two faces are not one plane, also where
// they meet at a slight angle (a roof of many faces has a hip between each
// two).
TEST_F(CatalogueTest, PlanViewDrawsARoofsLineWorkUnfilledWithEveryHip) {
  Lines s(host);
  s.Run({"roof low 0 0 10000 0 10000 6000 0 6000 bottom 2800",
         "roof-face south low axis 0 0 10000 0 up 5000 3000 slope 1 20 elevation 2800 values 0 1 outline 0 0 10000 0 "
         "10000 3000 0 3000",
         "roof-face north low axis 10000 6000 0 6000 up 5000 3000 slope 1 20 elevation 2800 values 0 1 outline 0 3000 "
         "10000 3000 10000 6000 0 6000"});
  const std::string svg = ydhost::DumpSvg(doc());
  const size_t roof = At(svg, s.Id("low"));
  ASSERT_NE(roof, std::string::npos) << svg;
  const std::string part = svg.substr(roof, svg.find("</g>", roof) - roof);
  EXPECT_NE(part.find("fill-rule=\"evenodd\" fill=\"none\""), std::string::npos) << part;
  // The ridge where the two faces, 2.9 degrees from the level each, meet.
  EXPECT_NE(part.find("M0 3000 L10000 3000"), std::string::npos) << part;
}

// A text of several lines is drawn line by line ("\r\n" is one break), all
// lines enlarged alike by the smallest size on the page; a text that goes
// on where another's line ends goes on where that enlarged line ends; the
// spaces a text starts with are kept.
TEST_F(CatalogueTest, PlanViewDrawsTextsLineByLineAndRunOnTextsAfterEachOther) {
  JD_CreateLine(cb, P(0, 0), P(6000, 0));
  KDObjectHandle label = JD_CreateText(cb, TXString("  Wall"), P(1000, 500), false, 0);
  JD_SetTextSize(cb, label, 0, 6, 10);
  JD_SetTextVerticalAlignment(cb, label, 1);
  const double width = 6 * 0.6 * 10;
  KDObjectHandle value = JD_CreateText(cb, TXString("  Type\r\nFire\r\n"), P(1000 + width, 500), false, 0);
  JD_SetTextSize(cb, value, 0, 14, 10);
  JD_SetTextVerticalAlignment(cb, value, 1);
  ydhost::SvgOptions options;
  options.minTextPx = 12;
  const std::string svg = ydhost::DumpSvg(doc(), options);
  const std::string v = Id(doc(), value), l = Id(doc(), label);
  ASSERT_NE(At(svg, v), std::string::npos) << svg;
  EXPECT_NE(At(svg, v + "-line1"), std::string::npos) << svg;
  EXPECT_NE(At(svg, v + "-line2"), std::string::npos) << svg;
  EXPECT_EQ(At(svg, v + "-line3"), std::string::npos) << svg;  // the empty line after the last break
  // No line keeps a break's characters.
  EXPECT_NE(svg.find(">Fire</tspan>"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("\nFire"), std::string::npos) << svg;
  const std::regex drawn("id=\"(o[0-9]+)(?:-line([0-9]))?\"( xml:space=\"preserve\")? transform=\"translate\\(([0-9.e+-]+) "
                         "([0-9.e+-]+)\\) rotate\\(0\\) scale\\(([0-9.e+-]+)\\) scale\\(1 -1\\)\" y=\"([0-9.e+-]+)\"");
  std::map<std::string, std::smatch> found;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), drawn); it != std::sregex_iterator(); ++it)
    found[(*it)[1].str() + ((*it)[2].matched ? "-" + (*it)[2].str() : "")] = *it;
  ASSERT_TRUE(found.count(l) && found.count(v + "-1") && found.count(v + "-2")) << svg;
  const double k = std::stod(found[l][6]);
  EXPECT_GT(k, 1);
  for (const char* line : {"-1", "-2"}) {
    const std::smatch& m = found[v + line];
    EXPECT_NEAR(std::stod(m[6]), k, 1e-9 * k) << line;
    // After the enlarged label, on its line.
    EXPECT_NEAR(std::stod(m[4]), 1000 + width * k, 1e-6 * k) << line;
    EXPECT_NEAR(std::stod(m[5]), 500, 1e-9) << line;
  }
  // The second line's baseline one line below the first's.
  EXPECT_NEAR(std::stod(found[v + "-2"][7]) - std::stod(found[v + "-1"][7]), 10, 1e-9);
  EXPECT_TRUE(found[l][3].matched) << "the label's leading blanks";
  EXPECT_TRUE(found[v + "-1"][3].matched) << "the value's leading blanks";
  EXPECT_FALSE(found[v + "-2"][3].matched);
}

// A window's picture cuts what runs far beyond it: the numbers of a path
// stay within the window and a tenth of its size around it, and the part
// inside is still drawn, a line as a line and an area as an area.
TEST_F(CatalogueTest, PlanViewWindowCutsPathsThatRunFarBeyondIt) {
  KDObjectHandle line = JD_CreateLine(cb, P(-20000, -20000), P(120000, 120000));
  KDObjectHandle area = JD_CreateRectangle(cb, WorldRect{80000, -90000, -50000, 90000});
  JD_CreateRectangle(cb, WorldRect{30, 10, 10, 30});
  ydhost::SvgOptions options;
  options.window = WorldRect{80, 0, 0, 80};
  const std::string svg = ydhost::DumpSvg(doc(), options);
  for (KDObjectHandle h : {line, area}) {
    const Range r = PathBounds(svg, Id(doc(), h));
    EXPECT_GE(r.minX, -8 - 1e-6) << Id(doc(), h);
    EXPECT_LE(r.maxX, 88 + 1e-6) << Id(doc(), h);
    EXPECT_GE(r.minY, -8 - 1e-6) << Id(doc(), h);
    EXPECT_LE(r.maxY, 88 + 1e-6) << Id(doc(), h);
    EXPECT_LT(r.minX, 0) << Id(doc(), h);
    EXPECT_GT(r.maxX, 80) << Id(doc(), h);
  }
  // The area is still closed, the line still open.
  EXPECT_NE(svg.find("Z", At(svg, Id(doc(), area))), std::string::npos);
  const size_t l = At(svg, Id(doc(), line));
  EXPECT_EQ(svg.substr(l, svg.find('>', l) - l).find('Z'), std::string::npos);
  // What lies inside is written as it is.
  EXPECT_NE(svg.find("d=\"M10 10 L30 10 L30 30 L10 30 Z\""), std::string::npos) << svg;
}

// A sheet's viewport shows the model its view looks at, shrunk by its scale
// about the view's centre placed at the viewport's location, and over it
// its annotations, which lie at the viewport's scale and are shrunk by it
// about the viewport's location.
TEST_F(CatalogueTest, PlanViewDrawsAViewportsViewOfTheModelAndItsAnnotationsAtItsScale) {
  Lines s(host);
  s.Run({"rect room 0 0 1000 1000", "new-layer sheet sheet", "active-layer sheet",
         "viewport vp 5000 0 10 centre 500 500", "rect note 6000 0 7000 1000", "annotate note vp",
         "active-layer Layer-1"});
  const std::string svg = ydhost::DumpSvg(doc());
  const std::string vp = s.Id("vp");
  // The model itself, where it stands.
  const Range model = PathBounds(svg, s.Id("room"));
  EXPECT_NEAR(model.minX, 0, 1e-9);
  EXPECT_NEAR(model.maxX, 1000, 1e-9);
  // The viewport's view of it: 100 wide about (5000, 0).
  const Range view = PathBounds(svg, "v" + vp.substr(1) + "-" + s.Id("room"));
  EXPECT_NEAR(view.minX, 4950, 1e-9) << svg;
  EXPECT_NEAR(view.maxX, 5050, 1e-9);
  EXPECT_NEAR(view.minY, -50, 1e-9);
  EXPECT_NEAR(view.maxY, 50, 1e-9);
  // The annotation: 1000 right of the location among the annotations, 100
  // on the sheet.
  const Range note = PathBounds(svg, s.Id("note"));
  EXPECT_NEAR(note.minX, 5100, 1e-9) << svg;
  EXPECT_NEAR(note.maxX, 5200, 1e-9);
  EXPECT_NEAR(note.minY, 0, 1e-9);
  EXPECT_NEAR(note.maxY, 100, 1e-9);
  // The view draws no viewport: the sheet's own viewport is not drawn in it.
  EXPECT_EQ(At(svg, "v" + vp.substr(1) + "-" + vp), std::string::npos);
}

// A closed 3D polygon that carries a texture (an image prop's plane) is a
// face in the rendered view, in its fill colour; a plain one stays lines.
TEST_F(CatalogueTest, RenderedViewFillsATexturedPolygonsFace) {
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured);
    for (ydhost::ObjectId id : doc().ListOf(doc().State().activeLayer, ydhost::ListKind::Members))
      JD_DeleteObject(cb, ydhost::Document::HandleOf(id), false);
    KDObjectHandle poly = JD_Create3DPolygon(cb);
    for (const WorldPt3& p : {WorldPt3{0, 0, 0}, WorldPt3{1000, 0, 0}, WorldPt3{1000, 1000, 0}, WorldPt3{0, 1000, 0}})
      JD_Add3DPolyVertex(cb, poly, p, false);
    JD_SetPolyClosed(cb, poly, true);
    JD_SetFillPattern(cb, poly, 1);
    JD_SetColors(cb, poly, ColorRecord{0, 5, 0, 0});
    if (textured) {
      ASSERT_NE(JD_Routine468(cb, poly, 0), nullptr);
    }
    ydhost::ViewPicture picture;
    std::string error;
    ASSERT_TRUE(ydhost::RenderView(doc(), ydhost::ViewSide::Top, 120, 90, picture, error)) << error;
    const uint8_t* mid = &picture.rgba[(size_t(picture.height / 2) * size_t(picture.width) + size_t(picture.width / 2)) * 4];
    EXPECT_EQ(mid[0] == 255 && mid[1] == 255 && mid[2] == 255, !textured);
  }
}

// A mesh whose faces carry colours of their own shows them: in the rendered
// view and in the plan each face in its fill background (as a solid fill
// shows it), its outline and edges in its pen colour; a face without shows
// the object's. A mesh whose faces carry none is drawn in the object's
// colours as one outline.
TEST_F(CatalogueTest, AMeshsFacesShowTheColoursTheyCarry) {
  const int16_t objectFill = 5, faceFill = 180, facePen = 30;
  for (bool coloured : {true, false}) {
    SCOPED_TRACE(coloured);
    for (ydhost::ObjectId id : doc().ListOf(doc().State().activeLayer, ydhost::ListKind::Members))
      JD_DeleteObject(cb, ydhost::Document::HandleOf(id), false);
    // Two squares side by side: x 0..1000 and 1000..2000.
    const ydhost::ObjectId id = doc().NewObject(ydhost::kMeshNode).id;
    ydhost::MeshData& mesh = ydhost::Own(doc().Find(id)->mesh);
    mesh.vertices = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}, {2000, 0, 0}, {2000, 1000, 0}};
    mesh.indices = {0, 1, 2, 3, 1, 4, 5, 2};
    mesh.faces = {ydhost::MeshFace{0, 4}, ydhost::MeshFace{4, 4}};
    if (coloured) mesh.faces[1].hasColors = true, mesh.faces[1].colors = ColorRecord{0, uint16_t(faceFill), uint16_t(facePen), 0};
    const KDObjectHandle h = ydhost::Document::HandleOf(id);
    JD_SetFillPattern(cb, h, 1);
    JD_SetColors(cb, h, ColorRecord{0, uint16_t(objectFill), 255, 0});
    ydhost::ViewPicture picture;
    std::string error;
    ASSERT_TRUE(ydhost::RenderView(doc(), ydhost::ViewSide::Top, 240, 120, picture, error)) << error;
    auto at = [&](double x, double y) {
      double px, py;
      picture.camera.PixelOf(WorldPt3{x, y, 0}, px, py);
      const uint8_t* p = &picture.rgba[(size_t(py) * size_t(picture.width) + size_t(px)) * 4];
      return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The object's fill is blue (no red), the face's a light cyan.
    const std::array<int, 3> left = at(500, 500), right = at(1500, 500);
    EXPECT_EQ(left != right, coloured);
    EXPECT_GT(left[2], left[0] + 50);
    EXPECT_EQ(right[0] > left[0] + 50, coloured);
    const std::string svg = ydhost::DumpSvg(doc());
    const size_t group = svg.find("id=\"" + Id(doc(), h) + "\"");
    ASSERT_NE(group, std::string::npos);
    const std::string part = svg.substr(group, svg.find("</g>", group) - group);
    auto count = [&](const std::string& text) {
      size_t n = 0;
      for (size_t at = part.find(text); at != std::string::npos; at = part.find(text, at + 1)) ++n;
      return n;
    };
    auto colour = [](int16_t index) {
      const RGBColor c = ydhost::PaletteColor(index);
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
      return std::string(buffer);
    };
    // The outline and the edges: of each colour's faces once.
    EXPECT_EQ(count("<path"), coloured ? 4u : 2u);
    EXPECT_EQ(count("fill=\"" + colour(objectFill) + "\""), 1u);
    EXPECT_EQ(count("fill=\"" + colour(faceFill) + "\""), coloured ? 1u : 0u);
    EXPECT_EQ(count("stroke=\"" + colour(facePen) + "\""), coloured ? 2u : 0u);
    EXPECT_EQ(count("stroke=\"" + colour(255) + "\""), 2u);
  }
}

TEST_F(CatalogueTest, RenderedCubeCoversThePixelsItsCameraProjectsItTo) {
  KDObjectHandle cube = Slab(cb, 1000, 1000, 0, 1000);
  JD_SetFillPattern(cb, cube, 1);
  JD_SetColors(cb, cube, ColorRecord{0, 5, 0, 0});
  for (ydhost::ViewSide side : {ydhost::ViewSide::Top, ydhost::ViewSide::Iso, ydhost::ViewSide::Front}) {
    ydhost::ViewPicture picture;
    std::string error;
    ASSERT_TRUE(ydhost::RenderView(doc(), side, 240, 180, picture, error)) << error;
    ASSERT_EQ(picture.objects, 1u);
    // The box of the drawn pixels is the box of the corners projected.
    double lx = DBL_MAX, ly = DBL_MAX, hx = -DBL_MAX, hy = -DBL_MAX;
    for (int k = 0; k < 8; ++k) {
      double x, y;
      picture.camera.PixelOf(WorldPt3{k & 1 ? 1000.0 : 0.0, k & 2 ? 1000.0 : 0.0, k & 4 ? 1000.0 : 0.0}, x, y);
      lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
    }
    int dlx = 1 << 20, dly = 1 << 20, dhx = -1, dhy = -1;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = &picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4];
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
        dlx = std::min(dlx, x), dhx = std::max(dhx, x), dly = std::min(dly, y), dhy = std::max(dhy, y);
      }
    EXPECT_NEAR(dlx, lx, 1.5) << int(side);
    EXPECT_NEAR(dhx + 1, hx, 1.5) << int(side);
    EXPECT_NEAR(dly, ly, 1.5) << int(side);
    EXPECT_NEAR(dhy + 1, hy, 1.5) << int(side);
    // Fitted: the cube fills the picture but for the margin.
    EXPECT_GT(std::max((hx - lx) / picture.width, (hy - ly) / picture.height), 0.85) << int(side);
    // Seen from above the middle pixel is the top face, in the fill colour.
    if (side == ydhost::ViewSide::Top) {
      const uint8_t* mid = &picture.rgba[(size_t(picture.height / 2) * size_t(picture.width) + size_t(picture.width / 2)) * 4];
      const RGBColor want = ydhost::PaletteColor(5);
      EXPECT_GT(int(mid[0]) + mid[1] + mid[2], 0);
      EXPECT_EQ(mid[0] > mid[2], (want.red >> 8) > (want.blue >> 8));
    }
  }
}

}  // namespace
