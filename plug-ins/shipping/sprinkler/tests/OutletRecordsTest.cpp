// The outlet and controller records: type, effective radii, coverage, the
// nozzle table and its hydraulics, the synthetic default table.
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "SprinklerFixture.h"
#include "data/CatalogRecords.h"
#include "data/DataController.h"
#include "data/DataOutlet.h"
#include "data/DataOutletSearchContext.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/CustomBars.h"
#include "ydhost/Extensions.h"

namespace {

using namespace Irrigation::Data;

class OutletRecordsTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    catalogues = true;
    Units();
    outlet = MakeObject("IrrigationOutlet", gOutletParamDefs);
  }
  KDObjectHandle outlet = nullptr;
};

// A nozzle table of a rotor: arc 90 at 200 and 300 kPa, arc 180 at 250.
const char* kRotorTable =
    R"({"data":[{"Arc":"90","Pressure":"300","Flow":"6","Radius":"4.1"},)"
    R"({"Arc":"180","Pressure":"250","Flow":"8","Radius":"4.6"},)"
    R"({"Arc":"90","Pressure":"200","Flow":"4","Radius":"3.7"}]})";

TEST_F(OutletRecordsTest, TypeArcsRadiiAndCoverage) {
  AsModule([&] {
    CDataOutlet setup(outlet);
    setup.SetText("Type", "rotor");
    CDataOutlet o(outlet);
    EXPECT_EQ(o.GetType(), CDataOutlet::kRotor);
    for (auto [arc, normal] : {std::pair{360.0, 360.0}, {720.0, 360.0}, {725.0, 5.0}, {370.0, 10.0}, {90.0, 90.0}}) {
      o.SetReal("Nozzle Arc", arc);
      EXPECT_DOUBLE_EQ(o.GetNormalizedArc(), normal) << arc;
    }
    o.SetReal("Nozzle Arc", 1e300);  // no endless walk over turns
    EXPECT_LE(o.GetNormalizedArc(), 720.0);
    o.SetReal("Nozzle Arc", std::numeric_limits<double>::infinity());  // no turn to lose: answered as it is
    EXPECT_TRUE(std::isinf(o.GetNormalizedArc()));
    o.SetReal("Radius", 2);
    o.SetLong("Radius Reduct", -25);
    EXPECT_DOUBLE_EQ(o.GetEffectiveRadius(true), 1500);
    o.SetLong("Radius Reduct", 25);
    EXPECT_DOUBLE_EQ(o.GetEffectiveRadius(true), 1500);
    o.SetBool("Show Coverage", true);
    o.SetText("Nozzle Arc Pattern", "strip side");
    o.SetReal("Radius2", 0);
    EXPECT_EQ(o.GetArcPatternKind(), 3);
    EXPECT_EQ(o.GetCoverageKind(), 1);
    o.SetReal("Radius2", 3);
    EXPECT_EQ(o.GetCoverageKind(), 2);
    o.SetText("Nozzle Arc Pattern", "Arc");
    o.SetReal("Nozzle Arc", 0);
    EXPECT_EQ(o.GetCoverageKind(), 0);
    o.SetReal("Nozzle Arc", 180);
    EXPECT_EQ(o.GetCoverageKind(), 3);
    o.SetBool("Show Coverage", false);
    EXPECT_EQ(o.GetCoverageKind(), 0);
    o.SetText("Nozzle Arc Pattern", "");
    o.UpgradeParameters();
    EXPECT_EQ(o.GetText("Nozzle Arc Pattern").GetStdString(), "Arc");
    EXPECT_EQ(o.GetLong("__Version"), 1);
    // Any number is stored; its text and catalogue are a spray outlet's.
    o.SetType(7);
    EXPECT_EQ(o.GetType(), 7);
    EXPECT_EQ(o.GetText("Type").GetStdString(), "Spray");
    EXPECT_FALSE(o.HasPerformance());
    EXPECT_EQ(o.GetSymbolDefinition(TXString()), nullptr);
  });
}

