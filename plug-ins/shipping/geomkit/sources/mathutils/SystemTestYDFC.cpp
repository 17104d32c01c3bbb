/*
 * Checks how the SDK splits polylines of rounded vertices into arcs and lines, by comparing the
 * pieces with stored values. Each case draws a polyline in the host, reads it back as a polygon,
 * turns its segments into objects and tests their count before their geometry. Cases sit in a list
 * whose positions serve as the indexes given to the host, so the count has to be asked for before
 * the names. Failures go to the environment held in fContext, which is set only while tests run;
 * the return codes do not reflect them.
 */
#include "mathutils/SystemTestYDFC.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace MathUtils {

using YDFC::Math::YDArc2D;
using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDArcObj;
using YDFC::YDObjects::YDLine2DObj;
using YDFC::YDObjects::YDObject;

namespace {

const char* const kSource = "plug-ins\\shipping\\geomkit\\sources\\mathutils\\mathutils";
// The build's contact for this test.
const char* const kContact = "geometry-tests@yardlow.invalid";


}  // namespace

// A polygon segment can yield an arc, a line or both, and the arc goes first. The expected
// positions in the test cases depend on this order.
void CreateSegmentObjects(YDPolygon2D poly, std::vector<YDObject>& out) {
  const size_t n = poly.GetVertexCount();
  YDPoint2D first, last;
  YDLine2D closing(YDPoint2D(0, 0), YDPoint2D(0, 0));
  for (size_t i = 0; i < n; ++i) {
    YDLine2D line;
    YDArc2D arc;
    bool isArc = false, isLine = false;
    // GetSegmentGeometry is the polygon's GetSegment overload taking the
    // line, the arc, both flags and the final flag.
    const bool got = poly.GetSegmentGeometry(i, line, arc, isArc, isLine, true);
    if (!got) continue;
    if (isArc) {
      out.push_back(YDArcObj(arc));
      if (i == 0) first = arc.GetStartPt();
      if (i == n - 1) {
        last = arc.GetEndPt();
        // The closing line is needed only when the last arc does not already end where the first
        // began, and only when the last vertex is visible.
        if (poly.GetVertexVisible(n - 1) && last != first) {
          closing = YDLine2D(last, first);
          out.push_back(YDLine2DObj(closing));
        }
      }
    }
    // Lines of no length are dropped, as between arcs that touch. A line sharing its start or end
    // with the closing line is dropped too, so that side is not added twice.
    if (isLine && !(line.GetStart() == line.GetEnd()) && !(line.GetStart() == closing.GetStart()) &&
        !(line.GetEnd() == closing.GetEnd()))
      out.push_back(YDLine2DObj(line));
  }
}

int32_t CSystemTestYDFC::GetName(TXString& name, int32_t& type) {
  name = TXString("SDK YDFC General Test");
  type = 0;
  return 0;
}

int32_t CSystemTestYDFC::GetEMail(TXString& out) {
  out = TXString(kContact);
  return 0;
}

// Clearing first lets every entry point rebuild the list without doubling it. The order here
// defines the indexes.
void CSystemTestYDFC::BuildList() {
  fTests.clear();
  fTests.emplace_back("YDPolygon::GetSegment - Circle Polyline", &CSystemTestYDFC::CircleCase);
  fTests.emplace_back("YDPolygon::GetSegment - Round Rectangle", &CSystemTestYDFC::RoundRectangleCase);
  fTests.emplace_back("YDPolygon::GetSegment - Irregular Open", &CSystemTestYDFC::IrregularOpenCase);
  fTests.emplace_back("YDPolygon::GetSegment - Irregular Close", &CSystemTestYDFC::IrregularCloseCase);
}

int32_t CSystemTestYDFC::GetFunctionCount(uint64_t& count) {
  BuildList();
  count = fTests.size();
  return 0;
}

// Does not build the list itself: while it is still empty, every index returns 1.
int32_t CSystemTestYDFC::GetFunctionName(uint64_t index, TXString& out) {
  if (index >= fTests.size()) return 1;
  out = TXString(fTests[index].first.c_str());
  return 0;
}

// Rebuilds the list, so it works without a prior count. Unlike RunAll it opens no document, and
// the case draws in whatever the host has current.
int32_t CSystemTestYDFC::RunFunction(uint64_t index, Yardlow::Debug::ISystemTestEnvironment* environment) {
  BuildList();
  if (index >= fTests.size() || !fTests[index].second) return 1;
  fContext = environment;
  (this->*fTests[index].second)();
  fContext = nullptr;
  return 0;
}

