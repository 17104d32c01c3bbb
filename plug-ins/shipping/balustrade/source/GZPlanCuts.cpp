#include "GZPlanCuts.h"

#include <cmath>

#include "GZShapes.h"
#include "GZSweep.h"
#include "HostRoutines.h"
#include "IPolygonOperations.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxnumeric.h"

namespace {

using gz_shapes::Along;
using gz_shapes::Dist;
using gz_shapes::Pt;
using gz_shapes::Rotate;

template <class T>
T* Query(const YDIID& id) {
  void* out = nullptr;
  return JD_YDQueryInterface(id, &out) == 0 ? static_cast<T*>(out) : nullptr;
}

IPolygonDefinition* PolygonOf(const std::vector<WorldPt>& pts) {
  IPolygonDefinition* p = Query<IPolygonDefinition>(IID_IPolygonDefinition);
  if (!p) return nullptr;
  p->Clear();
  for (const WorldPt& q : pts) p->AddVertex(q, 0);
  p->SetClosed(true);
  return p;
}

// The outline minus the cutter as new objects beside it; false (nothing
// made) when the host's subtraction is missing or fails. The outline goes in
// as the host draws it (its arcs as their points). Each piece is a copy of
// the outline given the piece's vertices rather than a new object of the
// host's polygon conversion: a copy keeps the outline's kind, closed state
// and attributes, which a new object would lose (the highlighted entry of
// the position dialogs' preview its colour).
bool Subtract(KDObjectHandle outline, const std::vector<WorldPt>& cutter, std::vector<KDObjectHandle>& pieces) {
  gz_path drawn;
  if (!gz_path::of_poly(outline).converted(drawn) || drawn.pts.size() < 3) return false;
  auto* subtraction = Query<IPolygonSubtraction>(IID_IPolygonSubtraction);
  auto* collection = Query<IPolygonCollection>(IID_IPolygonCollection);
  IPolygonDefinition* subject = PolygonOf(drawn.pts);
  IPolygonDefinition* clip = PolygonOf(cutter);
  bool ok = subtraction && collection && subject && clip && subtraction->Subtract(subject, clip, collection) == 0;
  if (ok) {
    for (uint32_t i = 0; i < collection->GetCount(); ++i) {
      IPolygonDefinition* piece = collection->GetPolygon(i);
      if (!piece) continue;
      uint32_t n = 0;
      piece->GetVertexCount(&n);
      KDObjectHandle made = n >= 3 ? JD_DuplicateObject(gHostCallBack, outline) : nullptr;
      const int16_t before = made ? JD_GetPolyVertexCount(gHostCallBack, made) : 0;
      for (uint32_t k = 0; made && k < n; ++k) {
        WorldPt q{};
        piece->GetVertex(k, &q);
        if (int32_t(k) < before)
          JD_SetPolyVertex(gHostCallBack, made, int16_t(k + 1), q, 0, 0, true);
        else
          JD_AddPolyVertex(gHostCallBack, made, q, 0, 0, true);
      }
      for (int16_t k = before; made && k > int16_t(n); --k) JD_DeletePolyVertex(gHostCallBack, made, k);
      piece->Release();
      if (!made) continue;
      pieces.push_back(made);
    }
  }
  for (IYDUnknown* u : {static_cast<IYDUnknown*>(subtraction), static_cast<IYDUnknown*>(collection),
                        static_cast<IYDUnknown*>(subject), static_cast<IYDUnknown*>(clip)})
    if (u) u->Release();
  return ok;
}

}  // namespace

std::vector<WorldPt> gz_poly_vertices(KDObjectHandle h) { return gz_path::of_poly(h).pts; }

// The railing dialog's callers call this cutter size
// end_extension_length; the handrail body calls it by this name.
double gz_cut_shape_size(const gelaender_zaun& s, double angle) {
  return (angle > 75 ? 4 : 2) * gz_mm(gz_handrail_width(s));
}

std::vector<WorldPt> gz_end_cutter(const WorldPt& p, const WorldPt& into, double rotation, double J) {
  const WorldPt back = Along(p, into, -2 * J);
  const WorldPt a1 = Rotate(Along(p, into, -2 * J), p, rotation), b1 = Rotate(Along(p, into, 1 + 2 * J), p, rotation);
  const WorldPt a2 = Rotate(Along(back, into, -2 * J), back, rotation),
                b2 = Rotate(Along(back, into, 1 + 2 * J), back, rotation);
  return {a1, b1, b2, a2};
}

void gz_band_cut_decision(const gelaender_zaun& s, bool handrail, bool closed, gz_end_cuts& cuts) {
  cuts.start = cuts.end = false;
  if (closed) return;
  const bool stops = handrail ? s.m_pop_pfosten_groubbox == 2 && s.has(GZ_HANDRAIL_ENDS_AT_POSTS) &&
                                    !s.has(GZ_INFILL_ENDS_AT_POSTS)
                              : s.has(GZ_INFILL_ENDS_AT_POSTS) && !s.has(GZ_HANDRAIL_ENDS_AT_POSTS);
  cuts.start = !(std::fabs(s.m_et_winkel_anfang_anfang_ende) < 1e-8) && !(stops && !s.has(GZ_POST_AT_START));
  cuts.end = !(std::fabs(s.m_et_winkel_ende_anfang_ende) < 1e-8) && !(stops && !s.has(GZ_POST_AT_END));
}

