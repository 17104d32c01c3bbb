// Object points, tool points, walls and the selection count.
#include "kx/kxobjectqueries.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxhostvars.h"

namespace {

// Answers questions about host objects, chiefly by their type number: corner and vertex points,
// tool points, walls around or under a position, 3D content and the number of selected objects.
// Point outputs are preset before the host is asked, so a failed read does not leave old values in
// them. The tests for 3D and planar content go down through symbol definitions and container
// members by recursion, each with a depth limit. Plan rotation is a host preference that both the
// rotation of objects and the tool points depend on.
CallBackBlock* Cb() { return gHostCallBack; }

// Type 0 stands for a null handle or an absent SDK, so callers can compare the type without
// checking the handle first.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

bool PlanRotationOn() {
  uint8_t on = 0;
  return JD_GetPreference(Cb(), 92, &on) && on != 0;
}

}  // namespace

bool kx_get_object_corners(KDObjectHandle object, WorldPt* corners) {
  if (!corners) return false;
  for (int i = 0; i < 4; ++i) corners[i] = WorldPt{};
  if (!object || TypeOf(object) != 3) return false;
  // The host numbers the corners 1 to 4, the array 0 to 3.
  for (int16_t i = 0; i < 4; ++i) JD_GetObjectCorner(Cb(), object, int16_t(i + 1), &corners[i]);
  return true;
}

bool kx_get_object_points(KDObjectHandle object, int16_t capacity, WorldPt* points, WorldPt* userPoints,
                          int16_t& count) {
  count = 0;
  if (!points || !userPoints || capacity < 0) return false;
  for (int16_t i = 0; i < capacity; ++i) points[i] = userPoints[i] = WorldPt{};
  if (!object) return false;
  switch (TypeOf(object)) {
    case 3:
      // A rectangle is given whole or not at all, while a polygon is cut down to the capacity.
      if (capacity < 4) return false;
      kx_get_object_corners(object, points);
      count = 4;
      break;
    case 5: {
      const int16_t n = JD_GetPolyVertexCount(Cb(), object);
      for (int16_t i = 1; i <= n && i <= capacity; ++i) {
        int16_t vertexType = 0;
        double radius = 0;
        JD_GetPolyVertex(Cb(), object, i, &points[i - 1], &vertexType, &radius);
      }
      // Holds the full number for the moment and is limited below: 10 vertices with a capacity of
      // 6 end as a count of 6.
      count = n;
      break;
    }
    case 17:
      // Without room for the position nothing is read (it would be written
      // past the caller's arrays); the count is then limited to 0 below.
      if (capacity >= 1) JD_GetLocusPosition(Cb(), object, &points[0]);
      count = 1;
      break;
    default:
      return false;
  }
  if (count > capacity) count = capacity;
  for (int16_t i = 0; i < count; ++i) {
    // The conversion works in place, so it is done on a copy and points keeps the unconverted
    // coordinates.
    userPoints[i] = points[i];
    JD_ConvertPointToUserFrame(Cb(), &userPoints[i]);
  }
  return true;
}

void kx_rotate_by_plan_rotation(KDObjectHandle object, const WorldPt& centre) {
  if (!object || !PlanRotationOn()) return;
  double angle = 0;
  if (!JD_GetPreference(Cb(), 93, &angle)) angle = 0;
  // Turned against the plan rotation: a preference angle of 30 rotates the object by -30. An
  // unreadable angle counts as 0.
  JD_RotateObject(Cb(), object, centre, -angle);
}

void kx_move_by_user_offset(KDObjectHandle object, double dx, double dy) {
  if (!object) return;
  // A WorldPt takes its vertical coordinate first, hence dy before dx; offset.x then holds dx.
  WorldPt offset{dy, dx};
  JD_ConvertPointFromUserFrame(Cb(), &offset);
  JD_MoveObject(Cb(), object, offset.x, offset.y);
}

namespace {
bool Is3D(CallBackBlock* cb, KDObjectHandle h, int depth) {
  // Nested symbols and groups are followed only so deep: a definition that
  // holds itself cannot loop.
  if (!h || depth > 32) return false;
  switch (TypeOf(h)) {
    case 9:
    case 24:
    case 25:
    case 40:
    case 84:
      return true;
    case 15:
      // A symbol has no content of its own here, so its definition is examined one level deeper.
      return Is3D(cb, JD_GetDefinition(cb, h), depth + 1);
    case 11:
    case 16:
      // One 3D member is enough; an empty container is not 3D.
      for (KDObjectHandle m = JD_FirstMemberObject(cb, h); m; m = JD_NextObject(cb, m))
        if (Is3D(cb, m, depth + 1)) return true;
      return false;
    default:
      return false;
  }
}
}  // namespace

bool kx_is_3d_object(CallBackBlock* cb, KDObjectHandle object) { return Is3D(cb ? cb : Cb(), object, 0); }

bool kx_polyline_has_curves(KDObjectHandle polyline) {
  if (TypeOf(polyline) != 21) return false;
  const int16_t n = JD_GetPolyVertexCount(Cb(), polyline);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t vertexType = 0;
    double radius = 0;
    JD_GetPolyVertex(Cb(), polyline, i, &p, &vertexType, &radius);
    // Only the vertex types 1 and 2 count. Types 3 and 4, which kanten::segment_in_polylinie
    // writes for arcs, do not make this true.
    if (vertexType == 1 || vertexType == 2) return true;
  }
  return false;
}

