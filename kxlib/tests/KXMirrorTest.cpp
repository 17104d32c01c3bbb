// Mirroring by object kind, each kind mirrored and read back from the host:
// lines, rectangles, ovals, polygons with their auxiliary objects, arcs
// (angles about either line and both), loci, texts, 3D polygons, groups;
// the point and angle rules on tables.
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxgeom2d.h"
#include "kx/kxmirror.h"
#include "ydhost/KxGeometryObjects.h"

namespace kxtest {
namespace {

WorldPt P(double x, double y) { return kx_point(x, y); }
constexpr double U = -9876;

TEST(KXMirrorRules, PointsAndAngles) {
  struct Case {
    WorldPt p;
    double mx, my;
    WorldPt want;
    double distance;
  } cases[] = {{P(3, 4), 5, U, P(7, 4), 0},     {P(3, 4), U, 1, P(3, -2), 3},  {P(3, 4), 5, 1, P(7, -2), 3},
               {P(5, 4), 5, U, P(5, 4), 0},     {P(3, 1), U, 1, P(3, 1), 0},   {P(3, 4), U, U, P(3, 4), 0}};
  for (const Case& c : cases) {
    WorldPt p = c.p;
    EXPECT_EQ(kx_mirror_point2d(p, c.mx, c.my), c.distance);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
  }
  WorldPt3 q{1, 2, 3};
  kx_mirror_point3d(q, 0, U, 10);
  EXPECT_EQ(q.x, -1);
  EXPECT_EQ(q.y, 2);
  EXPECT_EQ(q.z, 17);
  struct Angle {
    double in, vertical, horizontal;
  } angles[] = {{30, 150, 330}, {270, 270, 90}, {-90, 270, 90}, {360, 180, 0}, {90, 90, 270},
                {180, 0, 180},  {0, 180, 0},    {U, U, U}};
  for (const Angle& a : angles) {
    double v = a.in, h = a.in;
    kx_mirror_angle_vertical(v);
    kx_mirror_angle_horizontal(h);
    EXPECT_EQ(v, a.vertical) << a.in;
    EXPECT_EQ(h, a.horizontal) << a.in;
  }
}

class KXMirrorTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  void Mirror(KDObjectHandle h, double mx, double my) {
    kxerror e;
    kx_mirror_object(e, cb(), h, mx, my);
    EXPECT_TRUE(e.is_ok());
  }
};

TEST_F(KXMirrorTest, LinesPolygonsRectanglesAndOvals) {
  KDObjectHandle line = JD_CreateLine(cb(), P(0, 0), P(10, 0));
  Mirror(line, 5, U);
  WorldPt a, b;
  JD_GetEndPoints(cb(), line, &a, &b);
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(b.x, 0);

  KDObjectHandle poly = JD_CreatePolygon(cb());
  JD_AddPolyVertex(cb(), poly, P(1, 1), 0, 0, true);
  JD_AddPolyVertex(cb(), poly, P(4, 1), 3, 2.5, true);
  JD_AddPolyVertex(cb(), poly, P(4, 3), 0, 0, true);
  KDObjectHandle aux = JD_CreateLocus(cb(), P(2, 2));
  JD_AttachAuxObject(cb(), aux, poly);
  Mirror(poly, U, 0);
  WorldPt p;
  int16_t type = 0;
  double radius = 0;
  JD_GetPolyVertex(cb(), poly, 2, &p, &type, &radius);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, -1);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(radius, 2.5);
  WorldPt locus;
  JD_GetLocusPosition(cb(), aux, &locus);
  EXPECT_EQ(locus.y, -2);

  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{4, 1, 2, 3});
  Mirror(rect, 0, U);
  WorldRect box{};
  JD_GetObjectBounds(cb(), rect, &box);
  EXPECT_EQ(box.left, -3);
  EXPECT_EQ(box.right, -1);
  EXPECT_EQ(box.top, 4);

  KDObjectHandle oval = JD_CreateOval(cb(), WorldRect{4, 1, 2, 3});
  Mirror(oval, 10, 0);
  JD_GetObjectBounds(cb(), oval, &box);
  EXPECT_NEAR(box.left, 17, 1e-12);
  EXPECT_NEAR(box.right, 19, 1e-12);
  EXPECT_NEAR(box.top, -2, 1e-12);
  EXPECT_NEAR(box.bottom, -4, 1e-12);
}

TEST_F(KXMirrorTest, ArcsTurnTheirAngles) {
  struct Case {
    double mx, my, start, sweep, cx, cy;
  } cases[] = {{0, U, 150, -90, -5, 2}, {U, 0, 330, -90, 5, -2}, {0, 0, 210, 90, -5, -2}, {U, U, 30, 90, 5, 2}};
  for (const Case& c : cases) {
    KDObjectHandle arc = JD_CreateArc(cb(), WorldRect{5, 2, -1, 8}, 30, 90);
    Mirror(arc, c.mx, c.my);
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt centre;
    JD_GetArcInfo(cb(), arc, &start, &sweep, &centre, &rx, &ry);
    EXPECT_NEAR(start, c.start, 1e-9) << c.mx << "," << c.my;
    EXPECT_EQ(sweep, c.sweep);
    EXPECT_NEAR(centre.x, c.cx, 1e-12);
    EXPECT_NEAR(centre.y, c.cy, 1e-12);
  }
}

