// Walls: thickness, heights, breaks and the component record.
#include <cstring>

#include "Fixture.h"
#include "ISDK.h"

namespace {

// Builds walls, changes them through the routines and checks what they keep: breaks, inserted
// objects, heights, thickness and components. Results are read back through the matching getters
// or straight from the document's record of the wall. Seen and CollectBreak gather the breaks in
// the order the walk gives them. Indices of breaks and components are positions, so they shift
// when an entry before them is added or removed.
struct Seen {
  std::vector<std::pair<int32_t, double>> breaks;
};
bool CollectBreak(KDObjectHandle, int32_t index, double offset, int32_t, void*, CallBackBlock*, void* env) {
  static_cast<Seen*>(env)->breaks.emplace_back(index, offset);
  return false;
}

TEST_F(CatalogueTest, WallBreaksStayInOrderAlongTheWall) {
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  char data[32] = {1};
  EXPECT_EQ(JD_AddWallBreak(cb, w, 60, 1, data), 0);
  // The answer is the index the break takes in order of offset: 20 goes before 60 at 0, then 40
  // lands between them at 1.
  EXPECT_EQ(JD_AddWallBreak(cb, w, 20, 1, data), 0);
  EXPECT_EQ(JD_AddWallBreak(cb, w, 40, 3, data), 1);
  EXPECT_EQ(JD_AddWallBreak(cb, w, 40, 9, data), -1);  // no such kind
  // Moving entry 0 from 20 to 80 sorts it last, giving 40, 60, 80; index 0 is then 40, which the
  // delete removes.
  JD_SetWallBreak(cb, w, 0, 80, 4, data);
  JD_DeleteWallBreak(cb, w, 0);
  Seen seen;
  JD_ForEachWallBreak(cb, w, &CollectBreak, &seen);
  EXPECT_EQ(seen.breaks, (std::vector<std::pair<int32_t, double>>{{0, 60}, {1, 80}}));
}

// A wall holds the objects inserted in it: one goes into it as into any
// container. An object a symbol break names that is deleted leaves the wall
// its own copy, standing at the break's place, which the break names from
// then on (undone, the object is back and the copy gone); an object no break
// names just goes, and deleting the wall takes its inserts with it.
TEST_F(CatalogueTest, AWallKeepsTheInsertOfItsBreakWhenTheObjectHandedToItGoes) {
  using ydhost::Document;
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(1000, 0), 20);
  KDObjectHandle def = JD_CreateSymbolDefinition(cb, TXString("Leaf"));
  KDObjectHandle handed = JD_PlaceSymbolByName(cb, TXString("Leaf"), P(5, 5), 30);
  KDObjectHandle loose = JD_PlaceSymbolByName(cb, TXString("Leaf"), P(7, 7), 0);
  ASSERT_TRUE(w && def && handed && loose);
  uint8_t data[32] = {};
  // The break names its object by the handle in the first bytes of its data, so the handle must be
  // there before the break is added.
  std::memcpy(data, &handed, sizeof handed);
  ASSERT_GE(JD_AddWallBreak(cb, w, 400, 1, data), 0);
  for (KDObjectHandle o : {handed, loose}) {
    JD_AddObjectToContainer(cb, o, w);
    EXPECT_EQ(obj(o)->links.owner, Document::IdOf(w));
  }
  // Read afresh on each use, since the handle in the break's data changes when the object goes and
  // again when an undo brings it back.
  auto heldByBreak = [&]() {
    KDObjectHandle held = nullptr;
    std::memcpy(&held, obj(w)->wall->breaks.at(0).data.data(), sizeof held);
    return held;
  };
  JD_BeginUndoEvent(cb, 21);
  // Recorded inside the open event and before the delete, so the one Undo below can bring the
  // object back.
  ASSERT_TRUE(JD_RecordObjectBeforeDelete(cb, handed));
  JD_DeleteObject(cb, handed, true);
  JD_EndUndoEvent(cb);
  EXPECT_FALSE(doc().IsValid(handed));
  KDObjectHandle held = heldByBreak();
  ASSERT_TRUE(doc().IsValid(held));
  const ydhost::Object* copy = obj(held);
  EXPECT_EQ(copy->type, ydhost::kSymbolNode);
  EXPECT_EQ(copy->definition, Document::IdOf(def));
  EXPECT_EQ(copy->links.owner, Document::IdOf(w));
  // 400 along a wall that starts at (0, 0) and runs along x is (400, 0), not the (5, 5) where the
  // symbol was placed.
  EXPECT_NEAR(copy->location.x, 400, 1e-9);
  EXPECT_NEAR(copy->location.y, 0, 1e-9);
  ASSERT_TRUE(doc().Undo());
  EXPECT_TRUE(doc().IsValid(handed));
  EXPECT_FALSE(doc().IsValid(held));
  EXPECT_EQ(heldByBreak(), handed);
  JD_DeleteObject(cb, handed, false);
  held = heldByBreak();
  ASSERT_TRUE(doc().IsValid(held));
  EXPECT_NE(held, handed);
  JD_DeleteObject(cb, loose, false);
  EXPECT_FALSE(doc().IsValid(loose));
  EXPECT_EQ(doc().ListOf(Document::IdOf(w), ydhost::ListKind::Members),
            std::vector<ydhost::ObjectId>{Document::IdOf(held)});
  JD_DeleteObject(cb, w, false);
  EXPECT_FALSE(doc().IsValid(held));
}

