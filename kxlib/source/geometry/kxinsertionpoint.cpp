#include "kx/kxinsertionpoint.h"

#include <cmath>
#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxnumeric.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDWallObj.h"

using YDFC::Math::YDPoint2D;

namespace {

constexpr int16_t kPluginObject = 86;

bool InGrid(int16_t p) { return p >= 1 && p <= 9; }
int Column(int16_t p) { return (p - 1) % 3; }
int Row(int16_t p) { return (p - 1) / 3; }
int16_t AlignmentOfRow(int row) { return row == 0 ? 1 : row == 1 ? 0 : 2; }

double Millimetres(double metres) { return metres != 0 ? kx_scale_by_1000(metres) : 0; }

}  // namespace

YDPoint2D kx_move_insertion_point(YDPoint2D& offset, KDObjectHandle object, double width, double depth, int16_t from,
                                  int16_t to) {
  offset = YDPoint2D(0, 0);
  if (!object || !gSDK || gSDK->GetObjectType(object) != kPluginObject) return offset;

  YDFC::YDObjects::YDObject obj(object);
  YDFC::Math::YDTransformMatrix matrix;
  obj.GetEntityMatrix(matrix);
  const auto u = matrix.GetUVector();
  // The direction of the first row, exact on the axes.
  const double rotation = kx_direction_angle_deg_to(kx_point(u.x, u.y), kx_point(0, 0));

  const bool grid = InGrid(from) && InGrid(to);
  double sx = 0, sy = 0;
  if (grid && from != to) {
    sx = Millimetres((Column(to) - Column(from)) * width / 2);
    sy = Millimetres(-(Row(to) - Row(from)) * depth / 2);
  }

  KDObjectHandle parent = obj.GetParentObject();
  if (parent && YDFC::YDObjects::YDWallObj::IsWallObject(parent)) {
    YDFC::YDObjects::YDWallObj wall(parent);
    YDFC::YDObjects::WallBreakRecord brk;
    if (wall.FindSymbolBreak(object, brk)) {
      const bool flag = brk.data[kx_wall_break_flag_byte] != 0;
      int16_t code = 0;
      std::memcpy(&code, brk.data + kx_wall_break_alignment, sizeof code);
      const bool backwards = (flag && code == 1) || (!flag && code == 2);
      const double along = backwards ? brk.offset - sx : brk.offset + sx;
      if (grid && Row(to) != Row(from)) code = AlignmentOfRow(Row(to));
      std::memcpy(brk.data + kx_wall_break_alignment, &code, sizeof code);
      gSDK->SetWallBreak(parent, int16_t(brk.index), along, 1, brk.data);
      wall.ResetObject();
    }
  } else {
    const WorldPt origin = kx_point(0, 0);
    const double length = std::hypot(sx, sy);
    if (length > 0) {
      const double angle = kx_direction_angle(origin, kx_point(sx, sy)) + kx_deg_to_rad_value(rotation);
      WorldPt by;
      kx_polar_point_2d(origin, angle, length, by);
      obj.MoveObject(by.x, by.y);
    }
  }
  offset = YDPoint2D(sx, sy);
  return offset;
}
