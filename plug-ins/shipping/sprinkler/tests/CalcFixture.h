// The network calculation's test fixture: networks placed with the tools
// through the host, parameters read and written as the module does, and the
// calculation run synchronously.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "calc/CalcDriver.h"
#include "data/ObjConnected.h"
#include "data/Warnings.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

namespace sprinkler_tests {

using namespace Irrigation;
using YDFC::YDObjects::YDParametricObj;

// Hazen-Williams in the module's units (L/min, mm, kPa), written out here.
inline double Friction(double q, double d, double length, double c) {
  if (q <= 0 || d <= 0 || c <= 0) return 0;
  return std::pow(q, 1.85) * 59614.80313735355 / (std::pow(d, 4.8655) * std::pow(c, 1.85)) * length;
}

class CalcTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    SetAsync(false);
  }
  void TearDown() override {
    AsModule([] { Tools::CancelCalculation(); });
    SprinklerTest::TearDown();
  }
  // The settings follow the document: read them once so that the document's
  // copy is in place before one is changed.
  void SetAsync(bool on) {
    AsModule([&] { Units().GetAsyncCalculation(); });
    Units().SetAsyncCalculation(on);
  }
  ydhost::ToolSession& Tool() { return ydhost::Extensions::Of(*host).Tool(); }
  KDObjectHandle UseTool(const char16_t* tool, const std::vector<std::pair<double, double>>& clicks,
                         int pipeType = 0) {
    EXPECT_TRUE(Tool().Begin(std::u16string(tool)));
    // The pipe tool keeps its type between uses: 1 main, 2 lateral.
    if (pipeType) Tool().Mode(1, pipeType);
    for (auto [x, y] : clicks) Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }
  void Set(KDObjectHandle h, const char* name, double v) {
    AsModule([&] {
      YDParametricObj(h).SetParamReal(name, v);
      gSDK->ResetObject(h);
    });
  }
  void SetText(KDObjectHandle h, const char* name, const char* v) {
    AsModule([&] {
      YDParametricObj(h).SetParamString(name, TXString(v));
      gSDK->ResetObject(h);
    });
  }
  double Real(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamReal(name); });
  }
  std::vector<int32_t> Warnings(KDObjectHandle h) {
    return AsModule([&] {
      std::vector<int32_t> codes;
      Data::GetObjectWarnings(h, codes);
      return codes;
    });
  }
  void Calculate() {
    AsModule([] {
      Tools::RequestCalculation(true);
      Tools::RunPendingCalculation();
    });
  }
  Irrigation::Tools::SCalculationState State() {
    return AsModule([] { return Tools::GetCalculationState(); });
  }
  int Say(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    return session.RunLine(line);
  }

  // A source at 450 kPa, a main line to a control valve, a lateral from the
  // valve and three outlets along it asking 10 L/min at 200 kPa each.
  struct SLateral {
    KDObjectHandle source, main, valve, lateral;
    std::vector<KDObjectHandle> outlets;
  };
  SLateral PlaceLateral(double x0 = 0, double y0 = 0) {
    SLateral n{};
    n.source = UseTool(u"IrrigationPOCTool", {{x0, y0}});
    Set(n.source, "Output Pressure", 450);
    n.main = UseTool(u"IrrigationPipeTool", {{x0, y0}, {x0 + 8000, y0}}, 1);
    n.valve = UseTool(u"IrrigationValveTool", {{x0 + 8000, y0}});
    n.lateral = UseTool(u"IrrigationPipeTool", {{x0 + 8000, y0}, {x0 + 8000, y0 + 6000}}, 2);
    for (double y : {2000.0, 4000.0, 6000.0}) {
      KDObjectHandle o = UseTool(u"IrrigationOutletTool", {{x0 + 8000, y0 + y}});
      Set(o, "Flow", 10);
      Set(o, "Input Pressure", 200);
      n.outlets.push_back(o);
    }
    return n;
  }
  // Every pipe of the drawing at a set inside diameter, no longer sized at
  // its flow: a pipe sized at its flow takes a size only from its type's
  // size table, and the types here list none.
  void SetPipeDiameters(double diameter) {
    std::vector<KDObjectHandle> pipes = PipesOf(true), laterals = PipesOf(false);
    pipes.insert(pipes.end(), laterals.begin(), laterals.end());
    AsModule([&] {
      for (KDObjectHandle h : pipes) {
        YDParametricObj params(h);
        params.SetParamBool("Min Pipe Size at Flow", false);
        params.SetParamReal("Inside Diameter", diameter);
      }
    });
  }
  // The lateral's pieces from the valve outward, by their start.
  std::vector<KDObjectHandle> PipesOf(bool main) {
    return AsModule([&] {
      std::vector<KDObjectHandle> pipes;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader())); m;
           m = gSDK->GetNextObject(m))
        if (Data::IsPipeObject(m) && YDParametricObj(m).GetParamString("Type").EqualNoCase(TXString("Main")) == main)
          pipes.push_back(m);
      return pipes;
    });
  }
};

}  // namespace sprinkler_tests
