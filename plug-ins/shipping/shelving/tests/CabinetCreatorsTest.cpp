// Drawn outlines into cabinets: where the cabinet lands (its corners in the
// plan), its sizes from the outline, the angled kinds read as a front or a
// side view, and outlines that cannot be a cabinet left alone.
#include <cmath>

#include "../source/cabinet/CabinetCreators.h"
#include "../source/cabinet/CabinetFormatNode.h"
#include "FurnitureSubModels.h"
#include "ObjectTransform.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

using namespace Shelving;
using namespace Shelving::CabinetCreator;
using YDFC::YDObjects::YDParametricObj;

namespace {
class CabinetCreatorsTest : public ShelvingTest {
 protected:
  void SetUp() override {
    ShelvingTest::SetUp();
    YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString("RJ Cabinet"), 0),
                                              YDFC::YDObjects::kRecordKindOrdinary);
    format.AddFieldReal(TXString("Width"), 600);
    format.AddFieldReal(TXString("Height"), 900);
    format.AddFieldReal(TXString("Depth"), 560);
  }
  KDObjectHandle Drawn(const std::vector<YDPoint2D>& points) {
    YDPolygon2D p;
    for (const YDPoint2D& v : points) p.AddVertex(v);
    p.SetClosed(true);
    KDObjectHandle h = YDFC::YDObjects::YDPolygon2DObj(p).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, gSDK->GetActiveLayer());
    return h;
  }
  // A w x d rectangle turned by a degrees about its first corner (x0, y0).
  std::vector<YDPoint2D> Turned(double x0, double y0, double w, double d, double a) {
    const double c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
    std::vector<YDPoint2D> out;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {w, 0}, {w, d}, {0, d}})
      out.emplace_back(x0 + c * x - s * y, y0 + s * x + c * y);
    return out;
  }
  // Still a member of the active layer (a deleted handle is never touched).
  static bool Alive(KDObjectHandle h) {
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetActiveLayer()); m; m = gSDK->GetNextObject(m))
      if (m == h) return true;
    return false;
  }
  // How many objects the host created through the wide interface slot.
  size_t CreationsBySlot(int32_t slot) {
    size_t n = 0;
    for (const auto& r : host().Log().Records()) n += r.channel == "isdk" && r.selector == slot;
    return n;
  }
  static YDPoint3D At(KDObjectHandle cabinet, double x, double y, double z) {
    return RJObjectWithMatrix(cabinet).GetMatrix().TransformPoint(YDPoint3D(x, y, z));
  }
};

void ExpectNear(const YDPoint3D& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-6);
  EXPECT_NEAR(p.y, y, 1e-6);
  EXPECT_NEAR(p.z, z, 1e-6);
}
}  // namespace

TEST_F(CabinetCreatorsTest, ATurnedRectangleBecomesACabinetCoveringIt) {
  for (double angle : {0.0, 30.0, 60.0}) {
    KDObjectHandle source = Drawn(Turned(1000, 200, 600, 400, angle));
    const size_t byMatrix = CreationsBySlot(291);
    std::vector<KDObjectHandle> made = ConvertToCabinets(false, {source});
    ASSERT_EQ(made.size(), 1u) << angle;
    // Made by name with a matrix, right after the kind is prepared.
    EXPECT_EQ(CreationsBySlot(291), byMatrix + 1) << angle;
    CabinetPluginObject cabinet(made[0]);
    EXPECT_NEAR(cabinet.GetWidth(), 600, 1e-6) << angle;
    EXPECT_NEAR(cabinet.GetDepth(), 400, 1e-6) << angle;
    EXPECT_NEAR(cabinet.GetHeight(), 900, 1e-6) << angle;  // flat: the default height stays
    // The cabinet's four plan corners land on the drawn ones.
    const std::vector<YDPoint2D> corners = Turned(1000, 200, 600, 400, angle);
    const double local[4][2] = {{0, 0}, {600, 0}, {600, 400}, {0, 400}};
    for (int i = 0; i < 4; ++i) ExpectNear(At(made[0], local[i][0], local[i][1], 0), corners[i].x, corners[i].y, 0);
    const YDPoint3D u = RJObjectWithMatrix(made[0]).GetMatrix().GetUVector();
    EXPECT_NEAR(std::atan2(u.y, u.x) * 180 / M_PI, angle, 1e-9);
    EXPECT_FALSE(Alive(source));
  }
}

TEST_F(CabinetCreatorsTest, AnExtrusionGivesItsHeight) {
  YDPolygon2D profile;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {800, 0}, {800, 500}, {0, 500}}) profile.AddVertex(x, y);
  profile.SetClosed(true);
  KDObjectHandle source = YDFC::YDObjects::YDExtrudeObj(profile, 720).GetHandle();
  JD_AddObjectToContainer(gHostCallBack, source, gSDK->GetActiveLayer());
  std::vector<KDObjectHandle> made = ConvertToCabinets(false, {source});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(CabinetPluginObject(made[0]).GetHeight(), 720, 1e-6);
  EXPECT_NEAR(CabinetPluginObject(made[0]).GetWidth(), 800, 1e-6);
  EXPECT_NEAR(CabinetPluginObject(made[0]).GetDepth(), 500, 1e-6);
}

