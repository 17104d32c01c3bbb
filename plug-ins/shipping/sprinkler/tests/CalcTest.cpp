// The network calculation through the host: networks placed with the tools,
// the passes' values against hand values, the driver's states (synchronous,
// on the worker, restarted, cancelled), warnings, the update support's
// throttle and the menu.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "CalcFixture.h"
#include "EpanetFolder.h"
#include "SprinklerFixture.h"
#include "calc/CalcDriver.h"
#include "calc/IrrigationCalc.h"
#include "calc/UpdateSupport.h"
#include "data/DataValve.h"
#include "data/ObjConnected.h"
#include "data/Warnings.h"
#include "menu/IrrigationMenu.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "tools/PathGeometry.h"
#include "network/ObjectKinds.h"
#include "network/ObjectSinks.h"
#include "ydhost/Resources.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Providers.h"
#include "ydhost/Session.h"

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block);
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

namespace {

using sprinkler_tests::CalcTest;
using sprinkler_tests::Friction;
using namespace Irrigation;
using Tools::CIrrigationCalc;
using YDFC::YDObjects::YDParametricObj;


namespace fs = std::filesystem;

// kPa per metre of water, the module's own elevation constant.
constexpr double kKPaPerMetre = 9.794717541240146;

// EPANET's solution of an INP text: node pressures and link head losses in
// metres; empty when node or epanet-js cannot run.
std::map<std::string, double> SolveWithEpanet(const std::string& inp) {
  std::map<std::string, double> out;
  const fs::path dir = sprinkler_tests::EpanetRunFolder({"network.mjs"});
  if (dir.empty()) return out;
  const fs::path file = dir / "network.inp";
  std::ofstream(file) << inp;
  std::string command = "cd '" + dir.string() + "' && node network.mjs network.inp 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char line[256];
  while (std::fgets(line, sizeof line, p)) {
    char kind[8], id[64];
    double value = 0;
    if (std::sscanf(line, "%7s %63s %lf", kind, id, &value) == 3) out[std::string(kind) + " " + id] = value;
  }
  if (pclose(p) != 0) out.clear();
  sprinkler_tests::RemoveEpanetRunFolder();
  return out;
}


// Three outlets of 10 L/min: the valve carries 30, the main from the source
// too; each lateral piece carries what lies beyond it, and the valve's inlet
// needs the outlets' 200 kPa plus the lateral's friction.
TEST_F(CalcTest, FlowPassAddsOutletFlowsAndPressureNeeds) {
  SLateral n = PlaceLateral();
  SetPipeDiameters(20);
  Calculate();
  EXPECT_FALSE(AsModule([] { return Tools::IsCalculationPending(); }));
  EXPECT_NEAR(Real(n.valve, "Flow"), 30, 1e-9);
  EXPECT_NEAR(Real(n.source, "Flow"), 30, 1e-9);
  EXPECT_NEAR(Real(n.main, "Flow"), 30, 1e-9);
  const std::vector<KDObjectHandle> laterals = PipesOf(false);
  ASSERT_EQ(laterals.size(), 3u);
  double need = 200;
  std::vector<double> flows;
  for (KDObjectHandle p : laterals) flows.push_back(Real(p, "Flow"));
  std::sort(flows.begin(), flows.end());
  EXPECT_NEAR(flows[0], 10, 1e-9);
  EXPECT_NEAR(flows[1], 20, 1e-9);
  EXPECT_NEAR(flows[2], 30, 1e-9);
  for (KDObjectHandle p : laterals)
    need += Friction(Real(p, "Flow"), Real(p, "Inside Diameter"), Real(p, "Length"), Real(p, "Pipe Coefficient"));
  ASSERT_GT(need, 200) << Real(laterals[0], "Inside Diameter") << " " << Real(laterals[0], "Length") << " "
                       << Real(laterals[0], "Pipe Coefficient");
  EXPECT_NEAR(Real(n.valve, "Input Pressure"), need + Real(n.valve, "Pressure Loss"), 1e-9 * need);
  const double mainNeed = Real(n.valve, "Input Pressure") +
                          Friction(30, Real(n.main, "Inside Diameter"), Real(n.main, "Length"),
                                   Real(n.main, "Pipe Coefficient"));
  EXPECT_NEAR(Real(n.source, "Required Pressure"), mainNeed, 1e-9 * mainNeed);
  // Downward: the source's pressure less the main's friction reaches the
  // valve, less the first lateral piece's friction the first outlet.
  const double atValve = Real(n.source, "Output Pressure") -
                         Friction(Real(n.main, "Calc Flow"), Real(n.main, "Inside Diameter"), Real(n.main, "Length"),
                                  Real(n.main, "Pipe Coefficient"));
  EXPECT_NEAR(Real(n.valve, "Calc Input Pressure"), atValve, 1e-9 * atValve);
  EXPECT_NEAR(Real(n.valve, "Calc Flow"), 30, 1e-9);
  KDObjectHandle first = nullptr;
  for (KDObjectHandle p : laterals)
    if (std::fabs(Real(p, "Calc Flow") - 30) < 1e-6) first = p;
  ASSERT_TRUE(first);
  const double atFirst =
      atValve - Friction(30, Real(first, "Inside Diameter"), Real(first, "Length"), Real(first, "Pipe Coefficient"));
  std::vector<double> received;
  for (KDObjectHandle o : n.outlets) received.push_back(Real(o, "Calc Input Pressure"));
  EXPECT_NEAR(received[0], atFirst, 1e-9 * atFirst);
  // Without nozzle tables an outlet's calculated flow and radii are zero
  // (its designed flow of 10 is what the pipes above carry).
  for (KDObjectHandle o : n.outlets) {
    EXPECT_EQ(Real(o, "Calc Flow"), 0);
    EXPECT_EQ(Real(o, "Calc Radius"), 0);
    EXPECT_EQ(Real(o, "Calc Radius2"), 0);
  }
  EXPECT_GT(received[0], received[1]);
  EXPECT_GT(received[1], received[2]);
  EXPECT_TRUE(Warnings(n.valve).empty());
}

// Nothing is asked of the host while the passes run: every parameter is in
// memory and the tables are loaded before.
TEST_F(CalcTest, PassesMakeNoHostCalls) {
  PlaceLateral();
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    const size_t before = host->Log().Size();
    calc.RunFlowPass();
    bool sizes = false;
    calc.RunPressurePass(sizes);
    calc.CheckLimits();
    calc.CollectFittings();
    EXPECT_EQ(host->Log().Size(), before);
    calc.WriteBackParams(false);
  });
}

TEST_F(CalcTest, TreeLinksValvesOutletsAndLaterals) {
  SLateral n = PlaceLateral();
  AsModule([&] {
    Data::CUnitsServiceRef u;
    printf("same %d async %d %d\n", u.Get() == units, u->GetAsyncCalculation(), units->GetAsyncCalculation());
    CIrrigationCalc calc;
    ASSERT_EQ(calc.GetPOCList().size(), 1u);
    ASSERT_EQ(calc.GetValveList().size(), 1u);
    const auto& pieces = calc.GetPieces();
    const auto& valve = pieces[calc.GetValveList()[0]];
    EXPECT_EQ(valve.handle, n.valve);
    ASSERT_EQ(valve.downstream.size(), 1u);
    EXPECT_FALSE(pieces[valve.downstream[0]].isMain);
    // The main carries the valve; the source feeds the main.
    const auto& source = pieces[calc.GetPOCList()[0]];
    ASSERT_EQ(source.downstream.size(), 1u);
    const auto& main = pieces[source.downstream[0]];
    EXPECT_TRUE(main.isMain);
    EXPECT_NE(std::find(main.attached.begin(), main.attached.end(), calc.GetValveList()[0]), main.attached.end());
    size_t outlets = 0;
    for (const auto& p : pieces)
      if (p.kind == Tools::kOutlet) {
        ++outlets;
        EXPECT_NE(p.parent, CIrrigationCalc::kNone);
        EXPECT_FALSE(pieces[p.parent].isMain);
      }
    EXPECT_EQ(outlets, 3u);
  });
}

// Pieces no traversal reaches get code 3 and keep their values; an outlet on
// a main line gets code 1.
TEST_F(CalcTest, WarningsForUnconnectedAndMisplacedObjects) {
  SLateral n = PlaceLateral();
  KDObjectHandle alone = UseTool(u"IrrigationOutletTool", {{-50000, -50000}});
  KDObjectHandle onMain = UseTool(u"IrrigationOutletTool", {{4000, 0}});
  Calculate();
  // Its designed checks still run (no designed pressure), the calculated
  // ones not: nothing feeds it.
  EXPECT_EQ(Warnings(alone), (std::vector<int32_t>{3, 6}));
  const std::vector<int32_t> misplaced = Warnings(onMain);
  EXPECT_NE(std::find(misplaced.begin(), misplaced.end(), 1), misplaced.end());
  EXPECT_TRUE(Warnings(n.outlets[0]).empty());
}

