// The module's system test of the SDK polygon class: how polylines with arc
// corners split into arc and line segments.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ISystemTest.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"

namespace MathUtils {

class CSystemTestYDFC : public YCOMImmediateImpl<Yardlow::Debug::ISystemTest> {
 public:
  using Test = void (CSystemTestYDFC::*)();

  CSystemTestYDFC() = default;
  ~CSystemTestYDFC() override = default;

  int32_t GetName(TXString& name, int32_t& type) override;
  int32_t GetEMail(TXString& out) override;
  int32_t GetFunctionCount(uint64_t& count) override;
  int32_t GetFunctionName(uint64_t index, TXString& out) override;
  int32_t RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) override;
  int32_t RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) override;

 private:
  void BuildList();
  void Fail(const char* message, int line);
  void Begin();
  void End();
  void CircleCase();
  void RoundRectangleCase();
  void IrregularOpenCase();
  void IrregularCloseCase();

  std::vector<std::pair<std::string, Test>> fTests;
  Yardlow::Debug::ISystemTestEnvironment* fContext = nullptr;
};

// The line and arc objects of a polygon's segments, in order.
void CreateSegmentObjects(YDFC::Math::YDPolygon2D poly, std::vector<YDFC::YDObjects::YDObject>& out);

// What a case expects of one arc or line object: ok is set when every value
// matches (within 1e-7; a start angle modulo 360).
struct ArcCheck {
  double cx, cy, start, sweep, radius;
};
struct LineCheck {
  double x0, y0, x1, y1;
};
void CheckArc(const YDFC::YDObjects::YDArcObj& arc, const ArcCheck& e, bool& ok);
void CheckLine(const YDFC::YDObjects::YDLine2DObj& line, const LineCheck& e, bool& ok);

}  // namespace MathUtils
