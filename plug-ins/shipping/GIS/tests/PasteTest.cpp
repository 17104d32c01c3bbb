// Transform on paste: objects pasted into a georeferenced layer whose
// georeferencing differs from the copied objects' (host variable 6705) are
// reprojected when the user accepts; within the tolerances, or declined,
// they stay as pasted.
#include <cmath>

#include "GISTest.h"
#include "Data/GeoRefData.h"
#include "Data/SpatialReference.h"
#include "Interface/GISUpdateSupport.h"

namespace gistest {
namespace {

using Data::CGeoRefData;

class PasteTest : public GISTest {
 protected:
  // A layer of its own in UTM zone 32 with its origin at the latitude and
  // 9 degrees east; answers the layer.
  static CGeoRefData Zone32(KDObjectHandle layer, double lat) {
    CGeoRefData record(layer);
    record.ResetToDefaults();
    record.SetParam(TXString("Function"), TXString("Default_UTM"));
    record.SetParam(TXString("Zone"), TXString("32"));
    record.SetOrgLat(lat);
    record.SetOrgLon(9.0);
    record.SetLayer(layer);
    record.SetUseDoc(false);
    return record;
  }
  // Pastes a locus at (1 m, 2 m) into the target layer, the copied objects'
  // origin at the latitude, the user answering; answers where it lands.
  WorldPt Paste(double copiedLat, int32_t answer) {
    KDObjectHandle target = JD_GetActiveLayer(gHostCallBack);
    CGeoRefData own = Zone32(target, 51.45);
    EXPECT_TRUE(own.Save());
    TXString xml;
    Zone32(nullptr, copiedLat).WriteXML(xml);
    gSDK->SetHostVariable(Interface::CGISUpdateSupport::kCopiedGeoRefVariable, &xml);
    KDObjectHandle locus = JD_CreateLocus(gHostCallBack, WorldPt{2000, 1000});
    UI().QueueAnswer(answer);
    Interface::CGISUpdateSupport support;
    support.Transfer({locus});
    WorldPt at{};
    JD_GetLocusPosition(gHostCallBack, locus, &at);
    return at;
  }
};

TEST_F(PasteTest, OriginDifferencesBeyondTheToleranceTransformWhenAccepted) {
  struct Case {
    double copiedLat;
    int32_t answer;
    bool moves;
  } cases[] = {
      {51.45005, 1, false},  // 0.00005 degrees: the same georeferencing
      {51.4502, 1, true},    // 0.0002 degrees: transformed
      {51.4502, 2, false},   // declined: left as pasted
  };
  for (const Case& c : cases) {
    const size_t alerts = UI().Alerts().size();
    WorldPt at = Paste(c.copiedLat, c.answer);
    EXPECT_EQ(UI().Alerts().size(), alerts + 1) << c.copiedLat;
    const double moved = std::hypot(at.x - 1000, at.y - 2000);
    if (c.moves) {
      // Where the copied objects' georeferencing (read from variable 6705)
      // puts the point, in the target layer's drawing coordinates: some
      // 22 m further north (PROJ: 0.0002 degrees there is 22.24 m).
      Data::CYDSpatialReference source(Zone32(nullptr, c.copiedLat));
      Data::CYDSpatialReference target(JD_GetActiveLayer(gHostCallBack));
      YDFC::Math::YDPoint2D p(1000, 2000);
      ASSERT_TRUE(source.DrawingToCRS(p, false));
      ASSERT_TRUE(target.CRSToDrawing(p, false));
      EXPECT_NEAR(at.x, p.x, 1e-3);
      EXPECT_NEAR(at.y, p.y, 1e-3);
      EXPECT_NEAR(at.y - 2000, 22242, 100.0) << c.copiedLat;
    } else {
      EXPECT_LT(moved, 1e-6) << c.copiedLat << " " << c.answer;
    }
  }
}

TEST_F(PasteTest, ALayerWithoutItsOwnGeoreferencingAsksNothing) {
  KDObjectHandle locus = JD_CreateLocus(gHostCallBack, WorldPt{2000, 1000});
  const size_t alerts = UI().Alerts().size();
  Interface::CGISUpdateSupport support;
  support.Transfer({locus});
  EXPECT_EQ(UI().Alerts().size(), alerts);
}

}  // namespace
}  // namespace gistest
