// Design zones and hydrozones through the host: the coverage regions of a
// zone (their areas add up to the zone's, each region's overlap count is what
// Boost.Geometry finds at a point inside it, holes where a coverage lies
// inside another), the record format kept once, the zone's totals, outlet
// assignment by type and the next zone identifiers; the hydrozone's site
// area and its lists through their XML files.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/algorithms/point_on_surface.hpp>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <variant>
#include <vector>
#include <iostream>

#include "HostRoutines.h"
#include "ISDK.h"
#include "RecordObjects.h"
#include "TaggedValueRecord.h"
#include "SprinklerFixture.h"
#include "data/ObjConnected.h"
#include "designzone/ExtZoneDesignObj.h"
#include "hydrozone/ExtZoneHydroObj.h"
#include "hydrozone/HydrozoneLists.h"
#include "outlet/ExtOutletObj.h"
#include "tools/AttributeCopy.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Files.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Clock.h"
#include "ydhost/Progress.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "designzone/DlgOutletTypeFilter.h"
#include "IExtendedProps.h"

namespace {

namespace bg = boost::geometry;
namespace fs = std::filesystem;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>;
using Irrigation::Extensions::AssignOutletsToZone;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDRecordObj;

const char* const kFormat = "Irrigation Coverage Analysis";

BPolygon ToBoost(const YDPolygon2D& p, const std::vector<YDPolygon2D>& holes = {}) {
  BPolygon b;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) bg::append(b.outer(), BPoint(p.GetVertexAt(i).x, p.GetVertexAt(i).y));
  for (const YDPolygon2D& h : holes) {
    b.inners().emplace_back();
    for (size_t i = 0; i < h.GetVertexCount(); ++i)
      bg::append(b.inners().back(), BPoint(h.GetVertexAt(i).x, h.GetVertexAt(i).y));
  }
  bg::correct(b);
  return b;
}

struct Region {
  BPolygon shape;  // world coordinates
  int32_t overlap = 0;
  double sumDesign = 0;
  std::vector<std::string> models;
  std::string className;
  size_t holes = 0;
};

class ZonesTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    AsModule([&] { Units().GetAutoCalculation(); });
    Units().SetAutoCalculation(false);
    AsModule([] { Irrigation::Extensions::ResetHydrozoneLists(); });
  }
  void TearDown() override {
    AsModule([] { Irrigation::Extensions::ResetHydrozoneLists(); });
    SprinklerTest::TearDown();
  }

  // A spray outlet of the radius (m) and flow at (x, y).
  KDObjectHandle Outlet(double x, double y, double radius, double flow, const char* type = "Spray",
                        const char* model = "Acme") {
    KDObjectHandle o = PlaceWithTool(u"IrrigationOutletTool", 0);
    EXPECT_TRUE(o);
    AsModule([&] {
      YDParametricObj p(o);
      p.SetParamString("Type", TXString(type));
      p.SetParamReal("Radius", radius);
      p.SetParamReal("Flow", flow);
      p.SetParamReal("Calc Flow", flow / 2);
      p.SetParamString("Nozzle Manufacturer", TXString(model));
      p.SetParamString("Zone ID", TXString(""));
      YDObject(o).MoveObject(x, y);
      gSDK->ResetObject(o);
    });
    return o;
  }
  // A design zone drawn by its tool with the pull-down entry chosen.
  KDObjectHandle Zone(const std::vector<WorldPt3>& corners, int entry = 0) {
    auto& t = ydhost::Extensions::Of(*host).Tool();
    EXPECT_TRUE(t.Begin(u"IrrigationDesignZoneTool"));
    t.Mode(1, entry + 1);
    for (const WorldPt3& p : corners) t.Click(p);
    t.Click(corners.front());
    KDObjectHandle made = nullptr;
    t.Complete(&made);
    t.End();
    EXPECT_TRUE(made);
    return made;
  }
  void Set(KDObjectHandle h, const char* name, const char* value) {
    AsModule([&] {
      YDParametricObj(h).SetParamString(name, TXString(value));
      gSDK->ResetObject(h);
    });
  }
  std::string Text(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamString(name).GetStdString(); });
  }
  double Real(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamReal(name); });
  }
  int32_t Long(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamLong(name); });
  }
  // The coverage regions of a zone with their records.
  std::vector<Region> Regions(KDObjectHandle zone) {
    return AsModule([&] {
      std::vector<Region> out;
      YDTransformMatrix m;
      YDObject(zone).GetEntityMatrix(m);
      for (KDObjectHandle r = gSDK->GetFirstMemberObject(zone); r; r = gSDK->GetNextObject(r)) {
        KDObjectHandle record = YDRecordObj::FindRecordByFormatName(r, TXString(kFormat));
        if (!record) continue;
        YDPolygon2D outline;
        YDPolygon2DObj(r).GetPolygon(outline);
        outline.TransformBy2D(m);
        std::vector<YDPolygon2D> holes;
        YDPolygon2DObj(r).GetHolePolygons(holes);
        for (auto& h : holes) h.TransformBy2D(m);
        Region region;
        region.shape = ToBoost(outline, holes);
        region.holes = holes.size();
        YDRecordObj rec(record, 1);
        region.overlap = rec.GetFieldLong(TXString("Overlap Count"));
        region.sumDesign = rec.GetFieldReal(TXString("Sum Flow Design"));
        for (int n = 1; n <= 4; ++n) {
          const std::string key = "Outlet " + std::to_string(n) + " Model";
          const std::string v = rec.GetFieldString(TXString(key.c_str())).GetStdString();
          if (!v.empty()) region.models.push_back(v);
        }
        region.className = YDFC::YDObjects::YDClass(YDObject(r).GetObjectClass()).GetClassName().GetStdString();
        out.push_back(region);
      }
      return out;
    });
  }
  // The world coverage polygon of an outlet, as the zone takes it.
  BPolygon Coverage(KDObjectHandle outlet) {
    return AsModule([&] {
      KDObjectHandle shape = Irrigation::Extensions::CreateOutletCoverageShape(outlet);
      YDPolygon2D p;
      YDPolygon2DObj(shape).GetPolygon(p);
      gSDK->DeleteObject(shape, false);
      YDTransformMatrix m;
      YDObject(outlet).GetEntityMatrix(m);
      p.TransformBy2D(m);
      return ToBoost(p);
    });
  }
};

const std::vector<WorldPt3> kSquare{{0, 0, 0}, {10000, 0, 0}, {10000, 8000, 0}, {0, 8000, 0}};

// Without outlets the whole zone is one region of overlap 0 with an empty
// record.
TEST_F(ZonesTest, AZoneWithoutOutletsIsOneRegionOfOverlapZero) {
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone);
  Set(zone, "Show Coverage Analysis", "True");
  const std::vector<Region> regions = Regions(zone);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_NEAR(bg::area(regions[0].shape), 10000.0 * 8000.0, 1e-3);
  EXPECT_EQ(regions[0].overlap, 0);
  EXPECT_EQ(regions[0].sumDesign, 0);
  EXPECT_TRUE(regions[0].models.empty());
  EXPECT_EQ(regions[0].className, "Irrigation-Coverage Analysis-0");
  // Off again: the regions go.
  Set(zone, "Show Coverage Analysis", "False");
  EXPECT_TRUE(Regions(zone).empty());
}

