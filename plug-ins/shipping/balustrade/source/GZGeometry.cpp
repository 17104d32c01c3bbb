// The railing's plan and model.
#include "GZGeometry.h"

#include "GZPlanCuts.h"
#include "GZShapes.h"
#include "GZSweep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxregen.h"
#include "kx/kxattrwalk.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlayerscale.h"
#include "kx/kxwp3array.h"
#include "kx/kxmembers.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxobjecttree.h"
#include "kx/kxoffset.h"
#include "kx/kxprofilesymbols.h"
#include "ydfc/objects/YDObject.h"

namespace {

using YDFC::YDObjects::YDObject;

using gz_shapes::Along;
using gz_shapes::Dist;
using gz_shapes::Octagon;
using gz_shapes::Pt;
using gz_shapes::Rotate;


std::vector<WorldPt> Rectangle(const WorldPt& c, double w, double d, double rotation) {
  std::vector<WorldPt> v = {Pt(c.x - w / 2, c.y - d / 2), Pt(c.x + w / 2, c.y - d / 2), Pt(c.x + w / 2, c.y + d / 2),
                            Pt(c.x - w / 2, c.y + d / 2)};
  for (auto& p : v) p = Rotate(p, c, rotation);
  return v;
}

// The base height of a point on a sloped railing (millimetres), 0 on a
// level one.
double SlopeHeight(const gelaender_zaun& s, const gz_path& path, const WorldPt& q) {
  if (!s.has(GZ_SLOPED) || path.pts.size() < 2) return 0;
  return gz_slope_height(s, path.pts[0], path.pts[1], path.pts[0], path.pts[1], q);
}

KDObjectHandle Group(pio_erzeugen_par& b, KDObjectHandle container, kxerror& err) {
  return container ? b.add_group(gHostCallBack, container, err) : nullptr;
}

constexpr int16_t kSymbolDefKind = 16;

// A symbol the railing draws from is kept in the object's profile group, so
// it travels with the railing; the copy's own error changes nothing.
void KeepInProfileGroup(KDObjectHandle object, const TXString& symbol) {
  if (!object || symbol.IsEmpty() || !gSDK->GetNamedObject(symbol)) return;
  kxerror ignored;
  symbol_in_profile_group_kopieren(ignored, object, symbol, false);
}

// ---- plan ----

// One plan symbol's shape at the point, unturned: a circle of diameter d1,
// a rectangle d1 wide along x and d2 deep along y, or an octagon d1 across
// flats; null for another profile.
KDObjectHandle PlanProfile(KDObjectHandle container, int16_t profile, const WorldPt& p, double d1, double d2) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle h = nullptr;
  switch (profile) {
    case 1: {
      WorldRect box;
      box.top = p.y + d1 / 2, box.left = p.x - d1 / 2, box.bottom = p.y - d1 / 2, box.right = p.x + d1 / 2;
      h = JD_CreateArc(cb, box, 0, 360);
      break;
    }
    case 2: {
      const std::vector<WorldPt> v = Rectangle(p, d1, d2, 0);
      if ((h = JD_CreatePolygon(cb))) {
        for (const WorldPt& q : v) JD_AddPolyVertex(cb, h, q, 0, 0, false);
        JD_SetPolyClosed(cb, h, true);
      }
      break;
    }
    case 3:
      h = Octagon(p, d1, 0);
      break;
    default:
      return nullptr;
  }
  if (h && container) JD_AddObjectToContainer(cb, h, container);
  return h;
}

// A symbol post in plan: copies of the symbol's members that the KX test
// finds planar (which leaves out what only serves the 3D view) in a group
// set onto the point; null for a missing symbol or one with no such member.
KDObjectHandle PlanSymbol(KDObjectHandle container, const TXString& name, const WorldPt& p) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle def = gSDK->GetNamedObject(name);
  if (!def || gSDK->GetObjectType(def) != kSymbolDefKind) return nullptr;
  std::vector<KDObjectHandle> parts;
  for (KDObjectHandle m = JD_FirstMemberObject(cb, def); m; m = JD_NextObject(cb, m))
    if (kx_is_planar_object(m)) parts.push_back(m);
  if (parts.empty()) return nullptr;
  KDObjectHandle group = JD_CreateGroup(cb);
  if (!group) return nullptr;
  for (KDObjectHandle m : parts)
    if (KDObjectHandle copy = JD_DuplicateObject(cb, m)) JD_AddObjectToContainer(cb, copy, group);
  JD_MoveObject(cb, group, p.x, p.y);
  if (container) JD_AddObjectToContainer(cb, group, container);
  return group;
}

// The pattern and both colours of the entry the position dialogs show
// chosen, on the symbol and everything in it.
void Highlight(KDObjectHandle h) {
  if (!h) return;
  CallBackBlock* cb = gHostCallBack;
  musterkram14 solid;
  solid.init();
  solid.muster = 1;
  farbkram14 pen, fill;
  pen.init_pen();
  fill.init_fill();
  kx_set_color_from_rgb(pen, 65535, 16383, 16383);
  kx_set_color_from_rgb(fill, 65535, 16383, 16383);
  fill.set_bg_from_rgb16(65535, 16383, 16383);
  std::vector<KDObjectHandle> all = {h};
  for (size_t i = 0; i < all.size() && all.size() < 10000; ++i)
    for (KDObjectHandle m = JD_FirstMemberObject(cb, all[i]); m; m = JD_NextObject(cb, m)) all.push_back(m);
  for (KDObjectHandle o : all) {
    solid.apply(cb, o);
    kx_apply_pen_and_fill(cb, &pen, &fill, o, true);
  }
}

// A symbol set in place: on planar reference 0, turned about the centre of
// its bounds by the rotation and, the highlighted one, scaled by 2 about it.
void PlaceSymbol(KDObjectHandle symbol, double rotation, bool highlighted) {
  if (!symbol) return;
  if (highlighted) Highlight(symbol);
  // The whole tree on planar reference 0. The railing's plan outlines call
  // this KX routine kx_set_planar_ref_tree; the KX library's own account,
  // which defines its object-tree routines, names it kx_set_planar_refs_zero,
  // and that name holds.
  kx_set_planar_refs_zero(symbol);
  WorldRect box{};
  if (!JD_GetObjectBounds(gHostCallBack, symbol, &box)) return;
  const WorldPt centre = Pt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  if (rotation != 0) JD_RotateObject(gHostCallBack, symbol, centre, rotation);
  if (highlighted) gSDK->ScaleObject(symbol, centre, 2, 2);
}

// The four-point arm of a projecting post or a wall attachment: around the
// point, w its half width and r its reach to the side (left for side 1),
// turned about the point by the rotation.
void Arm(KDObjectHandle container, const WorldPt& p, double w, double r, bool left, double rotation) {
  CallBackBlock* cb = gHostCallBack;
  const double side = left ? r : -r;
  const WorldPt pts[4] = {Pt(p.x + w, p.y), Pt(p.x + w, p.y + side), Pt(p.x - w, p.y + side), Pt(p.x - w, p.y)};
  KDObjectHandle arm = gSDK->CreatePolyline();
  if (!arm) return;
  for (const WorldPt& q : pts) gSDK->AddPolylineVertex(arm, Rotate(q, p, rotation), 0, 0, false);
  gSDK->SetPolyClosed(arm, false);
  if (container) JD_AddObjectToContainer(cb, arm, container);
}

// A scratch polyline through the path's vertices, their kinds and radii
// kept, with the path's closed state; every vertex with the host's vertex
// setting on when asked, or only the first or the last one (an end
// lengthened for its cut).
KDObjectHandle PathObject(const gz_path& path, bool vertexSetting, bool startVertex = false, bool endVertex = false) {
  KDObjectHandle h = gSDK->CreatePolyline();
  if (!h) return nullptr;
  for (size_t i = 0; i < path.pts.size(); ++i)
    gSDK->AddPolylineVertex(h, path.pts[i], i < path.kinds.size() ? path.kinds[i] : 0,
                            i < path.radii.size() ? path.radii[i] : 0, false);
  gSDK->SetPolyClosed(h, path.closed);
  const int16_t n = int16_t(path.pts.size());
  for (int16_t i = 0; i < n; ++i)
    if (vertexSetting || (startVertex && i == 0) || (endVertex && i == n - 1))
      gSDK->SetVertexVisibility(h, i, true);
  return h;
}

// The bands start from a duplicate of the object's path, which the trim,
// the extensions and the lengthening then change; the duplicate itself is
// scratch and goes again.
gz_path PathCopy(KDObjectHandle object) {
  KDObjectHandle path = object ? gSDK->GetCustomObjectPath(object) : nullptr;
  KDObjectHandle copy = path ? gSDK->DuplicateObject(path) : nullptr;
  const gz_path out = gz_path::of_poly(copy);
  if (copy) JD_DeleteObject(gHostCallBack, copy, false);
  return out;
}

// The band object of a band path and width, or the path itself as a line
// (isLine) without a width; null when nothing can be drawn.
KDObjectHandle Band(const gz_path& band, double width, bool vertexSetting, bool& isLine, bool startVertex = false,
                    bool endVertex = false) {
  isLine = false;
  if (band.pts.size() < 2) return nullptr;
  if (!(width > 0)) {
    isLine = true;
    return PathObject(band, vertexSetting, startVertex, endVertex);
  }
  return gz_band_outline(band, width, vertexSetting, startVertex, endVertex);
}

}  // namespace

KDObjectHandle gz_band_outline(const gz_path& band, double width, bool vertexSetting, bool startVertex,
                               bool endVertex) {
  if (band.pts.size() < 2 || !(width > 0) || !gSDK) return nullptr;
  CallBackBlock* cb = gHostCallBack;
  // The plus side is the copy itself, arcs and all; the minus side a
  // polygon conversion of a second copy.
  gz_path drawn;
  if (!band.converted(drawn)) return nullptr;
  KDObjectHandle first = PathObject(band, vertexSetting, startVertex, endVertex),
                 second = PathObject(drawn, vertexSetting, startVertex, endVertex);
  KDObjectHandle plus = first ? gSDK->OffsetPolyline(first, width / 2, false) : nullptr;
  KDObjectHandle minus = second ? gSDK->OffsetPolyline(second, -width / 2, false) : nullptr;
  for (KDObjectHandle h : {first, second})
    if (h) JD_DeleteObject(cb, h, false);
  auto drop = [cb](KDObjectHandle& h) {
    if (h) JD_DeleteObject(cb, h, false);
    h = nullptr;
  };
  if (!plus || !minus) {
    drop(plus);
    drop(minus);
    return nullptr;
  }
  if (band.closed) {
    // A ring: the inner offset the outer one's auxiliary object.
    if (JD_GetPolyVertexCount(cb, plus) <= 2) {
      drop(plus);
      drop(minus);
      return nullptr;
    }
    KDObjectHandle outer = JD_ConvertToPolyline(cb, plus, false), inner = JD_ConvertToPolyline(cb, minus, false);
    if (outer && inner) {
      drop(plus);
      drop(minus);
      // The inner outline rides on the outer one as its auxiliary object.
      // The railing's account of the SDK routines writes JD_AttachAuxObject
      // as (object, aux); the two texts differ, and the routine's own text
      // takes (aux, owner), which holds.
      JD_AttachAuxObject(cb, inner, outer);
      return outer;
    }
    drop(outer);
    drop(inner);
    JD_AttachAuxObject(cb, minus, plus);
    return plus;
  }
  // The outer offset on, then the inner one back, closed.
  gz_path ring = gz_path::of_poly(plus);
  const gz_path back = gz_path::of_poly(minus);
  ring.pts.insert(ring.pts.end(), back.pts.rbegin(), back.pts.rend());
  ring.kinds.insert(ring.kinds.end(), back.kinds.rbegin(), back.kinds.rend());
  ring.radii.insert(ring.radii.end(), back.radii.rbegin(), back.radii.rend());
  ring.closed = true;
  drop(plus);
  drop(minus);
  return PathObject(ring, false);
}

