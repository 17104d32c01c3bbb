// The drip outlet, point-of-connection, system-component and valve records
// over parametric objects; tables come as performance texts read in the
// units of their (fixture) performance-data catalogues.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "HostQuery.h"
#include "SprinklerFixture.h"
#include "data/DataOutletDrip.h"
#include "data/DataPOC.h"
#include "data/DataSysComp.h"
#include "data/DataValve.h"
#include "data/Hydraulics.h"
#include "ydhost/Files.h"

namespace {

using namespace Irrigation::Data;

class NetworkRecordsTest : public SprinklerTest {
 protected:
  // The base SetUp runs first, then catalogues are switched on, then Units() is called.
  // ValveCatalogueTest keeps the same order.
  void SetUp() override {
    SprinklerTest::SetUp();
    catalogues = true;
    Units();
  }
};

// Builds the performance text the records parse: one object per pair, with a naming the first cell
// and b the second. {{"20", "5"}} with "Flow" and "Pressure Loss" gives
// {"data":[{"Flow":"20","Pressure Loss":"5"}]}. Rows keep the order given, so a test can pass them
// unsorted. Nothing is escaped, so cells and names must not hold quotes or backslashes.
std::string Rows(std::initializer_list<std::pair<const char*, const char*>> cells, const char* a, const char* b) {
  std::string json = "{\"data\":[";
  bool first = true;
  for (const auto& [x, y] : cells) {
    json += first ? "" : ",";
    first = false;
    json += std::string("{\"") + a + "\":\"" + x + "\",\"" + b + "\":\"" + y + "\"}";
  }
  return json + "]}";
}

TEST_F(NetworkRecordsTest, DripLineFlowCountsWholeEmittersAndRefusesBadCounts) {
  KDObjectHandle h = MakeObject("IrrigationOutletDrip", gOutletDripParamDefs);
  AsModule([&] {
    CDataOutletDrip drip(h);
    drip.SetText("Type", "Drip Line");
    drip.SetReal("Length", 10000);
    drip.SetReal("Emitter Spacing", 300);
    drip.SetReal("Emitter Flow Rate", 0.05);
    // 10000 / 300 is 33.3, and only the 33 whole emitters count: 33 * 0.05 = 1.65.
    EXPECT_NEAR(drip.GetLineFlow(), 1.65, 1e-12);
    drip.SetReal("Emitter Spacing", 0);
    // A spacing of zero gives no flow instead of an infinite count.
    EXPECT_EQ(drip.GetLineFlow(), 0.0);
    // Emitters beyond 32 bits are no count: refused rather than wrapped; the
    // largest 32-bit count still counts.
    drip.SetReal("Emitter Spacing", 1e-6);
    // 1e9 / 1e-6 asks for 1e15 emitters, far past the 32-bit limit.
    drip.SetReal("Length", 1e9);
    EXPECT_EQ(drip.GetLineFlow(), 0.0);
    drip.SetReal("Emitter Spacing", 1);
    // With a spacing of 1 the length is itself the emitter count, so this and the next length sit
    // on either side of the signed 32-bit limit.
    drip.SetReal("Length", 2147483647.0);
    EXPECT_NEAR(drip.GetLineFlow(), 2147483647.0 * 0.05, 1e-3);
    drip.SetReal("Length", 2147483648.0);
    EXPECT_EQ(drip.GetLineFlow(), 0.0);
    drip.SetReal("Emitter Spacing", 300);
    drip.SetReal("Length", 10000);
    // The override applies to an area only: with both lengths set, the line still answers 10000
    // and the area answers the estimated 3000. The lower-case type text is recognised too.
    drip.SetBool("Override Length", true);
    drip.SetReal("Estimated Length", 3000);
    EXPECT_EQ(drip.GetEffectiveLength(), 10000);  // a line keeps its length
    drip.SetText("Type", "drip area");
    EXPECT_EQ(drip.GetEffectiveLength(), 3000);
  });
}

TEST_F(NetworkRecordsTest, BranchingFlowAndItsRowSpacing) {
  KDObjectHandle h = MakeObject("IrrigationOutletDrip", gOutletDripParamDefs);
  AsModule([&] {
    CDataOutletDrip drip(h);
    drip.SetText("Type", "Drip Line");
    drip.SetText("Config", "Branching");
    drip.SetReal("Length", 10000);
    drip.SetReal("Emitter Spacing", 1000);
    drip.SetReal("Emitter Flow Rate", 1);
    double q = drip.GetLineFlow();
    // The cases below are multiples of q, so the test stops here if the base is wrong: 10000 /
    // 1000 = 10 emitters of 1 each.
    ASSERT_EQ(q, 10);
    // The expected number of lines equals the whole row spacings in the length plus two. For 1400,
    // 10000 / 1400 = 7.14 gives 7 + 2 = 9; for 1500, 6.67 gives 6 + 2 = 8.
    struct Case {
      double spacing, lines;
    } cases[] = {{1000, 12}, {1500, 8}, {1200, 10}, {1400, 9}};
    for (const Case& c : cases) {
      drip.SetReal("Row Spacing", c.spacing);
      EXPECT_NEAR(drip.GetDesignFlow(), c.lines * q, 1e-12) << c.spacing;
    }
    // A spacing of 0 or less has no rows; it neither divides by zero nor
    // walks the header for ever.
    for (double bad : {0.0, -500.0}) {
      drip.SetReal("Row Spacing", bad);
      // Without rows the two extra lines remain, hence 2 * q and not zero.
      EXPECT_EQ(drip.GetDesignFlow(), 2 * q);
      double p = drip.GetDesignInputPressure();
      EXPECT_TRUE(std::isfinite(p));
    }
    // The largest 32-bit count of rows is still a count; one more is none.
    // (One emitter per line, of 1 L/min.)
    struct Bound {
      double halfLength;
      double flow;
    };
    // The limit applies to half the length divided by the row spacing of 1. The full length would
    // already be past 32 bits in the first case, which must still give 2 + 2 * 2147483647 =
    // 4294967296. One more per half gives a flow of 0, not a partial one.
    for (const Bound& b : {Bound{2147483647.0, 2 + 2 * 2147483647.0}, Bound{2147483648.0, 0}}) {
      drip.SetReal("Length", 2 * b.halfLength);
      // An emitter spacing equal to the length leaves exactly one emitter per line, so the design
      // flow reads directly as the number of lines.
      drip.SetReal("Emitter Spacing", 2 * b.halfLength);
      drip.SetReal("Row Spacing", 1);
      ASSERT_EQ(drip.GetLineFlow(), 1) << b.halfLength;
      EXPECT_EQ(drip.GetDesignFlow(), b.flow) << b.halfLength;
    }
    drip.SetReal("Emitter Spacing", 1000);
    // A length of zero has no emitters, so the two extra lines carry nothing either.
    drip.SetReal("Length", 0);
    drip.SetReal("Row Spacing", 1000);
    EXPECT_EQ(drip.GetDesignFlow(), 0.0);
    // A custom layout takes the entered flow as it stands, whatever the length and spacings say;
    // an unknown layout yields 0.
    drip.SetText("Config", "Custom");
    drip.SetReal("Flow", 7);
    EXPECT_EQ(drip.GetDesignFlow(), 7);
    drip.SetText("Config", "Other");
    EXPECT_EQ(drip.GetDesignFlow(), 0);
  });
}

TEST_F(NetworkRecordsTest, DripRequiredPressureAndMaxRunLength) {
  KDObjectHandle h = MakeObject("IrrigationOutletDrip", gOutletDripParamDefs);
  AsModule([&] {
    {
      CDataOutletDrip drip(h);
      drip.SetText("Type", "Drip Line");
      drip.SetText("Config", "Snaking");
      // The rows are out of order on purpose: the results below hold only if the table is used in
      // order of run length. Run lengths in the table are in metres, while "Length" is in
      // millimetres.
      drip.SetText("Performance", Rows({{"20", "150"}, {"10", "100"}, {"30", "250"}}, "Max Run Length", "Pressure"));
      drip.SetReal("Max Pressure", 400);
    }
    // 15 m lies halfway between 10 m and 20 m: 100 + 50 / 2 = 125. 5 m is below the first row and
    // scales from zero: 100 * 5 / 10 = 50. 40 m continues the last slope: 250 + 10 * (250 - 150) /
    // 10 = 350. 20 m hits a row exactly.
    struct Case {
      double length, pressure;
    } cases[] = {{15000, 125}, {5000, 50}, {40000, 350}, {20000, 150}};
    for (const Case& c : cases) {
      CDataOutletDrip drip(h);
      drip.SetReal("Length", c.length);
      EXPECT_NEAR(drip.GetRequiredPressure(), c.pressure, 1e-9) << c.length;
    }
    // The inverse lookup is not interpolated inside the table: 120 falls between 100 and 150 and
    // yields the whole 20 m row. Past the last row it extends the slope: 30 + (300 - 250) / 10 =
    // 35 m. A pressure of 500 is above the "Max Pressure" of 400 and gets no answer.
    CDataOutletDrip drip(h);
    double run = 0;
    EXPECT_TRUE(drip.GetMaxRunLength(120, run));
    EXPECT_EQ(run, 20000);  // the first row reaching the pressure
    EXPECT_TRUE(drip.GetMaxRunLength(300, run));
    EXPECT_NEAR(run, 35000, 1e-9);
    EXPECT_FALSE(drip.GetMaxRunLength(500, run));
    // Two rows do not extrapolate.
    drip.SetText("Performance", Rows({{"10", "100"}, {"20", "150"}}, "Max Run Length", "Pressure"));
    // A new record over the same object picks up the text just written.
    CDataOutletDrip two(h);
    two.SetReal("Length", 40000);
    EXPECT_EQ(two.GetRequiredPressure(), 0);
    // Design values are raised to the minimum pressure.
    two.SetReal("Length", 5000);
    two.SetReal("Min Pressure", 80);
    two.UpdateDesignValues();
    EXPECT_EQ(two.GetReal("Input Pressure"), 80);
  });
}

// A maximum flow whose cut would not fit 32 bits keeps its whole part: cut
// through a 32-bit integer it would turn into another (negative) number.
TEST_F(NetworkRecordsTest, AServiceLineFlowPastThirtyTwoBitsKeepsItsWholePart) {
  KDObjectHandle h = MakeObject("IrrigationPOC", gPOCParamDefs);
  AsModule([&] {
    {
      CDataPOC setup(h);
      setup.SetText("Type", "service line");
      setup.SetReal("Pipe Inside Diameter", 1e5);
      setup.SetReal("Service Line Max Velocity", 1.524);
      setup.SetReal("Source Pressure", 400);
    }
    CDataPOC poc(h);
    poc.CalculateServiceLine();
    // The flow is diameter squared times velocity over a unit constant, here about 7.18e8. That
    // fits 32 bits by itself, but cutting it to hundredths needs about 7.18e10, which does not.
    // The relative tolerance of 1e-9 leaves room for the lost decimals.
    const double expected = 1e10 * 1.524 / 21.215627547093895;
    EXPECT_NEAR(poc.GetReal("Service Line Max Flow"), expected, expected * 1e-9);
  });
}

TEST_F(NetworkRecordsTest, ServiceLineMaxFlowMeterAndOutputPressure) {
  KDObjectHandle h = MakeObject("IrrigationPOC", gPOCParamDefs);
  AsModule([&] {
    {
      CDataPOC setup(h);
      setup.SetText("Type", "service line");
      setup.SetReal("Pipe Inside Diameter", 20);
      setup.SetReal("Service Line Max Velocity", 1.524);
      setup.SetReal("Source Pressure", 400);
      setup.SetBool("Is Water Meter", true);
      setup.SetText("Water Meter Performance",
                    Rows({{"20", "5"}, {"40", "15"}, {"60", "35"}, {"80", "60"}}, "Flow", "Pressure Loss"));
      setup.SetReal("Service Line Length", 10000);
      setup.SetReal("Pipe Coefficient", 150);
      setup.SetReal("Source Elevation Change", 1000);
      setup.SetReal("Additional Pressure Loss", 10);
    }
    CDataPOC poc(h);
    ASSERT_TRUE(poc.IsServiceLine());
    poc.CalculateServiceLine();
    // 20 * 20 * 1.524 / 21.2156 = 28.7335, cut (not rounded up) to hundredths.
    EXPECT_EQ(poc.GetReal("Service Line Max Flow"), 28.73);
    // 60 agrees with three quarters of the last row's flow of 80. A loss of a tenth of the source
    // pressure, 40, would only be reached at 64, so it does not decide here.
    EXPECT_NEAR(poc.GetReal("Water Meter Max Flow"), 60, 1e-12);
    // The smaller of the pipe's and the meter's limits, and the flow at which the losses below are
    // taken.
    EXPECT_EQ(poc.GetReal("Max Safe Flow"), 28.73);
    // Between the rows for 20 and 40: 5 + 8.73 * 10 / 20 = 9.365.
    EXPECT_NEAR(poc.GetReal("Meter Pressure Loss"), 9.365, 1e-9);
    EXPECT_NEAR(poc.GetReal("Line Pressure Loss"), 13.1022, 1e-4);
    EXPECT_DOUBLE_EQ(poc.GetReal("Elevation Pressure Change"), -9.794717541240146);
    // Slightly under the 1.524 entered, because it is worked back from the cut flow.
    EXPECT_NEAR(poc.GetReal("Service Line Velocity"), 1.52381, 1e-5);
    // The source pressure less all the losses: 400 - 9.365 - 13.102 - 9.795 - 10 = 357.738.
    EXPECT_NEAR(poc.GetReal("Output Pressure"), 357.738, 1e-3);
    double dq = 0, dp = 0;
    poc.SetDesignHydraulics(30, 250, &dq, &dp);
    // The available flow less the demanded one, 28.73 - 30; a negative value is a shortfall.
    EXPECT_NEAR(dq, -1.27, 1e-9);
    EXPECT_NEAR(poc.GetReal("Pressure Diff"), poc.GetReal("Output Pressure") - 250, 1e-12);
  });
}

TEST_F(NetworkRecordsTest, MeterMaxFlowByLossAndItsFailures) {
  KDObjectHandle h = MakeObject("IrrigationPOC", gPOCParamDefs);
  AsModule([&] {
    {
      CDataPOC setup(h);
      setup.SetText("Type", "Service Line");
      setup.SetReal("Pipe Inside Diameter", 100);
      setup.SetReal("Service Line Max Velocity", 3);
      setup.SetBool("Is Water Meter", true);
      setup.SetText("Water Meter Performance",
                    Rows({{"20", "5"}, {"40", "15"}, {"50", "30"}, {"80", "60"}}, "Flow", "Pressure Loss"));
    }
    // Here the loss decides: a tenth of 200 is 20, reached at 40 + 10 * (20 - 15) / (30 - 15) =
    // 130 / 3, below three quarters of 80. The wide pipe could carry over 1400, so the meter also
    // sets the safe flow. A source without pressure allows no flow at all.
    struct Case {
      double source, maxFlow, safe, loss;
    } cases[] = {{200, 130.0 / 3.0, 130.0 / 3.0, 20}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
      CDataPOC poc(h);
      poc.SetReal("Source Pressure", c.source);
      poc.CalculateServiceLine();
      EXPECT_NEAR(poc.GetReal("Water Meter Max Flow"), c.maxFlow, 1e-9) << c.source;
      EXPECT_NEAR(poc.GetReal("Max Safe Flow"), c.safe, 1e-9) << c.source;
      EXPECT_NEAR(poc.GetReal("Meter Pressure Loss"), c.loss, 1e-9) << c.source;
    }
    CDataPOC one(h);
    // A single row is too little to work out a meter limit, and the safe flow becomes 0 instead of
    // falling back to the pipe's own limit.
    one.SetText("Water Meter Performance", Rows({{"20", "5"}}, "Flow", "Pressure Loss"));
    CDataPOC single(h);
    single.SetReal("Source Pressure", 400);
    single.CalculateServiceLine();
    EXPECT_EQ(single.GetReal("Max Safe Flow"), 0);
    // A custom source keeps what the user entered.
    single.SetText("Type", "Custom");
    single.SetReal("Output Pressure", 123);
    CDataPOC custom(h);
    custom.CalculateServiceLine();
    EXPECT_EQ(custom.GetReal("Output Pressure"), 123);
  });
}

TEST_F(NetworkRecordsTest, TheMeterRecordIsChosenByASingleSizeValue) {
  KDObjectHandle h = MakeObject("IrrigationPOC", gPOCParamDefs);
  AsModule([&] {
    CDataPOC poc(h);
    poc.SetReal("Water Meter Size", 25);
    poc.SelectCatalogRecords();
    // "Comment" is read only to tell which catalogue row was taken.
    EXPECT_EQ(poc.GetText("Comment").GetStdString(), "twenty-five");  // the pair 25-32 is passed over
    poc.SetReal("Water Meter Size", 40);
    poc.SelectCatalogRecords();
    EXPECT_EQ(poc.GetText("Comment").GetStdString(), "twenty");  // no match: the first row
  });
}

TEST_F(NetworkRecordsTest, SystemComponentLossesRegulationAndSizeSelection) {
  KDObjectHandle h = MakeObject("IrrigationSysComps", gSysCompsParamDefs);
  AsModule([&] {
    {
      CDataSysComp setup(h);
      setup.SetText("Component Type", "pressure regulator");
      setup.SetText("Performance", Rows({{"40", "30"}, {"20", "10"}}, "Flow", "Pressure Loss"));
      setup.SetReal("Regulated Pressure", 300);
    }
    CDataSysComp comp(h);
    EXPECT_EQ(comp.GetComponentKind(), 2);
    // Below the first row the loss scales from zero (10 * 10 / 20 = 5), and past the last row it
    // stays at 30. That differs from the drip table, which goes on along its slope.
    for (auto [q, loss] : {std::pair{10.0, 5.0}, {30.0, 20.0}, {40.0, 30.0}, {60.0, 30.0}})
      EXPECT_DOUBLE_EQ(comp.GetPressureLossAtFlow(q), loss) << q;
    // The loss at 30 is 20. 450 - 20 = 430 is held down to the regulated 300, while 250 - 20 = 230
    // is already below it and passes unchanged.
    comp.SetCalculatedHydraulics(450, 30);
    EXPECT_EQ(comp.GetReal("Calc Output Pressure"), 300);
    comp.SetCalculatedHydraulics(250, 30);
    EXPECT_EQ(comp.GetReal("Calc Output Pressure"), 230);
    // The design runs the other way: the input is the wanted pressure plus the loss, 350 + 20,
    // taken before regulation, and only the output is limited to 300.
    comp.SetDesignHydraulics(350, 30);
    EXPECT_EQ(comp.GetReal("Input Pressure"), 370);
    EXPECT_EQ(comp.GetReal("Output Pressure"), 300);
    comp.ResetDesign(false);
    EXPECT_EQ(comp.GetReal("Pressure Loss"), 0);  // cleared: the table gives it
    comp.SetComponentKind(1);
    comp.SetReal("Pressure Loss", 15);
    CDataSysComp sensor(h);
    EXPECT_EQ(sensor.GetComponentKind(), 1);
    EXPECT_EQ(sensor.GetPressureLossAtFlow(100), 15);  // no performance data for sensors
    // With no table to restore it from, an entered loss must survive the reset.
    sensor.ResetDesign(false);
    EXPECT_EQ(sensor.GetReal("Pressure Loss"), 15);
    EXPECT_EQ(CDataSysComp::KindOf("Filter"), 4);

    // Sizes 32, 20, 25 in the catalogue's order: the first at or above wins.
    sensor.SetComponentKind(0);
    sensor.SetText("Manufacturer", "acme");
    sensor.SetText("Series", "B*");
    CDataSysComp backflow(h);
    EXPECT_TRUE(backflow.SelectCatalogRecordBySize(25));
    // Size 25 exists as an exact match, but 32 stands earlier in the catalogue and is large
    // enough, so it is taken.
    EXPECT_EQ(backflow.GetText("Model").GetStdString(), "B32");
    EXPECT_FALSE(backflow.SelectCatalogRecordBySize(60));  // no row of the series is as large
    EXPECT_TRUE(backflow.SelectCatalogRecordBySize(32));
    CDataSysComp written(h);
    EXPECT_NEAR(written.GetPressureLossAtFlow(100), 6.894757293168361, 1e-9);  // 1 psi beyond 5 gpm
    // Half of 5 gpm, in litres per minute, gives half of the 1 psi loss. This shows that both
    // table columns are converted from the catalogue's units.
    EXPECT_NEAR(written.GetPressureLossAtFlow(5 * 3.7854 / 2), 6.894757293168361 / 2, 1e-9);
  });
}

TEST_F(NetworkRecordsTest, ValveLossesRegulationAndResetGuards) {
  KDObjectHandle h = MakeObject("IrrigationValve", gValveParamDefs);
  AsModule([&] {
    // The rows differ in letter case and are out of order; both must be matched to the valve's
    // "Globe" and "Flow" for the losses below to come out.
    const char* setupText =
        R"({"data":[{"Configuration":"globe","Control":"flow","Flow":"40","Pressure Loss":"30"},)"
        R"({"Configuration":"Globe","Control":"Flow","Flow":"20","Pressure Loss":"10"}]})";
    {
      CDataValve setup(h);
      setup.SetText("Valve Type", "Control");
      setup.SetText("Configuration", "Globe");
      setup.SetText("Control", "Flow");
      setup.SetText("Performance", setupText);
      setup.SetBool("Pressure Regulation", true);
      setup.SetReal("Regulated Pressure", 280);
    }
    CDataValve valve(h);
    EXPECT_EQ(valve.GetValveKind(), 0);
    EXPECT_TRUE(valve.HasPerformance());
    {
      // A record reads its table once: a later change of the text through
      // another record is not seen by it.
      CDataValve other(h);
      other.SetText("Performance", "");
      EXPECT_TRUE(valve.HasPerformance());
      other.SetText("Performance", setupText);
    }
    for (auto [q, loss] : {std::pair{10.0, 5.0}, {30.0, 20.0}, {50.0, 30.0}})
      EXPECT_DOUBLE_EQ(valve.GetPressureLossAtFlow(q), loss) << q;
    // Regulation only lowers: an output of 350 is cut to 280, but 250 stays. Once the type is
    // "Check", the same regulation settings have no effect and 350 passes.
    valve.SetCalculatedHydraulics(400, 350, 30);
    EXPECT_EQ(valve.GetReal("Calc Output Pressure"), 280);
    valve.SetCalculatedHydraulics(400, 250, 30);
    EXPECT_EQ(valve.GetReal("Calc Output Pressure"), 250);
    valve.SetText("Valve Type", "Check");
    valve.SetCalculatedHydraulics(400, 350, 30);
    EXPECT_EQ(valve.GetReal("Calc Output Pressure"), 350);
    // The design reset waits for the calculation to find outlets downstream.
    valve.SetReal("Pressure Loss", 5);
    valve.ResetDesign(false);
    EXPECT_NE(valve.GetReal("Pressure Loss"), 0);
    // This flag alone makes the difference between the two resets: without it the entered loss
    // stays, with it the loss is cleared.
    valve.SetBool("__ConnectedToOutlet", true);
    valve.ResetDesign(false);
    EXPECT_EQ(valve.GetReal("Pressure Loss"), 0);
    valve.SetText("Performance", "");
    valve.SetReal("Pressure Loss", -5);
    // A fresh record is needed because valve has already read its table. Without a table the
    // entered loss is used, and a negative one counts as 0.
    CDataValve plain(h);
    EXPECT_EQ(plain.GetValveKind(), 2);
    EXPECT_EQ(plain.GetPressureLossAtFlow(10), 0);
    plain.SetReal("Pressure Loss", 7);
    EXPECT_EQ(plain.GetPressureLossAtFlow(10), 7);
  });
}

// A valve catalogue of its own (the shared fixtures have none, and the sizer
// tests rely on that): sizes 40, 25 and 20 of one series, the flow range
// last. The catalogue service is wrapped so that the row of model "V20"
// comes back one cell short, as a row written without its last column.
class ShortRowCatalogue final : public IDataCatalog {
 public:
  explicit ShortRowCatalogue(IDataCatalog* inner) : fInner(inner) {}
  // The reference count is a stub: the fixture's unique_ptr owns the wrapper, so a Release by a
  // caller must not destroy it.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  void SetNameResolvers(const CatalogTextResolver* content, const CatalogTextResolver* catalog,
                        const CatalogInfoResolver* info) override {
    fInner->SetNameResolvers(content, catalog, info);
  }
  void RegisterCatalog(SCatalogDef* definition) override { fInner->RegisterCatalog(definition); }
  void FindRows(ICatalog* catalog, std::vector<CatalogRow>& rows, const CatalogCriteria& criteria) override {
    fInner->FindRows(catalog, rows, criteria);
    // The cells follow the catalogue's columns, so index 2 is the model and the last cell is the
    // flow range. The size test comes first: it keeps the index in range and stops a row already
    // cut to four cells from being cut again.
    for (CatalogRow& row : rows)
      if (row.size() == 5 && row[2] == "V20") row.pop_back();
  }
  bool ComparePattern(const TXString& text, const TXString& pattern) override {
    return fInner->ComparePattern(text, pattern);
  }
  void ResolveSymbolName(const TXString& name, TXString& resolved, TXString& extra) override {
    fInner->ResolveSymbolName(name, resolved, extra);
  }
  void GetSymbolArc(const TXString& symbolName, TXString& arc) override { fInner->GetSymbolArc(symbolName, arc); }