// A valve whose maximum pressure is 0 with a designed inlet of more raises
// 5; the stored text lists codes once, ascending.
TEST_F(CalcTest, LimitWarningsAreStoredOnceAscending) {
  SLateral n = PlaceLateral();
  Set(n.valve, "Max Pressure", 0);
  Set(n.valve, "Min Flow", 100);
  Calculate();
  const std::vector<int32_t> codes = Warnings(n.valve);
  EXPECT_EQ(codes, (std::vector<int32_t>{5, 8, 10, 13}));
  EXPECT_EQ(AsModule([&] { return YDParametricObj(n.valve).GetParamString("__Warnings"); }), TXString("5;8;10;13;"));
  // Fixed limits: the warnings go at the next calculation.
  Set(n.valve, "Max Pressure", 1500);
  Set(n.valve, "Min Flow", 0.3);
  Calculate();
  EXPECT_TRUE(Warnings(n.valve).empty());
}

// An outlet's pressure limit is the smaller of its nozzle's and body's
// minimum, and a minimum of 0 means the other one is the limit: a designed
// 200 kPa is below 250 whichever of the two gives it.
TEST_F(CalcTest, OutletMinimumPressureFromNozzleAndBody) {
  SLateral n = PlaceLateral();
  struct Case {
    double nozzle, body;
    bool below;
  };
  for (const Case& c : {Case{0, 250, true}, Case{250, 0, true}, Case{0, 150, false}, Case{150, 0, false},
                        Case{150, 250, false}, Case{250, 300, true}, Case{0, 0, false}}) {
    Set(n.outlets[0], "Nozzle Min Pressure", c.nozzle);
    Set(n.outlets[0], "Body Min Pressure", c.body);
    Calculate();
    const std::vector<int32_t> codes = Warnings(n.outlets[0]);
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 6) != codes.end(), c.below) << c.nozzle << " " << c.body;
  }
}

// An object whose warnings a calculation clears is drawn again: with the
// warning icons on, its warning point goes, though nothing else about it
// changed.
TEST_F(CalcTest, ClearedWarningsAreNoLongerDrawn) {
  SLateral n = PlaceLateral();
  ASSERT_EQ(Say("menu IrrigationSettings 7"), 0);
  auto warningPoint = [&] {
    const auto* points = ydhost::ControlPoints(*host, ydhost::Document::IdOf(n.valve));
    if (!points) return false;
    for (const auto& p : *points)
      if (p.clientID == Extensions::EControlPoint::WarningPt) return true;
    return false;
  };
  Set(n.valve, "Max Pressure", 0);
  Calculate();
  ASSERT_FALSE(Warnings(n.valve).empty());
  EXPECT_TRUE(warningPoint());
  // The limit fixed in the record alone: only the calculation draws it anew.
  AsModule([&] { YDParametricObj(n.valve).SetParamReal("Max Pressure", 1500); });
  Calculate();
  EXPECT_TRUE(Warnings(n.valve).empty());
  EXPECT_FALSE(warningPoint());
}

// A pipe's warning points sit half-way along each of its segments as drawn:
// on a bent segment on the curve itself, not on the chord between its ends.
TEST_F(CalcTest, WarningPointsOfAPipeLieOnItsPath) {
  ASSERT_EQ(Say("menu IrrigationSettings 7"), 0);
  KDObjectHandle pipe = UseTool(u"IrrigationPipeTool", {{3000, 2000}, {13000, 2000}, {13000, 12000}}, 2);
  ASSERT_TRUE(pipe);
  AsModule([&] {
    YDFC::Math::YDPolygon2D bent;
    bent.AddVertex(0, 0);
    bent.AddVertex(10000, 0, YDFC::Math::kVertexBezier);
    bent.AddVertex(10000, 10000);
    bent.SetClosed(false);
    YDFC::YDObjects::YDPolygon2DObj path(bent);
    JD_SetCustomObjectPath(gHostCallBack, pipe, path.GetHandle());
    gSDK->ResetObject(pipe);
  });
  Calculate();
  ASSERT_FALSE(Warnings(pipe).empty());
  const auto* points = ydhost::ControlPoints(*host, ydhost::Document::IdOf(pipe));
  ASSERT_TRUE(points);
  // The two ends and one warning point per drawn segment, each reserved
  // point placed: the curve counts as one vertex.
  EXPECT_EQ(points->size(), 4u);
  EXPECT_TRUE(std::all_of(points->begin(), points->end(), [](const auto& p) { return p.placed; }));
  std::vector<YDFC::Math::YDPoint2D> warnings;
  for (const auto& p : *points) {
    if (p.clientID == Extensions::EControlPoint::WarningPt) warnings.emplace_back(p.position.x, p.position.y);
  }
  ASSERT_EQ(warnings.size(), 2u);
  AsModule([&] {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, pipe);
    for (const auto& w : warnings) {
      YDFC::Math::YDPoint2D nearest;
      double distance = 1e100;
      ASSERT_TRUE(Tools::NearestPointOnObject(path, w, nearest, distance));
      EXPECT_LT(distance, 1) << w.x << " " << w.y;
      // Off the chords, and apart from each other along both axes.
      EXPECT_GT(std::min(std::fabs(w.y), std::fabs(w.x - 10000)), 100) << w.x << " " << w.y;
    }
    EXPECT_GT(std::fabs(warnings[0].x - warnings[1].x), 100);
    EXPECT_GT(std::fabs(warnings[0].y - warnings[1].y), 100);
  });
}

// Two valves of one zone on the main add up; of two zones the larger counts.
TEST_F(CalcTest, ZonesOnTheMainLine) {
  // The same zone in another case is the same zone.
  double y0 = -40000;
  for (const char* second : {"A", "B", "a"}) {
    AsModule([] { gSDK->DeselectAllObjects(); });
    y0 += 40000;
    KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, y0}});
    Set(source, "Output Pressure", 450);
    UseTool(u"IrrigationPipeTool", {{0, y0}, {10000, y0}}, 1);
    KDObjectHandle v1 = UseTool(u"IrrigationValveTool", {{3000, y0}});
    KDObjectHandle v2 = UseTool(u"IrrigationValveTool", {{10000, y0}});
    SetText(v1, "Zone ID", "A");
    SetText(v2, "Zone ID", second);
    UseTool(u"IrrigationPipeTool", {{3000, y0}, {3000, y0 + 3000}}, 2);
    UseTool(u"IrrigationPipeTool", {{10000, y0}, {10000, y0 + 3000}}, 2);
    KDObjectHandle o1 = UseTool(u"IrrigationOutletTool", {{3000, y0 + 3000}});
    KDObjectHandle o2 = UseTool(u"IrrigationOutletTool", {{10000, y0 + 3000}});
    Set(o1, "Flow", 10);
    Set(o1, "Input Pressure", 200);
    Set(o2, "Flow", 15);
    Set(o2, "Input Pressure", 200);
    Calculate();
    EXPECT_NEAR(Real(v1, "Flow"), 10, 1e-9);
    EXPECT_NEAR(Real(v2, "Flow"), 15, 1e-9);
    EXPECT_NEAR(Real(source, "Flow"), second[0] == 'B' ? 15 : 25, 1e-9) << "second zone " << second;
  }
}

// With automatic calculation off, edits request nothing; the recalculate
// command still does.
TEST_F(CalcTest, AutomaticCalculationOffRequestsOnlyWhenForced) {
  AsModule([&] { Units().GetAutoCalculation(); });
  Units().SetAutoCalculation(false);
  PlaceLateral();
  EXPECT_FALSE(State().requested);
  AsModule([] { Tools::RequestCalculation(false); });
  EXPECT_FALSE(State().requested);
  AsModule([] { Tools::RequestCalculation(true); });
  EXPECT_TRUE(State().requested);
  Units().SetAutoCalculation(true);
}

// Synchronous: one call collects, calculates, writes back and regenerates;
// the regenerations ask for nothing new.
TEST_F(CalcTest, SynchronousRunEndsIdleAndApplyingRequestsNothing) {
  PlaceLateral();
  const int32_t applied = AsModule([] { return Tools::GetAppliedCalculations(); });
  const size_t begun = host->Log().Count("HostRequest 20861"), ended = host->Log().Count("HostRequest 20862"),
               edited = host->Log().Count("HostRequest 5573");
  Calculate();
  Tools::SCalculationState s = State();
  EXPECT_FALSE(s.requested || s.running || s.resultsReady || s.hasWorker || s.hasCurrent);
  EXPECT_EQ(AsModule([] { return Tools::GetAppliedCalculations(); }), applied + 1);
  EXPECT_EQ(host->Log().Count("HostRequest 20861"), begun + 1);
  EXPECT_EQ(host->Log().Count("HostRequest 20862"), ended + 1);
  EXPECT_EQ(host->Log().Count("HostRequest 5573"), edited + 1);
}

