// Native building elements where they land: walls of their types' styles
// with doors, windows and a family inserted at their places, floors as
// slabs with their holes at their heights, the walls joined, a wall opening
// made a hole symbol, shafts cut through the slabs they pass; 2D views on
// sheet layers with viewports; the import's scope, state flags and its
// finishing of a family file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "HostRequestBlock.h"
#include "KitObjects.h"
#include "HostWalls.h"
#include "IIFCSupport.h"
#include "IKXInsertService.h"
#include "IObjectDirection.h"
#include "RevitTestFixture.h"
#include "ydhost/Slabs.h"
#include "revitimport/RevitBuildingReaders.h"
#include "revitimport/RevitExporter.h"
#include "revitimport/RevitHostRequests.h"
#include "revitimport/RevitService.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Clock.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"

namespace ydhost {
YDHOST_API const std::vector<std::string>& OffsetRequestLog();
}

namespace {

using namespace RevitImport;
using namespace revittest;

class RevitBuildingTest : public RevitImportTest {
 protected:
  std::vector<const ydhost::Object*> Slabs() {
    std::vector<const ydhost::Object*> out;
    for (const ydhost::Object* o : All(71))
      if (ydhost::IsSlab(Doc(), *o)) out.push_back(o);
    return out;
  }
  // The plug-in objects of a universal name, in document order.
  std::vector<const ydhost::Object*> Objects(const std::string& universalName) {
    std::vector<const ydhost::Object*> out;
    for (const ydhost::Object* o : All(ydhost::kParametricNode)) {
      const ydhost::Object* format = Doc().Find(o->definition);
      if (format && format->name == std::u16string(TXString(universalName.c_str()).GetData())) out.push_back(o);
    }
    return out;
  }
  double Param(const ydhost::Object* o, const char16_t* name) {
    const ydhost::Object* format = Doc().Find(o->definition);
    for (ydhost::ObjectId id : Doc().ListOf(o->id, ydhost::ListKind::Aux)) {
      const ydhost::Object* r = Doc().Find(id);
      if (!r || !r->record || r->definition != o->definition) continue;
      for (size_t i = 0; i < format->format->fields.size(); ++i)
        if (format->format->fields[i].name == name) return r->record->values[i].real;
    }
    return NAN;
  }
  size_t Recorded(const std::string& prefix) {
    size_t n = 0;
    for (const auto& r : host.Log().Records())
      if (r.name.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // A model written beside the test's other files, for models made here.
  std::string Model(const std::string& name, const std::string& elements, const std::string& more = "") {
    std::string path = (std::filesystem::temp_directory_path() / ("revit90-" + name + ".rvt")).string();
    std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project")" << more << R"(,
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "hostTypes": [{"id": 42, "kind": "floor", "name": "Slab 250", "layers": [{"width": 0.656168}, {"width": 0.164042}]},
                    {"id": 43, "kind": "wall", "name": "Generic 1 ft", "layers": [{"width": 1}]}],
      "views": [{"id": 100, "name": "Level 1", "kind": "plan", "level": 1}, {"id": 101, "name": "{3D}", "kind": "3d"}],
      "activeView": 101, "elements": [)"
                        << elements << "]}";
    return path;
  }
  // Lines are drawn only in 2D views: a plan of level 1 beside the 3D view.
  static SRevitImportOptions All3D2DWithPlan() { return All3D2D(true); }
  bool ImportPath(const std::string& path, SRevitImportOptions options = SRevitImportOptions()) {
    CRevitImporter importer;
    return ImportWith(importer, path, &options);
  }
  static std::vector<WorldPt> Outline(const ydhost::Document& doc, const ydhost::Object& slab) {
    std::vector<WorldPt> out;
    for (ydhost::ObjectId id : doc.ListOf(slab.id, ydhost::ListKind::Members))
      if (const ydhost::Object* m = doc.Find(id); m && m->type == ydhost::kPolygonNode) {
        for (const auto& v : m->verts) out.push_back(v.pt);
        break;
      }
    return out;
  }
  // The box of each hole of a slab: left, bottom, right, top.
  std::vector<std::vector<double>> HoleBoxes(const ydhost::Object& slab) {
    std::vector<std::vector<double>> out;
    for (const auto& hole : ydhost::SlabHoles(Doc(), slab)) {
      std::vector<double> box{1e300, 1e300, -1e300, -1e300};
      for (const WorldPt& p : hole)
        box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
      out.push_back(box);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

// The walls along their location lines, 300 mm thick from their type's
// three layers, on "Level 1", from 0 up to 3048; one wall style per type,
// reused by the four outer walls.
TEST_F(RevitBuildingTest, WallsOfTheirTypesStyles) {
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  auto walls = All(ydhost::kWallNode);
  ASSERT_EQ(walls.size(), 5u);
  struct Expected {
    double x0, y0, x1, y1, thickness;
    const char* style;
  };
  const Expected expected[] = {{0, 0, 9144, 0, 300, "Brick 300"},       {9144, 0, 9144, 6096, 300, "Brick 300"},
                               {9144, 6096, 0, 6096, 300, "Brick 300"}, {0, 6096, 0, 0, 300, "Brick 300"},
                               {4572, 0, 4572, 6096, 100, "Partition 100"}};
  for (size_t i = 0; i < 5; ++i) {
    const ydhost::Object* w = walls[i];
    EXPECT_NEAR(w->verts[0].pt.x, expected[i].x0, 1e-6) << i;
    EXPECT_NEAR(w->verts[0].pt.y, expected[i].y0, 1e-6) << i;
    EXPECT_NEAR(w->verts[1].pt.x, expected[i].x1, 1e-6) << i;
    EXPECT_NEAR(w->verts[1].pt.y, expected[i].y1, 1e-6) << i;
    EXPECT_NEAR(w->wall->thickness, expected[i].thickness, 1e-3) << i;
    EXPECT_NEAR(w->wall->heights[0], 3048, 1e-9) << i;
    EXPECT_NEAR(w->wall->heights[1], 0, 1e-9) << i;
    EXPECT_EQ(Doc().Find(w->links.owner), Named("Level 1")) << i;
    const ydhost::Object* style = Named(expected[i].style);
    ASSERT_TRUE(style) << i;
    EXPECT_EQ(style->type, 127);
    // The wall takes its style's components.
    ASSERT_EQ(w->wall->components.size(), 3u) << i;
  }
  EXPECT_FALSE(Named("Brick 300-1"));  // reused by name
  const ydhost::Object* brick = Named("Brick 300");
  ASSERT_EQ(brick->wall->components.size(), 3u);
  EXPECT_NEAR(brick->wall->components[0].width, 100, 1e-3);
  EXPECT_NEAR(brick->wall->components[1].width, 150, 1e-3);
  EXPECT_NEAR(brick->wall->components[2].width, 50, 1e-3);
  EXPECT_EQ(brick->wall->components[0].name, u"Brick");
  EXPECT_EQ(brick->wall->components[2].name, u"Plaster");
  // The partition's membranes are 5 mm each (0.0164 ft).
  EXPECT_NEAR(Named("Partition 100")->wall->components[0].width, 5, 1e-3);
}

// Doors and windows as the host's "Door" and "Window" in their walls at
// their places along them: a door's base at its origin's height, a window's
// sill 900 mm up carried by its "Elevation" (its break height 0); the vent,
// of another family whose type cuts the wall (its cut loops), placed with
// its transform (request 21126).
TEST_F(RevitBuildingTest, DoorsWindowsAndOtherInsertsLandInTheirWalls) {
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  auto walls = All(ydhost::kWallNode);
  ASSERT_EQ(walls.size(), 5u);
  auto doors = Objects("Door"), windows = Objects("Window");
  ASSERT_EQ(doors.size(), 2u);
  ASSERT_EQ(windows.size(), 3u);
  struct Place {
    const ydhost::Object* object;
    size_t wall;
    double x, y, z, rotation, elevation;
  };
  const Place places[] = {
      {doors[0], 0, 2286, 0, 0, 0, NAN},          {doors[1], 4, 4572, 3657.6, 0, 90, NAN},
      {windows[0], 1, 9144, 3048, 0, 90, 900},    {windows[1], 2, 6705.6, 6096, 0, 180, 900},
      {windows[2], 3, 0, 3048, 0, 270, 900},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.object->links.owner, walls[p.wall]->id) << p.x << " " << p.y;
    EXPECT_NEAR(p.object->location.x, p.x, 1e-3);
    EXPECT_NEAR(p.object->location.y, p.y, 1e-3);
    EXPECT_NEAR(p.object->location.z, p.z, 1e-6);
    EXPECT_NEAR(std::fmod(p.object->rotation + 360, 360), p.rotation, 1e-6);
    if (!std::isnan(p.elevation)) EXPECT_NEAR(Param(p.object, u"Elevation"), p.elevation, 1e-3);
  }
  // The door's break: 2286 along the first wall, codes 0, 2, 0.
  const auto& breaks = walls[0]->wall->breaks;
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_NEAR(breaks[0].offset, 2286, 1e-6);
  WallSymbolBreakData data;
  std::memcpy(&data, breaks[0].data.data(), sizeof data);
  EXPECT_EQ(data.object, ydhost::Document::HandleOf(doors[0]->id));
  EXPECT_EQ(data.codeB, 2);
  // The flipped door keeps its flip in the break.
  std::memcpy(&data, walls[4]->wall->breaks[0].data.data(), sizeof data);
  EXPECT_EQ(data.flippedX, 1);
  // Each insert shows the definition of its family type, which carries the
  // IFC entity of its family's category.
  IIFCSupport* cache = nullptr;
  IIFCSupport* ifc = QueryCachedInterface_E2B50992(&cache);
  ASSERT_TRUE(ifc);
  for (const auto& [name, entity] : std::vector<std::pair<const char*, const char*>>{
           {"Door - 915 x 2134", "IfcDoor"}, {"Window - 1200 x 1200", "IfcWindow"}, {"Vent - 300", "IfcBuildingElementProxy"}}) {
    const ydhost::Object* def = Named(name);
    ASSERT_TRUE(def) << name;
    TXString got;
    EXPECT_EQ(ifc->IFC_GetIFCEntity(ydhost::Document::HandleOf(def->id), got), 0) << name;
    EXPECT_EQ(got, TXString(entity)) << name;
  }
  // The vent: an instance at (0, 1524) and 6 ft up, turned 270 degrees,
  // standing in its wall beside the window.
  const ydhost::Object* vent = nullptr;
  for (const ydhost::Object* s : All(ydhost::kSymbolNode))
    if (s->definition == Doc().FindNamed(u"Vent - 300")) vent = s;
  ASSERT_TRUE(vent);
  bool ventInWall = false;
  for (const auto& b : walls[3]->wall->breaks) {
    std::memcpy(&data, b.data.data(), sizeof data);
    ventInWall = ventInWall || data.object == ydhost::Document::HandleOf(vent->id);
  }
  EXPECT_TRUE(ventInWall);
  EXPECT_NEAR(vent->location.x, 0, 1e-6);
  EXPECT_NEAR(vent->location.y, 1524, 1e-6);
  EXPECT_NEAR(vent->location.z, 1828.8, 1e-6);
  EXPECT_NEAR(std::fmod(vent->rotation + 360, 360), 270, 1e-6);
  EXPECT_EQ(Recorded("21126 instance"), 1u);
}

// A wall's inserts are the cuts of its body by family instances, in the
// cuts' order, one object for each cut of an opening: a door cutting the
// wall twice stands in it twice, a cut of another kind and an instance
// standing in the wall without a cut make nothing.
TEST_F(RevitBuildingTest, EachCutOfAnOpeningInsertsItsObject) {
  const std::string path = Model("cuts", R"(
    {"id": 400, "class": "Wall", "start": [0, 0], "end": [20, 0], "width": 1, "height": 10, "level": 1,
     "wallType": 43,
     "cutOuts": [{"instance": 501}, {"instance": 500}, {"instance": 500}, {"instance": 502, "cutSomething": 2},
                 {"instance": 1}]},
    {"id": 500, "class": "FamilyInstance", "level": 1, "type": 31, "origin": [5, 0, 0], "host": 400, "insert": "door"},
    {"id": 501, "class": "FamilyInstance", "level": 1, "type": 32, "origin": [12, 0, 3], "host": 400,
     "insert": "window"},
    {"id": 502, "class": "FamilyInstance", "level": 1, "type": 31, "origin": [15, 0, 0], "host": 400, "insert": "door"},
    {"id": 503, "class": "FamilyInstance", "level": 1, "type": 31, "origin": [17, 0, 0], "host": 400,
     "insert": "door"})", R"(,
      "familyTypes": [{"id": 31, "family": "Door", "name": "915 x 2134"},
                      {"id": 32, "family": "Window", "name": "1200 x 1200"}])");
  ASSERT_TRUE(ImportPath(path));
  auto walls = All(ydhost::kWallNode);
  ASSERT_EQ(walls.size(), 1u);
  std::vector<double> offsets;
  for (const auto& b : walls[0]->wall->breaks)
    if (b.kind == 1) offsets.push_back(b.offset);
  // The wall keeps its breaks by their offsets.
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_NEAR(offsets[0], 5 * 304.8, 1e-6);
  EXPECT_NEAR(offsets[1], 5 * 304.8, 1e-6);
  EXPECT_NEAR(offsets[2], 12 * 304.8, 1e-6);
  auto doors = Objects("Door"), windows = Objects("Window");
  ASSERT_EQ(doors.size(), 2u);
  ASSERT_EQ(windows.size(), 1u);
  // Made in the cuts' order: the window first.
  EXPECT_LT(windows[0]->id, doors[0]->id);
}

// An insert's symbol name is its type's family name and type name
// parameters, in straight and curved walls alike; a family of another kind
// stands in its wall by its transform's axes alone (a mirrored one is not
// mirrored), and is asked of the host even when no definition is there.
TEST_F(RevitBuildingTest, InsertsByTheirTypesNameParametersAndTransforms) {
  const std::string types = R"(,
      "familyTypes": [{"id": 31, "family": "Door", "name": "915", "builtIn": {"-1002002": "Entrance", "-1002001": "Oak 915"}},
                      {"id": 32, "family": "Window", "name": "1200", "builtIn": {"-1002002": "Casement", "-1002001": "Pine"}},
                      {"id": 33, "family": "Vent", "name": "300", "cutLoops": [[[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]]]}])";
  const std::string elements = R"(
    {"id": 400, "class": "Wall", "start": [0, 0], "end": [20, 0], "width": 1, "height": 10, "level": 1, "wallType": 43},
    {"id": 500, "class": "FamilyInstance", "level": 1, "type": 31, "origin": [5, 0, 0], "host": 400, "insert": "door"},
    {"id": 501, "class": "FamilyInstance", "level": 1, "type": 33, "origin": [15, 0, 2], "host": 400, "insert": "other",
     "mirrored": true},
    {"id": 410, "class": "ArcWall", "wallType": 43, "center": [0, 40], "radius": 10, "startAngle": 0, "endAngle": 3,
     "width": 1, "height": 10, "level": 1},
    {"id": 510, "class": "FamilyInstance", "level": 1, "type": 32, "origin": [10, 40, 3], "host": 410, "insert": "window"})";
  size_t asked = 0;
  const auto place = host.Requests()[21126];
  host.Requests()[21126] = [&, place](void* in, void* out) {
    ++asked;
    return place(in, out);
  };
  ASSERT_TRUE(ImportPath(Model("insert-names", elements, types)));
  for (const char* name : {"Entrance - Oak 915", "Casement - Pine", "Vent - 300"}) EXPECT_TRUE(Named(name)) << name;
  for (const char* name : {"Door - 915", "Window - 1200"}) EXPECT_FALSE(Named(name)) << name;
  EXPECT_EQ(asked, 1u);
  const ydhost::Object* vent = nullptr;
  for (const ydhost::Object* o : All(ydhost::kSymbolNode))
    if (o->definition == Doc().FindNamed(u"Vent - 300")) vent = o;
  ASSERT_TRUE(vent);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(vent->matrix.mat[r][c], r == c ? 1 : 0, 1e-12) << r << c;
  // No definition made or found: the vent is still asked for, and nothing
  // stands in its wall.
  host.SDK().On<YDFC::SDKOps::CreateSymbolDefinition>([](const TXString&) -> KDObjectHandle { return nullptr; });
  asked = 0;
  ASSERT_TRUE(ImportPath(Model("insert-no-definition", R"(
    {"id": 420, "class": "Wall", "start": [0, 100], "end": [20, 100], "width": 1, "height": 10, "level": 1, "wallType": 43},
    {"id": 520, "class": "FamilyInstance", "level": 1, "type": 33, "origin": [15, 100, 2], "host": 420, "insert": "other"})",
                         types)));
  EXPECT_EQ(asked, 1u);
  const ydhost::Object* wall = nullptr;
  for (const ydhost::Object* w : All(ydhost::kWallNode))
    if (std::fabs(w->verts[0].pt.y - 100 * kFt) < 1e-6) wall = w;
  ASSERT_TRUE(wall);
  EXPECT_TRUE(wall->wall->breaks.empty());
}

// A ramp stands on its bottom level's layer at its base offset alone (a
// base offset of 0 keeps the z it was made with), takes the colour of its
// attributes' material and is solid only when they say so. Only a type of
// one straight run makes a ramp: one of two runs or of a run of another
// shape is none. A material that is no material element is the kit's class
// error, which ends the import after the ramp is made.
TEST_F(RevitBuildingTest, RampsByTheirBottomLevelOffsetAndAttributes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("revit-ramps-" + std::to_string(::getpid()) + ".rvt")).string();
  auto write = [&](const std::string& elements) {
    std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}, {"id": 2, "name": "Level 2", "elevation": 10}],
      "materials": [{"id": 10, "name": "Concrete", "color": [160, 160, 160]},
                    {"id": 11, "name": "Red", "color": [255, 0, 0]},
                    {"id": 12, "name": "Plain", "color": [0, 255, 0], "kind": "plain"}],
      "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,
      "elements": [)" << elements << "]}";
  };
  write(R"(
        {"id": 600, "class": "Ramp", "level": 1, "bottomLevel": 2, "material": 10, "rampMaterial": 11, "width": 4,
         "baseOffset": 2, "slope": 0.1, "thick": true,
         "runs": [{"origin": [0, 0], "direction": [1, 0, 0], "length": 10}]},
        {"id": 601, "class": "Ramp", "level": 2, "material": 10, "width": 4, "slope": 0.1,
         "runs": [{"origin": [20, 0], "direction": [1, 0, 0], "length": 10}]},
        {"id": 602, "class": "Ramp", "level": 1, "material": 10, "width": 4, "slope": 0.1,
         "runs": [{"origin": [40, 0], "direction": [1, 0, 0], "length": 5},
                  {"origin": [45, 0], "direction": [1, 0, 0], "length": 5}]},
        {"id": 603, "class": "Ramp", "level": 1, "material": 10, "width": 4, "slope": 0.1,
         "runs": [{"origin": [60, 0], "direction": [1, 0, 0], "length": 10, "planar": false}]})");
  ASSERT_TRUE(ImportPath(path));
  auto ramps = Objects("Ramp");
  ASSERT_EQ(ramps.size(), 2u);
  struct Expected {
    const char* layer;
    double z, thickness;
    uint8_t red;
  };
  const Expected expected[] = {{"Level 2", 2 * kFt, 10 * kFt * 0.1, 255}, {"Level 2", 0, 0, 160}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const ydhost::Object* layer = ramps[i];
    while (layer && layer->type != ydhost::kLayerNode) layer = Doc().Find(layer->links.owner);
    EXPECT_EQ(layer, Named(expected[i].layer));
    TransformMatrix m;
    gSDK->GetObjectMatrix(ydhost::Document::HandleOf(ramps[i]->id), m);
    EXPECT_NEAR(m.mat[3][2], expected[i].z, 1e-6);
    EXPECT_NEAR(Param(ramps[i], u"Thickness"), expected[i].thickness, 1e-6);
    const uint16_t c = uint16_t(YDFC::Tools::CRGBColor(expected[i].red, expected[i].red == 255 ? 0 : 160,
                                                       expected[i].red == 255 ? 0 : 160)
                                    .GetColorIndex(true));
    EXPECT_EQ(ramps[i]->attrs.colors.penFore, c);
  }
  // The plain material.
  const size_t alerts = Alerts().size();
  write(R"({"id": 604, "class": "Ramp", "level": 1, "rampMaterial": 12, "width": 4, "slope": 0.1,
            "runs": [{"origin": [80, 0], "direction": [1, 0, 0], "length": 10}]})");
  EXPECT_FALSE(ImportPath(path));
  std::filesystem::remove(path);
  const auto shown = Alerts();
  ASSERT_EQ(shown.size(), alerts + 1);
  const std::string error = TXString(shown.back().c_str()).GetStdString();
  EXPECT_NE(error.find(std::to_string(int(eNotThatKindOfClass))), std::string::npos) << error;
  ramps = Objects("Ramp");
  ASSERT_EQ(ramps.size(), 3u);
  const uint16_t green = uint16_t(YDFC::Tools::CRGBColor(0, 255, 0).GetColorIndex(true));
  EXPECT_NE(ramps[2]->attrs.colors.penFore, green);
}