void gz_lengthen_for_cuts(const gelaender_zaun& s, gz_path& band, gz_end_cuts& cuts) {
  if (band.pts.size() < 2) {
    cuts.start = cuts.end = false;
    return;
  }
  band.kinds.resize(band.pts.size(), 0);
  band.radii.resize(band.pts.size(), 0);
  cuts.start_pt = band.pts.front();
  cuts.end_pt = band.pts.back();
  const double t = 2 * gz_mm(gz_handrail_width(s));
  if (cuts.start) {
    band.pts.insert(band.pts.begin(), Along(band.pts[0], band.pts[1], -t));
    band.kinds.insert(band.kinds.begin(), 0);
    band.radii.insert(band.radii.begin(), 0);
  }
  if (cuts.end) {
    band.pts.push_back(Along(band.pts.back(), band.pts[band.pts.size() - 2], -t));
    band.kinds.push_back(0);
    band.radii.push_back(0);
  }
}

// The railing dialog's callers call the angled end cut
// cut_at_free_railing_end; the handrail body, the posts and the infill call
// it by this name, for solids as the plan outlines do for outlines.
KDObjectHandle gz_cut_ends(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle outline,
                           const WorldPt& start, const WorldPt& end, bool solid, bool noStartCut,
                           bool noEndCut) {
  if (!outline || !gSDK) return outline;
  const bool atStart = !noStartCut && kx_point_is_defined(start), atEnd = !noEndCut && kx_point_is_defined(end);
  if (!atStart && !atEnd) return outline;
  const int16_t type = gSDK->GetObjectType(outline);
  if (!solid && type != 5 && type != 6 && type != 21) return outline;
  // The directions of the path's ends, from the host's polygon of a copy.
  const std::vector<WorldPt> path = gz_path::of_object(object).walked_points();
  if (path.size() < 2) return outline;
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle container = JD_GetParentObject(cb, outline);
  if (!container) container = JD_GetActiveLayer(cb);
  KDObjectHandle temp = JD_CreateGroup(cb);
  if (temp) JD_AddObjectToContainer(cb, outline, temp);
  const WorldPt startInto = Pt(start.x + path[1].x - path[0].x, start.y + path[1].y - path[0].y);
  const struct {
    bool wanted;
    WorldPt p, into;
    double rotation, J;
  } ends[] = {{atStart, start, startInto, 90 - s.m_et_winkel_anfang_anfang_ende,
               gz_cut_shape_size(s, s.m_et_winkel_anfang_anfang_ende)},
              {atEnd, end, path[path.size() - 2], s.m_et_winkel_ende_anfang_ende - 90,
               gz_cut_shape_size(s, s.m_et_winkel_ende_anfang_ende)}};
  std::vector<KDObjectHandle> current = {outline};
  for (const auto& e : ends) {
    if (!e.wanted || Dist(e.p, e.into) <= 0) continue;
    if (solid) {
      WorldCube cube{};
      JD_GetObjectCube(cb, current.back(), &cube);
      // The cutter stands over the body's own heights, from below its
      // lowest point to above its highest, and is not lifted. The handrail
      // body's making cuts the swept body while it still lies about its
      // axis, at the path's heights, and lifts it to the rail height only
      // afterwards; a cutter lifted by the end's height less the rail
      // height and three profile heights tall from there stands about one
      // rail height below that body, cuts nothing and leaves the end
      // square, the angle the settings ask for lost. Where the body stands
      // when it is cut is the body's making's to say, so the cutter goes
      // where the body is.
      current.back() = gz_cut_solid_end(s, current.back(), e.p, e.into, e.rotation, e.J, cube.minZ - 1, cube.maxZ + 1);
      continue;
    }
    const std::vector<WorldPt> cutter = gz_end_cutter(e.p, e.into, e.rotation, e.J);
    std::vector<KDObjectHandle> next;
    for (KDObjectHandle h : current) {
      std::vector<KDObjectHandle> pieces;
      if (!Subtract(h, cutter, pieces)) {
        next.push_back(h);
        continue;
      }
      for (KDObjectHandle piece : pieces) {
        if (temp) JD_AddObjectToContainer(cb, piece, temp);
        next.push_back(piece);
      }
      JD_DeleteObject(cb, h, false);
    }
    current = next;
  }
  // Back where the outline was; the temporary group goes.
  for (KDObjectHandle h : current)
    if (h && container) JD_AddObjectToContainer(cb, h, container);
  if (temp) JD_DeleteObject(cb, temp, false);
  return current.empty() ? nullptr : current.back();
}
