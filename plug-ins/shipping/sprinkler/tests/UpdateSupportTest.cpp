// The object-update support's reactions by change kind, driven directly with
// a registration and change contexts of the test's own: a reversal swaps a
// pipe's ends; other kinds and unwatched types leave the lists alone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "calc/UpdateSupport.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "data/ParamDefs.h"
#include "network/GenerationUpdater.h"
#include "network/NetworkUpdater.h"
#include "ydfc/tools/TaggedData.h"
#include "ydhost/ObjectUpdates.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation;
using Yardlow::Extension::IObjUpdateSupportContext;
using Yardlow::Extension::IObjUpdateSupportInit;
using Yardlow::Extension::ObjUpdateChange;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

// Hands out type codes 1 to 6 in the order the support watches its kinds.
class FakeRegistration : public IObjUpdateSupportInit {
 public:
  int32_t Slot0() override { return 0; }
  int16_t WatchParametric(const TXString& name) override {
    names.push_back(name);
    return int16_t(names.size());
  }
  void BindReshapeProvider(const TXString&, const YDIID&) override {}
  // The second registration answers the code the first gave the name.
  int16_t WatchParametricChanges(const TXString& name) override {
    changes.push_back(name);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return int16_t(i + 1);
    return 0;
  }
  int32_t Slot4() override { return 0; }
  int32_t Slot5() override { return 0; }
  int32_t Slot6() override { return 0; }
  int32_t WatchNotification(uint32_t) override { return 0; }
  int32_t Slot8() override { return 0; }
  int32_t Slot9() override { return 0; }
  int32_t Slot10() override { return 0; }
  int32_t Slot11() override { return 0; }
  int32_t Slot12() override { return 0; }
  int32_t Slot13() override { return 0; }
  int32_t Slot14() override { return 0; }
  int32_t Slot15() override { return 0; }
  int32_t Slot16() override { return 0; }
  int32_t Slot17() override { return 0; }
  int32_t Slot18() override { return 0; }
  int32_t Slot19() override { return 0; }
  int32_t Slot20() override { return 0; }
  int32_t Slot21() override { return 0; }
  int32_t Slot22() override { return 0; }
  int32_t EndRegistration() override { return 0; }
  std::vector<TXString> names;
  std::vector<TXString> changes;
};

class FakeChange : public IObjUpdateSupportContext {
 public:
  FakeChange(KDObjectHandle h, int16_t type) : fObject(h), fType(type) {}
  int32_t Slot0() override { return 0; }
  int32_t Slot1() override { return 0; }
  int32_t Slot2() override { return 0; }
  int32_t Slot3() override { return 0; }
  int32_t Slot4() override { return 0; }
  int32_t Slot5() override { return 0; }
  int32_t Slot6() override { return 0; }
  int32_t Slot7() override { return 0; }
  int32_t Slot8() override { return 0; }
  int32_t Slot9() override { return 0; }
  int32_t Slot10() override { return 0; }
  KDObjectHandle GetObject() override { return fObject; }
  int16_t GetObjectType() override { return fType; }
  int32_t Slot13() override { return 0; }
  int32_t Slot14() override { return 0; }
  int32_t Slot15() override { return 0; }
  int32_t Slot16() override { return 0; }
  void GetNotification(uint32_t& code, intptr_t& data) override { code = 0, data = 0; }

 private:
  KDObjectHandle fObject;
  int16_t fType;
};

class UpdateSupportTest : public CalcTest {
 protected:
  // One change sent to a support initialised with the fake registration
  // (the pipe type is 4).
  void Send(KDObjectHandle h, int16_t type, int32_t kind, const void* data) {
    AsModule([&] {
      Extensions::CUpdateSupportIrrigation support;
      FakeRegistration registration;
      support.Init(&registration);
      FakeChange context(h, type);
      support.OnObjectChange(&context, ObjUpdateChange{kind, data});
    });
  }
  int32_t Index(KDObjectHandle h) {
    return AsModule([&] { return gSDK->GetObjectInternalIndex(h); });
  }
  std::vector<int32_t> List(KDObjectHandle h, bool start) {
    return AsModule([&] { return Data::CObjConnected(h).GetConnections(start); });
  }
  bool Lists(KDObjectHandle h, KDObjectHandle other) {
    const int32_t i = Index(other);
    for (bool side : {true, false})
      for (int32_t x : List(h, side))
        if (x == i) return true;
    return false;
  }
  // A main pipe away from everything, then laid from a to b (world).
  KDObjectHandle LoosePipe(YDPoint2D a, YDPoint2D b) {
    KDObjectHandle h = UseTool(u"IrrigationPipeTool", {{-50000, -50000}, {-46000, -50000}}, 1);
    AsModule([&] {
      Data::CObjConnected p(h);
      const auto m = p.GetMatrix();
      YDPolygon2D local;
      local.AddVertex(m.InverseTransformPoint2D(a));
      local.AddVertex(m.InverseTransformPoint2D(b));
      local.SetClosed(false);  // a pipe runs open
      p.SetPathPolygon(local);
    });
    return h;
  }
  YDPoint2D Location(KDObjectHandle h) {
    return AsModule([&] {
      const auto p = Data::CObjConnected(h).GetConnectionPoint(true);
      return YDPoint2D(p.x, p.y);
    });
  }
};