TEST_F(CalcTest, EmptyDocumentRunsAndReturnsToIdle) {
  Calculate();
  Tools::SCalculationState s = State();
  EXPECT_FALSE(s.requested || s.running || s.hasCurrent);
  AsModule([] {
    CIrrigationCalc calc;
    EXPECT_TRUE(calc.GetPieces().empty());
  });
}

// On the worker: the first call starts it and shows progress 40 of 100. A
// worker that has finished before the call's end is applied by that call
// (the host holds the call's "edited" request until it has); one still
// running is applied by a later call, which ends the progress.
TEST_F(CalcTest, AsynchronousRunIsAppliedOnceTheWorkerIsDone) {
  SLateral n = PlaceLateral();
  SetAsync(true);
  AsModule([] { Tools::RequestCalculation(true); });
  const int32_t applied = AsModule([] { return Tools::GetAppliedCalculations(); });
  ydhost::HostRequestHandler edited = host->Requests()[5573];
  int held = 0;
  host->Requests()[5573] = [edited, &held](void* in, void* out) {
    Tools::WaitForCalculationWorker();
    ++held;
    return edited(in, out);
  };
  AsModule([] { Tools::RunPendingCalculation(); });
  host->Requests()[5573] = edited;
  EXPECT_EQ(held, 2);  // the start's request and the finish's
  Tools::SCalculationState s = State();
  EXPECT_FALSE(s.running || s.resultsReady || s.hasWorker || s.hasCurrent);
  EXPECT_EQ(AsModule([] { return Tools::GetAppliedCalculations(); }), applied + 1);
  EXPECT_NEAR(Real(n.valve, "Calc Flow"), 30, 1e-9);

  AsModule([&] {
    YDParametricObj(n.valve).SetParamReal("Calc Flow", 0);
    Tools::HoldCalculationWorker(true);
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
  });
  s = State();
  EXPECT_TRUE(s.running && s.hasWorker && s.hasCurrent);
  EXPECT_FALSE(s.resultsReady);
  EXPECT_EQ(AsModule([] { return Tools::GetAppliedCalculations(); }), applied + 1);
  EXPECT_EQ(Real(n.valve, "Calc Flow"), 0);
  AsModule([] {
    Tools::HoldCalculationWorker(false);
    Tools::WaitForCalculationWorker();
    Tools::RunPendingCalculation();
  });
  s = State();
  EXPECT_FALSE(s.running || s.resultsReady || s.hasWorker || s.hasCurrent);
  EXPECT_EQ(AsModule([] { return Tools::GetAppliedCalculations(); }), applied + 2);
  EXPECT_NEAR(Real(n.valve, "Calc Flow"), 30, 1e-9);
}

// The module's end (-2) stops and joins a calculation still on its worker:
// the worker would otherwise run on in a library the host unloads.
TEST_F(CalcTest, TheModulesEndStopsACalculationOnItsWorker) {
  PlaceLateral();
  SetAsync(true);
  // The worker is held so that it is still running when the module ends
  // (a small network would otherwise be calculated before it is looked at).
  AsModule([] {
    Tools::HoldCalculationWorker(true);
    Tools::RequestCalculation(true);
  });
  AsModule([] { Tools::RunPendingCalculation(); });
  Tools::SCalculationState s = State();
  const bool runningOnWorker = s.running && s.hasWorker;
  IYDUnknown* none = nullptr;
  EXPECT_EQ(AsModule([&] { return plugin_module_main(-2, nullptr, YDIID{}, none, gHostCallBack); }), 0);
  AsModule([] { Tools::HoldCalculationWorker(false); });
  ASSERT_TRUE(runningOnWorker);
  s = State();
  EXPECT_FALSE(s.running || s.resultsReady || s.hasWorker || s.hasCurrent);
  // Only the running calculation is stopped: a recorded request stays.
  AsModule([] { Tools::RequestCalculation(true); });
  ASSERT_TRUE(State().requested);
  EXPECT_EQ(AsModule([&] { return plugin_module_main(-2, nullptr, YDIID{}, none, gHostCallBack); }), 0);
  EXPECT_TRUE(State().requested);
}

// A second request while the worker runs: the old calculation is stopped,
// joined and dropped; only the new one is applied.
TEST_F(CalcTest, SecondRequestRestartsTheCalculation) {
  PlaceLateral();
  SetAsync(true);
  const int32_t started = AsModule([] { return Tools::GetStartedCalculations(); });
  const int32_t applied = AsModule([] { return Tools::GetAppliedCalculations(); });
  AsModule([] {
    Tools::HoldCalculationWorker(true);
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
    Tools::HoldCalculationWorker(false);
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
    Tools::WaitForCalculationWorker();
    Tools::RunPendingCalculation();
  });
  EXPECT_EQ(AsModule([] { return Tools::GetStartedCalculations(); }), started + 2);
  EXPECT_EQ(AsModule([] { return Tools::GetAppliedCalculations(); }), applied + 1);
  EXPECT_FALSE(State().running);
}

// Cancelling drops the calculation; nothing reaches the objects, and a later
// request starts afresh.
TEST_F(CalcTest, CancelDropsTheResults) {
  SLateral n = PlaceLateral();
  SetAsync(true);
  AsModule([] {
    Tools::HoldCalculationWorker(true);
    Tools::RequestCalculation(true);
    Tools::RunPendingCalculation();
    Tools::CancelCalculation();
    Tools::HoldCalculationWorker(false);
  });
  Tools::SCalculationState s = State();
  EXPECT_FALSE(s.running || s.resultsReady || s.hasWorker || s.hasCurrent);
  AsModule([] { Tools::RunPendingCalculation(); });
  EXPECT_EQ(Real(n.valve, "Calc Flow"), 0);
  SetAsync(false);
  Calculate();
  EXPECT_NEAR(Real(n.valve, "Calc Flow"), 30, 1e-9);
}

// The update support runs the calculation on the first event of a document
// and then at most once a second; a closing document cancels.
TEST_F(CalcTest, AfterEventRunsAtMostOnceASecond) {
  const int32_t started = AsModule([] { return Tools::GetStartedCalculations(); });
  SLateral n = PlaceLateral();
  // The placing's events ran the first calculation; a second within the
  // second does not run, one after it does.
  EXPECT_GT(AsModule([] { return Tools::GetStartedCalculations(); }), started);
  ASSERT_EQ(Say("ticks 1000"), 0);
  ASSERT_EQ(Say("notify AFTE"), 0);
  EXPECT_NEAR(Real(n.valve, "Calc Flow"), 30, 1e-9);
  Set(n.outlets[0], "Flow", 20);
  EXPECT_EQ(Real(n.valve, "Calc Flow"), 30);  // the change's own event came too soon
  EXPECT_TRUE(State().requested);
  // The stamp counts 17 to a tick: 58 ticks are too soon, 59 are not.
  ASSERT_EQ(Say("ticks 58"), 0);
  ASSERT_EQ(Say("notify AFTE"), 0);
  EXPECT_EQ(Real(n.valve, "Calc Flow"), 30);
  ASSERT_EQ(Say("ticks 1"), 0);
  ASSERT_EQ(Say("notify AFTE"), 0);
  EXPECT_NEAR(Real(n.valve, "Calc Flow"), 40, 1e-9);
  SetAsync(true);
  Set(n.outlets[0], "Flow", 10);
  ASSERT_EQ(Say("ticks 1000"), 0);
  ASSERT_EQ(Say("notify AFTE"), 0);
  ASSERT_EQ(Say("notify DCLS"), 0);
  Tools::SCalculationState s = State();
  EXPECT_FALSE(s.running || s.hasWorker || s.hasCurrent);
}

TEST_F(CalcTest, MenuRecalculateRequestsAndSelectWarningsSelects) {
  SLateral n = PlaceLateral();
  KDObjectHandle alone = UseTool(u"IrrigationOutletTool", {{-50000, -50000}});
  AsModule([] {
    Tools::RunPendingCalculation();
    EXPECT_FALSE(Tools::GetCalculationState().requested);
  });
  ASSERT_EQ(Say("menu IrrigationSettings 3"), 0);
  EXPECT_TRUE(State().requested);
  AsModule([] { Tools::RunPendingCalculation(); });
  ASSERT_EQ(Say("menu IrrigationSettings 6"), 0);
  AsModule([&] {
    EXPECT_TRUE(JD_IsObjectSelected(gHostCallBack, alone));
    EXPECT_FALSE(JD_IsObjectSelected(gHostCallBack, n.valve));
  });
}

