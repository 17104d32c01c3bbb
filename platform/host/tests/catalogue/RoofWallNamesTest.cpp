// Routines and wide-interface operations that the roof commands, the wall
// fitting and the page snapping call under their own names answer as the
// rows of the same selector or slot; tagged blocks are handed out by their
// memory handles.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "ISDK.h"
#include "ydhost/DocDump.h"
#include "nlohmann/json.hpp"

namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

// Sets values through named routines and wide-interface operations, then reads them back by
// another route: a getter, the JSON dump, an object's vertices or a numbered routine. The walks
// over vertices and wall breaks pass results out through an untyped env pointer to a local vector;
// a callback that returns true ends the walk, and false lets it go on. Tagged blocks are object
// handles and memory handles at once, so their bytes are reached by casting the same pointer.
TEST_F(CatalogueTest, RoofRoutinesUnderTheirNames) {
  // Checked at compile time, so a changed selector stops the build before a test runs.
  static_assert(Info::CreateRoof::selector == 511 && Info::SetRoofAccessories::selector == 1056);
  KDObjectHandle roof = JD_CreateRoof(cb, true, 30, 140, 2, 55);
  ASSERT_NE(roof, nullptr);
  bool flag = false;
  double bearing = 0, thickness = 0, miter = 0;
  int16_t style = 0;
  ASSERT_TRUE(JD_GetRoofAttributes(cb, roof, &flag, &bearing, &thickness, &style, &miter));
  EXPECT_TRUE(flag);
  EXPECT_EQ(bearing, 30);
  EXPECT_EQ(thickness, 140);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(miter, 55);

  JD_SetRoofAccessories(cb, roof, 1, 0, 1, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5);
  const auto dump = nlohmann::ordered_json::parse(ydhost::DumpJson(doc()));
  std::vector<std::string> seen;
  // A std::function, because the lambda has to call itself by name to walk nested objects and
  // arrays.
  std::function<void(const nlohmann::ordered_json&)> find = [&](const nlohmann::ordered_json& j) {
    if (j.is_object() && j.contains("roof accessories")) seen.push_back(j["roof accessories"].dump());
    if (j.is_structured())
      for (const auto& item : j) find(item);
  };
  find(dump);
  // Comparing the whole vector also shows that exactly one object in the document carries the
  // entry. The first three arguments 1, 0, 1 come out as true, false, true.
  EXPECT_EQ(seen, (std::vector<std::string>{"[true,false,true,1.5,2.5,3.5,4.5,5.5,6.5]"}));
}

TEST_F(CatalogueTest, VerticesEllipsesAndScreenUnitsUnderTheirNames) {
  ydhost::Object& poly = doc().NewObject(ydhost::kPoly3DNode);
  poly.verts3 = {WorldPt3{0, 0, 1}, WorldPt3{10, 0, 2}, WorldPt3{10, 10, 3}};
  KDObjectHandle h = doc().HandleOf(poly.id);
  std::vector<double> heights;
  JD_ForEach3DVertex(
      cb, h,
      [](const WorldPt3& p, void* env) {
        static_cast<std::vector<double>*>(env)->push_back(p.z);
        return p.z >= 2;  // stops after the second vertex
      },
      &heights);
  // The callback stores a height before testing it: 1 goes on, 2 is stored and stops the walk, and
  // 3 is never reached.
  EXPECT_EQ(heights, (std::vector<double>{1, 2}));

  WorldPt centre = P(50, 20), axis = P(1, 0);
  // Both are full lengths, not radii: the shape comes out 40 wide and about 20 high around the
  // centre.
  double major = 40, minor = 20;
  auto* ellipse = static_cast<KDObjectHandle>(JD_CreateEllipse(cb, &centre, &axis, &major, &minor));
  ASSERT_NE(ellipse, nullptr);
  // The bounds start inverted, so the first vertex sets all four.
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  for (const ydhost::Vertex& v : obj(ellipse)->verts) {
    left = std::min(left, v.pt.x), right = std::max(right, v.pt.x);
    bottom = std::min(bottom, v.pt.y), top = std::max(top, v.pt.y);
  }
  EXPECT_NEAR(right - left, 40, 1e-6);
  EXPECT_NEAR(top - bottom, 20, 0.1);
  EXPECT_NEAR((left + right) / 2, 50, 1e-6);

  // Different starting values, so the two cannot compare equal when neither call writes a result.
  double routine = -1, named = -2;
  JD_Routine188(cb, 25, &routine);
  JD_ScreenUnitsToWorld(cb, 25, &named);
  EXPECT_GT(named, 0);
  EXPECT_EQ(named, routine);
}