// Floors as slabs: the ground slab's top at 0 and the upper one's at 3048
// (its level), both 250 mm from two components; the ground slab's second
// loop (the stair) is its hole, the shaft from 0 to 10 ft cuts both slabs;
// the slab style is made once.
TEST_F(RevitBuildingTest, FloorsAreSlabsWithHolesAtTheirHeights) {
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  auto slabs = Slabs();
  ASSERT_EQ(slabs.size(), 2u);
  const double heights[] = {0, 3048};
  const double widths[] = {9144, 4572};  // the upper slab covers half the building
  for (size_t i = 0; i < 2; ++i) {
    const ydhost::Object& s = *slabs[i];
    EXPECT_NEAR(ydhost::SlabThickness(s), 250, 1e-3);
    std::vector<WorldPt3> top, bottom;
    ASSERT_TRUE(ydhost::SlabOutlines3D(Doc(), s, top, bottom));
    EXPECT_NEAR(top[0].z, heights[i], 1e-6);
    EXPECT_NEAR(bottom[0].z, heights[i] - 250, 1e-3);
    // Both ends of each side: the far corner is the fourth point.
    const std::vector<WorldPt> outline = Outline(Doc(), s);
    ASSERT_EQ(outline.size(), 7u);
    EXPECT_NEAR(outline[3].x, widths[i], 1e-6);
    EXPECT_NEAR(outline[3].y, 6096, 1e-6);
    EXPECT_EQ(ydhost::SlabStyle(Doc(), s), int32_t(Doc().FindNamed(u"Slab 250")));
  }
  EXPECT_EQ(Doc().Find(slabs[1]->links.owner), Named("Level 2"));
  // The first layer's colour as the slab's pen and its fill's background;
  // the fill's foreground stays.
  {
    OdBmLoaderHostAppServices services;
    auto db = services.readFile(OdString::fromUtf8(Data("building.rvt")));
    const OdBmMaterial* m = OpenAs<OdBmMaterial>(db, OdBmObjectId(10));
    ASSERT_TRUE(m);
    const uint16_t c = uint16_t(YDFC::Tools::CRGBColor(m->color.red, m->color.green, m->color.blue).GetColorIndex(true));
    EXPECT_EQ(slabs[0]->attrs.colors.penFore, c);
    EXPECT_EQ(slabs[0]->attrs.colors.fillBack, c);
    EXPECT_NE(slabs[0]->attrs.colors.fillFore, c);
  }
  const std::vector<double> shaft{1219.2, 1219.2, 2438.4, 2438.4}, stair{6096, 3657.6, 7315.2, 4876.8};
  auto near = [](const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& want) {
    if (got.size() != want.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
      for (size_t k = 0; k < 4; ++k)
        if (std::fabs(got[i][k] - want[i][k]) > 1e-6) return false;
    return true;
  };
  EXPECT_TRUE(near(HoleBoxes(*slabs[0]), {shaft, stair}));
  EXPECT_TRUE(near(HoleBoxes(*slabs[1]), {shaft}));
  EXPECT_FALSE(Named("Slab 250-1"));
  EXPECT_EQ(Named("Slab 250")->type, 107);
  // Exported, the ground slab is a closed shape of its area less its two
  // holes, as thick as its type's layers: (30 x 20 - 2 x 4 x 4) ft times
  // 0.82021 ft.
  const auto path = std::filesystem::temp_directory_path() / "revit90-slab.rvt";
  CRevitExporter exporter;
  ASSERT_TRUE(exporter.ExportToFile(FileOf(path.string()).Get()));
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(path.string()));
  ASSERT_TRUE(db);
  const double thick = 0.656168 + 0.164042;  // the floor type's two layers, ft
  bool found = false;
  for (const OdBmElement* e : db->getElements()) {
    if (!e->isKindOf(OdBmDirectShape::desc()) || e->shells().empty()) continue;
    double low = 1e300, high = -1e300, right = -1e300;
    for (const OdGePoint3d& p : e->shells()[0].points) low = std::min(low, p.z), high = std::max(high, p.z), right = std::max(right, p.x);
    if (std::fabs(low + thick) > 1e-9 || std::fabs(high) > 1e-9 || std::fabs(right - 30) > 1e-9) continue;
    double area = 0, volume = 0;
    Measure(e->shells()[0], area, volume);
    EXPECT_NEAR(volume, (600 - 32) * thick, 568 * thick * 1e-9);
    EXPECT_NEAR(area, 2 * 568 + (100 + 32) * thick, 1e-6);
    found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(Named("Slab 250")->wall->components.size(), 2u);
}

// The outer walls meet at their corners (mode 2), the partition ends on the
// walls it meets (mode 4): each pair once although both walls list it.
TEST_F(RevitBuildingTest, WallsJoinedOncePerPair) {
  const size_t before = ydhost::OffsetRequestLog().size();
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  std::vector<std::string> joins(ydhost::OffsetRequestLog().begin() + long(before), ydhost::OffsetRequestLog().end());
  size_t corners = 0, tees = 0;
  for (const std::string& j : joins) corners += j.find("mode 2") != std::string::npos, tees += j.find("mode 4") != std::string::npos;
  EXPECT_EQ(corners, 4u);
  EXPECT_EQ(tees, 2u);
}

// A curved wall joins as the straight ones do, by the ends of its chord,
// and is never taken as parallel: the straight wall in line with its chord
// is joined to it (mode 4), the one meeting its start at a corner (mode 2).
struct JoinCall {
  KDObjectHandle first, second;
  WorldPt point, secondPoint;
  int16_t mode;
};
std::vector<JoinCall> gJoinCalls;

TEST_F(RevitBuildingTest, CurvedWallsJoinByTheirChords) {
  const std::string path = Model("arcjoins", R"(
    {"id": 200, "class": "Wall", "wallType": 43, "start": [0, 2], "end": [10, 2], "width": 1, "height": 10, "level": 1, "joins": [201]},
    {"id": 201, "class": "ArcWall", "wallType": 43, "center": [10, 7], "radius": 5, "startAngle": -1.5707963267948966,
     "endAngle": 1.5707963267948966, "width": 1, "height": 10, "level": 1, "joins": [200, 202]},
    {"id": 202, "class": "Wall", "wallType": 43, "start": [10, 14], "end": [10, 20], "width": 1, "height": 10, "level": 1, "joins": [201]})");
  gJoinCalls.clear();
  host.SDK().On<YDFC::SDKOps::JoinWalls>([](KDObjectHandle a, KDObjectHandle b, const WorldPt& p, const WorldPt& q,
                                            int16_t mode, bool, bool) {
    gJoinCalls.push_back({a, b, p, q, mode});
    return true;
  });
  const bool imported = ImportPath(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(imported);
  ASSERT_EQ(gJoinCalls.size(), 2u);
  const ydhost::Object* arc = nullptr;
  for (const ydhost::Object* o : All(ydhost::kRoundWallNode)) arc = o;
  ASSERT_TRUE(arc);
  // Each pair once, in the walls' order: the straight wall's end meets the
  // arc's start; then the arc's chord (10, 2) to (10, 12) runs on to the
  // second straight wall, joined at the arc's start.
  EXPECT_EQ(gJoinCalls[0].mode, 2);
  EXPECT_EQ(ydhost::Document::IdOf(gJoinCalls[0].second), arc->id);
  EXPECT_NEAR(gJoinCalls[0].point.x, 10 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[0].point.y, 2 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[0].secondPoint.x, 10 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[0].secondPoint.y, 2 * kFt, 1e-6);
  // The wall ending on the other's line: the first wall's start and the
  // second wall's end.
  EXPECT_EQ(gJoinCalls[1].mode, 4);
  EXPECT_EQ(ydhost::Document::IdOf(gJoinCalls[1].first), arc->id);
  EXPECT_NEAR(gJoinCalls[1].point.x, 10 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[1].point.y, 2 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[1].secondPoint.x, 10 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[1].secondPoint.y, 20 * kFt, 1e-6);
}

// A join's end informations name its two walls in their order, whichever
// wall lists it: the wall ending on the other's line comes first here, so
// its start and the other's end are the points. A join with one end
// information is the kit's invalid-index error, ending the import.
TEST_F(RevitBuildingTest, JoinsTakeTheirWallsInTheirEndInformationsOrder) {
  const std::string path = Model("endinfos", R"(
    {"id": 300, "class": "Wall", "wallType": 43, "start": [0, 0], "end": [10, 0], "width": 1, "height": 10, "level": 1,
     "joins": [{"ends": [301, 300]}]},
    {"id": 301, "class": "Wall", "wallType": 43, "start": [5, 0], "end": [5, 8], "width": 1, "height": 10, "level": 1})");
  gJoinCalls.clear();
  host.SDK().On<YDFC::SDKOps::JoinWalls>([](KDObjectHandle a, KDObjectHandle b, const WorldPt& p, const WorldPt& q,
                                            int16_t mode, bool, bool) {
    gJoinCalls.push_back({a, b, p, q, mode});
    return true;
  });
  const bool imported = ImportPath(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(imported);
  ASSERT_EQ(gJoinCalls.size(), 1u);
  const auto walls = All(ydhost::kWallNode);
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_EQ(ydhost::Document::IdOf(gJoinCalls[0].first), walls[1]->id);
  EXPECT_EQ(ydhost::Document::IdOf(gJoinCalls[0].second), walls[0]->id);
  EXPECT_EQ(gJoinCalls[0].mode, 4);
  EXPECT_NEAR(gJoinCalls[0].point.x, 5 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[0].point.y, 0, 1e-6);
  EXPECT_NEAR(gJoinCalls[0].secondPoint.x, 10 * kFt, 1e-6);
  EXPECT_NEAR(gJoinCalls[0].secondPoint.y, 0, 1e-6);

  const std::string broken = Model("oneend", R"(
    {"id": 400, "class": "Wall", "wallType": 43, "start": [0, 0], "end": [10, 0], "width": 1, "height": 10, "level": 1,
     "joins": [{"ends": [400]}]})");
  const bool importedBroken = ImportPath(broken);
  std::filesystem::remove(broken);
  EXPECT_FALSE(importedBroken);
  EXPECT_FALSE(Alerts().empty());
}

// The opening of the back wall (element 202, handle text "CA"): its marker
// group gone, a hole symbol "Wall hole CA" of four faces 300 mm deep from 0 to 2134 mm up and 914.4 long,
// in a break 6096 along the wall.
TEST_F(RevitBuildingTest, WallOpeningBecomesAHoleSymbol) {
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  EXPECT_FALSE(Named("CA"));
  const ydhost::Object* hole = Named("Wall hole CA");
  ASSERT_TRUE(hole);
  auto faces = Members(hole);
  ASSERT_EQ(faces.size(), 4u);
  // The bottom face: (0, -150, 0) to (914.4, 150, 0).
  const auto& bottom = faces[1]->verts3;
  ASSERT_EQ(bottom.size(), 5u);
  EXPECT_NEAR(bottom[0].y, -150, 1e-3);
  EXPECT_NEAR(bottom[2].x, 914.4, 1e-6);
  EXPECT_NEAR(bottom[2].y, 150, 1e-3);
  EXPECT_NEAR(faces[3]->verts3[0].z, 2133.6, 1e-6);  // the top face
  const ydhost::Object* back = All(ydhost::kWallNode)[2];
  bool found = false;
  for (const auto& b : back->wall->breaks) {
    WallSymbolBreakData data;
    std::memcpy(&data, b.data.data(), sizeof data);
    if (b.kind == 1 && data.codeB == 1) found = std::fabs(b.offset - 6096) < 1e-6;
  }
  EXPECT_TRUE(found);
}

// A model drawn in two 3D views: the opening is still one hole in its wall.
TEST_F(RevitBuildingTest, AnOpeningSeenInTwo3DViewsIsOneHole) {
  std::ifstream in(Data("building.rvt"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find("\"kind\": \"3d\"");
  ASSERT_NE(at, std::string::npos);
  const size_t close = text.find('}', at);
  text.insert(close + 1, R"(, {"id": 102, "name": "Site", "kind": "3d"})");
  const std::string path = (std::filesystem::temp_directory_path() / "revit90-two3d.rvt").string();
  std::ofstream(path) << text;
  const bool imported = ImportPath(path, All3D2D(true));
  std::filesystem::remove(path);
  ASSERT_TRUE(imported);
  EXPECT_TRUE(Named("Wall hole CA"));
  EXPECT_FALSE(Named("Wall hole CA-1"));
  EXPECT_FALSE(Named("CA-1"));
  const ydhost::Object* back = All(ydhost::kWallNode)[2];
  int holes = 0;
  for (const auto& b : back->wall->breaks) {
    WallSymbolBreakData data;
    std::memcpy(&data, b.data.data(), sizeof data);
    if (b.kind == 1 && data.codeB == 1) ++holes;
  }
  EXPECT_EQ(holes, 1);
}

// An object of the user's bearing the wall's handle text is no marker: it stays as it
// was, and the opening's marker, pushed to the next name, still makes the
// hole.
// A hole's name taken with every number up to 999: the series goes on.
TEST_F(RevitBuildingTest, HoleNamesGoOnPastTheirThousandth) {
  JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack), TXString("Wall hole CA"));
  for (int i = 1; i <= 999; ++i)
    JD_SetObjectName(gHostCallBack, JD_CreateGroup(gHostCallBack),
                     TXString(("Wall hole CA-" + std::to_string(i)).c_str()));
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  const ydhost::Object* hole = Named("Wall hole CA-1000");
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->type, 16);
  EXPECT_FALSE(Named("CA"));
}

TEST_F(RevitBuildingTest, AnObjectNamedLikeAWallIsNoMarker) {
  KDObjectHandle mine = JD_CreateGroup(gHostCallBack);
  JD_SetObjectName(gHostCallBack, mine, TXString("CA"));
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  const ydhost::Object* kept = Named("CA");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->type, ydhost::kGroupNode);
  EXPECT_FALSE(Named("CA-1"));
  const ydhost::Object* hole = Named("Wall hole CA-1");
  ASSERT_TRUE(hole);
  EXPECT_EQ(Members(hole).size(), 4u);
}

// Shafts: a bow tie is cut as its hull; a shaft outside the slab's outline,
// one whose range misses the slab, and a loop of two points cut nothing.
TEST_F(RevitBuildingTest, ShaftsCutOnlyTheSlabsTheyPassThrough) {
  const std::string floor =
      R"({"id": 400, "class": "Floor", "level": 1, "floorType": 42, "loops": [[[0,0],[30,0],[30,20],[0,20]]]})";
  struct Case {
    const char* name;
    const char* shaft;
    size_t holes;
    std::vector<double> box;
  } cases[] = {
      {"bowtie", R"({"id": 500, "class": "ShaftOpening", "loops": [[[4,4],[8,8],[8,4],[4,8]]], "top": 10})", 1,
       {1219.2, 1219.2, 2438.4, 2438.4}},
      {"outside", R"({"id": 500, "class": "ShaftOpening", "loops": [[[28,4],[34,4],[34,8],[28,8]]], "top": 10})", 0, {}},
      {"above", R"({"id": 500, "class": "ShaftOpening", "loops": [[[4,4],[8,4],[8,8],[4,8]]], "planeZ": 1, "top": 10})",
       0, {}},
      {"line", R"({"id": 500, "class": "ShaftOpening", "loops": [[[4,4],[8,8]]], "top": 10})", 0, {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ImportPath(Model(c.name, floor + "," + c.shaft))) << c.name;
    auto slabs = Slabs();
    ASSERT_FALSE(slabs.empty()) << c.name;
    auto holes = HoleBoxes(*slabs.back());
    ASSERT_EQ(holes.size(), c.holes) << c.name;
    for (size_t k = 0; k < c.box.size(); ++k) EXPECT_NEAR(holes[0][k], c.box[k], 1e-6) << c.name;
  }
}

// Shafts from their sketches: the loops built curve by curve (lines, two
// half arcs as one circle, an ellipse as the host's oval, a spline closing
// at the loop's start), each loop one hole of the slab.
TEST_F(RevitBuildingTest, ShaftLoopsFromTheirSketchCurves) {
  const std::string floor =
      R"({"id": 400, "class": "Floor", "level": 1, "floorType": 42, "loops": [[[0,0],[30,0],[30,20],[0,20]]]})";
  auto line = [](double ax, double ay, double bx, double by) {
    char text[160];
    std::snprintf(text, sizeof text, R"({"line": [[%g,%g,0],[%g,%g,0]]})", ax, ay, bx, by);
    return std::string(text);
  };
  auto square = [&](double x0, double y0, double x1, double y1) {
    return line(x0, y0, x1, y0) + "," + line(x1, y0, x1, y1) + "," + line(x1, y1, x0, y1) + "," + line(x0, y1, x0, y0);
  };
  const std::string halves = R"({"arc": {"center": [6,6,0], "radius": 2, "start": 0, "end": 3.141592653589793}},)"
                             R"({"arc": {"center": [6,6,0], "radius": 2, "start": 3.141592653589793, "end": 6.283185307179586}})";
  struct Case {
    const char* name;
    std::string curves;
    std::vector<std::vector<double>> boxes;  // left, bottom, right, top (mm), by left
    double tolerance;
  } cases[] = {
      {"rectangle", square(4, 4, 8, 8), {{1219.2, 1219.2, 2438.4, 2438.4}}, 1e-6},
      {"two rectangles", square(2, 2, 4, 4) + "," + square(10, 10, 14, 14),
       {{609.6, 609.6, 1219.2, 1219.2}, {3048, 3048, 4267.2, 4267.2}}, 1e-6},
      // The circle is a loop of its own: the unfinished loop before it goes.
      {"circle of two halves", line(20, 2, 22, 2) + "," + halves, {{1219.2, 1219.2, 2438.4, 2438.4}}, 5},
      {"ellipse", R"({"ellipse": {"center": [6,6,0], "radiusX": 2, "radiusY": 1}})",
       {{1219.2, 1524, 2438.4, 2133.6}}, 5},
      // The spline ends at the loop's start: the square after it is a loop
      // of its own.
      {"spline then square",
       line(4, 4, 8, 4) + R"(,{"nurbs": {"degree": 3, "points": [[8,4,0],[8,8,0],[4,8,0],[4,4,0]],)"
                          R"("knots": [0,0,0,0,1,1,1,1]}},)" +
           square(10, 10, 14, 14),
       {{1219.2, 1219.2, 2438.4, 2438.4}, {3048, 3048, 4267.2, 4267.2}}, 1e-6},
  };
  for (const Case& c : cases) {
    const std::string shaft = R"({"id": 500, "class": "ShaftOpening", "doubles": [0, 0, 10], "sketch": {"curves": [)" +
                              c.curves + "]}}";
    ASSERT_TRUE(ImportPath(Model("sketch", floor + "," + shaft))) << c.name;
    auto slabs = Slabs();
    ASSERT_FALSE(slabs.empty()) << c.name;
    auto holes = HoleBoxes(*slabs.back());
    ASSERT_EQ(holes.size(), c.boxes.size()) << c.name;
    for (size_t h = 0; h < holes.size(); ++h)
      for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(holes[h][k], c.boxes[h][k], c.tolerance) << c.name << " hole " << h;
  }
  // The arcs of the sketches are the SDK's arc objects (the host's arcs in
  // their boxes).
  EXPECT_GT(host.Log().Count("JD_CreateArc"), 0u);
  EXPECT_EQ(host.Log().Count("ISDK::CreateArcByBox"), 0u);
}

// A sketch id that is no sketch, and a shaft without its top entry, end the
// pass with the kit's error: the import reports it and answers false.
TEST_F(RevitBuildingTest, ShaftOfTheWrongClassOrWithoutItsEntriesFails) {
  const std::string floor =
      R"({"id": 400, "class": "Floor", "level": 1, "floorType": 42, "loops": [[[0,0],[30,0],[30,20],[0,20]]]})";
  const std::string square = R"({"line": [[4,4,0],[8,4,0]]},{"line": [[8,4,0],[8,8,0]]},{"line": [[8,8,0],[4,8,0]]},)"
                             R"({"line": [[4,8,0],[4,4,0]]})";
  const std::string cases[] = {
      R"({"id": 500, "class": "ShaftOpening", "doubles": [0, 0, 10], "sketchId": 1})",
      R"({"id": 500, "class": "ShaftOpening", "doubles": [0, 0], "sketch": {"curves": [)" + square + "]}}",
  };
  for (const std::string& shaft : cases) {
    const size_t before = Alerts().size();
    EXPECT_FALSE(ImportPath(Model("wrong", floor + "," + shaft))) << shaft;
    EXPECT_EQ(Alerts().size(), before + 1) << shaft;
    auto slabs = Slabs();
    ASSERT_FALSE(slabs.empty());
    EXPECT_TRUE(HoleBoxes(*slabs.back()).empty()) << shaft;
  }
}

// The cutting solid: a shaft on a sketch plane at 10 ft with offsets 0 and
// 10 ft spans 3048 to 6096 mm; the slab at 3048 with components of 200 and
// 50 mm is cut by a solid 3298 high from 2798, each component once. A slab
// at 6100 is not cut.
TEST_F(RevitBuildingTest, ShaftSolidReachesThroughTheSlabComponents) {
  struct Cut {
    int16_t component;
    double bottom, top;
    bool through, keep;
  };
  std::vector<Cut> cuts;
  host.SDK().On<YDFC::SDKOps::SubtractFromSlabComponent>(
      [&](KDObjectHandle, KDObjectHandle volume, bool through, int16_t component, bool keep) {
        const ydhost::Object* v = Doc().Find(ydhost::Document::IdOf(volume));
        if (v) cuts.push_back({component, v->bottom, v->top, through, keep});
        return v != nullptr;
      });
  const std::string shaft = R"({"id": 500, "class": "ShaftOpening", "doubles": [0, 0, 10], "sketch": {"plane": [0,0,10],)"
                            R"("curves": [{"line": [[4,4,0],[8,4,0]]},{"line": [[8,4,0],[8,8,0]]},)"
                            R"({"line": [[8,8,0],[4,8,0]]},{"line": [[4,8,0],[4,4,0]]}]}})";
  const std::string floors =
      R"({"id": 400, "class": "Floor", "level": 1, "floorType": 42, "offset": 10, "loops": [[[0,0],[30,0],[30,20],[0,20]]]},)"
      R"({"id": 401, "class": "Floor", "level": 1, "floorType": 42, "offset": 20.0131234, "loops": [[[0,0],[30,0],[30,20],[0,20]]]})";
  ASSERT_TRUE(ImportPath(Model("solid", floors + "," + shaft)));
  ASSERT_EQ(cuts.size(), 2u);
  for (size_t k = 0; k < cuts.size(); ++k) {
    EXPECT_EQ(cuts[k].component, int16_t(k));
    EXPECT_TRUE(cuts[k].through && cuts[k].keep);
    EXPECT_NEAR(cuts[k].bottom, 2798, 1e-3);
    EXPECT_NEAR(cuts[k].top - cuts[k].bottom, 3298, 1e-3);
  }
}

// A floor of one loop without a type: one component of its thickness; the
// loops that lie outside the first are further outlines, not holes.
TEST_F(RevitBuildingTest, SeparateOutlinesAreOneSlab) {
  ASSERT_TRUE(ImportPath(Model("two", R"({"id": 400, "class": "Floor", "level": 1, "floorType": 42, "thickness": 1,
      "loops": [[[0,0],[10,0],[10,10],[0,10]], [[20,0],[30,0],[30,10],[20,10]]]})")));
  auto slabs = Slabs();
  ASSERT_EQ(slabs.size(), 1u);
  EXPECT_TRUE(ydhost::SlabHoles(Doc(), *slabs[0]).empty());
  size_t outlines = 0;
  for (ydhost::ObjectId id : Doc().ListOf(slabs[0]->id, ydhost::ListKind::Members))
    outlines += Doc().Find(id)->type == ydhost::kPolygonNode;
  EXPECT_EQ(outlines, 2u);
  // As thick as its type's layers.
  EXPECT_NEAR(ydhost::SlabThickness(*slabs[0]), 250, 1e-3);
  // The temporary polygons are gone from the layer.
  for (const ydhost::Object* p : All(ydhost::kPolygonNode)) EXPECT_NE(Doc().Find(p->links.owner)->type, ydhost::kLayerNode);
}

// The distributor's door service, active, configures a "Door KX" with the
// request (kind 3, the type's symbol name; a window's elevation); a result
// text keeps the host from regenerating the object again; inactive or
// absent, the plain objects are made.
class InsertService final : public IKXInsertService {
 public:
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  void ConfigureInsert(KDObjectHandle object, KXInsertRequest& request) override {
    requests.push_back(request);
    objects.push_back(object);
    if (answer) request.result = TXString("configured");
  }
  bool IsActive() override { return ++asked, active; }
  uint32_t refs = 1;
  bool active = true, answer = false;
  size_t asked = 0;
  std::vector<KXInsertRequest> requests;
  std::vector<KDObjectHandle> objects;
};

TEST_F(RevitBuildingTest, DistributorInsertServices) {
  std::map<KDObjectHandle, int> regenerated;
  auto& extensions = ydhost::Extensions::Of(host);
  for (const char16_t* kind : {u"door kx", u"window kx"})
    extensions.builtInTypes[kind] = [&regenerated](KDObjectHandle h) { return ++regenerated[h], int32_t(0); };
  std::vector<int> kxRegenerations;  // per configured case: the regenerations of its objects
  struct Case {
    bool present, active, answer;
    size_t kxDoors, plainDoors;
  } cases[] = {{true, true, false, 2, 0}, {true, true, true, 2, 0}, {true, false, false, 0, 2}, {false, false, false, 0, 2}};
  for (const Case& c : cases) {
    InsertService doors, windows;
    doors.active = windows.active = c.active;
    doors.answer = windows.answer = c.answer;
    if (c.present) {
      host.AddService(IID_IKXDoorInsertService, &doors);
      host.AddService(IID_IKXWindowInsertService, &windows);
    }
    const size_t kxBefore = Objects("Door KX").size(), plainBefore = Objects("Door").size();
    ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
    EXPECT_EQ(Objects("Door KX").size() - kxBefore, c.kxDoors);
    EXPECT_EQ(Objects("Door").size() - plainBefore, c.plainDoors);
    // Asked before its object is made and again before it is configured.
    if (c.present) EXPECT_EQ(doors.asked, 2 * (c.kxDoors + c.plainDoors));
    if (c.kxDoors) {
      ASSERT_EQ(doors.requests.size(), 2u);
      EXPECT_EQ(doors.requests[0].kind, 3);
      // The type's definition name (a later import's gets "-1" and so on).
      EXPECT_EQ(doors.requests[0].symbolName.GetStdString().rfind("Door - 915 x 2134", 0), 0u);
      EXPECT_EQ(doors.requests[0].elevation, 0);
      ASSERT_EQ(windows.requests.size(), 3u);
      EXPECT_NEAR(windows.requests[0].elevation, 900, 1e-3);
      int sum = 0;
      for (const auto* service : {&doors, &windows})
        for (KDObjectHandle h : service->objects) sum += regenerated[h];
      kxRegenerations.push_back(sum);
    }
    if (c.present) {
      host.RemoveService(IID_IKXDoorInsertService);
      host.RemoveService(IID_IKXWindowInsertService);
    }
  }
  // A service that leaves a text in the request has configured its object:
  // the reader does not regenerate the five objects once more.
  ASSERT_EQ(kxRegenerations.size(), 2u);
  EXPECT_EQ(kxRegenerations[0] - kxRegenerations[1], 5);
}

// A family file: nothing of walls or floors, and everything of its layer
// ends up in the family's symbol definition, whose one instance is the
// layer's only object.
TEST_F(RevitBuildingTest, FamilyFileGathersItsObjectsInItsContainer) {
  ASSERT_TRUE(Import("families/chair.rfa", SRevitImportOptions()));
  const ydhost::Object* layer = Named("chair");
  ASSERT_TRUE(layer);
  auto objects = Doc().ListOf(layer->id, ydhost::ListKind::Members);
  ASSERT_EQ(objects.size(), 1u);
  const ydhost::Object* instance = Doc().Find(objects[0]);
  EXPECT_EQ(instance->type, 15);
  const ydhost::Object* definition = Doc().Find(instance->definition);
  ASSERT_TRUE(definition);
  EXPECT_FALSE(Doc().ListOf(definition->id, ydhost::ListKind::Members).empty());
  EXPECT_TRUE(All(ydhost::kWallNode).empty());
}

// 2D views on sheet layers: the plan "Level 1" shown by the drafting view of
// sheet A101 on "A101 Floor Plans-Level 1" (kind 2) with its viewport; the
// plan's drawing gathered into one group in the viewport's annotations.
// Imported again, the layer is taken again and no second viewport is made.
TEST_F(RevitBuildingTest, PlansGoOnSheetLayersWithAViewport) {
  SRevitImportOptions o = All3D2D(true);
  ASSERT_TRUE(Import("building.rvt", o));
  const ydhost::Object* sheet = Named("A101 Floor Plans-Level 1");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->layer->layerType, 2);
  const ydhost::Object* viewport = Named("A101 Floor Plans-Level 1 Viewport");
  ASSERT_TRUE(viewport);
  EXPECT_EQ(viewport->links.owner, sheet->id);
  KDObjectHandle group = gSDK->GetViewportGroup(ydhost::Document::HandleOf(viewport->id), 2);
  ASSERT_TRUE(group);
  auto annotations = Doc().ListOf(ydhost::Document::IdOf(group), ydhost::ListKind::Members);
  ASSERT_EQ(annotations.size(), 1u);
  EXPECT_FALSE(Doc().ListOf(annotations[0], ydhost::ListKind::Members).empty());
  // Only the viewport stays on the sheet itself.
  EXPECT_EQ(Doc().ListOf(sheet->id, ydhost::ListKind::Members).size(), 1u);
  for (const char* step : {"20640 46 viewport", "20640 47 viewport", "20640 33 viewport", "20640 2 viewport"})
    EXPECT_EQ(Recorded(step), 1u) << step;
  ASSERT_TRUE(Import("building.rvt", o));
  EXPECT_FALSE(Named("A101 Floor Plans-Level 1-1"));
  EXPECT_EQ(All(122).size(), 1u);
}

// The viewport's request context stays open over its class visibility and
// its group, and closes after them.
TEST_F(RevitBuildingTest, TheViewportRequestSpansItsVisibilityAndGroup) {
  std::vector<std::string> steps;
  auto previous = host.Requests()[20640];
  host.Requests()[20640] = [&](void* in, void* out) {
    steps.push_back("request " + std::to_string(static_cast<HostRequestBlock*>(in)->records[0].integer));
    return previous ? previous(in, out) : false;
  };
  ydhost::SDKHandlers::Handler<YDFC::SDKOps::SetViewportClassVisibility> visibility;
  if (const auto* h = host.SDK().Get<YDFC::SDKOps::SetViewportClassVisibility>()) visibility = *h;
  host.SDK().On<YDFC::SDKOps::SetViewportClassVisibility>([&](KDObjectHandle v, int32_t c, int16_t shown) {
    steps.push_back("visibility");
    return visibility(v, c, shown);
  });
  ydhost::SDKHandlers::Handler<YDFC::SDKOps::GetViewportGroup> group;
  if (const auto* h = host.SDK().Get<YDFC::SDKOps::GetViewportGroup>()) group = *h;
  host.SDK().On<YDFC::SDKOps::GetViewportGroup>([&](KDObjectHandle v, int16_t kind) {
    steps.push_back("group");
    return group(v, kind);
  });
  ASSERT_TRUE(Import("building.rvt", All3D2D(true)));
  const auto at = [&](const std::string& step) { return std::find(steps.begin(), steps.end(), step) - steps.begin(); };
  ASSERT_LT(at("request 46"), at("visibility"));
  EXPECT_LT(at("visibility"), at("group"));
  EXPECT_LT(at("group"), at("request 1"));
  EXPECT_LT(at("request 1"), std::ptrdiff_t(steps.size()));
}

// A view whose gathering gives the host no group still hands it over: the
// viewport's context is opened, offered nothing, finished and updated.
TEST_F(RevitBuildingTest, AViewWithNothingGatheredIsStillHandedToItsViewport) {
  std::vector<int64_t> codes;
  auto previous = host.Requests()[20640];
  host.Requests()[20640] = [&](void* in, void* out) {
    codes.push_back(static_cast<HostRequestBlock*>(in)->records[0].integer);
    return previous ? previous(in, out) : false;
  };
  host.SDK().On<YDFC::SDKOps::GroupSelection>([]() -> KDObjectHandle { return nullptr; });
  ASSERT_TRUE(Import("building.rvt", All3D2D(true)));
  const auto at = [&](int64_t code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  ASSERT_LT(at(47), std::ptrdiff_t(codes.size()));
  EXPECT_LT(at(47), at(33));
  EXPECT_LT(at(33), at(2));
  EXPECT_LT(at(2), std::ptrdiff_t(codes.size()));
}

// The host's state flag is on while the progress dialog is open and put back
// after, the instance flag off while an instance is placed; the active layer's transform is put back after the import; the
// import sets preference 506 to 5 and fits the view (action 3664).
TEST_F(RevitBuildingTest, ImportRestoresWhatItChanges) {
  ydhost::SetRevitProgressFlag(host, false);
  std::vector<std::vector<uint8_t>> fits;
  host.Requests()[3664] = [&fits](void* in, void* out) {
    fits.emplace_back(static_cast<uint8_t*>(in), static_cast<uint8_t*>(in) + 3);
    *static_cast<uint8_t*>(out) = 1;
    return true;
  };
  TransformMatrix shifted;
  shifted.mat[3][0] = 500;
  KDObjectHandle design = JD_CreateLayer(gHostCallBack, TXString("Design"), 1);
  JD_SetActiveLayer(gHostCallBack, design);
  gSDK->SetLayerMatrix(design, shifted);
  // The transform is the active container's: read once, set to the
  // identity and set back.
  int containerReads = 0, containerWrites = 0;
  ydhost::SDKHandlers::Handler<YDFC::SDKOps::GetContainerMatrix> read = *host.SDK().Get<YDFC::SDKOps::GetContainerMatrix>();
  ydhost::SDKHandlers::Handler<YDFC::SDKOps::SetContainerMatrix> write = *host.SDK().Get<YDFC::SDKOps::SetContainerMatrix>();
  host.SDK().On<YDFC::SDKOps::GetContainerMatrix>([&](KDObjectHandle h, TransformMatrix& out) {
    ++containerReads;
    read(h, out);
  });
  host.SDK().On<YDFC::SDKOps::SetContainerMatrix>([&](KDObjectHandle h, const TransformMatrix& m) {
    ++containerWrites;
    write(h, m);
  });
  // The progress display opens after the options dialog only.
  Script("ok");
  {
    CRevitImporter importer;
    ASSERT_TRUE(importer.ImportFile(FileOf(Data("house.rvt")).Get()));
  }
  EXPECT_EQ(containerReads, 1);
  EXPECT_EQ(containerWrites, 2);
  EXPECT_FALSE(ydhost::RevitProgressFlag(host));
  EXPECT_EQ(Recorded("21600 on"), 1u);
  EXPECT_EQ(Recorded("21600 off"), 1u);
  // The family-instance reader clears the other flag while it makes a
  // definition (once for the two tables of one type) and puts it back.
  EXPECT_EQ(Recorded("21292 off"), 1u);
  EXPECT_EQ(Recorded("21292 on"), 1u);
  EXPECT_TRUE(ydhost::RevitInstanceFlag(host));
  TransformMatrix now;
  gSDK->GetLayerMatrix(design, now);
  EXPECT_EQ(now.mat[3][0], 500);
  int16_t preference = 0;
  ASSERT_TRUE(JD_GetPreference(gHostCallBack, 506, &preference));
  EXPECT_EQ(preference, 5);
  EXPECT_EQ(fits, (std::vector<std::vector<uint8_t>>{{1, 1, 1}}));
  // Without dialogs the display stays closed; the controller still puts
  // back the flag it saved, which it never read (off).
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  EXPECT_EQ(Recorded("21600 on"), 1u);
  EXPECT_EQ(Recorded("21600 off"), 2u);
}

// The import asks for the host's object operations through the wide
// interface, never through the numbered routines of the same meaning.
TEST_F(RevitBuildingTest, ObjectOperationsGoThroughTheWideInterface) {
  host.Log().Clear();
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  // (The SDK's own object wrappers may still name a routine: one look-up by
  // name is theirs.)
  // (routine: the numbered routine of the operation when it has another name.)
  const struct {
    const char* op;
    size_t routineCalls;
    const char* routine = nullptr;
  } ops[] = {{"GetActiveLayer", 0},
             {"GetNamedObject", 1},
             {"ResetObject", 0},
             {"GetLayerByName", 0},
             {"CreateSymbolDefinition", 0},
             {"SetDefaultFillPattern", 0},
             {"GetDefaultFillPattern", 0},
             {"CreateLayer", 0},
             {"SetActiveLayer", 0},
             {"CreateWall", 0},
             {"SetComponentFillColors", 0},
             {"SetComponentName", 0},
             {"SetLayerScale", 0},
             {"GetLayerScale", 0}};
  for (const auto& o : ops) {
    EXPECT_GT(host.Log().Count(std::string("ISDK::") + o.op), 0u) << o.op;
    EXPECT_EQ(host.Log().Count(std::string("JD_") + (o.routine ? o.routine : o.op)), o.routineCalls) << o.op;
  }
  // A building with walls, inserts, an opening, floors and a shaft, in 3D
  // and on its sheets: none of these goes to a numbered routine.
  host.Log().Clear();
  ASSERT_TRUE(Import("building.rvt", All3D2D(true)));
  const struct {
    const char* op;
    const char* routine;
  } building[] = {{"CreateWall", "CreateWall"},
                  {"AddWallBreak", "AddWallBreak"},
                  {"SetObjectStyle", "SetWallStyle"},
                  {"Create3DPolygon", "Create3DPolygon"},
                  {"Get2DPoint", "GetLocusPosition"},
                  {"GetNumberOfComponents", "GetNumberOfComponents"},
                  {"GetCustomObjectPath", "GetCustomObjectPath"},
                  {"SetComponentFill", "SetComponentFillColors"},
                  {"SetComponentFillColors", "SetComponentFillColors"},
                  {"ActivateLayer", "SetActiveLayer"},
                  {"GetNoneClassIndex", "GetNoneClassIndex"},
                  {"GetObjectColors", "GetColors"},
                  {"SetObjectColors", "SetColors"}};
  for (const auto& o : building) {
    EXPECT_GT(host.Log().Count(std::string("ISDK::") + o.op), 0u) << o.op;
    EXPECT_EQ(host.Log().Count(std::string("JD_") + o.routine), 0u) << o.op;
  }
  // An opening marker is named through its group's wrapper, one name per
  // marker; nothing else of the import names an object by the routine.
  EXPECT_EQ(host.Log().Count("JD_SetObjectName"), host.Log().Count("ISDK::CreateLocus") / 2);
}

// The request wrappers: 21601 is true only when the host filled the record
// (kind 0); 21126 answers the placed instance; a viewport request context
// is given back when its handler goes.
TEST_F(RevitBuildingTest, RequestWrappers) {
  ydhost::SetRevitProgressFlag(host, true);
  EXPECT_TRUE(GetHostFlag21601());
  // A host that leaves the record alone: kind 1, whatever it holds.
  host.Requests()[21601] = [](void*, void* out) {
    static_cast<HostRequestArgs*>(out)->value = 1;
    return true;
  };
  EXPECT_FALSE(GetHostFlag21601());
  SetHostFlag21292(false);
  EXPECT_FALSE(GetHostFlag21293());
  SetHostFlag21292(true);
  EXPECT_TRUE(GetHostFlag21293());
  KDObjectHandle def = JD_CreateSymbolDefinition(gHostCallBack, TXString("Box"));
  const TransformMatrix m{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {100, 200, 300}}};
  KDObjectHandle placed = HostMatrixRequest21126(m, def);
  ASSERT_TRUE(placed);
  const ydhost::Object* s = Doc().Get(placed);
  EXPECT_EQ(s->definition, ydhost::Document::IdOf(def));
  EXPECT_NEAR(s->location.z, 300, 1e-9);
  EXPECT_NEAR(s->rotation, 90, 1e-9);
  EXPECT_FALSE(HostMatrixRequest21126(m, nullptr));
}

}  // namespace

namespace {

using namespace RevitImport;
using namespace revittest;

// The export starts from the host's template for the output's kind: an
// upper-case ".RVT" takes "EmptyFile.rvt" (a project), ".rfa" the family
// template; any other extension is refused with its alert and writes
// nothing.
TEST_F(RevitImportTest, ExportStartsFromTheTemplateOfItsExtension) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  const auto folder = std::filesystem::temp_directory_path() / "revit90-export";
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    bool written;
    const char* kind;
  } cases[] = {{"house.RVT", true, "project"}, {"house.rfa", true, "family"}, {"house.ifc", false, ""}};
  for (const Case& c : cases) {
    const auto path = folder / c.name;
    std::filesystem::remove(path);
    CRevitExporter exporter;
    const size_t dialogs = ydhost::Progress(host).dialogs.size();
    const size_t folders = host.Log().Count("QueryInterface IFolderIdentifier");
    EXPECT_EQ(exporter.ExportToFile(FileOf(path.string()).Get()), c.written) << c.name;
    // The template is found with one folder identifier, walked down.
    EXPECT_EQ(host.Log().Count("QueryInterface IFolderIdentifier") - folders, c.written ? 1u : 0u) << c.name;
    EXPECT_EQ(std::filesystem::exists(path), c.written) << c.name;
    // The progress display opens before the extension is looked at.
    ASSERT_EQ(ydhost::Progress(host).dialogs.size(), dialogs + 1) << c.name;
    EXPECT_EQ(ydhost::Progress(host).dialogs.back()->title.empty(), false) << c.name;
    if (!c.written) {
      ASSERT_FALSE(Alerts().empty());
      EXPECT_EQ(Alerts().back(), u"\nBIM Error: extension of output file must be specified (.rfa or .rvt)");
      continue;
    }
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(std::string("\"kind\": \"") + c.kind + "\""), std::string::npos) << c.name;
    // The template's level comes along with the shapes.
    EXPECT_EQ(text.find("Level 1") != std::string::npos, std::string(c.kind) == "project") << c.name;
  }
}

