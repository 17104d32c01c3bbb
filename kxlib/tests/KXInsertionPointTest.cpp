// Moving a rectangular plug-in object's insertion point: the shift in its
// own axes, the move in the drawing (turned with the object), and for an
// object in a wall the break's offset and alignment code instead.
#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxinsertionpoint.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

using namespace ydhost;
using YDFC::Math::YDPoint2D;

class KXInsertionPointTest : public KXTest {
 protected:
  CallBackBlock* cb() { return gHostCallBack; }
  Document& doc() { return host.Doc(); }
  KDObjectHandle Plugin(double x, double y, double rotation, ObjectId container = 0) {
    Object& pio = doc().NewObject(kParametricNode, container ? container : doc().State().activeLayer);
    pio.location.x = x;
    pio.location.y = y;
    pio.rotation = rotation;
    return Document::HandleOf(pio.id);
  }
  WorldPt3 Where(KDObjectHandle h) { return doc().Find(Document::IdOf(h))->location; }
  // A 10 m wall along x holding `pio` as a symbol break at 4000 mm.
  KDObjectHandle WallWith(KDObjectHandle& pio, bool flag, int16_t code) {
    KDObjectHandle wall = JD_CreateWall(cb(), kx_point(0, 0), kx_point(10000, 0), 200);
    pio = Plugin(4000, 0, 0, Document::IdOf(wall));
    uint8_t data[32] = {};
    std::memcpy(data, &pio, sizeof pio);
    data[kx_wall_break_flag_byte] = flag ? 1 : 0;
    std::memcpy(data + kx_wall_break_alignment, &code, sizeof code);
    data[20] = 0x5A;  // a field the move passes through
    JD_AddWallBreak(cb(), wall, 4000, 1, data);
    return wall;
  }
  YDFC::YDObjects::WallBreakRecord Break(KDObjectHandle wall, KDObjectHandle pio) {
    YDFC::YDObjects::WallBreakRecord r;
    EXPECT_TRUE(YDFC::YDObjects::YDWallObj(wall).FindSymbolBreak(pio, r));
    return r;
  }
  static int16_t Code(const YDFC::YDObjects::WallBreakRecord& r) {
    int16_t code = 0;
    std::memcpy(&code, r.data + kx_wall_break_alignment, sizeof code);
    return code;
  }
};

// Width 1 m, depth 0.5 m: the shift between reference points in the
// object's axes, and the object moved by it in the drawing.
TEST_F(KXInsertionPointTest, ShiftsBetweenReferencePoints) {
  struct Case {
    int16_t from, to;
    double sx, sy;
  } cases[] = {
      {1, 5, 500, -250}, {5, 1, -500, 250}, {2, 8, 0, -500}, {4, 6, 1000, 0}, {9, 1, -1000, 500},
      {3, 3, 0, 0},      {0, 5, 0, 0},      {5, 10, 0, 0},
  };
  for (const Case& c : cases) {
    KDObjectHandle pio = Plugin(100, 200, 0);
    YDPoint2D offset(7, 7);
    const YDPoint2D r = kx_move_insertion_point(offset, pio, 1.0, 0.5, c.from, c.to);
    EXPECT_NEAR(r.x, c.sx, 1e-9) << c.from << "->" << c.to;
    EXPECT_NEAR(r.y, c.sy, 1e-9) << c.from << "->" << c.to;
    EXPECT_EQ(offset.x, r.x);
    EXPECT_EQ(offset.y, r.y);
    EXPECT_NEAR(Where(pio).x, 100 + c.sx, 1e-9) << c.from << "->" << c.to;
    EXPECT_NEAR(Where(pio).y, 200 + c.sy, 1e-9) << c.from << "->" << c.to;
  }
}