// A plan of four corners, one of them moved along the top: a step on that
// side, as wide as the move and as high as the plan.
TEST_F(CabinetCreatorsTest, AStepAtTheTopIsReadOnItsOwnSide) {
  struct Case {
    std::vector<YDPoint2D> plan;
    double lx, ly, rx, ry;
  };
  const Case cases[] = {{{{0, 0}, {800, 0}, {800, 700}, {300, 700}}, 300, 700, 0, 0},
                        {{{0, 0}, {800, 0}, {500, 700}, {0, 700}}, 0, 0, 300, 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lx);
    std::vector<KDObjectHandle> made = ConvertToCabinets(false, {Drawn(c.plan)});
    ASSERT_EQ(made.size(), 1u);
    CabinetPluginObject cabinet(made[0]);
    FurnitureModel model(cabinet, nullptr, nullptr);
    ViewDependentDimensionsModel* view = model.GetViewDependentDimensionsModel();
    ASSERT_TRUE(view);
    EXPECT_NEAR(view->GetLX(), c.lx, 1e-6);
    EXPECT_NEAR(view->GetLY(), c.ly, 1e-6);
    EXPECT_NEAR(view->GetRX(), c.rx, 1e-6);
    EXPECT_NEAR(view->GetRY(), c.ry, 1e-6);
  }
}

TEST_F(CabinetCreatorsTest, AngledOutlinesAreReadAsFrontOrSideViews) {
  // 800 wide, 700 high, the top-right corner cut 200 across and 200 down.
  const std::vector<YDPoint2D> front{{300, 100}, {1100, 100}, {1100, 600}, {900, 800}, {300, 800}};
  KDObjectHandle source = Drawn(front);
  std::vector<KDObjectHandle> made = ConvertToCabinets(false, {source});
  ASSERT_EQ(made.size(), 1u);
  CabinetPluginObject cabinet(made[0]);
  EXPECT_NEAR(cabinet.GetWidth(), 800, 1e-6);
  EXPECT_NEAR(cabinet.GetHeight(), 700, 1e-6);
  EXPECT_NEAR(cabinet.GetDepth(), 560, 1e-6);
  // Stood on its back so that its front covers the drawing: width along x,
  // height along y.
  ExpectNear(At(made[0], 0, 0, 0), 300, 100, 0);
  ExpectNear(At(made[0], 800, 0, 0), 1100, 100, 0);
  ExpectNear(At(made[0], 0, 0, 700), 300, 800, 0);
  EXPECT_FALSE(Alive(source));
  {
    FurnitureModel model(cabinet, nullptr, nullptr);
    ViewDependentDimensionsModel* view = model.GetViewDependentDimensionsModel();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->IsFrontMode());
    EXPECT_NEAR(view->GetRX(), 200, 1e-6);
    EXPECT_NEAR(view->GetRY(), 200, 1e-6);
    EXPECT_NEAR(view->GetLX(), 0, 1e-9);
  }
  // With Shift: the right side view, depth along x and height along y; the
  // width goes down into -z from the drawing.
  KDObjectHandle side = Drawn(front);
  made = ConvertToCabinets(true, {side});
  ASSERT_EQ(made.size(), 1u);
  CabinetPluginObject sideCabinet(made[0]);
  EXPECT_NEAR(sideCabinet.GetDepth(), 800, 1e-6);
  EXPECT_NEAR(sideCabinet.GetHeight(), 700, 1e-6);
  const double w = sideCabinet.GetWidth();
  ExpectNear(At(made[0], w, 0, 0), 300, 100, 0);
  ExpectNear(At(made[0], w, 800, 0), 1100, 100, 0);
  ExpectNear(At(made[0], w, 0, 700), 300, 800, 0);
  ExpectNear(At(made[0], 0, 0, 0), 300, 100, -w);
  FurnitureModel sideModel(sideCabinet, nullptr, nullptr);
  ASSERT_TRUE(sideModel.GetViewDependentDimensionsModel());
  EXPECT_TRUE(sideModel.GetViewDependentDimensionsModel()->IsSideMode());
  EXPECT_FALSE(Alive(side));
}