gz_path gz_band_path(const gelaender_zaun& s, const gz_path& path, tag_positionen_class* posts, bool handrail) {
  gz_path out = path;
  out.kinds.resize(out.pts.size(), 0);
  out.radii.resize(out.pts.size(), 0);
  if (path.pts.size() < 2) return out;
  const bool trim = handrail ? s.has(GZ_HANDRAIL_ENDS_AT_POSTS) : s.has(GZ_INFILL_ENDS_AT_POSTS);
  const bool atPosts = trim && s.m_pop_pfosten_groubbox == 2 && posts && posts->count() > 0;
  const double h = gz_mm(gz_post_width(s)) / 2;
  const WorldPt first = atPosts ? posts->at(0)->m_position_pkt : WorldPt{};
  const WorldPt last = atPosts ? posts->at(posts->count() - 1)->m_position_pkt : WorldPt{};
  if (path.closed) {
    // A closed handrail band runs all round; a closed infill band from the
    // first post's outer face round the path to the last one's, closed.
    if (handrail || !atPosts) return out;
    gz_path walked = out;
    walked.pts.push_back(out.pts.front());
    walked.kinds.push_back(out.kinds.front());
    walked.radii.push_back(out.radii.front());
    gz_trim_at_posts(walked, first, last, h);
    if (walked.pts.size() > 2 && Dist(walked.pts.front(), walked.pts.back()) < 1e-9) {
      walked.pts.pop_back();
      walked.kinds.pop_back();
      walked.radii.pop_back();
    }
    walked.closed = true;
    return walked;
  }
  if (atPosts) {
    gz_trim_at_posts(out, first, last, h);
  } else if (handrail && s.has(GZ_SLOPED) && !s.has(GZ_HANDRAIL_ENDS_AT_POSTS)) {
    // The handrail's extensions of a railing drawn as a line.
    std::vector<WorldPt> pts = out.pts;
    const size_t before = pts.size();
    gz_extend_by_handrail(s, pts);
    if (pts.size() != before) {
      const bool atStart = pts.front().x != out.pts.front().x || pts.front().y != out.pts.front().y;
      if (atStart) {
        out.kinds.insert(out.kinds.begin(), 0);
        out.radii.insert(out.radii.begin(), 0);
      }
      out.kinds.resize(pts.size(), 0);
      out.radii.resize(pts.size(), 0);
      out.pts = pts;
    }
  }
  return out;
}

namespace {
// The band path of a band trimmed at the first and the last post, when both
// are given.
gz_path BandPath(const gelaender_zaun& s, const gz_path& path, const WorldPt* firstPost, const WorldPt* lastPost,
                 bool handrail) {
  tag_positionen_class ends;
  if (firstPost && lastPost) {
    position_pfosten p;
    p.reset();
    p.m_position_pkt = *firstPost;
    ends.append(p);
    p.m_position_pkt = *lastPost;
    ends.append(p);
  }
  return gz_band_path(s, path, firstPost && lastPost ? &ends : nullptr, handrail);
}
}  // namespace

// The railing dialog's callers call this
// gelaender_zaun::draw_handrail_plan; the drawing calls it by this name.
KDObjectHandle gz_handrail_outline(const gelaender_zaun& s, KDObjectHandle object, const WorldPt* firstPost,
                                   const WorldPt* lastPost, WorldPt& start, WorldPt& end) {
  start = end = kGZNoPoint;
  const gz_path path = PathCopy(object);
  gz_path band = BandPath(s, path, firstPost, lastPost, true);
  const bool trimmed = !path.closed && s.has(GZ_HANDRAIL_ENDS_AT_POSTS) && s.m_pop_pfosten_groubbox == 2 && firstPost;
  gz_end_cuts cuts;
  gz_band_cut_decision(s, true, band.closed, cuts);
  if (!band.closed) {
    gz_lengthen_for_cuts(s, band, cuts);
    if (cuts.start) start = cuts.start_pt;
    if (cuts.end) end = cuts.end_pt;
  }
  bool isLine = false;
  // A trimmed band has the vertex setting on every vertex; a band only
  // lengthened for a cut on the new end vertex.
  KDObjectHandle outline = Band(band, gz_mm(gz_handrail_width(s)), trimmed, isLine, !trimmed && cuts.start,
                                !trimmed && cuts.end);
  if (s.m_pop_handlauf_profil == 4) KeepInProfileGroup(object, s.m_str_pop_sym_profil_handlauf);
  if (outline && !band.closed) outline = gz_cut_ends(s, object, outline, start, end, false, !cuts.start, !cuts.end);
  return outline;
}

double gz_infill_band_width(const gelaender_zaun& s) {
  if (s.m_gb_pop_rahmentyp_rahmen_scheibe == 2) return s.m_et_breite_rahmen_scheibe;
  double width = 0;
  if ((s.has(GZ_FRAME_TOP) || s.has(GZ_FRAME_BOTTOM)) && s.m_pop_form_rahmen_scheibe >= 2 &&
      s.m_pop_form_rahmen_scheibe <= 4)
    width = std::max(0.0, s.m_et_breite_rahmen_scheibe);
  if ((s.has(GZ_BARS_HORIZONTAL) || s.has(GZ_BARS_VERTICAL)) && s.m_pop_form_staebe_rahmen_scheibe >= 2 &&
      s.m_pop_form_staebe_rahmen_scheibe <= 4)
    width = std::max(width, s.m_et_stabdicke_rahmen_scheibe);
  return width;
}

// The railing dialog's callers call this
// gelaender_zaun::draw_infill_plan; the drawing calls it by this name.
KDObjectHandle gz_infill_outline(const gelaender_zaun& s, KDObjectHandle object, const WorldPt* firstPost,
                                 const WorldPt* lastPost, bool& isLine, WorldPt& start, WorldPt& end) {
  start = end = kGZNoPoint;
  const gz_path path = PathCopy(object);
  gz_path band = BandPath(s, path, firstPost, lastPost, false);
  gz_end_cuts cuts;
  gz_band_cut_decision(s, false, band.closed, cuts);
  if (!band.closed) {
    start = band.pts.front();
    end = band.pts.back();
    gz_lengthen_for_cuts(s, band, cuts);
  }
  KDObjectHandle outline = Band(band, gz_mm(gz_infill_band_width(s)), false, isLine);
  if (outline && !band.closed && !isLine)
    outline = gz_cut_ends(s, object, outline, start, end, false, !cuts.start, !cuts.end);
  return outline;
}

// The railing dialog's callers call the post and
// wall-attachment symbols gelaender_zaun::draw_posts_plan and
// gelaender_zaun::draw_attachments_plan; the drawing calls them by these
// names.
void gz_post_symbols(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle container,
                     tag_positionen_class& posts, const WorldPt& start, const WorldPt& end) {
  if (!(s.has(GZ_POSTS_IN_PLAN) || s.has(GZ_NO_ATTRIBUTES))) return;
  const int16_t profile = s.m_pop_prof_pfosten;
  const double d1 = gz_mm(profile == 1 ? s.m_et_durchmesser_rund_pfosten
                          : profile == 3 ? s.m_et_durchmesser_achteck_pfosten
                                         : s.m_et_breite_rechteck_pfosten);
  const double d2 = gz_mm(s.m_et_hoehe_rechteck_pfosten);
  const bool open = !gz_path::of_object(object).closed;
  const bool noStart = std::fabs(s.m_et_winkel_anfang_anfang_ende) < 1e-8;
  const bool noEnd = std::fabs(s.m_et_winkel_ende_anfang_ende) < 1e-8;
  for (int i = 0; i < posts.count(); ++i) {
    const position_pfosten& p = *posts.at(i);
    KDObjectHandle symbol = nullptr;
    if (profile == 4 || profile == 5) {
      const TXString& name = profile == 4 ? s.m_str_pop_sym_profil_pfosten : s.m_str_pop_sym_3D_symbol_eigen_pfosten;
      if (i == 0) KeepInProfileGroup(object, name);
      symbol = PlanSymbol(nullptr, name, p.m_position_pkt);
    } else {
      symbol = PlanProfile(nullptr, profile, p.m_position_pkt, d1, d2);
    }
    if (!symbol) continue;
    PlaceSymbol(symbol, p.m_rotation, s.has(GZ_NO_ATTRIBUTES) && i == s.m_d_akt_eintr_liste);
    if (container) JD_AddObjectToContainer(gHostCallBack, symbol, container);
    if (open && (i == 0 || i == posts.count() - 1)) gz_cut_ends(s, object, symbol, start, end, false, noStart, noEnd);
  }
}

// gelaender_zaun::draw_attachments_plan in the railing dialog's account of
// these services (the names above).
void gz_wall_attachment_symbols(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle container,
                                tag_positionen_wandbef_class& walls, const WorldPt& start, const WorldPt& end) {
  if (!(s.has(GZ_ATTACHMENTS_IN_PLAN) || s.has(GZ_NO_ATTRIBUTES))) return;
  const int16_t profile = s.m_pop_prof_befest_wand == 1 ? 1 : s.m_pop_prof_befest_wand == 2 ? 2 : 0;
  if (profile == 0) return;
  const double d = gz_mm(s.m_et_durchmesser_rund_rechteck_wandbef_pfosten);
  const bool open = !gz_path::of_object(object).closed;
  const bool noStart = std::fabs(s.m_et_winkel_anfang_anfang_ende) < 1e-8;
  const bool noEnd = std::fabs(s.m_et_winkel_ende_anfang_ende) < 1e-8;
  for (int i = 0; i < walls.count(); ++i) {
    KDObjectHandle symbol = PlanProfile(nullptr, profile, walls.at(i)->m_position_pkt, d, d);
    if (!symbol) continue;
    PlaceSymbol(symbol, walls.at(i)->m_rotation, s.has(GZ_NO_ATTRIBUTES) && i == s.m_d_akt_eintr_liste);
    if (container) JD_AddObjectToContainer(gHostCallBack, symbol, container);
    if (open) gz_cut_ends(s, object, symbol, start, end, false, noStart, noEnd);
  }
}

