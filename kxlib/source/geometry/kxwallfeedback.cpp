// Wall styles and breaks, planar kinds, working planes from containers, and
// tool feedback drawn as host feedback polylines.
#include "kx/kxwallfeedback.h"

#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxgeom2d.h"
#include "kx/kxinsertionpoint.h"
#include "kx/kxlines.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxobjecttypes.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDWallObj.h"

namespace {

CallBackBlock* Cb() { return gHostCallBack; }

// A null handle or a missing SDK gives 0, which matches none of the types tested below.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

constexpr int16_t kFeedbackOn = 1007;
constexpr int16_t kSymbolBreak = 1;
constexpr double kPi = 3.14159265358979323846;

// Tests gSDK as well as the preference, so code that runs after a true answer uses gSDK without a
// test of its own.
bool FeedbackOn() {
  uint8_t on = 0;
  return gSDK && JD_GetPreference(Cb(), kFeedbackOn, &on) && on != 0;
}

// The symbol break the object causes, copied out.
bool FindBreak(KDObjectHandle object, KDObjectHandle wall, YDFC::YDObjects::WallBreakRecord& out) {
  if (!object || !wall || !kx_is_wall_type(wall)) return false;
  YDFC::YDObjects::WallSymbolBreaks breaks;
  YDFC::YDObjects::YDWallObj(wall).GetBreaks(breaks);
  for (const auto& b : breaks) {
    if (b.GetObject() == object) {
      // The list dies with this function, so the caller gets a copy. Changes to it reach the wall
      // only through SetWallBreak or SetWallBreakFlags. If the object has several breaks, the
      // first one is taken.
      out = b;
      return true;
    }
  }
  return false;
}

// Property read with the type tag the host answers with; false when it does
// not answer.
bool ReadProperty(KDObjectHandle h, int16_t property, TaggedValueRecord& record) {
  record = TaggedValueRecord();
  // This is only the starting tag. Callers compare record.type with the type they expect before
  // they read the value bytes.
  record.type = kTaggedLong;
  return gSDK && gSDK->GetObjectProperty(h, property, &record);
}

// The bytes mean a short only when the record is tagged kTaggedShort, so test the tag first.
int16_t ShortOf(const TaggedValueRecord& r) {
  int16_t v = 0;
  std::memcpy(&v, r.value, sizeof v);
  return v;
}

// Null types or radii stand for 0 at each vertex. gSDK is used untested here, so FeedbackOn must
// have answered true before. A drawing number of 0 means nothing was begun and there is nothing to
// end.
void Polyline(const WorldPt* points, const int16_t* types, const double* radii, int32_t count, bool closed) {
  const int32_t drawing = gSDK->BeginFeedbackPolyline();
  if (drawing == 0) return;
  for (int32_t i = 0; i < count; ++i)
    gSDK->AddFeedbackVertex(drawing, points[i], types ? types[i] : int16_t(0), radii ? radii[i] : 0.0);
  gSDK->EndFeedbackPolyline(drawing, closed);
}

WorldPt Polar(const WorldPt& c, double degrees, double distance) {
  WorldPt p;
  kx_polar_point_2d(c, degrees * kPi / 180.0, distance, p);
  return p;
}

// One arc piece of at most 170 degrees: both ends and the meeting point of
// their tangents as a curve vertex of the radius.
void ArcPiece(const WorldPt& c, double r, double start, double sweep) {
  const WorldPt p1 = Polar(c, start, r);
  const WorldPt p2 = Polar(c, start + sweep, r);
  // A tangent stands at 90 degrees to the radius, and the length 100 only fixes its direction.
  // With centre (0, 0), radius 10, start 0 and sweep 90, the ends are (10, 0) and (0, 10) and the
  // tangents meet at (10, 10). At a sweep of 180 they would be parallel, hence the limit on a
  // piece.
  const WorldPt t1 = Polar(p1, start + 90.0, 100.0);
  const WorldPt t2 = Polar(p2, start + sweep + 90.0, 100.0);
  bool parallel = true, within = false;
  WorldPt control{1e100, 1e100};
  kx_line_intersection_2d(p1, t1, p2, t2, parallel, within, control);
  if (parallel) return;
  const WorldPt points[3] = {p1, control, p2};
  const int16_t types[3] = {0, 3, 0};
  const double radii[3] = {0, r, 0};
  Polyline(points, types, radii, 3, false);
}

}  // namespace

