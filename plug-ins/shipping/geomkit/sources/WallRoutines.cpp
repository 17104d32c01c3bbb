// Routines over walls and path objects: whether a wall's peak is a top peak,
// a wall's four heights, and the lines of a path object's profile group cut
// where they cross the holes drawn on its path.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "GeomkitRoutines.h"
#include "HostRoutines.h"
#include "HostUnits.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "SystemRoutines.h"
#include "mathutils/mathutils.h"
#include "ydfc/math/HostMatrix.h"

namespace Geomkit {

using YDFC::ExtensionSupport::PluginLibraryValueRecord;

namespace {

PluginLibraryValueRecord* Records(YDPluginLibraryArgTable& t) {
  return static_cast<PluginLibraryValueRecord*>(t.GetData());
}

// The search state of the break walk: breaks of kind 1 and 2 before the
// wanted peak shift the wanted position by one each.
struct WallPeak {
  virtual ~WallPeak() = default;
  bool found = false;
  int64_t target = 0;
};

bool PeakVisitor(KDObjectHandle, int32_t index, double, int32_t kind, void* data, CallBackBlock*, void* env) {
  WallPeak& peak = *static_cast<WallPeak*>(env);
  if (kind == 1 || kind == 2) {
    ++peak.target;
    return false;
  }
  if (kind == 3 && index == peak.target) {
    peak.found = data && static_cast<const uint8_t*>(data)[8] != 0;
    return true;
  }
  return false;
}

struct Segment {
  WorldPt a, b;
};
// One drawing object's segments, as collected for cutting.
struct SegmentEntry {
  int16_t type = 0;
  KDObjectHandle object = nullptr;
  std::vector<Segment> segments;
  bool modified = false;
};

void Collect(KDObjectHandle h, std::vector<SegmentEntry>& out) {
  const int16_t type = gSDK->GetObjectType(h);
  switch (type) {
    case 2: {
      WorldPt a{1e100, 1e100}, b{1e100, 1e100};
      JD_GetEndPoints(gHostCallBack, h, &a, &b);
      out.push_back({type, h, {{a, b}}, false});
      break;
    }
    case 5:
    case 21: {
      const int n = JD_GetPolyVertexCount(gHostCallBack, h);
      if (n < 2) break;
      std::vector<WorldPt> V;
      for (int i = 1; i <= n; ++i) {
        WorldPt p{1e100, 1e100};
        int16_t kind = 0;
        double r = 0;
        JD_GetPolyVertex(gHostCallBack, h, int16_t(i), &p, &kind, &r);
        V.push_back(p);
      }
      // Open and closed alike get the segment back to the first vertex.
      SegmentEntry e{type, h, {}, false};
      for (size_t i = 0; i < V.size(); ++i) e.segments.push_back({V[i], V[(i + 1) % V.size()]});
      out.push_back(e);
      break;
    }
    case 11:
      for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, h); m; m = JD_NextObject(gHostCallBack, m))
        Collect(m, out);
      break;
    case 86: {
      const size_t first = out.size();
      for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, h); m; m = JD_NextObject(gHostCallBack, m))
        Collect(m, out);
      TransformMatrix matrix;
      JD_GetEntityMatrix(gHostCallBack, h, &matrix);
      auto map = [&matrix](WorldPt& p) {
        WorldPt3 q{0, 0, 0};
        YDFC::Math::HostMatrixTransformPoint(WorldPt3{p.x, p.y, 0}, matrix, q);
        p.x = q.x, p.y = q.y;
      };
      for (size_t i = first; i < out.size(); ++i)
        for (Segment& s : out[i].segments) map(s.a), map(s.b);
      break;
    }
    default:
      break;
  }
}

bool SameCoordinate(double a, double b) {
  const double d = std::fabs(a - b);
  if (d <= 1e-13) return true;
  const double m = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a) > 1e-13 && std::fabs(b) > 1e-13 && d <= 1e-13 * m;
}

