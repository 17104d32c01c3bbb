// The pipe sizer through the host: networks placed with the tools, pipes with
// a size table, hand-computed pressures deciding which pipe grows, the
// variation limit at its bound, devices without a fitting size, the
// progress display and the size-pipes command with its dialog.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "calc/PipeSizer.h"
#include "data/DataPipe.h"
#include "Win32Time.h"
#include "ydhost/Progress.h"

namespace {

using sprinkler_tests::CalcTest;
using sprinkler_tests::Friction;
using namespace Irrigation;
using Tools::CIrrigationCalcPipeSizer;
using YDFC::YDObjects::YDParametricObj;

// Inside diameters equal the sizes, so that sizes read as diameters.
const double kSizes[] = {13, 16, 20, 25, 32, 40, 50, 63};

std::string SizeTable() {
  std::string t = R"({"data":[)";
  for (double s : kSizes) {
    char row[128];
    std::snprintf(row, sizeof row, R"(%s{"Size":"%g","Avg ID":"%g","Pipe OD":"%g"})", s == kSizes[0] ? "" : ",", s, s,
                  s + 4);
    t += row;
  }
  return t + "]}";
}

class SizerTest : public CalcTest {
 protected:
  void SetUp() override {
    catalogues = true;
    CalcTest::SetUp();
    SetVariation(100);
  }
  void SetVariation(double percent) {
    AsModule([&] { Units().GetMaxPressVariation(); });
    Units().SetMaxPressVariation(percent);
  }
  // Every pipe gets the size table; with a diameter, that fixed size.
  void FixSizes(double mainSize, double lateralSize) {
    for (bool main : {true, false})
      for (KDObjectHandle p : PipesOf(main)) Fix(p, main ? mainSize : lateralSize);
  }
  void Fix(KDObjectHandle p, double size) {
    AsModule([&] {
      YDParametricObj params(p);
      params.SetParamString("Pipe Performance", TXString(SizeTable().c_str()));
      params.SetParamBool("Min Pipe Size at Flow", false);
      params.SetParamReal("Pipe Size", size);
      params.SetParamReal("Inside Diameter", size);
      gSDK->ResetObject(p);
    });
  }
  // The lateral's pieces ordered from the valve outward (by their flow).
  std::vector<KDObjectHandle> Laterals() {
    std::vector<KDObjectHandle> l = PipesOf(false);
    std::sort(l.begin(), l.end(), [&](KDObjectHandle a, KDObjectHandle b) { return Real(a, "Flow") > Real(b, "Flow"); });
    return l;
  }
  // What the source must deliver so that the end outlet just gets its
  // 200 kPa: the valve's loss and the friction of every pipe at its flow.
  double SourceNeed(const SLateral& n) {
    double need = 200 + Real(n.valve, "Pressure Loss");
    for (bool main : {true, false})
      for (KDObjectHandle p : PipesOf(main))
        need += Friction(Real(p, "Flow"), Real(p, "Inside Diameter"), Real(p, "Length"), Real(p, "Pipe Coefficient"));
    return need;
  }
  // The source's output follows its own pressure less its service line:
  // the source pressure that gives this output.
  void SetSource(const SLateral& n, double output) {
    Set(n.source, "Source Pressure", output);
    const double got = Real(n.source, "Output Pressure");
    Set(n.source, "Source Pressure", 2 * output - got);
    ASSERT_NEAR(Real(n.source, "Output Pressure"), output, 1e-9);
  }
  std::vector<double> Diameters() {
    std::vector<double> d{Real(PipesOf(true).at(0), "Inside Diameter")};
    for (KDObjectHandle p : Laterals()) d.push_back(Real(p, "Inside Diameter"));
    return d;
  }
  int Menu(const std::string& steps, std::vector<bool>* controls = nullptr) {
    ydhost::UIDialogScript script;
    script.match = "IrrigationSizePipes";
    if (controls) {
      ydhost::UIStep look;
      look.verb = "call";
      look.call = [this, controls](ydhost::UIDialog& d) {
        for (int32_t id : {10, 11, 14, 15}) controls->push_back(ydhost::UIModel::Of(*host).Control(d.id, id)->state);
      };
      script.steps.push_back(look);
    }
    std::vector<ydhost::UIStep> more;
    std::string error;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, more, &error)) << error;
    for (auto& s : more) script.steps.push_back(std::move(s));
    ydhost::UIModel::Of(*host).QueueScript(std::move(script));
    return Say("menu IrrigationSettings 2");
  }
  TXString Saved(const char* name) {
    return AsModule([&] {
      TXString v;
      gSDK->GetSavedSetting(TXString("sprinkler"), TXString(name), v);
      return v;
    });
  }
};

