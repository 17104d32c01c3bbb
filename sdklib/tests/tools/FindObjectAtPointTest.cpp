// The pick test over a symbol instance: in the plan its box grown by the
// tolerance admits the point, in a 3D view its cube grown the same way; the
// definition's own content must then lie nearer than the tolerance.
#include <cmath>
#include <memory>

#include "ToolsFixture.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/FindObjectAtPoint.h"
#include "ydhost/Document.h"

namespace {

using YDFC::Math::YDPoint3D;
using YDFC::Tools::CFindObjectAtPoint;

class FindObjectAtPointTest : public ToolsHostTest {
 protected:
  // A definition holding a 3D locus at (5, 0, 0), placed at (100, 50).
  ydhost::ObjectId PlaceLocusSymbol() {
    ydhost::Document& doc = host->Doc();
    ydhost::Object& locus = doc.NewObject(ydhost::kLocus3DNode);
    locus.location = WorldPt3{5, 0, 0};
    const ydhost::ObjectId lineId = locus.id;
    const ydhost::ObjectId definition = doc.NewResource(ydhost::kSymDefNode, u"Bar").id;
    doc.Unlink(lineId);
    doc.LinkAtEnd(lineId, definition, ydhost::ListKind::Members);
    ydhost::Object& symbol = doc.NewObject(ydhost::kSymbolNode);
    symbol.definition = definition;
    symbol.location = WorldPt3{100, 50, 0};
    return symbol.id;
  }
  void SetView(int16_t projection) {
    ydhost::Object& layer = host->Doc().Change(host->Doc().State().activeLayer);
    layer.layer = std::make_shared<ydhost::LayerData>(layer.layer ? *layer.layer : ydhost::LayerData{});
    layer.layer->view = projection;
  }
  size_t Hits(const YDPoint3D& p, double tolerance, bool& in3D) {
    return InModule([&] {
      CFindObjectAtPoint find(nullptr);
      find.Find(CFindObjectAtPoint::kAll, 1, p, tolerance);
      in3D = find.Is3DView();
      return find.GetCount();
    });
  }
};

TEST_F(FindObjectAtPointTest, ASymbolIsFoundWithinTheToleranceInThePlanAndInA3DView) {
  PlaceLocusSymbol();
  struct Case {
    int16_t projection;
    double x, y, tolerance;
    size_t hits;
  };
  // The instance's locus stands at (105, 50, 0): its cube is a point, so in
  // a 3D view only the tolerance makes it hold a point beside the locus.
  for (const Case& c : {Case{6, 105, 50.5, 1, 1}, Case{6, 105, 52, 1, 0}, Case{2, 105, 50.5, 1, 1},
                        Case{2, 105.5, 50, 1, 1}, Case{2, 105, 50, 1, 1}, Case{2, 105, 51.5, 1, 0},
                        Case{2, 103, 50, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.projection) + " " + std::to_string(c.x) + " " + std::to_string(c.y));
    SetView(c.projection);
    bool in3D = false;
    EXPECT_EQ(Hits(YDPoint3D(c.x, c.y, 0), c.tolerance, in3D), c.hits);
    EXPECT_EQ(in3D, c.projection != 6);
  }
}

// A rectangle is hit inside its turned outline (or within the tolerance of
// an edge), not anywhere in its upright bounds; one with a side of length 0
// has no outline and is never hit.
TEST_F(FindObjectAtPointTest, ARectangleIsHitInsideItsTurnedOutlineAlone) {
  SetView(6);
  auto rectangle = [&](double height) {
    ydhost::Object& r = host->Doc().NewObject(ydhost::kBoxNode);
    r.box = WorldRect{10 + height / 2, 0, 10 - height / 2, 100};
    r.rotation = 45;  // about the centre (50, 10)
    return r.id;
  };
  const ydhost::ObjectId turned = rectangle(20);
  struct Case {
    double x, y;
    size_t hits;
  };
  // Along the turned long side 40 from the centre; across it 9 (inside) and
  // 11.5 (outside the 1 of tolerance); a corner of the upright bounds.
  const double k = std::sqrt(0.5);
  for (const Case& c : {Case{50, 10, 1}, Case{50 + 40 * k, 10 + 40 * k, 1}, Case{50 - 9 * k, 10 + 9 * k, 1},
                        Case{50 - 11.5 * k, 10 + 11.5 * k, 0}, Case{50 + 10.5 * k, 10 - 10.5 * k, 1},
                        Case{5, 15, 0}, Case{95, 5, 0}}) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    bool in3D = true;
    EXPECT_EQ(Hits(YDPoint3D(c.x, c.y, 0), 1, in3D), c.hits);
  }
  host->Doc().Delete(turned);
  rectangle(0);
  bool in3D = true;
  EXPECT_EQ(Hits(YDPoint3D(50, 10, 0), 1, in3D), 0u);
  EXPECT_EQ(Hits(YDPoint3D(20, 10, 0), 1, in3D), 0u);
}

// A text is hit anywhere inside its box: the host hands its corners
// top-left, top-right, bottom-left, bottom-right, and the outline goes round
// them, so a point beside the middle of either short side is inside.
TEST_F(FindObjectAtPointTest, ATextIsHitAnywhereInsideItsBox) {
  SetView(6);
  WorldPt c[4];
  InModule([&] {
    YDFC::YDObjects::YDTextBlockObj text(TXString("A wide label"), YDFC::Math::YDPoint2D(0, 0));
    for (WorldPt& p : c) p.x = p.y = 1e100;
    text.GetTextBoxCorners(c);
    return 0;
  });
  ASSERT_NE(c[0].x, 1e100);
  EXPECT_DOUBLE_EQ(c[0].x, c[2].x) << "corner 2 lies below corner 0";
  EXPECT_GT(c[0].y, c[2].y);
  EXPECT_DOUBLE_EQ(c[2].y, c[3].y) << "corners 2 and 3 run along the bottom";
  const double left = c[0].x, right = c[1].x, mid = (c[0].y + c[2].y) / 2, w = right - left;
  ASSERT_GT(w, 0);
  struct Case {
    double x, y;
    size_t hits;
  };
  for (const Case& k : {Case{left + 0.05 * w, mid, 1}, Case{right - 0.05 * w, mid, 1}, Case{(left + right) / 2, mid, 1},
                        Case{left - 0.5 * w, mid, 0}, Case{right + 0.5 * w, mid, 0}}) {
    SCOPED_TRACE(std::to_string(k.x) + " " + std::to_string(k.y));
    bool in3D = true;
    EXPECT_EQ(Hits(YDPoint3D(k.x, k.y, 0), 1e-6 * w, in3D), k.hits);
  }
}

}  // namespace
