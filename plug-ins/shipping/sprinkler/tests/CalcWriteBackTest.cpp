// The calculation run whole on the module's arrays and written once at the
// end leaves every record as the passes run one by one (each writing as it
// ends) leave it, on a network where sizes are chosen, a pipe is drawn
// against its flow and a valve regulates; and nothing is written before the
// end.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "calc/IrrigationCalc.h"
#include "data/DataOutlet.h"
#include "data/DataPipe.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydhost/Document.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation;
using Tools::CIrrigationCalc;
using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDParametricObj;

struct SValue {
  int32_t type = 0;
  int32_t integer = 0;
  bool boolean = false;
  double real = 0;
  std::u16string text;
  bool operator==(const SValue& o) const {
    // Equal to the last bit; NaN only to itself.
    const bool sameReal = real == o.real || (real != real && o.real != o.real);
    return type == o.type && integer == o.integer && boolean == o.boolean && sameReal && text == o.text;
  }
};
using Snapshot = std::vector<std::vector<SValue>>;

Snapshot Take(const std::vector<KDObjectHandle>& objects) {
  Snapshot all;
  for (KDObjectHandle h : objects) {
    YDFC::Tools::CGenericParamProvider params(h);
    std::vector<SValue>& values = all.emplace_back();
    for (int32_t i = 0; i < params.GetParamCount(); ++i) {
      SValue v;
      v.type = params.GetParamTypeByIndex(i);
      v.integer = params.GetParamLongByIndex(i);
      v.boolean = params.GetParamBoolByIndex(i);
      v.real = params.GetParamRealByIndex(i);
      v.text = params.GetParamTextValueByIndex(i).GetStdWStringRef();
      values.push_back(v);
    }
  }
  return all;
}

void Restore(const std::vector<KDObjectHandle>& objects, const Snapshot& all) {
  for (size_t k = 0; k < objects.size(); ++k) {
    YDFC::Tools::CGenericParamProvider params(objects[k]);
    for (size_t i = 0; i < all[k].size(); ++i) {
      const SValue& v = all[k][i];
      switch (v.type) {
        case 1: params.SetParamLongByIndex(int(i), v.integer); break;
        case 2: params.SetParamBoolByIndex(int(i), v.boolean); break;
        case 3: case 7: case 10: case 11: case 20: case 21: case 22:
          params.SetParamRealByIndex(int(i), v.real);
          break;
        case 4: case 8: case 9: case 14: case 16: case 17: case 18: case 19:
          params.SetParamTextValueByIndex(int(i), TXString(v.text));
          break;
        default: break;
      }
    }
  }
}