TEST_F(CatalogueTest, WallHeightsAndBreaksUnderTheFittingsNames) {
  static_assert(Op::GetWallHeights::wideSlot == 1032);
  KDObjectHandle w = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  // Four different heights, so outputs returned in the wrong order would show.
  ASSERT_TRUE(JD_SetWallHeights(cb, w, 2500, 100, 2700, 200));
  double a = 0, b = 0, c = 0, d = 0;
  Wide<Op::GetWallHeights>(host)(w, a, b, c, d);
  EXPECT_EQ(a, 2500);
  EXPECT_EQ(b, 100);
  EXPECT_EQ(c, 2700);
  EXPECT_EQ(d, 200);

  uint8_t peak[16] = {};
  double height = 2400;
  // Copies the double into the front of the byte block without assuming the array is aligned for a
  // double; the other eight bytes stay zero.
  std::memcpy(peak, &height, sizeof height);
  for (double at : {10.0, 30.0, 60.0}) JD_AddWallBreak(cb, w, at, 3, peak);
  // Walks the wall anew at each call, so the same lambda shows the breaks before and after the
  // deletion.
  auto offsets = [&]() {
    std::vector<double> seen;
    JD_ForEachWallBreak(
        cb, w,
        [](KDObjectHandle, int32_t, double offset, int32_t, void*, CallBackBlock*, void* env) {
          static_cast<std::vector<double>*>(env)->push_back(offset);
          return false;
        },
        &seen);
    return seen;
  };
  ASSERT_EQ(offsets().size(), 3u);
  // Breaks count from 0 here: index 1 of 10, 30, 60 is the one at 30.
  Wide<Op::DeleteWallBreak>(host)(w, 1);
  EXPECT_EQ(offsets(), (std::vector<double>{10, 60}));
}

TEST_F(CatalogueTest, ATaggedBlockIsItsMemoryHandleAndWithoutOwnerInNoList) {
  KDObjectHandle owner = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle block = JD_NewTaggedAuxData(cb, owner, MakeOSType("KXdd"), 100);
  ASSERT_NE(block, nullptr);
  size_t size = 0;
  JD_GetHandleSize(cb, reinterpret_cast<JDHandle>(block), &size);
  EXPECT_EQ(size, 100u);
  // The handle points to the block's address, so one dereference gives the bytes. Offset 90 lies
  // within the 100 requested.
  uint8_t* bytes = *reinterpret_cast<uint8_t**>(block);
  bytes[90] = 7;
  EXPECT_EQ(uint32_t(JD_Routine138(cb, block)), MakeOSType("KXdd"));
  EXPECT_EQ(JD_GetAuxOwner(cb, block), owner);

  // Without an owner the block waits in no list until it is attached.
  KDObjectHandle header = JD_GetDocumentHeader(cb);
  KDObjectHandle free = JD_NewTaggedAuxData(cb, nullptr, MakeOSType("rdgl"), 104);
  ASSERT_NE(free, nullptr);
  // Looked up before attaching, to show that creating a block without an owner did not put it in
  // the header's list.
  EXPECT_EQ(JD_FindTaggedAuxData(cb, header, MakeOSType("rdgl")), nullptr);
  EXPECT_EQ(uint32_t(JD_Routine138(cb, free)), MakeOSType("rdgl"));
  (*reinterpret_cast<uint8_t**>(free))[86] = 9;
  JD_AttachAuxObject(cb, free, header);
  KDObjectHandle found = JD_FindTaggedAuxData(cb, header, MakeOSType("rdgl"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(JD_GetAuxOwner(cb, found), header);
  // The attached block keeps the bytes written before.
  EXPECT_EQ(JD_GetAuxOwner(cb, free), header);
  // Read through the handle from before the attachment, which therefore still leads to the block's
  // bytes.
  EXPECT_EQ((*reinterpret_cast<uint8_t**>(free))[86], 9);
}

}  // namespace
