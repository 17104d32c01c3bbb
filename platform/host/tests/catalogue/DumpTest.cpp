// The document dumps: JSON compared with a small golden file, the SVG plan
// view and the session commands that write them.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "TXString.h"
#include "ydhost/DocDump.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/Session.h"

namespace {

void BuildSmallDocument(CallBackBlock* cb) {
  JD_SetClassUseAttributes(cb, JD_GetClassByName(cb, TXString("Walls")), false);
  KDObjectHandle p = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(0, 0), P(40, 0), P(40, 30), P(0, 30)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
  JD_SetPolyClosed(cb, p, true);
  JD_SetObjectName(cb, p, TXString("Room"));
  JD_CreateArc(cb, WorldRect{10, 50, -10, 70}, 0, 180);
  KDObjectHandle g = JD_CreateGroup(cb);
  JD_AddObjectToContainer(cb, JD_CreateLine(cb, P(0, 40), P(40, 40)), g);
  JD_CreateText(cb, TXString("Kitchen"), P(5, 15), false, 0);
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Stool"));
  JD_AddObjectToContainer(cb, JD_CreateOval(cb, WorldRect{2, -2, -2, 2}), def);
  JD_PlaceSymbolByName(cb, TXString("Stool"), P(20, 20), 0);
  KDObjectHandle w = JD_CreateWall(cb, P(0, -5), P(40, -5), 2);
  JD_SetObjectClass(cb, w, JD_GetClassByName(cb, TXString("Walls")));
  JD_SetLineWeight(cb, w, 20);
  JD_CreateLayer(cb, TXString("Notes"), 1);
}

// The small document and what the dumps must show of it besides: hidden
// edges, text styles, wall breaks, line types, arrowheads, markers, hidden
// classes and attributes that follow their class.
void BuildShowcase(CallBackBlock* cb, ydhost::Document& doc) {
  BuildSmallDocument(cb);
  JD_SetActiveLayer(cb, JD_GetLayerByName(cb, TXString("Layer-1")));
  KDObjectHandle room = JD_GetNamedObject(cb, TXString("Room"));
  JD_SetPolyVertexVisible(cb, room, 2, false);  // the edge from (40, 30) to (0, 30)
  // Filled whole all the same; a solid fill shows its back colour.
  doc.Change(ydhost::Document::IdOf(room)).attrs.colors.fillBack = 60;
  // A rounded corner: half its arc lies on the hidden edge that starts there.
  KDObjectHandle tab = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, tab, P(50, 31), 0, 0, true);
  JD_AddPolyVertex(cb, tab, P(65, 31), 0, 0, true);
  JD_AddPolyVertex(cb, tab, P(65, 38), 3, 4, true);
  JD_AddPolyVertex(cb, tab, P(50, 38), 0, 0, true);
  JD_SetPolyClosed(cb, tab, true);
  JD_SetPolyVertexVisible(cb, tab, 2, false);
  JD_SetLineWeight(cb, tab, 30);
  KDObjectHandle text = JD_CreateText(cb, TXString("Bath"), P(45, 28), false, 0);
  JD_SetTextSize(cb, text, 0, 1, 6);
  JD_SetTextColor(cb, text, 1, 2, 5);
  JD_SetTextJustification(cb, text, 2);
  KDObjectHandle wall = nullptr;
  for (KDObjectHandle h = JD_FirstMemberObject(cb, JD_GetActiveLayer(cb)); h; h = JD_NextObject(cb, h))
    if (doc.Get(h)->type == ydhost::kWallNode) wall = h;
  uint8_t peak[16] = {};
  double height = 2400;
  std::memcpy(peak, &height, sizeof height);
  peak[8] = 1;
  JD_AddWallBreak(cb, wall, 10, 3, peak);
  JD_AddWallBreak(cb, wall, 30, 3, peak);
  // A round wall bulging down, with a break a quarter along its arc.
  KDObjectHandle round = JD_CreateRoundWall(cb, P(45, -8), P(65, -8), P(55, -14), 1.5);
  JD_AddWallBreak(cb, round, 7, 3, peak);
  KDObjectHandle arrow = JD_CreateLine(cb, P(45, 0), P(65, 0));
  JD_SetArrowHeads(cb, arrow, 2, 8, 0, true, false);
  SMarkerStyle marker;
  marker.style = 3;
  marker.size = 0.2;
  marker.width = 0.1;
  JD_SetObjEndMarker(cb, arrow, marker, true);
  doc.Change(ydhost::Document::IdOf(arrow)).attrs.lineType = 2;
  KDObjectHandle hair = JD_CreateLine(cb, P(45, 5), P(65, 5));
  JD_SetLineWeight(cb, hair, 1);
  JD_CreateLocus(cb, P(70, 20));
  // A class that draws wide coloured lines, followed by one object.
  int32_t wide = JD_GetClassByName(cb, TXString("Wide"));
  JD_SetClassLineWeight(cb, wide, 40);
  JD_SetClassColors(cb, wide, ColorRecord{0, 255, 35, 0});
  KDObjectHandle byClass = JD_CreateLine(cb, P(45, 10), P(65, 10));
  JD_SetObjectClass(cb, byClass, wide);
  JD_SetLineWeightByClass(cb, byClass);
  JD_SetPenColorByClass(cb, byClass);
  // A hidden class: its object is in the document, not in the plan.
  int32_t hidden = JD_GetClassByName(cb, TXString("Hidden"));
  Own(doc.Change(doc.ClassAt(hidden)->id).classData).visible = false;
  KDObjectHandle ghost = JD_CreateRectangle(cb, WorldRect{20, 45, 15, 65});
  JD_SetObjectClass(cb, ghost, hidden);
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The golden file holds what a person checked the dump against: the dump is
// compared whole, so anything it leaves out or gets wrong fails here.
void ExpectGolden(const std::string& actual, const char* name) {
  std::filesystem::path golden = std::filesystem::path(YD_TEST_DATA_DIR) / name;
  std::string expected = Read(golden);
  if (actual != expected) {
    std::filesystem::path out = std::filesystem::path(YD_BINARY_DIR) / (std::string(name) + ".actual");
    std::ofstream(out) << actual;
    ADD_FAILURE() << "the dump differs from " << golden << "; the actual output is " << out;
  }
}

TEST_F(CatalogueTest, JsonDumpMatchesTheGoldenDocument) {
  BuildSmallDocument(cb);
  ExpectGolden(ydhost::DumpJson(doc()), "small_document.json");
}

TEST_F(CatalogueTest, JsonDumpShowsStylesBreaksVisibilityAndResolvedAttributes) {
  BuildShowcase(cb, doc());
  ExpectGolden(ydhost::DumpJson(doc()), "showcase_document.json");
}

// An RGBA raster of a PNG file; empty when it cannot be read.
struct Raster {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
Raster ReadPng(const std::filesystem::path& file) {
  Raster r;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return r;
  image.format = PNG_FORMAT_RGBA;
  r.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, r.rgba.data(), 0, nullptr)) return Raster{};
  r.width = image.width;
  r.height = image.height;
  return r;
}