// The railing dialog's callers call the arms
// gelaender_zaun::draw_post_ends_plan and
// gelaender_zaun::draw_attachment_ends_plan, with seven arguments (the last
// three false, -1, -1); the drawing defines them with the five it passes and
// calls them by these names.
void gz_post_arms(const gelaender_zaun& s, KDObjectHandle, KDObjectHandle container, tag_positionen_class& posts,
                  bool always) {
  if (s.m_pop_prof_pfosten == 5 || !s.has(GZ_POST_OVERHANG) || !(s.has(GZ_POST_ENDS_IN_PLAN) || always)) return;
  const double w = gz_mm(gz_post_width(s)) / 2;
  for (int i = 0; i < posts.count(); ++i)
    Arm(container, posts.at(i)->m_position_pkt, w, gz_mm(s.m_et_abst_ueberst_pfosten) - w, s.m_pop_boden_ist_pfosten == 1,
        posts.at(i)->m_rotation);
}

// gelaender_zaun::draw_attachment_ends_plan in the railing dialog's account
// of these services (the names above).
void gz_wall_attachment_arms(const gelaender_zaun& s, KDObjectHandle, KDObjectHandle container,
                             tag_positionen_wandbef_class& walls, bool always) {
  if (!(s.has(GZ_ATTACHMENT_ENDS_IN_PLAN) || always)) return;
  const double w = gz_mm(s.m_et_durchmesser_rund_rechteck_wandbef_pfosten) / 2;
  const double reach = gz_mm(s.m_et_abstand_rechteck_wandbef_pfosten) + gz_mm(gz_handrail_width(s)) / 2;
  for (int i = 0; i < walls.count(); ++i)
    Arm(container, walls.at(i)->m_position_pkt, w, reach, s.m_pop_wand_ist_pfosten == 1, walls.at(i)->m_rotation);
}

// ---- infill layout ----

namespace {

// A path distance brought into [0, length) on a closed path.
double Wrapped(double d, double length, bool closed) {
  if (!closed || length <= 0) return d;
  d = std::fmod(d, length);
  return d < 0 ? d + length : d;
}

// The distance along the walked path of the point of it nearest to q.
double NearestAlong(const gz_path& walked, const std::vector<double>& at, const WorldPt& q) {
  double best = -1, bestDistance = 0;
  for (size_t i = 1; i < walked.pts.size(); ++i) {
    const WorldPt &a = walked.pts[i - 1], &b = walked.pts[i];
    const double l = Dist(a, b);
    const double t = l > 0 ? std::min(1.0, std::max(0.0, ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / (l * l))) : 0;
    const double d = Dist(Pt(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t), q);
    if (best < 0 || d < bestDistance) best = at[i - 1] + t * l, bestDistance = d;
  }
  return best;
}

}  // namespace

void gz_extend_by_handrail(const gelaender_zaun& s, std::vector<WorldPt>& pts) {
  if (pts.size() < 2) return;
  const int16_t rs = s.m_radio_anfang_hor_schraeg_handlauf, re = s.m_radio_ende_hor_schraeg_handlauf;
  const double before = gz_mm(rs == 69 ? s.m_et_hor_anfang_handlauf : rs == 70 ? s.m_et_schraeg_anfang_handlauf : 0);
  const double after = gz_mm(re == 76 ? s.m_et_hor_ende_handlauf : re == 77 ? s.m_et_schraeg_ende_handlaufe : 0);
  if (before > 0) pts.insert(pts.begin(), Along(pts[0], pts[1], -before));
  if (after > 0) pts.push_back(Along(pts.back(), pts[pts.size() - 2], -after));
}

gz_path gz_infill_path(KDObjectHandle object, const gz_path& path) {
  if (std::all_of(path.kinds.begin(), path.kinds.end(), [](int16_t k) { return k == 0; })) return path;
  KDObjectHandle source = object ? JD_GetCustomObjectPath(gHostCallBack, object) : nullptr;
  KDObjectHandle polygon = source ? gSDK->ConvertToPolygon(source, false) : nullptr;
  if (!polygon) return path;
  gz_path out;
  out.closed = path.closed;
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, polygon);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt pt{};
    int16_t kind = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, polygon, i, &pt, &kind, &radius);
    // A corner of the path stays one; the points of a curve are none.
    bool corner = false;
    for (size_t v = 0; v < path.pts.size() && !corner; ++v)
      corner = path.kinds[v] == 0 && Dist(path.pts[v], pt) < 1e-6;
    out.pts.push_back(pt);
    out.kinds.push_back(corner ? 0 : 3);
  }
  JD_DeleteObject(gHostCallBack, polygon, false);
  // The polygon of a closed path may close on its first point again.
  if (out.closed && out.pts.size() > 2 && Dist(out.pts.front(), out.pts.back()) < 1e-9) {
    out.pts.pop_back();
    out.kinds.pop_back();
  }
  if (out.pts.size() < 2) return path;
  return out;
}

gz_infill_bays gz_lay_out_infill(const gelaender_zaun& s, const gz_path& path, const gz_path& drawn,
                                 tag_positionen_class& posts) {
  gz_infill_bays out;
  if (path.pts.size() < 2 || posts.count() == 0) return out;
  const bool closed = path.closed;
  const double w = gz_mm(gz_post_width(s));
  // The path walked from its first vertex, on a closed path back to it.
  gz_path walked = path;
  walked.kinds.resize(walked.pts.size(), 0);
  if (closed) {
    walked.pts.push_back(path.pts.front());
    walked.kinds.push_back(walked.kinds.front());
  }
  walked.closed = false;
  std::vector<double> at(walked.pts.size(), 0);
  for (size_t i = 1; i < at.size(); ++i) at[i] = at[i - 1] + Dist(walked.pts[i - 1], walked.pts[i]);
  const double length = at.back();
  const bool curved = std::any_of(walked.kinds.begin(), walked.kinds.end(), [](int16_t k) { return k != 0; });

  // The posts in their order along the path; a shifted post's face points
  // half a post width before and after its place.
  std::vector<double> key;
  for (int i = 0; i < posts.count(); ++i) {
    position_pfosten r = *posts.at(i);
    double d = walked.length_to_point(r.m_position_pkt, 0.1);
    // Along a curve a post may stand on the arc between the walked points,
    // off every walked edge, where no length along the path reaches it. A
    // distance of -1 would put it ahead of the first post and lay the bays
    // across the railing in the wrong order, so it counts where the path
    // passes nearest to it.
    if (d < 0 && curved) d = NearestAlong(walked, at, r.m_position_pkt);
    if (i > 0 && r.m_versatz_position != 0 && d >= 0) {
      walked.point_at(Wrapped(d - w / 2, length, closed), r.m_pkt_vorher);
      walked.point_at(Wrapped(d + w / 2, length, closed), r.m_pkt_nachher);
    }
    size_t k = 0;
    if (i > 0)
      for (size_t j = key.size(); j-- > 0;)
        if (key[j] < d) {
          k = j + 1;
          break;
        }
    out.posts.insert(out.posts.begin() + long(k), r);
    key.insert(key.begin() + long(k), d);
  }

  // Pseudo-posts at the free ends of an open path: a bay from the path's
  // end to the outer post.
  const WorldPt S = walked.pts.front(), E = walked.pts.back();
  if (!closed && !s.has(GZ_INFILL_ENDS_AT_POSTS)) {
    if (!(s.has(GZ_POST_AT_START) && s.m_et_abst_startpkt_pfosten == 0) &&
        !kx_points_equal_2d(out.posts.front().m_pkt_vorher, S)) {
      position_pfosten p = out.posts.front();
      p.m_pkt_nachher = S;
      out.posts.insert(out.posts.begin(), p);
      out.free_start = true;
    }
    if (!(s.has(GZ_POST_AT_END) && s.m_et_abst_endpkt_pfosten == 0) &&
        !kx_points_equal_2d(out.posts.back().m_pkt_nachher, E)) {
      position_pfosten p = out.posts.back();
      p.m_pkt_vorher = E;
      out.posts.push_back(p);
      out.free_end = true;
    }
  }

  // The bays: a fresh copy W of the path (on a closed path its first vertex
  // once more at the end, so it runs all the way round), and for each bay a
  // copy of W cut by the host at the two faces, its arcs kept. Bay k runs
  // from record k's face after to the next record's face before, on a closed
  // path the last one round the start to the first.
  gz_path W = drawn.pts.size() >= 2 ? drawn : path;
  W.kinds.resize(W.pts.size(), 0);
  W.radii.resize(W.pts.size(), 0);
  if (W.closed) {
    W.pts.push_back(W.pts.front());
    W.kinds.push_back(0);
    W.radii.push_back(0);
  }
  W.closed = false;
  W.kinds.front() = W.kinds.back() = 0;
  const WorldPt J0 = W.pts.front(), J1 = W.pts.back();
  const size_t n = out.posts.size();
  const size_t bays = closed ? n : n - 1;
  const bool noCorners = s.has(GZ_NO_INFILL_ACROSS_CORNERS) && !s.has(GZ_POSTS_AT_CORNERS);
  // The face points come from the flattened path, whose chords lie within a
  // few millimetres of the arcs they stand for; the host cuts the curve at
  // its nearest point.
  const double tolerance = std::max(1.0, w / 2);
  for (size_t k = 0; k < bays && gSDK; ++k) {
    KDObjectHandle J = W.scratch();
    if (!J) break;
    kx_update_object_tree(J);
    std::vector<KDObjectHandle> made;
    gSDK->SplitPolylineAtPoints(J, {out.posts[k].m_pkt_nachher, out.posts[(k + 1) % n].m_pkt_vorher}, true,
                                tolerance, made);
    const bool closing = closed && k + 1 == n;
    const WorldPt& from = out.posts[k].m_pkt_nachher;
    const WorldPt& to = out.posts[(k + 1) % n].m_pkt_vorher;
    std::vector<gz_path> kept;
    // The closing bay of a closed path: the piece from the last post's face
    // to the first one's, or, where it runs across the start point, the
    // piece from the last face to the end and the one from the start to the
    // first face joined into the one bay they are. Keeping every piece that
    // touches the ends here, besides those that touch neither, would lay the
    // rest of the railing, whose other bays have their infill already, under
    // this bay's infill too, so only the bay itself is kept.
    const gz_path* tail = nullptr;
    const gz_path* head = nullptr;
    std::vector<gz_path> pieces;
    for (KDObjectHandle piece : made) {
      gz_path p = gz_path::of_poly(piece);
      gSDK->DeleteObject(piece, false);
      if (p.pts.size() < 2) continue;
      if (noCorners && p.pts.size() >= 3) {
        bool corner = false;
        for (size_t v = 1; v + 1 < p.pts.size(); ++v) corner = corner || p.kinds[v] == 0;
        if (corner) continue;
      }
      pieces.push_back(p);
    }
    gSDK->DeleteObject(J, false);
    for (const gz_path& p : pieces) {
      const WorldPt &a = p.pts.front(), &b = p.pts.back();
      const bool atStart = kx_points_equal_2d(a, J0) || kx_points_equal_2d(b, J0);
      const bool atEnd = kx_points_equal_2d(a, J1) || kx_points_equal_2d(b, J1);
      if (closing) {
        if (Dist(a, from) <= tolerance && (Dist(b, to) <= tolerance || kx_points_equal_2d(b, J1))) tail = &p;
        if (Dist(b, to) <= tolerance && kx_points_equal_2d(a, J0)) head = &p;
        continue;
      }
      bool keep;
      if (k == 0 && out.free_start)
        keep = atStart;
      else if (k + 2 == n && out.free_end)
        keep = atEnd;
      else
        keep = !atStart && !atEnd;
      if (keep) kept.push_back(p);
    }
    if (closing && tail && (Dist(tail->pts.back(), to) <= tolerance || (!head && kx_points_equal_2d(to, J0)))) {
      kept.push_back(*tail);
    } else if (closing && tail && head) {
      gz_path joined = *tail;
      // The joint is the path's first vertex, with its own kind.
      joined.kinds.back() = drawn.kinds.empty() ? 0 : drawn.kinds.front();
      joined.radii.back() = drawn.radii.empty() ? 0 : drawn.radii.front();
      for (size_t v = 1; v < head->pts.size(); ++v) {
        joined.pts.push_back(head->pts[v]);
        joined.kinds.push_back(head->kinds[v]);
        joined.radii.push_back(head->radii[v]);
      }
      // A closing bay that turns the start corner stays empty like any other.
      if (!(noCorners && joined.kinds[tail->pts.size() - 1] == 0)) kept.push_back(joined);
    } else if (closing && head && !tail && kx_points_equal_2d(from, J1)) {
      kept.push_back(*head);
    }
    for (const gz_path& p : kept) {
      gz_path flat;
      out.curves.push_back(p);
      out.pieces.push_back(p.converted(flat) ? flat : p);
    }
  }
  return out;
}