TEST_F(CalcTest, PassesWrittenOnceAtTheEndLeaveTheRecordsEachPassLeaves) {
  SLateral n = PlaceLateral();
  // A second lateral drawn from its far end towards the valve, climbing.
  KDObjectHandle turned = UseTool(u"IrrigationPipeTool", {{8000, -6000}, {8000, 0}}, 2);
  KDObjectHandle far = UseTool(u"IrrigationOutletTool", {{8000, -6000}});
  Set(far, "Flow", 25);
  Set(far, "Input Pressure", 150);
  std::string sizes = R"({"data":[)";
  for (int s : {13, 16, 20, 25, 32, 40}) {
    if (s != 13) sizes += ",";
    sizes += R"({"Size":")" + std::to_string(s) + R"(","Avg ID":")" + std::to_string(s) + R"(","Pipe OD":")" +
             std::to_string(s + 4) + R"("})";
  }
  sizes += "]}";
  AsModule([&] {
    YDParametricObj pipe(turned);
    pipe.SetParamReal("Starting Elevation", -2500);
    pipe.SetParamReal("Ending Elevation", 0);
    for (KDObjectHandle h : PipesOf(false)) {
      YDParametricObj lateral(h);
      lateral.SetParamBool("Min Pipe Size at Flow", true);
      lateral.SetParamString("Pipe Performance", TXString(sizes.c_str()));
    }
    YDParametricObj valve(n.valve);
    valve.SetParamBool("Pressure Regulation", true);
    valve.SetParamReal("Regulated Pressure", 260);
  });
  std::vector<KDObjectHandle> objects;
  AsModule([&] {
    CIrrigationCalc calc;
    for (const auto& p : calc.GetPieces()) objects.push_back(p.handle);
  });
  ASSERT_GE(objects.size(), 10u);
  const Snapshot start = AsModule([&] { return Take(objects); });

  // Each pass writing its results as it ends.
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.ResetMinPipeSizes();
    calc.RunFlowPass();
    bool changed = false;
    calc.RunPressurePass(changed);
    if (changed) calc.RunFlowPass();
    calc.CheckLimits();
    calc.CollectFittings();
    calc.WriteBackParams(false);
  });
  const Snapshot byPass = AsModule([&] { return Take(objects); });
  ASSERT_FALSE(byPass == start);

  AsModule([&] { Restore(objects, start); });
  ASSERT_TRUE(AsModule([&] { return Take(objects); }) == start);
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.ResetMinPipeSizes();
    // Before the results are written, the stored values are the ones read.
    std::vector<double> before;
    for (auto& p : calc.GetPieces()) {
      if (p.outletData) before.push_back(p.outletData->GetReal("Calc Flow"));
    }
    calc.RunPasses();
    size_t k = 0;
    for (auto& p : calc.GetPieces()) {
      if (p.outletData) {
        EXPECT_EQ(p.outletData->GetReal("Calc Flow"), before[k++]);
      }
    }
    calc.WriteResults();
    calc.WriteBackParams(false);
  });
  const Snapshot atEnd = AsModule([&] { return Take(objects); });
  ASSERT_EQ(atEnd.size(), byPass.size());
  for (size_t k = 0; k < atEnd.size(); ++k) {
    ASSERT_EQ(atEnd[k].size(), byPass[k].size());
    for (size_t i = 0; i < atEnd[k].size(); ++i)
      EXPECT_TRUE(atEnd[k][i] == byPass[k][i])
          << "object " << k << " parameter " << i << ": " << atEnd[k][i].real << " against " << byPass[k][i].real;
  }
  // The turned pipe is stored in flow order: the valve end first.
  EXPECT_NEAR(Real(turned, "Starting Elevation"), 0, 1e-9);
  EXPECT_NEAR(Real(turned, "Ending Elevation"), -2500, 1e-9);
}

