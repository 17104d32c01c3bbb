// Gathering the fitting polygons: 3D polygons taken as they are; roofs,
// slabs, solids, extrusions and parametric objects turned into 3D polygons
// by the host on a temporary copy; groups and symbols walked. Each polygon
// is tested against the walls, so that only surfaces above a wall's base
// (for the tops), below its top (for the bottoms), or cutting through it
// remain.
#include <cmath>
#include <numeric>
#include <set>

#include "FitRun.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDParametricObj.h"

namespace FitWalls {

namespace {

// An object that holds a true value under kSkipProperty is passed over by
// CollectObjectFitPolygons; Converted puts that mark on its temporary copy.
constexpr int16_t kSymbolDefinition = 16, kSkipProperty = 9752;
// Set for the length of a conversion and read in the walk, where it decides whether objects of
// type 68 count. It is shared by all nested walks.
bool gConverting = false;

// The two accepted flags hold the latest verdict, not a sum: a polygon that overlaps no wall
// leaves them as they were. The other two flags only ever turn true during a walk. One set is
// passed by reference through nested groups, so an inner refusal reaches the outer group.
struct WalkFlags {
  bool topAccepted = false, bottomAccepted = false, horizontalCrossing = false, slopedSeen = false;
};

// forBoth outranks the other two: wherever the one-sided flags are used, they are first masked
// with its negation.
struct Sides {
  bool forTop = false, forBottom = false, forBoth = false;
};

bool AddPolygonVertexCallback(const WorldPt3& v, void* env) {
  // Coordinates within 1e-5 of zero become exactly 0, so -0.000003 turns into 0 while 0.00002 is
  // kept.
  auto clean = [](double c) { return std::fabs(c) < 1e-5 ? 0.0 : c; };
  static_cast<CFitPolygon3D*>(env)->AddVertex(YDPoint3D(clean(v.x), clean(v.y), clean(v.z)));
  return false;
}

// The 3D crossing of two infinite lines within tol; false for parallel
// (flagged) and for skew lines.
bool IntersectLines3D(const Segment3D& a, const Segment3D& b, YDPoint3D& out, bool& parallel, double tol) {
  const YDPoint3D d1 = a.end - a.start, d2 = b.end - b.start, r = a.start - b.start;
  const YDPoint3D n = d1.CrossProduct(d2);
  // The cross product's length is the product of both lengths and the sine of the angle, so the
  // limit grows with the lengths but never falls under tol. A zero-length segment counts as
  // parallel too, which keeps nn from being zero in the divisions below.
  parallel = n.Length() < tol * std::max(1.0, d1.Length() * d2.Length());
  if (parallel) return false;
  const double nn = n.DotProduct(n);
  // Each parameter is where one line comes nearest the other. For a from (0,0,0) to (1,0,0) and b
  // from (2,-1,0) to (2,1,0), t is 2 and s is 0.5, and both give (2,0,0).
  const double t = -r.CrossProduct(d2).DotProduct(n) / nn;
  const double s = -r.CrossProduct(d1).DotProduct(n) / nn;
  const YDPoint3D p = a.start + d1 * t, q = b.start + d2 * s;
  // The nearest points of skew lines lie apart; a gap wider than tol means there is no crossing,
  // and out stays unset.
  if (p.DistanceTo(q) > tol) return false;
  out = p;
  return true;
}
bool IsOnSegment3D(const YDPoint3D& p, const Segment3D& s, double tol) {
  const YDPoint3D d = s.end - s.start;
  const double l2 = d.DotProduct(d);
  // A segment without length is treated as a point, since the projection below would divide by
  // zero.
  if (l2 == 0) return p.DistanceTo(s.start) <= tol;
  // Clamping the projection to the segment makes a point just past an end measure its distance to
  // that end, so it still counts when within tol.
  const double t = std::clamp((p - s.start).DotProduct(d) / l2, 0.0, 1.0);
  return p.DistanceTo(s.start + d * t) <= tol;
}
// A segment collinear with a line that overlaps it (the line taken as the
// segment between its two points, extended far both ways).
bool OverlapsCollinear(const Segment3D& edge, const Segment3D& line, double tol) {
  const YDPoint3D d = line.end - line.start;
  const double l = d.Length();
  if (l == 0) return false;
  const YDPoint3D u = d / l;
  // The cross product with a unit vector has the length of the perpendicular distance to the line.
  // Both ends of the edge must be within tol; how far along the line they lie is not looked at.
  auto off = [&](const YDPoint3D& p) { return (p - line.start).CrossProduct(u).Length(); };
  return off(edge.start) <= tol && off(edge.end) <= tol;
}

// Compares the two outlines in plan, each closed from its last vertex to its first, and gives the
// first crossing in the order of a's edges.
bool FindEdgeIntersection(const CFitPolygon3D& a, const CFitPolygon3D& b, YDPoint2D& out) {
  const auto& pa = a.GetPlan();
  const auto& pb = b.GetPlan();
  for (size_t i = 0; i < pa.size(); ++i)
    for (size_t j = 0; j < pb.size(); ++j)
      if (IntersectSegments(pa[i], pa[(i + 1) % pa.size()], pb[j], pb[(j + 1) % pb.size()], out)) return true;
  return false;
}
bool ContainsAll(const CFitPolygon3D& outer, const CFitPolygon3D& inner) {
  for (const YDPoint2D& p : inner.GetPlan())
    if (!outer.Covers(p, 1e-7)) return false;
  // An empty inner outline is not contained, so TestAgainstFaces can take the front vertex of the
  // inner plan whenever this returns true.
  return !inner.GetPlan().empty();
}

// Returns whether the polygon overlaps any face in plan; result tells whether it clears all the
// faces it overlaps. With no overlap result stays true, so a caller must look at the return value
// before trusting it. The heights are written only when both pointers are given and a face fails
// the test.
bool TestAgainstFaces(WallDefinition& wall, const CFitPolygon3D& polygon, bool topFaces, bool& result, double* h1,
                      double* h2) {
  result = true;  // below (base) or above (top)
  bool overlap = false;
  const unsigned count = topFaces ? wall.GetTopFaceCount() : wall.GetBottomFaceCount();
  // The first face that the polygon does not clear settles the answer and ends the loop.
  for (unsigned i = 0; i < count && result; ++i) {
    const CFitPolygon3D F = topFaces ? wall.GetTopFace(i) : wall.GetBottomFace(i);
    YDPoint2D p;
    int kind = 0;
    // The kinds say where the heights are compared: at an outline crossing, at the polygon's first
    // vertex when it lies inside the face, or at the face's first vertex when the face lies inside
    // the polygon.
    if (FindEdgeIntersection(F, polygon, p))
      kind = 1;
    else if (ContainsAll(F, polygon))
      kind = 2, p = polygon.GetPlan().front();
    else if (ContainsAll(polygon, F))
      kind = 3, p = F.GetPlan().front();
    else
      continue;
    overlap = true;
    const double c = polygon.HeightAt(YDPoint3D(p, 0)), d = F.HeightAt(YDPoint3D(p, 0));
    // The polygon must clear the face by more than 1e-5. Against a base face at 3.0, a polygon at
    // 2.9 is below and the loop goes on; one at 3.0 or 3.2 is not, and result becomes false.
    if (topFaces ? c > d + 1e-5 : c < d - 1e-5) continue;
    result = false;
    if (h1 && h2) {
      // The two heights stand for the part of the polygon near the wall, and WalkGroup averages
      // them. At an outline crossing they are the height there and the polygon's highest point, or
      // its lowest point when that lies inside the face's own height range.
      if (kind == 1) {
        *h1 = c;
        *h2 = polygon.maxZ;
        if (IsDefinitelyGreater(polygon.minZ, F.minZ, 1e-5) && IsDefinitelyLess(polygon.minZ, F.maxZ, 1e-5))
          *h2 = polygon.minZ;
      } else if (kind == 2) {
        *h1 = polygon.minZ, *h2 = polygon.maxZ;
      } else {
        *h1 = c;
        *h2 = F.GetVertexCount() > 3 ? polygon.HeightAt(YDPoint3D(F.GetPlan()[3], 0)) : c;
      }
    }
  }
  return overlap;
}

bool IsHorizontal(const CFitPolygon3D& p, double tol) { return p.maxZ - p.minZ <= tol; }

// The cheap height range comes first, then the exact test against the base faces. The second half
// admits a flat polygon level with the highest base point: with a base running from 0 to 2, a flat
// polygon at 2 is not definitely below 2 but still has to be tested.
bool CrossesBaseBand(WallDefinition& w, const CFitPolygon3D& p) {
  const double hb = w.GetHighestInitialBottom(), lb = w.GetLowestInitialBottom();
  return (IsDefinitelyLess(p.minZ, hb, 1e-5) && IsGreaterOrNearlyEqual(p.maxZ, lb, 1e-5) &&
          CrossesWallFaces(w, p, false)) ||
         (IsHorizontal(p, 1e-7) && IsLessOrNearlyEqual(p.minZ, hb, 1e-5) && p.maxZ >= lb &&
          CrossesWallFaces(w, p, false));
}
// The mirror of the base test: the polygon has to reach above the lowest top point and start no
// higher than the highest one, with the same allowance for flat polygons.
bool CrossesTopBand(WallDefinition& w, const CFitPolygon3D& p) {
  const double lt = w.GetLowestInitialTop(), ht = w.GetHighestInitialTop();
  return (IsDefinitelyGreater(p.maxZ, lt, 1e-5) && IsLessOrNearlyEqual(p.minZ, ht, 1e-5) &&
          CrossesWallFaces(w, p, true)) ||
         (IsHorizontal(p, 1e-7) && IsGreaterOrNearlyEqual(p.maxZ, lt, 1e-5) && p.minZ <= ht &&
          CrossesWallFaces(w, p, true));
}

// Declared ahead because the walk is recursive: groups, symbols and conversion results all come
// back to this function for their members.
void CollectObjectFitPolygons(KDObjectHandle object, double offset, std::vector<WallDefinition>& walls, Sides sides,
                   std::vector<CFitPolygon3D>& topList, std::vector<CFitPolygon3D>& bottomList, WalkFlags& flags,
                   std::vector<double>* heights, std::set<size_t>* wallSet);

// The polygon is taken by value because it is thinned and moved here; the lists receive the
// changed copy.
void TakePolygon(CFitPolygon3D polygon, double offset, std::vector<WallDefinition>& walls, Sides sides,
                 std::vector<CFitPolygon3D>& topList, std::vector<CFitPolygon3D>& bottomList, WalkFlags& flags,
                 std::vector<double>* heights, std::set<size_t>* wallSet) {
  polygon.RemoveNearVertices(1e-5);
  // Polygons without three distinct vertices, or standing vertical in plan, have no usable height
  // over a plan point. They leave the flags alone, so they neither help nor spoil the group they
  // belong to.
  if (!polygon.HasThreeDistinctVertices(1e-5) || polygon.IsVerticalInPlan(1e-5)) return;
  if (std::fabs(offset) > 1e-5) polygon.MoveBy(0, 0, offset);
  const bool forTop = sides.forTop && !sides.forBoth, forBottom = sides.forBottom && !sides.forBoth;
  if (forTop) {
    bool crosses = false, below = false;
    const bool r = ClassifyForTop(walls, polygon, crosses, below);
    // Recorded before the verdict, so even a sloped polygon that is refused or overlaps no wall
    // counts when WalkGroup judges flat crossings.
    if (polygon.maxZ - polygon.minZ >= 1e-5) flags.slopedSeen = true;
    // For one side, a flat polygon cutting through the base is accepted but noted, a sloped one is
    // refused, and one below the base is refused. One that overlaps no wall changes neither the
    // list nor the accepted flag.
    if (crosses) {
      if (IsHorizontal(polygon, 1e-5)) {
        flags.horizontalCrossing = true;
        topList.push_back(polygon);
        flags.topAccepted = true;
      } else {
        flags.topAccepted = false;
      }
    } else if (below) {
      flags.topAccepted = false;
    } else if (r) {
      topList.push_back(polygon);
      flags.topAccepted = true;
    }
  }
  // The same decisions as for the top, with the wall's top faces as the limit and "above" as the
  // reason to refuse.
  if (forBottom) {
    bool crosses = false, above = false;
    const bool r = ClassifyForBottom(walls, polygon, crosses, above);
    if (polygon.maxZ - polygon.minZ >= 1e-5) flags.slopedSeen = true;
    if (crosses) {
      if (IsHorizontal(polygon, 1e-5)) {
        flags.horizontalCrossing = true;
        bottomList.push_back(polygon);
        flags.bottomAccepted = true;
      } else {
        flags.bottomAccepted = false;
      }
    } else if (above) {
      flags.bottomAccepted = false;
    } else if (r) {
      bottomList.push_back(polygon);
      flags.bottomAccepted = true;
    }
  }
  // From here the polygon may serve either side, and its position against the walls decides which.
  // It is tested against the bases first and against the tops second.
  if (!sides.forBoth) return;
  bool baseCross = false, below = false, topOverlap = false;
  double h1 = 0, h2 = 0;
  long remembered = -1;
  for (size_t i = 0; i < walls.size() && !baseCross && !below; ++i) {
    if (CrossesBaseBand(walls[i], polygon)) {
      baseCross = true;
    } else if (TestPolygonAgainstBase(walls[i], polygon, below, &h1, &h2)) {
      topOverlap = true;
      // Keeps the last wall that the polygon overlaps without clearing it; WalkGroup later needs
      // that wall's middle height.
      if (!below) remembered = long(i);
    } else {
      // Without an overlap the test hands back true for below. It has to be reset, or the loop
      // would stop at a wall the polygon never touches.
      below = false;
    }
  }
  // A polygon wholly under a wall's base can only shape the bottom, so the tops are not tested.
  if (topOverlap && below) {
    bottomList.push_back(polygon);
    flags.bottomAccepted = true, flags.topAccepted = false;
    return;
  }
  bool topCross = false, above = false, bottomOverlap = false;
  // Uses the same h1 and h2 as the base loop, so values from a top face replace those from a base
  // face.
  for (size_t i = 0; i < walls.size() && !topCross && !above; ++i) {
    if (CrossesTopBand(walls[i], polygon)) {
      topCross = true;
    } else if (TestPolygonAgainstTop(walls[i], polygon, above, &h1, &h2)) {
      bottomOverlap = true;
      if (!above) remembered = long(i);
    } else {
      above = false;
    }
  }
  if (bottomOverlap && above) {
    topList.push_back(polygon);
    flags.bottomAccepted = false, flags.topAccepted = true;
    return;
  }
  // Cutting through the top alone makes it a top surface. Cutting through both top and base makes
  // it neither, and both flags are cleared.
  if (topCross) {
    flags.bottomAccepted = false;
    if (baseCross) {
      flags.topAccepted = false;
      return;
    }
    topList.push_back(polygon);
    flags.topAccepted = true;
    return;
  }
  if (baseCross) {
    bottomList.push_back(polygon);
    flags.bottomAccepted = true, flags.topAccepted = false;
    return;
  }
  // The polygon overlaps a wall but lies between its base and its top. It goes into both lists,
  // and inside a group its heights are kept so that WalkGroup can choose one side for the whole
  // group.
  if (topOverlap || bottomOverlap) {
    bottomList.push_back(polygon);
    topList.push_back(polygon);
    flags.bottomAccepted = flags.topAccepted = true;
    if (heights && wallSet) {
      heights->push_back(h1);
      heights->push_back(h2);
      if (remembered >= 0) wallSet->insert(size_t(remembered));
    }
  }
}

void WalkGroup(KDObjectHandle first, double offset, std::vector<WallDefinition>& walls, Sides sides,
               std::vector<CFitPolygon3D>& topList, std::vector<CFitPolygon3D>& bottomList, WalkFlags& flags,
               const TransformMatrix* placement) {
  // Members are gathered in local lists first, because the group is taken or refused per side as a
  // whole: if a side's flag ends up false, none of its polygons reach the outer lists.
  std::vector<CFitPolygon3D> localTop, localBottom;
  std::vector<double> heights;
  std::set<size_t> wallSet;
  const bool forTop = sides.forTop && !sides.forBoth, forBottom = sides.forBottom && !sides.forBoth;
  for (KDObjectHandle m = first; m; m = gSDK->GetNextObject(m)) {
    CollectObjectFitPolygons(m, offset, walls, sides, localTop, localBottom, flags, &heights, &wallSet);
    // Stops as soon as no wanted side is left. When both sides are wanted, one refusal is not
    // enough, and the walk goes on while either flag stands.
    if ((!flags.topAccepted && forTop) || (!flags.bottomAccepted && forBottom) ||
        (!flags.topAccepted && !flags.bottomAccepted))
      break;
  }
  // Both flags still standing means the position did not decide. The mean of the members' heights
  // is then set against the mean middle of the walls they overlap: heights 2 and 3 give 2.5, a
  // wall from 0 to 4 gives 2, so the group goes to the top. A tie also goes to the top.
  if (flags.topAccepted && flags.bottomAccepted && !heights.empty() && !wallSet.empty()) {
    const double mean = std::accumulate(heights.begin(), heights.end(), 0.0) / double(heights.size());
    double wallMean = 0;
    for (size_t i : wallSet) wallMean += (walls[i].GetLowestInitialBottom() + walls[i].GetHighestInitialTop()) / 2;
    wallMean /= double(wallSet.size());
    flags.topAccepted = mean >= wallMean;
    flags.bottomAccepted = !flags.topAccepted;
  }
  auto append = [&](std::vector<CFitPolygon3D>& from, std::vector<CFitPolygon3D>& to) {
    for (CFitPolygon3D& p : from) {
      // The symbol's matrix is applied as polygons leave the group, so nested symbols are
      // transformed by the innermost matrix first and the outer ones after it.
      if (placement) p.TransformBy(*placement);
      to.push_back(p);
    }
  };
  // When a flat polygon cut through a wall, the group counts only if a sloped polygon was seen
  // too; a purely flat group of that kind gives nothing.
  if (flags.topAccepted && (!flags.horizontalCrossing || flags.slopedSeen)) append(localTop, topList);
  if (flags.bottomAccepted && (!flags.horizontalCrossing || flags.slopedSeen)) append(localBottom, bottomList);
}

void Converted(KDObjectHandle object, double offset, std::vector<WallDefinition>& walls, Sides sides,
               std::vector<CFitPolygon3D>& topList, std::vector<CFitPolygon3D>& bottomList, WalkFlags& flags) {
  CallBackBlock* cb = gHostCallBack;
  gConverting = true;
  const int32_t cls = JD_GetObjectClass(cb, object);
  const bool valid = JD_IsValidClassIndex(cb, cls);
  // The class's visibility as a 16-bit value (0 shown), read and set through
  // routines 963 and 964. This module's summary of the host routines names
  // them JD_GetClassVisibility and JD_SetClassVisibility; the host routine
  // catalogue, which defines the routines, gives those two names to
  // routines 266 and 267 (a Boolean visibility) and leaves 963 and 964
  // unnamed (a 16-bit class value). One name cannot call two routines: the
  // catalogue's names hold, and the routines this conversion needs are
  // called by their numbers.
  const int16_t visibility = valid ? JD_Routine963(cb, cls) : 0;
  // A class that is not shown is switched to shown for both the conversion and the walk of its
  // result, and put back at the end. An invalid class index is never written.
  if (valid && visibility != 0) JD_Routine964(cb, cls, 0);
  if (KDObjectHandle copy = gSDK->DuplicateObject(object)) {
    gSDK->InsertObjectAt(copy, object);
    TaggedValueRecord skip;
    skip.type = kTaggedBool;
    skip.value[0] = 1;
    // The mark goes on the copy, not on the original, so a walk that comes across the copy returns
    // at once.
    gSDK->SetObjectProperty(copy, kSkipProperty, &skip);
    if (KDObjectHandle result = gSDK->ConvertTo3DPolygons(copy, false)) {
      // Null heights mean that polygons from a conversion take no part in the enclosing group's
      // choice between top and bottom.
      CollectObjectFitPolygons(result, offset, walls, sides, topList, bottomList, flags, nullptr, nullptr);
      gSDK->DeleteObject(result, false);
    } else {
      gSDK->DeleteObject(copy, false);
    }
  }
  // Restores the exact earlier value. A return added anywhere above this line would leave the
  // user's class changed and gConverting set.
  if (valid && visibility != 0) JD_Routine964(cb, cls, visibility);
  // Cleared, not put back: a conversion's end ends the converting state.
  gConverting = false;
}

// A curve is converted twice, the second time at the detail of 50, each
// step recorded for undo; the last result is walked and deleted with undo.
void ConvertedTwice(KDObjectHandle object, double offset, std::vector<WallDefinition>& walls, Sides sides,
                    std::vector<CFitPolygon3D>& topList, std::vector<CFitPolygon3D>& bottomList, WalkFlags& flags) {
  KDObjectHandle copy = gSDK->DuplicateObject(object);
  if (!copy) return;
  gSDK->InsertObjectAt(copy, object);
  gSDK->RecordNewObjectForUndo(copy);
  KDObjectHandle first = gSDK->ConvertTo3DPolygons(copy, false);
  if (!first) {
    gSDK->DeleteObject(copy, false);
    return;
  }
  gSDK->RecordNewObjectForUndo(first);
  gSDK->PrepareConvertedObject(first);
  // Set between the two conversions, so the first one runs at whatever detail was in force before.
  gSDK->SetConversionDetail(50.0);
  KDObjectHandle second = gSDK->ConvertTo3DPolygons(first, false);
  if (!second) {
    gSDK->DeleteObject(first, false);
    return;
  }
  gSDK->RecordNewObjectForUndo(second);
  CollectObjectFitPolygons(second, offset, walls, sides, topList, bottomList, flags, nullptr, nullptr);
  // The undo record needs the object while it still exists, so it is made before the deletion.
  gSDK->RecordObjectBeforeDelete(second);
  gSDK->DeleteObject(second, true);
}

void CollectObjectFitPolygons(KDObjectHandle object, double offset, std::vector<WallDefinition>& walls, Sides sides,
                   std::vector<CFitPolygon3D>& topList, std::vector<CFitPolygon3D>& bottomList, WalkFlags& flags,
                   std::vector<double>* heights, std::set<size_t>* wallSet) {
  CallBackBlock* cb = gHostCallBack;
  TaggedValueRecord skip;
  skip.type = kTaggedBool;
  // Marked and invisible objects return without touching the flags, so a group does not fail
  // because of them.
  if ((gSDK->GetObjectProperty(object, kSkipProperty, &skip) && skip.type == kTaggedBool && skip.value[0]) ||
      !JD_IsObjectVisible(cb, object))
    return;
  const int16_t type = gSDK->GetObjectType(object);
  switch (type) {
    // The one type whose vertices are read directly; the other handled types lead here by
    // recursion.
    case 25: {
      CFitPolygon3D polygon;
      JD_ForEach3DVertex(cb, object, &AddPolygonVertexCallback, &polygon);
      TakePolygon(polygon, offset, walls, sides, topList, bottomList, flags, heights, wallSet);
      return;
    }
    case 11:
      // The heights and walls of the outer group are not passed on: an inner group settles its own
      // side from its own members.
      WalkGroup(gSDK->GetFirstMemberObject(object), offset, walls, sides, topList, bottomList, flags, nullptr);
      return;
    case 15: {
      TransformMatrix m;
      JD_GetEntityMatrix(cb, object, &m);
      KDObjectHandle definition = gSDK->GetObjectDefinition(object);
      if (definition)
        WalkGroup(gSDK->GetFirstMemberObject(definition), offset, walls, sides, topList, bottomList, flags, &m);
      return;
    }
    case 24: case 34: case 38: case 40: case 71: case 83: case 84: case 95: case 113:
      Converted(object, offset, walls, sides, topList, bottomList, flags);
      return;
    case 86:
      if (!IsExcludedParametric(object)) Converted(object, offset, walls, sides, topList, bottomList, flags);
      return;
    case 68:
      // Such an object counts only within a running conversion and when not selected. Because the
      // end of a nested conversion clears gConverting, its later siblings of this type are passed
      // over as well.
      if (gConverting && !JD_IsObjectSelected(cb, object))
        Converted(object, offset, walls, sides, topList, bottomList, flags);
      return;
    case 111:
      ConvertedTwice(object, offset, walls, sides, topList, bottomList, flags);
      return;
    default:
      return;
  }
}

void WalkContainer(KDObjectHandle container, double offset, std::vector<WallDefinition>& walls, Sides sides,
                   std::vector<CFitPolygon3D>& topList, std::vector<CFitPolygon3D>& bottomList, WalkFlags start) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    // Each object directly in the container starts with fresh flags, so a refusal does not carry
    // over to the next one.
    WalkFlags flags = start;
    CollectObjectFitPolygons(m, offset, walls, sides, topList, bottomList, flags, nullptr, nullptr);
  }
}

}  // namespace