TEST_F(UpdateSupportTest, ReversalSwapsAPipesEndsOnlyForItsKind) {
  SLateral n = PlaceLateral();
  auto lists = [&](KDObjectHandle h) {
    return AsModule([&] {
      Data::CObjConnected o(h);
      return std::pair{o.GetConnections(true), o.GetConnections(false)};
    });
  };
  const auto before = lists(n.main);
  ASSERT_FALSE(before.first.empty());
  ASSERT_FALSE(before.second.empty());
  ASSERT_NE(before.first, before.second);
  AsModule([&] {
    Extensions::CUpdateSupportIrrigation support;
    FakeRegistration registration;
    support.Init(&registration);
    ASSERT_EQ(registration.names.size(), 6u);
    ASSERT_EQ(registration.names[3], TXString("IrrigationPipe"));
    // Each kind is registered a second time, by the same name.
    ASSERT_EQ(registration.changes, registration.names);
    const int32_t other = 2;
    // Kinds and details that do not touch the lists: an unwatched type, a
    // reshape that is no regeneration, an unknown kind.
    struct Case {
      int16_t type;
      int32_t kind;
      const void* data;
    } quiet[] = {{9, 20, nullptr}, {4, 6, &other}, {4, 13, nullptr}};
    const int32_t notRegenerated = 1;
    quiet[1].data = &notRegenerated;
    for (const Case& c : quiet) {
      FakeChange context(n.main, c.type);
      support.OnObjectChange(&context, ObjUpdateChange{c.kind, c.data});
    }
  });
  EXPECT_EQ(lists(n.main), before);
  AsModule([&] {
    Extensions::CUpdateSupportIrrigation support;
    FakeRegistration registration;
    support.Init(&registration);
    FakeChange context(n.main, 4);
    support.OnObjectChange(&context, ObjUpdateChange{20, nullptr});
  });
  const auto after = lists(n.main);
  EXPECT_EQ(after.first, before.second);
  EXPECT_EQ(after.second, before.first);
}

// A pipe generated from the main over its first half takes the source's
// connection at the start it shares and the main's starting elevation; its
// free end gets the elevation of the main's slope there. A piece laid from
// the main's end backwards takes the valve and the main's ending elevation
// (the elevation of the end it meets, not of the source's start).
TEST_F(UpdateSupportTest, GeneratedPipeTakesOverTheEndsItShares) {
  SLateral n = PlaceLateral();
  Set(n.main, "Starting Elevation", 100);
  Set(n.main, "Ending Elevation", 500);
  const double zs = Real(n.main, "Starting Elevation"), ze = Real(n.main, "Ending Elevation");
  ASSERT_NE(zs, ze);
  ASSERT_TRUE(Lists(n.main, n.source));
  KDObjectHandle first = LoosePipe(YDPoint2D(0, 0), YDPoint2D(4000, 0));
  KDObjectHandle last = LoosePipe(YDPoint2D(8000, 0), YDPoint2D(6000, 0));
  ASSERT_TRUE(List(first, true).empty());
  const int32_t main = Index(n.main);
  Extensions::SGenerationDetails details;
  details.count = 1;
  details.indices = &main;
  Send(first, 4, 21, &details);
  ASSERT_FALSE(List(first, true).empty());
  EXPECT_EQ(List(first, true).front(), Index(n.source));
  EXPECT_TRUE(List(first, false).empty());
  EXPECT_TRUE(Lists(n.source, first));
  EXPECT_TRUE(Lists(n.source, n.main));
  EXPECT_NEAR(Real(first, "Starting Elevation"), zs, 1e-9);
  EXPECT_NEAR(Real(first, "Ending Elevation"), zs + 0.5 * (ze - zs), 1e-9);
  Send(last, 4, 21, &details);
  ASSERT_FALSE(List(last, true).empty());
  EXPECT_EQ(List(last, true).front(), Index(n.valve));
  EXPECT_TRUE(List(last, false).empty());
  EXPECT_TRUE(Lists(n.valve, last));
  EXPECT_NEAR(Real(last, "Starting Elevation"), ze, 1e-9);
  EXPECT_NEAR(Real(last, "Ending Elevation"), zs + 0.75 * (ze - zs), 1e-9);
}