// The boundary drawn inside a zone wears the zone's attributes and, when
// the zone maps its fill, the same mapping kind and points; without a
// mapping of its own nothing of it is copied.
TEST_F(ZonesTest, TheBoundaryTakesTheZonesAttributesAndFillMapping) {
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone);
  // The boundary: the one member without a coverage record.
  auto boundary = [&] {
    return AsModule([&]() -> KDObjectHandle {
      for (KDObjectHandle r = gSDK->GetFirstMemberObject(zone); r; r = gSDK->GetNextObject(r))
        if (YDPolygon2DObj::IsPolygon2DObject(r) && !YDRecordObj::FindRecordByFormatName(r, TXString(kFormat))) return r;
      return nullptr;
    });
  };
  KDObjectHandle plain = boundary();
  ASSERT_TRUE(plain);
  AsModule([&] {
    EXPECT_FALSE(Irrigation::Tools::HasFillMapping(plain));
    EXPECT_EQ(YDFC::YDObjects::YDObjectAttr(plain).GetFillPointA().x, 1e100);
  });
  AsModule([&] {
    YDFC::YDObjects::YDObjectAttr attr(zone);
    attr.SetFillPattern(YDFC::YDObjects::YDPattern(1, true));
    attr.SetPenForeColor(YDFC::Tools::CRGBColor(255, 0, 0));
    gSDK->SetObjectOpacity(zone, 40, 70);
    gSDK->SetObjectFillPointA(zone, WorldPt{200, 100});  // y, x
    gSDK->SetObjectFillPointB(zone, WorldPt{200, 1100});
    gSDK->SetObjectFillPointC(zone, WorldPt{900, 100});
    TaggedValueRecord kind;
    kind.type = kTaggedLong;
    const int32_t mapping = 3;
    std::memcpy(kind.value, &mapping, sizeof mapping);
    gSDK->SetObjectProperty(zone, 697, &kind);
    gSDK->ResetObject(zone);
  });
  KDObjectHandle mapped = boundary();
  ASSERT_TRUE(mapped);
  AsModule([&] {
    EXPECT_TRUE(Irrigation::Tools::HasFillMapping(mapped));
    WorldPt a, b, c;
    gSDK->GetObjectFillPoints(mapped, a, b, c);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 200);
    EXPECT_EQ(b.x, 1100);
    EXPECT_EQ(b.y, 200);
    EXPECT_EQ(c.x, 100);
    EXPECT_EQ(c.y, 900);
    TaggedValueRecord kind;
    kind.type = kTaggedLong;
    ASSERT_TRUE(gSDK->GetObjectProperty(mapped, 697, &kind));
    int32_t mapping = 0;
    std::memcpy(&mapping, kind.value, sizeof mapping);
    EXPECT_EQ(mapping, 3);
    YDFC::YDObjects::YDObjectAttr attr(mapped);
    EXPECT_EQ(attr.GetFillPattern().GetValue(), 1);
    EXPECT_EQ(attr.GetPenForeColor().GetColorIndex(true), YDFC::Tools::CRGBColor(255, 0, 0).GetColorIndex(true));
    int16_t fill = 0, pen = 0;
    gSDK->GetObjectOpacity(mapped, fill, pen);
    EXPECT_EQ(fill, 40);
    EXPECT_EQ(pen, 70);
  });
}

// Two overlapping sprays and one reaching over the zone's edge: the regions
// tile the zone, and at a point inside each region Boost.Geometry finds as
// many coverage circles as the record counts; the lens of both sprays
// records both outlets.
TEST_F(ZonesTest, CoverageRegionsTileTheZoneAndCountTheirOutlets) {
  KDObjectHandle a = Outlet(3000, 4000, 2.5, 10, "Spray", "North");
  KDObjectHandle b = Outlet(6000, 4000, 2.5, 12, "Spray", "South");
  KDObjectHandle c = Outlet(10000, 0, 2.0, 7, "Spray", "Edge");
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone && a && b && c);
  EXPECT_EQ(Text(a, "Zone ID"), "1");
  Set(zone, "Show Coverage Analysis", "True");
  const std::vector<Region> regions = Regions(zone);
  ASSERT_GE(regions.size(), 5u);  // outside, a only, b only, a and b, c's quarter
  const std::vector<BPolygon> circles{Coverage(a), Coverage(b), Coverage(c)};
  double total = 0;
  bool lens = false;
  for (const Region& r : regions) {
    total += bg::area(r.shape);
    BPoint inside;
    bg::point_on_surface(r.shape, inside);
    int count = 0;
    for (const BPolygon& circle : circles) count += bg::within(inside, circle) ? 1 : 0;
    EXPECT_EQ(r.overlap, count) << bg::wkt(inside) << " in " << bg::wkt(r.shape);
    EXPECT_EQ(r.className, "Irrigation-Coverage Analysis-" + std::to_string(count));
    EXPECT_EQ(int(r.models.size()), r.overlap);
    if (r.overlap == 2) {
      lens = true;
      EXPECT_EQ(std::set<std::string>(r.models.begin(), r.models.end()), (std::set<std::string>{"North", "South"}));
      EXPECT_NEAR(r.sumDesign, 22, 1e-12);
    }
  }
  EXPECT_TRUE(lens);
  EXPECT_NEAR(total, 10000.0 * 8000.0, 1e-3);
}

// A small spray inside a large one: the large one's region has the small
// one's circle as a hole, in the right place.
TEST_F(ZonesTest, ARegionAroundAnotherHasItAsAHole) {
  KDObjectHandle big = Outlet(5000, 4000, 3.0, 10);
  KDObjectHandle small = Outlet(5000, 4000, 1.0, 5);
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone && big && small);
  Set(zone, "Show Coverage Analysis", "True");
  const std::vector<Region> regions = Regions(zone);
  bool found = false;
  for (const Region& r : regions) {
    if (r.overlap != 1) continue;
    found = true;
    EXPECT_EQ(r.holes, 1u);
    // The ring around the centre: the centre itself lies in its hole.
    EXPECT_FALSE(bg::within(BPoint(5000, 4000), r.shape));
    EXPECT_TRUE(bg::within(BPoint(5000 + 2000, 4000), r.shape));
    EXPECT_NEAR(bg::area(r.shape), bg::area(Coverage(big)) - bg::area(Coverage(small)), 1e-3);
  }
  EXPECT_TRUE(found);
}

// The host's split on its own: a U-shaped coverage whose mouth a second
// one closes, so that the pocket is reached only across their edges; every
// face's covering set is what Boost.Geometry finds at a point inside it,
// and the faces tile the boundary.
TEST_F(ZonesTest, TheHostsSplitFindsEveryFacesCoveringSet) {
  auto poly = [](std::vector<std::pair<double, double>> pts) {
    YDPolygon2D p;
    for (auto [x, y] : pts) p.AddVertex(x, y);
    p.SetClosed(true);
    return p;
  };
  const YDPolygon2D boundary = poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  const std::vector<YDPolygon2D> covers{
      poly({{10, 10}, {90, 10}, {90, 90}, {70, 90}, {70, 30}, {30, 30}, {30, 90}, {10, 90}}),  // a U
      poly({{20, 60}, {80, 60}, {80, 95}, {20, 95}}),                                            // over its mouth
      poly({{-20, -20}, {40, -20}, {40, 20}, {-20, 20}})};                                       // over a corner
  AsModule([&] {
    KDObjectHandle b = YDPolygon2DObj(boundary).GetHandle();
    std::vector<KDObjectHandle> handles;
    for (const YDPolygon2D& c : covers) handles.push_back(YDPolygon2DObj(c).GetHandle());
    Yardlow::CoverageRegions regions;
    ASSERT_TRUE(gSDK->ComputeCoverageRegions(b, handles, regions, nullptr, nullptr));
    double total = 0;
    bool pocket = false;
    for (const auto& r : regions) {
      YDPolygon2D outline;
      YDPolygon2DObj(r.region).GetPolygon(outline);
      std::vector<YDPolygon2D> holes;
      YDPolygon2DObj(r.region).GetHolePolygons(holes);
      const BPolygon shape = ToBoost(outline, holes);
      total += bg::area(shape);
      BPoint inside;
      bg::point_on_surface(shape, inside);
      std::vector<int64_t> expected;
      for (size_t i = 0; i < covers.size(); ++i)
        if (bg::within(inside, ToBoost(covers[i]))) expected.push_back(int64_t(i) + 1);
      if (expected.empty()) expected.push_back(0);
      EXPECT_EQ(r.coverages, expected) << bg::wkt(inside);
      if (bg::within(BPoint(50, 45), shape)) {
        pocket = true;
        EXPECT_EQ(r.coverages, std::vector<int64_t>{0});  // inside the U, below the lid: nothing
      }
      gSDK->DeleteObject(r.region, false);
    }
    EXPECT_TRUE(pocket);
    EXPECT_NEAR(total, 100.0 * 100.0, 1e-9);
    gSDK->DeleteObject(b, false);
    for (KDObjectHandle h : handles) gSDK->DeleteObject(h, false);
  });
}

// A cancelled split draws no regions and leaves none of the host's objects
// behind; the progress display opens only once the split has taken a while,
// is offered a cancel and closed.
TEST_F(ZonesTest, ACancelledSplitDrawsNoRegionsAndLeavesNothing) {
  Outlet(3000, 4000, 2.5, 10);
  Outlet(6000, 4000, 2.5, 12);
  KDObjectHandle zone = Zone(kSquare);
  const size_t before = AsModule([&] { return host->Doc().Size(); });
  ydhost::Progress(*host).cancelled = true;
  // A slow split: the dialog opens past its delay and the user cancels.
  ydhost::SetClockStepPerReading(*host, 1500);
  Set(zone, "Show Coverage Analysis", "True");
  ydhost::SetClockStepPerReading(*host, 0);
  ydhost::Progress(*host).cancelled = false;
  EXPECT_TRUE(Regions(zone).empty());
  EXPECT_EQ(AsModule([&] { return host->Doc().Size(); }), before);
  ASSERT_EQ(ydhost::Progress(*host).dialogs.size(), 1u);
  EXPECT_TRUE(ydhost::Progress(*host).dialogs.back()->canCancel);
  // The bar is brought up to the steps the split took before the display
  // closes.
  EXPECT_GT(ydhost::Progress(*host).dialogs.back()->position, 0);
  EXPECT_TRUE(ydhost::Progress(*host).dialogs.back()->ended);
  // A quick split, even one the user would cancel, shows no dialog at all.
  ydhost::Progress(*host).cancelled = true;
  Set(zone, "Note", "again");
  ydhost::Progress(*host).cancelled = false;
  EXPECT_EQ(ydhost::Progress(*host).dialogs.size(), 1u);
  EXPECT_EQ(Regions(zone).size(), 4u);  // outside, each spray alone, both
}