// The value in below means something only when this returns true; with no overlap it comes back
// true.
bool TestPolygonAgainstBase(WallDefinition& wall, const CFitPolygon3D& polygon, bool& below, double* h1, double* h2) {
  return TestAgainstFaces(wall, polygon, false, below, h1, h2);
}
bool TestPolygonAgainstTop(WallDefinition& wall, const CFitPolygon3D& polygon, bool& above, double* h1, double* h2) {
  return TestAgainstFaces(wall, polygon, true, above, h1, h2);
}

bool CrossesWallFaces(WallDefinition& wall, const CFitPolygon3D& polygon, bool topFaces) {
  const unsigned count = topFaces ? wall.GetTopFaceCount() : wall.GetBottomFaceCount();
  for (unsigned i = 0; i < count; ++i) {
    const CFitPolygon3D face = topFaces ? wall.GetTopFace(i) : wall.GetBottomFace(i);
    Segment3D line;
    // Planes without a meeting line, such as parallel ones, cannot cut through each other here,
    // and the next face is tried.
    if (!polygon.PlanesMeetingLine(face, line, 1e-5)) continue;
    bool polygonHit = false, faceHit = false, along = false;
    auto walk = [&](const CFitPolygon3D& p, bool& hit) {
      for (size_t k = 0; k < p.GetVertexCount(); ++k) {
        const Segment3D edge = p.GetEdge(k);
        YDPoint3D x;
        bool parallel = false;
        if (IntersectLines3D(edge, line, x, parallel, 1e-5)) {
          if (IsOnSegment3D(x, edge, 1e-5)) hit = true;
        } else if (parallel && OverlapsCollinear(edge, line, 1e-5)) {
          // An edge lying along the meeting line means that the two surfaces share a border or
          // rest on each other there, which does not count as cutting through.
          along = true;
        }
      }
    };
    walk(polygon, polygonHit);
    walk(face, faceHit);
    // Both outlines must reach the line where the planes meet; a polygon whose plane cuts the
    // face's plane only beyond its own edges is not a crossing.
    if (polygonHit && faceHit && !along) return true;
  }
  return false;
}