TEST_F(OutletRecordsTest, CoverageControlPointsOfArcsAndStrips) {
  AsModule([&] {
    CDataOutlet o(outlet);
    o.SetBool("Show Coverage", true);
    o.SetText("Nozzle Arc Pattern", "Arc");
    o.SetReal("Radius", 2);
    o.SetLong("Radius Reduct", 0);
    o.SetReal("Nozzle Arc", 90);
    auto points = o.GetCoverageControlPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].x, 2000, 1e-9);
    EXPECT_NEAR(points[0].y, 0, 1e-9);
    EXPECT_NEAR(points[1].x, 0, 1e-9);
    EXPECT_NEAR(points[1].y, 2000, 1e-9);
    EXPECT_NEAR(points[2].x, 2000 * std::sqrt(0.5), 1e-9);
    EXPECT_EQ(points[2].id, 3);
    EXPECT_EQ(o.GetControlPointIndex().at(2), 2);  // the map's second entry is rewritten
    struct Strip {
      const char* pattern;
      double x, y;
    } strips[] = {{"Strip Left", 1000, 3000}, {"Strip Right", -1000, 3000}, {"Strip Side", 500, 3000},
                  {"Strip Center", 500, 1500}, {"Strip End", 1000, 1500}};
    o.SetReal("Radius", 1);
    o.SetReal("Radius2", 3);
    for (const Strip& s : strips) {
      o.SetText("Nozzle Arc Pattern", s.pattern);
      points = o.GetCoverageControlPoints();
      ASSERT_EQ(points.size(), 2u);
      EXPECT_DOUBLE_EQ(points[0].x, s.x) << s.pattern;
      EXPECT_DOUBLE_EQ(points[1].y, s.y) << s.pattern;
      EXPECT_EQ(points[0].id, 4);
      EXPECT_EQ(points[1].id, 5);
    }
    o.SetReal("Nozzle Arc", 0);
    o.SetText("Nozzle Arc Pattern", "Arc");
    EXPECT_TRUE(o.GetCoverageControlPoints().empty());
  });
}

// A mirrored outlet with a left strip is regenerated unmirrored, turned
// half round from its x axis, as a right strip of the sizes it had: the
// reduced sizes it draws are not written back, so a mirroring never shrinks
// its coverage.
TEST_F(OutletRecordsTest, AMirroredLeftStripBecomesAnUnmirroredRightStripOfItsSizes) {
  KDObjectHandle placed = ydhost::Extensions::Of(*host).PlaceParametric(u"IrrigationOutlet", {1000, 2000, 0}, 0);
  ASSERT_TRUE(placed);
  AsModule([&] {
    CDataOutlet o(placed);
    o.SetText("Nozzle Arc Pattern", "Strip Left");
    o.SetReal("Nozzle Arc", 0);
    o.SetReal("Radius", 2);
    o.SetReal("Radius2", 5);
    o.SetLong("Radius Reduct", 25);
    YDFC::Math::YDTransformMatrix m;
    m.SetIdentity();
    m.ScaleWorld(1, -1, 1);
    m.RotateWorldZ(30);
    m.SetOffset(1000, 2000, 0);
    ASSERT_TRUE(m.IsSingularOrMirrored());
    YDFC::YDObjects::YDObject(placed).SetEntityMatrix(m);
    gSDK->ResetObject(placed);
  });
  AsModule([&] {
    YDFC::Math::YDTransformMatrix after;
    YDFC::YDObjects::YDObject(placed).GetEntityMatrix(after);
    EXPECT_FALSE(after.IsSingularOrMirrored());
    const auto u = after.GetUVector();
    EXPECT_NEAR(std::remainder(std::atan2(u.y, u.x) * 180 / M_PI - (30 - 180), 360), 0, 1e-9);
    EXPECT_NEAR(after.GetOffset().x, 1000, 1e-9);
    EXPECT_NEAR(after.GetOffset().y, 2000, 1e-9);
    CDataOutlet read(placed);
    EXPECT_EQ(read.GetText("Nozzle Arc Pattern").GetStdString(), "Strip Right");
    EXPECT_DOUBLE_EQ(read.GetReal("Radius"), 2);
    EXPECT_DOUBLE_EQ(read.GetReal("Radius2"), 5);
  });
}