// A template the kit can open but does not read into a model (here one past
// the kit's size limit) stops the export with the kit's alert naming the
// template: nothing is written and the export answers false.
TEST_F(RevitImportTest, ATemplateThatReadsToNoModelStopsTheExport) {
  const auto revit = ydhost::Roots(host).application / ydhost::StandardFolderName(15) / "Revit";
  const auto templ = revit / "Export" / "EmptyFile.rvt";
  ASSERT_TRUE(std::filesystem::is_regular_file(templ));
  // Sparse: the file claims the size without taking the disk.
  std::filesystem::resize_file(templ, (std::uintmax_t(64) << 20) + 1);
  const auto path = std::filesystem::temp_directory_path() / "revit90-unread-template.rvt";
  std::filesystem::remove(path);
  CRevitExporter exporter;
  EXPECT_FALSE(exporter.ExportToFile(FileOf(path.string()).Get()));
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts().back().rfind(u"\nBIM Error: ", 0), 0u);
  EXPECT_NE(Alerts().back().find(u"EmptyFile.rvt"), std::u16string::npos);
  std::filesystem::remove(templ);
}

// The export proper runs under the running controller: one its user stopped
// before the object pass leaves the bar at its end, writes nothing, shows
// nothing and answers false.
TEST_F(RevitImportTest, TheExportRunsUnderTheRunningController) {
  ASSERT_TRUE(Import("house.rvt", SRevitImportOptions()));
  // The controller asks the cancel button only after 20 ms have passed: on
  // the wall clock a loaded machine would ask once more between the steps.
  ydhost::SetManualClock(host, true);
  const auto path = std::filesystem::temp_directory_path() / "revit90-stopped.rvt";
  std::filesystem::remove(path);
  CProgressController progress(CProgressController::kExport, TXString("revit90-stopped.rvt"));
  progress.Start();
  ydhost::UIModel::Of(host).QueueAnswer(1);
  ASSERT_TRUE(progress.AskAbort());
  const size_t alerts = Alerts().size();
  CRevitExporter exporter;
  EXPECT_FALSE(ExportDocument(exporter, OdString::fromUtf8(path.string())));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Alerts().size(), alerts);
  EXPECT_EQ(progress.Position(), 100);
  gProgressCancelled = false;
  ydhost::SetManualClock(host, false);
}

}  // namespace