// Undoing the regeneration that drew the regions takes them back; undoing
// the zone's placement takes the zone and its outlets' identifier.
TEST_F(ZonesTest, RegionsAndAssignmentsAreUndone) {
  KDObjectHandle a = Outlet(3000, 4000, 2.5, 10);
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone);
  EXPECT_EQ(Text(a, "Zone ID"), "1");
  AsModule([&] {
    JD_BeginUndoEvent(gHostCallBack, 21);
    gSDK->RecordObjectBeforeChange(zone);
    YDParametricObj(zone).SetParamBool("Show Coverage Analysis", true);
    gSDK->ResetObject(zone);
    JD_EndUndoEvent(gHostCallBack);
  });
  EXPECT_EQ(Regions(zone).size(), 2u);
  AsModule([&] { return host->Doc().Undo(); });
  EXPECT_TRUE(Regions(zone).empty());
  AsModule([&] { return host->Doc().Undo(); });
  EXPECT_FALSE(host->Doc().IsValid(zone));
  EXPECT_EQ(Text(a, "Zone ID"), "");
}

// The record format is made once: a second zone's regions use the same one,
// and a format of that name already in the document is used unchanged.
TEST_F(ZonesTest, AnExistingCoverageFormatIsUsedUnchanged) {
  AsModule([] {
    YDFC::YDObjects::YDRecordFormatObj format(TXString(kFormat), 1);
    format.AddFieldInteger(TXString("Overlap Count"), 0);
    format.AddFieldText(TXString("Mine"), TXString("kept"));
  });
  KDObjectHandle zone = Zone(kSquare);
  Set(zone, "Show Coverage Analysis", "True");
  ASSERT_EQ(Regions(zone).size(), 1u);
  AsModule([] {
    KDObjectHandle f = JD_GetNamedObject(gHostCallBack, TXString(kFormat));
    YDFC::YDObjects::YDRecordFormatObj format(f, 1);
    EXPECT_EQ(format.GetFieldCount(), 2);
    EXPECT_EQ(format.GetFieldTextValue(TXString("Mine")), TXString("kept"));
  });
}

// The zone's totals: flows of its outlets against the POC's safe flow; a
// listed outlet of another zone overlapping it is not counted.
TEST_F(ZonesTest, DesignInformationAddsUpTheZonesOutlets) {
  KDObjectHandle a = Outlet(2000, 2000, 1, 100);
  KDObjectHandle b = Outlet(7000, 2000, 1, 50);
  KDObjectHandle other = Outlet(9500, 4000, 2, 40);
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone && a && b && other);
  Set(other, "Zone ID", "9");
  Set(zone, "Note", "x");
  EXPECT_EQ(Long(zone, "Outlets Assigned"), 2);
  EXPECT_NEAR(Real(zone, "Total Flow"), 150, 1e-12);
  // No POC at all: maximum 0, utilisation 0, difference −total.
  EXPECT_EQ(Real(zone, "POC Max Flow"), 0);
  EXPECT_EQ(Long(zone, "POC Flow Utilization"), 0);
  EXPECT_NEAR(Real(zone, "POC Flow Diff"), -150, 1e-12);
  KDObjectHandle poc = PlaceWithTool(u"IrrigationPOCTool", 20000);
  ASSERT_TRUE(poc);
  AsModule([&] {
    YDParametricObj p(poc);
    p.SetParamString("POC Name", TXString("Main"));
    p.SetParamReal("Max Safe Flow", 100);
  });
  // A name that matches no POC takes the first POC's flow.
  Set(zone, "POC Name", "Elsewhere");
  EXPECT_EQ(Real(zone, "POC Max Flow"), 100);
  EXPECT_EQ(Long(zone, "POC Flow Utilization"), 150);
  EXPECT_NEAR(Real(zone, "POC Flow Diff"), -50, 1e-12);
}

// Assignment: by type, inside or on any zone of the identifier; outlets of
// the identifier outside or of another type lose it; a preview writes
// nothing.
TEST_F(ZonesTest, OutletsAreAssignedByTypeAndPlace) {
  KDObjectHandle inside = Outlet(2000, 2000, 1, 1, "Spray");
  KDObjectHandle rotor = Outlet(3000, 3000, 1, 1, "Rotor");
  KDObjectHandle edge = Outlet(10000, 5000, 1, 1, "Spray");
  KDObjectHandle outside = Outlet(20000, 5000, 1, 1, "Spray");
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone && inside && rotor && edge && outside);
  EXPECT_EQ(Text(inside, "Zone ID"), "1");
  EXPECT_EQ(Text(edge, "Zone ID"), "1");  // on the boundary
  EXPECT_EQ(Text(rotor, "Zone ID"), "");
  EXPECT_EQ(Text(outside, "Zone ID"), "");
  // A second zone of identifier "1" far away takes the outside spray too.
  KDObjectHandle second = Zone({{18000, 0, 0}, {22000, 0, 0}, {22000, 8000, 0}, {18000, 8000, 0}});
  ASSERT_TRUE(second);
  EXPECT_EQ(Text(second, "Zone ID"), "2");
  Set(second, "Zone ID", "1");
  std::vector<KDObjectHandle> previewed;
  AsModule([&] {
    AssignOutletsToZone(TXString("1"), TXString("Rotor;"), [&](KDObjectHandle h) { previewed.push_back(h); });
  });
  EXPECT_EQ(previewed, std::vector<KDObjectHandle>{rotor});
  EXPECT_EQ(Text(inside, "Zone ID"), "1");  // the preview changed nothing
  AsModule([&] { AssignOutletsToZone(TXString("1"), TXString("Spray;Rotor;")); });
  for (KDObjectHandle h : {inside, rotor, edge, outside}) EXPECT_EQ(Text(h, "Zone ID"), "1");
  // Rotors only: the sprays lose the identifier.
  AsModule([&] { AssignOutletsToZone(TXString("1"), TXString("Rotor")); });
  EXPECT_EQ(Text(inside, "Zone ID"), "");
  EXPECT_EQ(Text(rotor, "Zone ID"), "1");
  // Identifiers are compared without regard to case: zone "b" is zone "B",
  // and an outlet of "b" outside it loses the identifier.
  Set(second, "Zone ID", "b");
  Set(inside, "Zone ID", "b");
  AsModule([&] { AssignOutletsToZone(TXString("B"), TXString("Spray;")); });
  EXPECT_EQ(Text(outside, "Zone ID"), "B");
  EXPECT_EQ(Text(inside, "Zone ID"), "");
}

// The pane: the maximum-flow warning only when the total exceeds the
// maximum, the difference and the utilisation marked past their limits;
// switching the coverage analysis on in the pane draws the regions.
TEST_F(ZonesTest, ThePaneWarnsOfTooMuchFlowAndDrawsTheAnalysis) {
  KDObjectHandle a = Outlet(3000, 4000, 2.5, 12);
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone && a);
  KDObjectHandle poc = PlaceWithTool(u"IrrigationPOCTool", 20000);
  AsModule([&] { YDParametricObj(poc).SetParamReal("Max Safe Flow", 10); });
  Set(zone, "Note", "x");
  auto pane = [&] {
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(zone), &error)) << error;
    void* out = nullptr;
    EXPECT_EQ(host->Query(IID_IExtendedProps, &out), 0);
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(zone, codeRef);
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  };
  // Rows by their place: the warning is row 11, the difference 12, the
  // utilisation 13, the coverage switch 18.
  ydhost::WidgetList* rows = pane();
  ASSERT_TRUE(rows);
  // The warning is a message row marked as a warning; the outlet count a
  // read-only row of its own label.
  ASSERT_TRUE(rows->Find(11) && rows->Find(8));
  EXPECT_EQ(rows->Find(11)->kind, 13u);
  EXPECT_TRUE(rows->GetWidget(11)->flag4);
  EXPECT_EQ(rows->Find(8)->kind, 14u);
  EXPECT_EQ(rows->Find(8)->text, u"Outlets Assigned");
  EXPECT_TRUE(rows->GetWidget(11)->flag1);  // 12 > 10
  EXPECT_TRUE(rows->GetWidget(12)->flag4);  // -2
  EXPECT_TRUE(rows->GetWidget(13)->flag4);  // 120 %
  AsModule([&] { YDParametricObj(poc).SetParamReal("Max Safe Flow", 12); });
  Set(zone, "Note", "y");
  rows = pane();
  EXPECT_FALSE(rows->GetWidget(11)->flag1);  // 12 = 12
  EXPECT_FALSE(rows->GetWidget(12)->flag4);
  EXPECT_FALSE(rows->GetWidget(13)->flag4);  // 100 % is not marked
  std::string error;
  // The host's own row writes the switch; the pane's change regenerates.
  AsModule([&] { YDParametricObj(zone).SetParamBool("Show Coverage Analysis", true); });
  EXPECT_TRUE(Regions(zone).empty());
  // The pane's change regenerates the zone itself.
  const size_t resets = host->Log().Count("ISDK::ResetObject");
  const int32_t taken = ydhost::EditShapePane(*host, ydhost::Document::IdOf(zone), 18, u"1", &error);
  EXPECT_EQ(taken, 2) << error;
  EXPECT_EQ(Regions(zone).size(), 2u) << error;
  EXPECT_EQ(host->Log().Count("ISDK::ResetObject"), resets + 1);
}

