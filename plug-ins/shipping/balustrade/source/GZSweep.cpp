// The railing's swept bodies.
#include "GZSweep.h"

#include "GZShapes.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlines.h"
#include "kx/kxobjecttree.h"
#include "GZGeometry.h"
#include "GZPlanCuts.h"

namespace {

constexpr int16_t kSolidKind = 84;

using gz_shapes::Along;
using gz_shapes::Dist;
using gz_shapes::Octagon;
using gz_shapes::Pt;
using gz_shapes::Rotate;

WorldPt3 Pt3(double x, double y, double z) {
  WorldPt3 p;
  p.x = x, p.y = y, p.z = z;
  return p;
}
WorldPt Plan(const WorldPt3& p) { return Pt(p.x, p.y); }

// The path's points as the host's polygon conversion draws it (arcs and
// curves as many short edges), the points the posts stand on.
std::vector<WorldPt> FlatPath(KDObjectHandle object, bool& closed) {
  const gz_path path = gz_path::of_object(object);
  closed = path.closed;
  gz_path flat;
  std::vector<WorldPt> out;
  if (path.pts.empty() || !path.converted(flat)) return out;
  for (const WorldPt& p : flat.pts)
    if (out.empty() || Dist(out.back(), p) > 1e-9) out.push_back(p);
  if (closed && out.size() > 2 && Dist(out.front(), out.back()) <= 1e-9) out.pop_back();
  return out;
}

double SlopeZ(const gelaender_zaun& s, const WorldPt& p1, const WorldPt& p2, const WorldPt& q) {
  return gz_slope_height(s, p1, p2, p1, p2, q);
}

KDObjectHandle Poly3D(const std::vector<WorldPt3>& pts, bool closed) {
  KDObjectHandle h = JD_Create3DPolygon(gHostCallBack);
  if (!h) return nullptr;
  for (const WorldPt3& p : pts) JD_Add3DPolyVertex(gHostCallBack, h, p, false);
  JD_SetPolyClosed(gHostCallBack, h, closed);
  return h;
}

KDObjectHandle Polygon(const std::vector<WorldPt>& pts) {
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  if (!h) return nullptr;
  for (const WorldPt& p : pts) JD_AddPolyVertex(gHostCallBack, h, p, 0, 0, false);
  JD_SetPolyClosed(gHostCallBack, h, true);
  return h;
}

void Delete(KDObjectHandle& h) {
  if (h) JD_DeleteObject(gHostCallBack, h, false);
  h = nullptr;
}

// The body minus the cutter, both deleted when the difference was made.
KDObjectHandle Subtract(KDObjectHandle body, KDObjectHandle cutter) {
  KDObjectHandle result = nullptr;
  if (!body || !cutter || gSDK->SubtractSolids(cutter, body, false, false, result) <= 0 || !result) return nullptr;
  JD_DeleteObject(gHostCallBack, body, false);
  JD_DeleteObject(gHostCallBack, cutter, false);
  return result;
}

}  // namespace

double gz_slope_height(const gelaender_zaun& s, const WorldPt& p1, const WorldPt& p2, const WorldPt& v1,
                       const WorldPt& v2, const WorldPt& q) {
  const double z1 = gz_mm(s.m_et_hoehe_1), z2 = gz_mm(s.m_et_hoehe_2);
  const double d = std::fmod(std::atan2(v2.y - v1.y, v2.x - v1.x) * 180 / M_PI + 360, 360.0);
  const bool alongY = std::fabs(d - 90) < 1e-8 || std::fabs(d - 270) < 1e-8;
  const double q1 = alongY ? p1.y : p1.x, q2 = alongY ? p2.y : p2.x, qq = alongY ? q.y : q.x;
  // Height points that share the chosen coordinate give a level run.
  if (std::fabs(q2 - q1) < 1e-12) return z1;
  return z1 + (qq - q1) * (z2 - z1) / (q2 - q1);
}