// A drip area takes over only what another drip area held: generated from
// the main, it takes none of the main's neighbours, and they do not list it.
TEST_F(UpdateSupportTest, ADripAreaTakesNothingOverFromAPipe) {
  SLateral n = PlaceLateral();
  KDObjectHandle area = MakeObject("IrrigationOutletDrip", Data::gOutletDripParamDefs);
  ASSERT_TRUE(area);
  AsModule([&] { YDFC::YDObjects::YDParametricObj(area).SetParamString("Type", TXString("Drip Area")); });
  ASSERT_TRUE(AsModule([&] { return Data::CObjConnected::IsDripArea(area); }));
  ASSERT_FALSE(List(n.main, true).empty());
  const int32_t main = Index(n.main);
  Extensions::SGenerationDetails details;
  details.count = 1;
  details.indices = &main;
  Send(area, 3, 21, &details);
  EXPECT_TRUE(List(area, true).empty());
  EXPECT_TRUE(List(area, false).empty());
  EXPECT_FALSE(Lists(n.source, area));
  EXPECT_FALSE(Lists(n.valve, area));
}

// Details without sources, or a source that is no line, change nothing.
TEST_F(UpdateSupportTest, GenerationWithoutLineSourcesDoesNothing) {
  SLateral n = PlaceLateral();
  KDObjectHandle piece = LoosePipe(YDPoint2D(0, 0), YDPoint2D(4000, 0));
  Extensions::SGenerationDetails none;
  Send(piece, 4, 21, &none);
  Send(piece, 4, 21, nullptr);
  const int32_t valve = Index(n.valve);
  Extensions::SGenerationDetails point;
  point.count = 1;
  point.indices = &valve;
  Send(piece, 4, 21, &point);
  EXPECT_TRUE(List(piece, true).empty());
  EXPECT_TRUE(List(piece, false).empty());
  EXPECT_FALSE(Lists(n.source, piece));
}

// Relinking gives the source back its lost entry for the main; nothing is
// listed twice.
// A move or a transformation hands over the transformation applied: a lone
// point object it carried onto a pipe connects there, unless the offset is
// shorter than the point tolerance.
TEST_F(UpdateSupportTest, AMovedPointObjectConnectsWhereItLands) {
  struct Case {
    int32_t kind;
    double dx;
    bool connects;
  } cases[] = {{1, 1e-9, false}, {1, 5000, true}, {2, 1e-9, false}, {2, 5000, true}};
  double y0 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " by " << c.dx);
    y0 += 100000;
    PlaceLateral(0, y0);
    // Placed away from everything, then set onto the lateral unreported.
    KDObjectHandle outlet = UseTool(u"IrrigationOutletTool", {{30000, y0 + 30000}});
    ASSERT_TRUE(outlet);
    AsModule([&] {
      YDFC::YDObjects::YDObject o(outlet);
      YDFC::Math::YDTransformMatrix m;
      o.GetEntityMatrix(m);
      m.SetOffset(YDFC::Math::YDPoint3D(8000, y0 + 3000, 0));
      o.SetEntityMatrix(m);
      gSDK->DeselectAllObjects();
      gSDK->SetObjectSelected(outlet, true);
    });
    ASSERT_TRUE(List(outlet, true).empty());
    TransformMatrix applied;
    if (c.kind == 2) applied.mat[0][0] = applied.mat[1][1] = -1;  // a half turn
    applied.mat[3][0] = c.dx;
    const Yardlow::Extension::ObjUpdateTransform details(applied);
    Send(outlet, 2, c.kind, &details);
    // Joined, the lateral is cut in two at the outlet.
    EXPECT_EQ(List(outlet, true).size(), c.connects ? 2u : 0u);
  }
}

TEST_F(UpdateSupportTest, RelinkRestoresTheNeighboursEntry) {
  SLateral n = PlaceLateral();
  const int32_t main = Index(n.main);
  AsModule([&] {
    Data::CObjConnected source(n.source);
    bool side = true;
    ASSERT_TRUE(source.FindConnection(main, side));
    source.RemoveConnection(main, side);
    source.Save();
  });
  ASSERT_FALSE(Lists(n.source, n.main));
  const auto valveBefore = List(n.valve, true);
  Send(n.main, 4, 14, nullptr);
  EXPECT_TRUE(Lists(n.source, n.main));
  EXPECT_EQ(List(n.valve, true), valveBefore);
  Send(n.main, 4, 14, nullptr);
  size_t seen = 0;
  for (bool side : {true, false})
    for (int32_t x : List(n.source, side)) seen += x == main;
  EXPECT_EQ(seen, 1u);
}