// Walks the walls until one is crossed or has the polygon under its base. The return value says
// whether a base face was overlapped before that, so crosses can be true while the result is
// false; TakePolygon therefore looks at crosses first.
bool ClassifyForTop(std::vector<WallDefinition>& walls, const CFitPolygon3D& polygon, bool& crosses, bool& below) {
  crosses = below = false;
  bool result = false;
  for (size_t i = 0; i < walls.size() && !crosses && !below; ++i) {
    if (CrossesBaseBand(walls[i], polygon)) {
      crosses = true;
    } else {
      bool b = false;
      // b is taken over only on an overlap, since it is true without one.
      if (TestPolygonAgainstBase(walls[i], polygon, b, nullptr, nullptr)) below = b, result = true;
    }
  }
  if (!result) below = false;
  return result;
}

bool ClassifyForBottom(std::vector<WallDefinition>& walls, const CFitPolygon3D& polygon, bool& crosses, bool& above) {
  crosses = above = false;
  bool result = false;
  for (size_t i = 0; i < walls.size() && !crosses && !above; ++i) {
    if (CrossesTopBand(walls[i], polygon)) {
      crosses = true;
    } else {
      bool a = false;
      if (TestPolygonAgainstTop(walls[i], polygon, a, nullptr, nullptr)) above = a, result = true;
    }
  }
  if (!result) above = false;
  return result;
}