TEST_F(ZonesTest, NextZoneIdentifiersInDigitsAndLetters) {
  using Irrigation::Extensions::NextZoneID;
  auto next = [&](int style) { return AsModule([&] { return NextZoneID(style).GetStdString(); }); };
  EXPECT_EQ(next(0), "1");
  EXPECT_EQ(next(1), "A");
  KDObjectHandle z1 = Zone(kSquare);
  KDObjectHandle z2 = Zone({{0, 20000, 0}, {1000, 20000, 0}, {1000, 21000, 0}});
  KDObjectHandle z3 = Zone({{0, 30000, 0}, {1000, 30000, 0}, {1000, 31000, 0}});
  ASSERT_TRUE(z1 && z2 && z3);
  EXPECT_EQ(Text(z3, "Zone ID"), "3");
  Set(z1, "Zone ID", "1");
  Set(z2, "Zone ID", "7");
  Set(z3, "Zone ID", "x");
  EXPECT_EQ(next(0), "8");
  Set(z1, "Zone ID", "A");
  Set(z2, "Zone ID", " C ");
  EXPECT_EQ(next(1), "D");
  Set(z2, "Zone ID", "Z");
  EXPECT_EQ(next(1), "AA");
  Set(z2, "Zone ID", "AZ");
  EXPECT_EQ(next(1), "BA");
  EXPECT_EQ(next(5), "");
  const std::vector<std::pair<int, const char*>> letters{{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {701, "ZZ"},
                                                          {702, "AAA"}};
  for (auto [n, text] : letters) {
    EXPECT_EQ(Irrigation::Extensions::ZoneLetters(n).GetStdString(), text);
    EXPECT_EQ(Irrigation::Extensions::ZoneLettersValue(TXString(text)), n + 1);
  }
  EXPECT_EQ(Irrigation::Extensions::ZoneLettersValue(TXString("a")), 0);
}

TEST_F(ZonesTest, OutletTypeListsSplitAtSemicolons) {
  using Irrigation::Extensions::SplitOutletTypes;
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
      {"", {}}, {"Spray;", {"Spray"}}, {"Spray;Drip Line;", {"Spray", "Drip Line"}}, {"Rotor", {"Rotor"}},
      {"Rotor;Emitter", {"Rotor", "Emitter"}}};
  for (const auto& [text, expected] : cases) {
    std::vector<std::string> got;
    for (const TXString& t : SplitOutletTypes(TXString(text))) got.push_back(t.GetStdString());
    EXPECT_EQ(got, expected) << text;
  }
}

// The tool's pull-down entry of a list: one of the four types, compared
// whole and ignoring case, or the entry of several.
TEST_F(ZonesTest, TheToolsPullDownEntryOfAList) {
  using Irrigation::Extensions::CExtZoneDesignTool_EventSink;
  const std::vector<std::pair<const char*, int16_t>> cases{{"Spray", 0},  {"rotor", 1},   {"EMITTER", 2},
                                                           {"drip line", 3}, {"Spray;", 4}, {"Spray;Rotor;", 4},
                                                           {"Spra", 4},   {"", 4}};
  for (const auto& [text, entry] : cases) EXPECT_EQ(CExtZoneDesignTool_EventSink::EntryOf(TXString(text)), entry) << text;
}

// The tool's sink holds a reference to the units service from its
// construction and gives it back when it goes.
TEST_F(ZonesTest, TheToolsSinkHoldsTheUnitsService) {
  Irrigation::Data::CIrrigationUnitsImpl& u = Units();
  const int32_t before = u.GetRefCount();
  AsModule([&] {
    auto* sink = new Irrigation::Extensions::CExtZoneDesignTool_EventSink(nullptr);
    EXPECT_EQ(u.GetRefCount(), before + 1);
    delete sink;
  });
  EXPECT_EQ(u.GetRefCount(), before);
}

// Rotors chosen: the completion asks the polygon tool to complete once the
// defaults hold the types and the next identifier, so the one zone it makes
// is "Rotor" with identifier "1" and takes only the rotor inside; the zone,
// its identifier and the assignment are one undo step.
TEST_F(ZonesTest, TheToolsCompletionMakesOneZoneFromItsDefaults) {
  KDObjectHandle rotor = Outlet(3000, 3000, 1, 1, "Rotor");
  KDObjectHandle spray = Outlet(2000, 2000, 1, 1, "Spray");
  ASSERT_TRUE(rotor && spray);
  ydhost::Document& doc = host->Doc();
  const size_t onLayer = doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members).size();
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationDesignZoneTool"));
  t.Mode(1, 2);  // "Rotor"
  for (const WorldPt3& p : kSquare) t.Click(p);
  t.Click(kSquare.front());
  const size_t depth = doc.UndoDepth();
  t.builtInCalls.clear();
  KDObjectHandle made = nullptr;
  t.Complete(&made);
  const std::vector<int32_t> handed = t.builtInCalls;
  t.End();
  ASSERT_TRUE(made);
  EXPECT_EQ(handed, std::vector<int32_t>{-104});
  EXPECT_EQ(doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members).size(), onLayer + 1);
  EXPECT_EQ(Text(made, "Outlet Types"), "Rotor");
  EXPECT_EQ(Text(made, "Zone ID"), "1");
  EXPECT_EQ(Long(made, "Outlets Assigned"), 1);
  EXPECT_EQ(Text(rotor, "Zone ID"), "1");
  EXPECT_EQ(Text(spray, "Zone ID"), "");
  EXPECT_EQ(AsModule([] { return gSDK->GetFirstSelectedObject(); }), made);
  EXPECT_EQ(doc.UndoDepth(), depth + 1);
  AsModule([&] { return doc.Undo(); });
  EXPECT_FALSE(doc.IsValid(made));
  EXPECT_EQ(Text(rotor, "Zone ID"), "");
  EXPECT_EQ(doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members).size(), onLayer);
}

// --- hydrozones ---

class HydrozoneTest : public ZonesTest {
 protected:
  // An object of another module's kind with a rectangular path.
  KDObjectHandle Site(const char* name, double x0, double y0, double x1, double y1) {
    Irrigation::Data::SParamDef none[] = {{"", nullptr, nullptr, "", "", 0, 0}};
    KDObjectHandle o = MakeObject(name, none);
    AsModule([&] {
      YDPolygon2D p;
      p.AddVertex(x0, y0);
      p.AddVertex(x1, y0);
      p.AddVertex(x1, y1);
      p.AddVertex(x0, y1);
      p.SetClosed(true);
      YDPolygon2DObj path(p);
      JD_SetCustomObjectPath(gHostCallBack, o, path.GetHandle());
    });
    return o;
  }
  KDObjectHandle Hydrozone(double x0, double y0, double x1, double y1) {
    auto& t = ydhost::Extensions::Of(*host).Tool();
    EXPECT_TRUE(t.Begin(u"IrrigationHydroZoneTool"));
    for (WorldPt3 p : std::vector<WorldPt3>{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}})
      t.Click(p);
    KDObjectHandle made = nullptr;
    t.Complete(&made);
    t.End();
    EXPECT_TRUE(made);
    return made;
  }
  fs::path UserFile(const char* name) { return ydhost::StandardFolder(*host, 198, true, u"") / name; }
};