// The outputs are set only when both the index and the object behind it were found, so a false
// answer leaves 0 and null, never an index without its style.
bool kx_get_wall_style(KDObjectHandle wall, int32_t& styleIndex, KDObjectHandle& style) {
  styleIndex = 0;
  style = nullptr;
  if (!gSDK || !kx_is_wall_type(wall)) return false;
  int32_t index = 0;
  if (!gSDK->GetObjectStyleIndex(wall, index)) return false;
  KDObjectHandle object = gSDK->GetObjectByIndex(index);
  if (!object) return false;
  styleIndex = index;
  style = object;
  return true;
}

// fifth is the eight raw bytes at position 16 of the break data, not interpreted here.
// kx_set_object_wall_break writes the same bytes, so a value read here can be handed back
// unchanged.
bool kx_get_object_wall_break(KDObjectHandle object, KDObjectHandle wall, double& offset, uint64_t& fifth) {
  offset = 0;
  fifth = 0;
  YDFC::YDObjects::WallBreakRecord b;
  if (!FindBreak(object, wall, b)) return false;
  offset = b.offset;
  std::memcpy(&fifth, b.data + 16, sizeof fifth);
  return true;
}

// The existing break is read first, so its index and the remaining data bytes go back as they
// were. An object without a break in this wall is refused; none is created.
bool kx_set_object_wall_break(KDObjectHandle object, KDObjectHandle wall, double offset, uint64_t fifth) {
  if (!object || !wall || !gSDK) return false;
  YDFC::YDObjects::WallBreakRecord b;
  if (!FindBreak(object, wall, b)) return false;
  std::memcpy(b.data + 16, &fifth, sizeof fifth);
  gSDK->SetWallBreak(wall, int16_t(b.index), offset, kSymbolBreak, b.data);
  return true;
}

// Does two jobs in turn: it examines the object's matrix, then the object's break in the wall. The
// first runs even when r.wall is no wall. break_found and break_written are not cleared, so read
// break_found only when found is true.
void kx_update_wall_insertion(kx_wall_insertion& r) {
  r.was_mirrored = false;
  r.flip_flag = 0;
  r.found = false;
  if (r.object && gSDK) {
    YDFC::YDObjects::YDObject object(r.object);
    YDFC::Math::YDTransformMatrix m;
    object.GetEntityMatrix(m);
    if (m.IsSingularOrMirrored()) {
      if (r.fix_mirror) {
        // Reversing one axis changes the handedness: u (-1, 0, 0) with v (0, 1, 0) becomes u (1,
        // 0, 0). was_mirrored reports the state met, whether or not it is changed here.
        const YDFC::Math::YDPoint3D u = m.GetUVector();
        m.SetUVector(-u.x, -u.y, -u.z);
        object.SetEntityMatrix(m);
      }
      r.was_mirrored = true;
    }
  }
  if (!YDFC::YDObjects::YDWallObj::IsWallObject(r.wall)) return;
  YDFC::YDObjects::WallBreakRecord b;
  if (!FindBreak(r.object, r.wall, b)) return;
  static_assert(sizeof b == sizeof r.break_found, "the host's break record is 48 bytes");
  r.found = true;
  // mirror and flip are references into b.data, so setting them edits the record that is handed to
  // the host at the end.
  uint8_t& mirror = b.data[kx_wall_break_mirror_byte];
  uint8_t& flip = b.data[kx_wall_break_flag_byte];
  // flip_flag and break_found keep the state before any change; break_written receives the state
  // after it.
  r.flip_flag = flip;
  std::memcpy(r.break_found, &b, sizeof b);
  // no_flip and keep are not part of this test: alone they cause no write when the mirror byte is
  // already 0.
  if (!mirror && !r.flip_side && !r.toggle && !r.side_4 && !r.side_2) return;
  if (r.flip_side)
    flip = 0;
  else if (r.toggle)
    flip = flip ? 0 : 1;
  if (r.no_flip) mirror = 0;
  bool sideChanged = false;
  // A side the break already has does not count as a change, so such a request does not cause a
  // write by itself.
  auto setSide = [&b, &sideChanged](int16_t side) {
    int16_t code = 0;
    std::memcpy(&code, b.data + kx_wall_break_alignment, sizeof code);
    if (code == side) return;
    std::memcpy(b.data + kx_wall_break_alignment, &side, sizeof side);
    sideChanged = true;
  };
  // When both sides are requested, 2 wins because it is set last.
  if (r.side_4) setSide(4);
  if (r.side_2) setSide(2);
  if (!r.flip_side && !r.no_flip && !r.keep && !r.toggle && !sideChanged) return;
  std::memcpy(r.break_written, &b, sizeof b);
  if (gSDK) gSDK->SetWallBreakFlags(r.wall, &b);
}

