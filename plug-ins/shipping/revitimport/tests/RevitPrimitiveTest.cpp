// The kit's curve primitives through the import: a model made here whose
// generic element draws circles (about a centre and through three points),
// arcs (sector and chord), an ellipse, a closed spline, the edges of a
// region, outline-font text, and unfilled curves, infinite lines, points
// and a shape; in the plan what encloses a filled area becomes a polygon
// where the curve runs, tessellated at 0.003 feet, and the rest nothing.
#include "RevitTestFixture.h"

#include <gtest/gtest.h>

#include "revitimport/RevitEntity.h"
#include "ydfc/tools/StringConv.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using namespace RevitImport;
using namespace revittest;

class RevitPrimitiveTest : public RevitImportTest {
 protected:
  std::string Model(const std::string& primitives) {
    return ModelWith(R"({"id": 400, "class": "Generic", "level": 1, "primitives": [)" + primitives + "]}");
  }
  std::string ModelWith(const std::string& elements) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("revit-primitives-" + std::to_string(::getpid()) + ".rvt")).string();
    std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "views": [{"id": 100, "name": "Level 1", "kind": "plan", "level": 1}, {"id": 101, "name": "{3D}", "kind": "3d"}],
      "activeView": 101,
      "elements": [)" << elements << "]}";
    paths.push_back(path);
    return path;
  }
  void TearDown() override {
    RevitImportTest::TearDown();
    for (const std::string& p : paths) std::filesystem::remove(p);
  }
  // The plan's polygons: loose in the view's drawing, none inside an
  // entity (a 2D view makes none).
  std::vector<const ydhost::Object*> PlanPolygons() {
    std::vector<const ydhost::Object*> out;
    for (const ydhost::Object* m : All(ydhost::kPolygonNode)) {
      bool inEntity = false;
      for (const ydhost::Object* o = Doc().Find(m->links.owner); o && !inEntity; o = Doc().Find(o->links.owner))
        inEntity = o->type == ydhost::kParametricNode;
      if (!inEntity) out.push_back(m);
    }
    return out;
  }
  bool ImportAt(const std::string& path, SRevitImportOptions options) {
    CRevitImporter importer;
    return ImportWith(importer, path, &options);
  }
  // A model with no elements, read by the kit, and its plan or 3D view.
  auto EmptyModel() { return kit.readFile(OdString::fromUtf8(ModelWith(""))); }
  static OdBmDBView* ViewOf(OdBmDatabase& db, bool in3D) {
    for (OdBmDBView* v : db.getViews())
      if ((v->kind == k3DView) == in3D) return v;
    return nullptr;
  }
  std::vector<std::string> paths;
  OdBmLoaderHostAppServices kit;
};

struct Box {
  double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
};
Box BoxOf(const ydhost::Object& polygon) {
  Box b;
  for (const auto& v : polygon.verts) {
    b.left = std::min(b.left, v.pt.x);
    b.right = std::max(b.right, v.pt.x);
    b.bottom = std::min(b.bottom, v.pt.y);
    b.top = std::max(b.top, v.pt.y);
  }
  return b;
}