// Areas are the host's: a landscape area of 20 m x 10 m with one corner
// rounded by an arc of 4 m lacks 16 m² x (1 - pi/4) of its box.
TEST_F(HydrozoneTest, CurvedOutlinesAreMeasuredAlongTheirCurves) {
  KDObjectHandle site = Site("Landscape Area", 0, 0, 20000, 10000);
  AsModule([&] {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, site);
    YDPolygon2D p;
    YDPolygon2DObj(path).GetPolygon(p);
    p.SetVertexType(2, YDFC::Math::kVertexArc);
    p.SetArcRadius(2, 4000);
    YDPolygon2DObj rounded(p);
    JD_SetCustomObjectPath(gHostCallBack, site, rounded.GetHandle());
  });
  KDObjectHandle zone = Hydrozone(1000, 1000, 11000, 6000);
  ASSERT_TRUE(zone);
  EXPECT_NEAR(Real(zone, "Area"), 50e6, 1e-3);
  const double expected = 200e6 - 16e6 * (1 - M_PI / 4);
  EXPECT_NEAR(Real(zone, "Site Area"), expected, expected * 1e-3);
}

// A site drawn without its closing edge still covers the ground inside it:
// its open outline is measured as if closed, not as no area at all.
TEST_F(HydrozoneTest, AnOpenSiteOutlineIsMeasuredAsClosed) {
  KDObjectHandle site = Site("Landscape Area", 0, 0, 20000, 10000);
  AsModule([&] {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, site);
    YDPolygon2D p;
    YDPolygon2DObj(path).GetPolygon(p);
    p.SetClosed(false);
    YDPolygon2DObj open(p);
    JD_SetCustomObjectPath(gHostCallBack, site, open.GetHandle());
  });
  KDObjectHandle zone = Hydrozone(1000, 1000, 11000, 6000);
  ASSERT_TRUE(zone);
  EXPECT_NEAR(Real(zone, "Site Area"), 200e6, 1e-3);
  EXPECT_NEAR(Real(zone, "Percent of Site Area"), 25, 1e-9);
}

// 50 m² inside a landscape area of 200 m²: 25 %; a hardscape of 20 m² inside
// it is subtracted once per landscape area it touches.
TEST_F(HydrozoneTest, SiteAreaFromLandscapeAreasLessHardscapes) {
  Site("Landscape Area", 0, 0, 20000, 10000);
  KDObjectHandle zone = Hydrozone(1000, 1000, 11000, 6000);
  ASSERT_TRUE(zone);
  EXPECT_NEAR(Real(zone, "Area"), 50e6, 1e-3);
  EXPECT_NEAR(Real(zone, "Site Area"), 200e6, 1e-3);
  EXPECT_NEAR(Real(zone, "Percent of Site Area"), 25, 1e-9);
  Site("Hardscape", 15000, 5000, 19000, 10000);
  Set(zone, "SubtractHardscapes", "True");
  EXPECT_NEAR(Real(zone, "Site Area"), 180e6, 1e-3);
  EXPECT_NEAR(Real(zone, "Percent of Site Area"), 50.0 * 100 / 180, 1e-9);
  // A second landscape area touching the hardscape: it counts twice.
  Site("Landscape Area", 19000, 0, 29000, 10000);
  Set(zone, "Note", "again");
  EXPECT_NEAR(Real(zone, "Site Area"), 300e6 - 40e6, 1e-3);
  // A custom area is taken as typed, with nothing subtracted.
  Set(zone, "Calculate Site Area By", "3");
  Set(zone, "Custom Site Area", "0");
  EXPECT_EQ(Real(zone, "Site Area"), 0);
  EXPECT_EQ(Real(zone, "Percent of Site Area"), 0);
  // By water use the zone goes into the class named after it.
  EXPECT_EQ(AsModule([&] { return YDFC::YDObjects::YDClass(YDObject(zone).GetObjectClass()).GetClassName().GetStdString(); }), "Irrigation-Hydrozone-" + Text(zone, "Water Use"));
}

// The nearer of two property lines gives the site area.
TEST_F(HydrozoneTest, TheNearestPropertyLineGivesTheSiteArea) {
  Site("Property Line", 0, 0, 10000, 10000);
  Site("Property Line", 30000, 0, 50000, 10000);
  KDObjectHandle zone = Hydrozone(32000, 1000, 36000, 5000);
  Set(zone, "Calculate Site Area By", "1");
  EXPECT_NEAR(Real(zone, "Site Area"), 200e6, 1e-3);
}

// The water uses come from the shipped file, their values change and are
// written to the user's file and read back; the methods are built in until
// a file lists others, which end at the first empty name.
TEST_F(HydrozoneTest, ListsRoundTripThroughTheirFiles) {
  using namespace Irrigation::Extensions;
  AsModule([&] {
    ASSERT_EQ(GetHydrozoneWaterUses().size(), 4u);
    EXPECT_EQ(GetWaterUse(3).name, TXString("High"));
    EXPECT_EQ(GetWaterUse(-1).name, TXString(""));
    EXPECT_EQ(GetWaterUse(4).value, 0);
    SetWaterUseValue(1, 0.35);
    SaveHydrozoneWaterUses();
    ResetHydrozoneLists();
    EXPECT_NEAR(GetWaterUse(1).value, 0.35, 1e-9);
    EXPECT_EQ(GetWaterUse(1).name, TXString("Low"));
    EXPECT_EQ(FindWaterUse(TXString("moderate")), 2);
    ASSERT_FALSE(GetHydrozoneMethods().empty());
    EXPECT_EQ(GetHydrozoneMethods().front(), TXString("Unspecified"));
    GetHydrozoneMethods() = {TXString("Drip"), TXString("Flood")};
    SaveHydrozoneMethods();
    ResetHydrozoneLists();
    EXPECT_EQ(GetHydrozoneMethods(), (std::vector<TXString>{TXString("Drip"), TXString("Flood")}));
  });
  EXPECT_TRUE(fs::exists(UserFile("HydrozoneWaterUses.xml")));
  {
    std::ofstream f(UserFile("HydroZoneMethods.xml"));
    f << "<HydroZoneMethods><Method name=\"A\"/><Method name=\"\"/><Method name=\"C\"/></HydroZoneMethods>";
  }
  AsModule([&] {
    ResetHydrozoneLists();
    EXPECT_EQ(GetHydrozoneMethods(), std::vector<TXString>{TXString("A")});
  });
}

// The lists are read to the first empty name, however long.
TEST_F(HydrozoneTest, ListFilesAreReadToTheFirstEmptyName) {
  fs::create_directories(UserFile("HydroZoneMethods.xml").parent_path());
  {
    std::ofstream methods(UserFile("HydroZoneMethods.xml"));
    std::ofstream uses(UserFile("HydrozoneWaterUses.xml"));
    methods << "<HydroZoneMethods>";
    uses << "<WaterUses>";
    for (int i = 0; i < 1001; ++i) {
      methods << "<Method name=\"M" << i << "\"/>";
      uses << "<WaterUse name=\"U" << i << "\">" << i << "</WaterUse>";
    }
    methods << "</HydroZoneMethods>";
    uses << "</WaterUses>";
  }
  AsModule([] {
    Irrigation::Extensions::ResetHydrozoneLists();
    EXPECT_EQ(Irrigation::Extensions::GetHydrozoneMethods().size(), 1001u);
    EXPECT_EQ(Irrigation::Extensions::GetHydrozoneMethods().back(), TXString("M1000"));
    EXPECT_EQ(Irrigation::Extensions::GetHydrozoneWaterUses().size(), 1001u);
    EXPECT_NEAR(Irrigation::Extensions::GetWaterUse(1000).value, 1000, 1e-9);
  });
}