void gz_trim_at_posts(gz_path& g, const WorldPt& S, const WorldPt& E, double h) {
  std::vector<WorldPt>& pts = g.pts;
  if (pts.size() < 2) return;
  g.kinds.resize(pts.size(), 0);
  g.radii.resize(pts.size(), 0);
  // On the edge within 0.1 mm, not only between its ends: a post beside an
  // edge, on the next one, lies between the ends of the edge before a turn.
  auto holds = [](const WorldPt& a, const WorldPt& b, const WorldPt& m) { return kx_point_on_segment_tol(m, a, b, 0.1); };
  // A point moved by d along the direction of the segment from a to b: a
  // post on the segment's end vertex is moved along the segment still.
  auto shift = [](const WorldPt& p, const WorldPt& a, const WorldPt& b, double d) {
    const WorldPt q = Along(a, b, d);
    return Pt(p.x + q.x - a.x, p.y + q.y - a.y);
  };
  // The first segment from the start that holds the post: one on a vertex
  // belongs to the segment arriving there.
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    if (holds(pts[i], pts[i + 1], S)) {
      const WorldPt start = shift(S, pts[i], pts[i + 1], -h);
      pts.erase(pts.begin(), pts.begin() + long(i));
      g.kinds.erase(g.kinds.begin(), g.kinds.begin() + long(i));
      g.radii.erase(g.radii.begin(), g.radii.begin() + long(i));
      pts[0] = start;
      g.kinds[0] = 0;
      g.radii[0] = 0;
      break;
    }
  // The first segment from the end that holds the post, which on a vertex
  // is the segment leaving it.
  for (size_t n = pts.size() - 1; n >= 1; --n)
    if (holds(pts[n - 1], pts[n], E)) {
      const WorldPt end = shift(E, pts[n - 1], pts[n], h);
      pts.resize(n + 1);
      g.kinds.resize(n + 1);
      g.radii.resize(n + 1);
      pts[n] = end;
      g.kinds[n] = 0;
      g.radii[n] = 0;
      break;
    }
}

void gz_trim_at_posts(std::vector<WorldPt>& g, const WorldPt& S, const WorldPt& E, double h) {
  gz_path path;
  path.pts = std::move(g);
  gz_trim_at_posts(path, S, E, h);
  g = std::move(path.pts);
}

gz_handrail_axis gz_make_handrail_axis(const gelaender_zaun& s, KDObjectHandle object, tag_positionen_class* posts) {
  const bool any = posts && posts->count() > 0;
  return gz_make_handrail_axis(s, object, any ? &posts->at(0)->m_position_pkt : nullptr,
                               any ? &posts->at(posts->count() - 1)->m_position_pkt : nullptr);
}