TEST_F(KXMirrorTest, LociTexts3DPolygonsAndGroups) {
  KDObjectHandle locus3 = JD_CreateLocus3D(cb(), WorldPt3{1, 2, 3});
  Mirror(locus3, 4, 0);
  WorldPt3 q{};
  JD_GetLocus3DPosition(cb(), locus3, &q);
  EXPECT_EQ(q.x, 7);
  EXPECT_EQ(q.y, -2);
  EXPECT_EQ(q.z, 3);

  KDObjectHandle poly3 = JD_Create3DPolygon(cb());
  gSDK->Add3DVertex(poly3, WorldPt3{1, 1, 5}, true);
  gSDK->Add3DVertex(poly3, WorldPt3{2, 3, 6}, true);
  Mirror(poly3, U, 1);
  gSDK->GetVertex(poly3, 2, q);
  EXPECT_EQ(q.x, 2);
  EXPECT_EQ(q.y, -1);
  EXPECT_EQ(q.z, 6);

  KDObjectHandle text = JD_CreateText(cb(), TXString("AB"), P(10, 0), false, 0);
  JD_SetTextOrientation(cb(), text, 30, 0);
  WorldRect before{}, after{};
  JD_GetObjectBounds(cb(), text, &before);
  Mirror(text, 0, U);
  double angle = 0;
  int16_t flip = 0;
  JD_GetTextOrientation(cb(), text, &angle, &flip);
  EXPECT_NEAR(angle, 330, 1e-9);
  JD_GetObjectBounds(cb(), text, &after);
  // The box centre lands on its mirror image.
  EXPECT_NEAR((after.left + after.right) / 2, -(before.left + before.right) / 2, 1e-9);

  // A group: the line mirrored, the quarter arc (a kind without a rule) not.
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle line = JD_CreateLine(cb(), P(1, 0), P(2, 0));
  KDObjectHandle quarter = ydhost::kx_geometry::CreateQuarterArc(WorldRect{3, 0, 0, 3}, 1);
  JD_AddObjectToContainer(cb(), line, group);
  JD_AddObjectToContainer(cb(), quarter, group);
  Mirror(group, 0, U);
  WorldPt a, b;
  JD_GetEndPoints(cb(), line, &a, &b);
  EXPECT_EQ(a.x, -1);
  WorldRect qb{};
  JD_GetObjectBounds(cb(), quarter, &qb);
  EXPECT_EQ(qb.right, 3);

  // Both lines undefined: nothing changes.
  Mirror(line, U, U);
  JD_GetEndPoints(cb(), line, &a, &b);
  EXPECT_EQ(a.x, -1);
  EXPECT_EQ(b.x, -2);
  kxerror e;
  kx_mirror_object(e, cb(), nullptr, 1, 1);
  EXPECT_TRUE(e.is_ok());
}

// The plain 2D and 3D mirrors: about the lines given; an error the caller
// already holds stays and nothing is done.
TEST_F(KXMirrorTest, PlainMirrorsAndAHeldError) {
  KDObjectHandle line = JD_CreateLine(cb(), P(0, 0), P(10, 0));
  WorldPt a, b;
  kxerror e;
  kx_mirror_2d(e, cb(), line, 5, U);
  JD_GetEndPoints(cb(), line, &a, &b);
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(b.x, 0);
  // The plain 3D mirror sets the matrix the SDK object's way, which moves a
  // 3D locus to its mirror image.
  KDObjectHandle locus3 = JD_CreateLocus3D(cb(), WorldPt3{1, 2, 3});
  kx_mirror_3d(e, cb(), locus3, 4, U);
  WorldPt3 q{};
  JD_GetLocus3DPosition(cb(), locus3, &q);
  EXPECT_NEAR(q.x, 7, 1e-12);
  EXPECT_NEAR(q.y, 2, 1e-12);
  EXPECT_NEAR(q.z, 3, 1e-12);
  const size_t calls = host.Log().Size();
  kx_mirror_2d(e, cb(), line, U, U);
  EXPECT_EQ(host.Log().Size(), calls);
  using Mirror = void (*)(kxerror&, CallBackBlock*, KDObjectHandle, double, double);
  for (Mirror mirror : {Mirror(&kx_mirror_2d), Mirror(&kx_mirror_3d)}) {
    kxerror held(TXString(kKXErrors), int16_t(40));
    const size_t before = host.Log().Size();
    mirror(held, cb(), line, 5, 1);
    EXPECT_EQ(host.Log().Size(), before);
    EXPECT_TRUE(held.failed());
    EXPECT_EQ(held.get_index(), 40);
  }
  JD_GetEndPoints(cb(), line, &a, &b);
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(a.y, 0);
}

}  // namespace
}  // namespace kxtest