TEST_F(RevitPrimitiveTest, FilledCurvesBecomePolygonsWhereTheyRun) {
  ASSERT_TRUE(ImportAt(Model(R"(
    {"kind": "circle", "filled": true, "center": [10, 10, 0], "radius": 1},
    {"kind": "circle3", "filled": true, "points": [[20, 10, 0], [22, 10, 0], [21, 11, 0]]},
    {"kind": "arc", "filled": true, "center": [30, 10, 0], "radius": 2, "startVector": [1, 0, 0], "sweep": 1.5707963267948966, "arcType": 1},
    {"kind": "arc3", "filled": true, "points": [[40, 10, 0], [41, 11, 0], [42, 10, 0]], "arcType": 2},
    {"kind": "ellipse", "filled": true, "center": [50, 10, 0], "major": [2, 0, 0], "minor": [0, 1, 0], "start": 0, "end": 6.283185307179586},
    {"kind": "nurbs", "filled": true, "curve": {"nurbs": {"degree": 1, "closed": true,
       "points": [[60, 10, 0], [62, 10, 0], [62, 12, 0], [60, 12, 0], [60, 10, 0]], "knots": [0, 0, 1, 2, 3, 4, 4]}}},
    {"kind": "edges", "filled": true, "edges": [{"line": [[70, 10], [72, 10]]}, {"line": [[72, 10], [72, 12]]},
       {"line": [[72, 12], [70, 12]]}, {"line": [[70, 12], [70, 10]]}]},
    {"kind": "text", "points": [[80, 10, 0]], "direction": [1, 0, 0], "size": 1, "text": "A B"},
    {"kind": "circle", "center": [90, 10, 0], "radius": 1},
    {"kind": "arc", "center": [90, 10, 0], "radius": 1, "sweep": 1, "filled": true},
    {"kind": "xline", "filled": true, "points": [[0, 0, 0], [1, 1, 0]]},
    {"kind": "ray", "filled": true, "points": [[0, 0, 0], [1, 0, 0]]},
    {"kind": "points", "filled": true, "points": [[1, 1, 0], [2, 2, 0]]},
    {"kind": "shape", "filled": true, "points": [[3, 3, 0]], "size": 1, "number": 65})"),
                     All3D2D(true)));
  const auto polygons = PlanPolygons();
  // Seven filled curves and two characters; the open arc, the unfilled
  // circle, the lines, the points and the shape give nothing.
  ASSERT_EQ(polygons.size(), 9u);
  auto distances = [](const ydhost::Object& p, double cx, double cy, double& low, double& high) {
    low = 1e300;
    high = 0;
    for (const auto& v : p.verts) {
      const double d = std::hypot(v.pt.x - cx * kFt, v.pt.y - cy * kFt);
      low = std::min(low, d);
      high = std::max(high, d);
    }
  };
  double low = 0, high = 0;
  // The circle: every corner on it, as many as the deviation asks for
  // (2 pi / (2 acos(1 - 0.003)) pieces).
  distances(*polygons[0], 10, 10, low, high);
  EXPECT_NEAR(low, kFt, 1e-6);
  EXPECT_NEAR(high, kFt, 1e-6);
  EXPECT_EQ(polygons[0]->verts.size(), size_t(std::ceil(2 * M_PI / (2 * std::acos(1 - 0.003)))));
  EXPECT_TRUE(polygons[0]->closed);
  // Through three points: the circle about (21, 10) of radius 1.
  distances(*polygons[1], 21, 10, low, high);
  EXPECT_NEAR(low, kFt, 1e-6);
  EXPECT_NEAR(high, kFt, 1e-6);
  // The sector: the quarter from (32, 10) to (30, 12), closed through its centre.
  const Box sector = BoxOf(*polygons[2]);
  EXPECT_NEAR(sector.left, 30 * kFt, 1e-6);
  EXPECT_NEAR(sector.right, 32 * kFt, 1e-6);
  EXPECT_NEAR(sector.bottom, 10 * kFt, 1e-6);
  EXPECT_NEAR(sector.top, 12 * kFt, 1e-6);
  EXPECT_NEAR(polygons[2]->verts.back().pt.x, 30 * kFt, 1e-6);
  EXPECT_NEAR(polygons[2]->verts.back().pt.y, 10 * kFt, 1e-6);
  // The chord: the upper half the middle point lies on.
  const Box chord = BoxOf(*polygons[3]);
  EXPECT_NEAR(chord.bottom, 10 * kFt, 1e-6);
  EXPECT_NEAR(chord.top, 11 * kFt, 0.003 * kFt);  // within the deviation
  EXPECT_NEAR(chord.left, 40 * kFt, 1e-6);
  EXPECT_NEAR(chord.right, 42 * kFt, 1e-6);
  // The ellipse, 2 by 1.
  const Box ellipse = BoxOf(*polygons[4]);
  EXPECT_NEAR(ellipse.left, 48 * kFt, 1e-6);
  EXPECT_NEAR(ellipse.right, 52 * kFt, 1e-6);
  EXPECT_NEAR(ellipse.top, 11 * kFt, 0.003 * kFt);
  // The spline of degree 1 runs along its square.
  const Box spline = BoxOf(*polygons[5]);
  EXPECT_NEAR(spline.left, 60 * kFt, 1e-6);
  EXPECT_NEAR(spline.right, 62 * kFt, 1e-6);
  EXPECT_NEAR(spline.top, 12 * kFt, 1e-6);
  // The region's edges: one loop of four corners.
  EXPECT_EQ(polygons[6]->verts.size(), 4u);
  const Box region = BoxOf(*polygons[6]);
  EXPECT_NEAR(region.left, 70 * kFt, 1e-6);
  EXPECT_NEAR(region.top, 12 * kFt, 1e-6);
  // The text's two characters as their glyphs (the B's two holes joined to
  // it), the blank between them only moving on: the A from the position,
  // the B after the advances of the A and the blank, both standing on the
  // baseline about as tall as capitals of an em of one foot.
  const Box a = BoxOf(*polygons[7]), b = BoxOf(*polygons[8]);
  EXPECT_GE(a.left, 80 * kFt - 1e-6);
  EXPECT_LT(a.left, 80.05 * kFt);
  EXPECT_GT(b.left, 80.8 * kFt);
  EXPECT_LT(b.left, 81.2 * kFt);
  EXPECT_GT(b.right - b.left, 0.4 * kFt);
  EXPECT_LT(b.right - b.left, 0.7 * kFt);
  for (const Box& glyph : {a, b}) {
    EXPECT_NEAR(glyph.bottom, 10 * kFt, 1e-3 * kFt);
    EXPECT_GT(glyph.top - glyph.bottom, 0.6 * kFt);
    EXPECT_LT(glyph.top - glyph.bottom, 0.8 * kFt);
  }
  EXPECT_GT(polygons[8]->verts.size(), 8u);
}

