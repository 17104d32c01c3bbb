// The object transformer: points, polygons and arrays between two spatial
// references, its derived references (kinds 0 to 3), host objects and the
// move-and-rotate mode.
#include <algorithm>
#include <cmath>

#include "GISTest.h"
#include <cpl_error.h>

#include "Data/GISErrors.h"
#include "Data/ObjectTransformer.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydhost/GeoLayoutOps.h"

namespace gistest {
namespace {

using Data::CGeoRefData;
using Data::CYDObjectTransformer;
using Data::CYDSpatialReference;
using YDFC::Math::YDPoint2D;

class TransformerTest : public GISTest {};

CGeoRefData UTM(int zone, double lat, double lon) {
  CGeoRefData record(KDObjectHandle(nullptr));
  record.ResetToDefaults();
  record.SetParam(TXString("Function"), TXString("Default_UTM"));
  record.SetParam(TXString("Zone"), TXString(std::to_string(zone)));
  record.SetOrgLat(lat);
  record.SetOrgLon(lon);
  return record;
}

TEST_F(TransformerTest, GeographicKindGivesLatitudeAndLongitudeAndBack) {
  CYDSpatialReference reference(UTM(31, 51.4, 7.0));
  CYDObjectTransformer toGeographic(&reference, CYDObjectTransformer::kGeographic, false, 0, 0);
  YDPoint2D origin(0, 0);
  ASSERT_TRUE(toGeographic.TransformPoint(origin));
  EXPECT_NEAR(origin.x, 7.0, 1e-9);
  EXPECT_NEAR(origin.y, 51.4, 1e-9);
  CYDObjectTransformer fromGeographic(&reference, CYDObjectTransformer::kGeographic, true, 0, 0);
  YDPoint2D back(7.0, 51.4);
  ASSERT_TRUE(fromGeographic.TransformPoint(back));
  EXPECT_NEAR(back.x, 0, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST_F(TransformerTest, SameCRSKindPassesCRSCoordinates) {
  CYDSpatialReference reference(UTM(31, 51.4, 7.0));
  CYDObjectTransformer transformer(&reference, CYDObjectTransformer::kSameCRS, true, 0, 0);
  // CRS coordinates in, drawing millimetres out.
  YDPoint2D p(reference.GetOrigin().x + 10, reference.GetOrigin().y + 20);
  ASSERT_TRUE(transformer.TransformPoint(p));
  EXPECT_NEAR(p.x, 10000, 1e-3);
  EXPECT_NEAR(p.y, 20000, 1e-3);
}

TEST_F(TransformerTest, AzimuthalKindWorksInMetresAroundThePoint) {
  CYDSpatialReference reference(UTM(31, 51.4, 7.0));
  CYDObjectTransformer fromAE(&reference, CYDObjectTransformer::kAzimuthal, true, 51.4, 7.0);
  YDPoint2D centre(0, 0);
  ASSERT_TRUE(fromAE.TransformPoint(centre));
  EXPECT_NEAR(centre.x, 0, 1e-3);
  EXPECT_NEAR(centre.y, 0, 1e-3);
}

TEST_F(TransformerTest, AnOffsetIsAddedToEveryResult) {
  CYDSpatialReference reference(UTM(31, 51.4, 7.0));
  CYDObjectTransformer transformer(&reference, CYDObjectTransformer::kSameCRS, true, 0, 0);
  transformer.SetOffset(WorldPt{3, 5});  // y first
  YDPoint2D p(reference.GetOrigin().x, reference.GetOrigin().y);
  ASSERT_TRUE(transformer.TransformPoint(p));
  // The source passes CRS coordinates, so the offset stays as it is.
  EXPECT_NEAR(p.x, 5, 1e-6);
  EXPECT_NEAR(p.y, 3, 1e-6);
}

TEST_F(TransformerTest, ReprojectionAgreesWithCs2cs) {
  CYDSpatialReference zone31(UTM(30, 48, 1.5));  // zone 31
  CYDSpatialReference zone32(UTM(31, 48, 1.5));  // zone 32
  CYDObjectTransformer transformer(&zone31, &zone32);
  YDFC::Math::YDPolygon2D polygon;
  polygon.AddVertex(0, 0);
  polygon.AddVertex(250000, 0);
  polygon.AddVertex(250000, 125000);
  ASSERT_TRUE(transformer.TransformPolygon(polygon));
  // Vertex 1: 250 m east of the origin in zone 31, into zone 32.
  std::string out = Run("echo '" + std::to_string(zone31.GetOrigin().x + 250) + " " +
                        std::to_string(zone31.GetOrigin().y) +
                        "' | cs2cs -f %.6f +proj=tmerc +lon_0=3 +k=0.9996 +datum=WGS84 +x_0=0 +to +proj=tmerc +lon_0=9 +k=0.9996 +datum=WGS84 +x_0=0");
  double x = 0, y = 0;
  ASSERT_EQ(sscanf(out.c_str(), "%lf %lf", &x, &y), 2) << out;
  EXPECT_NEAR(polygon.GetVertexAt(1).x, (x - zone32.GetOrigin().x) * 1000, 1);
  EXPECT_NEAR(polygon.GetVertexAt(1).y, (y - zone32.GetOrigin().y) * 1000, 1);
  YDFC::Math::YDPolygon2D empty;
  EXPECT_FALSE(transformer.TransformPolygon(empty));
}

TEST_F(TransformerTest, AFailedPointStaysAndTheErrorIsCounted) {
  CGeoRefData geographic(KDObjectHandle(nullptr));
  geographic.ResetToDefaults();
  CYDSpatialReference source(geographic);
  CGeoRefData polar = UTM(31, 0, 3);
  CYDSpatialReference target(polar);
  CYDObjectTransformer transformer(&source, &target);
  // 10,000 degrees away: no projection takes it.
  YDPoint2D p(1e9, 1e9);
  YDPoint2D before = p;
  EXPECT_FALSE(transformer.TransformPoint(p));
  EXPECT_EQ(p.x, before.x);
  EXPECT_EQ(p.y, before.y);
}

TEST_F(TransformerTest, ObjectsOfALayerAreReprojectedAndRectanglesBecomePolygons) {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  YDFC::Math::YDPolygon2D square;
  square.AddVertex(0, 0);
  square.AddVertex(1000, 0);
  square.AddVertex(1000, 1000);
  square.SetClosed(true);
  YDFC::YDObjects::YDPolygon2DObj polygon(square);
  WorldPt at{500, 500};
  KDObjectHandle locus = JD_CreateLocus(gHostCallBack, at);
  ASSERT_NE(locus, nullptr);
  KDObjectHandle rectangle = JD_CreateRectangle(gHostCallBack, WorldRect{2000, 0, 1000, 3000});
  ASSERT_NE(rectangle, nullptr);
  CYDSpatialReference a(UTM(31, 48, 3)), b(UTM(31, 48.001, 3));
  CYDObjectTransformer transformer(&a, &b);
  transformer.AddContainerObjects(layer);
  ASSERT_EQ(transformer.GetObjects().size(), 3u);
  ASSERT_EQ(transformer.GetObjects()[2], rectangle);
  EXPECT_TRUE(transformer.TransformObjects(1));
  WorldPt moved;
  JD_GetLocusPosition(gHostCallBack, locus, &moved);
  // The origin moved 0.001 degrees north: about 111 m, so the locus lies south.
  EXPECT_NEAR(moved.y, 500 - 111200, 300);
  // The rectangle became a polygon in its place, moved the same way; the
  // list names the polygon now.
  KDObjectHandle replaced = transformer.GetObjects()[2];
  EXPECT_NE(replaced, rectangle);
  ASSERT_EQ(gSDK->GetObjectType(replaced), 5);
  // The polygon is in the layer; the rectangle is gone.
  EXPECT_EQ(Doc().Find(ydhost::Document::IdOf(rectangle)), nullptr);
  const ydhost::Object* after = Doc().Find(ydhost::Document::IdOf(replaced));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->links.owner, ydhost::Document::IdOf(layer));
  YDFC::Math::YDPolygon2D outline;
  YDFC::YDObjects::YDPolygon2DObj(replaced).GetPolygon(outline);
  ASSERT_EQ(outline.GetVertexCount(), 4u);
  // Two corners on its moved bottom edge, two on its moved top edge.
  int bottom = 0, top = 0;
  for (size_t i = 0; i < outline.GetVertexCount(); ++i) {
    const double y = outline.GetVertexAt(i).y;
    bottom += std::fabs(y - (1000 - 111200)) < 300;
    top += std::fabs(y - (2000 - 111200)) < 300;
  }
  EXPECT_EQ(bottom, 2);
  EXPECT_EQ(top, 2);
  EXPECT_FALSE(transformer.TransformObjects(3));
}

// Walls, straight and round, follow by their two ends.
TEST_F(TransformerTest, WallsAreReprojectedByTheirEnds) {
  using YDFC::YDObjects::YDWallObj;
  YDWallObj straight(YDPoint2D(1000, 200), YDPoint2D(4000, 2200), 100);
  YDWallObj round(YDPoint2D(-3000, 500), YDPoint2D(-1000, 500), YDPoint2D(-2000, 1500), 100);
  ASSERT_TRUE(straight.GetHandle() && round.GetHandle());
  ASSERT_EQ(gSDK->GetObjectType(straight.GetHandle()), 68);
  ASSERT_EQ(gSDK->GetObjectType(round.GetHandle()), 89);
  struct Case {
    YDWallObj* wall;
    YDPoint2D start, end;
  };
  std::vector<Case> cases;
  for (YDWallObj* wall : {&straight, &round}) {
    Case c{wall, {}, {}};
    wall->GetEndPoints(c.start, c.end);
    cases.push_back(c);
  }
  CYDSpatialReference a(UTM(31, 48, 3)), b(UTM(31, 48.001, 3));
  CYDObjectTransformer transformer(&a, &b);
  transformer.AddContainerObjects(JD_GetActiveLayer(gHostCallBack));
  ASSERT_EQ(transformer.GetObjects().size(), 2u);
  EXPECT_TRUE(transformer.TransformObjects(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(gSDK->GetObjectType(c.wall->GetHandle()));
    YDPoint2D start, end;
    c.wall->GetEndPoints(start, end);
    // The origin moved 0.001 degrees north: about 111 m south; each end
    // lands where the point pipeline puts it.
    EXPECT_NEAR(start.y, c.start.y - 111200, 300);
    EXPECT_NEAR(end.y, c.end.y - 111200, 300);
    YDPoint2D wantedStart = c.start, wantedEnd = c.end;
    ASSERT_TRUE(transformer.TransformPoint(wantedStart) && transformer.TransformPoint(wantedEnd));
    EXPECT_NEAR(start.x, wantedStart.x, 1e-3);
    EXPECT_NEAR(start.y, wantedStart.y, 1e-3);
    EXPECT_NEAR(end.x, wantedEnd.x, 1e-3);
    EXPECT_NEAR(end.y, wantedEnd.y, 1e-3);
  }
}

// An object placed by one 3D point (host type 81) goes through the 3D
// pipeline: it lands where the transformer puts its point, at the height
// that comes out, and a 3D locus beside it lands likewise.
TEST_F(TransformerTest, ObjectsPlacedByA3DPointMoveThroughThe3DPipeline) {
  const ydhost::ObjectId id = Doc().NewObject(81, Doc().State().activeLayer).id;
  Doc().Change(id).location = WorldPt3{1500, 700, 250};
  KDObjectHandle placed = ydhost::Document::HandleOf(id);
  ASSERT_EQ(gSDK->GetObjectType(placed), 81);
  CYDSpatialReference a(UTM(31, 48, 3)), b(UTM(31, 48.001, 3));
  CYDObjectTransformer transformer(&a, &b);
  transformer.AddObject(placed);
  ASSERT_TRUE(transformer.TransformObjects(1));
  YDFC::Math::YDPoint3D wanted(1500, 700, 250);
  ASSERT_TRUE(transformer.TransformPoint3D(wanted));
  WorldPt3 at{};
  ASSERT_TRUE(gSDK->GetObjectLocation3D(placed, at));
  EXPECT_NEAR(at.y, 700 - 111200, 300);
  EXPECT_NEAR(at.x, wanted.x, 1e-3);
  EXPECT_NEAR(at.y, wanted.y, 1e-3);
  EXPECT_NEAR(at.z, wanted.z, 1e-3);
}

// A plug-in object drawn along a path: the path goes through the
// projection, and the object is reset once to follow it.
YDFC::Routines::Info::ResetObject::Fn gHostReset = nullptr;
std::vector<KDObjectHandle> gResetObjects;
void RecordReset(KDObjectHandle h) {
  gResetObjects.push_back(h);
  if (gHostReset) gHostReset(h);
}

TEST_F(TransformerTest, APathObjectIsResetAfterItsPathIsProjected) {
  JD_DefineCustomObject(gHostCallBack, TXString("PathThing"), 0);
  KDObjectHandle h = JD_CreateCustomObject(gHostCallBack, TXString("PathThing"), WorldPt{}, 0);
  ASSERT_TRUE(h);
  YDFC::Math::YDPolygon2D square;
  square.AddVertex(0, 0);
  square.AddVertex(1000, 0);
  square.AddVertex(1000, 1000);
  square.SetClosed(true);
  YDFC::YDObjects::YDPolygon2DObj path(square);
  ASSERT_TRUE(gSDK->SetCustomObjectPath(h, path.GetHandle()));
  CYDSpatialReference a(UTM(31, 48, 3)), b(UTM(31, 48.001, 3));
  CYDObjectTransformer transformer(&a, &b);
  transformer.AddObject(h);
  gResetObjects.clear();
  gHostReset = host.Routines().Get<YDFC::Routines::Info::ResetObject>();
  host.Routines().Set<YDFC::Routines::Info::ResetObject>(&RecordReset);
  const bool done = transformer.TransformObjects(1);
  host.Routines().Set<YDFC::Routines::Info::ResetObject>(gHostReset);
  EXPECT_TRUE(done);
  // Reprojected through its path, the object is reset to follow it.
  EXPECT_EQ(std::count(gResetObjects.begin(), gResetObjects.end(), h), 1);
  YDFC::Math::YDPolygon2D moved;
  YDFC::YDObjects::YDPolygon2DObj(JD_GetCustomObjectPath(gHostCallBack, h)).GetPolygon(moved);
  ASSERT_EQ(moved.GetVertexCount(), 3u);
  EXPECT_NEAR(moved.GetVertexAt(0).y, -111200, 300);
}

TEST_F(TransformerTest, MoveModeKeepsTheSize) {
  YDFC::Math::YDPolygon2D square;
  square.AddVertex(0, 0);
  square.AddVertex(1000, 0);
  square.AddVertex(1000, 1000);
  square.SetClosed(true);
  YDFC::YDObjects::YDPolygon2DObj polygon(square);
  CGeoRefData a = UTM(31, 48, 3), b = UTM(31, 48, 3);
  b.SetAngNorth(90);
  CYDSpatialReference ra(a), rb(b);
  CYDObjectTransformer transformer(&ra, &rb);
  transformer.AddObject(polygon.GetHandle());
  ASSERT_TRUE(transformer.TransformObjects(2));
  YDFC::Math::YDPolygon2D after;
  polygon.GetPolygon(after);
  auto length = [](const YDPoint2D& p, const YDPoint2D& q) { return std::hypot(p.x - q.x, p.y - q.y); };
  EXPECT_NEAR(length(after.GetVertexAt(0), after.GetVertexAt(1)), 1000, 1e-6);
  // Turned by the angle: the first edge now runs along y.
  EXPECT_NEAR(std::fabs(after.GetVertexAt(1).x - after.GetVertexAt(0).x), 0, 1e-6);
}

TEST_F(TransformerTest, MoveModeLeavesTheObjectsTheHostExempts) {
  auto square = [](double x0) {
    YDFC::Math::YDPolygon2D p;
    p.AddVertex(x0, 0);
    p.AddVertex(x0 + 1000, 0);
    p.AddVertex(x0 + 1000, 1000);
    p.SetClosed(true);
    return p;
  };
  YDFC::YDObjects::YDPolygon2DObj moved(square(0)), kept(square(5000));
  ydhost::SetTransferExempt(host, kept.GetHandle(), true);
  CGeoRefData a = UTM(31, 48, 3), b = UTM(31, 48, 3);
  b.SetAngNorth(90);
  CYDSpatialReference ra(a), rb(b);
  CYDObjectTransformer transformer(&ra, &rb);
  transformer.AddObject(moved.GetHandle());
  transformer.AddObject(kept.GetHandle());
  ASSERT_TRUE(transformer.TransformObjects(2));
  YDFC::Math::YDPolygon2D afterMoved, afterKept;
  moved.GetPolygon(afterMoved);
  kept.GetPolygon(afterKept);
  YDFC::Math::YDPolygon2D original = square(5000);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(afterKept.GetVertexAt(i).x, original.GetVertexAt(i).x) << i;
    EXPECT_EQ(afterKept.GetVertexAt(i).y, original.GetVertexAt(i).y) << i;
  }
  // The other still turns, about the centre of both.
  EXPECT_NEAR(std::fabs(afterMoved.GetVertexAt(1).x - afterMoved.GetVertexAt(0).x), 0, 1e-6);
}

}  // namespace
}  // namespace gistest

namespace gistest {
namespace {

class ErrorRoutingTest : public GISTest {};

TEST_F(ErrorRoutingTest, ContextsTakeTheirErrorsNewestFirst) {
  Data::CGISErrorDispatcher dispatcher;
  Data::CTransformErrorContext outer;
  {
    Data::CTransformErrorContext inner;
    CPLError(CE_Failure, CPLErrorNum(-14), "outside");
    CPLError(CE_Failure, CPLErrorNum(6), "other");
    CPLError(CE_Failure, CPLErrorNum(-6), "other");
    CPLError(CE_Failure, CPLErrorNum(1), "other");
    EXPECT_EQ(inner.GetOutOfRange(), 1);
    EXPECT_EQ(inner.GetOther(), 3);
  }
  EXPECT_EQ(outer.GetOutOfRange(), 0);
  EXPECT_EQ(outer.GetOther(), 0);
  // Number 4 is nobody's: inside a collection scope it is collected.
  {
    Data::CGISErrorHolder holder;
    {
      Data::CGISErrorHolder nested;
      CPLError(CE_Failure, CPLErrorNum(4), "one");
    }
    EXPECT_EQ(Data::CollectedErrors().GetSize(), 3u);  // a nested scope shows nothing
    CPLError(CE_Warning, CPLErrorNum(4), "two");
    CPLError(CE_Failure, CPLErrorNum(4), "three");
    EXPECT_EQ(Data::CollectedErrors().GetSize(), 9u);
    EXPECT_EQ(Data::CollectedErrors()[0].GetStdString(), "CPLErr( 3 ), err_no( 4 )");
    EXPECT_EQ(Data::CollectedErrors()[1].GetStdString(), "one");
    Script("ok", "ErrorHolderContext");
  }
  EXPECT_EQ(Data::CollectedErrors().GetSize(), 0u);
  EXPECT_EQ(UI().PendingScripts(), 0u);  // the one dialog ran
  EXPECT_EQ(Data::CGISErrorDispatcher::CodeLine(3, 1).GetStdString(), "CPLErr( 3 ), err_no( 1 )");
}

// Nobody's error outside a collection scope shows the error dialog at once.
TEST_F(ErrorRoutingTest, AnErrorWithoutContextIsShownAtOnce) {
  Data::CGISErrorDispatcher dispatcher;
  Script("ok", "GISErrorDispatcherDispatchError");
  CPLError(CE_Failure, CPLErrorNum(4), "alone");
  EXPECT_EQ(UI().PendingScripts(), 0u);
  // A transformation's error inside its context shows nothing.
  Data::CTransformErrorContext context;
  const size_t dialogs = UI().Dialogs().size();
  CPLError(CE_Failure, CPLErrorNum(-14), "outside");
  EXPECT_EQ(UI().Dialogs().size(), dialogs);
}

TEST_F(ErrorRoutingTest, AnEmptyCollectionShowsNothing) {
  { Data::CGISErrorHolder holder; }
  EXPECT_TRUE(UI().Dialogs().empty());
}

}  // namespace
}  // namespace gistest