// The lateral solved by EPANET: the source as a reservoir at its output
// pressure, Hazen-Williams pipes of the sizes the calculation chose, the
// outlets as demands of 10 L/min. Available pressures at the valve and the
// end outlet, and the pressure the valve needs, agree within 3 %.
TEST_F(CalcTest, LateralAgreesWithEpanet) {
  SLateral n = PlaceLateral();
  SetPipeDiameters(20);
  Calculate();
  std::vector<KDObjectHandle> laterals = PipesOf(false);
  ASSERT_EQ(laterals.size(), 3u);
  std::sort(laterals.begin(), laterals.end(),
            [&](KDObjectHandle a, KDObjectHandle b) { return Real(a, "Calc Flow") > Real(b, "Calc Flow"); });
  std::ostringstream inp;
  inp.precision(12);
  inp << "[TITLE]\nlateral\n[JUNCTIONS]\nV 0 0\nO1 0 10\nO2 0 10\nO3 0 10\n[RESERVOIRS]\n";
  inp << "R " << Real(n.source, "Output Pressure") / kKPaPerMetre << "\n[PIPES]\n";
  auto pipe = [&](const char* id, const char* from, const char* to, KDObjectHandle h) {
    inp << id << " " << from << " " << to << " " << Real(h, "Length") / 1000 << " " << Real(h, "Inside Diameter") << " "
        << Real(h, "Pipe Coefficient") << " 0 Open\n";
  };
  pipe("M", "R", "V", n.main);
  pipe("L1", "V", "O1", laterals[0]);
  pipe("L2", "O1", "O2", laterals[1]);
  pipe("L3", "O2", "O3", laterals[2]);
  inp << "[OPTIONS]\nUnits LPM\nHeadloss H-W\nAccuracy 0.0000001\n[END]\n";
  std::map<std::string, double> solved = SolveWithEpanet(inp.str());
  ASSERT_FALSE(solved.empty()) << "node and epanet-js are needed";
  const double valve = solved["node V"] * kKPaPerMetre, end = solved["node O3"] * kKPaPerMetre;
  EXPECT_NEAR(Real(n.valve, "Calc Input Pressure"), valve, 0.03 * valve);
  EXPECT_NEAR(Real(n.outlets[2], "Calc Input Pressure"), end, 0.03 * end);
  const double required = 200 + (solved["link L1"] + solved["link L2"] + solved["link L3"]) * kKPaPerMetre;
  EXPECT_NEAR(Real(n.valve, "Input Pressure"), required, 0.03 * required);
}

}  // namespace

namespace {

// The valve drawn by a diagonal stroke through its insertion point, from
// (-300, -300) to (300, 300) of its own frame: the point where it shows off
// the pipes, (8200, 200) for the fixture's valve at (8000, 0). Module code.
int DrawValveAsAStroke(KDObjectHandle valve) {
  KDObjectHandle profile = JD_CreateGroup(gHostCallBack);
  WorldPt a, b;
  a.x = a.y = -300;
  b.x = b.y = 300;
  gSDK->AddObjectToContainer(JD_CreateLine(gHostCallBack, a, b), profile);
  JD_SetCustomObjectProfileGroup(gHostCallBack, valve, profile);
  JD_ResetObject(gHostCallBack, valve);
  return 0;
}

// The host finds a network object under the cursor, and at a point, by what
// it draws in its own frame: the valve by its stroke, pipes by their path;
// a point near none of them finds nothing.
TEST_F(CalcTest, TheObjectUnderTheCursorIsWhatItDraws) {
  SLateral n = PlaceLateral();
  AsModule([&] { return DrawValveAsAStroke(n.valve); });
  const std::vector<KDObjectHandle> lateral = PipesOf(false);
  ASSERT_EQ(lateral.size(), 3u);
  struct Case {
    double x, y;
    KDObjectHandle expected;
  };
  const Case cases[] = {{8200, 200, n.valve},     {7750.5, -250, n.valve}, {8000, 3000, lateral[1]},
                        {4000, 0.5, n.main},      {8200, -200, nullptr},  {8000, 7000, nullptr}};
  ASSERT_TRUE(Tool().Begin(u"IrrigationSelectConnectedTool"));
  for (const Case& c : cases) {
    ASSERT_EQ(Say("tool-hover " + std::to_string(c.x) + " " + std::to_string(c.y)), 0);
    WorldPt at;
    at.x = c.x;
    at.y = c.y;
    EXPECT_EQ(AsModule([] { return gSDK->GetObjectUnderCursor(); }), c.expected) << c.x << " " << c.y;
    EXPECT_EQ(AsModule([&] { return gSDK->PickObjectAtPoint(at); }), c.expected) << c.x << " " << c.y;
  }
  Tool().End();
}

// Pointing at the valve and clicking selects it, its lateral and the
// outlets it feeds, not the source or the main; a lone outlet feeds
// nothing: the alert. A click without an object under the cursor only
// deselects.
TEST_F(CalcTest, SelectConnectedSelectsDownstream) {
  SLateral n = PlaceLateral();
  AsModule([&] { return DrawValveAsAStroke(n.valve); });
  KDObjectHandle alone = UseTool(u"IrrigationOutletTool", {{-50000, -50000}});
  auto selected = [&](KDObjectHandle h) { return AsModule([&] { return JD_IsObjectSelected(gHostCallBack, h); }); };
  const double vx = 8200, vy = 200;  // the valve's stroke
  auto pointAndClick = [&](double x, double y, bool hover) {
    ASSERT_TRUE(Tool().Begin(u"IrrigationSelectConnectedTool"));
    if (hover) ASSERT_EQ(Say("tool-hover " + std::to_string(x) + " " + std::to_string(y)), 0);
    Tool().Click(WorldPt3{x, y, 0});
    Tool().Complete();
    Tool().End();
  };
  const size_t told = host->Log().Count("ISDK::BeforeSelectObject");
  pointAndClick(vx, vy, true);
  // The host hears of each object before it is selected: the valve, the
  // lateral's pieces and the outlets.
  EXPECT_EQ(host->Log().Count("ISDK::BeforeSelectObject"), told + 1 + PipesOf(false).size() + n.outlets.size());
  EXPECT_TRUE(selected(n.valve));
  for (KDObjectHandle o : n.outlets) EXPECT_TRUE(selected(o));
  for (KDObjectHandle p : PipesOf(false)) EXPECT_TRUE(selected(p));
  EXPECT_FALSE(selected(n.source));
  EXPECT_FALSE(selected(n.main));
  const size_t alerts = ydhost::UIModel::Of(*host).Alerts().size();
  pointAndClick(-50000, -50000, true);
  EXPECT_FALSE(selected(alone));
  EXPECT_FALSE(selected(n.valve));
  ASSERT_EQ(ydhost::UIModel::Of(*host).Alerts().size(), alerts + 1);
  EXPECT_EQ(ydhost::UIModel::Of(*host).Alerts().back().texts.at(0), u"Nothing is connected downstream of this object.");
  // Pointed at nothing: the click only deselects, and nothing is said.
  pointAndClick(vx, vy, true);
  ASSERT_TRUE(selected(n.valve));
  pointAndClick(vx + 50000, vy, true);
  EXPECT_FALSE(selected(n.valve));
  for (KDObjectHandle o : n.outlets) EXPECT_FALSE(selected(o));
  EXPECT_EQ(ydhost::UIModel::Of(*host).Alerts().size(), alerts + 1);
  // The object pointed at stays the one a click takes until the cursor
  // moves again.
  pointAndClick(vx, vy, true);
  Tool().Begin(u"IrrigationSelectConnectedTool");
  Tool().Complete();
  Tool().End();
  EXPECT_TRUE(selected(n.valve));
  // The tool tells its message through its set-up's mode bar.
  EXPECT_EQ(ydhost::ToolMessage(), u"Click an object to select what it feeds");
}

}  // namespace