namespace {

using namespace RevitImport;
using namespace revittest;

// The ramp of one run along +y from (33, 2) ft, 4 ft wide: the host's "Ramp"
// turned 90 degrees with its origin at its run's left edge (31, 2) ft,
// 1 ft high over its 12 ft, solid.
TEST_F(RevitImportTest, RampsOfOneRunAreTheHostsRamp) {
  ASSERT_TRUE(Import("building.rvt", SRevitImportOptions()));
  std::vector<const ydhost::Object*> ramps;
  for (const ydhost::Object* o : All(ydhost::kParametricNode))
    if (const ydhost::Object* f = Doc().Find(o->definition); f && f->name == u"Ramp") ramps.push_back(o);
  ASSERT_EQ(ramps.size(), 1u);
  EXPECT_NEAR(ramps[0]->location.x, 31 * kFt, 1e-6);
  EXPECT_NEAR(ramps[0]->location.y, 2 * kFt, 1e-6);
  EXPECT_NEAR(std::fmod(ramps[0]->rotation + 360, 360), 90, 1e-6);
  EXPECT_EQ(Doc().Find(ramps[0]->links.owner), Named("Level 1"));
  // Its material's colour as its pen and its fill's background; the fill's
  // foreground stays.
  {
    OdBmLoaderHostAppServices services;
    auto db = services.readFile(OdString::fromUtf8(Data("building.rvt")));
    const OdBmMaterial* m = OpenAs<OdBmMaterial>(db, OdBmObjectId(10));
    ASSERT_TRUE(m);
    const uint16_t c = uint16_t(YDFC::Tools::CRGBColor(m->color.red, m->color.green, m->color.blue).GetColorIndex(true));
    EXPECT_EQ(ramps[0]->attrs.colors.penFore, c);
    EXPECT_EQ(ramps[0]->attrs.colors.fillBack, c);
    EXPECT_NE(ramps[0]->attrs.colors.fillFore, c);
  }
  // Its top rises to 304.8 at the far end of its run (12 ft along x).
  double top = 0, far = 0;
  for (ydhost::ObjectId id : Doc().ListOf(ramps[0]->id, ydhost::ListKind::Members))
    for (const WorldPt3& p : Doc().Find(id)->verts3) top = std::max(top, p.z), far = std::max(far, p.x);
  EXPECT_NEAR(top, 304.8, 1e-6);
  EXPECT_NEAR(far, 12 * kFt, 1e-3);  // the ratio kept to eight decimals
  // The ratio keeps its decimals.
  const ydhost::Object* format = Doc().Find(ramps[0]->definition);
  for (ydhost::ObjectId id : Doc().ListOf(ramps[0]->id, ydhost::ListKind::Aux))
    if (const ydhost::Object* r = Doc().Find(id); r && r->record && r->definition == format->id)
      for (size_t i = 0; i < format->format->fields.size(); ++i)
        if (format->format->fields[i].name == u"Rise over Run")
          EXPECT_NEAR(std::atof(TXString(r->record->values[i].text.c_str()).GetStdString().c_str()), 1.0 / 12, 1e-8);
}

}  // namespace