// ---- groups ----

// The railing dialog's callers call this delete_all.
void gz_part_groups::delete_groups() {
  KDObjectHandle* order[] = {&plan_infill, &plan_path, &plan_attachments, &plan_ends, &plan_posts, &plan_handrail,
                             &plan,        &infill,    &frame,            &model_brackets, &model_posts,
                             &model_handrail, &model};
  for (KDObjectHandle* h : order) {
    if (*h) YDObject::DeleteObject(*h, false);
    *h = nullptr;
  }
}

namespace {
// Deletes every empty group below and including h, depth first; true when h
// itself went.
bool PruneEmpty(KDObjectHandle h) {
  if (!h || YDObject(h).GetType() != 11) return false;
  KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, h);
  while (m) {
    KDObjectHandle next = JD_NextObject(gHostCallBack, m);
    PruneEmpty(m);
    m = next;
  }
  if (!JD_FirstMemberObject(gHostCallBack, h)) {
    YDObject::DeleteObject(h, false);
    return true;
  }
  return false;
}
}  // namespace

// The railing dialog's callers call this
// remove_empty_plan_groups.
void gz_part_groups::prune_empty_groups() {
  KDObjectHandle* subs[] = {&plan_handrail, &plan_posts, &plan_ends, &plan_attachments, &plan_path, &plan_infill};
  for (KDObjectHandle* h : subs)
    if (*h && PruneEmpty(*h)) *h = nullptr;
  if (plan && PruneEmpty(plan)) plan = nullptr;
}

// ---- checks ----

kxerror& gelaender_zaun::check(kxerror& out, const regen_context* context, regen_check_record* record) const {
  const gelaender_zaun& s = *this;
  out.clear();
  if (record) {
    // The railing's account of the library clears its check record with
    // regen_check_record::clear; the record is the library's generation
    // status, whose own account resets it with kx_regen_status::reset. That
    // name holds.
    record->reset();
    record->value = kx_paper_length_at_layer_scale(1.0);
  }
  if (context && context->run_check) {
    kxerror_list list;
    list.clear();
    list.set_slot_mark(0, 1);
    out = s.check_settings(list);
  }
  if (out.is_ok() && record) {
    record->index = 0;
    record->computed = 1;
  }
  return out;
}

kxerror gelaender_zaun::check_settings(kxerror_list& list) const {
  const gelaender_zaun& s = *this;
  kxerror first;
  if (!list.slot_mark(0)) return first;
  // A fresh context keeps the run-check flag off, so the two checks never
  // call each other again.
  regen_context fresh;
  fresh.init();
  kxerror e;
  s.check(e, &fresh, nullptr);
  // Spacings that leave nothing to divide by.
  if (e.is_ok() && s.m_pop_pfosten_groubbox == 2) {
    if ((s.m_pop_abst_pfosten == 1 && !(s.m_et_abst_pfosten_ca > 0)) ||
        (s.m_pop_abst_pfosten == 2 && !(s.m_et_abst_pfosten_fix > 0)))
      gz_set_error(e, 31);
  }
  if (e.is_ok() && s.m_pop_pfosten_groubbox == 3) {
    if ((s.m_pop_abst_wandbef_pfosten == 1 && !(s.m_et_abst_wandbef_pfosten_ca > 0)) ||
        (s.m_pop_abst_wandbef_pfosten == 2 && !(s.m_et_abst_wandbef_pfosten_fix > 0)))
      gz_set_error(e, 31);
  }
  if (e.failed()) {
    list.set(0, e);
    first = e;
  }
  return first;
}

// ---- model ----

namespace {


struct Model {
  const gelaender_zaun& s;
  pio_erzeugen_par& b;
  const gz_path& path;
  gz_part_groups& g;
  kxerror& err;
  // The axis start and end the plan step wrote; the handrail body may move
  // them to its own ends, and the posts and the infill cut there.
  WorldPt* axis_start = nullptr;
  WorldPt* axis_end = nullptr;
  gz_part_groups& g_ = g;
  CallBackBlock* cb = gHostCallBack;

  // The driver's axis ends over those of the made axis, where given.
  gz_handrail_axis DriverAxis(tag_positionen_class& posts) const {
    gz_handrail_axis axis = gz_make_handrail_axis(s, g.object, &posts);
    if (axis_start && axis_end) {
      axis.axis_start = *axis_start;
      axis.axis_end = *axis_end;
    }
    return axis;
  }

  double hw() const { return gz_mm(gz_handrail_width(s)); }
  double hh() const { return gz_mm(gz_handrail_height(s)); }
  double hr() const { return s.has(GZ_HANDRAIL) ? hh() / 2 : 0; }

  // A closed profile about q at height z: a circle of diameter d1, a
  // rectangle d1 x d2 or an octagon d1 across flats, turned by rotation.
  KDObjectHandle Profile(int16_t kind, const WorldPt& q, double d1, double d2, double rotation) {
    KDObjectHandle h = nullptr;
    if (kind == 1) {
      WorldRect box;
      box.top = q.y + d1 / 2, box.left = q.x - d1 / 2, box.bottom = q.y - d1 / 2, box.right = q.x + d1 / 2;
      return gSDK->CreateArc(box, 0, 360);
    }
    if (kind == 3) return Octagon(q, d1, rotation);
    std::vector<WorldPt> v = kind == 2 ? Rectangle(q, d1, d2, rotation) : std::vector<WorldPt>{};
    if (v.empty() || !(h = gSDK->CreatePolygon())) return nullptr;
    for (const WorldPt& p : v) JD_AddPolyVertex(cb, h, p, 0, 0, false);
    JD_SetPolyClosed(cb, h, true);
    return h;
  }
  KDObjectHandle Path3D(const std::vector<WorldPt3>& pts) {
    KDObjectHandle h = JD_Create3DPolygon(cb);
    if (h)
      for (const WorldPt3& p : pts) JD_Add3DPolyVertex(cb, h, p, false);
    return h;
  }
  static WorldPt3 At(const WorldPt& p, double z) {
    WorldPt3 q;
    q.x = p.x, q.y = p.y, q.z = z;
    return q;
  }
  void Put(KDObjectHandle body, KDObjectHandle group) {
    if (body) JD_AddObjectToContainer(cb, body, group);
  }

  // Posts swept from the top down (a side-mounted one with its knee and
  // leg), each cut by the handrail so it ends inside it, into the model
  // posts group.
  void fill_posts(tag_positionen_class& posts) {
    if (!g.model_posts) return;
    const double top = gz_mm(s.m_hoehe_pfosten) + hr();
    const double w = gz_mm(gz_post_width(s));
    KDObjectHandle rail = gz_handrail_solid(g.model_handrail);
    const gz_handrail_axis axis = DriverAxis(posts);
    double O = 0;
    for (int i = 0; i < posts.count(); ++i) {
      const position_pfosten& p = *posts.at(i);
      const WorldPt& q = p.m_position_pkt;
      const double c = SlopeHeight(s, path, q);
      if (i == 0 && s.has(GZ_SLOPED)) O = std::fabs(c - gz_mm(s.m_et_hoehe_1));
      KDObjectHandle profile = nullptr;
      switch (s.m_pop_prof_pfosten) {
        case 1:
          profile = Profile(1, q, gz_mm(s.m_et_durchmesser_rund_pfosten), 0, 0);
          break;
        case 2:
          profile = Profile(2, q, gz_mm(s.m_et_breite_rechteck_pfosten), gz_mm(s.m_et_hoehe_rechteck_pfosten),
                            p.m_rotation);
          break;
        case 3:
          profile = Profile(3, q, gz_mm(s.m_et_durchmesser_achteck_pfosten), 0, p.m_rotation);
          break;
        case 4: {
          KDObjectHandle def = gSDK->GetNamedObject(s.m_str_pop_sym_profil_pfosten);
          KDObjectHandle first = def ? JD_FirstMemberObject(cb, def) : nullptr;
          if (!first) {
            gz_set_error(err, 25);
            return;
          }
          if (i == 0) KeepInProfileGroup(g.object, s.m_str_pop_sym_profil_pfosten);
          profile = JD_DuplicateObject(cb, first);
          if (!profile) break;
          JD_MoveObject(cb, profile, q.x, q.y);
          WorldRect box{};
          if (p.m_rotation != 0 && JD_GetObjectBounds(cb, profile, &box))
            JD_RotateObject(cb, profile, Pt((box.left + box.right) / 2, (box.top + box.bottom) / 2), p.m_rotation);
          break;
        }
        case 5:
          // The own 3D symbol stands in place of the post: no sweep, no cuts.
          // It travels with the railing as a profile symbol does, whether or
          // not the plan shows the posts.
          if (!SymbolPost(p, c)) return;
          if (i == 0) KeepInProfileGroup(g.object, s.m_str_pop_sym_3D_symbol_eigen_pfosten);
          continue;
        default:
          break;
      }
      if (!profile) continue;
      std::vector<WorldPt3> pts = {At(q, top)};
      if (s.has(GZ_POST_OVERHANG)) {
        const double knee = w / 2 - gz_mm(s.m_et_hoehe_ueberst_pfosten) - gz_mm(p.m_versatz_unten);
        const double reach = gz_mm(s.m_et_abst_ueberst_pfosten) - w / 2;
        const WorldPt leg = Rotate(Pt(q.x, s.m_pop_boden_ist_pfosten == 1 ? q.y + reach : q.y - reach), q, p.m_rotation);
        pts.push_back(At(q, knee));
        pts.push_back(At(leg, knee));
      } else {
        pts.push_back(At(q, -gz_mm(p.m_versatz_unten) - O));
      }
      // A copy of the whole handrail body cuts the post.
      KDObjectHandle cutter = rail ? gSDK->DuplicateObject(rail) : nullptr;
      KDObjectHandle body = gz_sweep_cut(Path3D(pts), profile, c, top + c, cutter);
      // The outer posts of an open path pass both angled end cuts (a square
      // end is skipped): a short railing's first post may reach the end cut.
      if (body && !axis.closed && (i == 0 || i == posts.count() - 1))
        body = gz_cut_free_ends(s, g.object, body, axis, std::fabs(s.m_et_winkel_anfang_anfang_ende) < 1e-8,
                                std::fabs(s.m_et_winkel_ende_anfang_ende) < 1e-8);
      Put(body, g.model_posts);
    }
  }