namespace {

// Each menu item runs the command of its name, in item order; an index or
// a name outside the menu gives none.
TEST(IrrigationMenuTest, ItemsCarryTheirCommandNames) {
  const char* const names[] = {"IrrigationSettings",         "IrrigationSizePipes",       "IrrigationRecalculate",
                               "IrrigationToggleDisplay",    "IrrigationSelectConnected", "IrrigationSelectWarnings",
                               "IrrigationShowWarningIcons", "IrrigationHideWarningIcons"};
  for (int32_t item = 1; item <= 8; ++item) {
    EXPECT_STREQ(Irrigation::Extensions::MenuCommandName(item), names[item - 1]) << item;
    EXPECT_EQ(Irrigation::Extensions::MenuItemOfCommand(names[item - 1]), item) << item;
  }
  EXPECT_EQ(Irrigation::Extensions::kMenuSelectConnected,
            Irrigation::Extensions::MenuItemOfCommand("IrrigationSelectConnected"));
  for (int32_t outside : {0, 9, -1}) EXPECT_STREQ(Irrigation::Extensions::MenuCommandName(outside), "") << outside;
  EXPECT_EQ(Irrigation::Extensions::MenuItemOfCommand("IrrigationSettingsX"), 0);
  EXPECT_EQ(Irrigation::Extensions::MenuItemOfCommand(nullptr), 0);
}

// Menu item 5 hands the user over to the select-connected tool: the tool
// runs after the command and its click selects the valve's network. An
// identifier that names no tool leaves the running tool alone.
TEST_F(CalcTest, MenuSelectConnectedStartsTheTool) {
  SLateral n = PlaceLateral();
  ASSERT_FALSE(Tool().Running());
  ASSERT_EQ(Say("menu IrrigationSettings 5"), 0);
  ASSERT_TRUE(Tool().Running());
  AsModule([] { gSDK->SelectToolByGUID(YDIID::FromString("{00000000-0000-0000-0000-0000000000A1}")); });
  ASSERT_TRUE(Tool().Running());
  AsModule([&] { return DrawValveAsAStroke(n.valve); });
  const double x = 8200, y = 200;  // the valve's stroke
  ASSERT_EQ(Say("tool-hover " + std::to_string(x) + " " + std::to_string(y)), 0);
  Tool().Click(WorldPt3{x, y, 0});
  Tool().Complete();
  Tool().End();
  auto selected = [&](KDObjectHandle h) { return AsModule([&] { return JD_IsObjectSelected(gHostCallBack, h); }); };
  EXPECT_TRUE(selected(n.valve));
  for (KDObjectHandle o : n.outlets) EXPECT_TRUE(selected(o));
  EXPECT_FALSE(selected(n.main));
}

// A main with a right-angled bend has one elbow (size, 0), (size, 90); a
// main that a valve splits continues straight into its second piece: a
// junction (size, 0), (size, 180) at the split.
TEST_F(CalcTest, FittingsAtBendsAndJunctions) {
  KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, 0}});
  KDObjectHandle bent = UseTool(u"IrrigationPipeTool", {{0, 0}, {5000, 0}, {5000, 5000}}, 1);
  UseTool(u"IrrigationValveTool", {{2000, 0}});
  ASSERT_TRUE(source && bent);
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.CollectFittings();
    const CIrrigationCalc::SPiece* first = nullptr;
    const CIrrigationCalc::SPiece* second = nullptr;
    for (const auto& p : calc.GetPieces())
      if (p.kind == Tools::kPipe) (p.handle == bent ? first : second) = &p;
    ASSERT_TRUE(first && second);
    // The first piece (0,0)-(2000,0) continues into the second.
    ASSERT_EQ(first->fittings.size(), 1u);
    const auto& junction = first->fittings[0];
    ASSERT_EQ(junction.sides.size(), 2u);
    EXPECT_NEAR(junction.sides[0].angle, 0, 1e-9);
    EXPECT_NEAR(junction.sides[1].angle, 180, 1e-6);
    EXPECT_NEAR(junction.location.x, 2000, 1e-7);
    EXPECT_NEAR(junction.location.y, 0, 1e-7);
    // The second piece bends at (5000, 0).
    ASSERT_EQ(second->fittings.size(), 1u);
    const auto& elbow = second->fittings[0];
    ASSERT_EQ(elbow.sides.size(), 2u);
    EXPECT_NEAR(elbow.sides[0].angle, 0, 1e-9);
    EXPECT_NEAR(elbow.sides[1].angle, 90, 1e-6);
    EXPECT_NEAR(elbow.location.x, 5000, 1e-7);
    EXPECT_NEAR(elbow.location.y, 0, 1e-7);
    // A second collection replaces the first's fittings, it does not add to them.
    calc.CollectFittings();
    EXPECT_EQ(first->fittings.size(), 1u);
    EXPECT_EQ(second->fittings.size(), 1u);
    ASSERT_EQ(second->fittings[0].sides.size(), 2u);
    EXPECT_NEAR(second->fittings[0].sides[1].angle, 90, 1e-6);
    calc.WriteBackParams(false);
  });
}

// A pipe drawn with a rounded corner bends along its arc: the arc is one
// vertex of the drawn path, not a fitting at every step of its flattening.
// Only its sharp corner gets an elbow.
TEST_F(CalcTest, ACurvedPipeHasElbowsOnlyAtItsDrawnCorners) {
  KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, 0}});
  KDObjectHandle curved = UseTool(u"IrrigationPipeTool", {{0, 0}, {5000, 0}, {5000, 5000}, {10000, 5000}}, 1);
  ASSERT_TRUE(source && curved);
  AsModule([&] {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, curved);
    ASSERT_TRUE(path);
    YDFC::Math::YDPolygon2D p;
    YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(p);
    ASSERT_EQ(p.GetVertexCount(), 4u);
    p.SetVertexType(1, YDFC::Math::kVertexArc);
    p.SetArcRadius(1, 2000);
    YDFC::YDObjects::YDPolygon2DObj rounded(p);
    JD_SetCustomObjectPath(gHostCallBack, curved, rounded.GetHandle());
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.CollectFittings();
    const CIrrigationCalc::SPiece* pipe = nullptr;
    for (const auto& piece : calc.GetPieces())
      if (piece.handle == curved) pipe = &piece;
    ASSERT_TRUE(pipe && pipe->path && pipe->flatPath);
    EXPECT_EQ(pipe->path->GetVertexCount(), 4u);
    EXPECT_GT(pipe->flatPath->GetVertexCount(), 5u);
    ASSERT_EQ(pipe->fittings.size(), 1u);
    const auto& elbow = pipe->fittings[0];
    ASSERT_EQ(elbow.sides.size(), 2u);
    EXPECT_NEAR(elbow.sides[1].angle, 90, 1e-6);
    EXPECT_NEAR(elbow.location.x, 5000, 1e-7);
    EXPECT_NEAR(elbow.location.y, 5000, 1e-7);
  });
}

// The sides' order is a strict weak ordering, also for sizes a hair apart:
// a ~ b and b ~ c "nearly" while a and c are not would leave std::sort
// without one. Incomparability must be transitive and the order asymmetric.
// Pieces of a downward round go on together while their flows stay within
// 0.1 L/min of each other when either flow is that small, else within a tenth
// of the larger flow.
TEST(DownwardRounds, FlowsGoOnTogetherWithinATenth) {
  struct Case {
    double a, b;
    bool together;
  } cases[] = {
      {0.05, 0.14, true},  {0.14, 0.05, true}, {0.05, 0.2, false}, {0, 0.1, true},   {0.1, 0.21, false},
      {10, 10.9, true},    {11.2, 10, false},  {100, 111, true},   {100, 112, false}, {0.5, 0.55, true},
      // On the bounds: a flow of exactly 0.1 still counts as small, and a
      // difference of exactly the tolerance still goes on together.
      {0.1, 0.19, true},   {0.2, 0.1, true},   {9, 10, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tools::FlowsGoOnTogether(c.a, c.b), c.together) << c.a << " and " << c.b;
}

// Sizes that are nearly equal count as one size: their sides go by angle.
TEST(FittingSideOrder, NearlyEqualSizesGoByAngle) {
  using Side = CIrrigationCalc::SFittingSide;
  const double e = 1e-13;
  auto before = CIrrigationCalc::FittingSideBefore;
  EXPECT_TRUE(before(Side{1 + 0.6 * e, 0}, Side{1, 90}));
  EXPECT_FALSE(before(Side{1, 90}, Side{1 + 0.6 * e, 0}));
  EXPECT_TRUE(before(Side{1, 90}, Side{2, 0}));
  EXPECT_FALSE(before(Side{1, 0}, Side{1, 0}));
}

}  // namespace