namespace {

// Solid forms are drawn as geometry on the layer of their sketch's datum
// plane, a reference plane too; a plain form keeps the active layer.
TEST_F(RevitBuildingTest, SolidFormsTakeTheLayerOfTheirSketchPlane) {
  const char* shell = R"("shells": [{"points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1]], "faces": [[0,2,1],[0,1,3],[1,2,3],[2,0,3]]}])";
  ASSERT_TRUE(ImportPath(Model("forms", std::string(R"({"id": 700, "class": "Extrusion", "sketchPlane": "Ref Plane A", )") +
                                           shell + R"(}, {"id": 701, "class": "GenSweep", )" + shell + "}")));
  const ydhost::Object* plane = Named("Ref Plane A");
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane->type, ydhost::kLayerNode);
  // Each element's entity (one each, in the elements' order), up to the
  // layer that holds it.
  auto layerOf = [this](size_t entity) -> ydhost::ObjectId {
    const auto entities = Entities();
    const ydhost::Object* o = entity < entities.size() ? entities[entity] : nullptr;
    while (o && o->type != ydhost::kLayerNode) o = Doc().Find(o->links.owner);
    return o ? o->id : 0;
  };
  ASSERT_EQ(Entities().size(), 2u);
  EXPECT_EQ(layerOf(0), plane->id);
  // The plain form stays where the element before it left the layer.
  EXPECT_EQ(layerOf(1), plane->id);
  // Each kind by its deciding sketch: a sweep's profile, a blend's first, a
  // swept blend's path, a revolution's own; one on a plane of no datum
  // keeps the layer of the form before it.
  struct Case {
    int id;
    const char* cls;
    const char* plane;  // null: a sketch on no datum
    const char* layer;
  } cases[] = {{710, "Sweep", "Ref Plane B", "Ref Plane B"},     {711, "Blend", "Ref Plane C", "Ref Plane C"},
               {712, "Revolution", nullptr, "Ref Plane C"},     {713, "SweptBlend", "Ref Plane D", "Ref Plane D"},
               {714, "Extrusion", "Level 1", "Level 1"}};
  std::string elements;
  for (const Case& c : cases) {
    if (!elements.empty()) elements += ", ";
    elements += R"({"id": )" + std::to_string(c.id) + R"(, "class": ")" + c.cls + R"(", )" +
                (c.plane ? std::string(R"("sketchPlane": ")") + c.plane + R"(", )" : std::string(R"("freeSketch": true, )")) +
                shell + "}";
  }
  ASSERT_TRUE(ImportPath(Model("kinds", elements)));
  ASSERT_EQ(Entities().size(), 2 + std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const ydhost::Object* layer = Named(c.layer);
    ASSERT_TRUE(layer) << c.layer;
    EXPECT_EQ(layerOf(2 + k), layer->id) << c.cls;
  }
}