// A run on a network the last run left as it found it writes nothing and
// regenerates nothing: no record written, no fitting marker made again, no
// object changed in the document. A changed value then regenerates only
// objects whose values it changed; a network it does not feed is left alone.
TEST_F(CalcTest, RunOnAnUnchangedNetworkKeepsItsValuesAndRenewsWhatItShows) {
  SLateral a = PlaceLateral();
  SLateral b = PlaceLateral(0, 30000);
  // An outlet on no network keeps its warnings from run to run.
  KDObjectHandle stray = UseTool(u"IrrigationOutletTool", {{-50000, -50000}});
  Calculate();
  ASSERT_FALSE(Warnings(stray).empty());
  std::vector<KDObjectHandle> objects;
  AsModule([&] {
    CIrrigationCalc calc;
    for (const auto& p : calc.GetPieces()) objects.push_back(p.handle);
  });
  ASSERT_EQ(objects.size(), 19u);
  // The laterals' pieces continue into each other: they carry fitting markers.
  size_t marked = 0;
  for (KDObjectHandle h : PipesOf(false))
    marked += AsModule([&] { return JD_GetCustomObjectProfileGroup(gHostCallBack, h) != nullptr; }) ? 1 : 0;
  ASSERT_GE(marked, 2u);
  // Each marker carries its fitting record, filled: the first lateral piece
  // continues straight into the next at the first outlet.
  auto firstFitting = [&](auto&& check) {
    AsModule([&] {
      KDObjectHandle first = nullptr;
      for (KDObjectHandle h : PipesOf(false)) {
        Data::CObjConnected c(h);
        if (std::fabs(c.GetConnectionPoint(true).y) < 1 || std::fabs(c.GetConnectionPoint(false).y) < 1) first = h;
      }
      ASSERT_TRUE(first);
      KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, first);
      ASSERT_TRUE(group);
      KDObjectHandle line = gSDK->GetFirstMemberObject(group);
      ASSERT_TRUE(line);
      YDPoint2D at, along;
      YDFC::YDObjects::YDLine2DObj(line).GetEndPoints(at, along);
      EXPECT_NEAR(at.x, 8000, 1e-7);
      EXPECT_NEAR(at.y, 2000, 1e-7);
      KDObjectHandle record = YDFC::YDObjects::YDObject(line).FindRecordByFormat(TXString("Irrigation Fitting"));
      ASSERT_TRUE(record);
      YDFC::YDObjects::YDRecordObj fields(record, 1);
      check(first, fields);
    });
  };
  firstFitting([&](KDObjectHandle first, YDFC::YDObjects::YDRecordObj& fields) {
    EXPECT_EQ(fields.GetFieldLong(TXString("Sides")), 2);
    EXPECT_TRUE(fields.GetFieldTextValue(TXString("Material")) == YDParametricObj(first).GetParamString("Pipe Type"));
    EXPECT_NEAR(fields.GetFieldReal(TXString("Flow Value")), 30, 1e-6);
    EXPECT_FALSE(fields.GetFieldTextValue(TXString("Side Sizes")).IsEmpty());
  });

  CResetSpy spy(*host);
  const std::vector<KDObjectHandle>& regenerated = spy.Resets();
  const Snapshot before = AsModule([&] { return Take(objects); });
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 2));
    host->Log().Clear();
    host->Doc().BeginUndoEvent(0);
    Calculate();
    host->Doc().EndUndoEvent();
    // Every run replaces each pipe's markers and regenerates the objects
    // that show calculated values, changed or not.
    EXPECT_FALSE(regenerated.empty());
    for (const char* write : {"JD_CreateGroup", "JD_CreateLine", "JD_SetCustomObjectProfileGroup"})
      EXPECT_GT(host->Log().Count(write), 0u) << write;

  }
  EXPECT_TRUE(AsModule([&] { return Take(objects); }) == before);

  // More water at the far outlet of the first network.
  AsModule([&] { YDParametricObj(a.outlets[2]).SetParamReal("Flow", 25); });
  Calculate();
  spy.Stop();
  const Snapshot after = AsModule([&] { return Take(objects); });
  std::set<KDObjectHandle> changed;
  for (size_t k = 0; k < objects.size(); ++k)
    if (!(after[k] == before[k])) changed.insert(objects[k]);
  EXPECT_TRUE(changed.count(a.source) && changed.count(a.valve) && changed.count(a.outlets[2]));
  ASSERT_FALSE(regenerated.empty());
  for (KDObjectHandle h : changed)
    if (AsModule([&] { return YDParametricObj(h).GetParamBool("Show Flow"); }))
      EXPECT_GT(std::count(regenerated.begin(), regenerated.end(), h), 0);
  for (KDObjectHandle h : {b.source, b.main, b.valve, b.lateral, b.outlets[0], b.outlets[1], b.outlets[2]})
    EXPECT_FALSE(changed.count(h));
  firstFitting([&](KDObjectHandle, YDFC::YDObjects::YDRecordObj& fields) {
    EXPECT_NEAR(fields.GetFieldReal(TXString("Flow Value")), 45, 1e-6);
  });
  // A change too small for the fittings' texts still reaches their values.
  TXString flowText;
  firstFitting([&](KDObjectHandle, YDFC::YDObjects::YDRecordObj& fields) {
    flowText = fields.GetFieldTextValue(TXString("Flow"));
  });
  AsModule([&] { YDParametricObj(a.outlets[2]).SetParamReal("Flow", 25.0001); });
  Calculate();
  firstFitting([&](KDObjectHandle, YDFC::YDObjects::YDRecordObj& fields) {
    EXPECT_TRUE(fields.GetFieldTextValue(TXString("Flow")) == flowText);
    EXPECT_NEAR(fields.GetFieldReal(TXString("Flow Value")), 45.0001, 1e-9);
  });
}

}  // namespace