int32_t CSystemTestYDFC::RunAll(Yardlow::Debug::ISystemTestEnvironment* environment) {
  fContext = environment;
  BuildList();
  if (!fTests.empty()) {
    Begin();
    for (const auto& t : fTests) (this->*t.second)();
    End();
  }
  fContext = nullptr;
  return 0;
}

// Reports and returns, so the calling case goes on to its next check. With no environment set the
// message is dropped.
void CSystemTestYDFC::Fail(const char* message, int line) {
  if (fContext) fContext->ReportFailure(TXString(message), TXString(kSource), line);
}

void CSystemTestYDFC::Begin() {
  if (!gSDK || !gSDK->OpenDocumentPath(nullptr, false))
    Fail("Assertion FailedExpression: gSDK->OpenDocumentPath(nullptr, false)", __LINE__);
}

// CloseDocument is expected to return false; true is reported as the failure.
void CSystemTestYDFC::End() {
  if (gSDK && gSDK->CloseDocument()) Fail("Assertion FailedExpression: gSDK->CloseDocument() == false", __LINE__);
}

namespace {

// A polyline of arc vertices of radius 12.7, read back as the SDK polygon,
// and its segment objects.
std::vector<YDObject> RunCase(const std::vector<std::pair<double, double>>& points, bool closed) {
  // An empty result makes the caller's count check fail, so a missing SDK shows up as a failed
  // case.
  if (!gSDK) return {};
  KDObjectHandle h = gSDK->CreateEmptyPoly();
  // If the conversion gives no handle, the original object is kept and used.
  if (h && gSDK->GetObjectType(h) != 21)
    if (KDObjectHandle converted = gSDK->ConvertToPolyline(h, true)) h = converted;
  gSDK->RecordNewObjectForUndo(h);
  // Each pair is x then y and is passed in swapped, yet the expected values are in pair order: the
  // corner (-25.4, 0) must give the centre (-12.7, 12.7).
  for (const auto& [x, y] : points) gSDK->AddPolylineVertex(h, WorldPt{y, x}, 3, 12.7, false);
  gSDK->SetPolyClosed(h, closed);
  gSDK->SetFillPattern(h, 0);
  YDPolygon2D poly;
  YDFC::YDObjects::YDPolygon2DObj(h).GetPolygon(poly);
  std::vector<YDObject> res;
  CreateSegmentObjects(poly, res);
  return res;
}

// The tolerance is absolute, for lengths and degrees alike, so an angle of 360 does not match 0.
bool Near(double expected, double actual) { return 1e-7 > std::fabs(expected - actual); }

}  // namespace

// Returns from the calling case on a wrong count, which keeps the fixed indexes used afterwards
// within the result. Being a macro, it reports the line where it is used.
#define YD_CHECK_COUNT(res, n, text) \
  if ((res).size() != (n)) {         \
    Fail(text, __LINE__);            \
    return;                          \
  }

// Only the first radius is compared, not the second.
void CheckArc(const YDArcObj& arc, const ArcCheck& e, bool& ok) {
  YDPoint2D c;
  double start = 0, sweep = 0, rx = 0, ry = 0;
  arc.GetArcGeometry(c, start, sweep, rx, ry);
  ok = Near(e.cx, c.x) && Near(e.cy, c.y) && Near(e.start, start) && Near(e.sweep, sweep) && Near(e.radius, rx);
}

// Direction counts: the same line with its ends exchanged does not match.
void CheckLine(const YDLine2DObj& line, const LineCheck& e, bool& ok) {
  YDPoint2D a, b;
  line.GetEndPoints(a, b);
  ok = Near(e.x0, a.x) && Near(e.y0, a.y) && Near(e.x1, b.x) && Near(e.y1, b.y);
}