namespace {
// The entries of a list file in their order: each element's "name" and the
// text it holds (empty for the methods' empty elements).
std::vector<std::pair<std::string, std::string>> ListFileEntries(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  const std::string all = text.str();
  static const std::regex entry(R"re(<(?:Method|WaterUse) name="([^"]*)"\s*(?:/>|>([^<]*)<))re");
  std::vector<std::pair<std::string, std::string>> out;
  for (auto it = std::sregex_iterator(all.begin(), all.end(), entry); it != std::sregex_iterator(); ++it)
    out.emplace_back((*it)[1].str(), (*it)[2].str());
  return out;
}
}  // namespace

// A long list file: every entry is read, takes the user's edits and is
// written back when the list is saved.
TEST_F(HydrozoneTest, ASavedLongListKeepsItsEditsAndEveryEntry) {
  const fs::path methods = UserFile("HydroZoneMethods.xml");
  const fs::path uses = UserFile("HydrozoneWaterUses.xml");
  fs::create_directories(methods.parent_path());
  {
    std::ofstream m(methods);
    std::ofstream u(uses);
    m << "<HydroZoneMethods>";
    u << "<WaterUses>";
    for (int i = 0; i < 1003; ++i) {
      m << "<Method name=\"M" << i << "\"/>";
      u << "<WaterUse name=\"U" << i << "\">" << (i < 1000 ? "0.5" : "7.25") << "</WaterUse>";
    }
    m << "</HydroZoneMethods>";
    u << "</WaterUses>";
  }
  AsModule([] {
    using namespace Irrigation::Extensions;
    ResetHydrozoneLists();
    std::vector<TXString>& list = GetHydrozoneMethods();
    ASSERT_EQ(list.size(), 1003u);
    list.front() = TXString("Drip");
    list.erase(list.begin() + 1);
    SaveHydrozoneMethods();
    ASSERT_EQ(GetHydrozoneWaterUses().size(), 1003u);
    SetWaterUseValue(0, 0.75);
    SaveHydrozoneWaterUses();
    ResetHydrozoneLists();
    EXPECT_EQ(GetHydrozoneMethods().front(), TXString("Drip"));
    EXPECT_EQ(GetHydrozoneMethods()[1], TXString("M2"));
    EXPECT_NEAR(GetWaterUse(0).value, 0.75, 1e-9);
    EXPECT_NEAR(GetWaterUse(1002).value, 7.25, 1e-9);
  });
  const auto m = ListFileEntries(methods);
  ASSERT_EQ(m.size(), 1002u);
  EXPECT_EQ(m[0].first, "Drip");
  EXPECT_EQ(m[998].first, "M999");
  EXPECT_EQ(m[999].first, "M1000");
  EXPECT_EQ(m[1001].first, "M1002");
  const auto u = ListFileEntries(uses);
  ASSERT_EQ(u.size(), 1003u);
  EXPECT_EQ(u[999].first, "U999");
  for (int i = 1000; i < 1003; ++i) {
    EXPECT_EQ(u[i].first, "U" + std::to_string(i));
  }
}

// The lists are found where the host finds its settings: a workgroup's copy
// serves when the user has none.
TEST_F(HydrozoneTest, AWorkgroupsListsAreRead) {
  const fs::path workgroup = ydhost::Roots(*host).sandbox / "Workgroup";
  ydhost::SetWorkgroupRoot(*host, workgroup);
  const fs::path folder = workgroup / ydhost::StandardFolderName(198);
  fs::create_directories(folder);
  std::ofstream(folder / "HydroZoneMethods.xml") << "<HydroZoneMethods><Method name=\"Shared\"/></HydroZoneMethods>";
  std::ofstream(folder / "HydrozoneWaterUses.xml") << "<WaterUses><WaterUse name=\"Team\">0.4</WaterUse></WaterUses>";
  ASSERT_FALSE(fs::exists(UserFile("HydroZoneMethods.xml")));
  AsModule([] {
    using namespace Irrigation::Extensions;
    ResetHydrozoneLists();
    EXPECT_EQ(GetHydrozoneMethods(), std::vector<TXString>{TXString("Shared")});
    EXPECT_EQ(GetWaterUse(0).name, TXString("Team"));
    EXPECT_NEAR(GetWaterUse(0).value, 0.4, 1e-9);
  });
}

// A water-use file that cannot be read is not replaced by an empty list when
// the tool is put down; a value that is no number reads as atof reads it.
TEST_F(HydrozoneTest, AnUnreadableWaterUseFileIsNotOverwritten) {
  const fs::path file = UserFile("HydrozoneWaterUses.xml");
  fs::create_directories(file.parent_path());
  const std::string broken = "<WaterUses><WaterUse name=\"High\">0.9</WaterUse";
  { std::ofstream(file) << broken; }
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationHydroZoneTool"));
  t.End();
  std::stringstream kept;
  kept << std::ifstream(file).rdbuf();
  EXPECT_EQ(kept.str(), broken);
  { std::ofstream(file) << "<WaterUses><WaterUse name=\"Odd\">2.5mm</WaterUse></WaterUses>"; }
  AsModule([] {
    Irrigation::Extensions::ResetHydrozoneLists();
    EXPECT_NEAR(Irrigation::Extensions::GetWaterUse(0).value, 2.5, 1e-12);
  });
}

// The tool's water use reaches the new hydrozone with its value.
// The completion asks the polygon tool to complete once the defaults hold
// the chosen water use: the one hydrozone it makes has that use and value,
// and it is one undo step.
TEST_F(HydrozoneTest, TheToolsWaterUseGoesIntoTheNewZone) {
  ydhost::Document& doc = host->Doc();
  const size_t onLayer = doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members).size();
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationHydroZoneTool"));
  t.Mode(1, 2);  // the second water use, "Low"
  for (WorldPt3 p : std::vector<WorldPt3>{{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 0, 0}}) t.Click(p);
  const size_t depth = doc.UndoDepth();
  t.builtInCalls.clear();
  KDObjectHandle made = nullptr;
  t.Complete(&made);
  const std::vector<int32_t> handed = t.builtInCalls;
  t.End();
  ASSERT_TRUE(made);
  EXPECT_EQ(handed, std::vector<int32_t>{-104});
  EXPECT_EQ(doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members).size(), onLayer + 1);
  EXPECT_EQ(Text(made, "Water Use"), "Low");
  EXPECT_NEAR(Real(made, "Water Use Value"), 0.3, 1e-12);
  EXPECT_NEAR(Real(made, "Area"), 6e6, 1e-3);
  EXPECT_EQ(doc.UndoDepth(), depth + 1);
  AsModule([&] { return doc.Undo(); });
  EXPECT_FALSE(doc.IsValid(made));
  EXPECT_EQ(doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members).size(), onLayer);
}

// Set up in a document without hydrozones, the tool takes its water use
// from the defaults the type is defined with ("High"), in an undo event it
// reverts: the document holds no defaults afterwards, and the first zone
// defines them again.
TEST_F(HydrozoneTest, TheToolsFirstSetUpTakesTheWaterUseOfTheFreshDefaults) {
  const auto defaults = [&] {
    return AsModule([] { return JD_GetNamedObject(gHostCallBack, TXString("IrrigationHydroZone")); });
  };
  ASSERT_FALSE(defaults());
  ydhost::Document& doc = host->Doc();
  const size_t depth = doc.UndoDepth();
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationHydroZoneTool"));
  ASSERT_FALSE(t.modeBar.empty());
  // The pull-down selects the fourth entry, "High" (the host keeps its
  // value 1-based, after the label).
  ASSERT_EQ(t.modeBar[0].items.size(), 5u);
  EXPECT_EQ(t.modeBar[0].value, 4);
  EXPECT_EQ(ydhost::ToUtf8(t.modeBar[0].items[4]), "High");
  EXPECT_FALSE(defaults());
  EXPECT_EQ(doc.UndoDepth(), depth);
  for (WorldPt3 p : std::vector<WorldPt3>{{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 0, 0}}) t.Click(p);
  KDObjectHandle made = nullptr;
  t.Complete(&made);
  t.End();
  ASSERT_TRUE(made);
  EXPECT_EQ(Text(made, "Water Use"), "High");
  EXPECT_NEAR(Real(made, "Water Use Value"), 0.9, 1e-12);
}


// --- the outlet-type filter, the pane's reassignment and POC pop-up ---

class ZoneDialogsTest : public ZonesTest {
 protected:
  ydhost::UIModel& Model() { return ydhost::UIModel::Of(*host); }
  // The scripted user's steps for the dialog of that context; each look
  // runs on the open dialog where it stands among the steps.
  void Script(const std::string& context, const std::vector<std::variant<std::string, std::function<void(ydhost::UIDialog&)>>>& steps) {
    ydhost::UIDialogScript script;
    script.match = context;
    for (const auto& step : steps) {
      if (const auto* text = std::get_if<std::string>(&step)) {
        std::vector<ydhost::UIStep> parsed;
        std::string error;
        EXPECT_TRUE(ydhost::UIModel::ParseSteps(*text, parsed, &error)) << error;
        for (auto& s : parsed) script.steps.push_back(std::move(s));
      } else {
        ydhost::UIStep s;
        s.verb = "call";
        s.call = std::get<std::function<void(ydhost::UIDialog&)>>(step);
        script.steps.push_back(std::move(s));
      }
    }
    Model().QueueScript(std::move(script));
  }
  static ydhost::ObjectId Id(KDObjectHandle h) { return ydhost::Document::IdOf(h); }
  std::string Info(ydhost::UIDialog& d) {
    ydhost::UIControl* c = d.Find(6);
    return c ? ydhost::ToUtf8(c->text) : std::string("(none)");
  }
};