TEST_F(KXInsertionPointTest, ARotatedObjectMovesAlongItsOwnAxes) {
  KDObjectHandle pio = Plugin(0, 0, 90);
  YDPoint2D offset;
  kx_move_insertion_point(offset, pio, 2.0, 1.0, 1, 3);  // 2 m along the object's x
  EXPECT_NEAR(offset.x, 2000, 1e-9);
  EXPECT_NEAR(Where(pio).x, 0, 1e-6);
  EXPECT_NEAR(Where(pio).y, 2000, 1e-6);
  // At 30 degrees, down one row: half the depth along the object's -y.
  KDObjectHandle turned = Plugin(0, 0, 30);
  kx_move_insertion_point(offset, turned, 2.0, 1.0, 2, 5);
  EXPECT_NEAR(Where(turned).x, 500 * std::sin(M_PI / 6), 1e-6);
  EXPECT_NEAR(Where(turned).y, -500 * std::cos(M_PI / 6), 1e-6);
}

TEST_F(KXInsertionPointTest, OtherObjectsAreLeftAlone) {
  KDObjectHandle line = JD_CreateLine(cb(), kx_point(0, 0), kx_point(1, 1));
  YDPoint2D offset(3, 3);
  const YDPoint2D r = kx_move_insertion_point(offset, line, 1.0, 1.0, 1, 9);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(offset.x, 0);
  WorldPt a, b;
  JD_GetEndPoints(cb(), line, &a, &b);
  EXPECT_EQ(b.x, 1);
  kx_move_insertion_point(offset, nullptr, 1.0, 1.0, 1, 9);
  EXPECT_EQ(offset.x, 0);
}

// In a wall the break moves along the wall, by the sign rule of its flag
// byte and code, and takes the alignment code of the new row.
TEST_F(KXInsertionPointTest, InAWallTheBreakChangesInstead) {
  struct Case {
    bool flag;
    int16_t code;
    int16_t from, to;
    double offset;
    int16_t newCode;
  } cases[] = {
      // Width 2 m: from 4 to 6 shifts by 2000 mm along the wall.
      {false, 2, 4, 6, 4000 - 2000, 2},  // clear flag, code 2: backwards; same row keeps the code
      {false, 0, 4, 6, 4000 + 2000, 0},
      {true, 1, 4, 6, 4000 - 2000, 1},   // set flag, code 1: backwards
      {true, 0, 4, 6, 4000 + 2000, 0},   // set flag, code 0: forwards
      {false, 1, 2, 8, 4000, 2},         // down two rows: the bottom row's code
      {false, 0, 8, 1, 4000 - 1000, 1},  // to the top row, one column left
  };
  for (const Case& c : cases) {
    KDObjectHandle pio = nullptr;
    KDObjectHandle wall = WallWith(pio, c.flag, c.code);
    YDPoint2D offset;
    kx_move_insertion_point(offset, pio, 2.0, 0.5, c.from, c.to);
    const auto r = Break(wall, pio);
    EXPECT_NEAR(r.offset, c.offset, 1e-9) << c.flag << " " << c.code << " " << c.from << "->" << c.to;
    EXPECT_EQ(Code(r), c.newCode) << c.flag << " " << c.code << " " << c.from << "->" << c.to;
    EXPECT_EQ(r.data[20], 0x5A);
    EXPECT_EQ(r.data[kx_wall_break_flag_byte], c.flag ? 1 : 0);
    // The object itself is not moved.
    EXPECT_EQ(Where(pio).x, 4000);
  }
}

TEST_F(KXInsertionPointTest, AWallWithoutTheObjectsBreakMovesNothing) {
  KDObjectHandle wall = JD_CreateWall(cb(), kx_point(0, 0), kx_point(10000, 0), 200);
  KDObjectHandle pio = Plugin(4000, 0, 0, Document::IdOf(wall));
  YDPoint2D offset;
  kx_move_insertion_point(offset, pio, 2.0, 0.5, 4, 6);
  EXPECT_NEAR(offset.x, 2000, 1e-9);
  EXPECT_EQ(Where(pio).x, 4000);
}

}  // namespace
}  // namespace kxtest