TEST_F(CatalogueTest, WallHeightsAndThicknessRoundTrip) {
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  EXPECT_TRUE(JD_SetWallHeights(cb, w, 0, 2500, 0, 2700));
  double h[4] = {};
  JD_GetWallHeights(cb, w, &h[0], &h[1], &h[2], &h[3]);
  EXPECT_TRUE(JD_SetWallHeights(cb, w, h[0], h[1], h[2], h[3]));
  JD_GetWallHeights(cb, w, &h[0], &h[1], &h[2], &h[3]);
  EXPECT_EQ(h[3], 2700);
  EXPECT_TRUE(JD_SetWallThickness(cb, w, 30));
  double t = 0;
  JD_GetWallThickness(cb, w, &t);
  EXPECT_EQ(t, 30);
  EXPECT_FALSE(JD_SetWallThickness(cb, w, -1));
}

// Bounds of kind 0 are absolute heights the wall takes at both ends; a
// bound of another kind (bound to a level) leaves that side's heights.
TEST_F(CatalogueTest, AbsoluteWallBoundsMoveTheWallsHeights) {
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  // The two ends start out different, so equal values afterwards show that both ends took the
  // bound.
  ASSERT_TRUE(JD_SetWallHeights(cb, w, 3000, 0, 3200, 100));
  WallBoundRecord bottom, top;
  bottom.offset = -250;
  top.offset = 2750;
  ASSERT_TRUE((*host.SDK().Get<YDFC::SDKOps::SetWallBounds>())(w, bottom, top));
  double h[4] = {};
  JD_GetWallHeights(cb, w, &h[0], &h[1], &h[2], &h[3]);
  EXPECT_EQ((std::vector<double>(h, h + 4)), (std::vector<double>{2750, -250, 2750, -250}));
  EXPECT_EQ((*host.SDK().Get<YDFC::SDKOps::GetWallBoundElevation>())(w, true), 2750);
  // Only the top changes kind: its offset 10 is ignored and 2750 stays, while the bottom, still
  // kind 0, moves from -250 to 40.
  top.kind = 2;
  top.offset = 10;
  bottom.offset = 40;
  ASSERT_TRUE((*host.SDK().Get<YDFC::SDKOps::SetWallBounds>())(w, bottom, top));
  JD_GetWallHeights(cb, w, &h[0], &h[1], &h[2], &h[3]);
  EXPECT_EQ((std::vector<double>(h, h + 4)), (std::vector<double>{2750, 40, 2750, 40}));
}