// The drag state: a record starts with no typed value and no tool bar; a
// bar it still shows goes with it, and one it removed is not removed again.
TEST_F(OutletRecordsTest, TheDragStateStartsEmptyAndTheBarGoesWithTheRecord) {
  auto& bars = ydhost::CustomBars(*host).bars;
  int64_t shown = 0;
  AsModule([&] {
    CDataOutlet o(outlet);
    for (int32_t i = 0; i < CDataOutlet::kTypedCount; ++i) {
      const CDataOutlet::STypedValue& typed = o.GetTypedValue(CDataOutlet::ETypedValue(i));
      EXPECT_FALSE(typed.set) << i;
      EXPECT_EQ(typed.value, 0) << i;
    }
    o.GetTypedValue(CDataOutlet::kTypedRadius) = {3000, true};
    EXPECT_TRUE(o.GetTypedValue(CDataOutlet::kTypedRadius).set);
    EXPECT_FALSE(o.GetTypedValue(CDataOutlet::kTypedLength).set);
    auto& bar = o.GetCustomBar();
    EXPECT_FALSE(bar.IsCreated());
    bar.AddItem(TXString("Radius"));
    ASSERT_TRUE(bar.Create());
    shown = bar.GetID();
    EXPECT_EQ(bars.count(shown), 1u);
  });
  EXPECT_EQ(bars.count(shown), 0u);
  AsModule([&] {
    CDataOutlet o(outlet);
    auto& bar = o.GetCustomBar();
    bar.AddItem(TXString("Sweep"));
    ASSERT_TRUE(bar.Create());
    bar.Remove();
  });
  EXPECT_TRUE(violations.empty());
}

TEST_F(OutletRecordsTest, TheNozzleTableIsSortedByArcThenPressure) {
  AsModule([&] {
    CDataOutlet setup(outlet);
    setup.SetType(CDataOutlet::kRotor);
    setup.SetText("Nozzle Performance", kRotorTable);
    CDataOutlet o(outlet);
    const size_t asked = host->Log().Count("ICatalog column unit");
    const auto& rows = o.GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].pressure, 200);
    EXPECT_EQ(rows[1].pressure, 300);
    EXPECT_EQ(rows[2].arc, 180);
    EXPECT_EQ(rows[0].radius2, rows[0].radius);
    // The units of the five columns are asked once for the whole table.
    EXPECT_EQ(host->Log().Count("ICatalog column unit"), asked + 5);
  });
}

// A row that fails ends the reading there: the rows read before it stay,
// and nothing escapes to the record.
TEST_F(OutletRecordsTest, ARowThatFailsKeepsTheRowsBeforeIt) {
  AsModule([&] {
    CDataOutlet setup(outlet);
    setup.SetType(CDataOutlet::kRotor);
    setup.SetText("Nozzle Performance", kRotorTable);
    int columns = 0;
    std::vector<TXString> pressures;
    EXPECT_NO_THROW(ReadPerformanceTable(
        setup, "Nozzle Performance", GetCatalog(kCatalogOutletRotors), [&](ICatalog&) { ++columns; },
        [&](const PerformanceJson& row, ICatalog&, CIrrigationUnitsImpl&) {
          if (pressures.size() == 2) throw std::bad_alloc();
          pressures.push_back(GetMemberText(row, "Pressure", "0"));
        }));
    EXPECT_EQ(columns, 1);
    ASSERT_EQ(pressures.size(), 2u);
    EXPECT_EQ(pressures[1].GetStdString(), "250");
  });
}

TEST_F(OutletRecordsTest, GeometryToHydraulicsAndBack) {
  AsModule([&] {
    CDataOutlet setup(outlet);
    setup.SetType(CDataOutlet::kRotor);
    setup.SetText("Nozzle Performance", kRotorTable);
    {
      CDataOutlet o(outlet);
      o.SetRadiusAndArc(3900, 90);  // between the two rows of arc 90
      EXPECT_NEAR(o.GetReal("Input Pressure"), 250, 1e-9);
      EXPECT_NEAR(o.GetReal("Flow"), 5, 1e-9);
      EXPECT_NEAR(o.GetReal("Radius"), 3.9, 1e-12);
      EXPECT_NEAR(o.GetReal("Radius2"), 3.9, 1e-12);
      o.SetRadiusAndArc(1850, 90);  // below the first row: from zero
      EXPECT_NEAR(o.GetReal("Input Pressure"), 100, 1e-9);
      EXPECT_NEAR(o.GetReal("Flow"), 2, 1e-9);
      o.SetRadiusAndArc(9000, 90);  // beyond every row: the very last row
      EXPECT_EQ(o.GetReal("Input Pressure"), 250);
      EXPECT_EQ(o.GetReal("Flow"), 8);
    }
    CDataOutlet o(outlet);
    o.SetReal("Nozzle Arc", 90);
    double flow = 0, r = 0, r2 = 0;
    o.GetPerformanceAtPressure(250, false, flow, r, r2);
    EXPECT_NEAR(flow, 5, 1e-9);
    EXPECT_NEAR(r, 3.9, 1e-12);
    // A regulating rotor above its recommended pressure works at it.
    o.SetBool("Nozzle Pressure Regulation", true);
    o.SetReal("Nozzle Recom Pressure", 200);
    o.GetPerformanceAtPressure(300, false, flow, r, r2);
    EXPECT_NEAR(flow, 4, 1e-9);
    o.SetCalculatedPressure(300);
    EXPECT_EQ(o.GetReal("Calc Input Pressure"), 300);  // the pressure passed, not the regulated one
    EXPECT_NEAR(o.GetReal("Calc Flow"), 4, 1e-9);
    o.ResetCalculated(true);
    EXPECT_EQ(o.GetReal("Calc Input Pressure"), 300);
    o.ResetCalculated(false);
    EXPECT_EQ(o.GetReal("Calc Input Pressure"), 0);
  });
}