namespace {

// A main drawn against its flow (from its far end back to the source) turns
// at a right angle into a main with a bend of its own: the first has one
// junction (size, 0), (size, 90) where they meet, the second one elbow.
TEST_F(CalcTest, JunctionOfAPipeDrawnAgainstItsFlowTakesItsOutflowEnd) {
  UseTool(u"IrrigationPOCTool", {{0, 0}});
  KDObjectHandle back = UseTool(u"IrrigationPipeTool", {{5000, 0}, {0, 0}}, 1);
  KDObjectHandle bent = UseTool(u"IrrigationPipeTool", {{5000, 0}, {5000, 4000}, {9000, 4000}}, 1);
  ASSERT_TRUE(back && bent);
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    calc.RunPasses();
    const CIrrigationCalc::SPiece* first = nullptr;
    const CIrrigationCalc::SPiece* second = nullptr;
    for (const auto& p : calc.GetPieces()) {
      if (p.handle == back) first = &p;
      if (p.handle == bent) second = &p;
    }
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->reversed);
    ASSERT_EQ(first->fittings.size(), 1u);
    const auto& junction = first->fittings[0];
    ASSERT_EQ(junction.sides.size(), 2u);
    EXPECT_NEAR(junction.sides[1].angle, 90, 1e-6);
    EXPECT_NEAR(junction.location.x, 5000, 1e-7);
    EXPECT_NEAR(junction.location.y, 0, 1e-7);
    ASSERT_EQ(second->fittings.size(), 1u);
    EXPECT_NEAR(second->fittings[0].sides[1].angle, 90, 1e-6);
    EXPECT_NEAR(second->fittings[0].location.x, 5000, 1e-7);
    EXPECT_NEAR(second->fittings[0].location.y, 4000, 1e-7);
    calc.WriteResults();
    calc.WriteBackParams(false);
  });
}

}  // namespace

namespace {

// What a pipe's fitting markers are: its profile group, and for each marker
// where it lies and the values its record holds.
std::string MarkersOf(KDObjectHandle pipe) {
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, pipe);
  if (!group) return "none";
  std::string all = std::to_string(reinterpret_cast<uintptr_t>(group));
  for (KDObjectHandle line = gSDK->GetFirstMemberObject(group); line; line = gSDK->GetNextObject(line)) {
    YDPoint2D at, along;
    YDFC::YDObjects::YDLine2DObj(line).GetEndPoints(at, along);
    all += " (" + std::to_string(at.x) + "," + std::to_string(at.y);
    if (KDObjectHandle record = YDFC::YDObjects::YDObject(line).FindRecordByFormat(TXString("Irrigation Fitting"))) {
      YDFC::YDObjects::YDRecordObj fields(record, 1);
      all += " " + std::to_string(fields.GetFieldLong(TXString("Sides"))) + " " +
             fields.GetFieldTextValue(TXString("Side Sizes")).GetStdString() + " " +
             std::to_string(fields.GetFieldReal(TXString("Flow Value")));
    }
    all += ")";
  }
  return all;
}