TEST_F(CatalogueTest, ComponentRecordReadAndWrittenBackIsUnchanged) {
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  auto& components = ydhost::Own(doc().Change(ydhost::Document::IdOf(w)).wall).components;
  components.resize(2);
  // Only the second component is marked, so it can be recognised by its fill -4 once the first is
  // deleted.
  components[1].fill = -4;
  components[1].width = 12.5;
  int16_t count = 0;
  EXPECT_TRUE(JD_GetNumberOfComponents(cb, w, &count));
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(JD_Routine1077(cb, w, 0, 7.5));
  EXPECT_TRUE(JD_Routine1406(cb, w, 0, 11));
  EXPECT_TRUE(JD_Routine1420(cb, w, 0, 3));
  EXPECT_TRUE(JD_SetComponentFillColors(cb, w, 0, 20, 21));
  EXPECT_TRUE(JD_Routine1421(cb, w, 0, 1, 2));
  EXPECT_TRUE(JD_SetComponentPenColors(cb, w, 0, 30, 31, 32, 33));
  EXPECT_TRUE(JD_Routine1081(cb, w, 0, 4, 5));
  EXPECT_FALSE(JD_SetComponentFill(cb, w, 2, 1));
  // A copy, not a reference, because the writes below change the component in place.
  ydhost::WallComponent before = doc().Get(w)->wall->components[0];
  // The wall wrapper's order: read every field, write every field back.
  double width;
  int32_t v1405, fill;
  uint8_t v1419, a, b, c, d;
  int16_t ff, fb, p1, p2, p3, p4;
  // Stops the test if a read fails, since the locals have no initial values and are written back
  // below.
  ASSERT_TRUE(JD_Routine1083(cb, w, 0, &width) && JD_Routine1405(cb, w, 0, &v1405) &&
              JD_Routine1419(cb, w, 0, &v1419) && JD_GetComponentFill(cb, w, 0, &fill) &&
              JD_GetComponentFillColors(cb, w, 0, &ff, &fb) && JD_Routine1422(cb, w, 0, &a, &b) &&
              JD_GetComponentPenColors(cb, w, 0, &p1, &p2, &p3, &p4) && JD_Routine1085(cb, w, 0, &c, &d));
  EXPECT_EQ(width, 7.5);
  EXPECT_EQ(p4, 33);
  EXPECT_EQ(c, 4);
  // Each value goes back through the partner of its reader: 1083 pairs with 1077, 1405 with 1406,
  // 1419 with 1420, 1422 with 1421 and 1085 with 1081.
  JD_Routine1077(cb, w, 0, width);
  JD_Routine1406(cb, w, 0, v1405);
  JD_Routine1420(cb, w, 0, v1419);
  JD_SetComponentFill(cb, w, 0, fill);
  JD_SetComponentFillColors(cb, w, 0, ff, fb);
  JD_Routine1421(cb, w, 0, a, b);
  JD_SetComponentPenColors(cb, w, 0, p1, p2, p3, p4);
  JD_Routine1081(cb, w, 0, c, d);
  const ydhost::WallComponent& after = doc().Get(w)->wall->components[0];
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.value1405, before.value1405);
  EXPECT_EQ(after.pens[2], before.pens[2]);
  EXPECT_EQ(after.sides1085[1], before.sides1085[1]);
  // Removes component 0, so the former component 1 moves up to index 0 and its fill -4 is read
  // there.
  EXPECT_TRUE(JD_Routine1078(cb, w, 0));
  EXPECT_TRUE(JD_GetNumberOfComponents(cb, w, &count));
  EXPECT_EQ(count, 1);
  int32_t f = 0;
  EXPECT_TRUE(JD_GetComponentFill(cb, w, 0, &f));
  EXPECT_EQ(f, -4);
}

}  // namespace