gz_handrail_axis gz_make_handrail_axis(const gelaender_zaun& s, KDObjectHandle object, const WorldPt* startPost,
                                       const WorldPt* endPost) {
  gz_handrail_axis axis;
  bool closed = false;
  std::vector<WorldPt> g = FlatPath(object, closed);
  axis.closed = closed;
  if (g.size() < 2) return axis;
  const bool onPosts = s.m_pop_pfosten_groubbox == 2;
  const bool endsAtPosts = s.has(GZ_HANDRAIL_ENDS_AT_POSTS);
  // G, the duplicate of the path the level body follows, its arcs kept.
  gz_path G = gz_path::of_object(object);
  G.kinds.resize(G.pts.size(), 0);
  G.radii.resize(G.pts.size(), 0);
  // Ends at the outer faces of the first and the last post.
  if (endsAtPosts && onPosts && !closed && startPost && endPost) {
    const WorldPt S = *startPost, E = *endPost;
    const double h = gz_mm(gz_post_width(s)) / 2;
    gz_trim_at_posts(g, S, E, h);
    // The posts stand on the drawn path, which between the vertices of an
    // arc is not the edge from one vertex to the next: tested edge by edge
    // there, the post would lie on none and every vertex would go. A curved
    // path is trimmed along its drawn points, which then make G.
    if (G.has_curves()) {
      G.pts = g;
      G.kinds.assign(g.size(), 0);
      G.radii.assign(g.size(), 0);
    } else {
      gz_trim_at_posts(G, S, E, h);
    }
  }
  if (!closed) {
    const double a0 = s.m_et_winkel_anfang_anfang_ende, a1 = s.m_et_winkel_ende_anfang_ende;
    if (onPosts) {
      axis.square_start = std::fabs(a0) < 1e-8 || (endsAtPosts && !s.has(GZ_INFILL_ENDS_AT_POSTS) && !s.has(GZ_POST_AT_START));
      axis.square_end = std::fabs(a1) < 1e-8 || (endsAtPosts && !s.has(GZ_INFILL_ENDS_AT_POSTS) && !s.has(GZ_POST_AT_END));
    } else {
      axis.square_start = std::fabs(a0) < 1e-8;
      axis.square_end = std::fabs(a1) < 1e-8;
    }
  }
  axis.axis_start = g.front();
  axis.axis_end = g.back();
  axis.start_into = g[1];
  axis.end_into = g[g.size() - 2];
  const double t = 2 * gz_mm(gz_handrail_width(s));
  if (s.has(GZ_SLOPED)) {
    // One straight run between the first two vertices.
    const WorldPt P1 = g[0], P2 = g[1];
    KDObjectHandle pathObj = object ? JD_GetCustomObjectPath(gHostCallBack, object) : nullptr;
    WorldPt v1 = P1, v2 = P2;
    if (pathObj && JD_GetPolyVertexCount(gHostCallBack, pathObj) >= 2) {
      int16_t kind = 0;
      double radius = 0;
      JD_GetPolyVertex(gHostCallBack, pathObj, 1, &v1, &kind, &radius);
      JD_GetPolyVertex(gHostCallBack, pathObj, 2, &v2, &kind, &radius);
    }
    double zA = gz_mm(s.m_et_hoehe_1), zB = gz_mm(s.m_et_hoehe_2);
    if (endsAtPosts) zA = SlopeZ(s, v1, v2, P1), zB = SlopeZ(s, v1, v2, P2);
    std::vector<WorldPt3> pts = {Pt3(P1.x, P1.y, zA), Pt3(P2.x, P2.y, zB)};
    if (!endsAtPosts) {
      const int16_t rs = s.m_radio_anfang_hor_schraeg_handlauf, re = s.m_radio_ende_hor_schraeg_handlauf;
      double before = rs == 69 ? gz_mm(s.m_et_hor_anfang_handlauf) : rs == 70 ? gz_mm(s.m_et_schraeg_anfang_handlauf) : 0;
      double after = re == 76 ? gz_mm(s.m_et_hor_ende_handlauf) : re == 77 ? gz_mm(s.m_et_schraeg_ende_handlaufe) : 0;
      // An angled end needs material for its cut: the size of its cutter, of
      // the signed angle, as the plan's end cuts take it.
      if (!closed && !axis.square_start) before += gz_cut_shape_size(s, s.m_et_winkel_anfang_anfang_ende);
      if (!closed && !axis.square_end) after += gz_cut_shape_size(s, s.m_et_winkel_ende_anfang_ende);
      // Extended in 3D along the run, its slope carried on; a horizontal
      // piece keeps the height of the end it continues.
      WorldPt3 a2{}, b2{};
      kx_extend_segment_exact(pts[0], pts[1], before, after, a2, b2);
      if (before > 0) {
        if (rs == 69) a2.z = zA;
        pts.insert(pts.begin(), a2);
      }
      if (after > 0) {
        if (re == 76) b2.z = zB;
        pts.push_back(b2);
      }
    }
    // A horizontal first tangent: the profile stands upright at the start.
    if (endsAtPosts || (s.m_radio_anfang_hor_schraeg_handlauf == 70 && s.m_radio_ende_hor_schraeg_handlauf == 77)) {
      const WorldPt q = Along(Plan(pts[0]), Plan(pts[1]), -0.0007);
      pts.insert(pts.begin(), Pt3(q.x, q.y, pts[0].z));
    }
    axis.pts = pts;
    return axis;
  }
  // The extra length of an angled end, in the direction of the drawn path's
  // first (last) edge, as a corner of G.
  if (!closed && !axis.square_start) {
    const WorldPt q = Along(g[0], g[1], -t);
    g.insert(g.begin(), q);
    G.pts.insert(G.pts.begin(), q);
    G.kinds.insert(G.kinds.begin(), 0);
    G.radii.insert(G.radii.begin(), 0);
  }
  if (!closed && !axis.square_end) {
    const WorldPt q = Along(g[g.size() - 1], g[g.size() - 2], -t);
    g.push_back(q);
    G.pts.push_back(q);
    G.kinds.push_back(0);
    G.radii.push_back(0);
  }
  for (const WorldPt& p : g) axis.pts.push_back(Pt3(p.x, p.y, 0));
  G.closed = closed;
  axis.plan = G;
  return axis;
}