// A regenerated main whose end moved pulls the valve there, and the valve
// its lateral, through the host's own change reports; then the network
// settles: further host calls report nothing more.
TEST_F(UpdateSupportTest, RegeneratedObjectPullsItsNeighboursAndSettles) {
  SLateral n = PlaceLateral();
  AsModule([] { gSDK->DeselectAllObjects(); });
  AsModule([&] {
    Data::CObjConnected m(n.main);
    const auto matrix = m.GetMatrix();
    m.SetPathVertex(m.GetPath().GetVertexCount() - 1, matrix.InverseTransformPoint2D(YDPoint2D(8000, 1000)));
    gSDK->ResetObject(n.main);
  });
  for (int i = 0; i < 8; ++i) AsModule([] {});
  EXPECT_NEAR(Location(n.valve).x, 8000, 1e-9);
  EXPECT_NEAR(Location(n.valve).y, 1000, 1e-9);
  const std::vector<KDObjectHandle> laterals = PipesOf(false);
  bool pulled = false;
  for (KDObjectHandle p : laterals) pulled = pulled || Location(p).DistanceTo(YDPoint2D(8000, 1000)) < 1e-9;
  EXPECT_TRUE(pulled);
  const size_t settled = ydhost::UpdateLog(*host).size();
  for (int i = 0; i < 3; ++i) AsModule([] {});
  EXPECT_EQ(ydhost::UpdateLog(*host).size(), settled);
  // A reshape that is no regeneration moves nothing.
  const int32_t notRegenerated = 0;
  AsModule([&] {
    Data::CObjConnected m(n.main);
    m.SetPathVertex(m.GetPath().GetVertexCount() - 1, m.GetMatrix().InverseTransformPoint2D(YDPoint2D(8000, 3000)));
  });
  Send(n.main, 4, 6, &notRegenerated);
  EXPECT_NEAR(Location(n.valve).y, 1000, 1e-9);
}

// Items and pairs of pipes, given and read in world coordinates (pair
// records sit in the frames of their pipes: the loose pipes' frames lie
// elsewhere than the main's).
class PipeItemsTest : public UpdateSupportTest {
 protected:
  struct SWorldPair {
    YDPoint2D first, second;
  };
  YDPoint2D ToLocal(KDObjectHandle h, YDPoint2D world) {
    return AsModule([&] { return Data::CObjConnected(h).GetMatrix().InverseTransformPoint2D(world); });
  }
  YDPoint2D ToWorld(KDObjectHandle h, YDPoint2D local) {
    return AsModule([&] { return Data::CObjConnected(h).GetMatrix().TransformPoint2D(local); });
  }
  void Give(KDObjectHandle h, const std::vector<double>& items, const std::vector<SWorldPair>& selfPairs) {
    const int32_t self = Index(h);
    std::vector<Data::SItemPair> local;
    for (const SWorldPair& p : selfPairs) local.push_back({ToLocal(h, p.first), ToLocal(h, p.second)});
    AsModule([&] {
      Data::CObjPipe pipe(h);
      pipe.GetItems() = items;
      pipe.EditPairs(self) = local;
      pipe.Save();
    });
  }
  std::vector<double> Items(KDObjectHandle h) {
    return AsModule([&] { return Data::CObjPipe(h).GetItems(); });
  }
  std::vector<int32_t> Partners(KDObjectHandle h) {
    return AsModule([&] { return Data::CObjPipe(h).GetPairPartners(); });
  }
  // The pairs stored on h with a partner: the first record in h's frame,
  // the second in the partner's.
  std::vector<SWorldPair> Pairs(KDObjectHandle h, KDObjectHandle partner) {
    const int32_t key = Index(partner);
    const auto stored = AsModule([&] { return Data::CObjPipe(h).GetPairs(key); });
    std::vector<SWorldPair> out;
    for (const Data::SItemPair& p : stored) out.push_back({ToWorld(h, p.first), ToWorld(partner, p.second)});
    return out;
  }
  static void ExpectPairs(const std::vector<SWorldPair>& got, const std::vector<SWorldPair>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first.DistanceTo(want[i].first), 0, 1e-6) << i;
      EXPECT_NEAR(got[i].second.DistanceTo(want[i].second), 0, 1e-6) << i;
    }
  }
  static void ExpectItems(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
  }
  void Generate(KDObjectHandle h, const std::vector<int32_t>& sources) {
    Extensions::SGenerationDetails details;
    details.count = int64_t(sources.size());
    details.indices = sources.data();
    Send(h, 4, 21, &details);
  }
};

