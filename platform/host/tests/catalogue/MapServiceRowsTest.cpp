// The operations the base map, the graticule, the geo-image and the stake
// tool reach under their own names answer as the rows of the same slot: the
// object before another, the plane and change reports, the opacity byte,
// the path polygon, the 3D group, the type's default settings; and the
// view's pixels in 16-bit values, and numbers formatted with a second
// further value.
#include "Fixture.h"
#include "ISDK.h"
#include "TXString.h"
#include "ydhost/KxHostState.h"
#include "ydhost/UI.h"

namespace {

namespace Op = YDFC::SDKOps;
using ydhost::Document;

using MapServiceRowsTest = CatalogueTest;

// Names that share a slot are checked against the number and against each other, so moving one of
// a pair alone fails here. Slot 334 carries three names: EditObjectDefaults, PrepareObjectKind and
// GetParametricTypeFormat, which the default settings test below calls in turn. The last three
// rows are held to their number only.
TEST_F(MapServiceRowsTest, EveryRowSitsAtItsSlot) {
  EXPECT_EQ(Op::GetPreviousObject::wideSlot, 936);
  EXPECT_EQ(Op::GetPreviousObject::wideSlot, Op::GetPrevObject::wideSlot);
  EXPECT_EQ(Op::ResetObjectPlane::wideSlot, 1277);
  EXPECT_EQ(Op::ResetObjectPlane::wideSlot, Op::SetObjectPlanar::wideSlot);
  EXPECT_EQ(Op::MarkObjectModified::wideSlot, 1256);
  EXPECT_EQ(Op::MarkObjectModified::wideSlot, Op::MarkObjectChanged::wideSlot);
  EXPECT_EQ(Op::GetObjectPathPolygon::wideSlot, 736);
  EXPECT_EQ(Op::GetObjectPathPolygon::wideSlot, Op::GetCustomObjectPath::wideSlot);
  EXPECT_EQ(Op::SetObjectPathPolygon::wideSlot, 789);
  EXPECT_EQ(Op::SetObjectPathPolygon::wideSlot, Op::SetCustomObjectPath::wideSlot);
  EXPECT_EQ(Op::SetCustomObjectGroup::wideSlot, 1176);
  EXPECT_EQ(Op::SetCustomObjectGroup::wideSlot, Op::SetObjectProxyGroup::wideSlot);
  EXPECT_EQ(Op::EditObjectDefaults::wideSlot, 334);
  EXPECT_EQ(Op::EditObjectDefaults::wideSlot, Op::PrepareObjectKind::wideSlot);
  EXPECT_EQ(Op::GetParametricTypeFormat::wideSlot, Op::PrepareObjectKind::wideSlot);
  EXPECT_EQ(Op::SetObjectOpacity_2::wideSlot, 219);
  EXPECT_EQ(Op::SetObjectOpacity_2::wideSlot, Op::SetObjectByteAttr::wideSlot);
  EXPECT_EQ(Op::FormatNumber_2::wideSlot, 970);
  EXPECT_EQ(Op::GetViewPixelRect::wideSlot, 1044);
  EXPECT_EQ(Op::ViewPixelToWorld::wideSlot, 1380);
}

TEST_F(MapServiceRowsTest, ThePreviousObjectIsTheOneBeforeInItsList) {
  KDObjectHandle first = Square(cb, 0, 0, 1);
  KDObjectHandle second = Square(cb, 2, 0, 1);
  EXPECT_EQ(Wide<Op::GetPreviousObject>(host)(second), first);
  EXPECT_EQ(Wide<Op::GetPreviousObject>(host)(second), Wide<Op::GetPrevObject>(host)(second));
  // For the first square no particular answer is fixed, only that both names give the same one.
  EXPECT_EQ(Wide<Op::GetPreviousObject>(host)(first), Wide<Op::GetPrevObject>(host)(first));
}

TEST_F(MapServiceRowsTest, ThePlaneResetPutsTheObjectOnItsLayersPlane) {
  KDObjectHandle h = Square(cb, 0, 0, 1);
  // A new square starts with plane reference 0, so the nonzero value read after the reset can only
  // come from the reset.
  ASSERT_EQ(Wide<Op::GetPlanarRef>(host)(h), 0);
  Wide<Op::ResetObjectPlane>(host)(h);
  const int32_t layerPlane = Wide<Op::GetPlanarRef>(host)(h);
  EXPECT_NE(layerPlane, 0);

  // A working plane chosen for drawing does not take the object off its
  // layer's plane.
  KxHostSettingsOf(host).activePlanarRef = layerPlane + 5;
  KDObjectHandle other = Square(cb, 3, 0, 1);
  Wide<Op::ResetObjectPlane>(host)(other);
  // With the working plane at layerPlane + 5, a reset that took its plane from there would give
  // that number here instead of layerPlane.
  EXPECT_EQ(Wide<Op::GetPlanarRef>(host)(other), layerPlane);
  KxHostSettingsOf(host).activePlanarRef = 0;
}

TEST_F(MapServiceRowsTest, TheModifiedReportIsTheChangeReport) {
  // The report runs the change report's answer, whichever part gives it.
  std::vector<KDObjectHandle> changed;
  // The handler is in place before the square is made, so the single entry expected below also
  // means that making the square reports no change of it.
  host.SDK().On<Op::MarkObjectChanged>([&changed](KDObjectHandle h) { changed.push_back(h); });
  KDObjectHandle h = Square(cb, 0, 0, 1);
  Wide<Op::MarkObjectModified>(host)(h);
  EXPECT_EQ(changed, std::vector<KDObjectHandle>{h});
}

TEST_F(MapServiceRowsTest, AnOpacityByteSetsTheFillAndPenOpacity) {
  KDObjectHandle h = Square(cb, 0, 0, 1);
  Wide<Op::SetObjectOpacity_2>(host)(h, 40);
  // Both start at 0, so a getter that left either one unwritten would fail against 40.
  int16_t fill = 0, pen = 0;
  Wide<Op::GetObjectOpacity>(host)(h, fill, pen);
  EXPECT_EQ(fill, 40);
  EXPECT_EQ(pen, 40);
  EXPECT_EQ(Wide<Op::GetObjectByteAttr>(host)(h), 40);
  // The attribute under its own name is the same opacity.
  Wide<Op::SetObjectByteAttr>(host)(h, 75);
  // 75 differs from the 40 set before: if the two names kept separate values, the old 40 would
  // still be read here.
  Wide<Op::GetObjectOpacity>(host)(h, fill, pen);
  EXPECT_EQ(fill, 75);
  EXPECT_EQ(pen, 75);
}

TEST_F(MapServiceRowsTest, ThePathPolygonIsTheObjectsPath) {
  ASSERT_TRUE(JD_DefineCustomObject(cb, TXString("Grid"), 0));
  KDObjectHandle path = Square(cb, 0, 0, 10);
  KDObjectHandle object = JD_CreateCustomObjectPath(cb, TXString("Grid"), path, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(Wide<Op::GetObjectPathPolygon>(host)(object), path);
  KDObjectHandle wider = Square(cb, 0, 0, 20);
  EXPECT_TRUE(Wide<Op::SetObjectPathPolygon>(host)(object, wider));
  // Written under one name and read under the other, so both must reach the same stored path; the
  // handle itself is compared, not the shape.
  EXPECT_EQ(Wide<Op::GetCustomObjectPath>(host)(object), wider);
  // A null object is refused with false even though the polygon passed is a real one.
  EXPECT_FALSE(Wide<Op::SetObjectPathPolygon>(host)(nullptr, Square(cb, 0, 0, 1)));
}

TEST_F(MapServiceRowsTest, TheObjectGroupIsTheProxyGroupAndReplacesTheLastOne) {
  ASSERT_TRUE(JD_DefineCustomObject(cb, TXString("Picture"), 0));
  KDObjectHandle object = JD_CreateCustomObjectPath(cb, TXString("Picture"), Square(cb, 0, 0, 10), nullptr);
  ASSERT_NE(object, nullptr);
  KDObjectHandle first = JD_CreateGroup(cb);
  Wide<Op::SetCustomObjectGroup>(host)(object, first);
  // The owner link holds an object id, not a handle, hence the conversion before comparing.
  EXPECT_EQ(obj(first)->links.owner, Document::IdOf(object));
  KDObjectHandle second = JD_CreateGroup(cb);
  Wide<Op::SetCustomObjectGroup>(host)(object, second);
  EXPECT_EQ(obj(second)->links.owner, Document::IdOf(object));
  // Setting the second group removes the first from the document, so a handle to a replaced group
  // must not be used afterwards.
  EXPECT_FALSE(doc().IsValid(first));
}

TEST_F(MapServiceRowsTest, TheDefaultSettingsDialogAnswersWhetherTheUserConfirmed) {
  auto& ui = ydhost::UIModel::Of(host);
  auto script = [&ui](const std::string& steps) {
    ydhost::UIDialogScript s;
    s.match = "ObjectDefaults";
    // A failed ASSERT leaves only this lambda: the script is then not queued, but the test body
    // runs on.
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, s.steps));
    ui.QueueScript(std::move(s));
  };
  // Counted up front so that the checks below measure only the dialogs this test opens.
  const size_t dialogs = ui.Dialogs().size();
  // Prepared without the flag: the type's format, no dialog.
  KDObjectHandle format = Wide<Op::PrepareObjectKind>(host)(TXString("Stake Object"), false);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(Wide<Op::GetParametricTypeFormat>(host)(TXString("Stake Object"), false), format);
  EXPECT_EQ(ui.Dialogs().size(), dialogs);
  // Guards the reads of fields[0] that follow.
  ASSERT_FALSE(obj(format)->format->fields.empty());
  const auto before = obj(format)->format->fields[0].defaultValue.text;