// Three points on one line make no circle.
// The kind's shape pane is made whenever the kind holds none: after its
// sinks and providers are released, asking again makes a new pane.
TEST_F(RevitPrimitiveTest, TheEntitysShapePaneIsMadeAgainAfterARelease) {
  CExtObjRevitEntity kind(gHostCallBack);
  EXPECT_NE(kind.GetEventSink(Yardlow::Extension::IID_IProviderShapePane), nullptr);
  EXPECT_EQ(kind.GetEventSink(YDIID::FromString("{00000000-0000-0000-0000-000000000001}")), nullptr);
  kind.ReleaseSinks();
  EXPECT_NE(kind.GetEventSink(Yardlow::Extension::IID_IProviderShapePane), nullptr) << "the released pane comes again";
  kind.ReleaseSinks();
}

TEST_F(RevitPrimitiveTest, ThreePointsOnALineMakeNoCircle) {
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(Model(R"({"kind": "circle", "center": [0, 0, 0], "radius": 1})")));
  ASSERT_TRUE(db);
  CRevitFileImport state;
  ExSimpleView view(&state);
  view.setView(db.get(), db->getViews().front());
  view.setFilled(true);
  const size_t before = All(ydhost::kPolygonNode).size();
  view.circleProc(OdGePoint3d{0, 0, 0}, OdGePoint3d{1, 1, 0}, OdGePoint3d{2, 2, 0});
  EXPECT_EQ(All(ydhost::kPolygonNode).size(), before);
  view.circleProc(OdGePoint3d{0, 0, 0}, OdGePoint3d{2, 0, 0}, OdGePoint3d{1, 1, 0});
  EXPECT_EQ(All(ydhost::kPolygonNode).size(), before + 1);
}

// A polygon is made of whatever points it is given, one or none, and a text
// of an empty string is a text object all the same.
TEST_F(RevitPrimitiveTest, FewPointsAndAnEmptyTextStillMakeTheirObjects) {
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(Model(R"({"kind": "circle", "center": [0, 0, 0], "radius": 1})")));
  ASSERT_TRUE(db);
  CRevitFileImport state;
  ExSimpleView view(&state);
  view.setView(db.get(), db->getViews().front());
  const OdGePoint3d one[] = {{1, 2, 0}};
  for (int32_t count : {0, 1}) {
    const size_t before = All(ydhost::kPolygonNode).size();
    view.polygonOut(count, one);
    const auto made = All(ydhost::kPolygonNode);
    ASSERT_EQ(made.size(), before + 1) << count;
    EXPECT_EQ(made.back()->verts.size(), size_t(count));
  }
  const size_t texts = All(ydhost::kTextNode).size();
  view.textProc(OdGePoint3d{}, OdGeVector3d{1, 0, 0}, OdGeVector3d{0, 1, 0}, OdString(""), OdGiTextStyle());
  EXPECT_EQ(All(ydhost::kTextNode).size(), texts + 1);
}