// A piece generated over the middle of the main (2000 to 6000) keeps its
// items from 2000 up to, not including, 6000 (nearly equal counting as
// equal), counted from 2000. The main's own pairs that the piece cuts become
// pairs between the two; those wholly on or off the piece stay the main's.
TEST_F(PipeItemsTest, PieceTakesItsItemsAndTheCutPairs) {
  SLateral n = PlaceLateral();
  KDObjectHandle piece = LoosePipe(YDPoint2D(2000, 0), YDPoint2D(6000, 0));
  const SWorldPair cut{{1000, 0}, {3000, 0}}, inside{{3000, 0}, {5000, 0}}, outside{{500, 0}, {7000, 0}},
      atTheEnd{{6000, 0}, {4000, 0}};
  Give(n.main, {}, {cut, inside, outside, atTheEnd});
  Give(piece, {1000, 2000, 2000 * (1 - 1e-15), 4000, 6000 * (1 - 1e-15), 6000, 7000}, {});
  Generate(piece, {Index(n.main)});
  ExpectItems(Items(piece), {0, 0, 2000});
  ExpectPairs(Pairs(n.main, n.main), {inside, outside});
  ExpectPairs(Pairs(n.main, piece), {{{1000, 0}, {3000, 0}}, {{6000, 0}, {4000, 0}}});
  ExpectPairs(Pairs(piece, n.main), {{{3000, 0}, {1000, 0}}, {{4000, 0}, {6000, 0}}});
  EXPECT_EQ(Partners(n.main), std::vector<int32_t>{Index(piece)});
  EXPECT_EQ(Partners(piece), std::vector<int32_t>{Index(n.main)});
}

// Without pairs within the source the piece's items are not touched.
TEST_F(PipeItemsTest, PieceOfAPipeWithoutOwnPairsKeepsItsItems) {
  SLateral n = PlaceLateral();
  KDObjectHandle piece = LoosePipe(YDPoint2D(2000, 0), YDPoint2D(6000, 0));
  Give(piece, {1000, 7000}, {});
  Generate(piece, {Index(n.main)});
  ExpectItems(Items(piece), {1000, 7000});
}

// Two pipes joined into one: the items of each are laid along the new pipe,
// those of the source running against it mirrored; their own pairs become
// the new pipe's; what the new pipe had before is gone.
TEST_F(PipeItemsTest, JoinedPipeLaysOutTheSourcesItems) {
  KDObjectHandle a = LoosePipe(YDPoint2D(0, 0), YDPoint2D(3000, 0));
  KDObjectHandle b = LoosePipe(YDPoint2D(7000, 0), YDPoint2D(3000, 0));
  KDObjectHandle joined = LoosePipe(YDPoint2D(0, 0), YDPoint2D(7000, 0));
  const SWorldPair onA{{500, 0}, {2500, 0}}, onB{{6000, 0}, {4000, 0}};
  Give(a, {500, 1000}, {onA});
  Give(b, {1000}, {onB});
  Give(joined, {42}, {{{1, 0}, {2, 0}}});
  Generate(joined, {Index(a), Index(b)});
  ExpectItems(Items(joined), {500, 1000, 6000});
  ExpectPairs(Pairs(joined, joined), {onA, onB});
  EXPECT_TRUE(Partners(joined).empty());
}

// A reversed pipe (of length 8000, and one of 6000): its ranges run from the other end, last
// first; with pairs within itself its items too, and each such pair swaps
// its records. Without such pairs the items stay.
TEST_F(PipeItemsTest, ReversalCountsFromTheOtherEnd) {
  SLateral n = PlaceLateral();
  const SWorldPair own{{1000, 0}, {3000, 0}};
  Give(n.main, {3000}, {own});
  KDObjectHandle loose = LoosePipe(YDPoint2D(0, 1000), YDPoint2D(6000, 1000));
  Give(loose, {3000}, {});
  for (KDObjectHandle h : {n.main, loose})
    AsModule([&] {
      Data::CObjPipe pipe(h);
      pipe.GetRanges() = {{1000, 2000}, {5000, 7000}};
      pipe.Save();
    });
  Send(n.main, 4, 20, nullptr);
  Send(loose, 4, 20, nullptr);
  ExpectItems(Items(n.main), {5000});
  ExpectPairs(Pairs(n.main, n.main), {{own.second, own.first}});
  ExpectItems(Items(loose), {3000});
  const struct {
    KDObjectHandle pipe;
    double length;
  } reversed[] = {{n.main, 8000}, {loose, 6000}};
  for (const auto& r : reversed) {
    const double length = r.length;
    const auto ranges = AsModule([&] { return Data::CObjPipe(r.pipe).GetRanges(); });
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_NEAR(ranges[0].from, length - 5000, 1e-9);
    EXPECT_NEAR(ranges[0].to, length - 7000, 1e-9);
    EXPECT_NEAR(ranges[1].from, length - 1000, 1e-9);
    EXPECT_NEAR(ranges[1].to, length - 2000, 1e-9);
  }
}