// The plan view rendered by librsvg must look like the reference picture: at
// most one pixel in ten thousand may differ by more than a quarter of the
// colour range (anti-aliasing and font hinting), so a missing, added, moved
// or recoloured shape fails.
TEST_F(CatalogueTest, SvgPlanViewRendersLikeTheReferencePicture) {
  BuildShowcase(cb, doc());
  std::filesystem::path dir = std::filesystem::path(YD_BINARY_DIR) / "catalogue-svg";
  std::filesystem::create_directories(dir);
  std::filesystem::path svg = dir / "showcase.svg", png = dir / "showcase.png";
  std::ofstream(svg) << ydhost::DumpSvg(doc());
  ASSERT_STRNE(YD_RSVG_CONVERT, "") << "rsvg-convert is missing: run scripts/install-deps";
  std::string command = std::string(YD_RSVG_CONVERT) + " -b white -o '" + png.string() + "' '" + svg.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Raster actual = ReadPng(png);
  std::filesystem::path referenceFile = std::filesystem::path(YD_TEST_DATA_DIR) / "showcase_plan.png";
  Raster reference = ReadPng(referenceFile);
  ASSERT_FALSE(reference.rgba.empty()) << referenceFile;
  ASSERT_EQ(actual.width, reference.width);
  ASSERT_EQ(actual.height, reference.height);
  size_t differing = 0;
  for (size_t i = 0; i < actual.rgba.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(actual.rgba[i + c]) - int(reference.rgba[i + c])));
    differing += worst > 64;
  }
  size_t pixels = actual.rgba.size() / 4;
  EXPECT_LE(differing * 10000, pixels) << differing << " of " << pixels << " pixels differ; see " << png;
}