// Besides answering, this changes the drawing: fix_mirror rewrites a mirrored object's matrix, and
// a mirror byte that was set is cleared in the wall. The answer describes the matrix before that.
bool kx_check_wall_insertion_mirror(KDObjectHandle object, KDObjectHandle wall) {
  kx_wall_insertion r;
  r.object = object;
  r.wall = wall;
  r.no_flip = r.fix_mirror = r.keep = 1;
  kx_update_wall_insertion(r);
  return r.was_mirrored;
}

// flipFlag is the flag as it was before flipSide cleared it, and false when the object has no
// break in the wall.
bool kx_check_wall_insertion_flip(KDObjectHandle object, KDObjectHandle wall, bool flipSide, bool& flipFlag) {
  kx_wall_insertion r;
  r.object = object;
  r.wall = wall;
  r.no_flip = r.fix_mirror = r.keep = 1;
  r.flip_side = flipSide ? 1 : 0;
  kx_update_wall_insertion(r);
  flipFlag = r.flip_flag != 0;
  return r.was_mirrored;
}

int16_t kx_is_planar_kind(KDObjectHandle object) {
  if (!object || !gSDK) return 0;
  switch (const int16_t type = TypeOf(object)) {
    case 15: {
      KDObjectHandle definition = gSDK->GetObjectDefinition(object);
      return definition && !gSDK->GetDefinitionFlag(definition) ? 1 : 0;
    }
    case 86: {
      TaggedValueRecord r;
      return ReadProperty(object, 803, r) && r.type == kTaggedShort && ShortOf(r) == 0 ? 1 : 0;
    }
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 13: case 14: case 17: case 21: case 22:
    case 56: case 63:
      (void)type;
      return 1;
    default:
      return 0;
  }
}

// A planar ref decides first: -1 gives 4, the index of the enclosing type 31 container gives 2,
// anything else 3. With container index 57, ref 57 gives 2 and ref 58 gives 3. Without a ref,
// property 710 chooses between 1 and 0.
int16_t kx_get_plane_state(KDObjectHandle object) {
  if (!object || !gSDK) return 0;
  if (gSDK->HasPlanarRef(object)) {
    const int32_t ref = gSDK->GetPlanarRef(object);
    if (ref == -1) return 4;
    KDObjectHandle layer = gSDK->GetContainerOfType(object, 31);
    if (layer && ref == gSDK->GetObjectInternalIndex(layer)) return 2;
    return 3;
  }
  TaggedValueRecord r;
  if (ReadProperty(object, 710, r) && r.type == kTaggedBool) return r.value[0] != 0 ? 1 : 0;
  return 0;
}

