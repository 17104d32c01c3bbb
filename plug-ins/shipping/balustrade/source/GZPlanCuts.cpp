#include "GZPlanCuts.h"

#include <cmath>

#include "GZShapes.h"
#include "HostRoutines.h"
#include "IPolygonOperations.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace {

using gz_shapes::Dist;
using gz_shapes::Pt;
using gz_shapes::Rotate;

WorldPt Along(const WorldPt& from, const WorldPt& to, double d) {
  const double l = Dist(from, to);
  return l > 0 ? Pt(from.x + (to.x - from.x) / l * d, from.y + (to.y - from.y) / l * d) : from;
}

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
// made) when the host's subtraction is missing or fails.
bool Subtract(KDObjectHandle outline, const std::vector<WorldPt>& cutter, std::vector<KDObjectHandle>& pieces) {
  const std::vector<WorldPt> pts = gz_poly_vertices(outline);
  if (pts.size() < 3) return false;
  auto* subtraction = Query<IPolygonSubtraction>(IID_IPolygonSubtraction);
  auto* collection = Query<IPolygonCollection>(IID_IPolygonCollection);
  IPolygonDefinition* subject = PolygonOf(pts);
  IPolygonDefinition* clip = PolygonOf(cutter);
  bool ok = subtraction && collection && subject && clip && subtraction->Subtract(subject, clip, collection) == 0;
  if (ok) {
    for (uint32_t i = 0; i < collection->GetCount(); ++i) {
      IPolygonDefinition* piece = collection->GetPolygon(i);
      if (!piece) continue;
      uint32_t n = 0;
      piece->GetVertexCount(&n);
      // A copy of the outline keeps its kind, closed state and attributes;
      // its vertices become the piece's.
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

std::vector<WorldPt> gz_poly_vertices(KDObjectHandle h) {
  std::vector<WorldPt> pts;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, h);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p{};
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, h, i, &p, &kind, &radius);
    pts.push_back(p);
  }
  return pts;
}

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

void gz_lengthen_for_cuts(const gelaender_zaun& s, std::vector<WorldPt>& pts, gz_end_cuts& cuts) {
  if (pts.size() < 2) {
    cuts.start = cuts.end = false;
    return;
  }
  cuts.start_pt = pts.front();
  cuts.start_into = pts[1];
  cuts.end_pt = pts.back();
  cuts.end_into = pts[pts.size() - 2];
  const double t = 2 * gz_mm(gz_handrail_width(s));
  if (cuts.start) pts.insert(pts.begin(), Along(cuts.start_pt, cuts.start_into, -t));
  if (cuts.end) pts.push_back(Along(cuts.end_pt, cuts.end_into, -t));
}

KDObjectHandle gz_cut_ends(const gelaender_zaun& s, KDObjectHandle outline, const gz_end_cuts& cuts) {
  if (!outline || (!cuts.start && !cuts.end)) return outline;
  const int16_t type = gSDK->GetObjectType(outline);
  if (type != 5 && type != 6 && type != 21) return outline;
  KDObjectHandle container = JD_GetParentObject(gHostCallBack, outline);
  std::vector<KDObjectHandle> current = {outline};
  const struct {
    bool wanted;
    WorldPt p, into;
    double rotation, J;
  } ends[] = {{cuts.start, cuts.start_pt, cuts.start_into, 90 - s.m_et_winkel_anfang_anfang_ende,
               gz_cut_shape_size(s, s.m_et_winkel_anfang_anfang_ende)},
              {cuts.end, cuts.end_pt, cuts.end_into, s.m_et_winkel_ende_anfang_ende - 90,
               gz_cut_shape_size(s, s.m_et_winkel_ende_anfang_ende)}};
  for (const auto& e : ends) {
    if (!e.wanted || Dist(e.p, e.into) <= 0) continue;
    const std::vector<WorldPt> cutter = gz_end_cutter(e.p, e.into, e.rotation, e.J);
    std::vector<KDObjectHandle> next;
    for (KDObjectHandle h : current) {
      std::vector<KDObjectHandle> pieces;
      if (!Subtract(h, cutter, pieces)) {
        next.push_back(h);
        continue;
      }
      for (KDObjectHandle piece : pieces) {
        if (container) JD_AddObjectToContainer(gHostCallBack, piece, container);
        next.push_back(piece);
      }
      JD_DeleteObject(gHostCallBack, h, false);
    }
    current = next;
  }
  return current.empty() ? nullptr : current.back();
}