// The plan's own rules, which a picture comparison shows only as pixels.
TEST_F(CatalogueTest, SvgPlanViewKeepsTextInsideItsBoxAndHairlinesVisible) {
  BuildShowcase(cb, doc());
  std::string svg = ydhost::DumpSvg(doc());
  // The view box covers the text boxes the bounds compute, and the text is
  // drawn in that box: its baseline lies below the anchor (local y down).
  EXPECT_NE(svg.find(">Kitchen</tspan></text>"), std::string::npos);
  EXPECT_NE(svg.find("translate(5 15) rotate(0) scale(1 -1)\" y=\"8\""), std::string::npos);
  EXPECT_NE(svg.find("textLength=\"42\""), std::string::npos);  // 7 characters of 0.6 x 10
  // Hidden edges are left out of the stroke, breaks are drawn, hidden
  // classes are not.
  EXPECT_NE(svg.find("d=\"M0 0 L40 0 L40 30 M0 30 L0 0\" fill=\"none\""), std::string::npos);
  EXPECT_NE(svg.find("-break1\""), std::string::npos);
  EXPECT_NE(svg.find("-break2\""), std::string::npos);
  EXPECT_EQ(svg.find("M45 15"), std::string::npos);
  // A line of weight 1 (0.0254 units) is drawn a pixel wide, one pixel
  // being the view box's width over the picture's 800.
  auto number = [&](size_t from, const std::string& key) {
    size_t at = svg.find(key + "=\"", from);
    return at == std::string::npos ? -1.0 : std::atof(svg.c_str() + at + key.size() + 2);
  };
  size_t box = svg.find("viewBox=\"");
  ASSERT_NE(box, std::string::npos);
  std::istringstream fields(svg.substr(box + 9));
  double x0, y0, width;
  fields >> x0 >> y0 >> width;
  double pixel = width / 800;
  ASSERT_GT(pixel, 0.0254);
  size_t hair = svg.find("d=\"M45 5 L65 5\"");
  ASSERT_NE(hair, std::string::npos);
  EXPECT_NEAR(number(hair, "stroke-width"), pixel, pixel * 1e-4);
  size_t thick = svg.find("d=\"M45 10 L65 10\"");  // 40 mils by its class: wider than a pixel
  ASSERT_NE(thick, std::string::npos);
  EXPECT_NEAR(number(thick, "stroke-width"), 40 * 0.0254, 1e-6);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\"", 0), 0u);
}

// A filled arc shows as a wedge, its curve closed through its centre (a
// pie's slice); without fill it stays the open curve.
TEST_F(CatalogueTest, SvgPlanViewDrawsAFilledArcAsAWedge) {
  KDObjectHandle filled = JD_CreateArc(cb, WorldRect{110, 90, 90, 110}, 0, 90);
  JD_SetFillPattern(cb, filled, 1);
  KDObjectHandle bare = JD_CreateArc(cb, WorldRect{210, 190, 190, 210}, 0, 90);
  JD_SetFillPattern(cb, bare, 0);
  const std::string svg = ydhost::DumpSvg(doc());
  auto pathOf = [&](KDObjectHandle h) {
    const std::string id = "id=\"o" + std::to_string(ydhost::Document::IdOf(h)) + "\"";
    size_t at = svg.find(id);
    return at == std::string::npos ? std::string() : svg.substr(at, svg.find("/>", at) - at);
  };
  const std::string wedge = pathOf(filled), curve = pathOf(bare);
  ASSERT_FALSE(wedge.empty()) << svg;
  ASSERT_FALSE(curve.empty()) << svg;
  // From (110, 100) round to (100, 110), then to the centre and closed.
  EXPECT_EQ(wedge.rfind("id=\"o", 0), 0u);
  EXPECT_NE(wedge.find("d=\"M110 100 L"), std::string::npos) << wedge;
  EXPECT_NE(wedge.find(" L100 100 Z\""), std::string::npos) << wedge;
  EXPECT_EQ(wedge.find("fill=\"none\""), std::string::npos) << wedge;
  EXPECT_EQ(curve.find(" Z\""), std::string::npos) << curve;
  EXPECT_EQ(curve.find(" L200 200"), std::string::npos) << curve;
  EXPECT_NE(curve.find("fill=\"none\""), std::string::npos) << curve;
}

// A pen colour given to a text object is its characters' colour: the plan
// draws the text in it.
TEST_F(CatalogueTest, APenColourGivenToATextColoursItsCharacters) {
  KDObjectHandle text = JD_CreateText(cb, TXString("12"), P(0, 0), false, 0);
  int16_t red = 0;
  JD_RGBToColorIndex(cb, RGBColor{65535, 0, 0}, &red);
  ASSERT_NE(red, 255);
  ColorRecord colours{};
  JD_GetColors(cb, text, &colours);
  colours.penFore = uint16_t(red);
  JD_SetColors(cb, text, colours);
  for (int32_t i = 0; i < 2; ++i) {
    int16_t c = 0;
    JD_GetTextColor(cb, text, i, &c);
    EXPECT_EQ(c, red) << i;
  }
  const std::string svg = ydhost::DumpSvg(doc());
  char span[64];
  std::snprintf(span, sizeof span, "fill=\"#ff0000\">12</tspan>");
  EXPECT_NE(svg.find(span), std::string::npos) << svg;
  // Characters coloured afterwards keep their own colour.
  JD_SetTextColor(cb, text, 1, 1, 255);
  EXPECT_NE(ydhost::DumpSvg(doc()).find("fill=\"#000000\">2</tspan>"), std::string::npos);
}