// The starved end outlet sends the request up its run: the lowest pipe that
// is smaller than its feeder grows by one listed size, or the topmost pipe
// when every pipe is as large as its feeder.
TEST_F(SizerTest, OutletPassGrowsTheLowestPipeSmallerThanItsFeeder) {
  struct Case {
    double main, lateral;
    std::vector<double> grown;  // main, then the lateral from the valve outward
  } cases[] = {
      {50, 20, {50, 25, 20, 20}},  // the main is larger: the lateral's first piece grows
      {20, 20, {25, 20, 20, 20}},  // all equal: the request reaches the main, the topmost
  };
  for (const Case& c : cases) {
    SLateral n = PlaceLateral(c.main * 1000, 0);
    FixSizes(c.main, c.lateral);
    Calculate();
    SetSource(n, SourceNeed(n) - 0.5);
    Calculate();
    ASSERT_LT(Real(n.outlets[2], "Calc Input Pressure"), 200);
    AsModule([&] {
      CIrrigationCalcPipeSizer sizer;
      sizer.SetKeepExistingSizes();
      sizer.StoreParams();
      sizer.RestrictToSource(n.source);
      sizer.RunFlowPass();
      bool sizes = false;
      ASSERT_TRUE(sizer.RunPressurePass(sizes));
      bool changed = false;
      sizer.RunOutletPressurePass(changed);
      EXPECT_TRUE(changed);
      EXPECT_EQ(sizer.GetStatus(), 0);
      sizer.WriteBackParams(false);
    });
    EXPECT_EQ(Diameters(), c.grown) << c.main;
    // Delete this network so that the next case sizes its own.
    AsModule([&] {
      for (KDObjectHandle h : {n.source, n.valve}) gSDK->DeleteObject(h, false);
      for (bool main : {true, false})
        for (KDObjectHandle p : PipesOf(main)) gSDK->DeleteObject(p, false);
      for (KDObjectHandle o : n.outlets) gSDK->DeleteObject(o, false);
    });
  }
}

// Half a kPa short at the end outlet; one size more on the lateral's first
// piece saves more than that: the run takes two iterations (grow, then
// settle), applies nothing but that pipe and fixes every size found.
TEST_F(SizerTest, RunGrowsOnePipePerIterationUntilPressuresHold) {
  SLateral n = PlaceLateral();
  FixSizes(50, 20);
  Calculate();
  const std::vector<KDObjectHandle> l = Laterals();
  const double saved = Friction(30, 20, Real(l[0], "Length"), Real(l[0], "Pipe Coefficient")) -
                       Friction(30, 25, Real(l[0], "Length"), Real(l[0], "Pipe Coefficient"));
  ASSERT_GT(saved, 1.0);
  SetSource(n, SourceNeed(n) - 0.5);
  AsModule([&] {
    CIrrigationCalcPipeSizer sizer;
    sizer.SetKeepExistingSizes();
    sizer.SetDeviceSizing(false, false);
    sizer.StoreParams();
    ASSERT_TRUE(sizer.Run());
    EXPECT_EQ(sizer.GetIterationCount(), 2);
    EXPECT_EQ(sizer.GetWarningKind(), 0);
    sizer.WriteBackParams(false);
  });
  EXPECT_EQ(Diameters(), (std::vector<double>{50, 25, 20, 20}));
  Calculate();
  for (KDObjectHandle o : n.outlets) EXPECT_GE(Real(o, "Calc Input Pressure"), 200);
  for (bool main : {true, false})
    for (KDObjectHandle p : PipesOf(main))
      EXPECT_FALSE(AsModule([&] { return YDParametricObj(p).GetParamBool("Min Pipe Size at Flow"); }));
}