// Each kind of dimension has its reader of the dimension family, the most
// specific one; none makes anything in 3D, where no dimension is drawn; the
// plan draws each as the kit does (no reader there): a polygon of its
// curve, loose on the plan's layer.
TEST_F(RevitPrimitiveTest, EveryKindOfDimensionIsTakenAndMakesNothing) {
  const std::string path = ModelWith(R"(
    {"id": 501, "class": "Dimension", "level": 1, "dimensionKind": "linear", "curves": [[[0, 0, 0], [5, 0, 0]]]},
    {"id": 502, "class": "Dimension", "level": 1, "dimensionKind": "angular", "curves": [[[0, 0, 0], [5, 5, 0]]]},
    {"id": 503, "class": "Dimension", "level": 1, "dimensionKind": "radial", "curves": [[[0, 0, 0], [0, 5, 0]]]},
    {"id": 504, "class": "Dimension", "level": 1, "dimensionKind": "arcLength", "curves": [[[1, 0, 0], [5, 1, 0]]]},
    {"id": 505, "class": "Dimension", "level": 1, "curves": [[[2, 0, 0], [5, 2, 0]]]})");
  const size_t polygons = All(ydhost::kPolygonNode).size();
  ASSERT_TRUE(ImportAt(path, All3D2D(true)));
  EXPECT_EQ(All(ydhost::kPolygonNode).size(), polygons + 5);
  EXPECT_EQ(PlanPolygons().size(), 5u);
  EXPECT_TRUE(All(ydhost::kPoly3DNode).empty());
  EXPECT_TRUE(Entities().empty());
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(path));
  ASSERT_TRUE(db);
  ASSERT_TRUE(RvtProtocolExtension::IsInitialized());
  std::vector<OdRxObject*> readers;
  for (const OdBmElement* e : db->getElements()) {
    OdRxObject* reader = e->queryX(CRevitElement_Reader::desc());
    ASSERT_TRUE(reader);
    EXPECT_NE(reader, OdBmElement::desc()->getX(CRevitElement_Reader::desc()));
    EXPECT_TRUE(static_cast<CRevitElement_Reader*>(reader)->ImportElement(*e));
    readers.push_back(reader);
  }
  ASSERT_EQ(readers.size(), 5u);
  for (size_t i = 0; i < readers.size(); ++i)
    for (size_t k = i + 1; k < readers.size(); ++k) EXPECT_NE(readers[i], readers[k]);
  EXPECT_EQ(readers[4], OdBmDimension::desc()->getX(CRevitElement_Reader::desc()));
  // A reader asked for the reader class answers itself, for none nothing,
  // for a class it has no extension of what the kit finds.
  for (OdRxObject* r : readers) {
    EXPECT_EQ(r->queryX(CRevitElement_Reader::desc()), r);
    EXPECT_EQ(r->queryX(nullptr), nullptr);
    EXPECT_EQ(r->queryX(OdBmElement::desc()), nullptr);
  }
}

// With "Meshes" the faces of all of an element's shells make one mesh,
// made when the next element starts and put into the element's own entity;
// the last element's mesh is made after the whole view.
TEST_F(RevitPrimitiveTest, AnElementsShellsJoinOneMeshInItsEntity) {
  const std::string quad = R"("faces": [[0, 1, 2, 3]])";
  const std::string path = ModelWith(
      R"({"id": 600, "class": "Generic", "level": 1, "shells": [
           {"points": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]], )" + quad + R"(},
           {"points": [[5,0,0],[6,0,0],[6,1,0],[5,1,0]], )" + quad + R"(}]},
         {"id": 601, "class": "Generic", "level": 1, "shells": [
           {"points": [[0,5,1],[1,5,1],[1,6,1],[0,6,1]], )" + quad + R"(}]})");
  ASSERT_TRUE(ImportAt(path, SRevitImportOptions()));
  struct Case {
    int64_t element;
    size_t vertices;
    double z;
  } cases[] = {{600, 12, 0}, {601, 6, 1}};  // three vertices per triangle, two per square
  const auto entities = Entities();
  ASSERT_EQ(entities.size(), 2u);  // one each, in the elements' order
  for (const Case& c : cases) {
    const ydhost::Object* entity = entities[size_t(&c - cases)];
    const auto members = Members(entity);
    ASSERT_EQ(members.size(), 1u) << c.element;
    const ydhost::MeshData* mesh = ydhost::MeshOf(*members[0]);
    ASSERT_TRUE(mesh) << c.element;
    EXPECT_EQ(mesh->vertices.size(), c.vertices) << c.element;
    for (const WorldPt3& v : mesh->vertices) EXPECT_NEAR(v.z, c.z * kFt, 1e-9) << c.element;
  }
}