KDObjectHandle gz_cut_free_ends(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle body,
                                const gz_handrail_axis& axis, bool skipStart, bool skipEnd) {
  if (!body || axis.closed || axis.pts.size() < 2 || (skipStart && skipEnd)) return body;
  return gz_cut_ends(s, object, body, axis.axis_start, axis.axis_end, true, skipStart, skipEnd);
}

KDObjectHandle gz_cut_solid_end(const gelaender_zaun&, KDObjectHandle body, const WorldPt& p, const WorldPt& into,
                                double rotation, double J, double z0, double z1) {
  if (!body) return body;
  KDObjectHandle outline = Polygon(gz_end_cutter(p, into, rotation, J));
  // The cutter's outline goes into the extrude as the host's curve of it.
  if (KDObjectHandle curve = outline ? gSDK->ConvertToNURBS(outline, false) : nullptr) {
    Delete(outline);
    outline = curve;
  }
  KDObjectHandle cutter = JD_CreateExtrude(gHostCallBack, z0, z1);
  if (!outline || !cutter) {
    Delete(outline);
    Delete(cutter);
    return body;
  }
  JD_AddObjectToContainer(gHostCallBack, outline, cutter);
  KDObjectHandle cut = Subtract(body, cutter);
  if (cut) return cut;
  Delete(cutter);
  return body;
}

KDObjectHandle gz_handrail_solid(KDObjectHandle group) {
  KDObjectHandle first = group ? JD_FirstMemberObject(gHostCallBack, group) : nullptr;
  return first && gSDK->GetObjectType(first) == kSolidKind ? first : nullptr;
}