// Without keeping sizes, every pipe restarts from the smallest size for its
// flow; a source far above the need ends after one iteration.
TEST_F(SizerTest, SizingAnewRestartsFromTheMinimumForTheFlow) {
  SLateral n = PlaceLateral();
  FixSizes(63, 63);
  SetSource(n, 2000);
  AsModule([&] {
    CIrrigationCalcPipeSizer sizer;
    sizer.SetDeviceSizing(false, false);
    sizer.StoreParams();
    ASSERT_TRUE(sizer.Run());
    EXPECT_EQ(sizer.GetIterationCount(), 1);
    sizer.WriteBackParams(false);
  });
  const std::vector<double> d = Diameters();
  // Smaller than the 63 they had, and the lateral narrows outward with its flow.
  EXPECT_LT(d[0], 63);
  EXPECT_LT(d[1], 63);
  EXPECT_GE(d[1], d[2]);
  EXPECT_GE(d[2], d[3]);
  EXPECT_LT(d[3], d[1]);
}

// The zone's end outlet against its first outlet: a loss of exactly the
// allowed share counts as too low (the lateral's first piece grows), a
// hair more allowance leaves the zone alone.
TEST_F(SizerTest, VariationAtTheBoundCountsAsTooLow) {
  SLateral n = PlaceLateral();
  FixSizes(50, 20);
  SetSource(n, 450);
  Calculate();
  const double r = Real(n.outlets[0], "Calc Input Pressure"), p = Real(n.outlets[2], "Calc Input Pressure");
  ASSERT_GT(r, p);
  const double bound = (r - p) / r * 100;
  for (const auto& row : {std::pair{bound, true}, std::pair{bound * 1.001, false}}) {
    const double percent = row.first;
    const bool grows = row.second;
    SetVariation(percent);
    AsModule([&] {
      CIrrigationCalcPipeSizer sizer;
      EXPECT_DOUBLE_EQ(sizer.GetMaxPressureVariation(), percent);
      sizer.SetKeepExistingSizes();
      sizer.StoreParams();
      sizer.RunFlowPass();
      bool sizes = false;
      ASSERT_TRUE(sizer.RunPressurePass(sizes));
      bool changed = false;
      sizer.RunPressureVariationPass(changed);
      EXPECT_EQ(changed, grows) << percent;
      if (grows) {
        const auto& pieces = sizer.GetPieces();
        const std::vector<KDObjectHandle> l = Laterals();
        for (const auto& piece : pieces)
          if (piece.kind == Tools::kPipe)
            EXPECT_DOUBLE_EQ(piece.pipeData->GetReal("Inside Diameter"), piece.handle == l[0] ? 25.0
                                                                       : piece.isMain ? 50.0 : 20.0);
      }
      sizer.ClearReachedMarks();
    });
  }
}

// A pipe that must grow with no larger listed size left: status 2, and the
// command shows the error and leaves the drawing as it was.
TEST_F(SizerTest, NoLargerSizeFailsAndChangesNothing) {
  SLateral n = PlaceLateral();
  FixSizes(63, 63);
  SetSource(n, 150);
  ASSERT_EQ(Menu("click 10; ok"), 0);
  const auto& alerts = ydhost::UIModel::Of(*host).Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back().kind, "error");
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[0]).find("no larger size") != std::string::npos, true);
  for (double d : Diameters()) EXPECT_EQ(d, 63);
  AsModule([&] {
    CIrrigationCalcPipeSizer sizer;
    sizer.SetKeepExistingSizes();
    sizer.StoreParams();
    EXPECT_FALSE(sizer.Run());
    EXPECT_EQ(sizer.GetStatus(), CIrrigationCalcPipeSizer::kNoLargerSize);
    sizer.WriteBackParams(false);
  });
}