// What the kit hands the view: an element, the view object, and, nested in
// its drawing of an element with geometry, the element's geometry as a
// drawable of its own. In a plan each is drawn as the kit draws it and
// counts a step; in 3D the geometry, not the element, starts the entity its
// triangles join, and each drawable counts a step; while the layout's
// views are set up each is drawn as the kit draws it, with no step and no
// entity.
TEST_F(RevitPrimitiveTest, EveryDrawableTakesTheViewsOneWay) {
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(ModelWith(R"({"id": 600, "class": "Generic", "level": 1, "shells": [
      {"points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "faces": [[0, 1, 2, 3]]}]})")));
  ASSERT_TRUE(db);
  ASSERT_TRUE(CRevitServices::Start());
  OdBmDBView* plan = db->getViews().at(0);
  OdBmDBView* model = db->getViews().at(1);
  const OdBmElement& element = *db->getElements().at(0);
  const OdStaticRxObject<OdBmGeometry> geometry(element);
  enum Drawable { kElement, kGeometry, kViewObject };
  const struct Row {
    const char* what;
    bool in3D, layoutSetUp;
    Drawable drawable;
    size_t polygons, polygons3D, entities;
    int32_t steps;
  } rows[] = {
      {"plan, element", false, false, kElement, 1, 0, 0, 2},  // its upward face, the element's step and its geometry's
      {"plan, geometry", false, false, kGeometry, 1, 0, 0, 1},
      {"plan, view object", false, false, kViewObject, 0, 0, 0, 1},
      {"3D, element", true, false, kElement, 0, 2, 1, 2},  // a triangle each, in the geometry's entity
      {"3D, geometry", true, false, kGeometry, 0, 2, 1, 1},
      {"3D, view object", true, false, kViewObject, 0, 0, 0, 1},
      {"set-up, element", true, true, kElement, 0, 2, 0, 0},
      {"set-up, geometry", true, true, kGeometry, 0, 2, 0, 0},
      {"set-up, view object", true, true, kViewObject, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CRevitFileImport state;
    state.SetOptions(SRevitImportOptions());
    state.optMeshes = false;
    state.inLayoutSetup = row.layoutSetUp;
    ExSimpleView view(&state);
    view.setView(db.get(), row.in3D ? model : plan);
    view.beginViewVectorization();
    const size_t polygons = All(ydhost::kPolygonNode).size(), polygons3D = All(ydhost::kPoly3DNode).size(),
                 entities = Entities().size();
    CProgressController progress(CProgressController::kImport, TXString("x.rvt"));
    progress.SetStepRange(100, 0, 100);
    switch (row.drawable) {
      case kElement: view.draw(element); break;
      case kGeometry: view.draw(static_cast<const OdBmObject&>(geometry)); break;
      case kViewObject: view.draw(static_cast<const OdBmObject&>(*view.view())); break;
    }
    EXPECT_EQ(All(ydhost::kPolygonNode).size() - polygons, row.polygons);
    EXPECT_EQ(All(ydhost::kPoly3DNode).size() - polygons3D, row.polygons3D);
    EXPECT_EQ(Entities().size() - entities, row.entities);
    EXPECT_EQ(view.EntityCount(), row.entities);
    EXPECT_EQ(progress.Position(), row.steps);
    // An entity's triangles are in its group, and stay there when the host
    // regenerates the entity.
    if (row.entities) {
      EXPECT_EQ(Members(Entities().back()).size(), row.polygons3D);
      gSDK->ResetObject(ydhost::Document::HandleOf(Entities().back()->id));
      EXPECT_EQ(Members(Entities().back()).size(), row.polygons3D);
    }
  }
  // The geometry is a drawable of the element's database under its id,
  // with the reader of any object.
  EXPECT_EQ(geometry.objectId(), element.objectId());
  EXPECT_EQ(geometry.database(), element.database());
  EXPECT_TRUE(geometry.isKindOf(OdBmObject::desc()));
  EXPECT_FALSE(geometry.isKindOf(OdBmElement::desc()));
  EXPECT_EQ(geometry.queryX(CRevitElement_Reader::desc()), OdBmObject::desc()->getX(CRevitElement_Reader::desc()));
}

}  // namespace