TEST_F(OutletRecordsTest, WithoutATableGeometryAloneIsStored) {
  AsModule([&] {
    CDataOutlet o(outlet);
    o.SetRadiusAndArc(4000, 180);
    EXPECT_EQ(o.GetReal("Radius"), 4);
    EXPECT_EQ(o.GetReal("Nozzle Arc"), 180);
    o.SetStripSize(4, -1200, 6000);
    EXPECT_EQ(o.GetText("Nozzle Arc Pattern").GetStdString(), "Strip Center");
    EXPECT_EQ(o.GetReal("Radius"), 1.2);
    EXPECT_EQ(o.GetReal("Radius2"), 6);
    o.SetReal("Flow", 3);
    double flow = 0, r = 0, r2 = 0;
    o.GetPerformanceAtPressure(200, true, flow, r, r2);
    EXPECT_EQ(flow, 3);
    o.GetPerformanceAtPressure(200, false, flow, r, r2);
    EXPECT_EQ(flow, 0);
    o.SetCalculatedPressure(250);
    EXPECT_EQ(o.GetReal("Calc Input Pressure"), 250);
    EXPECT_EQ(o.GetReal("Calc Flow"), 0);
    // An emitter takes its recommended pressure, a full circle and no radius.
    o.SetType(CDataOutlet::kEmitter);
    o.SetReal("Nozzle Recom Pressure", 210);
    o.SetRadiusAndArc(5000, 90);
    EXPECT_EQ(o.GetReal("Input Pressure"), 210);
    EXPECT_EQ(o.GetReal("Nozzle Arc"), 360);
    EXPECT_EQ(o.GetReal("Radius"), 0);
  });
}

TEST_F(OutletRecordsTest, TheDefaultTableStepsOnePsiAtATime) {
  AsModule([&] {
    CDataOutlet o(outlet);
    o.SetType(CDataOutlet::kRotor);
    o.SetReal("Nozzle Min Pressure", 0);
    o.SetReal("Nozzle Max Pressure", 0);
    o.SetReal("Nozzle Recom Pressure", 275.79);
    std::vector<CatalogRow> rows;
    o.BuildDefaultPerformance(rows);
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(rows[0].size(), 7u);  // one text per column of the performance catalogue
    EXPECT_EQ(rows[0][2].GetStdString(), "68.95 kPa");
    EXPECT_EQ(rows[0][3].GetStdString(), "6.06 L/min");
    EXPECT_EQ(rows[5][2].GetStdString(), "413.69 kPa");
    EXPECT_EQ(rows[5][3].GetStdString(), "17.41 L/min");
    EXPECT_EQ(rows[0][0].GetStdString(), "");  // columns without a value stay empty
    o.SetReal("Nozzle Min Pressure", 100);
    o.SetReal("Nozzle Max Pressure", 237.9);
    o.BuildDefaultPerformance(rows);
    EXPECT_EQ(rows.size(), 3u);
    // A maximum no nozzle has does not make the table endless.
    o.SetReal("Nozzle Max Pressure", 1e12);
    o.BuildDefaultPerformance(rows);
    EXPECT_LE(rows.size(), 1000u);
    // A range whose width is infinite has no step that walks across it: no
    // rows at all, where the bound alone would give a thousand at one place.
    o.SetReal("Nozzle Min Pressure", -1e308);
    o.SetReal("Nozzle Max Pressure", 1e308);
    o.BuildDefaultPerformance(rows);
    EXPECT_TRUE(rows.empty());
    o.SetReal("Nozzle Min Pressure", 100);
    // The spray catalogue has no file: its performance data has no columns,
    // so the rows have no cells to fill.
    o.SetType(CDataOutlet::kSpray);
    o.SetReal("Nozzle Max Pressure", 237.9);
    o.BuildDefaultPerformance(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows.front().empty());
  });
}