// Restricting to a source keeps what it feeds, renumbered; a point of
// connection and a valve restrict, anything else leaves the network whole.
TEST_F(SizerTest, RestrictToSourceKeepsWhatItFeeds) {
  SLateral a = PlaceLateral(0, 0);
  SLateral b = PlaceLateral(30000, 0);
  AsModule([&] {
    struct Case {
      KDObjectHandle source;
      size_t pocs, valves, pieces;
    } cases[] = {
        {b.source, 1, 1, 0},  // the whole second network
        {b.valve, 0, 1, 7},   // the valve, its three lateral pieces, three outlets
        {a.outlets[0], 2, 2, 0},
        {nullptr, 2, 2, 0},
    };
    size_t whole = 0;
    for (const Case& c : cases) {
      CIrrigationCalcPipeSizer sizer;
      whole = sizer.GetPieces().size();
      sizer.RestrictToSource(c.source);
      EXPECT_EQ(sizer.GetPOCList().size(), c.pocs);
      EXPECT_EQ(sizer.GetValveList().size(), c.valves);
      const auto& pieces = sizer.GetPieces();
      if (c.pieces) {
        EXPECT_EQ(pieces.size(), c.pieces);
      }
      if (c.pocs == 1) {
        EXPECT_EQ(pieces.size() * 2, whole);
      }
      if (c.pocs == 2) {
        EXPECT_EQ(pieces.size(), whole);
      }
      for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].index, i);
        for (size_t d : pieces[i].downstream) {
          ASSERT_LT(d, pieces.size());
          EXPECT_EQ(pieces[d].parent, i);
        }
        if (c.pocs == 1) {
          EXPECT_NE(pieces[i].handle, a.source);
        }
      }
      if (c.source == b.valve) {
        EXPECT_EQ(pieces[0].handle, b.valve);
        EXPECT_EQ(pieces[0].parent, CIrrigationCalcPipeSizer::kNone);
      }
    }
  });
}

// With a title the display waits two seconds before it shows; once shown, a
// cancel stops the run with status 1. Without a title there is none.
TEST_F(SizerTest, ProgressDisplayCancelsAndIsOptional) {
  SLateral n = PlaceLateral();
  FixSizes(50, 20);
  Calculate();
  SetSource(n, SourceNeed(n) - 0.5);
  // The display's clock is the system tick every module reads.
  uint32_t now = 1;
  ydwin32::SetTickSource([](void* at) { return *static_cast<uint32_t*>(at) += 2500; }, &now);
  struct TickBack {
    uint32_t* at;
    ~TickBack() { ydwin32::ResetTickSource(at); }
  } tickBack{&now};
  ydhost::Progress(*host).cancelled = true;
  AsModule([&] {
    CIrrigationCalcPipeSizer sizer;
    sizer.SetProgressTexts(TXString("Sizing"), TXString("Iteration %d"));
    sizer.SetKeepExistingSizes();
    sizer.StoreParams();
    EXPECT_FALSE(sizer.Run());
    EXPECT_EQ(sizer.GetStatus(), CIrrigationCalcPipeSizer::kCancelled);
    // The first iteration starts the clock, the second finds it past the
    // delay, opens the display and is cancelled.
    EXPECT_EQ(sizer.GetIterationCount(), 2);
    sizer.WriteBackParams(false);
  });
  const auto& dialogs = ydhost::Progress(*host).dialogs;
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(dialogs[0]->title), "Sizing");
  EXPECT_TRUE(dialogs[0]->canCancel);
  EXPECT_EQ(dialogs[0]->maximum, 100);  // the delayed opening keeps the counted bar
  EXPECT_TRUE(dialogs[0]->ended);
  EXPECT_EQ(ydhost::ToUtf8(dialogs[0]->lines[0]), "Iteration 2");  // the message line
  EXPECT_TRUE(dialogs[0]->lines[2].empty());
  // Without a title: no display, nothing to cancel, the run completes (in
  // one iteration: the growth of the cancelled run's first iteration was
  // written back above).
  AsModule([&] {
    CIrrigationCalcPipeSizer sizer;
    sizer.SetKeepExistingSizes();
    sizer.StoreParams();
    EXPECT_TRUE(sizer.Run());
    EXPECT_EQ(sizer.GetIterationCount(), 1);
    sizer.WriteBackParams(false);
  });
  EXPECT_EQ(ydhost::Progress(*host).dialogs.size(), 1u);
}

