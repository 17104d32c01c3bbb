// Transform on paste: objects pasted into a georeferenced layer whose
// georeferencing differs from the copied objects' (host variable 6705) are
// reprojected when the user accepts; within the tolerances, or declined,
// they stay as pasted.
#include <cmath>

#include "GISTest.h"
#include "Data/GeoRefData.h"
#include "Data/SpatialReference.h"
#include "Interface/GISUpdateSupport.h"
#include "ydfc/objects/YDObject.h"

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
  // The active layer georeferenced in zone 32 at 51.45 degrees north, the
  // copied objects' georeferencing at the latitude.
  static void Georeference(double copiedLat) {
    KDObjectHandle target = JD_GetActiveLayer(gHostCallBack);
    CGeoRefData own = Zone32(target, 51.45);
    EXPECT_TRUE(own.Save());
    TXString xml;
    Zone32(nullptr, copiedLat).WriteXML(xml);
    gSDK->SetHostVariable(Interface::CGISUpdateSupport::kCopiedGeoRefVariable, &xml);
  }
  // Pastes a locus at (1 m, 2 m) into the target layer, the copied objects'
  // origin at the latitude, the user answering; answers where it lands.
  WorldPt Paste(double copiedLat, int32_t answer) {
    Georeference(copiedLat);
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

// The host's paste notification: its code and the first pasted object.
class PasteNotification final : public Yardlow::Extension::IObjUpdateSupportContext {
 public:
  PasteNotification(uint32_t code, KDObjectHandle first) : fCode(code), fFirst(first) {}
#define GIS_TEST_SLOT(n) \
  int32_t Slot##n() override { return 0; }
  GIS_TEST_SLOT(0) GIS_TEST_SLOT(1) GIS_TEST_SLOT(2) GIS_TEST_SLOT(3) GIS_TEST_SLOT(4) GIS_TEST_SLOT(5)
  GIS_TEST_SLOT(6) GIS_TEST_SLOT(7) GIS_TEST_SLOT(8) GIS_TEST_SLOT(9) GIS_TEST_SLOT(10)
  GIS_TEST_SLOT(13) GIS_TEST_SLOT(14) GIS_TEST_SLOT(15) GIS_TEST_SLOT(16)
#undef GIS_TEST_SLOT
  KDObjectHandle GetObject() override { return nullptr; }
  int16_t GetObjectType() override { return 0; }
  void GetNotification(uint32_t& code, intptr_t& data) override {
    code = fCode;
    data = reinterpret_cast<intptr_t>(fFirst);
  }

 private:
  uint32_t fCode;
  KDObjectHandle fFirst;
};

// Without a handle in the notification the pasted objects are the walk over
// the visible objects from the first selected one; a copy into the layer it
// came from asks nothing.
TEST_F(PasteTest, APasteWithoutHandleWalksTheVisibleObjectsFromTheFirstSelected) {
  Georeference(51.4502);
  KDObjectHandle before = JD_CreateLocus(gHostCallBack, WorldPt{0, 0});
  KDObjectHandle first = JD_CreateLocus(gHostCallBack, WorldPt{2000, 1000});
  KDObjectHandle next = JD_CreateLocus(gHostCallBack, WorldPt{4000, 3000});
  YDFC::YDObjects::YDObject(before).SetSelected(false);
  YDFC::YDObjects::YDObject(first).SetSelected(true);
  YDFC::YDObjects::YDObject(next).SetSelected(false);
  Interface::CGISUpdateSupport support;
  PasteNotification copied(Interface::CGISUpdateSupport::kCopied, nullptr);
  support.OnNotification(&copied);
  const size_t alerts = UI().Alerts().size();
  PasteNotification sameLayer(Interface::CGISUpdateSupport::kPasted, nullptr);
  support.OnNotification(&sameLayer);
  EXPECT_EQ(UI().Alerts().size(), alerts);

  Interface::CGISUpdateSupport elsewhere;  // copied from no layer of this document
  UI().QueueAnswer(1);
  PasteNotification pasted(Interface::CGISUpdateSupport::kPasted, nullptr);
  elsewhere.OnNotification(&pasted);
  EXPECT_EQ(UI().Alerts().size(), alerts + 1);
  WorldPt at{};
  JD_GetLocusPosition(gHostCallBack, before, &at);
  EXPECT_EQ(at.x, 0.0);
  EXPECT_EQ(at.y, 0.0);
  for (auto [locus, x, y] : {std::tuple{first, 1000.0, 2000.0}, {next, 3000.0, 4000.0}}) {
    JD_GetLocusPosition(gHostCallBack, locus, &at);
    EXPECT_NEAR(at.y - y, 22242, 100.0) << x;
  }
}

}  // namespace
}  // namespace gistest
