// The operations the map tools reach under their own names answer as the
// rows of the same slot or selector: the user-origin offset, the drawing
// switch and the parametric object made on a path.
#include "Fixture.h"
#include "ISDK.h"

namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

using MapToolNamesTest = CatalogueTest;

TEST_F(MapToolNamesTest, EveryRowSitsAtItsSlot) {
  EXPECT_EQ(Op::GetUserOriginOffset::wideSlot, 625);
  EXPECT_EQ(Op::SetUserOriginOffset::wideSlot, 647);
  EXPECT_EQ(Op::GetRedrawState::wideSlot, 977);
  EXPECT_EQ(Op::SetRedrawState::wideSlot, 997);
  EXPECT_EQ(Info::CreateCustomObjectPath::selector, 658);
}

TEST_F(MapToolNamesTest, TheUserOriginLiesAtTheOffsetsNegation) {
  // WorldPt takes y before x in braces: {20, 10} is x 10, y 20, so the offset must read x -10, y
  // -20.
  Wide<Op::SetUserOrigin>(host)(WorldPt{20, 10});
  // Starting from 1e100 makes an output the call never writes fail the checks below.
  WorldPt offset{1e100, 1e100};
  Wide<Op::GetUserOriginOffset>(host)(offset);
  EXPECT_EQ(offset.x, -10);
  EXPECT_EQ(offset.y, -20);

  // The other direction, with mixed signs: the offset x 3, y -7 must put the origin at x -3, y 7.
  Wide<Op::SetUserOriginOffset>(host)(WorldPt{-7, 3});
  WorldPt origin{1e100, 1e100};
  Wide<Op::GetUserOrigin>(host)(origin);
  EXPECT_EQ(origin.x, -3);
  EXPECT_EQ(origin.y, 7);
}

TEST_F(MapToolNamesTest, TheRedrawStateIsTheDrawingSwitch) {
  // Each name sets the switch once and GetRedrawState reads it after both, so a separate flag
  // behind either name would show.
  Wide<Op::SetRedrawState>(host)(false);
  EXPECT_FALSE(Wide<Op::GetDrawingSwitch>(host)());
  EXPECT_FALSE(Wide<Op::GetRedrawState>(host)());
  Wide<Op::SetDrawingSwitch>(host)(true);
  EXPECT_TRUE(Wide<Op::GetRedrawState>(host)());
}

TEST_F(MapToolNamesTest, AnObjectMadeOnAPathUnderTheRoutinesName) {
  // The type has to be defined before an object of it can be made; the last check shows that a
  // valid path alone is not enough.
  ASSERT_TRUE(JD_DefineCustomObject(cb, TXString("Railing"), 0));
  KDObjectHandle path = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, path, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, path, P(5, 0), 0, 0, true);
  KDObjectHandle onPath = JD_CreateCustomObjectPath(cb, TXString("Railing"), path, nullptr);
  ASSERT_NE(onPath, nullptr);
  EXPECT_EQ(JD_GetCustomObjectPath(cb, onPath), path);
  EXPECT_EQ(JD_CreateCustomObjectPath(cb, TXString("NoSuchType"), JD_CreatePolygon(cb), nullptr), nullptr);
}

}  // namespace