namespace {

class CalcCatalogTest : public CalcTest {
 protected:
  void SetUp() override {
    catalogues = true;
    CalcTest::SetUp();
  }
};

// Fittings take each pipe's values as the passes wrote them: the size the
// sizing at flow chose (not the one stored before), the type and the
// calculated output pressure.
TEST_F(CalcCatalogTest, FittingsTakeTheWrittenSizes) {
  SLateral n = PlaceLateral();
  const std::vector<KDObjectHandle> laterals = PipesOf(false);
  ASSERT_EQ(laterals.size(), 3u);
  for (KDObjectHandle h : laterals)
    AsModule([&] {
      YDParametricObj params(h);
      params.SetParamBool("Min Pipe Size at Flow", true);
      params.SetParamReal("Pipe Size", 999);
    });
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.ResetMinPipeSizes();
    calc.RunFlowPass();
    bool sizes = false;
    calc.RunPressurePass(sizes);
    if (sizes) calc.RunFlowPass();
    calc.CollectFittings();
    size_t junctions = 0;
    for (const auto& p : calc.GetPieces()) {
      if (p.kind != Tools::kPipe || p.isMain) continue;
      Data::CDataPipe& d = *p.pipeData;
      ASSERT_NE(d.GetReal("Pipe Size"), 999);
      for (const auto& f : p.fittings) {
        ++junctions;
        EXPECT_EQ(f.sides[0].size, d.GetReal("Pipe Size"));
        for (size_t k = 1; k < f.sides.size(); ++k) EXPECT_NE(f.sides[k].size, 999);
        EXPECT_TRUE(f.material == d.GetText("Pipe Type"));
        EXPECT_EQ(f.pressure, d.GetReal("Calc Output Pressure"));
        EXPECT_EQ(f.flow, d.GetReal("Calc Flow"));
      }
    }
    EXPECT_EQ(junctions, 2u);  // the first two pieces continue into the next
  });
}

// A pipe sized at flow takes only a size its line's sizing list admits, and
// the size written is the one the passes computed with: with {30} only the
// 32 (inside 35) of the pipe's sizes is admitted on the laterals.
TEST_F(CalcCatalogTest, SizingAtFlowWritesTheListedSize) {
  PlaceLateral();
  const std::vector<KDObjectHandle> laterals = PipesOf(false);
  ASSERT_EQ(laterals.size(), 3u);
  for (KDObjectHandle h : laterals)
    AsModule([&] {
      YDParametricObj params(h);
      params.SetParamString("Pipe Type", TXString("PVC Class 200"));
      params.SetParamBool("Min Pipe Size at Flow", true);
      params.SetParamReal("Pipe Size", 20);
      params.SetParamReal("Inside Diameter", 22);
    });
  AsModule([&] {
    Data::CPipeDef lateral = Units().GetLateralLineDef();
    lateral.sizingList = {30};
    Units().SetLateralLineDef(lateral);
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.RunFlowPass();
    bool sizes = false;
    calc.RunPressurePass(sizes);
    for (const auto& p : calc.GetPieces()) {
      if (p.kind != Tools::kPipe || p.isMain) continue;
      EXPECT_EQ(p.pipeData->GetReal("Pipe Size"), 32);
      EXPECT_EQ(p.pipeData->GetReal("Inside Diameter"), 35);
    }
  });
}

// Outlets whose nozzle tables follow Q = K * p^0.5 against EPANET emitters of
// the same law: each outlet's flow at the pressure it gets within 5 %.
TEST_F(CalcCatalogTest, OutletTablesAgreeWithEpanetEmitters) {
  constexpr double kK = 0.7;  // L/min per kPa^0.5
  std::string table = R"({"data":[)";
  for (int p = 50; p <= 500; p += 10) {
    char row[160];
    std::snprintf(row, sizeof row, R"(%s{"Arc":"360","Pressure":"%d","Flow":"%.12g","Radius":"4"})", p == 50 ? "" : ",",
                  p, kK * std::sqrt(double(p)));
    table += row;
  }
  table += "]}";
  SLateral n = PlaceLateral();
  for (KDObjectHandle o : n.outlets) {
    AsModule([&] {
      YDParametricObj params(o);
      params.SetParamString("Type", TXString("Rotor"));
      params.SetParamString("Nozzle Performance", TXString(table.c_str()));
      params.SetParamReal("Input Pressure", 200);
      gSDK->ResetObject(o);
    });
  }
  // The tables load from their texts through host services: before the
  // passes, so that the passes themselves ask the host nothing.
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    const size_t before = host->Log().Size();
    calc.RunFlowPass();
    bool sizes = false;
    calc.RunPressurePass(sizes);
    calc.CheckLimits();
    EXPECT_EQ(host->Log().Size(), before);
    calc.WriteBackParams(false);
  });
  Calculate();
  ASSERT_NEAR(Real(n.outlets[0], "Flow"), kK * std::sqrt(200.0), 1e-6);  // the design flow came from the table
  std::vector<KDObjectHandle> laterals = PipesOf(false);
  ASSERT_EQ(laterals.size(), 3u);
  std::sort(laterals.begin(), laterals.end(),
            [&](KDObjectHandle a, KDObjectHandle b) { return Real(a, "Calc Flow") > Real(b, "Calc Flow"); });
  std::ostringstream inp;
  inp.precision(12);
  inp << "[TITLE]\nemitters\n[JUNCTIONS]\nV 0 0\nO1 0 0\nO2 0 0\nO3 0 0\n[RESERVOIRS]\n";
  inp << "R " << Real(n.source, "Output Pressure") / kKPaPerMetre << "\n[PIPES]\n";
  auto pipe = [&](const char* id, const char* from, const char* to, KDObjectHandle h) {
    inp << id << " " << from << " " << to << " " << Real(h, "Length") / 1000 << " " << Real(h, "Inside Diameter") << " "
        << Real(h, "Pipe Coefficient") << " 0 Open\n";
  };
  pipe("M", "R", "V", n.main);
  pipe("L1", "V", "O1", laterals[0]);
  pipe("L2", "O1", "O2", laterals[1]);
  pipe("L3", "O2", "O3", laterals[2]);
  const double c = kK * std::sqrt(kKPaPerMetre);  // L/min per m^0.5
  inp << "[EMITTERS]\nO1 " << c << "\nO2 " << c << "\nO3 " << c << "\n";
  inp << "[OPTIONS]\nUnits LPM\nHeadloss H-W\nAccuracy 0.0000001\n[END]\n";
  std::map<std::string, double> solved = SolveWithEpanet(inp.str());
  ASSERT_FALSE(solved.empty()) << "node and epanet-js are needed";
  const char* nodes[] = {"O1", "O2", "O3"};
  for (size_t i = 0; i < 3; ++i) {
    const double theirs = solved[std::string("demand ") + nodes[i]];
    ASSERT_GT(theirs, 0);
    EXPECT_NEAR(Real(n.outlets[i], "Calc Flow"), theirs, 0.05 * theirs) << nodes[i];
  }
}

// The nozzle table as the passes hold it: only the rows the outlet's arc
// uses take part (rows of no arc, of its arc and of larger arcs; the table
// is ordered by arc, then pressure), and past them the table's own last row
// answers even when it is of another arc, as the record's look-up does.
TEST_F(CalcCatalogTest, NozzleTableKeepsTheArcsRowsAndTheTablesLastRow) {
  struct SCase {
    double pressure, flow, radius;
  };
  struct STable {
    const char* rows;
    size_t used;
    double lastFlow;
    std::vector<SCase> cases;
  };
  const STable tables[] = {
      // A 90-degree row between the rows used: skipped at 150 kPa.
      {R"({"Arc":"0","Pressure":"100","Flow":"5","Radius":"4"},)"
       R"({"Arc":"90","Pressure":"150","Flow":"1","Radius":"2"},)"
       R"({"Arc":"360","Pressure":"200","Flow":"8","Radius":"6"})",
       2, 8, {{150, 6.5, 5}, {200, 8, 6}, {50, 2.5, 2}, {250, 8, 6}}},
      // The last row is of an arc the outlet does not use: it answers past
      // the rows used.
      {R"({"Arc":"0","Pressure":"100","Flow":"5","Radius":"4"},)"
       R"({"Arc":"0","Pressure":"200","Flow":"8","Radius":"6"},)"
       R"({"Arc":"90","Pressure":"150","Flow":"1","Radius":"3"})",
       2, 1, {{150, 6.5, 5}, {250, 1, 3}}},
  };
  SLateral n = PlaceLateral();
  KDObjectHandle o = n.outlets[0];
  for (const STable& t : tables) {
    AsModule([&] {
      YDParametricObj params(o);
      params.SetParamString("Type", TXString("Rotor"));
      params.SetParamBool("Nozzle Pressure Regulation", false);
      params.SetParamReal("Nozzle Arc", 360);
      params.SetParamString("Nozzle Performance", TXString((std::string(R"({"data":[)") + t.rows + "]}").c_str()));
      gSDK->ResetObject(o);
    });
    AsModule([&] {
      Data::CDataOutlet outlet(o);
      const Data::CDataOutlet::SPerformanceTable held = outlet.GetPerformanceTable();
      ASSERT_TRUE(held.hasRows);
      EXPECT_EQ(held.rows.size(), t.used);
      EXPECT_EQ(held.last.flow, t.lastFlow);
      for (const SCase& c : t.cases) {
        double flow = -1, radius = -1, radius2 = -1;
        held.GetPerformanceAtPressure(c.pressure, false, flow, radius, radius2);
        EXPECT_NEAR(flow, c.flow, 1e-9) << c.pressure;
        EXPECT_NEAR(radius, c.radius, 1e-9) << c.pressure;
        double ownFlow = -1, ownRadius = -1, ownRadius2 = -1;
        outlet.GetPerformanceAtPressure(c.pressure, false, ownFlow, ownRadius, ownRadius2);
        EXPECT_EQ(ownFlow, flow) << c.pressure;
      }
    });
  }
}

}  // namespace