// Appends to bottomList without clearing it; a null offset counts as 0 and a null container adds
// nothing.
void CollectBottomFitPolygons(KDObjectHandle container, const double* offset, std::vector<WallDefinition>& walls,
                              std::vector<CFitPolygon3D>& bottomList) {
  if (!container) return;
  std::vector<CFitPolygon3D> scratch;
  WalkFlags start;
  // Starts as accepted because WalkGroup stops on a false flag: a first member that overlaps no
  // wall leaves the flag alone and would otherwise end its group.
  start.bottomAccepted = true;
  WalkContainer(container, offset ? *offset : 0, walls, Sides{false, true, false}, scratch, bottomList, start);
}

void CollectFitPolygons(KDObjectHandle top, KDObjectHandle bottom, KDObjectHandle current,
                        std::vector<WallDefinition>& walls, std::vector<CFitPolygon3D>& topList,
                        std::vector<CFitPolygon3D>& bottomList) {
  topList.clear();
  bottomList.clear();
  // A symbol definition being edited stands in for both containers, which also leads to the
  // two-sided walk below.
  if (current && gSDK->GetObjectType(current) == kSymbolDefinition) top = bottom = current;
  bool anyRound = false;
  for (const WallDefinition& w : walls) anyRound = anyRound || w.isRound;
  int16_t previous = 0;
  bool changed = false;
  // Host variable 56 is changed only while a round wall is being fitted, and put back only if the
  // old value could be read and the new one was set.
  if (anyRound && gSDK->GetHostVariable(56, &previous)) {
    const int16_t segments = 16;
    changed = gSDK->SetHostVariable(56, &segments);
  }
  const double offset = 0;
  // Two different containers each serve one side. One shared container is walked once for both, so
  // that each object finds its own side.
  if (top != bottom) {
    if (top) {
      std::vector<CFitPolygon3D> scratch;
      WalkFlags start;
      start.topAccepted = true;
      WalkContainer(top, offset, walls, Sides{true, false, false}, topList, scratch, start);
    }
    CollectBottomFitPolygons(bottom, &offset, walls, bottomList);
  } else if (top) {
    WalkFlags start;
    start.topAccepted = start.bottomAccepted = true;
    WalkContainer(top, offset, walls, Sides{false, false, true}, topList, bottomList, start);
  }
  // Has to be reached on every path after the change, so the walks above must not be left by an
  // early return.
  if (changed) gSDK->SetHostVariable(56, &previous);
}

}  // namespace FitWalls