// The colour of what the view makes: a plan's polygon takes it as its pen
// only, a 3D polygon as its pen and its fill's background, a mesh's faces
// as fill background and pen. Traits without a colour of their own take
// the diffuse colour of the material drawn with.
TEST_F(RevitPrimitiveTest, ColoursOfPolygonsPlanAnd3DAndOfTheMaterial) {
  OdBmLoaderHostAppServices services;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("revit-colours-" + std::to_string(::getpid()) + ".rvt")).string();
  std::ofstream(path) << R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "materials": [{"id": 10, "name": "Red", "color": [200, 0, 0]}],
      "views": [{"id": 100, "name": "Level 1", "kind": "plan", "level": 1}, {"id": 101, "name": "{3D}", "kind": "3d"}],
      "elements": []})";
  paths.push_back(path);
  auto db = services.readFile(OdString::fromUtf8(path));
  ASSERT_TRUE(db);
  CRevitFileImport state;
  state.optMeshes = false;
  const uint16_t red = uint16_t(YDFC::Tools::CRGBColor(200, 0, 0).GetColorIndex(true));
  for (OdBmDBView* v : db->getViews()) {
    ExSimpleView view(&state);
    view.setView(db.get(), v);
    view.beginViewVectorization();
    // Only a plain RGB colour is the traits' own; by layer, by block and by
    // index the colour is the material's.
    const struct {
      uint8_t method;
      YDFC::Tools::CRGBColor expected;
    } methods[] = {{OdCmEntityColor::kByColor, {0, 0, 250}},
                   {OdCmEntityColor::kByLayer, {200, 0, 0}},
                   {OdCmEntityColor::kByBlock, {200, 0, 0}},
                   {OdCmEntityColor::kByACI, {200, 0, 0}}};
    for (const auto& m : methods) {
      OdGiSubEntityTraits own;
      own.material = OdBmObjectId(10);
      own.color.red = 0, own.color.green = 0, own.color.blue = 250;
      own.color.setColorMethod(m.method);
      view.onTraitsModified(own);
      EXPECT_EQ(state.GetCurrentColor(), m.expected) << int(m.method);
    }
    OdGiSubEntityTraits traits;  // by layer: the material's colour
    traits.material = OdBmObjectId(10);
    view.onTraitsModified(traits);
    EXPECT_EQ(state.GetCurrentColor(), YDFC::Tools::CRGBColor(200, 0, 0));
    const OdGePoint3d square[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const size_t before = All(ydhost::kPolygonNode).size() + All(ydhost::kPoly3DNode).size();
    view.polygonProc(4, square);
    std::vector<const ydhost::Object*> made = All(view.is3D() ? int16_t(ydhost::kPoly3DNode) : int16_t(ydhost::kPolygonNode));
    ASSERT_EQ(All(ydhost::kPolygonNode).size() + All(ydhost::kPoly3DNode).size(), before + 1);
    ColorRecord c{};
    gSDK->GetObjectColors(ydhost::Document::HandleOf(made.back()->id), c);
    EXPECT_EQ(c.penFore, red) << v->name.toUtf8();
    if (view.is3D())
      EXPECT_EQ(c.fillBack, red);
    else
      EXPECT_NE(c.fillBack, red);
    EXPECT_NE(c.fillFore, red);
    if (!view.is3D()) continue;
    // With "Meshes" the faces carry the colour (fill background and pen);
    // the mesh made of them keeps the colours it was made with.
    state.optMeshes = true;
    const size_t meshes = All(ydhost::kMeshNode).size();
    const int32_t quad[] = {4, 0, 1, 2, 3};
    view.shellProc(4, square, 5, quad, nullptr);
    view.FlushMesh();
    const auto made3D = All(ydhost::kMeshNode);
    ASSERT_EQ(made3D.size(), meshes + 1);
    const ydhost::MeshData* mesh = ydhost::MeshOf(*made3D.back());
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->faces.size(), 2u);
    for (const ydhost::MeshFace& f : mesh->faces) {
      EXPECT_TRUE(f.hasColors);
      EXPECT_EQ(f.colors.fillFore, 0);
      EXPECT_EQ(f.colors.fillBack, red);
      EXPECT_EQ(f.colors.penFore, red);
      EXPECT_EQ(f.colors.penBack, 0);
    }
    ColorRecord own{}, defaults{};
    gSDK->GetObjectColors(ydhost::Document::HandleOf(made3D.back()->id), own);
    gSDK->GetDefaultColors(defaults);
    EXPECT_EQ(own.fillFore, defaults.fillFore);
    EXPECT_EQ(own.fillBack, defaults.fillBack);
    EXPECT_EQ(own.penFore, defaults.penFore);
    EXPECT_EQ(own.penBack, defaults.penBack);
    state.optMeshes = false;
  }
}

