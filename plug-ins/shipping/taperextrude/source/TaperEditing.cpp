// The handles of a tapered extrusion and their drags. The geometry stands
// for the profile by its bounding rectangle in the profile's plane; the top
// rectangle is the base inset by h·tan(angle) on every side at height h
// along the axis. The real solid stays the host's.
#include <cmath>
#include <cstring>
#include <vector>
#include <limits>

#include "CurveRequests.h"
#include "CustomBarItem.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ParametricEditMessages.h"
#include "TXResourceString.h"
#include "TaperEditing.h"
#include "Taperextrude.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostVector3.h"
#include "ydfc/objects/YDParametricObj.h"

namespace {

using namespace YDFC::Math;
using Yardlow::Extension::CustomBarEventRecord;
using Yardlow::Extension::ParametricEditBarMessage;

// Turns drags of a tapered extrusion's hot spots into a new angle or height. TaperEditEvent drives
// it: start allocates the state and places the handles, take records the start values and opens a
// bar, drag previews, drop applies, and end frees it all. ComputeTaperBox is the shared geometry;
// it reads the working angle and height from the state and also sets the frame, the axis and the
// cached curve there. A value typed in the bar is held in lockedHeight or lockedAngle and
// overrides the cursor until it is cleared or the bar released.
constexpr double kTiny = 1e-12;
// Put into a point before the host is asked for one: an x that still holds this value afterwards
// means no point was given.
constexpr double kUnset = 1e100;
constexpr double kDegrees = M_PI / 180;
constexpr int16_t kCurveNode = 111, kCompositeSurface = 114;
const char* const kMoveVertical = "Yardlow/Cursors/Move_Vertical.png";
const char* const kMoveHorizontal = "Yardlow/Cursors/Move_Horizontal.png";

WorldPt3 Add(const WorldPt3& a, const WorldPt3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
WorldPt3 Sub(const WorldPt3& a, const WorldPt3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
WorldPt3 Scale(const WorldPt3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const WorldPt3& a, const WorldPt3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
WorldPt3 Cross(const WorldPt3& a, const WorldPt3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const WorldPt3& a) { return std::sqrt(Dot(a, a)); }
WorldPt3 Unit(const WorldPt3& a) {
  const double l = Length(a);
  // A zero vector stays zero instead of dividing by zero. The search for the profile's plane
  // relies on it: the cross product with a zero vector is zero, so such a vertex is passed over.
  return l > 0 ? Scale(a, 1 / l) : WorldPt3{};
}
WorldPt3 Mid(const WorldPt3& a, const WorldPt3& b) { return Scale(Add(a, b), 0.5); }
double Distance(const WorldPt3& a, const WorldPt3& b) { return Length(Sub(a, b)); }

// A frame is twelve doubles in four triples: 0 the origin, 1 the z axis, 2 the x axis, 3 the y
// axis. Note that z comes before x.
WorldPt3 FramePart(const double* frame, int i) { return {frame[3 * i], frame[3 * i + 1], frame[3 * i + 2]}; }
void SetFramePart(double* frame, int i, const WorldPt3& v) {
  frame[3 * i] = v.x;
  frame[3 * i + 1] = v.y;
  frame[3 * i + 2] = v.z;
}

// An object's point in world position: its matrix and those of the symbols,
// groups and plug-in objects around it up to the active layer.
WorldPt3 TaperObjectToWorld(KDObjectHandle object, const WorldPt3& p) {
  CallBackBlock* cb = gHostCallBack;
  TransformMatrix m;
  JD_GetEntityMatrix(cb, object, &m);
  KDObjectHandle layer = JD_GetActiveLayer(cb);
  // Containers are multiplied in from the innermost outwards, so the point passes through its own
  // matrix first. A parent of another type adds no matrix, but the walk goes on above it.
  for (KDObjectHandle c = JD_GetParentObject(cb, object); c && c != layer; c = JD_GetParentObject(cb, c)) {
    const int16_t t = gSDK->GetObjectType(c);
    if (t == 15 || t == 24 || t == 34 || t == 38 || t == 84 || t == 86) {
      TransformMatrix container, product;
      JD_GetEntityMatrix(cb, c, &container);
      HostMatrixMultiply(product, m, container);
      m = product;
    }
  }
  if (HostMatrixIsIdentityRotation(m)) return p;
  WorldPt3 out;
  HostMatrixTransformPoint(p, m, out);
  return out;
}

// The comparison is exact, so axes off by a rounding error take the general path, where the origin
// counts. ToLocal and ToWorld must use the same test, or a point sent there and back would be
// shifted by the origin.
bool WorldAxes(const WorldPt3& x, const WorldPt3& y, const WorldPt3& z) {
  return x.x == 1 && x.y == 0 && x.z == 0 && y.x == 0 && y.y == 1 && y.z == 0 && z.x == 0 && z.y == 0 && z.z == 1;
}

// The frame's local coordinates and back; the world axes leave points as
// they are.
WorldPt3 ToLocal(const double* frame, const WorldPt3& p) {
  const WorldPt3 o = FramePart(frame, 0), z = FramePart(frame, 1), x = FramePart(frame, 2), y = FramePart(frame, 3);
  if (WorldAxes(x, y, z)) return p;
  const WorldPt3 d = Sub(p, o);
  return {Dot(d, x), Dot(d, y), Dot(d, z)};
}
WorldPt3 ToWorld(const double* frame, const WorldPt3& p) {
  const WorldPt3 o = FramePart(frame, 0), z = FramePart(frame, 1), x = FramePart(frame, 2), y = FramePart(frame, 3);
  if (WorldAxes(x, y, z)) return p;
  return Add(o, Add(Scale(x, p.x), Add(Scale(y, p.y), Scale(z, p.z))));
}

TaperParams Params(KDObjectHandle object) { return ReadTaperParams(object); }

}  // namespace

bool ComputeTaperBox(KDObjectHandle object, STaperEditState& state, TaperBox& box) {
  CallBackBlock* cb = gHostCallBack;
  // Local copies: the sign changes below serve this box only and do not reach the state's working
  // values.
  double a = state.workingAngle, h = state.workingHeight;
  KDObjectHandle group = JD_GetCustomObjectProfileGroup(cb, object);
  KDObjectHandle profile = group ? JD_FirstMemberObject(cb, group) : nullptr;
  if (!profile) return false;
  const int16_t profileType = gSDK->GetObjectType(profile);
  const bool converted = profileType != kCurveNode;
  KDObjectHandle curve = profile;
  if (converted) {
    // The host keeps the curve it made; the state caches a duplicate.
    if (!state.cachedCurve) {
      // The duplicate belongs to the state. It is made once and reused by every drag step until
      // ClearTaperHandles deletes it; if the request fails, the cache stays null and no box is
      // computed.
      PathCurveRequest request;
      request.object = profile;
      if (gSDK->HostRequest(kRequestPathCurve, &request, nullptr) && request.result)
        state.cachedCurve = JD_DuplicateObject(cb, request.result);
    }
    curve = state.cachedCurve;
  }
  if (!curve) return false;
  // An angle typed during a base edge drag counts with the opposite sign: 10 is used as -10. The
  // test for 0 is needed because a handle that was not made also has the id 0.
  if (state.lockedAngle && state.dragged != 0 && state.dragged == state.baseEdgeSpot) a = -a;
  CurvePlanarityRecord planarity{curve, 0.001};
  const bool planar = gSDK->HostRequest(kRequestCurveIsPlanar, &planarity, nullptr);

  // The bounding cube's centre and the corners of its lowest face, in world
  // position.
  WorldCube cube;
  // The cube starts inside out. If the host leaves it so, the test below fails, all corners stay
  // at zero, and the rectangle without width further down makes the function answer false.
  cube.minX = cube.minY = cube.minZ = std::numeric_limits<double>::max();
  cube.maxX = cube.maxY = cube.maxZ = -std::numeric_limits<double>::max();
  gSDK->GetObjectCube(curve, cube);
  WorldPt3 centre{}, corners[4] = {};
  if (cube.minX <= cube.maxX && cube.minY <= cube.maxY && cube.minZ <= cube.maxZ) {
    centre = {(cube.minX + cube.maxX) / 2, (cube.minY + cube.maxY) / 2, (cube.minZ + cube.maxZ) / 2};
    corners[0] = {cube.minX, cube.maxY, cube.minZ};
    corners[1] = {cube.minX, cube.minY, cube.minZ};
    corners[2] = {cube.maxX, cube.maxY, cube.minZ};
    corners[3] = {cube.maxX, cube.minY, cube.minZ};
    centre = TaperObjectToWorld(curve, centre);
    for (WorldPt3& c : corners) c = TaperObjectToWorld(curve, c);
  }

  // The working plane of a drawn shape.
  TransformMatrix plane;
  bool hasPlane = false;
  if ((profileType >= 2 && profileType <= 6) || profileType == 21)
    if (const int32_t ref = gSDK->GetPlanarRef(profile)) hasPlane = gSDK->GetPlanarRefMatrix(ref, plane);

  // The curve's vertices; a closed curve's repeated end is left out.
  const int32_t pieces = JD_GetCurvePieceCount(cb, curve);
  WorldPt3 first{}, last{};
  if (pieces > 0) {
    JD_GetCurveVertex(cb, curve, 0, 0, &first);
    const int32_t n = JD_GetCurvePieceVertexCount(cb, curve, pieces - 1);
    if (n > 0) JD_GetCurveVertex(cb, curve, pieces - 1, n - 1, &last);
  }
  const bool closed = Distance(first, last) < kTiny;
  // The two lists are filled in step: world gives the directions of the frame, raw keeps the
  // curve's own coordinates, in which the winding is measured.
  std::vector<WorldPt3> world, raw;
  WorldPt3 previous{};
  for (int32_t p = 0; p < pieces; ++p) {
    const int32_t n = JD_GetCurvePieceVertexCount(cb, curve, p);
    for (int32_t i = 0; i < n; ++i) {
      if (closed && p == pieces - 1 && i == n - 1) continue;
      WorldPt3 v;
      if (!JD_GetCurveVertex(cb, curve, p, i, &v)) continue;
      const WorldPt3 w = TaperObjectToWorld(curve, v);
      if (Distance(w, previous) < kTiny) continue;
      previous = w;
      world.push_back(w);
      raw.push_back(v);
    }
  }
  // Fewer than three points span no plane.
  if (world.size() < 3) return false;

  SetFramePart(state.frame, 0, centre);
  TransformMatrix entity;
  JD_GetEntityMatrix(cb, object, &entity);
  if (converted) {
    // The matrix rows are the directions of the x, y and z axes. A shape with a working plane goes
    // through that plane first and then through the object's matrix. The axis is z itself, so the
    // height keeps its sign on this path.
    TransformMatrix axes = entity;
    if (hasPlane) HostMatrixMultiply(axes, plane, entity);
    const WorldPt3 x{axes.mat[0][0], axes.mat[0][1], axes.mat[0][2]};
    const WorldPt3 y{axes.mat[1][0], axes.mat[1][1], axes.mat[1][2]};
    const WorldPt3 z{axes.mat[2][0], axes.mat[2][1], axes.mat[2][2]};
    SetFramePart(state.frame, 1, z);
    SetFramePart(state.frame, 2, x);
    SetFramePart(state.frame, 3, y);
    state.axis = z;
  } else {
    const WorldPt3 u = Unit(Sub(world[1], world[0]));
    WorldPt3 w{};
    bool found = false;
    // Looks for the first vertex off the line of the first edge. For (0,0), (1,0), (2,0), (2,1)
    // the third vertex gives a zero cross product and the fourth is taken.
    for (size_t j = 2; j < world.size() && !found; ++j) {
      w = Unit(Sub(world[j], world[0]));
      found = Length(Cross(u, w)) > kTiny;
    }
    if (found) {
      // With n = w × u and y = n × u the triple u, y, n is right-handed. For a square running
      // (0,0), (1,0), (1,1), (0,1) the normal n comes out as (0,0,-1).
      const WorldPt3 n = Unit(Cross(w, u));
      const WorldPt3 y = Unit(Cross(n, u));
      if (planar) {
        SetFramePart(state.frame, 1, n);
        SetFramePart(state.frame, 2, u);
        SetFramePart(state.frame, 3, y);
      } else {
        // A curve that is not flat has no plane of its own, so the world axes stand in and the
        // axis becomes world z.
        SetFramePart(state.frame, 1, {0, 0, 1});
        SetFramePart(state.frame, 2, {1, 0, 0});
        SetFramePart(state.frame, 3, {0, 1, 0});
      }
      state.axis = FramePart(state.frame, 1);
      if (planar) {
        // The axis points to the side the profile's winding gives.
        double sum = 0;
        // The shoelace sum is twice the signed area over x and y. The square (0,0), (1,0), (1,1),
        // (0,1) gives 2, so its axis turns from (0,0,-1) to (0,0,1).
        for (size_t j = 0; j < raw.size(); ++j) {
          const WorldPt3& p = raw[j];
          const WorldPt3& q = raw[(j + 1) % raw.size()];
          sum += p.x * q.y - q.x * p.y;
        }
        if (sum >= 0) {
          state.axis = Scale(state.axis, -1);
          // The frame's own z is not turned with the axis, so the height changes sign instead:
          // local z of -h along (0,0,-1) is the same place as h along the new axis.
          h = -h;
        }
        const TransformMatrix& e = entity;
        // A negative determinant means that the object's matrix mirrors. The winding was measured
        // before that matrix, so the side changes once more, and two changes cancel out.
        const double det = e.mat[0][0] * (e.mat[1][1] * e.mat[2][2] - e.mat[1][2] * e.mat[2][1]) -
                           e.mat[0][1] * (e.mat[1][0] * e.mat[2][2] - e.mat[1][2] * e.mat[2][0]) +
                           e.mat[0][2] * (e.mat[1][0] * e.mat[2][1] - e.mat[1][1] * e.mat[2][0]);
        if (det < 0) {
          state.axis = Scale(state.axis, -1);
          h = -h;
        }
      }
    }
  }

  // The rectangle of the cube's corners in the frame.
  double xmin = std::numeric_limits<double>::max(), xmax = -xmin, ymin = xmin, ymax = -xmin;
  // Only the extremes are used, so the order of the cube's corners does not matter. The result
  // encloses the corners in the frame and can be larger than a profile that lies turned in it.
  for (const WorldPt3& c : corners) {
    const WorldPt3 l = ToLocal(state.frame, c);
    xmin = std::min(xmin, l.x), xmax = std::max(xmax, l.x);
    ymin = std::min(ymin, l.y), ymax = std::max(ymax, l.y);
  }
  if (xmin > xmax || ymin > ymax) return false;
  // A profile as narrow as a line has no rectangle to show. The same test catches a cube the host
  // did not fill.
  if (std::min(xmax - xmin, ymax - ymin) < kTiny) return false;
  // At height 100 and 10 degrees the inset is 17.6, so a base 100 wide has a top 64.7 wide.
  // Nothing is clamped here: beyond the apex the top corners change sides.
  const double t = h * std::tan(a * kDegrees);
  // Corners run (min,min), (min,max), (max,max), (max,min), and the same index in base and top
  // belongs to the same upright edge. Corners 0 and 2 are diagonal, so their middle is the centre,
  // while 0 and 1 bound the xmin side; the handles and the guide lines depend on this order.
  const WorldPt3 base[4] = {{xmin, ymin, 0}, {xmin, ymax, 0}, {xmax, ymax, 0}, {xmax, ymin, 0}};
  const WorldPt3 top[4] = {{xmin + t, ymin + t, h}, {xmin + t, ymax - t, h}, {xmax - t, ymax - t, h}, {xmax - t, ymin + t, h}};
  for (int i = 0; i < 4; ++i) {
    box.base[i] = ToWorld(state.frame, base[i]);
    box.top[i] = ToWorld(state.frame, top[i]);
  }
  box.p0 = Mid(box.base[0], box.base[2]);
  box.p1 = Mid(box.top[0], box.top[2]);
  box.p2 = Mid(box.top[0], box.top[1]);
  box.p3 = Mid(box.base[0], box.base[1]);
  return true;
}

namespace {

// Forgets the ids and the cached curve without releasing them, so anything still held must be
// deleted first. Bars, typed values, start values and the frame are left alone.
void ZeroState(STaperEditState& s) {
  s.baseCentreSpot = s.baseEdgeSpot = s.topCentreSpot = s.topEdgeSpot = 0;
  s.dragStart = s.axis = WorldPt3{};
  s.cachedCurve = nullptr;
  s.dragged = 0;
  s.workingAngle = s.workingHeight = 0;
}

int64_t AddSpot(const WorldPt3& at, const char* cursor) {
  return gSDK->AddHotSpot(1, &at, TXString(cursor), TXString("Empty tip"), 0);
}

}  // namespace

void CreateTaperHandles(KDObjectHandle object, STaperEditState& state) {
  ZeroState(state);
  const TaperParams params = Params(object);
  // The working values must be set before the box is computed, since ComputeTaperBox takes the
  // angle and height from the state.
  state.workingAngle = params.angle;
  state.workingHeight = params.height;
  TaperBox box;
  if (!ComputeTaperBox(object, state, box)) return;
  std::memcpy(state.top, box.top, sizeof box.top);
  std::memcpy(state.base, box.base, sizeof box.base);
  state.p0 = box.p0, state.p1 = box.p1, state.p2 = box.p2, state.p3 = box.p3;
  // The two base handles exist only for an extrusion with no taper at all; any other angle leaves
  // just the handles of the top.
  if (params.angle == 0) {
    state.baseCentreSpot = AddSpot(state.p0, kMoveVertical);
    state.baseEdgeSpot = AddSpot(state.p3, kMoveHorizontal);
  }
  state.topCentreSpot = AddSpot(state.p1, kMoveVertical);
  // When the top has closed to a line or point across this direction, p1 and p2 coincide and an
  // edge handle would have no direction to be dragged in.
  if (Distance(state.p1, state.p2) > kTiny) state.topEdgeSpot = AddSpot(state.p2, kMoveHorizontal);
}

// Deletes the hot spots and the cached curve in the host before their ids are zeroed. The bars and
// typed values are separate and go with ReleaseTaperBars.
void ClearTaperHandles(STaperEditState& state) {
  CallBackBlock* cb = gHostCallBack;
  for (int64_t* spot : {&state.baseCentreSpot, &state.baseEdgeSpot, &state.topCentreSpot, &state.topEdgeSpot}) {
    if (*spot) JD_DeleteHotSpot(cb, *spot);
    *spot = 0;
  }
  if (state.cachedCurve) JD_DeleteObject(cb, state.cachedCurve, false);
  ZeroState(state);
}

void ReleaseTaperBars(STaperEditState& state) {
  CallBackBlock* cb = gHostCallBack;
  // A bar id of 0 returns at once, so a second release does nothing. A typed value is allocated
  // only while its bar exists, so it is freed together with that bar.
  const auto release = [cb](int64_t& bar, double*& lock) {
    if (bar == 0) return;
    JD_ReleaseCustomBar(cb, bar);
    if (lock) JD_FreeMemory(cb, lock);
    bar = 0;
    lock = nullptr;
  };
  release(state.heightBar, state.lockedHeight);
  release(state.angleBar, state.lockedAngle);
}

void SetTaperDragLine(const STaperEditState& s) {
  WorldPt3 point{}, direction{};
  // Handles that were not made have the id 0 too; without this test an idle state would match one
  // of them below.
  if (s.dragged == 0) return;
  if (s.dragged == s.topEdgeSpot) {
    point = s.p1, direction = Unit(Sub(s.p2, s.p1));
  } else if (s.dragged == s.baseEdgeSpot) {
    // An edge moves along the line from the centre of its own rectangle through the edge's middle.
    // The centre handles below use a line through the opposite centre, along the axis.
    point = s.p0, direction = Unit(Sub(s.p3, s.p0));
  } else if (s.dragged == s.baseCentreSpot) {
    point = s.p1, direction = Scale(Unit(Sub(s.p1, s.p0)), -1);
  } else if (s.dragged == s.topCentreSpot) {
    point = s.p0, direction = Unit(Sub(s.p1, s.p0));
  } else {
    return;
  }
  const double line[6] = {point.x, point.y, point.z, direction.x, direction.y, direction.z};
  // The drag's constraint line: a point and a direction.
  // ISDK::SetHotSpotDragInfo is JD_SetDragConstraintLine.
  gSDK->SetHotSpotDragInfo(line);
}

namespace {

// The angle whose inset brings the dragged edge to the cursor's distance.
double EdgeAngle(const WorldPt3& edge, const WorldPt3& centre, const WorldPt3& cursorFrom, const WorldPt3& c, double a,
                 double h) {
  // Both distances are measured along the line from the centre to the edge, and the inset the edge
  // already has is added back. With the edge 50 from the centre, the cursor at 40, height 100 and
  // angle 0, this is atan(10 / 100), or 5.7 degrees. Starting from that angle with the edge at 40
  // and the cursor at 20, it is atan((40 - 20 + 10) / 100), or 16.7 degrees. The height must not
  // be 0.
  const WorldPt3 d = Unit(Sub(edge, centre));
  return std::atan((std::fabs(Dot(Sub(edge, centre), d)) - std::fabs(Dot(Sub(c, cursorFrom), d)) + std::tan(a * kDegrees) * h) /
                   h) /
         kDegrees;
}

bool CursorPoint(WorldPt3& c) {
  c = WorldPt3{kUnset, kUnset, kUnset};
  return JD_GetToolCurrentPoint3D(gHostCallBack, &c) && c.x != kUnset;
}

void GuideLine(const WorldPt3& a, const WorldPt3& b) {
  const WorldPt3 ends[2] = {a, b};
  FeedbackLineRecord record;
  record.ends = ends;
  gSDK->HostRequest(kRequestFeedbackLine, &record, nullptr);
}

// The snapping preferences are 32-bit values in the host.
void SetPreference(int16_t preference, int32_t value) { JD_SetPreference(gHostCallBack, preference, &value); }

}  // namespace

double TaperAngleFromCursor(KDObjectHandle object, const STaperEditState& s, const WorldPt3* given) {
  // The object's stored angle is the fallback: it is returned when there is no cursor point, when
  // no edge is dragged, and when the cursor is still on the handle.
  const TaperParams params = Params(object);
  WorldPt3 c;
  if (given)
    c = *given;
  else if (!CursorPoint(c))
    return params.angle;
  if (s.dragged == s.topEdgeSpot && Distance(c, s.p2) > kTiny)
    return EdgeAngle(s.p2, s.p1, s.p1, c, params.angle, params.height);
  if (s.dragged == s.baseEdgeSpot && Distance(c, s.p3) > kTiny)
    return EdgeAngle(s.p3, s.p0, s.p0, c, params.angle, params.height);
  return params.angle;
}

namespace {

bool IsVertical(const STaperEditState& s) {
  // Missing handles share the id 0 with an idle state, so dragged has to be tested before it is
  // compared.
  return s.dragged != 0 && (s.dragged == s.topCentreSpot || s.dragged == s.baseCentreSpot);
}
bool IsHorizontal(const STaperEditState& s) {
  return s.dragged != 0 && (s.dragged == s.topEdgeSpot || s.dragged == s.baseEdgeSpot);
}

int64_t CreateBar(int16_t labelIndex) {
  int64_t id = 0;
  // Answers 0 when the host makes no bar; the drag then goes on without one, steered by the cursor
  // alone.
  if (!JD_CreateCustomBar(gHostCallBack, 1, &id) || id == 0) return 0;
  SCustomBarItem item;
  item.label = TXIndexedResourceString(11012, labelIndex, 1);
  item.enabled = true;
  JD_SetCustomBarField(gHostCallBack, id, 0, item);
  JD_InstallCustomBar(gHostCallBack, id);
  return id;
}

void OnTake(KDObjectHandle object, STaperEditState& s) {
  SetPreference(402, 0);
  SetPreference(403, 0);
  // The hot spot being dragged on the object (0 when none) and where it was
  // taken.
  WorldPt3 at{kUnset, kUnset, kUnset};
  const int64_t spot = reinterpret_cast<intptr_t>(JD_GetDraggedHotSpot(gHostCallBack, object, &at));
  const TaperParams params = Params(object);
  // The start values are recorded once, when the handle is taken. Each drag step works from them
  // and not from the step before, so steps do not add up.
  s.startAngle = params.angle;
  s.startHeight = params.height;
  if (spot == 0) return;
  s.dragged = spot;
  if (IsHorizontal(s))
    s.angleBar = CreateBar(2);
  else if (IsVertical(s))
    s.heightBar = CreateBar(1);
  // The constraint line is chosen by the dragged handle, so dragged must be set first.
  SetTaperDragLine(s);
  s.dragStart = at;
}

void OnDrag(KDObjectHandle object, STaperEditState& s) {
  WorldPt3 c;
  if (!CursorPoint(c)) return;
  s.workingHeight = s.startHeight;
  s.workingAngle = s.startAngle;
  const bool top = s.dragged == s.topCentreSpot, baseCentre = s.dragged == s.baseCentreSpot;
  if (IsVertical(s)) {
    if (s.lockedHeight) {
      // For the base centre the working height is how far the base has moved along the axis, not
      // the new height: typing 80 at a start height of 100 gives 20.
      s.workingHeight = top ? *s.lockedHeight : s.startHeight - *s.lockedHeight;
    } else {
      WorldPt3 again;
      if (CursorPoint(again)) {
        // Only the part of the movement along the axis counts. From height 100, moving 25 along it
        // makes a top drag work with 125 and a base drag with 25.
        const double along = Dot(Sub(again, s.dragStart), s.axis);
        s.workingHeight = top ? Params(object).height + along : along;
      } else {
        s.workingHeight = 0;
      }
    }
  }
  if (IsHorizontal(s)) s.workingAngle = s.lockedAngle ? *s.lockedAngle : TaperAngleFromCursor(object, s, nullptr);
  TaperBox box;
  // Must follow the choice of working values, which the box is built from; it also refreshes the
  // axis used below.
  if (!ComputeTaperBox(object, s, box)) return;
  // Past the apex of the tapered box, or an edge dragged across the centre:
  // nothing is drawn.
  if (top && !s.lockedHeight && s.workingHeight * s.workingAngle > 0) {
    const double tanStart = std::tan(s.startAngle * kDegrees);
    // The sides meet at half the shorter base side divided by the tangent: a side of 100 at 45
    // degrees ends at height 50. With practically no taper there is no apex, and 20 times the
    // working height stands in as the limit. A typed height skips this test.
    const double apex = std::fabs(tanStart) <= kTiny
                            ? s.workingHeight * 20
                            : std::min(Distance(box.base[0], box.base[1]), Distance(box.base[1], box.base[2])) / (2 * tanStart);
    if (std::fabs(s.workingHeight) > apex) return;
  }
  // EdgeAngle uses distances without sign, so a cursor beyond the centre would preview the same
  // angle as one on the handle's side.
  if (s.dragged == s.topEdgeSpot && !s.lockedAngle && Dot(Sub(s.p2, s.p1), Sub(c, s.p1)) < 0) return;
  WorldPt3 base[4], topCorners[4];
  for (int i = 0; i < 4; ++i) {
    base[i] = box.base[i];
    topCorners[i] = box.top[i];
    // In a base centre drag the rectangles change roles: the base is lifted by the start height to
    // where the old top is, and the computed top, at the distance moved, shows the new base.
    if (baseCentre) base[i] = Add(base[i], Scale(s.axis, s.startHeight));
    if (s.dragged == s.baseEdgeSpot) {
      // The box insets its top, but here the base edge is being dragged. The two rectangles trade
      // places along the axis, so the inset one is drawn at the base.
      base[i] = Add(base[i], Scale(s.axis, s.startHeight));
      topCorners[i] = Sub(topCorners[i], Scale(s.axis, s.startHeight));
    }
  }
  CallBackBlock* cb = gHostCallBack;
  for (int i = 0; i < 4; ++i) {
    SetPreference(258, 16);
    JD_DrawLine3D(cb, base[i], base[(i + 1) % 4]);
    JD_DrawLine3D(cb, topCorners[i], topCorners[(i + 1) % 4]);
    JD_DrawLine3D(cb, topCorners[i], base[i]);
  }
  const auto crosses = [](const WorldPt3* r) {
    // Joins the middles of opposite sides, which makes a cross in the rectangle.
    GuideLine(Mid(r[1], r[2]), Mid(r[0], r[3]));
    GuideLine(Mid(r[0], r[1]), Mid(r[2], r[3]));
  };
  if (top) {
    GuideLine(s.p1, box.p1);
    crosses(s.top);
    crosses(box.top);
  } else if (baseCentre) {
    GuideLine(s.p0, Mid(base[0], base[2]));
    crosses(s.base);
    crosses(base);
  } else if (s.dragged == s.topEdgeSpot) {
    // The three lines form a triangle over the base edge: straight up the axis, along the slanted
    // side, and across between them. The angle at its foot is the taper.
    const WorldPt3 from = Mid(s.base[0], s.base[1]);
    const WorldPt3 raised = Add(from, Scale(s.axis, s.workingHeight));
    const WorldPt3 edge = Mid(box.top[0], box.top[1]);
    GuideLine(from, raised);
    GuideLine(from, edge);
    GuideLine(raised, edge);
  } else if (s.dragged == s.baseEdgeSpot) {
    const WorldPt3 oldTop = Mid(s.top[0], s.top[1]), oldBase = Mid(s.base[0], s.base[1]);
    // The computed top edge is brought back down by the height, which an edge drag leaves at its
    // start value, to show where the base edge will be.
    const WorldPt3 lowered = Sub(Mid(box.top[0], box.top[1]), Scale(s.axis, s.workingHeight));
    GuideLine(oldTop, oldBase);
    GuideLine(lowered, oldBase);
    GuideLine(lowered, oldTop);
  }
}

// False when nothing was applied (no release point, a height of 0).
bool ApplyDrag(KDObjectHandle object, STaperEditState& s) {
  CallBackBlock* cb = gHostCallBack;
  WorldPt3 r{kUnset, kUnset, kUnset};
  if (!JD_GetToolPoint3D(cb, 1, &r) || r.x == kUnset) return false;
  // Read before anything is written: these are the basis of the new values and also what is
  // restored if the reset yields no solid.
  const TaperParams start = Params(object);
  double angle = start.angle, height = start.height;
  const double along = Dot(Sub(r, s.dragStart), s.axis);
  if (s.dragged == s.topCentreSpot) {
    height = s.lockedHeight ? *s.lockedHeight : start.height + along;
  } else if (s.dragged == s.baseCentreSpot) {
    // A typed height is the new height itself. By cursor, raising the base 25 from a height of 100
    // leaves 75.
    height = s.lockedHeight ? *s.lockedHeight : start.height - along;
  } else if (s.dragged == s.topEdgeSpot) {
    angle = s.lockedAngle ? *s.lockedAngle : EdgeAngle(s.p2, s.p1, s.p1, r, start.angle, start.height);
  } else if (s.dragged == s.baseEdgeSpot) {
    angle = s.lockedAngle ? -*s.lockedAngle : EdgeAngle(s.p3, s.p0, s.p1, r, start.angle, start.height);
  }
  // A height of nothing is no solid: the drag is dropped.
  if (std::fabs(height) <= kTiny) return false;
  YDFC::YDObjects::YDParametricObj record(object);
  if (record.IsBound()) {
    // A base edge drag turns the extrusion over: the profile moves to the old top and a negative
    // height leads back down to the old base. Height 100 with an edge angle of 5.7 is stored as
    // -100 and -5.7, whose product of height and tangent is again an inset of 10.
    if (s.dragged == s.baseEdgeSpot) {
      height = -height;
      angle = -angle;
    }
    // The old solids are detached between this write and the reset, so a solid found after the
    // reset comes from the new values.
    WriteTaperParams(object, TaperParams{angle, height});
    while (KDObjectHandle aux = JD_FindAuxObject(cb, object, kCompositeSurface)) JD_DetachAuxObject(cb, aux, object);
    JD_ResetObject(cb, object);
    // The host keeps no solids of the new values: the old ones come back.
    if (!JD_FindAuxObject(cb, object, kCompositeSurface)) {
      WriteTaperParams(object, start);
      JD_ResetObject(cb, object);
    }
  }
  // Taken from the corners saved when the handles were made, so the reset above does not affect
  // it.
  const WorldPt3 up = Unit(Sub(Mid(s.top[0], s.top[2]), Mid(s.base[0], s.base[2])));
  if (s.dragged == s.baseCentreSpot) {
    // The object is moved so that its top stays in place. Typing 80 at a start height of 100 makes
    // the last drag step's working height 20, and 80 plus a lift of 20 reaches the old top.
    const WorldPt3 move = s.lockedHeight ? Scale(up, s.workingHeight) : Sub(r, s.dragStart);
    JD_MoveObject3D(cb, object, move.x, move.y, move.z);
  } else if (s.dragged == s.baseEdgeSpot) {
    // Lifts the turned-over extrusion by its whole height, so that the profile lies at the old top
    // before extruding downwards.
    const WorldPt3 move = Scale(up, std::fabs(s.startHeight));
    JD_MoveObject3D(cb, object, move.x, move.y, move.z);
  }
  return true;
}

void OnBar(const ParametricEditBarMessage& m, STaperEditState& s) {
  // A take opens one bar, chosen by the kind of handle; 0 means that neither is open.
  const int64_t bar = s.heightBar ? s.heightBar : s.angleBar;
  switch (m.fSubCode) {
    case Yardlow::Extension::kDataBarEventShowFields: {
      if (!bar) return;
      SCustomBarItem item;
      item.label = TXIndexedResourceString(11012, s.heightBar ? 1 : 2, 1);
      item.enabled = true;
      item.locked = false;
      JD_SetCustomBarField(gHostCallBack, bar, 0, item);
      return;
    }
    case Yardlow::Extension::kDataBarEventRefresh: {
      if (s.heightBar) {
        double shown = s.lockedHeight ? *s.lockedHeight : s.workingHeight;
        WorldPt3 c;
        // The working height of a base centre drag is only the distance moved, so the real height
        // is worked out for the field: start 100 and 25 along the axis show 75.
        if (!s.lockedHeight && s.dragged == s.baseCentreSpot && CursorPoint(c))
          shown = s.startHeight - Dot(Sub(c, s.dragStart), s.axis);
        JD_SetCustomBarFieldValue(gHostCallBack, s.heightBar, 0, &shown);
      } else if (s.angleBar) {
        double shown = s.lockedAngle ? *s.lockedAngle : s.workingAngle;
        if (s.dragged == s.baseEdgeSpot) shown = -shown;
        JD_SetCustomBarFieldAngle(gHostCallBack, s.angleBar, 0, &shown);
      }
      return;
    }
    case Yardlow::Extension::kDataBarEventTyped: {
      if (!m.fRecord) return;
      CallBackBlock* cb = gHostCallBack;
      double value = 0;
      if (s.heightBar) {
        SCustomBarItem item;
        JD_GetCustomBarField(cb, s.heightBar, int16_t(m.fRecord->fItemID), item);
        // Text that is not a dimension changes nothing, so a value typed earlier stays in force.
        if (!JD_DimensionTextToNumber(cb, m.fRecord->fValue, &value)) return;
        // The pointer itself is the mark that a height was typed. Memory is allocated for the
        // first value only and reused for later ones; if that fails, the cursor keeps control.
        if (!s.lockedHeight) s.lockedHeight = static_cast<double*>(JD_AllocateMemory(cb, sizeof(double)));
        if (!s.lockedHeight) return;
        *s.lockedHeight = value;
        JD_SetCustomBarFieldValue(cb, s.heightBar, 0, &value);
      } else if (s.angleBar) {
        if (!JD_AngleTextToNumber(cb, m.fRecord->fValue, &value)) return;
        if (!s.lockedAngle) s.lockedAngle = static_cast<double*>(JD_AllocateMemory(cb, sizeof(double)));
        if (!s.lockedAngle) return;
        *s.lockedAngle = value;
        if (s.dragged == s.baseEdgeSpot) s.workingAngle = -s.workingAngle;
        // The typed angle is handed back as the field's value under the
        // height bar's id, 0 during an edge drag: the host shows it in the
        // bar on show.
        JD_SetCustomBarFieldValue(cb, s.heightBar, 0, &value);
      }
      return;
    }
    case Yardlow::Extension::kDataBarEventCleared: {
      if (!bar) return;
      SCustomBarItem item;
      JD_GetCustomBarField(gHostCallBack, bar, m.fRecord ? int16_t(m.fRecord->fItemID) : int16_t(0), item);
      // A reference to the state's own pointer: setting it to null below hands the value back to
      // the cursor from the next drag step on.
      double*& lock = s.heightBar ? s.lockedHeight : s.lockedAngle;
      if (lock) JD_FreeMemory(gHostCallBack, lock);
      lock = nullptr;
      item.enabled = false;
      item.locked = false;
      // Written under the angle bar's id, 0 during a height drag: the host
      // writes it to the bar on show.
      JD_SetCustomBarField(gHostCallBack, s.angleBar, 0, item);
      return;
    }
    default: return;
  }
}

}  // namespace

void TaperEditEvent(Yardlow::Extension::ParametricMessage* message, STaperEditState*& state) {
  using namespace Yardlow::Extension;
  CallBackBlock* cb = gHostCallBack;
  const int32_t code = message->fAction;
  if (code == kParametricEditStart) {
    KDObjectHandle object = JD_FirstSelectedObject(cb);
    // A state that exists means editing is already under way, so a second start is ignored and
    // does not replace it.
    if (!object || state) return;
    auto* made = static_cast<STaperEditState*>(JD_AllocateMemory(cb, sizeof(STaperEditState)));
    if (!made) return;
    // The memory comes raw from the host. It has to be zeroed here because ids and pointers are
    // later tested against 0, and ZeroState does not cover the bars and typed values.
    std::memset(made, 0, sizeof *made);
    state = made;
    CreateTaperHandles(object, *state);
    return;
  }
  if (!state) return;
  if (code == kParametricEditEnd) {
    // Bars, typed values, handles and the cached curve are reached through the state, so they go
    // before its own memory. Ending needs no selected object.
    ReleaseTaperBars(*state);
    ClearTaperHandles(*state);
    JD_FreeMemory(cb, state);
    state = nullptr;
    return;
  }
  // The state does not keep the object; each message takes the first selected one again.
  KDObjectHandle object = JD_FirstSelectedObject(cb);
  switch (code) {
    case kParametricEditTake:
      if (object) OnTake(object, *state);
      return;
    case kParametricEditDrag:
      if (object) OnDrag(object, *state);
      return;
    case kParametricEditDrop:
      if (!object) return;
      if (ApplyDrag(object, *state)) {
        // The handles stand where the new values put them.
        ReleaseTaperBars(*state);
        ClearTaperHandles(*state);
        CreateTaperHandles(object, *state);
      }
      // Needed for a drop that applied nothing, where the handles stay but the bar must go. After
      // a successful drop the bars are already released and this does nothing.
      ReleaseTaperBars(*state);
      return;
    case kParametricEditBar:
      if (auto* bar = dynamic_cast<ParametricEditBarMessage*>(message)) OnBar(*bar, *state);
      return;
    case kParametricEditBarHide:
      // Installing 0 takes the bar off the screen while the state keeps its id and any typed
      // value, so the show message can bring the same bar back.
      if (state->heightBar || state->angleBar) JD_InstallCustomBar(gHostCallBack, 0);
      return;
    case kParametricEditBarShow:
      if (state->heightBar || state->angleBar)
        JD_InstallCustomBar(gHostCallBack, state->heightBar ? state->heightBar : state->angleBar);
      // The constraint is given to the host again along with the bar; with no handle dragged the
      // call returns without effect.
      SetTaperDragLine(*state);
      return;
    default: return;
  }
}