// With the zone's identifier the dialog opens on the zone's types, counts
// and highlights what the zone would take at every tick; Cancel assigns
// nothing and closing clears the highlighting.
TEST_F(ZoneDialogsTest, TheFilterPreviewsWhatTheZoneWouldTake) {
  KDObjectHandle spray = Outlet(2000, 2000, 1, 1, "Spray");
  KDObjectHandle rotor = Outlet(3000, 3000, 1, 1, "Rotor");
  KDObjectHandle emitter = Outlet(4000, 3000, 1, 1, "Emitter");
  KDObjectHandle far = Outlet(30000, 3000, 1, 1, "Rotor");
  KDObjectHandle zone = Zone(kSquare, 1);  // rotors
  ASSERT_TRUE(zone && spray && rotor && emitter && far);
  EXPECT_EQ(Text(rotor, "Zone ID"), "1");
  std::string opened, ticked, unticked;
  std::vector<ydhost::ObjectId> litOpen, litTicked, litUnticked;
  std::vector<std::string> names;
  bool withInfo = false;
  Script("SelectOutletTypes",
         {std::function<void(ydhost::UIDialog&)>([&](ydhost::UIDialog& d) {
            opened = Info(d);
            litOpen = Highlighted();
            withInfo = d.Find(6) != nullptr;
            ydhost::UIListBrowser* list = Model().List(d.id, 5);
            for (int32_t r = 0; list && list->ValidRow(r); ++r) names.push_back(ydhost::ToUtf8(list->Cell(r, 1)->text));
          }),
          std::string("lbclick 5 0 0"),
          std::function<void(ydhost::UIDialog&)>([&](ydhost::UIDialog& d) {
            ticked = Info(d);
            litTicked = Highlighted();
          }),
          std::string("lbclick 5 1 0; lbclick 5 1 1"),  // rotor off; a click in the name column changes nothing
          std::function<void(ydhost::UIDialog&)>([&](ydhost::UIDialog& d) {
            unticked = Info(d);
            litUnticked = Highlighted();
          }),
          std::string("cancel")});
  int32_t result = 0;
  AsModule([&] {
    Irrigation::UI::CDlgOutletTypeFilter dialog(TXString("1"), TXString("Rotor"));
    result = dialog.RunDialogLayout(TXString("SelectOutletTypes"));
    EXPECT_EQ(dialog.GetOutletTypes(), TXString("Spray;"));
    std::vector<bool> included;
    for (const auto& item : dialog.GetItems()) included.push_back(item.included);
    EXPECT_EQ(included, (std::vector<bool>{true, false, false, false}));
  });
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(withInfo);
  EXPECT_EQ(names, (std::vector<std::string>{"Spray", "Rotor", "Emitter", "Drip Line"}));
  EXPECT_EQ(opened, "1 outlets match");
  EXPECT_EQ(litOpen, std::vector<ydhost::ObjectId>{Id(rotor)});
  EXPECT_EQ(ticked, "2 outlets match");
  EXPECT_EQ(litTicked, (std::vector<ydhost::ObjectId>{Id(spray), Id(rotor)}));
  EXPECT_EQ(unticked, "1 outlets match");
  EXPECT_EQ(litUnticked, std::vector<ydhost::ObjectId>{Id(spray)});
  EXPECT_TRUE(Highlighted().empty());  // closed
  // Cancel: every outlet keeps its identifier.
  EXPECT_EQ(Text(rotor, "Zone ID"), "1");
  EXPECT_EQ(Text(spray, "Zone ID"), "");
  EXPECT_EQ(Text(far, "Zone ID"), "");
  // Without an identifier: no count, nothing highlighted.
  bool info = true;
  std::vector<ydhost::ObjectId> lit{1};
  Script("SelectOutletTypes", {std::string("lbclick 5 2 0"), std::function<void(ydhost::UIDialog&)>([&](ydhost::UIDialog& d) {
                                 info = d.Find(6) != nullptr;
                                 lit = Highlighted();
                               }),
                               std::string("ok")});
  AsModule([&] {
    Irrigation::UI::CDlgOutletTypeFilter dialog(TXString(), TXString("spray;drip line"));
    EXPECT_EQ(dialog.RunDialogLayout(TXString("SelectOutletTypes")), 1);
    EXPECT_EQ(dialog.GetOutletTypes(), TXString("Spray;Emitter;Drip Line;"));
  });
  EXPECT_FALSE(info);
  EXPECT_TRUE(lit.empty());
}

// Zones "1", "1" and "2" selected: the reassignment takes identifier "1",
// writes the ticked types into the shown zone and regenerates the two
// zones "1" only.
TEST_F(ZoneDialogsTest, ReassignTakesTheFirstSelectedIdentifier) {
  KDObjectHandle spray = Outlet(2000, 2000, 1, 1, "Spray");
  KDObjectHandle rotor = Outlet(3000, 3000, 1, 1, "Rotor");
  KDObjectHandle z1 = Zone(kSquare);
  KDObjectHandle z1b = Zone({{20000, 0, 0}, {24000, 0, 0}, {24000, 4000, 0}});
  KDObjectHandle z2 = Zone({{40000, 0, 0}, {44000, 0, 0}, {44000, 4000, 0}});
  ASSERT_TRUE(spray && rotor && z1 && z1b && z2);
  Set(z1b, "Zone ID", "1");
  AsModule([&] {
    for (KDObjectHandle h : {z1, z1b, z2}) gSDK->SetObjectSelected(h, true);
  });
  EXPECT_EQ(Text(spray, "Zone ID"), "1");
  EXPECT_EQ(Long(z1, "Outlets Assigned"), 1);
  std::string info;
  Script("SelectOutletTypes", {std::string("lbclick 5 1 0"),
                               std::function<void(ydhost::UIDialog&)>([&](ydhost::UIDialog& d) { info = Info(d); }),
                               std::string("ok")});
  std::string error;
  // Row 14 is the reassign button.
  EXPECT_GE(ydhost::EditShapePane(*host, ydhost::Document::IdOf(z1), 14, u"0", &error), 1) << error;
  EXPECT_EQ(info, "2 outlets match");
  EXPECT_EQ(Text(z1, "Outlet Types"), "Spray;Rotor;");
  EXPECT_EQ(Text(rotor, "Zone ID"), "1");
  EXPECT_EQ(Long(z1, "Outlets Assigned"), 2);  // regenerated
  EXPECT_EQ(Text(z2, "Outlet Types"), "Spray");
  // No zone selected: no identifier, no preview; the empty identifier is
  // assigned on OK.
  AsModule([&] { gSDK->DeselectAllObjects(); });
  bool withInfo = true;
  Script("SelectOutletTypes", {std::function<void(ydhost::UIDialog&)>([&](ydhost::UIDialog& d) { withInfo = d.Find(6) != nullptr; }),
                               std::string("ok")});
  EXPECT_GE(ydhost::EditShapePane(*host, ydhost::Document::IdOf(z1), 14, u"0", &error), 1) << error;
  EXPECT_FALSE(withInfo);
}

// The tool's last entry opens the filter: Spray and Emitter give
// "Spray;Emitter;" with entry 4, the several-types entry, in the rebuilt
// pull-down; Emitter alone selects entry 2; Cancel keeps the list. Every
// choice rebuilds the pull-down and has the host redraw the mode bar; only
// the filter's OK selects an entry, which the host reports back as the
// user's choice of it: a single type's entry then sets the list to that
// type (and rebuilds the pull-down once more), the several-types entry is
// let through by the guard.
TEST_F(ZoneDialogsTest, TheToolsSelectTypesEntryOpensTheFilter) {
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationDesignZoneTool"));
  auto pullDown = [&] { return t.modeBar.at(0); };
  auto selections = [&] { return host->Log().Count("ISDK::SetModeBarPullDownSelection"); };
  // The label, then the entries; the value is the entry selected.
  EXPECT_EQ(pullDown().items.size(), 7u);
  ASSERT_EQ(t.modeBar.size(), 3u);
  EXPECT_EQ(t.modeBar[1].items.size(), 6u);
  EXPECT_EQ(t.modeBar[2].items, (std::vector<std::u16string>{u"Yardlow/ModeViewBar/Options.png", u""}));
  size_t selected = selections();
  int32_t redrawn = t.refreshes;
  t.Mode(1, 1);  // "Spray"
  EXPECT_EQ(selections(), selected);
  EXPECT_EQ(t.refreshes, ++redrawn);
  EXPECT_EQ(pullDown().items.size(), 7u);
  Script("SelectOutletTypes", {std::string("lbclick 5 2 0; ok")});
  t.Mode(1, 6);  // "Select Types…"
  EXPECT_EQ(pullDown().value, 5);  // the several-types entry, 1-based
  ASSERT_EQ(pullDown().items.size(), 8u);
  EXPECT_EQ(ydhost::ToUtf8(pullDown().items[5]), "Multiple");
  EXPECT_EQ(selections(), ++selected);
  redrawn += 2;  // the reported choice, then the choice of the filter entry
  EXPECT_EQ(t.refreshes, redrawn);
  Script("SelectOutletTypes", {std::string("lbclick 5 0 0; ok")});
  t.Mode(1, 7);
  EXPECT_EQ(pullDown().value, 3);  // "Emitter"
  EXPECT_EQ(selections(), ++selected);
  redrawn += 2;
  EXPECT_EQ(t.refreshes, redrawn);
  // The reported "Emitter" entry made the list the single type: the
  // several-types entry is gone.
  EXPECT_EQ(pullDown().items.size(), 7u);
  Script("SelectOutletTypes", {std::string("lbclick 5 1 0; cancel")});
  t.Mode(1, 6);
  EXPECT_EQ(selections(), selected);
  EXPECT_EQ(t.refreshes, ++redrawn);
  EXPECT_EQ(pullDown().items.size(), 7u);
  const std::vector<WorldPt3> square = kSquare;
  for (const WorldPt3& p : square) t.Click(p);
  t.Click(square.front());
  KDObjectHandle made = nullptr;
  t.Complete(&made);
  t.End();
  ASSERT_TRUE(made);
  EXPECT_EQ(Text(made, "Outlet Types"), "Emitter");
}