namespace {

// The handrail's profile in the plan plane about the origin (x across, y
// up), and how far the swept body is lifted so that its top is at the
// handrail height (or it lies on an own 3D post symbol).
KDObjectHandle HandrailProfile(const gelaender_zaun& s, double& lift, kxerror& err) {
  const bool exchange = s.has(GZ_SLOPED) && !s.has(GZ_HANDRAIL_ENDS_AT_POSTS) &&
                        ((s.m_radio_anfang_hor_schraeg_handlauf == 69 && s.m_et_hor_anfang_handlauf != 0) ||
                         (s.m_radio_ende_hor_schraeg_handlauf == 76 && s.m_et_hor_ende_handlauf != 0)) &&
                        s.m_et_hoehe_1 != s.m_et_hoehe_2;
  KDObjectHandle profile = nullptr;
  double C = 0;
  // Measured before a symbol's first member is duplicated: the scratch copy
  // sits in the definition until the sweep takes it, and would add its own
  // shifted extent to the symbol's height.
  const double railHeight = gz_mm(gz_handrail_height(s));
  switch (s.m_pop_handlauf_profil) {
    case 1: {
      const double r = gz_mm(s.m_et_durchmesser_rund_handlauf) / 2;
      WorldRect box;
      box.top = r, box.left = -r, box.bottom = -r, box.right = r;
      profile = gSDK->CreateArc(box, 0, 360);
      C = r;
      break;
    }
    case 2: {
      double w = gz_mm(s.m_et_breite_rechteck_handlauf), h = gz_mm(s.m_et_hoehe_rechteck_handlauf);
      if (exchange) std::swap(w, h);
      WorldRect box;
      box.top = h / 2, box.left = -w / 2, box.bottom = -h / 2, box.right = w / 2;
      profile = gSDK->CreateRectangleFromBox(box);
      C = h / 2;
      break;
    }
    case 3: {
      profile = Octagon(Pt(0, 0), gz_mm(s.m_et_durchmesser_achteck_handlauf));
      // Half the octagon's own height, which its rounded circumradius makes
      // a little more than half the diameter.
      WorldRect box{};
      if (profile && JD_GetObjectBounds(gHostCallBack, profile, &box)) C = (box.top - box.bottom) / 2;
      break;
    }
    case 4: {
      KDObjectHandle def = JD_GetNamedObject(gHostCallBack, s.m_str_pop_sym_profil_handlauf);
      KDObjectHandle first = def ? JD_FirstMemberObject(gHostCallBack, def) : nullptr;
      if (!first) {
        gz_set_error(err, 24);
        return nullptr;
      }
      profile = JD_DuplicateObject(gHostCallBack, first);
      WorldRect box{};
      if (profile && JD_GetObjectBounds(gHostCallBack, profile, &box)) {
        const double height = box.top - box.bottom;
        if (exchange) {
          const WorldPt c = Pt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
          JD_RotateObject(gHostCallBack, profile, c, s.m_et_hoehe_2 > s.m_et_hoehe_1 ? 90 : -90);
        }
        JD_MoveObject(gHostCallBack, profile, 0, -height / 2);
        C = height / 2;
      }
      break;
    }
    default:
      return nullptr;
  }
  if (s.m_pop_pfosten_groubbox == 2 && s.m_pop_prof_pfosten == 5) {
    KDObjectHandle def = JD_GetNamedObject(gHostCallBack, s.m_str_pop_sym_3D_symbol_eigen_pfosten);
    WorldCube cube{};
    if (def) JD_GetObjectCube(gHostCallBack, def, &cube);
    C += def ? cube.maxZ : 0;
  } else {
    C += gz_mm(s.m_et_hoehe_handlauf) - railHeight;
  }
  lift = C;
  return profile;
}

// The profile swept along the handrail's axis object (as the host's curve
// of it); the axis, recorded for undo, and the profile are deleted.
KDObjectHandle SweepAlong(KDObjectHandle axisObj, KDObjectHandle profile) {
  kx_update_object_tree(axisObj);
  kx_update_object_tree(profile);
  KDObjectHandle axisCurve = axisObj ? gSDK->ConvertToNURBS(axisObj, false) : nullptr;
  KDObjectHandle profileCurve = profile ? gSDK->ConvertToNURBS(profile, false) : nullptr;
  if (axisObj) {
    JD_RecordObjectBeforeDelete(gHostCallBack, axisObj);
    JD_DeleteObject(gHostCallBack, axisObj, true);
    axisObj = nullptr;
  }
  Delete(profile);
  KDObjectHandle body =
      axisCurve && profileCurve ? gSDK->ExtrudeAlongPath(axisCurve, profileCurve, false, 1.0, false, false) : nullptr;
  Delete(axisCurve);
  Delete(profileCurve);
  return body;
}

KDObjectHandle SweepAlong(const std::vector<WorldPt3>& pts, bool closed, KDObjectHandle profile) {
  return SweepAlong(Poly3D(pts, closed), profile);
}

WorldPt3 Lerp(const WorldPt3& a, const WorldPt3& b, double t) {
  return Pt3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}
double Len3(const WorldPt3& a, const WorldPt3& b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z)); }

}  // namespace