// The radius 12.7 does not fit a side of 20 shared by two corners, so each arc is cut to 10. The
// arcs then touch, no lines remain, and four objects make a circle about (10, 10).
void CSystemTestYDFC::CircleCase() {
  auto res = RunCase({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, true);
  YD_CHECK_COUNT(res, 4u, "Assertion FailedExpression: res.size() == 4");
  const ArcCheck arcs[] = {{10, 10, 180, 90, 10}, {10, 10, 90, 90, 10}, {10, 10, 360, 90, 10}, {10, 10, 270, 90, 10}};
  for (size_t i = 0; i < 4; ++i) {
    bool ok = false;
    CheckArc(YDArcObj(res[i].GetHandle()), arcs[i], ok);
    if (!ok) Fail("Assertion Failed!", __LINE__);
  }
}

// Sides of 50.8 leave a line of 25.4 between arcs of 12.7, so arcs and lines alternate: arcs at
// even positions, and the first line from 12.7 to 38.1.
void CSystemTestYDFC::RoundRectangleCase() {
  auto res = RunCase({{-25.4, 0}, {-25.4, 50.8}, {25.4, 50.8}, {25.4, 0}}, true);
  YD_CHECK_COUNT(res, 8u, "Assertion FailedExpression: res.size() == 8");
  const ArcCheck arcs[] = {{-12.7, 12.7, 180, 90, 12.7},
                           {-12.7, 38.1, 90, 90, 12.7},
                           {12.7, 38.1, 360, 90, 12.7},
                           {12.7, 12.7, 270, 90, 12.7}};
  for (size_t i = 0; i < 4; ++i) {
    bool ok = false;
    CheckArc(YDArcObj(res[2 * i].GetHandle()), arcs[i], ok);
    if (!ok) Fail("Assertion Failed!", __LINE__);
  }
  bool ok = false;
  CheckLine(YDLine2DObj(res[1].GetHandle()), {-25.4, 12.7, -25.4, 38.1}, ok);
  if (!ok) Fail("Assertion Failed!", __LINE__);
}

// The two end vertices of an open polyline get no arc, which leaves six arcs. Positions 5 and 6
// are adjacent because the arcs at (50, 13) and (50, 5) use up the side between them and meet at
// (50, 9).
void CSystemTestYDFC::IrregularOpenCase() {
  auto res = RunCase({{20, 20}, {32, 13}, {43, 20}, {50, 13}, {50, 5}, {62, 17}, {50, 30}, {35, 30}}, false);
  YD_CHECK_COUNT(res, 12u, "Assertion FailedExpression: res.size() == 12");
  const size_t at[] = {1, 3, 5, 6, 8, 10};
  const ArcCheck arcs[] = {
      {31.7579280752, 25.5232558818, 239.74356283647074, 62.727629454377734, 10.69535117226741},
      {42.1368438222, 12.1368438222, 45, 77.4711922908485, 6.1704346414},
      {40.3431457505, 9, 360, 45, 9.6568542495},
      {51.6568542495, 9, 180, 135, 1.6568542495},
      {49.755201918465545, 17.244798081534466, 315, 87.70938995736152, 8.83147814118752},
      {44.43954335657557, 17.299999999999976, 42.709389957361545, 47.29061004263843, 12.700000000000022}};
  for (size_t i = 0; i < 6; ++i) {
    bool ok = false;
    CheckArc(YDArcObj(res[at[i]].GetHandle()), arcs[i], ok);
    if (!ok) Fail("Assertion Failed!", __LINE__);
  }
  bool ok = false;
  CheckLine(YDLine2DObj(res[0].GetHandle()), {20, 20, 26.3688505117, 16.2848372}, ok);
  if (!ok) Fail("Assertion Failed!", __LINE__);
}

// All five vertices of the closed shape are rounded. The arcs at (10, 22) and (23, 22) meet
// halfway at x = 16.5, so that side has no line and the total is five arcs and four lines.
void CSystemTestYDFC::IrregularCloseCase() {
  auto res = RunCase({{0, 0}, {-20, 20}, {0, 40}, {10, 22}, {23, 22}}, true);
  YD_CHECK_COUNT(res, 9u, "Assertion FailedExpression: res.size() == 9");
  const size_t at[] = {0, 2, 4, 6, 7};
  const ArcCheck arcs[] = {{0.1973441736, 17.7631680685, 225, 88.72696997994333, 12.7},
                           {-2.0394877579, 20, 135, 90, 12.7},
                           {-1.7887127148, 27.2284929362, 29.054604099077157, 105.9453959009228, 7.7660083605},
                           {16.5, 33.0468439907, 209.05460409907712, 60.94539590092283, 11.0468439907},
                           {16.5, 19.3918274538, 313.72696997994325, 136.27303002005672, 2.6081725462}};
  for (size_t i = 0; i < 5; ++i) {
    bool ok = false;
    CheckArc(YDArcObj(res[at[i]].GetHandle()), arcs[i], ok);
    if (!ok) Fail("Assertion Failed!", __LINE__);
  }
  // The second entry is the side that closes the shape, from the last arc back to the first.
  const LineCheck lines[] = {{-8.7829119474, 8.7829119474, -11.0197438789, 11.0197438789},
                             {18.3028279285, 17.5070528012, 8.9758717774, 8.5856164827}};
  const size_t lineAt[] = {1, 8};
  for (size_t i = 0; i < 2; ++i) {
    bool ok = false;
    CheckLine(YDLine2DObj(res[lineAt[i]].GetHandle()), lines[i], ok);
    if (!ok) Fail("Assertion Failed!", __LINE__);
  }
}

}  // namespace MathUtils
