// The fitting run: the selected walls prepared along the chosen reference
// line, the objects of the chosen containers gathered as fitting polygons,
// then every wall's top fitted to the nearest surfaces above its base and
// its bottom to the nearest surfaces below its top, in one undo event.
#include "FitRun.h"

#include <cmath>
#include <cstring>

#include "HostRoutines.h"
#include "HostWalls.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDParametricObj.h"

namespace FitWalls {

namespace {

constexpr int16_t kStraightWall = 68, kRoundWall = 89;

YDPoint2D Unit(const YDPoint2D& v) {
  const double l = v.Length();
  return l > 0 ? v / l : YDPoint2D(0, 0);
}

// A wall whose path has no length (a straight wall whose ends coincide, a
// round wall of no radius) has no direction to fit along: it is left out.
bool HasPath(const WallDefinition& d) {
  if (!d.wall) return false;
  if (!d.isRound) return d.start.DistanceTo(d.end) > 1e-7;
  return d.radius > 1e-7 && std::isfinite(d.radius) && d.centre.DistanceTo(d.start) > 1e-7;
}

// Called for the breaks of a wall, with its definition as env. The payload is copied with memcpy
// since data carries no type or alignment. SetPointFromOffset places the peak from the definition
// as it stands, so the reference line must be settled before the walk.
bool ReadBreak(KDObjectHandle, int32_t index, double offset, int32_t kind, void* data, CallBackBlock*, void* env) {
  auto* def = static_cast<WallDefinition*>(env);
  if (kind != 3 || !data) return false;
  PeakBreakData peak;
  std::memcpy(&peak, data, sizeof peak);
  WallPeak p(peak.height, true, true, index);
  p.SetPointFromOffset(offset, *def);
  if (peak.top)
    def->AddTopPeak(p);
  else
    def->AddBottomPeak(p);
  return false;
}

}  // namespace

// Moves start and end onto the chosen reference line, measures how far the wall's outline runs
// past them, then collects the existing peaks. The points shift by half the thickness each time it
// runs, so a definition goes through it once; later passes build a fresh one.
void PrepareWallDefinition(WallDefinition& def, int32_t referenceLine) {
  def.SetReferenceLine(referenceLine);
  def.appliedReferenceLine = referenceLine;
  const double t = def.thickness / 2;
  YDPoint2D rs, re;
  if (!def.isRound) {
    const YDPoint2D d = Unit(def.end - def.start), n(d.y, -d.x);
    if (referenceLine == 1) def.start = def.start - n * t, def.end = def.end - n * t;
    if (referenceLine == 2) def.start = def.start + n * t, def.end = def.end + n * t;
    rs = d, re = -d;
  } else {
    const YDPoint2D us = Unit(def.start - def.centre), ue = Unit(def.end - def.centre);
    const double s = def.roundSideFlag ? 1 : -1;
    if (referenceLine == 1) def.start = def.start - us * (s * t), def.end = def.end - ue * (s * t);
    if (referenceLine == 2) def.start = def.start + us * (s * t), def.end = def.end + ue * (s * t);
    const YDPoint2D ts(us.y, -us.x), te(ue.y, -ue.x);
    rs = def.roundSideFlag ? ts : -ts;
    re = def.roundSideFlag ? -te : te;
  }
  KDObjectHandle outline = gSDK->CreateWallPolygon(def.wall);
  if (outline) {
    const int16_t type = gSDK->GetObjectType(outline);
    if (type == 3 || type == 5 || type == 21) {
      double so = 1.7976931348623157e308, eo = so;
      const int16_t count = JD_GetPolyVertexCount(gHostCallBack, outline);
      for (int16_t i = 1; i <= count; ++i) {
        WorldPt v;
        int16_t vertexType = 0;
        double vertexRadius = 0;
        JD_GetPolyVertex(gHostCallBack, outline, i, &v, &vertexType, &vertexRadius);
        const YDPoint2D p(v);
        // Negative where the outline reaches past the end: with the start at (0,0) and the
        // direction (1,0), a mitred corner at (-0.1,0.1) gives -0.1.
        so = std::min(so, rs.DotProduct(p - def.start));
        eo = std::min(eo, re.DotProduct(p - def.end));
      }
      if (count > 0) {
        def.startOverlap = so, def.endOverlap = eo;
        def.startOverlapSet = so != 0, def.endOverlapSet = eo != 0;
      }
    }
    // The outline was created just for this measurement and is deleted whatever its type.
    gSDK->DeleteObject(outline, false);
  }
  JD_ForEachWallBreak(gHostCallBack, def.wall, &ReadBreak, &def);
}

void CollectSelectedWalls(std::vector<WallDefinition>& list, int32_t referenceLine) {
  list.clear();
  CallBackBlock* cb = gHostCallBack;
  for (KDObjectHandle h = JD_FirstSelectedObject(cb); h; h = JD_NextObject(cb, h)) {
    if (!JD_IsObjectSelected(cb, h)) continue;
    const int16_t type = gSDK->GetObjectType(h);
    if (type != kStraightWall && type != kRoundWall) continue;
    WallDefinition def(h);
    if (!HasPath(def)) continue;
    PrepareWallDefinition(def, referenceLine);
    list.push_back(def);
  }
}

// Reads each wall again from its handle, so heights changed by an earlier pass are picked up and
// peaks of the old definition are not carried over.
void RebuildWallDefinitions(const std::vector<WallDefinition>& from, std::vector<WallDefinition>& to,
                            int32_t referenceLine) {
  to.clear();
  for (const WallDefinition& d : from) {
    WallDefinition def(d.wall);
    if (!HasPath(def)) continue;
    PrepareWallDefinition(def, referenceLine);
    to.push_back(def);
  }
}

// Peaks must be found and sorted before their heights are fitted, and the ends come after the
// peaks. The offset comes in only after the fitting, so the steps before it compare plain surface
// heights.
void FitTop(WallDefinition& def, double offset, double segment, const std::vector<CFitPolygon3D>& polygons,
            const std::vector<RidgeLine>& ridges, double x, double tolerance) {
  const bool keepReference = gSDK->GetWallOption(def.wall);
  def.PrepareTopPeaks(segment, x, polygons);
  FindPeaks(true, x, segment, def, polygons, ridges);
  def.SortTopPeaks();
  FitTopPeakHeights(def, x, polygons, tolerance);
  FitEndHeights(def, true, x, polygons, keepReference);
  def.topStartHeight += offset;
  def.topEndHeight += offset;
  ApplyProfile(true, def, offset);
}

// Follows the order of FitTop, but has no separate step for the ends: FitBottomHeights takes
// keepReference itself, and the offset goes to ApplyProfile alone.
void FitBottom(WallDefinition& def, double offset, double segment, const std::vector<CFitPolygon3D>& polygons,
               const std::vector<RidgeLine>& ridges, double x, double tolerance) {
  const bool keepReference = gSDK->GetWallOption(def.wall);
  def.PrepareBottomPeaks(segment, x, polygons);
  FindPeaks(false, x, segment, def, polygons, ridges);
  def.SortBottomPeaks();
  FitBottomHeights(def, x, polygons, tolerance, keepReference);
  ApplyProfile(false, def, offset);
}

void FitWallPasses(std::vector<WallDefinition>& walls, int32_t referenceLine, KDObjectHandle top,
                   KDObjectHandle bottom, KDObjectHandle current, double topOffset, double segment, double tolerance,
                   bool rebuildFromSelection) {
  CallBackBlock* cb = gHostCallBack;
  std::vector<CFitPolygon3D> topList, bottomList;
  // Both lists are gathered before the first wall changes, so the bottom surfaces are chosen
  // against the walls as they were.
  CollectFitPolygons(top, bottom, current, walls, topList, bottomList);
  std::vector<RidgeLine> topRidges, bottomRidges;
  BuildRidgeLines(topRidges, topList);
  BuildRidgeLines(bottomRidges, bottomList);
  if (!topList.empty())
    for (WallDefinition& def : walls) {
      // A level one unit below the wall's lowest initial bottom: bottoms of 0 and -0.5 give -1.5.
      const double x = def.GetLowestInitialBottom() - 1;
      // The wall has to be recorded before the fit for undo to restore its old state, and the
      // reset has to follow the change.
      JD_RecordObjectBeforeChange(cb, def.wall);
      FitTop(def, topOffset, segment, topList, topRidges, x, tolerance);
      JD_ResetObject(cb, def.wall);
    }
  if (!bottomList.empty()) {
    if (!topList.empty()) {
      // The bottom pass starts from the walls as the top pass left them.
      if (rebuildFromSelection) {
        // Only right when walls is the whole selection; a caller with part of it would get the
        // other walls back in the list.
        CollectSelectedWalls(walls, referenceLine);
      } else {
        std::vector<WallDefinition> rebuilt;
        RebuildWallDefinitions(walls, rebuilt, referenceLine);
        walls = rebuilt;
      }
    }
    for (WallDefinition& def : walls) {
      // One unit above the highest initial top; after a top pass the rebuilt definition supplies
      // the new top.
      const double x = def.GetHighestInitialTop() + 1;
      JD_RecordObjectBeforeChange(cb, def.wall);
      FitBottom(def, 0, segment, bottomList, bottomRidges, x, tolerance);
      JD_ResetObject(cb, def.wall);
    }
  }
}

void FitWallsToLayers(std::vector<WallDefinition>& walls, const int32_t* referenceLine, KDObjectHandle top,
                      KDObjectHandle bottom, const double* topOffset, const double* segment, const double* tolerance) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle current = gSDK->GetCurrentContainer();
  // FitSelectedWalls has already begun an event at this point, so the two pairs nest and each
  // begin needs its own end.
  JD_BeginUndoEvent(cb, 21);
  FitWallPasses(walls, *referenceLine, top, bottom, current, *topOffset, *segment, *tolerance, true);
  JD_EndUndoEvent(cb);
}