// While a zone is drawn, the cursor's move highlights the outlets of the
// chosen types inside or on the polygon the tool message carries: the
// host's polygon of the clicks and the cursor, or whatever polygon the
// message hands over. A message without one highlights nothing, and the
// converted polygons leave no trace in the drawing.
TEST_F(ZoneDialogsTest, DrawingHighlightsTheOutletsInsideTheMessagesPolygon) {
  KDObjectHandle inside = Outlet(3000, 1000, 1, 1, "Spray");
  KDObjectHandle corner = Outlet(1000, 3000, 1, 1, "Spray");  // beyond the first triangle's diagonal
  KDObjectHandle onEdge = Outlet(5000, 2500, 1, 1, "Spray");
  KDObjectHandle rotor = Outlet(4000, 1000, 1, 1, "Rotor");
  KDObjectHandle far = Outlet(9000, 2000, 1, 1, "Spray");
  ASSERT_TRUE(inside && corner && onEdge && rotor && far);
  auto lit = [&] {
    const std::vector<ydhost::ObjectId> ids = Highlighted();
    return std::set<ydhost::ObjectId>(ids.begin(), ids.end());
  };
  auto polygons = [&] {
    size_t n = 0;
    ydhost::Document& doc = host->Doc();
    for (ydhost::ObjectId id = 0; id < doc.SlotCount(); ++id)
      if (const ydhost::Object* o = doc.Find(id); o && o->type == ydhost::kPolygonNode) ++n;
    return n;
  };
  auto& t = ydhost::Extensions::Of(*host).Tool();
  ASSERT_TRUE(t.Begin(u"IrrigationDesignZoneTool"));
  t.Mode(1, 1);  // sprays
  t.Click(WorldPt3{0, 0, 0});
  t.Click(WorldPt3{5000, 0, 0});
  const size_t before = polygons();
  const size_t walks = host->Log().Count("ISDK::ForEachObjectFn");
  std::ostringstream out;
  ydhost::Session session(*host, out, "", "");
  ASSERT_EQ(session.RunLine("tool-hover 5000 5000"), 0) << out.str();
  EXPECT_EQ(lit(), (std::set<ydhost::ObjectId>{Id(inside), Id(onEdge)}));
  EXPECT_EQ(host->Log().Count("ISDK::ForEachObjectFn"), walks + 1);  // one walk of the document
  // The cursor elsewhere: the other triangle, which leaves the edge point out.
  ASSERT_EQ(session.RunLine("tool-hover 0 5000"), 0) << out.str();
  EXPECT_EQ(lit(), (std::set<ydhost::ObjectId>{Id(inside), Id(corner)}));
  EXPECT_EQ(polygons(), before);
  // No polygon in the message: the earlier highlighting goes, none comes.
  Yardlow::Extension::ToolMessage bare(101);
  t.Send(bare);
  EXPECT_TRUE(lit().empty());
  // Another polygon handed over is the one that counts, not the clicks.
  KDObjectHandle other = AsModule([] {
    YDPolygon2D square;
    for (const YDPoint2D& p : {YDPoint2D(8000, 1000), YDPoint2D(10000, 1000), YDPoint2D(10000, 3000), YDPoint2D(8000, 3000)})
      square.AddVertex(p);
    square.SetClosed(true);
    return YDPolygon2DObj(square).GetHandle();
  });
  ASSERT_TRUE(other);
  Yardlow::Extension::ToolMessage withOther(101, reinterpret_cast<intptr_t>(other));
  t.Send(withOther);
  EXPECT_EQ(lit(), std::set<ydhost::ObjectId>{Id(far)});
  EXPECT_EQ(polygons(), before + 1);  // only the one handed over
  t.End();
}

// The POC pop-up lists the document's points of connection in order, twins
// and unnamed ones included; a zone naming none shows the first; without
// any it offers the one empty entry. The tool's defaults hide the
// information section and the buttons.
TEST_F(ZoneDialogsTest, ThePOCPopupListsTheDocumentsPOCs) {
  KDObjectHandle zone = Zone(kSquare);
  ASSERT_TRUE(zone);
  auto pane = [&](KDObjectHandle h) {
    std::string error;
    EXPECT_TRUE(ydhost::ShowShapePane(*host, ydhost::Document::IdOf(h), &error)) << error;
    void* out = nullptr;
    EXPECT_EQ(host->Query(IID_IExtendedProps, &out), 0);
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(h, codeRef);
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  };
  auto choices = [&](ydhost::WidgetList* rows) {
    std::vector<std::string> out;
    auto* popup = dynamic_cast<ydhost::WidgetPopupData*>(rows->Find(4)->data.get());
    if (popup)
      for (const auto& [key, text] : popup->choices) out.push_back(ydhost::ToUtf8(key) + "=" + ydhost::ToUtf8(text));
    return out;
  };
  EXPECT_EQ(choices(pane(zone)), std::vector<std::string>{"=<No POC>"});
  KDObjectHandle a = PlaceWithTool(u"IrrigationPOCTool", 20000);
  KDObjectHandle b = PlaceWithTool(u"IrrigationPOCTool", 30000);
  KDObjectHandle c = PlaceWithTool(u"IrrigationPOCTool", 40000);
  AsModule([&] {
    YDParametricObj(a).SetParamString("POC Name", TXString("Main"));
    YDParametricObj(b).SetParamString("POC Name", TXString("Main"));
    YDParametricObj(c).SetParamString("POC Name", TXString(""));
  });
  ydhost::WidgetList* rows = pane(zone);
  EXPECT_EQ(choices(rows), (std::vector<std::string>{"Main=Main", "Main=Main", "=<Unnamed POC>"}));
  Set(zone, "POC Name", "Elsewhere");
  auto* provider = static_cast<Yardlow::Extension::IProviderShapePane*>(
      ydhost::ObjectProvider(*host, ydhost::Document::IdOf(zone), Yardlow::Extension::IID_IProviderShapePane));
  AsModule([&] {
    TextPaneValue value;
    Yardlow::Extension::ShapePaneWidgetEvent event;
    event.query = true;
    event.object = zone;
    event.value = &value;
    event.widgetID = 4;
    EXPECT_TRUE(provider->OnWidgetEvent(event));
    EXPECT_EQ(value.text, TXString("Main"));
  });
  EXPECT_EQ(Text(zone, "POC Name"), "Elsewhere");  // only a pick changes it
  std::string error;
  EXPECT_GE(ydhost::EditShapePane(*host, ydhost::Document::IdOf(zone), 4, u"Main", &error), 1) << error;
  EXPECT_EQ(Text(zone, "POC Name"), "Main");
  EXPECT_TRUE(rows->Find(6)->record.flag1);   // "Info Display"
  EXPECT_TRUE(rows->Find(14)->record.flag1);  // "Reassign Button"
  KDObjectHandle defaults = AsModule([] { return JD_GetNamedObject(gHostCallBack, TXString("IrrigationDesignZone")); });
  ASSERT_TRUE(defaults);
  // The host shows the defaults of the tool in the same pane; their values
  // mark the difference and the utilisation as the zone's do.
  auto showDefaults = [&](double diff, int32_t use) {
    AsModule([&] {
      YDFC::Tools::CGenericParamProvider values(defaults, TXString("IrrigationDesignZone"));
      values.SetParamReal(TXString("POC Flow Diff"), diff);
      values.SetParamLong(TXString("POC Flow Utilization"), use);
      const uint8_t activation[6] = {};
      provider->Activate(defaults, activation);
      provider->UpdateWidgets(rows);
    });
  };
  showDefaults(2, 80);
  for (uint32_t row : {6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u})
    EXPECT_FALSE(rows->Find(row)->record.flag1) << row;
  EXPECT_FALSE(rows->GetWidget(12)->flag4);
  EXPECT_FALSE(rows->GetWidget(13)->flag4);
  showDefaults(-2, 120);
  EXPECT_TRUE(rows->GetWidget(12)->flag4);
  EXPECT_TRUE(rows->GetWidget(13)->flag4);
}

}  // namespace