void Cut(SegmentEntry& e, const std::vector<MathUtils::CPolygon3D*>& holes) {
  std::vector<Segment> kept;
  for (const Segment& s : e.segments) {
    std::vector<WorldPt> run{s.a, s.b};
    MathUtils::InsertPolygonCrossings(run, holes);
    for (size_t k = 1; k < run.size(); ++k) {
      const WorldPt mid = MathUtils::Pt((run[k - 1].x + run[k].x) / 2, (run[k - 1].y + run[k].y) / 2);
      bool inside = false;
      for (const MathUtils::CPolygon3D* hole : holes)
        if (hole->IsPointInside(mid, 1e-4)) inside = true;
      if (!inside) kept.push_back({run[k - 1], run[k]});
    }
  }
  bool same = kept.size() == e.segments.size();
  for (size_t i = 0; same && i < kept.size(); ++i)
    same = SameCoordinate(kept[i].a.x, e.segments[i].a.x) && SameCoordinate(kept[i].a.y, e.segments[i].a.y) &&
           SameCoordinate(kept[i].b.x, e.segments[i].b.x) && SameCoordinate(kept[i].b.y, e.segments[i].b.y);
  if (same) return;
  e.segments = kept;
  e.modified = true;
}

KDObjectHandle AsPolyline(KDObjectHandle h) {
  return gSDK->GetObjectType(h) == 21 ? h : JD_ConvertToPolyline(gHostCallBack, h, false);
}

}  // namespace

void IsWallPeakTop(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  t.GetResult().SetBool(false);
  KDObjectHandle wall = t.GetArgument(0).GetHandle();
  if (!wall || !gSDK) return;
  const int16_t type = gSDK->GetObjectType(wall);
  if (type != 68 && type != 89) return;
  WallPeak peak;
  peak.target = int64_t(t.GetArgument(1).GetShort());
  JD_ForEachWallBreak(gHostCallBack, wall, &PeakVisitor, &peak);
  t.GetResult().SetBool(peak.found);
}

// The host's heights in millimetres go straight into the four var records,
// then into document units by the units record's units per inch.
// Whatever the handle: the host writes nothing for what is not a wall, and
// the caller's values are converted all the same.
void GetWallHeight(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle wall = t.GetArgument(0).GetHandle();
  PluginLibraryValueRecord* r = Records(t);
  JD_GetWallHeights(gHostCallBack, wall, &r[1].value.real, &r[2].value.real, &r[3].value.real, &r[4].value.real);
  HostUnitsRecord units;
  JD_GetUnits(gHostCallBack, &units);
  for (int i = 1; i <= 4; ++i) r[i].value.real = r[i].value.real * units.unitsPerInch / 25.4;
}

void CutProfileHoles(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  KDObjectHandle object = t.GetArgument(0).GetHandle();
  if (!object || !gSDK || gSDK->GetObjectType(object) != 86) return;
  // The holes: the polylines attached to the path.
  std::vector<std::unique_ptr<MathUtils::CPolygon3D>> owned;
  std::vector<KDObjectHandle> holeObjects;
  if (KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, object)) {
    for (KDObjectHandle aux = JD_FindAuxObject(gHostCallBack, path, 21); aux;
         aux = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, aux), 21)) {
      auto hole = std::make_unique<MathUtils::CPolygon3D>();
      if (!hole->SetFromObject(aux, 16)) continue;
      owned.push_back(std::move(hole));
      holeObjects.push_back(aux);
    }
  }
  std::vector<MathUtils::CPolygon3D*> holes;
  for (auto& h : owned) holes.push_back(h.get());
  // The profile is the first polygon or polyline member; what follows it is
  // cut.
  KDObjectHandle profile = nullptr;
  std::vector<SegmentEntry> entries;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, object); m; m = JD_NextObject(gHostCallBack, m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (!profile) {
      if (type == 5 || type == 21) profile = m;
      continue;
    }
    if (type != 0) Collect(m, entries);
  }
  for (SegmentEntry& e : entries) {
    Cut(e, holes);
    if (!e.modified) continue;
    JD_DeleteObject(gHostCallBack, e.object, false);
    for (const Segment& s : e.segments) {
      KDObjectHandle line = JD_CreateLine(gHostCallBack, s.a, s.b);
      if (!line) continue;
      JD_SetArrowHeads(gHostCallBack, line, 0, 0, 0, false, false);
      JD_AddObjectToContainer(gHostCallBack, line, object);
    }
  }
  if (holes.empty() || !profile) return;
  profile = AsPolyline(profile);
  for (KDObjectHandle hole : holeObjects) {
    KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, hole);
    if (!copy) continue;
    copy = AsPolyline(copy);
    if (copy && profile) JD_AttachAuxObject(gHostCallBack, copy, profile);
  }
}

}  // namespace Geomkit