// After sizing, a valve and a component without a fitting catalogue size
// are listed in piece order and the first kind met is reported; an
// environmental sensor is never checked.
TEST_F(SizerTest, DevicesWithoutAFittingSizeAreListed) {
  SLateral n = PlaceLateral();
  KDObjectHandle comp = UseTool(u"IrrigationSysCompsTool", {{4000, 0}});
  ASSERT_TRUE(comp);
  AsModule([&] {
    YDParametricObj params(comp);
    params.SetParamString("Component Type", TXString("Backflow Preventer"));
    params.SetParamString("Manufacturer", TXString("Acme"));
    params.SetParamString("Series", TXString("BF"));
    gSDK->ResetObject(comp);
  });
  FixSizes(40, 20);
  SetSource(n, 2000);
  bool sensor = false;
  auto check = [&](bool valves, bool comps) {
    return AsModule([&] {
      CIrrigationCalcPipeSizer sizer;
      sizer.SetKeepExistingSizes();
      sizer.SetDeviceSizing(valves, comps);
      sizer.StoreParams();
      EXPECT_TRUE(sizer.Run());
      size_t valveAt = 0, compAt = 0;
      for (const auto& p : sizer.GetPieces()) {
        if (p.handle == n.valve) valveAt = p.index;
        if (p.handle == comp) compAt = p.index;
      }
      std::vector<KDObjectHandle> expected;
      if (valves) expected.push_back(n.valve);
      if (comps && !sensor) expected.insert(valves && compAt < valveAt ? expected.begin() : expected.end(), comp);
      EXPECT_EQ(sizer.GetUnfitObjects(), expected);
      int32_t kind = 0;
      if (!expected.empty()) kind = expected[0] == n.valve ? 1 : 2;
      EXPECT_EQ(sizer.GetWarningKind(), kind);
      sizer.WriteBackParams(false);
      return sizer.GetUnfitObjects().size();
    });
  };
  EXPECT_EQ(check(true, true), 2u);  // no valve catalogue; the series stops at 32 below a 40 pipe
  EXPECT_EQ(check(false, true), 1u);
  EXPECT_EQ(check(false, false), 0u);
  AsModule([&] {
    YDParametricObj(comp).SetParamString("Component Type", TXString("Environmental Sensor"));
    gSDK->ResetObject(comp);
  });
  sensor = true;
  EXPECT_EQ(check(false, true), 0u);
}

// The command: with nothing saved the dialog offers sizing all pipes with
// valves and components; a valve it cannot size asks, and Select leaves
// exactly the unfit valve selected. The choices are saved, the keep-existing
// one so that it comes back.
TEST_F(SizerTest, MenuCommandAsksSizesAndSelectsUnfitValves) {
  SLateral n = PlaceLateral();
  FixSizes(50, 20);
  SetSource(n, 2000);
  std::vector<bool> shown;
  ydhost::UIModel::Of(*host).QueueAnswer(0);  // the second button: Select
  ASSERT_EQ(Menu("ok", &shown), 0);
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true}));
  const auto& alerts = ydhost::UIModel::Of(*host).Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back().kind, "question");
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[2]), "Close");
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[3]), "Select");
  auto selected = [&](KDObjectHandle h) { return AsModule([&] { return JD_IsObjectSelected(gHostCallBack, h); }); };
  EXPECT_TRUE(selected(n.valve));
  for (KDObjectHandle h : {n.source, n.main, n.outlets[0], n.outlets[1], n.outlets[2]}) EXPECT_FALSE(selected(h));
  for (KDObjectHandle p : PipesOf(false)) EXPECT_FALSE(selected(p));
  EXPECT_EQ(Saved("DlgSizePipes:Option"), TXString("all"));
  EXPECT_EQ(Saved("DlgSizePipes:SizeValves"), TXString("true"));
  // Sizing anew from the minimum for the flow, then fixed.
  EXPECT_LT(Diameters()[0], 50);
  EXPECT_TRUE(AsModule([] { return Tools::IsCalculationPending(); }));

  // Keeping sizes, without valves: the done message; the choice comes back.
  ASSERT_EQ(Menu("click 10; set 14 0; ok"), 0);
  EXPECT_EQ(ydhost::UIModel::Of(*host).Alerts().back().kind, "inform");
  EXPECT_EQ(Saved("DlgSizePipes:SizeValves"), TXString("false"));
  shown.clear();
  ASSERT_EQ(Menu("cancel", &shown), 0);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
}

}  // namespace