TEST_F(OutletRecordsTest, TheRotorCatalogueDrivesTheNozzleAndItsTable) {
  AsModule([&] {
    CDataOutlet o(outlet);
    o.SetType(CDataOutlet::kRotor);
    ICatalog* rotors = GetCatalog(kCatalogOutletRotors);
    ASSERT_NE(rotors, nullptr);
    const auto& catalogRows = rotors->GetContent()->GetRows();
    ASSERT_EQ(catalogRows.size(), 6u);
    o.WriteNozzleValues(catalogRows[0]);
    EXPECT_EQ(o.GetText("Nozzle Model").GetStdString(), "R5-90");
    EXPECT_EQ(o.GetText("Nozzle Manufacturer").GetStdString(), "Acme");
    CDataOutlet fresh(outlet);
    EXPECT_EQ(fresh.GetRows().size(), 2u);  // the two rows of R5-90
    CatalogRow nozzle, body;
    fresh.ReadCatalogValues(nozzle, body);
    EXPECT_EQ(nozzle.size(), 7u);
    EXPECT_TRUE(body.empty());  // rotors have no body
  });
}

TEST_F(OutletRecordsTest, TheSearchContextSnapsToWhatTheSeriesOffers) {
  using Key = CDataOutletSearchContext::SSearchKey;
  AsModule([&] {
    CDataOutlet o(outlet);
    o.SetType(CDataOutlet::kRotor);
    o.SetText("Nozzle Manufacturer", "Acme");
    o.SetText("Nozzle Series", "R5");
    CDataOutletSearchContext context;
    ASSERT_TRUE(context.Initialize(outlet));
    EXPECT_TRUE(context.HasArcKeys());
    EXPECT_FALSE(context.HasStripKeys());
    for (auto [dragged, snapped] : {std::pair{4000.0, 4600.0}, {4600.0, 4600.0}, {6000.0, 5500.0}, {-4000.0, -4600.0},
                                    {100.0, 3700.0}})
      EXPECT_DOUBLE_EQ(context.SnapRadius(dragged, nullptr), snapped) << dragged;
    EXPECT_DOUBLE_EQ(context.SnapArc(100, nullptr), 180);
    Key ninety = Key::Single(90);
    EXPECT_DOUBLE_EQ(context.SnapRadius(5000, &ninety), 3700);  // only the radii of arc 90
    const CatalogRow* row = context.FindRow(Key::Single(4600), Key::Single(180));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[2].GetStdString(), "R5-180");
    EXPECT_EQ(context.FindRow(Key::Single(4600), Key::Single(90)), nullptr);
    std::vector<std::string> arcs;
    context.ListArcs(nullptr, [&](const TXString& text, const Key&) { arcs.push_back(text.GetStdString()); });
    EXPECT_EQ(arcs.size(), 3u);
    std::vector<std::string> radii;
    context.ListRadii(&ninety, [&](const TXString& text, const Key&) { radii.push_back(text.GetStdString()); });
    EXPECT_EQ(radii, (std::vector<std::string>{"3.7 m"}));

    o.SetText("Nozzle Series", "R6");
    CDataOutletSearchContext range;
    ASSERT_TRUE(range.Initialize(outlet));
    EXPECT_DOUBLE_EQ(range.SnapRadius(3000, nullptr), 3000);  // inside the offered range
    EXPECT_DOUBLE_EQ(range.SnapRadius(1000, nullptr), 2400);
    o.SetType(CDataOutlet::kEmitter);
    CDataOutletSearchContext none;
    EXPECT_FALSE(none.Initialize(outlet));
  });
}

TEST_F(OutletRecordsTest, TheControllerCopiesOnlyCatalogueValues) {
  KDObjectHandle a = MakeObject("IrrigationController", gControllerParamDefs);
  KDObjectHandle b = MakeObject("IrrigationController", gControllerParamDefs);
  AsModule([&] {
    CDataController target(b);
    target.SetText("Note", "keep");
    target.CopyCatalogValuesFrom(a);  // no controller catalogue file: nothing to copy
    EXPECT_EQ(target.GetText("Note").GetStdString(), "keep");
    EXPECT_EQ(target.ImportSymbol("none", "folder"), nullptr);
    target.UpgradeParameters();
    EXPECT_EQ(target.GetLong("__Version"), 1);
  });
}

}  // namespace