bool kx_is_closed_shape(KDObjectHandle object) {
  if (TypeOf(object) != 111 || !gSDK) return false;
  // The curve itself is not asked: a temporary polyline is made, its closed state is read, and it
  // is deleted again before returning.
  KDObjectHandle poly = JD_ConvertToPolyline(Cb(), object, true);
  if (!poly) return false;
  const bool closed = JD_GetPolyClosed(Cb(), poly);
  gSDK->DeleteObject(poly, false);
  return closed;
}

bool kx_get_tool_point(int32_t number, WorldPt& point, WorldPt3& point3) {
  point3 = WorldPt3{-9876.0, -9876.0, -9876.0};
  point = WorldPt{-9876.0, -9876.0};
  bool ok2 = false, ok3 = false;
  if (number == kKXCurrentToolPoint) {
    ok2 = JD_GetToolCurrentPoint(Cb(), &point);
    ok3 = JD_GetToolCurrentPoint3D(Cb(), &point3);
  } else {
    ok2 = JD_GetToolPoint(Cb(), number, &point);
    ok3 = JD_GetToolPoint3D(Cb(), number, &point3);
  }
  // Both reads must succeed. On failure one of the two points may already be filled, so the result
  // decides whether they can be used.
  if (!ok2 || !ok3) return false;
  // Under plan rotation the 3D point takes x and y from the 2D point and keeps its own z.
  if (PlanRotationOn()) {
    point3.x = point.x;
    point3.y = point.y;
  }
  return true;
}

bool kx_get_tool_current_point(WorldPt& point, WorldPt3& point3) {
  return kx_get_tool_point(kKXCurrentToolPoint, point, point3);
}

bool kx_is_wall_type(KDObjectHandle object) {
  const int16_t t = TypeOf(object);
  return t == 68 || t == 89;
}

bool kx_is_inside_wall(KDObjectHandle object) {
  if (!object) return false;
  // The climb starts at the parent, so a wall does not count as being inside itself.
  for (KDObjectHandle c = JD_GetParentObject(Cb(), object); c; c = JD_GetParentObject(Cb(), c))
    if (kx_is_wall_type(c)) return true;
  return false;
}

KDObjectHandle kx_pick_wall_at(const WorldPt& point) {
  KDObjectHandle h = gSDK ? gSDK->PickObjectAtPoint(point) : nullptr;
  return kx_is_wall_type(h) ? h : nullptr;
}

KDObjectHandle kx_wall_under_cursor() {
  KDObjectHandle h = gSDK ? gSDK->GetObjectUnderCursor() : nullptr;
  return kx_is_wall_type(h) ? h : nullptr;
}

int32_t kx_selected_count() {
  const int32_t n = JD_GetSelectionCount(Cb());
  // A single selected wall stands for the plug-in objects (type 86) in it: with two of them
  // selected the result is 2, with none it is 0. Any other selection gives the host's count.
  if (n != 1) return n;
  KDObjectHandle wall = JD_FirstSelectedObject(Cb());
  if (!kx_is_wall_type(wall)) return n;
  int32_t pios = 0;
  for (KDObjectHandle h = JD_FirstMemberObject(Cb(), wall); h; h = JD_NextObject(Cb(), h))
    if (TypeOf(h) == 86 && JD_IsObjectSelected(Cb(), h)) ++pios;
  return pios;
}

bool kx_check_current_container() { return kx_container_needs_geometry(); }

void kx_apply_keep_flag(bool keep, kx_keep_record& record, bool& flipped) {
  flipped = !keep;
  // A set flag becomes 0 and a cleared one 1, whereas second is cleared whatever keep says.
  if (!keep) record.flag = record.flag ? 0 : 1;
  record.second = 0;
}

void kx_resolve_side_flags(kx_side_flags& flags) {
  flags.f = flags.a ? 0 : 1;
  if (flags.c) flags.d = flags.d == flags.a ? 1 : 0;
  if (flags.b) flags.e = 0;
}

namespace {
bool Has3DPart(CallBackBlock* cb, KDObjectHandle h, int depth) {
  if (!h || !gSDK || depth > 64) return false;
  int16_t type = gSDK->GetObjectType(h);
  if (type == 15) {
    // From here on the definition takes the symbol's place, so its type flags decide.
    h = JD_GetDefinition(cb, h);
    if (!h) return false;
    type = gSDK->GetObjectType(h);
  }
  const uint32_t flags = gSDK->GetObjectTypeFlags(type);
  if (flags & 0x10) return true;
  // Members are visited only for types with the flag 0x4; others without 0x10 end here as having
  // no 3D part.
  if (!(flags & 0x4)) return false;
  for (KDObjectHandle m = JD_FirstMemberObject(cb, h); m; m = JD_NextObject(cb, m))
    if (Has3DPart(cb, m, depth + 1)) return true;
  return false;
}
}  // namespace

bool kx_has_3d_part(CallBackBlock* cb, KDObjectHandle h) { return Has3DPart(cb ? cb : gHostCallBack, h, 0); }

namespace {
bool IsPlanar(KDObjectHandle h, int depth) {
  if (!h || !gSDK || depth > 64) return false;
  int16_t type = gSDK->GetObjectType(h);
  if (type == 15) {
    h = JD_GetDefinition(gHostCallBack, h);
    if (!h) return false;
    type = gSDK->GetObjectType(h);
  }
  const uint32_t flags = gSDK->GetObjectTypeFlags(type);
  // Planar needs 0x8 set and 0x10 clear. For a container one such member suffices, even next to
  // members that have 0x10.
  if ((flags & 0x8) && !(flags & 0x10)) return true;
  if (!(flags & 0x4)) return false;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, h); m; m = JD_NextObject(gHostCallBack, m))
    if (IsPlanar(m, depth + 1)) return true;
  return false;
}
}  // namespace

bool kx_is_planar_object(KDObjectHandle h) { return IsPlanar(h, 0); }