void FitSelectedWalls(KDObjectHandle top, const double* topOffset, KDObjectHandle bottom, bool useSiteModel,
                      const double* segment, const int32_t* referenceLine, const double* tolerance) {
  gSDK->BeginUndoEvent(21);
  std::vector<WallDefinition> walls;
  CollectSelectedWalls(walls, *referenceLine);
  KDObjectHandle current = gSDK->GetCurrentContainer();
  std::vector<WallDefinition> copy = walls;
  if (useSiteModel)
    FitWallsWithSiteModel(bottom, copy, current, segment, referenceLine, tolerance, topOffset, top);
  else
    FitWallsToLayers(copy, referenceLine, top, bottom, topOffset, segment, tolerance);
  gSDK->EndUndoEvent();
}

// ---------------------------------------------------------------------------
// Object kinds left out.

bool IsExcludedParametric(KDObjectHandle object) {
  if (!YDFC::YDObjects::YDParametricObj::IsParametricObject(object)) return false;
  YDFC::YDObjects::YDParametricObj p(object);
  const TXString name = p.GetParametricName();
  // The comparison ignores case. DTM6 is also the name IsSiteModel looks for: site models are left
  // out here and draped over there, so both places must agree.
  for (const char* excluded : {"HumanFigure", "DTM6", "Stair", "HRX_ArchSection"})
    if (name.EqualNoCase(TXString(excluded))) return true;
  return false;
}

}  // namespace FitWalls