  // A copy of the own 3D post symbol's 3D members, turned by the post's
  // rotation about the centre of their plan bounds and set onto the post's
  // point at its base height; false when the symbol is missing (error 26).
  bool SymbolPost(const position_pfosten& p, double c) {
    KDObjectHandle def = gSDK->GetNamedObject(s.m_str_pop_sym_3D_symbol_eigen_pfosten);
    if (!def || gSDK->GetObjectType(def) != kSymbolDefKind) {
      gz_set_error(err, 26);
      return false;
    }
    std::vector<KDObjectHandle> parts;
    for (KDObjectHandle m = JD_FirstMemberObject(cb, def); m; m = JD_NextObject(cb, m))
      if (kx_is_3d_object(cb, m)) parts.push_back(m);
    // The post's group is made whatever the symbol holds, empty for one
    // without 3D members.
    KDObjectHandle group = Group(b, g.model_posts, err);
    if (!group) return false;
    for (KDObjectHandle m : parts)
      if (KDObjectHandle copy = JD_DuplicateObject(cb, m)) JD_AddObjectToContainer(cb, copy, group);
    WorldRect box{};
    const bool bounded = JD_GetObjectBounds(cb, group, &box);
    const WorldPt centre = Pt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // Each part placed on its own: a solid moves by its placement only.
    for (KDObjectHandle m = JD_FirstMemberObject(cb, group); m; m = JD_NextObject(cb, m)) {
      if (bounded && p.m_rotation != 0) JD_RotateObject(cb, m, centre, p.m_rotation);
      double dx = p.m_position_pkt.x, dy = p.m_position_pkt.y, dz = c;
      JD_MoveObject3D(cb, m, dx, dy, dz);
    }
    return true;
  }

  // Brackets from the handrail's centre line down to the knee and across to
  // the wall, cut by the handrail, into the model brackets group.
  void fill_wall_brackets(tag_positionen_wandbef_class& walls) {
    if (!g.model_brackets) return;
    const double d = gz_mm(s.m_et_durchmesser_rund_rechteck_wandbef_pfosten);
    const double H = gz_mm(s.m_et_hoehe_handlauf);
    const double knee = H - 2 * hr() - gz_mm(s.m_et_hoehe_rechteck_wandbef_pfosten) + d / 2;
    const double reach = gz_mm(s.m_et_abstand_rechteck_wandbef_pfosten) + hw() / 2;
    if (s.m_pop_prof_befest_wand != 1 && s.m_pop_prof_befest_wand != 2) return;
    KDObjectHandle rail = gz_handrail_solid(g.model_handrail);
    for (int i = 0; i < walls.count(); ++i) {
      const position_wandbef& w = *walls.at(i);
      const WorldPt& q = w.m_position_pkt;
      const double A = SlopeHeight(s, path, q);
      const WorldPt wall = Rotate(Pt(q.x, s.m_pop_wand_ist_pfosten == 1 ? q.y + reach : q.y - reach), q, w.m_rotation);
      KDObjectHandle pathObj = Path3D({At(q, H - hr()), At(q, knee), At(wall, knee)});
      KDObjectHandle profile = Profile(s.m_pop_prof_befest_wand, q, d, d, w.m_rotation);
      KDObjectHandle cutter = rail ? gSDK->DuplicateObject(rail) : nullptr;
      Put(gz_sweep_cut(pathObj, profile, A, H + A - hr(), cutter), g.model_brackets);
    }
  }

  // The infill of every bay: panes, or bars and frame members along the
  // bay's segment path.
  void build_infill(tag_positionen_class& posts) {
    g.frame = Group(b, g.model, err);
    g.infill = Group(b, g.model, err);
    if (!g.frame || !g.infill) return;
    const gz_infill_bays bays = gz_lay_out_infill(s, gz_infill_path(g.object, path), path, posts);
    const gz_handrail_axis axis = InfillAxis(posts);
    if (s.m_gb_pop_rahmentyp_rahmen_scheibe == 2) {
      build_panes(bays, axis);
      return;
    }
    if (s.has(GZ_BARS_HORIZONTAL) || s.has(GZ_BARS_VERTICAL)) build_infill_bars(bays, axis);
    if (s.has(GZ_FRAME_SIDES) || s.has(GZ_FRAME_TOP) || s.has(GZ_FRAME_BOTTOM)) build_frame_members(bays, axis);
  }

  // Where the angled end cuts of the infill sit: the handrail's, or the
  // path's own ends (lengthened by the handrail's extensions on a sloped
  // railing) when the infill runs to the ends under a handrail that stops at
  // the posts.
  gz_handrail_axis InfillAxis(tag_positionen_class& posts) const {
    gz_handrail_axis axis = DriverAxis(posts);
    if (s.has(GZ_HANDRAIL) && s.has(GZ_HANDRAIL_ENDS_AT_POSTS) && !s.has(GZ_INFILL_ENDS_AT_POSTS) &&
        !path.closed && path.pts.size() >= 2) {
      std::vector<WorldPt> v = path.pts;
      if (s.has(GZ_SLOPED)) gz_extend_by_handrail(s, v);
      axis.axis_start = v.front();
      axis.start_into = v[1];
      axis.axis_end = v.back();
      axis.end_into = v[v.size() - 2];
    }
    return axis;
  }

  // The pane's two faces in plan, the host's offsets of the segment path
  // (arcs kept): B of a duplicate by -t/2, C of the path itself by +t/2;
  // each turned to run as the path turns. False when the host makes none.
  static bool PaneFaces(const gz_path& p, double t, gz_path& B, gz_path& C) {
    KDObjectHandle source = p.scratch();
    KDObjectHandle copy = source ? gSDK->DuplicateObject(source) : nullptr;
    KDObjectHandle b = copy ? gSDK->OffsetObject(copy, -t / 2, false) : nullptr;
    KDObjectHandle c = source ? gSDK->OffsetObject(source, t / 2, false) : nullptr;
    B = b ? gz_path::of_poly(b) : gz_path();
    C = c ? gz_path::of_poly(c) : gz_path();
    for (KDObjectHandle h : {source, copy, b, c})
      if (h) JD_DeleteObject(gHostCallBack, h, false);
    const bool clockwise = p.polygon().IsClockwise();
    for (gz_path* f : {&B, &C}) {
      f->kinds.resize(f->pts.size(), 0);
      f->radii.resize(f->pts.size(), 0);
      if (f->pts.size() < 2 || f->polygon().IsClockwise() == clockwise) continue;
      std::reverse(f->pts.begin(), f->pts.end());
      std::reverse(f->kinds.begin(), f->kinds.end());
      std::reverse(f->radii.begin(), f->radii.end());
    }
    return B.pts.size() >= 2 && C.pts.size() >= 2;
  }

  // One pane per segment path: t thick, centred on it, from the floor gap
  // up to the handrail gap below the post top; lengthened and cut where it
  // meets an angled free end. Its faces are the host's offsets of the
  // segment path, so a pane along an arc keeps the arc.
  void build_panes(const gz_infill_bays& bays, const gz_handrail_axis& axis) {
    const double t = gz_mm(s.m_et_breite_rahmen_scheibe);
    const double gf = gz_mm(s.m_et_abst_boden_rahmen_scheibe), gh = gz_mm(s.m_et_abst_handlauf_rahmen_scheibe);
    const double H = gz_mm(s.m_hoehe_pfosten);
    const bool open = !path.closed, sloped = s.has(GZ_SLOPED);
    const bool squareStart = !open || std::fabs(s.m_et_winkel_anfang_anfang_ende) < 1e-8;
    const bool squareEnd = !open || std::fabs(s.m_et_winkel_ende_anfang_ende) < 1e-8;
    const double a = 2 * hw();
    const size_t n = bays.curves.size();
    for (size_t i = 0; i < n; ++i) {
      gz_path p = bays.curves[i];
      // The polygon copy the lengthening reads its directions from.
      const std::vector<WorldPt>& flat = i < bays.pieces.size() ? bays.pieces[i].pts : p.pts;
      if (p.pts.size() < 2 || flat.size() < 2) continue;
      p.kinds.resize(p.pts.size(), 0);
      p.radii.resize(p.pts.size(), 0);
      const bool angledStart = i == 0 && bays.free_start && !squareStart;
      const bool angledEnd = i + 1 == n && bays.free_end && !squareEnd;
      if (angledStart) {
        p.pts.insert(p.pts.begin(), Along(flat[0], flat[1], -a));
        p.kinds.insert(p.kinds.begin(), 0);
        p.radii.insert(p.radii.begin(), 0);
        if (sloped) {
          p.pts.erase(p.pts.begin() + 1);
          p.kinds.erase(p.kinds.begin() + 1);
          p.radii.erase(p.radii.begin() + 1);
        }
        p.closed = false;
      }
      if (angledEnd) {
        p.pts.push_back(Along(flat.back(), flat[flat.size() - 2], -a));
        p.kinds.push_back(0);
        p.radii.push_back(0);
        if (sloped) {
          p.pts.erase(p.pts.end() - 2);
          p.kinds.erase(p.kinds.end() - 2);
          p.radii.erase(p.radii.end() - 2);
        }
        p.closed = false;
      }
      if (p.pts.size() < 2) continue;
      double zb = 0, zc = 0;
      if (sloped && path.pts.size() >= 2) {
        zb = gz_slope_height(s, path.pts[0], path.pts[1], p.pts[0], p.pts[1], p.pts[0]);
        zc = gz_slope_height(s, path.pts[0], path.pts[1], p.pts[0], p.pts[1], p.pts[1]);
      }
      // The pane's two faces in plan.
      gz_path B, C;
      if (!PaneFaces(p, t, B, C)) continue;
      if (!sloped) {
        // C on, B back: the pane's closed outline. Its host curve, moved up
        // by the floor gap, is extruded up to the handrail gap below the
        // post top; the curve itself then goes (recorded for undo).
        gz_path outline = C;
        outline.pts.insert(outline.pts.end(), B.pts.rbegin(), B.pts.rend());
        outline.kinds.insert(outline.kinds.end(), B.kinds.rbegin(), B.kinds.rend());
        outline.radii.insert(outline.radii.end(), B.radii.rbegin(), B.radii.rend());
        outline.closed = true;
        KDObjectHandle ring = outline.scratch();
        if (!ring) continue;
        kx_update_object_tree(ring);
        KDObjectHandle curve = gSDK->ConvertToNURBS(ring, false);
        JD_DeleteObject(cb, ring, false);
        if (!curve) continue;
        const double bottom = b.to_host_point_3d(WorldPt3{0, 0, gf}).z;
        const double top = b.to_host_point_3d(WorldPt3{0, 0, H - gh}).z;
        gSDK->MoveObject3D(curve, 0, 0, b.to_host_length(gf));
        KDObjectHandle body = gSDK->CreateExtrude(curve, bottom, top - bottom);
        JD_RecordObjectBeforeDelete(cb, curve);
        JD_DeleteObject(cb, curve, true);
        if (!body) continue;
        b.mark_3d(body);
        JD_AddObjectToContainer(cb, body, g.frame);
        JD_ResetObject(cb, body);
        if (angledStart || angledEnd) {
          KDObjectHandle cut = gz_cut_free_ends(s, g.object, body, axis, !angledStart, !angledEnd);
          if (cut && cut != body) JD_AddObjectToContainer(cb, cut, g.frame);
        }
        continue;
      }
      // A sloped pane: six faces between its two ends, the end faces
      // upright.
      const WorldPt M = C.pts[0], N = C.pts[1], O = B.pts[0], P = B.pts[1];
      const double lb = gf + zb, lc = gf + zc, ub = H + zb - gh, uc = H + zc - gh;
      const std::vector<WorldPt3> bottom = {At(M, lb), At(N, lc), At(P, lc), At(O, lb)};
      const std::vector<WorldPt3> top = {At(M, ub), At(N, uc), At(P, uc), At(O, ub)};
      const std::vector<WorldPt3> startFace = {At(M, lb), At(M, ub), At(O, ub), At(O, lb)};
      const std::vector<WorldPt3> endFace = {At(N, lc), At(N, uc), At(P, uc), At(P, lc)};
      const std::vector<WorldPt3> faceB = {At(O, ub), At(O, lb), At(P, lc), At(P, uc)};
      const std::vector<WorldPt3> faceC = {At(M, lb), At(M, ub), At(N, uc), At(N, lc)};
      const bool cut = angledStart || angledEnd;
      // A face the end cut reaches is cut by the host as a body is.
      auto face = [&](const std::vector<WorldPt3>& f, bool keep) {
        if (!keep) return;
        KDObjectHandle h = b.add_polygon3d(cb, g.frame, f.data(), int32_t(f.size()), true, nullptr, err);
        if (h && cut) gz_cut_free_ends(s, g.object, h, axis, squareStart, squareEnd);
      };
      face(bottom, true);
      face(top, true);
      face(startFace, !angledStart);
      face(endFace, !angledEnd);
      face(faceB, true);
      face(faceC, true);
    }
  }