// The kit's sketches: each kind of form keeps its deciding sketch where its
// class does, on a sketch plane whose reference names the datum plane (a
// level of the name, else a reference plane made once for it).
TEST(RevitKitSketches, FormsKeepTheirSketchesOnTheirDatumPlanes) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(R"({"format": "ydbim", "version": 2022, "levels": [{"id": 1, "name": "L1"}],
      "elements": [{"id": 5, "class": "Blend", "sketchPlane": "L1"}, {"id": 6, "class": "Extrusion", "sketchPlane": "R"},
                   {"id": 7, "class": "Sweep", "sketchPlane": "R"}, {"id": 8, "class": "GenSweep", "sketchPlane": "R"}]})",
                              "");
  ASSERT_TRUE(db);
  auto datumOf = [&](OdBmObjectId sketch) -> const OdBmDatumPlane* {
    const OdBmSketchPlane* plane = OpenAs<OdBmSketchPlane>(db, OpenAs<OdBmSketch>(db, sketch)->getSketchPlaneId());
    const auto& ref = plane->getPlane();
    if (!ref || !ref->isKindOf(OdBmOnDatumPlaneRef::desc())) return nullptr;
    return OpenAs<OdBmDatumPlane>(db, static_cast<const OdBmOnDatumPlaneRef&>(*ref).getDatumPlaneId());
  };
  const auto& blend = static_cast<const OdBmBlendElem&>(*db->getElements()[0]);
  const OdBmDatumPlane* level = datumOf(blend.getSketchIdsItem(0));
  ASSERT_TRUE(level);
  EXPECT_TRUE(level->isKindOf(OdBmLevel::desc()));
  EXPECT_EQ(level->objectId().getHandle(), 1);
  EXPECT_THROW(blend.getSketchIdsItem(1), OdError_InvalidIndex);
  OdArray<OdBmCellPtr> cells;
  db->getElements()[1]->getCellList().getCells(cells);
  ASSERT_FALSE(cells.empty());
  ASSERT_TRUE(cells[0]->isKindOf(OdBmExtrusionElemExtrusionHelper::desc()));
  const OdBmDatumPlane* reference = datumOf(static_cast<const OdBmExtrusionHelper&>(*cells[0]).getSketchId());
  ASSERT_TRUE(reference);
  EXPECT_TRUE(reference->isKindOf(OdBmReferencePlane::desc()));
  EXPECT_EQ(reference->getText(), OdString("R"));
  // One reference plane of the name for both forms.
  EXPECT_EQ(datumOf(static_cast<const OdBmSweepElem&>(*db->getElements()[2]).getProfileData()->getProfileSketchId()),
            reference);
}

}  // namespace

namespace {

// A model line that is a NURBS spline: a host NURBS curve of its control
// points in millimetres, its knots and, for a spline that is not rational,
// a weight of 1 for each of its points; a spline whose knots do not fit its
// points is refused by the kit. The line has no level: the 3D view, where
// readers run, reads it on the sheet layer the plan left active (curves
// are made on sheet layers only).
TEST_F(RevitBuildingTest, SplinesAreNurbsCurves) {
  ASSERT_TRUE(ImportPath(Model("spline", R"({"id": 800, "class": "CurveElem", "nurbs": {"degree": 2,
      "points": [[0,0,0],[5,5,0],[10,0,0],[15,5,0],[20,0,0]], "knots": [0,0,0,1,2,3,3,3]}})"),
                         All3D2DWithPlan()));
  auto curves = All(ydhost::kPieceWiseNurbsCurveNode);
  ASSERT_EQ(curves.size(), 1u);
  ASSERT_TRUE(curves[0]->curve);
  const ydhost::CurvePiece& piece = curves[0]->curve->at(0);
  ASSERT_EQ(piece.points.size(), 5u);
  EXPECT_NEAR(piece.points[1].x, 5 * kFt, 1e-9);
  EXPECT_NEAR(piece.points[3].y, 5 * kFt, 1e-9);
  // Eight knots, then five weights of 1.
  ASSERT_EQ(piece.values.size(), 13u);
  EXPECT_EQ(piece.values[5], 3);
  for (size_t i = 8; i < 13; ++i) EXPECT_EQ(piece.values[i], 1);
  EXPECT_FALSE(ImportPath(Model("badspline", R"({"id": 800, "class": "CurveElem", "nurbs": {"degree": 2,
      "points": [[0,0,0],[5,5,0],[10,0,0]], "knots": [0,0,1,1]}})"),
                          All3D2DWithPlan()));
  EXPECT_EQ(All(ydhost::kPieceWiseNurbsCurveNode).size(), 1u);
}

}  // namespace

namespace {

// A model line that is an ellipse: a host oval about its centre, as wide
// and high as its two diameters, turned to its x direction reversed (read
// in the 3D view on the sheet layer the plan left active, as above).
TEST_F(RevitBuildingTest, EllipsesAreOvals) {
  ASSERT_TRUE(ImportPath(Model("ellipse", R"({"id": 801, "class": "CurveElem",
      "ellipse": {"center": [10, 10, 0], "radiusX": 4, "radiusY": 2, "xDirection": [0, 1, 0]}})"),
                         All3D2DWithPlan()));
  auto ovals = All(ydhost::kOvalNode);
  ASSERT_EQ(ovals.size(), 1u);
  const ydhost::Object& o = *ovals[0];
  EXPECT_NEAR((o.box.left + o.box.right) / 2, 10 * kFt, 1e-6);
  EXPECT_NEAR((o.box.top + o.box.bottom) / 2, 10 * kFt, 1e-6);
  EXPECT_NEAR(o.box.right - o.box.left, 8 * kFt, 1e-6);
  EXPECT_NEAR(o.box.top - o.box.bottom, 4 * kFt, 1e-6);
  EXPECT_NEAR(std::fmod(o.rotation + 360, 360), 270, 1e-6);
}