kxerror& gelaender_zaun::build_handrail_body(kxerror& err, pio_erzeugen_par& builder, regen_context&,
                                             KDObjectHandle object, gz_part_groups& groups, regen_check_record*,
                                             const WorldPt* startPost, const WorldPt* endPost, WorldPt* axisStart,
                                             WorldPt* axisEnd) const {
  const gelaender_zaun& s = *this;
  groups.model_handrail = groups.model ? builder.add_group(gHostCallBack, groups.model, err) : nullptr;
  KDObjectHandle group = groups.model_handrail;
  if (err.failed() || !group) return err;
  gz_handrail_axis axis = gz_make_handrail_axis(s, object, startPost, endPost);
  if (axis.pts.size() < 2) return err;
  if (axisStart && axisEnd) {
    if (!s.has(GZ_SLOPED) && !axis.closed && (!axis.square_start || !axis.square_end)) {
      // A level body with an angled end is cut through its own path's ends.
      *axisStart = axis.axis_start;
      *axisEnd = axis.axis_end;
    } else {
      axis.axis_start = *axisStart;
      axis.axis_end = *axisEnd;
    }
  }
  double lift = 0;
  KDObjectHandle profile = HandrailProfile(s, lift, err);
  if (!profile) return err;
  // A level body follows the path's own arcs and curves; a sloped one is
  // the straight 3D run.
  KDObjectHandle body = !s.has(GZ_SLOPED) && axis.plan.pts.size() >= 2 ? SweepAlong(axis.plan.scratch(), profile)
                                                                       : SweepAlong(axis.pts, axis.closed, profile);
  if (!body) {
    gz_set_error(err, 1);
    return err;
  }
  body = gz_cut_free_ends(s, object, body, axis, axis.square_start, axis.square_end);
  // The body is the group's only member: lifting it lifts the group.
  JD_MoveObject3D(gHostCallBack, body, 0, 0, lift);
  JD_AddObjectToContainer(gHostCallBack, body, group);
  return err;
}

KDObjectHandle gz_sweep_cut(KDObjectHandle path, KDObjectHandle profile, double pathLift, double profileLift,
                            KDObjectHandle cutter) {
  kx_update_object_tree(path);
  kx_update_object_tree(profile);
  KDObjectHandle pathCurve = path ? gSDK->ConvertToNURBS(path, false) : nullptr;
  KDObjectHandle profileCurve = profile ? gSDK->ConvertToNURBS(profile, false) : nullptr;
  Delete(path);
  Delete(profile);
  // Curves carry heights, so the lifts come after the conversion.
  if (pathCurve) JD_MoveObject3D(gHostCallBack, pathCurve, 0, 0, pathLift);
  if (profileCurve) JD_MoveObject3D(gHostCallBack, profileCurve, 0, 0, profileLift);
  KDObjectHandle body = pathCurve && profileCurve
                            ? gSDK->ExtrudeAlongPath(pathCurve, profileCurve, false, 1.0, false, true)
                            : nullptr;
  Delete(pathCurve);
  Delete(profileCurve);
  if (!body || !cutter) {
    Delete(cutter);
    return body;
  }
  // The host subtracts solids that lie on a layer: the handrail's copy and
  // the swept body both go on the active one first.
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  if (layer) {
    JD_AddObjectToContainer(gHostCallBack, cutter, layer);
    JD_AddObjectToContainer(gHostCallBack, body, layer);
  }
  KDObjectHandle cut = Subtract(body, cutter);
  if (cut) return cut;
  // Nothing left of it: neither scratch body stays.
  Delete(cutter);
  Delete(body);
  return nullptr;
}