TEST_F(CabinetCreatorsTest, OutlinesThatEncloseNothingAreLeftAlone) {
  KDObjectHandle tiny = Drawn(Turned(0, 0, 30, 30, 0));
  KDObjectHandle line = Drawn({{0, 0}, {500, 0}});
  KDObjectHandle locus = NewOwner();
  KDObjectHandle good = Drawn(Turned(2000, 0, 500, 500, 0));
  std::vector<KDObjectHandle> made = ConvertToCabinets(false, {tiny, line, locus, good});
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(Alive(line));
  EXPECT_TRUE(Alive(locus));
  // A small outline is no usable rectangle: it becomes a front-view cabinet
  // of its own size.
  EXPECT_FALSE(Alive(tiny));
  EXPECT_NEAR(CabinetPluginObject(made[0]).GetWidth(), 30, 1e-6);
  EXPECT_NEAR(CabinetPluginObject(made[0]).GetHeight(), 30, 1e-6);
  EXPECT_FALSE(Alive(good));
  ExpectNear(At(made[1], 0, 0, 0), 2000, 0, 0);
  EXPECT_EQ(MakeCreator(false, nullptr), nullptr);
}


// Which drawn objects may become a cabinet: a rectangle at any angle, a plan
// with a cut corner, but not such a plan extruded, nor one too small or with
// no cut that could be measured.
TEST_F(CabinetCreatorsTest, OnlyPlansACabinetCanTakeAreUsable) {
  auto extruded = [](const std::vector<YDPoint2D>& points) {
    YDPolygon2D profile;
    for (const YDPoint2D& v : points) profile.AddVertex(v);
    profile.SetClosed(true);
    KDObjectHandle h = YDFC::YDObjects::YDExtrudeObj(profile, 720).GetHandle();
    JD_AddObjectToContainer(gHostCallBack, h, gSDK->GetActiveLayer());
    return h;
  };
  const std::vector<YDPoint2D> chamfered{{300, 200}, {1100, 200}, {1100, 670}, {1080, 700}, {300, 700}};
  struct Case {
    const char* what;
    KDObjectHandle object;
    bool usable;
  } cases[] = {
      {"rectangle", Drawn(Turned(300, 200, 800, 500, 0)), true},
      {"turned rectangle", Drawn(Turned(300, 200, 800, 500, 30)), true},
      {"extruded rectangle", extruded(Turned(300, 200, 800, 500, 0)), true},
      {"chamfered corner", Drawn(chamfered), true},
      {"extruded chamfered corner", extruded(chamfered), false},
      {"too small", Drawn(Turned(300, 200, 49.9999, 80, 0)), false},
      {"a line", Drawn({{0, 0}, {500, 0}}), false},
      {"nothing", nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUsableCabinetPlan(c.object), c.usable) << c.what;
  EXPECT_FALSE(AnyUsableCabinetPlan({cases[4].object, cases[5].object, nullptr}));
  EXPECT_TRUE(AnyUsableCabinetPlan({cases[5].object, cases[3].object}));
  EXPECT_FALSE(AnyUsableCabinetPlan({}));
}

TEST_F(CabinetCreatorsTest, TheFormatNodeWritesTheDefaultsOfTheNextCabinet) {
  YDFC::YDObjects::YDRecordFormatObj(TXString("RJ Cabinet"), 1).AddFieldBoolean(TXString("Show3DDetails"), false);
  KDObjectHandle before = ConvertToCabinets(false, {Drawn(Turned(0, 0, 500, 400, 0))})[0];
  CabinetFormatNode node;
  EXPECT_NEAR(node.GetHeight(), 900, 1e-9);
  node.SetHeight(1200);
  node.SetWidth(450);
  node.SetDepth(330);
  node.SetShow3DDetails(true);
  EXPECT_TRUE(node.GetShow3DDetails());
  EXPECT_NEAR(node.GetWidth(), 450, 1e-9);
  EXPECT_NEAR(node.GetDepth(), 330, 1e-9);
  node.SetClassName(TXString("Cabinets"));
  EXPECT_TRUE(node.GetClassName().IsEmpty());
  EXPECT_TRUE(node.IsParametricFormat());
  EXPECT_TRUE(node.GetTransform().IsIdentity());
  EXPECT_TRUE(node.CreateClassModel() != nullptr);
  // The cabinet's node is a furniture object of its own, not a shelf's node.
  const IFurniturePluginBase& base = node;
  EXPECT_EQ(dynamic_cast<const ShelfBaseFormatNode*>(&base), nullptr);
  // The next cabinet (a flat outline keeps the default height) takes 1200;
  // the one placed before keeps 900.
  KDObjectHandle after = ConvertToCabinets(false, {Drawn(Turned(3000, 0, 500, 400, 0))})[0];
  EXPECT_NEAR(CabinetPluginObject(after).GetHeight(), 1200, 1e-9);
  EXPECT_NEAR(CabinetPluginObject(before).GetHeight(), 900, 1e-9);
  EXPECT_EQ(node.GetObjectHandle(), YDFC::YDObjects::YDRecordFormatObj(TXString("RJ Cabinet"), 1).GetHandle());
}