// A false answer does not mean the object is unchanged, since its planar ref may already have been
// cleared or set.
bool kx_copy_plane_from_container(KDObjectHandle object) {
  if (!object || !gSDK) return false;
  KDObjectHandle container = object;
  // The search starts at the object itself, so an object of a listed type is its own container.
  // The guard ends a parent chain that would loop.
  for (int guard = 0; container && guard < 1000; ++guard) {
    const int16_t t = TypeOf(container);
    if (t == 16 || t == 24 || t == 31 || t == 34 || t == 38 || t == 86) break;
    container = gSDK->GetParentObject(container);
  }
  if (gSDK->HasPlanarRef(object)) gSDK->ClearPlanarRef(object);
  if (!container) return false;
  if (TypeOf(container) != 31) {
    gSDK->ClearPlanarRef(object);
    return true;
  }
  TaggedValueRecord r;
  if (ReadProperty(container, 154, r) && r.type == kTaggedShort && ShortOf(r) == 2) {
    gSDK->SetPlanarRef(object, kLayerPlanarRef);
    return false;
  }
  const int16_t type = TypeOf(object);
  if (type == 15) {
    gSDK->SetPlanarRef(object, gSDK->GetPlanarRef(container));
    return true;
  }
  // These types keep their own matrix, though a planar ref they had is already cleared above.
  if (type == 11 || type == 24 || type == 34 || type == 38 || type == 86 || kx_is_wall_type(object)) return false;
  if (kx_type_has_trait_16(type)) return false;
  TransformMatrix m;
  gSDK->GetObjectMatrix(container, m);
  gSDK->SetObjectMatrix(object, m);
  return true;
}

void kx_feedback_object(KDObjectHandle object) {
  if (!object || !FeedbackOn()) return;
  if (TypeOf(object) != 17) {
    gSDK->HighlightObject(object);
    return;
  }
  WorldPt at{};
  JD_GetLocusPosition(Cb(), object, &at);
  // Eight screen pixels in drawing units.
  const double half = gSDK->PixelsToWorld(8);
  // half is the distance from the centre to a side, so the square is sixteen pixels wide.
  const WorldPt square[4] = {{at.y - half, at.x - half}, {at.y - half, at.x + half}, {at.y + half, at.x + half},
                             {at.y + half, at.x - half}};
  Polyline(square, nullptr, nullptr, 4, true);
}

void kx_feedback_polyline(const WorldPt* points, int32_t count, bool closed) {
  if (!points || count <= 1 || !FeedbackOn()) return;
  Polyline(points, nullptr, nullptr, count, closed);
}

// Null points are skipped and the rest joined in order: p1, null, p3 draws one line from p1 to p3.
// Fewer than two points draw nothing.
void kx_feedback_points(const WorldPt* p1, const WorldPt* p2, const WorldPt* p3, const WorldPt* p4, const WorldPt* p5,
                        const WorldPt* p6) {
  const WorldPt* given[6] = {p1, p2, p3, p4, p5, p6};
  WorldPt points[6];
  int32_t n = 0;
  for (const WorldPt* p : given)
    if (p) points[n++] = *p;
  if (n >= 2) kx_feedback_polyline(points, n, false);
}

void kx_feedback_arc(const WorldPt& centre, double radius, double startDegrees, double sweepDegrees) {
  // The negated comparisons also refuse NaN, which a plain radius <= 0 would let through.
  if (!(radius > 0) || !FeedbackOn() || !(std::fabs(sweepDegrees) > 0.01)) return;
  int pieces = 1;
  // A sweep of 200 degrees becomes two pieces of 100, and a full circle three of 120, which keeps
  // each piece within what ArcPiece can draw.
  if (std::fabs(sweepDegrees) > 170.0) pieces = std::fabs(sweepDegrees) > 330.0 ? 3 : 2;
  const double sweep = sweepDegrees / pieces;
  double start = startDegrees;
  for (int i = 0; i < pieces; ++i) {
    ArcPiece(centre, radius, start, sweep);
    start = std::fmod(start + sweep, 360.0);
    // fmod keeps the sign of its first operand: start 10 with a sweep of -100 gives -90, which
    // becomes 270.
    if (start < 0) start += 360.0;
  }
}