// A triangle's texture coordinates are the diffuse mapper's, from its
// points and the face's normal: the material's projection where the traits
// carry one, else the shell's own coordinates; (0, 0) without a mapper and
// in a plan.
TEST_F(RevitPrimitiveTest, TheDiffuseMapperMapsATrianglesPointsIn3DOnly) {
  auto db = EmptyModel();
  ASSERT_TRUE(db);
  CRevitFileImport state;
  state.optMeshes = true;
  // A wall's face at x = 3 ft, facing along x, and the plan's coordinates
  // the shell brings for it.
  const OdGePoint3d face[] = {{3, 0, 0}, {3, 4, 0}, {3, 4, 2}, {3, 0, 2}};
  const OdGePoint2d own[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int32_t quad[] = {4, 0, 1, 2, 3};
  enum Expect { kZero, kBoxSide, kPlan, kOwn };
  const struct {
    const char* what;
    bool in3D;
    OdGiMapper::Projection projection;
    bool shellCoords;
    Expect expect;
  } rows[] = {{"box: the plane the face turns to", true, OdGiMapper::kBox, false, kBoxSide},
              {"box over the shell's own", true, OdGiMapper::kBox, true, kBoxSide},
              {"planar: the plan", true, OdGiMapper::kPlanar, false, kPlan},
              {"the shell's own", true, OdGiMapper::kNone, true, kOwn},
              {"no mapper", true, OdGiMapper::kNone, false, kZero},
              {"plan view", false, OdGiMapper::kBox, true, kZero}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    OdBmDBView* drawn = ViewOf(*db, row.in3D);
    ASSERT_TRUE(drawn);
    ExSimpleView view(&state);
    view.setView(db.get(), drawn);
    view.beginViewVectorization();
    OdGiSubEntityTraits traits;
    traits.mapper.projection = row.projection;
    traits.mapper.scale = 2;
    view.onTraitsModified(traits);
    const size_t meshes = All(ydhost::kMeshNode).size();
    view.shellProc(4, face, 5, quad, row.shellCoords ? own : nullptr);
    view.FlushMesh();
    const auto made = All(ydhost::kMeshNode);
    ASSERT_EQ(made.size(), meshes + 1);
    const ydhost::MeshData* mesh = ydhost::MeshOf(*made.back());
    ASSERT_TRUE(mesh);
    // The mesh keeps its vertices where it likes: each face's pairs are
    // compared as a set with those of the face's points.
    ASSERT_FALSE(mesh->vertices.empty());
    std::set<std::pair<double, double>> expected, got;
    for (size_t k = 0; k < std::size(face); ++k) {
      const double y = face[k].y, z = face[k].z;
      std::pair<double, double> uv{0, 0};
      if (row.expect == kBoxSide) uv = {y / 2, z / 2};
      if (row.expect == kPlan) uv = {1.5, y / 2};
      if (row.expect == kOwn) uv = {own[k].x, own[k].y};
      expected.insert(uv);
    }
    if (mesh->uvs.empty()) got.insert({0, 0});  // all (0, 0)
    for (const WorldPt& uv : mesh->uvs) got.insert({uv.x, uv.y});
    EXPECT_EQ(got, expected);
  }
}

// With the import-symbol flag set and no import-symbol container there is
// no entity to find: the object stays where it was made, also with an
// entity on the layer; without the flag it joins that entity.
TEST_F(RevitPrimitiveTest, NoImportSymbolContainerLeavesTheObjectWhereItWasMade) {
  auto db = EmptyModel();
  ASSERT_TRUE(db);
  OdBmDBView* model = ViewOf(*db, true);
  ASSERT_TRUE(model);
  CRevitFileImport state;
  state.optMeshes = false;
  gSDK->SetImportSymbolContainer(nullptr);
  const Revit::CRevitEntityObject entity(WorldPt{0, 0});
  ASSERT_TRUE(entity.GetHandle());
  const OdGePoint3d square[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (bool inSymbol : {true, false}) {
    SCOPED_TRACE(inSymbol ? "import-symbol flag" : "no flag");
    state.inImportSymbol = inSymbol;
    ExSimpleView view(&state);
    view.setView(db.get(), model);
    view.beginViewVectorization();
    view.polygonProc(4, square);
    const ydhost::Object* made = All(ydhost::kPoly3DNode).back();
    bool inEntity = false;
    for (const ydhost::Object* o = Doc().Find(made->links.owner); o && !inEntity; o = Doc().Find(o->links.owner))
      inEntity = ydhost::Document::HandleOf(o->id) == entity.GetHandle();
    EXPECT_EQ(inEntity, !inSymbol);
  }
}

// A plan's polygons take the document's default fill pattern as it is when
// they are made, a floor's outline too.
TEST_F(RevitPrimitiveTest, APlansPolygonsTakeTheDefaultFillPattern) {
  OdBmLoaderHostAppServices services;
  auto db = services.readText(R"({"format": "ydbim", "version": 2022, "kind": "project",
      "levels": [{"id": 1, "name": "Level 1", "elevation": 0}],
      "hostTypes": [{"id": 42, "kind": "floor", "name": "Slab", "layers": [{"width": 1}]}],
      "views": [{"id": 100, "name": "Level 1", "kind": "plan", "level": 1}],
      "elements": [{"id": 400, "class": "Floor", "level": 1, "floorType": 42, "loops": [[[0, 0], [30, 0], [30, 20], [0, 20]]]},
                   {"id": 401, "class": "Generic", "level": 1, "shells": [
                     {"points": [[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0]], "faces": [[0, 1, 2, 3]]}]}]})", "");
  ASSERT_TRUE(db);
  ASSERT_TRUE(CRevitServices::Start());
  CRevitFileImport state;
  state.SetOptions(SRevitImportOptions());
  ExSimpleView view(&state);
  view.setView(db.get(), db->getViews().at(0));
  view.beginViewVectorization();
  const int32_t before = gSDK->GetDefaultFillPattern();
  for (int32_t pattern : {1, 0}) {
    gSDK->SetDefaultFillPattern(pattern);
    for (const OdBmElement* e : db->getElements()) {
      SCOPED_TRACE(e->isA()->name().toUtf8() + " " + std::to_string(pattern));
      const size_t polygons = All(ydhost::kPolygonNode).size();
      view.draw(*e);
      const auto made = All(ydhost::kPolygonNode);
      ASSERT_GT(made.size(), polygons);
      for (size_t i = polygons; i < made.size(); ++i)
        EXPECT_EQ(gSDK->GetFillPattern(ydhost::Document::HandleOf(made[i]->id)), pattern);
    }
  }
  gSDK->SetDefaultFillPattern(before);
}

// The material's texture is made when the traits name a material with
// "Textures" on, from the material its material element holds; it stays on
// what follows, also through traits without a material or with "Textures"
// off, until traits naming a material with "Textures" on replace it.
TEST_F(RevitPrimitiveTest, TheTextureStaysUntilTheTraitsNameAMaterialWithTextures) {
  ASSERT_TRUE(CRevitServices::Start());
  OdBmLoaderHostAppServices services;
  auto db = services.readFile(OdString::fromUtf8(Data("house.rvt")));
  ASSERT_TRUE(db);
  CRevitFileImport state;
  state.SetOptions(SRevitImportOptions());
  state.fullPath = TXString(Data("house.rvt").c_str());
  state.optMeshes = false;
  OdBmDBView* model = nullptr;
  for (OdBmDBView* v : db->getViews())
    if (v->kind == k3DView && !model) model = v;
  ASSERT_TRUE(model);
  ExSimpleView view(&state);
  view.setView(db.get(), model);
  view.beginViewVectorization();
  auto traitsOf = [](int64_t material) {
    OdGiSubEntityTraits traits;
    traits.material = OdBmObjectId(material);
    return traits;
  };
  const OdGePoint3d square[] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  auto textureDrawn = [&]() {
    view.polygonProc(4, square);
    return gSDK->GetObjectTexturePart(ydhost::Document::HandleOf(All(ydhost::kPoly3DNode).back()->id), 3);
  };
  view.onTraitsModified(traitsOf(10));  // Concrete, its image beside the model
  const KDObjectHandle concrete = state.GetCurrentTexture();
  ASSERT_TRUE(concrete);
  const int32_t concreteIndex = gSDK->GetObjectInternalIndex(concrete);
  EXPECT_EQ(textureDrawn(), concreteIndex);
  const struct {
    const char* what;
    int64_t material;
    bool textures;
    bool kept;
  } rows[] = {{"no material", 0, true, true},
              {"Textures off", 11, false, true},
              {"no material, Textures off", 0, false, true},
              {"Timber", 11, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    state.optTextures = row.textures;
    view.onTraitsModified(traitsOf(row.material));
    const KDObjectHandle texture = state.GetCurrentTexture();
    EXPECT_EQ(texture == concrete, row.kept);
    EXPECT_TRUE(texture);
    EXPECT_EQ(textureDrawn(), gSDK->GetObjectInternalIndex(texture));
  }
  EXPECT_NE(textureDrawn(), concreteIndex);
}

// The opening, text-note, tag and family-instance readers read only
// elements of their own class: another raises the kit's class error.
TEST_F(RevitPrimitiveTest, OpeningReadersRefuseOtherClasses) {
  ASSERT_TRUE(CRevitServices::Start());
  CRevitFileImport state;
  state.is3DView = true;
  OdBmElement plain;
  // The straight wall's rectangular openings are found by their kit class's name.
  OdRxClass* byName = odrxGetClass("OdBmSWallRectOpening");
  ASSERT_TRUE(byName);
  EXPECT_TRUE(byName->getX(CRevitElement_Reader::desc()));
  for (OdRxClass* cls : {OdBmSWallRectOpening::desc(), OdBmArcWallRectOpening::desc(), OdBmShaftOpening::desc(),
                         OdBmTextNote::desc(), OdBmIndependentTag::desc(), OdBmFamilyInstance::desc()}) {
    auto* reader = static_cast<CRevitElement_Reader*>(cls->getX(CRevitElement_Reader::desc()));
    ASSERT_TRUE(reader) << cls->name().toUtf8();
    reader->SetImportState(&state);
    EXPECT_THROW(reader->ImportElement(plain), OdError_NotThatKindOfClass) << cls->name().toUtf8();
  }
  EXPECT_TRUE(state.shaftOpeningSketchIds.empty());
}