// Stored items, ranges and pairs come from documents: values that are no
// numbers, partners that name no object and an incomplete last record are
// passed over; what remains reads back as stored.
TEST_F(PipeItemsTest, StoredRecordsAreReadDefensively) {
  SLateral n = PlaceLateral();
  const double nan = std::nan(""), main = Index(n.main), lateral = Index(n.lateral);
  AsModule([&] {
    YDFC::Tools::CTaggedDataContainer data(n.main, Data::kPipeDataTag);
    auto put = [&](int32_t item, const std::vector<double>& values) {
      auto mark = data.CreateRealTag(item, int32_t(values.size()));
      for (size_t i = 0; i < values.size(); ++i) mark.SetDoubleAt(int32_t(i), values[i]);
    };
    put(Data::kPipeItemsItem, {100, nan, 200});
    put(Data::kPipeRangesItem, {1, 2, nan, 4, 5});
    put(Data::kPipePairsItem, {lateral, 1, 2, 3, 4,   // kept
                               0, 1, 2, 3, 4,         // no object
                               999999, 1, 2, 3, 4,    // no object
                               -1, 1, 2, 3, 4,        // no object
                               main, nan, 2, 3, 4,    // no number
                               main, 5, 6, 7, 8,      // kept
                               lateral, 9, 9});       // incomplete
  });
  const auto pipe = AsModule([&] { return Data::CObjPipe(n.main); });
  ExpectItems(pipe.GetItems(), {100, 200});
  ASSERT_EQ(pipe.GetRanges().size(), 1u);
  EXPECT_EQ(pipe.GetRanges()[0].from, 1);
  EXPECT_EQ(pipe.GetRanges()[0].to, 2);
  EXPECT_EQ(pipe.GetPairPartners(), std::vector<int32_t>{int32_t(lateral)});
  ASSERT_EQ(pipe.GetPairs(int32_t(main)).size(), 1u);
  EXPECT_EQ(pipe.GetPairs(int32_t(main))[0].second.y, 8);
  ASSERT_EQ(pipe.GetPairs(int32_t(lateral)).size(), 1u);
  EXPECT_EQ(pipe.GetPairs(int32_t(lateral))[0].first.x, 1);
  // Stored again, nothing is lost or gained.
  AsModule([&] {
    Data::CObjPipe again(n.main);
    again.Save();
  });
  const auto back = AsModule([&] { return Data::CObjPipe(n.main); });
  EXPECT_EQ(back.GetItems(), pipe.GetItems());
  EXPECT_EQ(back.GetPairPartners(), pipe.GetPairPartners());
  EXPECT_EQ(back.GetPairs(int32_t(main)).size(), 1u);
}

// A pipe cut loose from its neighbours drops its pairs with the pipes left
// behind, and they drop theirs with it; pairs within itself stay.
TEST_F(PipeItemsTest, CutLoosePipeDropsItsPairs) {
  KDObjectHandle a = LoosePipe(YDPoint2D(0, 0), YDPoint2D(3000, 0));
  KDObjectHandle b = LoosePipe(YDPoint2D(0, 1000), YDPoint2D(3000, 1000));
  const int32_t ia = Index(a), ib = Index(b);
  AsModule([&] {
    Data::CObjPipe pa(a), pb(b);
    pa.AddPair(ib, {{1, 0}, {2, 0}});
    pa.AddPair(ia, {{3, 0}, {4, 0}});
    pb.AddPair(ia, {{2, 0}, {1, 0}});
    pa.Save();
    pb.Save();
    // Only pipes that stay behind (not selected) drop their pairs.
    gSDK->DeselectAllObjects();
    gSDK->SetObjectSelected(a, true);
    Extensions::CConnectedObjUpdater(a).DisconnectFromNeighbours();
  });
  EXPECT_TRUE(Partners(a).empty());
  EXPECT_TRUE(Partners(b).empty());
  EXPECT_EQ(AsModule([&] { return Data::CObjPipe(a).GetPairs(ia).size(); }), 1u);
}