  // ---- frame members and bars ----

  using Line = std::vector<WorldPt>;
  using Line3 = std::vector<WorldPt3>;

  bool Open() const { return !path.closed; }
  bool SquareStart() const { return path.closed || std::fabs(s.m_et_winkel_anfang_anfang_ende) < 1e-8; }
  bool SquareEnd() const { return path.closed || std::fabs(s.m_et_winkel_ende_anfang_ende) < 1e-8; }
  // The first panel meets an angled free start, the last an angled free end.
  bool AngledStart(const gz_infill_bays& bays, size_t i) const { return bays.free_start && i == 0 && !SquareStart(); }
  bool AngledEnd(const gz_infill_bays& bays, size_t i, size_t n) const {
    return bays.free_end && i + 1 == n && !SquareEnd();
  }

  static double LengthOf(const Line& p) {
    double l = 0;
    for (size_t k = 1; k < p.size(); ++k) l += Dist(p[k - 1], p[k]);
    return l;
  }
  // The point at a distance along p, the distance held to the line.
  static WorldPt PointAt(const Line& p, double d) {
    if (p.empty()) return WorldPt{};
    for (size_t k = 1; k < p.size(); ++k) {
      const double l = Dist(p[k - 1], p[k]);
      if (d <= l || k + 1 == p.size()) {
        const double t = l > 0 ? std::min(1.0, std::max(0.0, d / l)) : 0;
        return Pt(p[k - 1].x + (p[k].x - p[k - 1].x) * t, p[k - 1].y + (p[k].y - p[k - 1].y) * t);
      }
      d -= l;
    }
    return p.front();
  }
  // p trimmed by t at both ends; a line shorter than 2t keeps only its middle
  // (both ends there), where its crossed cut points would meet.
  static Line Trimmed(const Line& p, double t) {
    if (p.size() < 2 || t <= 0) return p;
    const double L = LengthOf(p);
    if (2 * t >= L) {
      const WorldPt m = PointAt(p, L / 2);
      return {m, m};
    }
    Line out{PointAt(p, t)};
    double at = 0;
    for (size_t k = 1; k + 1 < p.size(); ++k) {
      at += Dist(p[k - 1], p[k]);
      if (at > t + 1e-9 && at < L - t - 1e-9) out.push_back(p[k]);
    }
    out.push_back(PointAt(p, L - t));
    return out;
  }
  // The base height of a point of a panel whose first edge runs from v1 to
  // v2: between the height points over x, over y for a run along y.
  double Z(const Line& edge, const WorldPt& q) const {
    if (!s.has(GZ_SLOPED) || path.pts.size() < 2 || edge.size() < 2) return 0;
    return gz_slope_height(s, path.pts[0], path.pts[1], edge[0], edge[1], q);
  }
  // A panel at an angled free end reaches past it by the handrail's
  // continuation on a sloped railing, and by twice the handrail's width
  // unless it is drawn as bare lines, so the cut there has material; a
  // sloped panel stays a two-vertex line.
  void Extend(Line& p, int16_t form, const gz_infill_bays& bays, size_t i, size_t n) const {
    if (!Open() || p.size() < 2) return;
    const bool sloped = s.has(GZ_SLOPED);
    const double W = form != 1 ? 2 * hw() : 0;
    if (AngledStart(bays, i)) {
      const int16_t r = s.m_radio_anfang_hor_schraeg_handlauf;
      const double E = (sloped ? gz_mm(r == 69 ? s.m_et_hor_anfang_handlauf : r == 70 ? s.m_et_schraeg_anfang_handlauf : 0)
                               : 0) + W;
      if (E > 0) {
        p.insert(p.begin(), Along(p[0], p[1], -E));
        if (sloped) p.erase(p.begin() + 1);
      }
    }
    if (AngledEnd(bays, i, n)) {
      const int16_t r = s.m_radio_ende_hor_schraeg_handlauf;
      const double E = (sloped ? gz_mm(r == 76 ? s.m_et_hor_ende_handlauf : r == 77 ? s.m_et_schraeg_ende_handlaufe : 0)
                               : 0) + W;
      if (E > 0) {
        p.push_back(Along(p.back(), p[p.size() - 2], -E));
        if (sloped) p.erase(p.end() - 2);
      }
    }
  }
  // A line at a height: on a level railing each vertex at z, on a sloped one
  // the first two at z over their base heights (the slope's coordinate
  // chosen by the first edge of edge, of p itself without one).
  Line3 Raised(const Line& p, double z, const Line* edge = nullptr) const {
    Line3 out;
    if (!s.has(GZ_SLOPED)) {
      for (const WorldPt& q : p) out.push_back(At(q, z));
      return out;
    }
    for (size_t k = 0; k < 2 && k < p.size(); ++k) out.push_back(At(p[k], z + Z(edge ? *edge : p, p[k])));
    return out;
  }
  // The level stub of a flat or rectangular member on a slope: a point a
  // hair before the first vertex at its height, so the profile starts square
  // in plan.
  static void Stub(Line3& l) {
    if (l.size() < 2) return;
    WorldPt3 q{}, end{};
    wp3_segment_extend(l[0], l[1], 0.0007, 0, q, end);
    q.z = l[0].z;
    l.insert(l.begin(), q);
  }
  // The point of the segment a-b nearest to q.
  static WorldPt Foot(const WorldPt& a, const WorldPt& b, const WorldPt& q) {
    const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    const double t = l2 > 0 ? std::min(1.0, std::max(0.0, ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / l2)) : 0;
    return Pt(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  }
  KDObjectHandle Line3D(const Line3& pts) { return pts.size() >= 2 ? Path3D(pts) : nullptr; }
  // A member or bar profile about the origin, x across and y up: a strip of
  // width a, a circle of diameter a or a rectangle a by b.
  KDObjectHandle SectionProfile(int16_t form, double a, double b) {
    if (form == 2) return JD_CreateLine(cb, Pt(-a / 2, 0), Pt(a / 2, 0));
    if (form == 3) return Profile(1, Pt(0, 0), a, 0, 0);
    if (form == 4) return Profile(2, Pt(0, 0), a, b, 0);
    return nullptr;
  }
  // A profile turned about its centre by minus a plan direction above 0.
  void TurnProfile(KDObjectHandle profile, double angle) {
    WorldRect box{};
    if (profile && angle > 0 && JD_GetObjectBounds(cb, profile, &box))
      JD_RotateObject(cb, profile, Pt((box.left + box.right) / 2, (box.top + box.bottom) / 2), -angle);
  }
  // The profile set square onto the start of the line and swept along it;
  // the line and the profile are used up.
  KDObjectHandle SweepAlong(KDObjectHandle line, KDObjectHandle profile) {
    kx_update_object_tree(line);
    kx_update_object_tree(profile);
    KDObjectHandle curve = line ? gSDK->ConvertToNURBS(line, false) : nullptr;
    KDObjectHandle body = curve && profile ? gSDK->ExtrudeAlongPath(curve, profile, false, 1.0, false, false) : nullptr;
    for (KDObjectHandle h : {curve, line, profile})
      if (h) JD_DeleteObject(cb, h, false);
    return body;
  }
  // A swept member or bar cut at the railing's angled free ends it meets.
  KDObjectHandle CutAtFreeEnds(KDObjectHandle body, const gz_infill_bays& bays, size_t i, size_t n,
                               const gz_handrail_axis& axis) const {
    if (!body || !Open() || !(AngledStart(bays, i) || AngledEnd(bays, i, n))) return body;
    return gz_cut_free_ends(s, g.object, body, axis, i > 0 || SquareStart(), i + 1 < n || SquareEnd());
  }

  // The frame members of every panel: top and bottom along the panel, a side
  // at each end, as bare lines (form 1) or swept strips, tubes or
  // rectangular tubes; a tube's sides stand its half size inside the panel
  // ends. No side stands at an angled free end, where the top and bottom
  // are cut instead.
  void build_frame_members(const gz_infill_bays& bays, const gz_handrail_axis& axis) {
    const int16_t form = s.m_pop_form_rahmen_scheibe;
    if (form < 1 || form > 4) return;
    const double w = gz_mm(s.m_et_breite_rahmen_scheibe), h = gz_mm(s.m_et_hoehe_rahmen_scheibe);
    const double t = form == 3 ? w / 2 : form == 4 ? h / 2 : 0;
    const double zBottom = gz_mm(s.m_et_abst_boden_rahmen_scheibe) + (s.has(GZ_FRAME_BOTTOM) ? t : 0);
    const double zTop = gz_mm(s.m_hoehe_pfosten) - gz_mm(s.m_et_abst_handlauf_rahmen_scheibe) - (s.has(GZ_FRAME_TOP) ? t : 0);
    const bool sloped = s.has(GZ_SLOPED);
    const size_t n = bays.pieces.size();
    for (size_t i = 0; i < n; ++i) {
      Line P = bays.pieces[i].pts;
      if (P.size() < 2) continue;
      Extend(P, form, bays, i, n);
      Line3 B = Raised(P, zBottom), T = Raised(P, zTop);
      // The sides' feet and heads.
      Line3 S1, S2;
      if (form == 3 || form == 4) {
        const Line q = Trimmed(P, t);
        S1 = {At(q.front(), zBottom + Z(q, q.front())), At(q.front(), zTop + Z(q, q.front()))};
        S2 = {At(q.back(), zBottom + Z(q, q.back())), At(q.back(), zTop + Z(q, q.back()))};
      } else {
        S1 = {B.front(), T.front()};
        S2 = {B.back(), T.back()};
      }
      if (sloped && (form == 2 || form == 4)) {
        Stub(T);
        Stub(B);
      }
      const bool noStart = AngledStart(bays, i), noEnd = AngledEnd(bays, i, n);
      const bool sides = s.has(GZ_FRAME_SIDES);
      if (form == 1) {
        if (s.has(GZ_FRAME_TOP)) Put(Line3D(T), g.frame);
        if (s.has(GZ_FRAME_BOTTOM)) Put(Line3D(B), g.frame);
        if (sides && !noStart) Put(Line3D(S1), g.frame);
        if (sides && !noEnd) Put(Line3D(S2), g.frame);
        continue;
      }
      for (const auto& [on, line] : {std::pair<bool, const Line3*>{s.has(GZ_FRAME_TOP), &T},
                                     std::pair<bool, const Line3*>{s.has(GZ_FRAME_BOTTOM), &B}})
        if (on) Put(CutAtFreeEnds(SweepAlong(Line3D(*line), SectionProfile(form, w, h)), bays, i, n, axis), g.frame);
      if (!sides) continue;
      const size_t m = P.size();
      if (!noStart) {
        KDObjectHandle profile = SectionProfile(form, w, h);
        if (form == 2 || form == 4) TurnProfile(profile, kx_direction_angle_deg(P[0], P[1]));
        Put(SweepAlong(Line3D(S1), profile), g.frame);
      }
      if (!noEnd) {
        KDObjectHandle profile = SectionProfile(form, w, h);
        if (form == 2 || form == 4) TurnProfile(profile, kx_direction_angle_deg(P[m - 2], P[m - 1]));
        Put(SweepAlong(Line3D(S2), profile), g.frame);
      }
    }
  }

  // One bar along its path: the bare line (form 1), or its profile swept
  // along it and cut where the panel meets an angled free end.
  void Bar(const Line3& pathPts, double turn, const gz_infill_bays& bays, size_t i, size_t n,
           const gz_handrail_axis& axis) {
    const int16_t form = s.m_pop_form_staebe_rahmen_scheibe;
    KDObjectHandle line = Line3D(pathPts);
    if (!line) return;
    if (form == 1) {
      Put(line, g.infill);
      return;
    }
    KDObjectHandle profile =
        SectionProfile(form, gz_mm(s.m_et_stabdicke_rahmen_scheibe), gz_mm(s.m_et_stabtiefe_rahmen_scheibe));
    if (form == 2 || form == 4) TurnProfile(profile, turn);
    Put(CutAtFreeEnds(SweepAlong(line, profile), bays, i, n, axis), g.infill);
  }

  // The bars of every panel between the inner faces of the frame members
  // that are on (their half sizes narrow the space even where the members
  // are drawn as lines), with equal clear gaps below the greatest gap:
  // horizontal bars along the panel, vertical ones across it, or on a
  // straight panel in diagonal mode a lattice of rising and falling bars.
  void build_infill_bars(const gz_infill_bays& bays, const gz_handrail_axis& axis) {
    const int16_t form = s.m_pop_form_staebe_rahmen_scheibe;
    if (form < 1 || form > 4) return;
    const double sb = gz_mm(s.m_et_stabdicke_rahmen_scheibe), depth = gz_mm(s.m_et_stabtiefe_rahmen_scheibe);
    const double g = gz_mm(s.m_et_max_abst_rahmen_scheibe);
    const double c = form == 3 ? sb : form == 4 ? depth : 0;
    // Without a bar size and a gap there is nothing to divide by: no bars.
    if (!(c + g > 0)) return;
    const int16_t mform = s.m_pop_form_rahmen_scheibe;
    const double mw = gz_mm(s.m_et_breite_rahmen_scheibe), mh = gz_mm(s.m_et_hoehe_rahmen_scheibe);
    const double half = mform == 3 ? mw / 2 : mform == 4 ? mh / 2 : 0;
    const double fTop = s.has(GZ_FRAME_TOP) ? half : 0, fBottom = s.has(GZ_FRAME_BOTTOM) ? half : 0;
    const double fSide = s.has(GZ_FRAME_SIDES) ? half : 0;
    const double sB = fBottom - c / 2, sV = 2 * fSide - c / 2;
    const double gf = gz_mm(s.m_et_abst_boden_rahmen_scheibe), top = gz_mm(s.m_hoehe_pfosten) - gz_mm(s.m_et_abst_handlauf_rahmen_scheibe);
    const bool sloped = s.has(GZ_SLOPED);
    const size_t n = bays.pieces.size();
    for (size_t i = 0; i < n; ++i) {
      const Line Q = bays.pieces[i].pts;
      if (Q.size() < 2) continue;
      Line P = Q;
      Extend(P, form, bays, i, n);
      bool straight = false;
      if (s.has(GZ_BARS_DIAGONAL)) {
        straight = true;
        for (const WorldPt& v : P) straight = straight && Dist(Foot(P.front(), P.back(), v), v) <= 0.1;
      }
      const Line inner = Trimmed(P, fSide);
      Line3 L0 = Raised(inner, gf + fBottom, &P);
      const double z0 = Z(P, P[0]);
      const double zTop = top + z0 - fTop, zBottom = gf + z0 + fBottom;
      if (sloped && (form == 2 || form == 4)) Stub(L0);
      if (L0.size() < 2) continue;
      const WorldPt3 Sa = L0.front(), Se = L0.back();
      const double ZE = Se.z;
      auto bottomAt = [&](const WorldPt& q) { return At(q, gf + Z(P, q) + fBottom); };
      auto topAt = [&](const WorldPt& q) { return At(q, top + Z(P, q) - fTop); };
      const double Lq = LengthOf(Q);
      const double Hs = zTop - zBottom - (fTop + fBottom) + c, Ls = Lq - 4 * fSide + c;
      if (!straight) {
        const double qH = Hs / (c + g), qV = Ls / (c + g);
        if (s.has(GZ_BARS_HORIZONTAL) && qH > 0 && qH < kGZMaxPositions) {
          const int32_t nH = int32_t(qH) + 1;
          const double rH = Hs / nH;
          for (int32_t k = 1; k < nH; ++k) {
            Line3 bar = L0;
            for (WorldPt3& q : bar) q.z += sB + k * rH;
            Bar(bar, 0, bays, i, n, axis);
          }
        }
        if (s.has(GZ_BARS_VERTICAL) && qV > 0 && qV < kGZMaxPositions) {
          const int32_t nV = int32_t(qV) + 1;
          const double rV = Ls / nV;
          for (int32_t k = 1; k < nV; ++k) {
            const WorldPt p = PointAt(Q, sV + k * rV);
            // The profile turns with the edge of the panel that holds p.
            double turn = 0;
            for (size_t e = 1; e < P.size(); ++e)
              if (Dist(Foot(P[e - 1], P[e], p), p) <= 1e-7) {
                turn = kx_direction_angle_deg(P[e - 1], P[e]);
                break;
              }
            Bar({bottomAt(p), topAt(p)}, turn, bays, i, n, axis);
          }
        }
        continue;
      }
      // Diagonal mode: four walks round the panel with one step, the rising
      // bars from the start edge and the bottom to the end edge and the top,
      // the falling ones from the top and the start edge to the bottom and
      // the end edge. A walk point beyond the panel is held at its end.
      const double Hd = Hs, D0 = zTop - zBottom;
      const double qD = (Lq + Hd) / (c + g);
      if (!(qD > 0)) continue;
      const int32_t nD = int32_t(std::min<double>(qD, kGZMaxPositions - 1)) + 1;
      const double r = (Lq + Hd) / nD;
      Line R(Q.rbegin(), Q.rend());
      auto up = [](const WorldPt3& q, double z) { return At(Pt(q.x, q.y), z); };
      const size_t count = size_t(nD);
      std::vector<WorldPt3> A(count), C(count), Bw(count), D(count);
      for (int32_t j = 0; j < nD; ++j) {
        const double t = j * r;
        A[size_t(j)] = t < Hd ? up(Sa, zTop - t) : bottomAt(PointAt(Q, t - D0));
        C[size_t(j)] = t < Hd ? up(Se, ZE + t) : topAt(PointAt(R, t - D0));
        Bw[size_t(j)] = t < Lq ? topAt(PointAt(R, t)) : up(Sa, zTop - (t - Lq));
        D[size_t(j)] = t < Lq ? bottomAt(PointAt(Q, t)) : up(Se, ZE + (t - Lq));
      }
      for (int32_t k = 1; k < nD; ++k) {
        if (s.has(GZ_BARS_HORIZONTAL)) {
          Line3 bar = {A[size_t(k)], C[size_t(nD - k)]};
          if (form == 2 || form == 4) Stub(bar);
          Bar(bar, 0, bays, i, n, axis);
        }
        if (s.has(GZ_BARS_VERTICAL)) {
          Line3 bar = {Bw[size_t(k)], D[size_t(nD - k)]};
          if (form == 2 || form == 4) Stub(bar);
          Bar(bar, 0, bays, i, n, axis);
        }
      }
    }
  }
};

// The document's default start and end markers, kept while the railing is
// drawn: its lines and outlines carry no markers, and the user's next lines
// get theirs back when the drawing ends, whichever way it ends.
class RailingMarkerDefaults {
 public:
  RailingMarkerDefaults() {
    if (!gSDK) return;
    gSDK->GetDefaultBeginningMarker(fBegin, fBeginShown);
    gSDK->GetDefaultEndMarker(fEnd, fEndShown);
    gSDK->SetDefaultBeginningMarker(fBegin, false);
    gSDK->SetDefaultEndMarker(fEnd, false);
  }
  ~RailingMarkerDefaults() {
    if (!gSDK) return;
    gSDK->SetDefaultBeginningMarker(fBegin, fBeginShown);
    gSDK->SetDefaultEndMarker(fEnd, fEndShown);
  }
  RailingMarkerDefaults(const RailingMarkerDefaults&) = delete;
  RailingMarkerDefaults& operator=(const RailingMarkerDefaults&) = delete;