namespace {

// The passes read each record once and keep what they write back: a second
// flow pass after the pressure pass (a pipe turned round, its elevations
// swapped and stored) designs what the first did, and the smallest sizes
// reset after the records were read reach the passes as they reach the
// records.
TEST_F(CalcTest, PassValuesFollowWhatIsWrittenBack) {
  KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, 0}});
  Set(source, "Output Pressure", 450);
  UseTool(u"IrrigationPipeTool", {{0, 0}, {8000, 0}}, 1);
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{8000, 0}});
  KDObjectHandle lateral = UseTool(u"IrrigationPipeTool", {{8000, 6000}, {8000, 0}}, 2);
  KDObjectHandle outlet = UseTool(u"IrrigationOutletTool", {{8000, 6000}});
  Set(outlet, "Flow", 10);
  Set(outlet, "Input Pressure", 200);
  AsModule([&] {
    YDParametricObj params(lateral);
    params.SetParamReal("Starting Elevation", -3000);
    params.SetParamReal("Ending Elevation", 0);
    params.SetParamBool("Min Pipe Size at Flow", true);
  });
  auto lateralPiece = [&](CIrrigationCalc& calc) -> CIrrigationCalc::SPiece& {
    for (auto& p : calc.GetPieces())
      if (p.handle == lateral) return p;
    ADD_FAILURE() << "no lateral";
    return calc.GetPieces().front();
  };
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.ResetMinPipeSizes();
    calc.RunFlowPass();
    Data::CDataPipe& d = *lateralPiece(calc).pipeData;
    const double designed = d.GetReal("Input Pressure");
    bool sizes = false;
    calc.RunPressurePass(sizes);
    // Stored in flow order now: the valve end first.
    ASSERT_NEAR(d.GetReal("Starting Elevation"), 0, 1e-9);
    calc.RunFlowPass();
    EXPECT_NEAR(d.GetReal("Input Pressure"), designed, 1e-9 * designed);
  });
  // The same calculation with the reset sizes in the records before they
  // are read: the same sweeps and pressures.
  auto run = [&](bool resetFirst) {
    return AsModule([&] {
      if (resetFirst) {
        YDParametricObj(lateral).SetParamReal("Inside Diameter", 0);
      }
      CIrrigationCalc calc;
      calc.StoreParams();
      calc.ResetMinPipeSizes();
      bool sizes = false;
      calc.RunPressurePass(sizes);
      const auto result = std::make_pair(calc.GetLastSweepCount(),
                                         lateralPiece(calc).pipeData->GetReal("Calc Input Pressure"));
      return result;
    });
  };
  // Whether a valve is fed is stored as the last sweep found it: the fed
  // one yes, one without a source no.
  KDObjectHandle lone = UseTool(u"IrrigationValveTool", {{40000, 0}});
  UseTool(u"IrrigationPipeTool", {{40000, 0}, {40000, 3000}}, 2);
  KDObjectHandle loneOutlet = UseTool(u"IrrigationOutletTool", {{40000, 3000}});
  Set(loneOutlet, "Flow", 10);
  Calculate();
  auto fed = [&](KDObjectHandle v) {
    return AsModule([&] { return YDParametricObj(v).GetParamBool("__ConnectedToPOC"); });
  };
  EXPECT_TRUE(fed(valve));
  EXPECT_FALSE(fed(lone));
  AsModule([&] { YDParametricObj(lateral).SetParamReal("Inside Diameter", 30); });
  const auto afterReading = run(false);
  AsModule([&] { YDParametricObj(lateral).SetParamReal("Inside Diameter", 30); });
  const auto inRecords = run(true);
  EXPECT_EQ(afterReading.first, inRecords.first);
  EXPECT_EQ(afterReading.second, inRecords.second);
}

// The calculation keeps its own copies of the sizing lists: the settings
// dialog may replace the service's lists while a worker runs.
TEST_F(CalcTest, SizingListsAreCopiedAtConstruction) {
  AsModule([&] {
    Data::CPipeDef main = Units().GetMainLineDef();
    main.sizingList = {20, 25, 32};
    Units().SetMainLineDef(main);
    CIrrigationCalc calc;
    main.sizingList = {50};
    Units().SetMainLineDef(main);
    EXPECT_EQ(calc.GetSizingListMain(), (std::vector<double>{20, 25, 32}));
    EXPECT_NEAR(calc.GetMaxVelocityMain(), main.maxVelocity, 1e-12);
  });
}

}  // namespace

namespace {

// The display switch turns the designed/calculated setting; the warning
// icon items store the document setting and regenerate every object.
TEST_F(CalcTest, MenuDisplaySwitchAndWarningIcons) {
  SLateral n = PlaceLateral();
  const bool designed = AsModule([&] { return Units().GetDisplayDesignedInfo(); });
  ASSERT_EQ(Say("menu IrrigationSettings 4"), 0);
  EXPECT_EQ(AsModule([&] { return Units().GetDisplayDesignedInfo(); }), !designed);
  ASSERT_EQ(Say("menu IrrigationSettings 4"), 0);
  EXPECT_EQ(AsModule([&] { return Units().GetDisplayDesignedInfo(); }), designed);
  ASSERT_EQ(Say("menu IrrigationSettings 8"), 0);
  EXPECT_FALSE(AsModule([] { return Data::GetDocWarningsVisible(); }));
  TXString stored;
  AsModule([&] { gSDK->GetSavedSetting("CIrrigationUnitsImpl", "DocWarningsVisible", stored); });
  EXPECT_EQ(stored, TXString("false"));
  ASSERT_EQ(Say("menu IrrigationSettings 7"), 0);
  EXPECT_TRUE(AsModule([] { return Data::GetDocWarningsVisible(); }));
  (void)n;
}

}  // namespace

namespace {

// A lateral drawn against the flow (from its far end to the valve) whose far
// end lies 3 m below the valve: the first calculation already takes the
// pipe's elevations in the flow's order: the outlet gains the 3 m of fall.
TEST_F(CalcTest, ReversedPipeTakesItsElevationsInFlowOrderOnTheFirstCalculation) {
  KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, 0}});
  Set(source, "Output Pressure", 450);
  UseTool(u"IrrigationPipeTool", {{0, 0}, {8000, 0}}, 1);
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{8000, 0}});
  KDObjectHandle lateral = UseTool(u"IrrigationPipeTool", {{8000, 6000}, {8000, 0}}, 2);
  KDObjectHandle outlet = UseTool(u"IrrigationOutletTool", {{8000, 6000}});
  Set(outlet, "Flow", 10);
  Set(outlet, "Input Pressure", 200);
  SetPipeDiameters(20);
  // Drawn order: the path starts at the far end, 3 m below the valve end.
  AsModule([&] {
    YDParametricObj params(lateral);
    params.SetParamReal("Starting Elevation", -3000);
    params.SetParamReal("Ending Elevation", 0);
  });
  Calculate();
  const double first = Real(outlet, "Calc Input Pressure");
  // The written-back start elevation is the valve end's.
  EXPECT_NEAR(Real(lateral, "Starting Elevation"), 0, 1e-9);
  const double atValve = Real(valve, "Calc Output Pressure");
  const double friction =
      Friction(10, Real(lateral, "Inside Diameter"), Real(lateral, "Length"), Real(lateral, "Pipe Coefficient"));
  EXPECT_NEAR(first, atValve - friction + 3000 * 0.009794717541240146, 1e-9 * first);
}