// A pipe split where another is joined along it: the second piece takes the
// items past the split, counted from it, and the own pairs from before the
// split whose second item, projected onto the first piece, lies at the split
// (so also past it), as pairs between the two pieces (the other own pairs
// stay); a partner's pairs with the pipe become its pairs with both pieces.
TEST_F(PipeItemsTest, SplitHandsTheSecondPieceItsItemsAndPairs) {
  KDObjectHandle main = UseTool(u"IrrigationPipeTool", {{0, 0}, {8000, 0}}, 1);
  KDObjectHandle partner = UseTool(u"IrrigationPipeTool", {{0, 3000}, {8000, 3000}}, 1);
  ASSERT_TRUE(main && partner);
  const SWorldPair atSplit{{1000, 0}, {6000, 0}}, beforeIt{{500, 0}, {2000, 0}}, across{{1000, 0}, {7000, 0}};
  Give(main, {1000, 6000, 7500}, {atSplit, beforeIt, across});
  const SWorldPair shared{{3000, 0}, {3000, 3000}};
  const int32_t im = Index(main), ip = Index(partner);
  AsModule([&] {
    Data::CObjPipe a(main), b(partner);
    const YDPoint2D onMain = a.GetMatrix().InverseTransformPoint2D(shared.first);
    const YDPoint2D onPartner = b.GetMatrix().InverseTransformPoint2D(shared.second);
    a.EditPairs(ip) = {{onMain, onPartner}};
    a.Save();
    b.EditPairs(im) = {{onPartner, onMain}};
    b.Save();
  });
  KDObjectHandle lateral = UseTool(u"IrrigationPipeTool", {{6000, 0}, {6000, -3000}}, 2);
  ASSERT_TRUE(lateral);
  const std::vector<int32_t> end = List(main, false);
  ASSERT_EQ(end.size(), 2u);
  const int32_t is = end[0] == Index(lateral) ? end[1] : end[0];
  KDObjectHandle second = AsModule([&] { return gSDK->GetObjectByIndex(is); });
  ASSERT_TRUE(second);
  ExpectItems(Items(main), {1000, 6000});
  ExpectItems(Items(second), {1500});
  ExpectPairs(Pairs(main, main), {beforeIt});
  ExpectPairs(Pairs(main, second), {atSplit, across});
  ExpectPairs(Pairs(second, main), {{{6000, 0}, {1000, 0}}, {{7000, 0}, {1000, 0}}});
  ExpectPairs(Pairs(second, partner), {shared});
  ExpectPairs(Pairs(partner, second), {{{3000, 3000}, {3000, 0}}});
  ExpectPairs(Pairs(partner, main), {{{3000, 3000}, {3000, 0}}});
  std::vector<int32_t> partners = Partners(second);
  std::sort(partners.begin(), partners.end());
  EXPECT_EQ(partners, (std::vector<int32_t>{std::min(im, ip), std::max(im, ip)}));
}