// The host's oval service places the oval as each value is given, with no
// call to finish it; a shape moved since keeps its place when only one of
// its values is given again.
TEST_F(RevitBuildingTest, TheOvalServiceAppliesEachValueAtOnce) {
  YCOMPtr<Yardlow::Extension::IRoundRectShape> ovals =
      QueryHostInterface<Yardlow::Extension::IRoundRectShape>(IID_IObjectDirection4);
  ASSERT_TRUE(ovals);
  const KDObjectHandle h = ovals->CreateShape();
  ASSERT_TRUE(h);
  const ydhost::Object& o = *Doc().Find(ydhost::Document::IdOf(h));
  ovals->SetDirectionVector(h, Pt(0, 2));
  ovals->SetHeight(h, 40);
  ovals->SetWidth(h, 80);
  ovals->SetOrigin(h, Pt(100, 50));
  // Width along +y from the corner (100, 50), height along -x: centred at
  // (80, 90), its box unturned 80 by 40, turned a quarter round.
  EXPECT_NEAR((o.box.left + o.box.right) / 2, 80, 1e-9);
  EXPECT_NEAR((o.box.top + o.box.bottom) / 2, 90, 1e-9);
  EXPECT_NEAR(o.box.right - o.box.left, 80, 1e-9);
  EXPECT_NEAR(o.box.top - o.box.bottom, 40, 1e-9);
  EXPECT_NEAR(o.rotation, 90, 1e-9);
  ydhost::Object& moved = Doc().Change(o.id);
  moved.box = WorldRect{moved.box.top + 10, moved.box.left, moved.box.bottom + 10, moved.box.right};
  ovals->SetWidth(h, 60);
  // The corner is where the move put it, (100, 60): the centre 30 along
  // the width from it and 20 along the height.
  EXPECT_NEAR((o.box.left + o.box.right) / 2, 80, 1e-9);
  EXPECT_NEAR((o.box.top + o.box.bottom) / 2, 90, 1e-9);
  EXPECT_NEAR(o.box.right - o.box.left, 60, 1e-9);
  EXPECT_NEAR(o.box.top - o.box.bottom, 40, 1e-9);
  EXPECT_NEAR(o.rotation, 90, 1e-9);
}

}  // namespace

// Views by their format: floor plans 101, ceiling plans 102, sections 3,
// sheets 6 each on a layer of its own, 3D views 4 drawn; legends and
// schedules never. A plan the model gives no viewport still gets its layer
// and viewport, but nothing is drawn into them.
TEST_F(RevitBuildingTest, ViewsByTheirFormatAndAPlanWithoutAViewport) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("revit-views-" + std::to_string(::getpid()) + ".rvt")).string();
  std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "views": [{"id": 100, "name": "Level 1", "kind": "plan", "level": 1, "baseViewport": false},
                {"id": 101, "name": "Level 1", "kind": "ceiling", "level": 1},
                {"id": 102, "name": "Key", "kind": "legend"}, {"id": 103, "name": "Doors", "kind": "schedule"},
                {"id": 104, "name": "{3D}", "kind": "3d"}],
      "elements": [{"id": 400, "class": "Generic", "level": 1, "curves": [[[0, 0, 0], [5, 0, 0], [5, 5, 0]]]}]})";
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(path));
  ASSERT_TRUE(db);
  const int32_t formats[] = {101, 102, 11, 5, 4};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(db->getViews()[i]->getBaseViewNameFormat(), formats[i]) << i;
  EXPECT_TRUE(db->getViews()[0]->getBaseViewportId().isNull());
  ASSERT_FALSE(db->getViews()[1]->getBaseViewportId().isNull());
  EXPECT_EQ(OpenAs<OdBmViewport>(db, db->getViews()[1]->getBaseViewportId())->getDbViewId().getHandle(), 101);
  SRevitImportOptions o = All3D2D(true);
  CRevitImporter importer;
  ASSERT_TRUE(ImportWith(importer, path, &o));
  std::filesystem::remove(path);
  auto drawnInto = [&](const char* viewport) {
    const ydhost::Object* v = Named(viewport);
    if (!v) return size_t(-1);
    KDObjectHandle group = gSDK->GetViewportGroup(ydhost::Document::HandleOf(v->id), 2);
    return group ? Doc().ListOf(ydhost::Document::IdOf(group), ydhost::ListKind::Members).size() : size_t(-1);
  };
  ASSERT_TRUE(Named("Floor Plans-Level 1"));
  EXPECT_EQ(drawnInto("Floor Plans-Level 1 Viewport"), 0u);
  ASSERT_TRUE(Named("Ceiling Plans-Level 1"));
  EXPECT_EQ(drawnInto("Ceiling Plans-Level 1 Viewport"), 1u);
  for (const ydhost::Object* layer : All(ydhost::kLayerNode)) {
    const std::string name = TXString(layer->name.c_str()).GetStdString();
    EXPECT_EQ(name.find("Key"), std::string::npos) << name;
    EXPECT_EQ(name.find("Doors"), std::string::npos) << name;
  }
}

// A sheet layer on which the host makes no viewport is still the view's
// layer, and the view has no viewport of its own: its
// drawing stays on its layer and never goes to the viewport of the view
// before it.
TEST_F(RevitBuildingTest, AViewWhoseViewportIsNotMadeKeepsItsDrawing) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("revit-noviewport-" + std::to_string(::getpid()) + ".rvt")).string();
  std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "views": [{"id": 100, "name": "Level 1", "kind": "plan", "level": 1},
                {"id": 101, "name": "Level 1", "kind": "ceiling", "level": 1}],
      "elements": [{"id": 400, "class": "Generic", "level": 1, "curves": [[[0, 0, 0], [5, 0, 0], [5, 5, 0]]]}]})";
  ydhost::SDKHandlers::Handler<YDFC::SDKOps::CreateViewport> create;
  if (const auto* h = host.SDK().Get<YDFC::SDKOps::CreateViewport>()) create = *h;
  host.SDK().On<YDFC::SDKOps::CreateViewport>([&](KDObjectHandle layer) -> KDObjectHandle {
    const ydhost::Object* l = Doc().Get(layer);
    return l && l->name == u"Ceiling Plans-Level 1" ? nullptr : create(layer);
  });
  SRevitImportOptions o = All3D2D(true);
  CRevitImporter importer;
  ASSERT_TRUE(ImportWith(importer, path, &o));
  std::filesystem::remove(path);
  const ydhost::Object* plan = Named("Floor Plans-Level 1 Viewport");
  ASSERT_TRUE(plan);
  KDObjectHandle group = gSDK->GetViewportGroup(ydhost::Document::HandleOf(plan->id), 2);
  ASSERT_TRUE(group);
  EXPECT_EQ(Doc().ListOf(ydhost::Document::IdOf(group), ydhost::ListKind::Members).size(), 1u);
  const ydhost::Object* ceiling = Named("Ceiling Plans-Level 1");
  ASSERT_TRUE(ceiling);
  EXPECT_FALSE(Named("Ceiling Plans-Level 1 Viewport"));
  EXPECT_FALSE(Doc().ListOf(ceiling->id, ydhost::ListKind::Members).empty());
  EXPECT_EQ(importer.State().viewport, nullptr);
  EXPECT_EQ(importer.State().viewportAnnotationGroup, nullptr);
}

// Every step of the viewport's requests goes to the host whatever it
// answered: a host that opens no context is asked for each step with the
// null context, and a view whose viewport the host did not make, though it
// answered its group, is still handed over, to no viewport.
TEST_F(RevitBuildingTest, EveryViewportStepGoesToTheHost) {
  struct Case {
    const char* plan;
    bool context;   // the host answers the open with a context
    bool viewport;  // the host makes the sheet's viewport
  } cases[] = {{"No Context", false, true}, {"No Viewport", true, false}};
  // Set up: open, prepare, close; handed over: open, add, finish, update,
  // close.
  const std::vector<int32_t> steps{0, 46, 1, 0, 47, 33, 2, 1};
  for (const Case& c : cases) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("revit-viewsteps-" + std::to_string(::getpid()) + ".rvt")).string();
    std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
        "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
        "views": [{"id": 100, "name": ")" << c.plan << R"(", "kind": "plan", "level": 1}],
        "elements": [{"id": 400, "class": "Generic", "level": 1, "curves": [[[0, 0, 0], [5, 0, 0], [5, 5, 0]]]}]})";
    std::vector<int32_t> codes;
    std::vector<uint64_t> contexts, viewports;
    auto previous = host.Requests()[20640];
    host.Requests()[20640] = [&](void* in, void* out) {
      const HostRequestBlock* block = static_cast<HostRequestBlock*>(in);
      codes.push_back(block->records[0].integer);
      if (block->records[0].integer == 0) {
        viewports.push_back(block->count >= 2 ? block->records[1].handle : ~uint64_t(0));
        if (!c.context) return true;
      } else {
        contexts.push_back(block->records[0].reference);
      }
      return previous ? previous(in, out) : false;
    };
    const auto create = *host.SDK().Get<YDFC::SDKOps::CreateViewport>();
    const auto group = *host.SDK().Get<YDFC::SDKOps::GetViewportGroup>();
    KDObjectHandle stray = nullptr;
    if (!c.viewport) {
      stray = gSDK->CreateGroup();
      host.SDK().On<YDFC::SDKOps::CreateViewport>([](KDObjectHandle) -> KDObjectHandle { return nullptr; });
      host.SDK().On<YDFC::SDKOps::GetViewportGroup>([&](KDObjectHandle, int16_t) { return stray; });
    }
    SRevitImportOptions o = All3D2D(true);
    CRevitImporter importer;
    EXPECT_TRUE(ImportWith(importer, path, &o)) << c.plan;
    std::filesystem::remove(path);
    host.Requests()[20640] = previous;
    host.SDK().On<YDFC::SDKOps::CreateViewport>(create);
    host.SDK().On<YDFC::SDKOps::GetViewportGroup>(group);
    EXPECT_TRUE(Named(std::string("Floor Plans-") + c.plan)) << c.plan;
    EXPECT_EQ(codes, steps) << c.plan;
    // Each open names the viewport, none when the host made none.
    ASSERT_EQ(viewports.size(), 2u) << c.plan;
    for (uint64_t v : viewports) EXPECT_EQ(v != 0, c.viewport) << c.plan;
    if (!c.context) {
      for (uint64_t context : contexts) EXPECT_EQ(context, 0u) << c.plan;
    }
  }
}

namespace {

// A floor is rebuilt as a slab only from the two steps of a plain slab
// (its sketch's extrusion, then a shape edit) and with its top and bottom,
// or, lacking one, with that shape edit dormant; any other is drawn as
// geometry.
// A floor's slab at its top, or, with no bottom and a dormant shape edit,
// at its offset above the height of its sketch's first curve; a floor
// without a type fails the import; an ellipse makes a loop only as the
// first of its two halves.
TEST_F(RevitBuildingTest, FloorSlabsByTheirHeightRuleAndLoops) {
  const std::string square = R"("loops": [[[0, 0], [10, 0], [10, 8], [0, 8]]])";
  const std::string raised = R"("loops": [{"curves": [{"line": [[0, 0, 2], [10, 0, 2]]}, {"line": [[10, 0, 2], [10, 8, 2]]},
      {"line": [[10, 8, 2], [0, 8, 2]]}, {"line": [[0, 8, 2], [0, 0, 2]]}]}])";
  const std::string ellipse = R"({"ellipse": {"center": [5, 4], "radiusX": 2, "radiusY": 1, "start": 0, "end": 3.141592653589793}})";
  const std::string halves = R"({"ellipse": {"center": [5, 4], "radiusX": 2, "radiusY": 1, "start": 3.141592653589793, "end": 6.283185307179586}})";
  const std::string withHole = R"("loops": [[[0, 0], [10, 0], [10, 8], [0, 8]], {"curves": [)" + ellipse + ", " + halves + "]}]";
  const std::string wholeEllipse =
      R"("loops": [[[0, 0], [10, 0], [10, 8], [0, 8]], {"curves": [{"ellipse": {"center": [5, 4], "radiusX": 2, "radiusY": 1}}]}])";
  struct Case {
    std::string floor;
    bool imported;
    double height;  // NAN: no slab
    size_t holes;
  } cases[] = {
      {R"("floorType": 42, "offset": 1, )" + square, true, 304.8, 0},
      {R"("floorType": 42, "offset": 1, "noBottom": true, )" + square, true, 304.8, 0},
      // The top is the level's plus the offset; the sketch lies 2 ft up.
      {R"("floorType": 42, "offset": 1, )" + raised, true, 304.8, 0},
      {R"("floorType": 42, "offset": 1, "noBottom": true, )" + raised, true, 3 * 304.8, 0},
      {R"("floorType": 42, )" + withHole, true, 0, 1},
      {R"("floorType": 42, )" + wholeEllipse, true, NAN, 0},
      // An arc of no radius at a corner is still an arc of the outline.
      {R"("floorType": 42, "loops": [{"curves": [{"line": [[0, 0], [10, 0]]},
          {"arc": {"center": [10, 0], "radius": 0, "start": 0, "end": 1.5707963267948966}},
          {"line": [[10, 0], [10, 8]]}, {"line": [[10, 8], [0, 8]]}, {"line": [[0, 8], [0, 0]]}]}])", true, 0, 0},
      // A spline bulging out of the outline: its curve's box has its
      // centre inside (x = 10.25 ft), its control points' box outside
      // (x = 11 ft); the curve's box decides, and the loop is a hole.
      {R"("floorType": 42, "loops": [[[0, 0], [10.6, 0], [10.6, 10], [0, 10]], {"curves": [{"line": [[8, 1], [8, 9]]},
          {"nurbs": {"degree": 2, "points": [[8, 9], [14, 5], [8, 1]], "knots": [0, 0, 0, 1, 1, 1]}}]}])", true, 0, 1},
      {square, false, NAN, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    const size_t before = Slabs().size();
    const std::string id = std::to_string(920 + n);
    EXPECT_EQ(ImportPath(Model("floor-rule-" + std::to_string(n++),
                               R"({"id": )" + id + R"(, "class": "Floor", "level": 1, "thickness": 1, )" + c.floor + "}")),
              c.imported);
    if (!c.imported) continue;
    auto slabs = Slabs();
    ASSERT_EQ(slabs.size(), before + (std::isnan(c.height) ? 0 : 1));
    if (std::isnan(c.height)) continue;
    std::vector<WorldPt3> top, bottom;
    ASSERT_TRUE(ydhost::SlabOutlines3D(Doc(), *slabs.back(), top, bottom));
    EXPECT_NEAR(top[0].z, c.height, 1e-6);
    EXPECT_EQ(ydhost::SlabHoles(Doc(), *slabs.back()).size(), c.holes);
  }
}