// A main line and a lateral both drawn against the flow on a slope: the
// first calculation already writes what every later one writes, the
// elevation change's sign included (it follows the flow: water running
// downhill gains pressure).
TEST_F(CalcTest, FirstCalculationAfterReversedPipesEqualsTheSecond) {
  KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, 0}});
  Set(source, "Output Pressure", 450);
  KDObjectHandle main = UseTool(u"IrrigationPipeTool", {{8000, 0}, {0, 0}}, 1);
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{8000, 0}});
  KDObjectHandle lateral = UseTool(u"IrrigationPipeTool", {{8000, 6000}, {8000, 0}}, 2);
  std::vector<KDObjectHandle> outlets;
  for (double y : {3000.0, 6000.0}) {
    KDObjectHandle o = UseTool(u"IrrigationOutletTool", {{8000, y}});
    Set(o, "Flow", 12);
    Set(o, "Input Pressure", 180);
    outlets.push_back(o);
  }
  // Drawn order: the main starts at the valve 1.5 m below the source, the
  // lateral at its far end 3 m below the valve.
  AsModule([&] {
    YDParametricObj(main).SetParamReal("Starting Elevation", -1500);
    YDParametricObj(main).SetParamReal("Ending Elevation", 0);
    YDParametricObj(lateral).SetParamReal("Starting Elevation", -4500);
    YDParametricObj(lateral).SetParamReal("Ending Elevation", -1500);
  });
  const std::vector<std::pair<KDObjectHandle, std::vector<const char*>>> watched = {
      {main,
       {"Starting Elevation", "Ending Elevation", "Calc Input Pressure", "Calc Output Pressure", "Calc Flow",
        "Calc Velocity", "Calc Friction Pressure Loss", "Calc Elev Pressure Change", "Input Pressure",
        "Output Pressure", "Flow", "Velocity", "Friction Pressure Loss", "Elev Pressure Change"}},
      {lateral,
       {"Starting Elevation", "Ending Elevation", "Calc Input Pressure", "Calc Output Pressure", "Calc Flow",
        "Calc Velocity", "Calc Friction Pressure Loss", "Calc Elev Pressure Change", "Input Pressure",
        "Output Pressure", "Flow", "Velocity", "Friction Pressure Loss", "Elev Pressure Change"}},
      {valve, {"Calc Input Pressure", "Calc Output Pressure", "Calc Flow", "Input Pressure", "Output Pressure"}},
      {outlets[0], {"Calc Input Pressure", "Calc Flow"}},
      {outlets[1], {"Calc Input Pressure", "Calc Flow"}},
  };
  auto snapshot = [&] {
    std::vector<double> values;
    for (const auto& [h, names] : watched)
      for (const char* name : names) values.push_back(Real(h, name));
    return values;
  };
  Calculate();
  const std::vector<double> once = snapshot();
  Calculate();
  const std::vector<double> twice = snapshot();
  size_t at = 0;
  for (const auto& [h, names] : watched)
    for (const char* name : names) {
      EXPECT_NEAR(once[at], twice[at], 1e-9 * std::max(1.0, std::fabs(twice[at]))) << name;
      ++at;
    }
  // Both pipes run downhill in the flow's order: each gains pressure.
  EXPECT_NEAR(Real(main, "Calc Elev Pressure Change"), 1500 * 0.009794717541240146, 1e-9);
  EXPECT_NEAR(Real(lateral, "Calc Elev Pressure Change"), 3000 * 0.009794717541240146, 1e-9);
  EXPECT_NEAR(Real(main, "Starting Elevation"), 0, 1e-9);
  EXPECT_NEAR(Real(lateral, "Starting Elevation"), -1500, 1e-9);
}


// A pipe sized at its flow whose type lists no sizes has no size to take:
// its diameter stays as the start of the calculation left it.
TEST_F(CalcTest, ASizedPipeWithoutSizesKeepsItsResetDiameter) {
  SLateral n = PlaceLateral();
  AsModule([&] {
    YDParametricObj params(n.lateral);
    params.SetParamBool("Min Pipe Size at Flow", true);
    params.SetParamReal("Inside Diameter", 30);
  });
  Calculate();
  EXPECT_EQ(Real(n.lateral, "Inside Diameter"), 0);
  EXPECT_TRUE(std::isfinite(Real(n.lateral, "Calc Input Pressure")));
}

// A network with a loop (a lateral closing back on its valve), a pipe of
// zero length and a pipe without a diameter: the calculation ends, every
// value it wrote is a number, and the loop's closing pipe is reached from
// the valve like the others.
TEST_F(CalcTest, LoopZeroLengthAndMissingDiameterEndWithFiniteValues) {
  KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, 0}});
  Set(source, "Output Pressure", 450);
  UseTool(u"IrrigationPipeTool", {{0, 0}, {6000, 0}}, 1);
  UseTool(u"IrrigationValveTool", {{6000, 0}});
  UseTool(u"IrrigationPipeTool", {{6000, 0}, {6000, 3000}}, 2);
  KDObjectHandle bare = UseTool(u"IrrigationPipeTool", {{6000, 3000}, {9000, 3000}}, 2);
  KDObjectHandle closing = UseTool(u"IrrigationPipeTool", {{9000, 3000}, {6000, 0}}, 2);
  KDObjectHandle point = UseTool(u"IrrigationPipeTool", {{9000, 3000}, {9000, 3000}}, 2);
  std::vector<KDObjectHandle> outlets;
  for (auto [x, y] : {std::pair{6000.0, 3000.0}, std::pair{9000.0, 3000.0}}) {
    outlets.push_back(UseTool(u"IrrigationOutletTool", {{x, y}}));
    Set(outlets.back(), "Flow", 10);
    Set(outlets.back(), "Input Pressure", 200);
  }
  AsModule([&] {
    YDParametricObj params(bare);
    params.SetParamBool("Min Pipe Size at Flow", false);
    params.SetParamReal("Inside Diameter", 0);
  });
  Calculate();
  EXPECT_FALSE(AsModule([] { return Tools::IsCalculationPending(); }));
  AsModule([&] {
    CIrrigationCalc calc;
    for (const auto& p : calc.GetPieces()) {
      YDParametricObj params(p.handle);
      for (const char* name : {"Calc Flow", "Flow", "Calc Input Pressure", "Input Pressure"})
        EXPECT_TRUE(std::isfinite(params.GetParamReal(name))) << name;
    }
  });
  EXPECT_NEAR(Real(bare, "Inside Diameter"), 0, 1e-12);
  EXPECT_NEAR(Real(bare, "Calc Velocity"), 0, 1e-12);
  (void)closing;
  (void)point;
  for (KDObjectHandle o : outlets) EXPECT_GT(Real(o, "Calc Input Pressure"), 0);
}

}  // namespace

namespace {

// The texts an object draws inside itself (its labels), each one text.
std::vector<std::string> LabelTexts(KDObjectHandle h) {
  std::vector<std::string> texts;
  for (KDObjectHandle o = gSDK->GetFirstMemberObject(h); o; o = gSDK->GetNextObject(o))
    if (gSDK->GetObjectType(o) == 10) texts.push_back(YDFC::YDObjects::YDTextBlockObj(o).GetText().GetStdString());
  return texts;
}

// Sizing writes its results into the records without drawing them; the
// calculation it asks for then draws every object that shows values, also
// one whose values the calculation found as the sizing left them: the
// source's and the valve's labels read what their records hold.
TEST_F(CalcTest, LabelsFollowTheRecordsAfterSizingAndCalculation) {
  // Without automatic calculation a regeneration clears the results it
  // shows until the next calculation.
  AsModule([&] { Units().GetAutoCalculation(); });
  Units().SetAutoCalculation(false);
  SLateral n = PlaceLateral();
  AsModule([&] {
    for (KDObjectHandle h : {n.source, n.valve}) {
      YDParametricObj p(h);
      p.SetParamBool("Show Flow", true);
      p.SetParamBool(h == n.source ? "Show Pressure" : "Show Input Pressure", true);
    }
  });
  Calculate();
  // The source raised, a zone allowed to lose 5 % between its first and its
  // last outlet, then the pipes sized and the network calculated.
  Set(n.source, "Source Pressure", 600);
  ASSERT_EQ(Say("dialog-script for IrrigationSettings set 46 5; ok"), 0);
  ASSERT_EQ(Say("menu IrrigationSettings 1"), 0);
  ASSERT_EQ(Say("dialog-script for IrrigationSizePipes ok"), 0);
  ASSERT_EQ(Say("alert-answer 1"), 0);
  ASSERT_EQ(Say("menu IrrigationSettings 2"), 0);
  Calculate();
  struct SShown {
    KDObjectHandle object;
    int32_t unitKind;
    const char* value;
  };
  for (const SShown& c : {SShown{n.source, 7, "Required Pressure"}, SShown{n.source, 6, "Flow"},
                          SShown{n.valve, 7, "Input Pressure"}, SShown{n.valve, 6, "Flow"}}) {
    SCOPED_TRACE(c.value);
    const double value = Real(c.object, c.value);
    EXPECT_GT(value, 1);
    const auto shown = AsModule([&] {
      const std::string text = Extensions::FormatIrrigationValue(c.unitKind, value).GetStdString();
      const std::vector<std::string> texts = LabelTexts(c.object);
      return std::make_pair(text, std::count(texts.begin(), texts.end(), text));
    });
    // The designed and the calculated label may read alike.
    EXPECT_GE(shown.second, 1) << shown.first << " in " << ::testing::PrintToString(AsModule([&] { return LabelTexts(c.object); }));
  }
}

}  // namespace