// A line's visible end markers are drawn as heads at their ends, pointing
// out of the line: a begin marker at the first point, an end marker at the
// last, none where the marker is hidden.
TEST_F(CatalogueTest, ALinesVisibleMarkersAreDrawnAsHeadsAtItsEnds) {
  SMarkerStyle marker{};
  marker.angle = 60;
  marker.size = 10;
  KDObjectHandle both = JD_CreateLine(cb, P(0, 0), P(100, 0));
  JD_SetObjBeginningMarker(cb, both, marker, true);
  JD_SetObjEndMarker(cb, both, marker, true);
  KDObjectHandle none = JD_CreateLine(cb, P(0, 50), P(100, 50));
  JD_SetObjBeginningMarker(cb, none, marker, false);
  ydhost::SvgOptions options;
  const std::string svg = ydhost::DumpSvg(doc(), options);
  auto head = [&](KDObjectHandle h, const char* end) {
    const std::string key = "id=\"o" + std::to_string(doc().IdOf(h)) + "-" + end + "\" d=\"M";
    const size_t at = svg.find(key);
    std::array<double, 6> v{};
    if (at == std::string::npos) return std::optional<std::array<double, 6>>{};
    std::sscanf(svg.c_str() + at + key.size(), "%lf %lf L%lf %lf L%lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return std::optional<std::array<double, 6>>{v};
  };
  const auto begin = head(both, "begin"), end = head(both, "end");
  ASSERT_TRUE(begin && end) << svg;
  // The tip at the end point, the two strokes back into the line at 30
  // degrees either side.
  EXPECT_NEAR((*begin)[2], 0, 1e-6);
  EXPECT_NEAR((*begin)[3], 0, 1e-6);
  EXPECT_NEAR((*end)[2], 100, 1e-6);
  for (const auto& h : {*begin, *end}) {
    const double lx = h[0] - h[2], ly = h[1] - h[3], rx = h[4] - h[2], ry = h[5] - h[3];
    EXPECT_NEAR(std::atan2(std::fabs(ly), std::fabs(lx)) * 180 / M_PI, 30, 1e-3);
    EXPECT_NEAR(ly, -ry, 1e-9);
    EXPECT_NEAR(lx, rx, 1e-9);
  }
  EXPECT_GT((*begin)[0], 0);  // back into the line, to +x
  EXPECT_LT((*end)[0], 100);  // back into the line, to -x
  EXPECT_FALSE(head(none, "begin"));
  EXPECT_FALSE(head(none, "end"));
}

// An image moved is drawn where its box went, once. A new image has its top
// left corner at its origin, so the move takes that corner to (-2, 10).
TEST_F(CatalogueTest, AMovedImageIsDrawnWhereItsBoxIs) {
  auto pixels = std::make_shared<ydhost::BitmapPixels>();
  pixels->width = pixels->height = 4;
  pixels->rgb.assign(4 * 4 * 3, 200);
  KDObjectHandle image = ydhost::CreateImageObject(host, pixels);
  ASSERT_NE(image, nullptr);
  double dx = -2, dy = 10;
  JD_MoveObject(cb, image, dx, dy);
  WorldRect box{};
  ASSERT_TRUE(JD_GetObjectBounds(cb, image, &box));
  EXPECT_DOUBLE_EQ(box.left, -2);
  EXPECT_DOUBLE_EQ(box.top, 10);
  EXPECT_DOUBLE_EQ(box.bottom, 6);
  const std::string svg = ydhost::DumpSvg(doc());
  EXPECT_NE(svg.find("<image id=\"o" + std::to_string(doc().IdOf(image)) + "\" transform=\"translate(-2 10) scale(1 -1)\""),
            std::string::npos)
      << svg;
}

TEST_F(CatalogueTest, SessionCommandsWriteTheDumpsAndUndo) {
  std::filesystem::path out = std::filesystem::path(YD_BINARY_DIR) / "catalogue-session";
  std::filesystem::create_directories(out);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, out.string());
  const std::string before = ydhost::DumpJson(doc());
  JD_BeginUndoEvent(cb, 21);
  BuildSmallDocument(cb);
  JD_EndUndoEvent(cb);
  EXPECT_EQ(session.RunLine("dump-json doc.json"), 0);
  EXPECT_EQ(session.RunLine("dump-svg doc.svg"), 0);
  EXPECT_EQ(Read(out / "doc.json"), ydhost::DumpJson(doc()));
  EXPECT_EQ(session.RunLine("undo"), 0);
  EXPECT_EQ(ydhost::DumpJson(doc()), before);
  EXPECT_NE(session.RunLine("dump-json"), 0);
}

}  // namespace