// Elevations entered at the ends of a small network stand: two mains joined
// end to end, a third crossing the second, a valve at the end, every pipe
// showing its flow so that each calculation regenerates them all. After each
// edit (through the host's parameter command, which regenerates the pipe
// alone and tells nobody, or a module's regeneration, which the update
// support hears of) and the calculation that follows, the value entered last
// is where it was entered, and the pipe that meets it there has taken it.
TEST_F(UpdateSupportTest, EnteredElevationsStandAndTheirNeighboursTakeThem) {
  KDObjectHandle source = UseTool(u"IrrigationPOCTool", {{0, 0}});
  KDObjectHandle a = UseTool(u"IrrigationPipeTool", {{0, 0}, {4000, 0}}, 1);
  KDObjectHandle b = UseTool(u"IrrigationPipeTool", {{4000, 0}, {8000, 0}}, 1);
  KDObjectHandle c = UseTool(u"IrrigationPipeTool", {{6000, -2000}, {6000, 2000}}, 1);
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{8000, 0}});
  ASSERT_TRUE(source && a && b && c && valve);
  ASSERT_TRUE(Lists(a, b) && Lists(b, a));
  auto& named = ydhost::Extensions::Of(*host).named;
  named["A"] = a;
  named["B"] = b;
  named["C"] = c;
  for (KDObjectHandle p : {a, b, c}) {
    AsModule([&] {
      YDFC::YDObjects::YDParametricObj(p).SetParamBool("Show Flow", true);
      gSDK->ResetObject(p);
    });
  }
  struct Edit {
    const char* pipe;
    const char* name;
    double value;
    bool hostCommand;  // else set and regenerated by a module
  };
  // A's end and B's start meet; C's ends meet nothing.
  const Edit edits[] = {
      {"B", "Starting Elevation", 300, true}, {"A", "Ending Elevation", 500, true},
      {"B", "Starting Elevation", 700, false}, {"C", "Ending Elevation", 900, true},
      {"A", "Ending Elevation", 1100, false}, {"B", "Starting Elevation", 1300, true},
      {"C", "Starting Elevation", 1500, false}, {"A", "Ending Elevation", 1700, true},
  };
  double junction = 0, cStart = 0, cEnd = 0;
  for (const Edit& e : edits) {
    KDObjectHandle pipe = named[e.pipe];
    char value[32];
    std::snprintf(value, sizeof value, "%g", e.value);
    if (e.hostCommand) {
      ASSERT_EQ(Say(std::string("param ") + e.pipe + " \"" + e.name + "\" " + value), 0) << e.pipe << " " << e.name;
    } else {
      Set(pipe, e.name, e.value);
    }
    // The calculation after the edit regenerates every pipe.
    const int32_t applied = AsModule([] { return Tools::GetAppliedCalculations(); });
    Calculate();
    ASSERT_GT(AsModule([] { return Tools::GetAppliedCalculations(); }), applied) << e.pipe << " " << e.value;
    if (e.pipe == std::string("C")) {
      (std::string(e.name) == "Starting Elevation" ? cStart : cEnd) = e.value;
    } else {
      junction = e.value;
    }
    EXPECT_NEAR(Real(pipe, e.name), e.value, 1e-9) << "after " << e.pipe << " " << e.name << " " << e.value;
    EXPECT_NEAR(Real(a, "Ending Elevation"), junction, 1e-9) << "after " << e.pipe << " " << e.value;
    EXPECT_NEAR(Real(b, "Starting Elevation"), junction, 1e-9) << "after " << e.pipe << " " << e.value;
    EXPECT_NEAR(Real(c, "Starting Elevation"), cStart, 1e-9) << "after " << e.pipe << " " << e.value;
    EXPECT_NEAR(Real(c, "Ending Elevation"), cEnd, 1e-9) << "after " << e.pipe << " " << e.value;
  }
}

// A restored object (undo, redo) may come with the document's irrigation
// settings as they were: that notice, and no other, makes the units service
// read them from the document again.
TEST_F(UpdateSupportTest, ARestoredObjectMakesTheUnitsReadTheDocumentsSettings) {
  KDObjectHandle pipe = LoosePipe(YDPoint2D(0, 0), YDPoint2D(1000, 0));
  ASSERT_TRUE(pipe);
  const auto factorAfter = [&](int32_t kind) {
    return AsModule([&] {
      Data::CUnitsServiceRef units;
      EXPECT_TRUE(units);
      if (!units) return 0.0;
      units->SetErrorFactor(12);
      units->SaveSettingsToDocument();
      units->SetErrorFactor(99);
      Extensions::CUpdateSupportIrrigation support;
      FakeRegistration registration;
      support.Init(&registration);
      FakeChange context(pipe, 4);
      support.OnObjectNotice(&context, ObjUpdateChange{kind, nullptr});
      return units->GetErrorFactor();
    });
  };
  EXPECT_EQ(factorAfter(Yardlow::Extension::kObjChangeRestored), 12.0);
  for (int32_t other : {Yardlow::Extension::kObjChangeMoved, Yardlow::Extension::kObjChangeReshaped,
                        Yardlow::Extension::kObjChangeCreated})
    EXPECT_EQ(factorAfter(other), 99.0) << other;
}

// The host asks the support through its interface for a parameter in the
// document's units: a name without a unit is left as it is.
TEST_F(UpdateSupportTest, TheHostConvertsAnIrrigationParameterThroughTheSupport) {
  KDObjectHandle pipe = LoosePipe(YDPoint2D(0, 0), YDPoint2D(1000, 0));
  ASSERT_TRUE(pipe);
  AsModule([&] {
    Data::CUnitsServiceRef units;
    ASSERT_TRUE(units);
    Extensions::CUpdateSupportIrrigation support;
    Yardlow::Extension::IObjUpdateSupport& asHost = support;
    double value = 7;
    // The conversions are cached by the object's index in the document: no
    // reference number is asked of the host (which would give the object one).
    const size_t references = host->Log().Count("HostRequest 21010");
    EXPECT_FALSE(asHost.ConvertParamValue(value, pipe, "No Such Parameter"));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(host->Log().Count("HostRequest 21010"), references);
  });
}

}  // namespace