 private:
  SMarkerStyle fBegin{}, fEnd{};
  bool fBeginShown = false, fEndShown = false;
};

// The document's default attributes, every part of them, kept while the
// railing is drawn and written back when the drawing ends: the drawing
// (its error placeholder above all) changes them for its own objects only.
class RailingAttributeDefaults {
 public:
  RailingAttributeDefaults() {
    fKept.set_use_flags(1);
    fKept.read_document_defaults(gHostCallBack);
  }
  ~RailingAttributeDefaults() { fKept.apply_to_document(gHostCallBack); }
  RailingAttributeDefaults(const RailingAttributeDefaults&) = delete;
  RailingAttributeDefaults& operator=(const RailingAttributeDefaults&) = delete;

 private:
  objattrkram14 fKept;
};

}  // namespace

kxerror& gelaender_zaun::build_posts(kxerror& result, pio_erzeugen_par& builder, regen_context&, KDObjectHandle object,
                                     gz_part_groups& groups, regen_check_record*, tag_positionen_class& posts,
                                     WorldPt* axisStart, WorldPt* axisEnd) const {
  groups.model_posts = Group(builder, groups.model, result);
  const gz_path path = gz_path::of_object(object);
  Model{*this, builder, path, groups, result, axisStart, axisEnd}.fill_posts(posts);
  return result;
}

kxerror& gelaender_zaun::build_wall_brackets(kxerror& result, pio_erzeugen_par& builder, regen_context&,
                                             KDObjectHandle object, gz_part_groups& groups, regen_check_record*,
                                             tag_positionen_wandbef_class& walls) const {
  groups.model_brackets = Group(builder, groups.model, result);
  const gz_path path = gz_path::of_object(object);
  Model{*this, builder, path, groups, result, nullptr, nullptr}.fill_wall_brackets(walls);
  return result;
}

regen_context gz_regen_context(KDObjectHandle object) {
  regen_context context;
  context.init();
  KDObjectHandle parent = object ? JD_GetParentObject(gHostCallBack, object) : nullptr;
  context.set_object(parent, kx_object_layer_scale(gHostCallBack, object));
  context.run_check = 1;
  return context;
}

kxerror& gelaender_zaun::regenerate(kxerror& result, regen_context& context, KDObjectHandle object) {
  return regenerate(result, &context, object);
}

kxerror& gelaender_zaun::regenerate(kxerror& result, regen_context* contextIn, KDObjectHandle object) {
  gelaender_zaun& s = *this;
  result.clear();
  CallBackBlock* cb = gHostCallBack;
  std::unique_ptr<regen_check_record> checkRecord(new (std::nothrow) regen_check_record);
  if (!checkRecord) {
    gz_set_error(result, 2);
    return result;
  }
  regen_check_record& record = *checkRecord;
  record.reset();
  const RailingMarkerDefaults markers;
  pio_erzeugen_par b;
  b.reset();
  b.use_host_units();
  b.set_origin(0, 0, 0);
  // Each body stays one extrude (the document's solids are its meshes).
  b.bodies_to_solids = false;
  kxerror builderDefault;
  gz_set_error(builderDefault, 1);
  b.set_error(builderDefault);
  if (!object) {
    gz_set_error(result, 5);
    return result;
  }
  if (!contextIn) {
    gz_set_error(result, 11);
    return result;
  }
  regen_context& context = *contextIn;

  // The settings checks; a failure is kept in the context and drawn as the
  // placeholder.
  kxerror_list list;
  list.clear();
  list.set_slot_mark(0, 1);
  kxerror checked = s.check_settings(list);
  context.failed = checked.failed();
  context.error = checked;
  if (checked.is_ok()) {
    s.check(checked, &context, &record);
    context.failed = context.failed || checked.failed();
    context.error = checked;
  }

  // The document's default attributes, and host variable 9, go back as
  // they were once the drawing is done; the parts keep the defaults once
  // more, to be written back after the placeholder.
  const RailingAttributeDefaults defaults;
  const kx_saved_host_variable flag9(9);
  const RailingAttributeDefaults partDefaults;
  s.import_missing_symbols();
  gz_part_groups g;
  g.init();
  g.object = object;
  const gz_path path = gz_path::of_object(object);
  kxerror r;
  g.plan = Group(b, object, r);
  g.model = Group(b, object, r);
  tag_positionen_class posts;
  tag_positionen_wandbef_class walls;
  if (!context.failed && r.is_ok()) {
    const bool onPosts = s.m_pop_pfosten_groubbox == 2, onWalls = s.m_pop_pfosten_groubbox == 3;
    // Both lists are read whatever stands under the railing, and an
    // unreadable one leaves the placeholder. A railing stores only the list
    // of the supports it was set up with, though: reading a list it never
    // had would fail and turn every railing into the placeholder, so a list
    // the object lacks for supports it does not use stays empty. Of two
    // failed reads the first is answered: the second's success must not
    // hide it.
    const auto read = [&](auto& list, bool used, int32_t tag) {
      if (!used && !gSDK->FindAttachedData(object, tag)) return;
      const kxerror e = list.read_from_object(object);
      if (r.is_ok()) r = e;
    };
    read(posts, onPosts, kGZPostTag);
    read(walls, onWalls, kGZWallTag);
    // Arms of projecting posts and of wall attachments.
    if (r.is_ok() && onPosts && s.has(GZ_POST_OVERHANG) && s.m_pop_prof_pfosten != 5 &&
        s.has(GZ_POST_ENDS_IN_PLAN)) {
      g.plan_ends = Group(b, g.plan, r);
      if (g.plan_ends) gz_post_arms(s, object, g.plan_ends, posts, false);
    }
    if (r.is_ok() && onWalls && s.has(GZ_ATTACHMENT_ENDS_IN_PLAN)) {
      g.plan_ends = Group(b, g.plan, r);
      if (g.plan_ends) gz_wall_attachment_arms(s, object, g.plan_ends, walls, false);
    }
    // The handrail band, or the infill band without a handrail. Its cut
    // points serve the end posts and the wall attachments too.
    // The axis ends are where the plan band ends; they start undefined, not
    // at (0, 0). A railing drawn without a band has no axis ends, and (0, 0),
    // the path's first vertex in the object, would cut both outer posts
    // there: the last one at the railing's start with the end's angle.
    WorldPt start = kGZNoPoint, end = kGZNoPoint;
    const bool havePosts = onPosts && posts.count() > 0;
    const WorldPt* firstPost = havePosts ? &posts.at(0)->m_position_pkt : nullptr;
    const WorldPt* lastPost = havePosts ? &posts.at(posts.count() - 1)->m_position_pkt : nullptr;
    auto put = [&](KDObjectHandle h, KDObjectHandle group) {
      if (h && group) JD_AddObjectToContainer(cb, h, group);
    };
    if (r.is_ok() && s.has(GZ_HANDRAIL)) {
      g.plan_handrail = Group(b, g.plan, r);
      put(gz_handrail_outline(s, object, firstPost, lastPost, start, end), g.plan_handrail);
    } else if (r.is_ok() && onPosts && s.has(GZ_INFILL)) {
      bool isLine = false;
      KDObjectHandle band = gz_infill_outline(s, object, firstPost, lastPost, isLine, start, end);
      if (!isLine) {
        g.plan_infill = Group(b, g.plan, r);
        put(band, g.plan_infill);
      } else if (band) {
        // An infill without breadth in plan shows as its bare axis, drawn
        // like the bare path: unfilled and outside the infill's attributes.
        g.plan_path = Group(b, g.plan, r);
        JD_SetFillPattern(cb, band, 0);
        JD_ResetObject(cb, band);
        if (g.plan_path)
          put(band, g.plan_path);
        else
          JD_DeleteObject(cb, band, false);
      }
    }
    if (r.is_ok() && onPosts && (s.has(GZ_POSTS_IN_PLAN) || s.has(GZ_POST_ENDS_IN_PLAN))) {
      g.plan_posts = Group(b, g.plan, r);
      if (g.plan_posts) gz_post_symbols(s, object, g.plan_posts, posts, start, end);
    }
    if (r.is_ok() && onWalls && (s.has(GZ_ATTACHMENTS_IN_PLAN) || s.has(GZ_ATTACHMENT_ENDS_IN_PLAN))) {
      g.plan_attachments = Group(b, g.plan, r);
      if (g.plan_attachments) gz_wall_attachment_symbols(s, object, g.plan_attachments, walls, start, end);
    }
    // The bare path when nothing else would show the railing in plan.
    const bool bare =
        !s.has(GZ_HANDRAIL) &&
        ((!onPosts && !onWalls) ||
         (onPosts && !s.has(GZ_POSTS_IN_PLAN) && !s.has(GZ_INFILL) &&
          !(s.has(GZ_POST_OVERHANG) && s.has(GZ_POST_ENDS_IN_PLAN))) ||
         (onWalls && !s.has(GZ_ATTACHMENTS_IN_PLAN) && !s.has(GZ_ATTACHMENT_ENDS_IN_PLAN)));
    if (r.is_ok() && bare && path.pts.size() >= 2) {
      g.plan_path = Group(b, g.plan, r);
      // A copy of the path itself, so its arcs and curves stay as drawn.
      KDObjectHandle source = JD_GetCustomObjectPath(cb, object);
      KDObjectHandle line = source ? JD_DuplicateObject(cb, source) : nullptr;
      if (line && g.plan_path) {
        const int16_t n = JD_GetPolyVertexCount(cb, line);
        for (int16_t i = 0; i < n; ++i) gSDK->SetVertexVisibility(line, i, true);
        JD_SetPolyClosed(cb, line, path.closed);
        JD_SetFillPattern(cb, line, 0);
        JD_ResetObject(cb, line);
        JD_AddObjectToContainer(cb, line, g.plan_path);
      } else if (line) {
        JD_DeleteObject(cb, line, false);
      }
    }
    // The model.
    if (r.is_ok() && s.m_pop_basis_anzeigeart == 2) {
      if (s.has(GZ_HANDRAIL)) s.build_handrail_body(r, b, context, object, g, &record, firstPost, lastPost, &start, &end);
      if (r.is_ok() && onPosts) {
        s.build_posts(r, b, context, object, g, &record, posts, &start, &end);
        if (r.is_ok() && s.has(GZ_INFILL)) {
          kxerror infillResult;
          Model infill{s, b, path, g, infillResult, &start, &end};
          infill.build_infill(posts);
        }
      }
      if (r.is_ok() && onWalls) s.build_wall_brackets(r, b, context, object, g, &record, walls);
    }
  }

  if (r.failed() || context.failed) {
    g.delete_groups();
    // A failed check drew nothing: the placeholder says the railing could
    // not be drawn, and the caller gets the check's own error.
    kxerror shown = r;
    if (shown.is_ok()) gz_set_error(shown, 1);
    const double w = kx_paper_length_at_layer_scale(50);
    fehlerobjekt_2d_erzeugen(cb, b, w, w / 8, 0, object, shown);
    result = context.failed && context.error.failed() ? context.error : shown;
    return result;
  }

  if (!s.has(GZ_NO_ATTRIBUTES)) {
    if (s.kk.flags() & klassenkram14::kUse) {
      if (g.plan) s.kk.apply_to_object(cb, g.plan, nullptr);
      if (g.model) s.kk.apply_to_object(cb, g.model, nullptr);
    }
    const struct {
      KDObjectHandle h;
      int set;
    } parts[] = {{g.plan_handrail, 0}, {g.plan_posts, 1},     {g.plan_attachments, 1}, {g.plan_ends, 2},
                 {g.plan_infill, 3},   {g.model_handrail, 4}, {g.model_posts, 5},      {g.model_brackets, 5},
                 {g.frame, 6},         {g.infill, 6}};
    // Every part of each set is switched on before the sets are applied.
    for (gz_attribute_set& a : s.m_attr) a.set_all_used(1);
    for (const auto& p : parts) s.m_attr[p.set].apply(cb, p.h);
    if (g.infill && s.m_pop_form_staebe_rahmen_scheibe == 1) JD_SetFillPattern(cb, g.infill, 0);
  }
  g.prune_empty_groups();
  return result;
}