 private:
  // Not owned; it has to outlive the wrapper's use as a service, since the calls are forwarded to
  // it.
  IDataCatalog* fInner;
};

class ValveCatalogueTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    catalogues = true;
    const std::filesystem::path folder = ydhost::StandardFolder(*host, 289, false, u"");
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything below can read it. Binary mode keeps the line ends as written.
    std::ofstream(folder / "ValvesGeneric.txt", std::ios::binary)
        << "Manufacturer;m\tSeries;m\tModel;k;m\tSize;us0\tOperating Flow;uf0\r\n"
           "Acme\tV\tV40\t40\t20-100\r\n"
           "Acme\tV\tV25\t25\t5-40\r\n"
           "Acme\tV\tV20\t20\t2-35\r\n";
    Units();
    // Fetched before the wrapper is registered under the same identifier; afterwards the query
    // could return the wrapper itself.
    inner = AsModule([] { return QueryHostInterface<IDataCatalog>(IID_IDataCatalog).Get(); });
    ASSERT_NE(inner, nullptr);
    wrapped = std::make_unique<ShortRowCatalogue>(inner);
    host->AddService(IID_IDataCatalog, wrapped.get());
  }
  void TearDown() override {
    // Puts the real service back so that the host does not keep a pointer to the wrapper, which
    // dies with the fixture. inner is null if SetUp stopped before or at its assertion.
    if (inner) host->AddService(IID_IDataCatalog, inner);
    SprinklerTest::TearDown();
  }
  IDataCatalog* inner = nullptr;
  std::unique_ptr<ShortRowCatalogue> wrapped;
};