  // Each script is queued before the call whose dialog it answers. Cancel must drop the text
  // already entered, leaving the default as it was.
  script("set 10 Changed; cancel");
  EXPECT_FALSE(Wide<Op::EditObjectDefaults>(host)(TXString("Stake Object"), true));
  EXPECT_EQ(obj(format)->format->fields[0].defaultValue.text, before);
  script("set 10 Changed; ok");
  EXPECT_TRUE(Wide<Op::EditObjectDefaults>(host)(TXString("Stake Object"), true));
  EXPECT_EQ(obj(format)->format->fields[0].defaultValue.text, u"Changed");
  // One dialog was cancelled and one confirmed, both counted; no pending script means each dialog
  // used up its own.
  EXPECT_EQ(ui.Dialogs().size(), dialogs + 2);
  EXPECT_EQ(ui.PendingScripts(), 0u);
}

TEST_F(MapServiceRowsTest, TheViewsPixelsAreSixteenBitValues) {
  // The rectangle runs from 500 at the top to -500 at the bottom and from -800 to 800 across, so
  // the view is 1600 by 1000 pixels, one pixel to a world unit.
  doc().ChangeState().viewRect = WorldRect{500, -800, -500, 800};
  ShortRect pixels;
  Wide<Op::GetViewPixelRect>(host)(pixels);
  EXPECT_EQ(pixels.top, 0);
  EXPECT_EQ(pixels.left, 0);
  EXPECT_EQ(pixels.right, 1600);
  EXPECT_EQ(pixels.bottom, 1000);
  ShortPoint centre;
  // The sum is computed as int and narrowed after halving: 1600 / 2 = 800 across and 1000 / 2 =
  // 500 down, the world origin.
  centre.h = int16_t((pixels.left + pixels.right) / 2);
  centre.v = int16_t((pixels.top + pixels.bottom) / 2);
  // Starts far from the expected 0, so an output left unwritten cannot pass.
  WorldPt world{1e100, 1e100};
  ASSERT_TRUE(Wide<Op::ViewPixelToWorld>(host)(centre, world));
  EXPECT_DOUBLE_EQ(world.x, 0);
  EXPECT_DOUBLE_EQ(world.y, 0);
  ShortPoint corner;
  corner.h = pixels.right, corner.v = pixels.bottom;
  ASSERT_TRUE(Wide<Op::ViewPixelToWorld>(host)(corner, world));
  // Pixels count downwards while world y grows upwards: -800 + 1600 = 800, but 500 - 1000 = -500.
  EXPECT_DOUBLE_EQ(world.x, 800);
  EXPECT_DOUBLE_EQ(world.y, -500);
  ShortPoint back;
  ASSERT_TRUE(Wide<Op::WorldToViewPixel>(host)(world, back));
  EXPECT_EQ(back.h, corner.h);
  EXPECT_EQ(back.v, corner.v);
}

TEST_F(MapServiceRowsTest, ANumberWithASecondFurtherValueIsFormattedAsWithOne) {
  TXString withOne, withTwo;
  Wide<Op::FormatNumber>(host)(1, 3, 0, 1234.5678, withOne);
  Wide<Op::FormatNumber_2>(host)(1, 3, 0, 0, 1234.5678, withTwo);
  // Without this, two empty strings would pass as equal.
  EXPECT_FALSE(withTwo.IsEmpty());
  EXPECT_EQ(withTwo, withOne);
}

}  // namespace