// A floor's arc whose Y direction points down runs clockwise: the quarter
// from (15, 5) to (10, 0) ft bounds the slab below its centre. No loop
// polygon is left behind.
TEST_F(RevitBuildingTest, FloorArcsRunByTheirYDirection) {
  ASSERT_TRUE(ImportPath(Model("floor-arc", R"({"id": 940, "class": "Floor", "level": 1, "thickness": 1,
      "floorType": 42, "loops": [{"curves": [
        {"arc": {"center": [10, 5], "radius": 5, "start": 0, "end": 1.5707963267948966, "yDirection": [0, -1, 0]}},
        {"line": [[10, 0], [0, 0]]}, {"line": [[0, 0], [0, 5]]}, {"line": [[0, 5], [15, 5]]}]},
       {"curves": [{"line": [[2, 1], [4, 1]]}, {"line": [[4, 1], [4, 3]]}, {"line": [[4, 3], [2, 3]]},
                   {"line": [[2, 3], [2, 1]]}]}]})")));
  auto slabs = Slabs();
  ASSERT_EQ(slabs.size(), 1u);
  const std::vector<WorldPt> outline = Outline(Doc(), *slabs[0]);
  size_t onQuarter = 0;
  for (const WorldPt& p : outline) {
    EXPECT_LE(p.y, 5 * kFt + 1e-6);
    if (p.x > 10 * kFt + 1 && p.y < 5 * kFt - 1) {
      EXPECT_NEAR(std::hypot(p.x - 10 * kFt, p.y - 5 * kFt), 5 * kFt, 1e-3);
      ++onQuarter;
    }
  }
  EXPECT_GE(onQuarter, 3u);
  EXPECT_EQ(ydhost::SlabHoles(Doc(), *slabs[0]).size(), 1u);
  // Only the slab's own polygons are left: none on the layer.
  for (int16_t type : {ydhost::kPolygonNode, ydhost::kPolylineNode})
    for (const ydhost::Object* o : All(type)) {
      const ydhost::Object* owner = Doc().Find(o->links.owner);
      EXPECT_TRUE(owner && owner->type != ydhost::kLayerNode) << type;
    }
}

// A floor loop's polygon takes every vertex of its curves, each line's
// start and end, where the next line starts again too, and the closing
// line's end (the loop's first point again), and is closed; an arc the host
// makes no vertices of adds none, and the floor is still a slab of its
// lines.
TEST_F(RevitBuildingTest, FloorLoopPolygonsTakeTheirCurvesVertices) {
  std::vector<std::vector<WorldPt>> handed;
  const auto made = *host.SDK().Get<YDFC::SDKOps::CreateSlabFromPolygon>();
  host.SDK().On<YDFC::SDKOps::CreateSlabFromPolygon>([&, made](KDObjectHandle polygon) {
    std::vector<WorldPt> points;
    if (const ydhost::Object* o = Doc().Find(ydhost::Document::IdOf(polygon))) {
      for (const auto& v : o->verts) points.push_back(v.pt);
      EXPECT_TRUE(o->closed);
    }
    handed.push_back(points);
    return made(polygon);
  });
  ASSERT_TRUE(ImportPath(Model("floor-square", R"({"id": 950, "class": "Floor", "level": 1, "thickness": 1,
      "floorType": 42, "loops": [[[0, 0], [10, 0], [10, 8], [0, 8]]]})")));
  ASSERT_EQ(handed.size(), 1u);
  const WorldPt corners[] = {Pt(0, 0),           Pt(10 * kFt, 0), Pt(10 * kFt, 0), Pt(10 * kFt, 8 * kFt),
                             Pt(10 * kFt, 8 * kFt), Pt(0, 8 * kFt),  Pt(0, 8 * kFt),  Pt(0, 0)};
  ASSERT_EQ(handed[0].size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(handed[0][i].x, corners[i].x, 1e-6) << i;
    EXPECT_NEAR(handed[0][i].y, corners[i].y, 1e-6) << i;
  }
  // No arc from the host: the outline of the lines alone.
  host.SDK().On<YDFC::SDKOps::CreateArcByBox>([](const WorldRect&, double, double) -> KDObjectHandle { return nullptr; });
  const size_t entitiesBefore = Entities().size();
  ASSERT_TRUE(ImportPath(Model("floor-no-arc", R"({"id": 951, "class": "Floor", "level": 1, "thickness": 1,
      "floorType": 42, "loops": [{"curves": [
        {"arc": {"center": [10, 5], "radius": 5, "start": 0, "end": 1.5707963267948966, "yDirection": [0, -1, 0]}},
        {"line": [[10, 0], [0, 0]]}, {"line": [[0, 0], [0, 5]]}, {"line": [[0, 5], [15, 5]]}]}]})")));
  // A floor, not its geometry drawn the generic way.
  EXPECT_EQ(Entities().size(), entitiesBefore);
  ASSERT_EQ(handed.size(), 2u);
  const WorldPt lines[] = {Pt(10 * kFt, 0), Pt(0, 0), Pt(0, 0), Pt(0, 5 * kFt), Pt(0, 5 * kFt), Pt(15 * kFt, 5 * kFt)};
  ASSERT_EQ(handed[1].size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(handed[1][i].x, lines[i].x, 1e-6) << i;
    EXPECT_NEAR(handed[1][i].y, lines[i].y, 1e-6) << i;
  }
}

TEST_F(RevitBuildingTest, FloorsRebuiltOnlyFromAPlainSlabsSteps) {
  struct Case {
    const char* extra;
    bool slab;
  } cases[] = {{"", true},
               {R"("noBottom": true, )", true},
               {R"("noBottom": true, "shapeEdited": true, )", false},
               {R"("shapeEdited": true, )", true},
               {R"("geomSteps": 3, )", false},
               {R"("noTop": true, "geomSteps": 1, )", false}};
  int n = 0;
  for (const Case& c : cases) {
    const size_t slabs = Slabs().size(), entities = Entities().size();
    const std::string id = std::to_string(900 + n);
    ASSERT_TRUE(ImportPath(Model("floor-steps-" + std::to_string(n++),
                                 R"({"id": )" + id + R"(, "class": "Floor", "level": 1, "floorType": 42, )" + c.extra +
                                     R"("loops": [[[0, 0], [10, 0], [10, 8], [0, 8]]], "thickness": 1})")));
    EXPECT_EQ(Slabs().size(), slabs + (c.slab ? 1 : 0)) << c.extra;
    // A floor that makes no slab is drawn as its geometry, into an entity.
    EXPECT_EQ(Entities().size() - entities, c.slab ? 0u : 1u) << c.extra;
  }
}

}  // namespace

namespace {

// A curved wall is as thick as its basic wall type's layers together, and a
// flipped one has its sides reversed: its components run the other way.
TEST_F(RevitBuildingTest, CurvedWallsTakeTheirTypesThicknessAndFlip) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("revit-arc-" + std::to_string(::getpid()) + ".rvt")).string();
  std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "hostTypes": [{"id": 40, "kind": "wall", "name": "Two Layers", "layers": [{"width": 0.75}, {"width": 0.25}]}],
      "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,
      "elements": [
        {"id": 300, "class": "ArcWall", "level": 1, "center": [0, 0, 0], "radius": 10, "startAngle": 0,
         "endAngle": 3.141592653589793, "width": 0.5, "height": 10, "wallType": 40},
        {"id": 301, "class": "ArcWall", "level": 1, "center": [30, 0, 0], "radius": 10, "startAngle": 0,
         "endAngle": 3.141592653589793, "width": 0.5, "height": 10, "wallType": 40, "flipped": true}]})";
  ASSERT_TRUE(ImportPath(path));
  std::filesystem::remove(path);
  auto walls = All(ydhost::kRoundWallNode);
  ASSERT_EQ(walls.size(), 2u);
  for (const ydhost::Object* w : walls) {
    ASSERT_TRUE(w->wall);
    EXPECT_NEAR(w->wall->thickness, 1.0 * kFt, 1e-6);
  }
  size_t reversed = 0;
  for (const auto& r : host.Log().Records())
    if (r.name.find("ReverseWallSides") != std::string::npos) ++reversed;
  EXPECT_EQ(reversed, 1u);
}

}  // namespace

namespace {

// A wall chooses its level's layer before anything else: a curtain wall,
// drawn as geometry, stands on its level's layer too.
TEST_F(RevitBuildingTest, ACurtainWallIsDrawnOnItsLevelsLayer) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("revit-curtain-" + std::to_string(::getpid()) + ".rvt")).string();
  std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}, {"id": 2, "name": "Level 2", "elevation": 10}],
      "hostTypes": [{"id": 41, "kind": "wall", "name": "Glass", "curtain": true}],
      "views": [{"id": 101, "name": "{3D}", "kind": "3d"}], "activeView": 101,
      "elements": [{"id": 310, "class": "Wall", "level": 2, "start": [0, 0], "end": [10, 0], "width": 0.2,
                    "height": 10, "wallType": 41}]})";
  ASSERT_TRUE(ImportPath(path));
  std::filesystem::remove(path);
  EXPECT_TRUE(All(ydhost::kWallNode).empty());
  const ydhost::Object* level = Named("Level 2");
  ASSERT_TRUE(level);
  ASSERT_EQ(Entities().size(), 1u);
  const ydhost::Object* o = Entities()[0];
  while (o && o->type != ydhost::kLayerNode) o = Doc().Find(o->links.owner);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->id, level->id);
}

}  // namespace

namespace {

// A curved wall of the family "Curtain Wall" is no host wall: it is drawn as
// geometry. A wall of any other family name is one.
TEST_F(RevitBuildingTest, ACurvedCurtainWallIsDrawnAsGeometry) {
  const struct {
    const char* family;
    size_t walls;
  } rows[] = {{"Curtain Wall", 0}, {"Basic Wall", 1}, {"curtain wall", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.family);
    const std::string path = Model(std::string("arccurtain-") + std::to_string(&row - rows), std::string(R"(
      {"id": 320, "class": "ArcWall", "wallType": 43, "center": [0, 0], "radius": 10, "startAngle": 0,
       "endAngle": 3.141592653589793, "width": 1, "height": 10, "level": 1, "params": {"-1002002": ")") +
                                                             row.family + R"("}})");
    const size_t before = All(ydhost::kRoundWallNode).size();
    ASSERT_TRUE(ImportPath(path));
    EXPECT_EQ(All(ydhost::kRoundWallNode).size() - before, row.walls);
  }
}

// A curved wall whose type is not a basic wall type, or that names no type,
// is not read: the import reports the kit's error. A straight one is drawn
// as its geometry, no host wall made.
TEST_F(RevitBuildingTest, AWallWithoutABasicWallTypeFailsTheImport) {
  EXPECT_FALSE(ImportPath(Model("untyped", R"({"id": 331, "class": "ArcWall", "center": [0, 0], "radius": 10,
      "startAngle": 0, "endAngle": 3.141592653589793, "width": 1, "height": 10, "level": 1})")));
  const char* straight[] = {
      R"({"id": 332, "class": "Wall", "start": [0, 0], "end": [10, 0], "width": 1, "height": 10, "level": 1})",
      R"({"id": 333, "class": "Wall", "start": [0, 0], "end": [10, 0], "width": 1, "height": 10, "level": 1,
          "wallType": 42})",
  };
  for (const char* row : straight) {
    SCOPED_TRACE(row);
    const size_t entities = Entities().size();
    ASSERT_TRUE(ImportPath(Model("untyped", row)));
    EXPECT_TRUE(All(ydhost::kWallNode).empty());
    EXPECT_EQ(Entities().size(), entities + 1);
  }
}

}  // namespace