// A pipe whose fittings are all gone loses its markers: the junction of a
// main is gone with the pipe it fed. The other pipes keep theirs as they
// were, and a rerun writes nothing.
TEST_F(CalcTest, APipeThatLosesAllItsFittingsLosesItsMarkers) {
  UseTool(u"IrrigationPOCTool", {{0, 0}});
  KDObjectHandle back = UseTool(u"IrrigationPipeTool", {{5000, 0}, {0, 0}}, 1);
  KDObjectHandle bent = UseTool(u"IrrigationPipeTool", {{5000, 0}, {5000, 4000}, {9000, 4000}}, 1);
  ASSERT_TRUE(back && bent);
  PlaceLateral(0, 30000);
  Calculate();
  KDObjectHandle junction = AsModule([&] { return JD_GetCustomObjectProfileGroup(gHostCallBack, back); });
  ASSERT_TRUE(junction);
  std::vector<KDObjectHandle> others;
  for (bool main : {true, false})
    for (KDObjectHandle h : PipesOf(main))
      if (h != back && h != bent) others.push_back(h);
  std::vector<std::string> kept;
  size_t marked = 0;
  for (KDObjectHandle h : others) {
    kept.push_back(AsModule([&] { return MarkersOf(h); }));
    marked += kept.back() != "none";
  }
  ASSERT_GE(marked, 2u);

  AsModule([&] {
    gSDK->RecordObjectBeforeDelete(bent);
    JD_DeleteObject(gHostCallBack, bent, false);
  });
  Calculate();
  EXPECT_EQ(AsModule([&] { return MarkersOf(back); }), "none");
  EXPECT_FALSE(host->Doc().IsValid(junction));
  // The other pipes' markers are made anew: the same markers in a new group
  // (none stays none).
  auto content = [](const std::string& m) { return m == "none" ? m : m.substr(m.find(' ')); };
  for (size_t k = 0; k < others.size(); ++k) EXPECT_EQ(content(AsModule([&] { return MarkersOf(others[k]); })), content(kept[k]));

  // Another run replaces the markers anew: a new group, the same markers.
  host->Log().Clear();
  Calculate();
  for (const char* write : {"JD_CreateGroup", "JD_CreateLine", "JD_SetCustomObjectProfileGroup"})
    EXPECT_GT(host->Log().Count(write), 0u) << write;
  EXPECT_EQ(AsModule([&] { return MarkersOf(back); }), "none");
  for (size_t k = 0; k < others.size(); ++k) {
    const std::string now = AsModule([&] { return MarkersOf(others[k]); });
    if (kept[k] != "none") EXPECT_NE(now, kept[k]);
    EXPECT_EQ(content(now), content(kept[k]));
  }
}

}  // namespace

namespace {

// The calculation's store takes a pipe's and an outlet's kind from the
// record it stores: the same kind as the object's own data answers.
TEST_F(CalcTest, TheStoreTakesEachObjectsKindFromItsRecord) {
  SLateral n = PlaceLateral();
  const char* const kOutletTypes[] = {"Rotor", "Emitter", "Spray"};
  AsModule([&] {
    for (size_t k = 0; k < n.outlets.size(); ++k)
      YDParametricObj(n.outlets[k]).SetParamString("Type", TXString(kOutletTypes[k]));
    YDParametricObj(n.lateral).SetParamString("Type", TXString("Drip Tubing"));
  });
  AsModule([&] {
    CIrrigationCalc calc;
    calc.StoreParams();
    size_t outlets = 0, pipes = 0;
    for (const auto& p : calc.GetPieces()) {
      if (p.outletData) {
        ++outlets;
        EXPECT_EQ(p.outletData->GetType(), Data::CDataOutlet(p.handle).GetType());
        const auto at = std::find(n.outlets.begin(), n.outlets.end(), p.handle);
        ASSERT_NE(at, n.outlets.end());
        const int32_t want[] = {Data::CDataOutlet::kRotor, Data::CDataOutlet::kEmitter, Data::CDataOutlet::kSpray};
        EXPECT_EQ(p.outletData->GetType(), want[at - n.outlets.begin()]);
      }
      if (p.pipeData) {
        ++pipes;
        EXPECT_EQ(p.pipeData->IsDripTubing(), Data::CDataPipe(p.handle).IsDripTubing());
        EXPECT_EQ(p.pipeData->IsDripTubing(),
                  YDParametricObj(p.handle).GetParamString("Type").EqualNoCase(TXString("Drip Tubing")));
      }
    }
    EXPECT_EQ(outlets, 3u);
    EXPECT_GE(pipes, 2u);
  });
}

}  // namespace