// Only rows with both a "Size" and an "Operating Flow" cell are sizing
// candidates: the short row is refused, whatever its missing cell would say.
TEST_F(ValveCatalogueTest, ARowWithoutItsFlowCellIsNoSizingCandidate) {
  KDObjectHandle h = MakeObject("IrrigationValve", gValveParamDefs);
  AsModule([&] {
    CDataValve setup(h);
    setup.SetText("Valve Type", "Control");
    setup.SetText("Manufacturer", "Acme");
    setup.SetText("Series", "V");
    setup.SetText("Model", "none");
  });
  struct Row {
    double flow;
    bool chosen;
    const char* model;
    const char* why;
  };
  // Sizes 40 and 25 both hold 30, and the smaller wins although it stands later in the catalogue.
  // In the file the size 20 row reads 2-35 and would hold both 30 and 3, so these two rows show
  // that the cut row is really left out.
  const Row rows[] = {
      {30, true, "V25", "40 and 25 hold 30; the short row of size 20 is no candidate"},
      {3, false, "none", "only the short row's missing range would hold 3"},
      {60, true, "V40", "only 40 holds 60"},
  };
  for (const Row& r : rows) {
    AsModule([&] {
      CDataValve valve(h);
      // Reset for each row, so that a refused selection shows as "none" and not as the model
      // chosen by the row before.
      valve.SetText("Model", "none");
      EXPECT_EQ(valve.SelectCatalogRecordByFlow(r.flow), r.chosen) << r.why;
      // Read through a second record, to check that the choice reached the object itself.
      EXPECT_EQ(CDataValve(h).GetText("Model").GetStdString(), r.model) << r.why;
    });
  }
}

}  // namespace
