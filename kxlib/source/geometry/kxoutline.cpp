// The outline object and the builders of its segment list per object kind.
#include "kx/kxoutline.h"

#include <cmath>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxarcs.h"
#include "kx/kxbounds.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxfillets.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxobjects.h"
#include "kx/kxrecords.h"

namespace {

// Breaks a host object into an ordered list of line, arc and curve segments, then measures points
// against that list or builds new objects from it. set_obj is the entry: it checks the type and
// either calls the builder for it or has the host make a temporary polyline and walks that. The
// builders append through segment_anhaengen, which refuses once m_error is set, so the first error
// stops the list from growing. Cutting at a point finds the segment there and builds one object on
// each side of it. Objects made on the way are removed by hilfsobjekte_loeschen, which callers run
// before the outline goes.
constexpr int16_t kLine = 2, kRect = 3, kOval = 4, kPolygon = 5, kArc = 6, kQuarterArc = 12, kRoundRect = 13,
                  kPolyline = 21, kWall = 68, kRoundWall = 89, kNurbs = 111;
constexpr int16_t kRoundWallVariable = 570;
constexpr int16_t kComputedBoundsPreference = 92;

CallBackBlock* Cb() { return gHostCallBack; }
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }
bool Differ(const WorldPt& a, const WorldPt& b) { return std::fabs(a.x - b.x) >= 1e-10 || std::fabs(a.y - b.y) >= 1e-10; }

segmentdaten QuarterArc(double top, double left, double bottom, double right, double start) {
  segmentdaten s;
  s.kind = kx_segment_arc;
  s.top = top, s.left = left, s.bottom = bottom, s.right = right;
  s.start_angle = start;
  s.sweep = 90;
  // The end points are derived from the box and the angles, so these must be filled in first.
  s.endpunkte_berechnen(s.start_point, s.end_point);
  return s;
}

}  // namespace

kanten::kanten() { zuruecksetzen(); }

// The handles are copied, not the host objects, so both outlines name the same auxiliary object.
kanten::kanten(const kanten& o)
    : m_object(o.m_object),
      m_auxiliary(o.m_auxiliary),
      m_error(o.m_error),
      m_closed(o.m_closed),
      m_vertex_count(o.m_vertex_count),
      m_only_curves(o.m_only_curves),
      m_needs_conversion(o.m_needs_conversion),
      m_option(o.m_option) {
  // The copy's list is its own and starts empty.
  m_segments = new (std::nothrow) segmentdatenarray;
}

// Frees the list only; host objects still held in m_auxiliary or m_discard need
// hilfsobjekte_loeschen beforehand.
kanten::~kanten() { liste_freigeben(); }

void kanten::zuruecksetzen() {
  m_closed = m_only_curves = m_needs_conversion = false;
  m_vertex_count = 0;
  m_object = m_auxiliary = m_discard = nullptr;
  m_error = kxerror();
  liste_freigeben();
  // A failed allocation gives a null list and error 30 instead of an exception; segment_anhaengen
  // then refuses every segment.
  m_segments = new (std::nothrow) segmentdatenarray;
  if (m_segments)
    m_segments->reset();
  else if (m_error.is_ok())
    m_error.set(kKXMiscErrors, 30);
}

void kanten::liste_freigeben() {
  if (!m_segments) return;
  m_segments->clear();
  m_segments->list_error().reset_code();
  delete m_segments;
  // Cleared so that a second call, as from the destructor after a reset, finds nothing to free.
  m_segments = nullptr;
}

bool kanten::segment_anhaengen(const segmentdaten& s) {
  if (!m_error.is_ok() || !m_segments) return false;
  return m_segments->add_item(&s);
}

bool kanten::linie_anhaengen(const WorldPt& a, const WorldPt& b) {
  // Points closer than 1e-10 on both axes make no segment, yet this counts as success. The list
  // can therefore be shorter than the number of edges, and a segment index is not an edge index.
  if (!Differ(a, b)) return true;
  segmentdaten s;
  s.kind = kx_segment_line;
  s.start_point = a, s.end_point = b;
  return segment_anhaengen(s);
}

bool kanten::segment_holen(int16_t index, segmentdaten& out) const { return m_segments && m_segments->get_item(index, &out); }

bool kanten::segment_endpunkte(int16_t index, WorldPt& start, WorldPt& end) const {
  segmentdaten s;
  const bool found = segment_holen(index, s);
  // Both points are written even when the index was not found, so the return value has to be
  // checked.
  start = s.start_point, end = s.end_point;
  return found;
}

bool kanten::segment_setzen(int16_t index, const segmentdaten& s) { return m_segments && m_segments->set_item(index, &s); }

int16_t kanten::anzahl() const { return m_segments ? int16_t(m_segments->size()) : 0; }

void kanten::anzahl_setzen(int16_t count) {
  if (m_segments && count >= 0) m_segments->set_size(count);
}

void kanten::fehler_melden(int16_t index) {
  // The first error stays; later ones do not replace it, and an index of 0 or less reports
  // nothing.
  if (index > 0 && m_error.is_ok()) m_error.set(kKXMiscErrors, index);
}

bool kanten::typ_unterstuetzt() const {
  switch (TypeOf(m_object)) {
    case kLine: case kRect: case kOval: case kPolygon: case kArc: case kQuarterArc: case kRoundRect: case kPolyline:
    case kWall: case kRoundWall: case kNurbs:
      return true;
    default:
      return false;
  }
}

void kanten::luecken_schliessen() {
  if (m_error.is_ok() && m_segments) m_segments->luecken_schliessen();
}

void kanten::hilfsobjekte_loeschen(bool auxiliaryWithUndo, bool otherWithUndo) {
  if (!gSDK) return;
  if (m_auxiliary) {
    // The undo record is made while the object still exists, hence before the deletion.
    if (auxiliaryWithUndo) gSDK->RecordObjectBeforeDelete(m_auxiliary);
    gSDK->DeleteObject(m_auxiliary, auxiliaryWithUndo);
  }
  // Both members may hold the same handle, and the comparison keeps it from being deleted twice.
  if (m_discard && m_discard != m_auxiliary) {
    if (otherWithUndo) gSDK->RecordObjectBeforeDelete(m_discard);
    gSDK->DeleteObject(m_discard, otherWithUndo);
  }
  m_auxiliary = m_discard = nullptr;
}

bool kanten::linie_zerlegen() {
  m_closed = false;
  m_vertex_count = 2;
  // Preset far away: a host that cannot read the line leaves them there.
  WorldPt a{1e100, 1e100}, b{1e100, 1e100};
  gSDK->GetLineEndpoints(m_object, a, b);
  // If the host leaves both ends at the preset, they coincide, and the list stays empty without an
  // error.
  return linie_anhaengen(a, b);
}

bool kanten::rechteck_zerlegen() {
  m_closed = true;
  WorldPt c[4];
  if (!kx_get_object_corners(m_object, c)) return false;
  bool ok = true;
  // The call stands before "&& ok" so that the remaining sides are still appended after one has
  // failed. The modulo closes the outline from corner 3 to corner 0.
  for (int i = 0; i < 4; ++i) ok = linie_anhaengen(c[i], c[(i + 1) % 4]) && ok;
  return ok;
}

bool kanten::oval_zerlegen() {
  m_closed = true;
  WorldRect box{};
  kx_get_object_bounds(Cb(), m_object, box, false);
  bool ok = true;
  // Four quarters from 0 degrees on; each carries the box of the whole oval and differs from the
  // others in its start angle.
  for (double start : {0.0, 90.0, 180.0, 270.0})
    ok = segment_anhaengen(QuarterArc(box.top, box.left, box.bottom, box.right, start)) && ok;
  return ok;
}

bool kanten::rundrechteck_zerlegen() {
  m_closed = true;
  WorldRect b{};
  kx_get_object_bounds(Cb(), m_object, b, false);
  double dx = 0, dy = 0;
  JD_GetRoundRectDiameters(Cb(), m_object, &dx, &dy);
  // The host gives the corner diameters; the straight sides are shortened by the radii, while the
  // corner boxes use the full diameters.
  const double rx = dx / 2, ry = dy / 2;
  const double T = b.top, L = b.left, B = b.bottom, R = b.right;
  bool ok = true;
  // A WorldPt holds its vertical coordinate first, so each point is written
  // in the box's order: (top or bottom, left or right).
  ok = linie_anhaengen(WorldPt{T - ry, L}, WorldPt{B + ry, L}) && ok;
  // The walk runs down the left side and on counterclockwise, each piece starting where the last
  // one ended. For a box 100 wide and 60 high with diameters of 20, the left side runs from height
  // 50 to 10, this arc turns from 180 to 270 degrees, and the bottom runs from 10 to 90.
  ok = segment_anhaengen(QuarterArc(B + dy, L, B, L + dx, 180)) && ok;
  ok = linie_anhaengen(WorldPt{B, L + rx}, WorldPt{B, R - rx}) && ok;
  ok = segment_anhaengen(QuarterArc(B + dy, R - dx, B, R, 270)) && ok;
  ok = linie_anhaengen(WorldPt{B + ry, R}, WorldPt{T - ry, R}) && ok;
  ok = segment_anhaengen(QuarterArc(T, R - dx, T - dy, R, 0)) && ok;
  ok = linie_anhaengen(WorldPt{T, R - rx}, WorldPt{T, L + rx}) && ok;
  ok = segment_anhaengen(QuarterArc(T, L, T - dy, L + dx, 90)) && ok;
  return ok;
}

// The outline's NURBS curve converted into a polyline with arcs and walked;
// the converted copy goes again afterwards.
bool kanten::nurbs_zerlegen() {
  const KDObjectHandle h = m_object;
  const kanten_genauigkeit saved = m_option;
  // A precision of 10 is put in for this conversion alone; the caller's option returns on both
  // ways out.
  if (!m_option.use) m_option = {true, 10.0};
  KDObjectHandle p = gSDK->ConvertNurbsToPolylineArcs(h, m_option.precision, true);
  if (!p) {
    m_option = saved;
    return false;
  }
  // The polyline walk reads m_object, so the copy stands in for the curve until the walk is over.
  m_object = p;
  const bool ok = polylinie_zerlegen();
  m_option = saved;
  // The copy is deleted on the next line; a handle left in m_discard would have
  // hilfsobjekte_loeschen delete it again.
  if (m_discard == p) m_discard = nullptr;
  JD_DeleteObject(Cb(), p, false);
  m_object = h;
  return ok;
}

bool kanten::polygon_zerlegen() {
  m_closed = gSDK->IsPolyClosed(m_object);
  const int16_t n = gSDK->GetVertexCount(m_object);
  m_vertex_count = n;
  auto vertex = [&](int16_t i) {
    WorldPt p;
    int16_t kind = 0;
    double radius = 0;
    gSDK->GetPolylineVertex(m_object, i, p, kind, radius);
    return p;
  };
  if (n < 1) return true;
  // A closed polygon starts from its last vertex, so the closing edge comes first: with 4 vertices
  // the edges are 4-1, 1-2, 2-3, 3-4. An open one starts at vertex 1 and has no edge 4-1.
  WorldPt previous = vertex(m_closed ? n : 1);
  for (int16_t i = m_closed ? 1 : 2; i <= n; ++i) {
    const WorldPt p = vertex(i);
    if (!linie_anhaengen(previous, p)) {
      fehler_melden(31);
      return false;
    }
    previous = p;
  }
  return true;
}

bool kanten::bogen_zerlegen(bool roundWall) {
  double start = 0, sweep = 0, rx = 0, ry = 0;
  WorldPt c{1e100, 1e100};
  gSDK->GetArcGeometry(m_object, start, sweep, c, ry, rx);
  segmentdaten s;
  s.kind = kx_segment_arc;
  // The box is that of the full circle or ellipse around the centre, not of the visible arc:
  // centre 5 and radius 2 give 3 to 7 on that axis.
  s.top = c.y + ry, s.bottom = c.y - ry, s.left = c.x - rx, s.right = c.x + rx;
  s.start_angle = start;
  s.sweep = sweep;
  // The walking direction of a round wall is the opposite of its variable 570; plain arcs are left
  // as they are.
  if (roundWall) s.reversed = !kx_get_object_variable_bool(Cb(), m_object, kRoundWallVariable);
  s.endpunkte_berechnen(s.start_point, s.end_point);
  // Closed means that both ends meet within 1e-8 on each axis, as they do after a full turn.
  m_closed = std::fabs(s.start_point.x - s.end_point.x) <= 1e-8 && std::fabs(s.start_point.y - s.end_point.y) <= 1e-8;
  return segment_anhaengen(s);
}

// Fills the outline from h. An error left from earlier use makes it fail at once, and the list is
// not emptied here, so a used outline goes through zuruecksetzen first. A given option stays in
// force for later calls, while a null one keeps the present setting.
bool set_obj(kanten& k, CallBackBlock* cb, KDObjectHandle h, const kanten_genauigkeit* option) {
  k.m_only_curves = k.m_needs_conversion = false;
  k.m_discard = nullptr;
  if (option) k.m_option = *option;
  if (!k.m_error.is_ok()) return false;
  if (!h) {
    k.fehler_melden(35);
    return false;
  }
  k.m_object = h;
  k.m_auxiliary = nullptr;
  if (!k.typ_unterstuetzt()) {
    k.fehler_melden(36);
    return false;
  }
  const int16_t type = TypeOf(h);
  // With this preference set, ovals and rounded rectangles go by way of the polyline even when
  // their radii are equal.
  bool convert = kx_get_preference_bool(cb ? cb : Cb(), kComputedBoundsPreference) && (type == kOval || type == kRoundRect);
  if (!convert && (type == kOval || type == kArc || type == kQuarterArc || type == kRoundRect)) {
    double rx = 0, ry = 0;
    if (type == kRoundRect) {
      gSDK->GetRoundRectCorner(h, rx, ry);
    } else {
      // The KX extent record kx_arc_extent: kx_object_extent in the
      // outline's account, whose fields it holds under the KX name.
      kx_arc_extent e;
      e.read_object(cb ? cb : Cb(), h);
      rx = e.radius_x, ry = e.radius_y;
    }
    // Radii such as 5 and 3 cannot be held as a circular arc. The flag records this cause alone; a
    // conversion due to the preference leaves it false.
    if (std::fabs(rx - ry) > 1e-10) convert = k.m_needs_conversion = true;
  }
  // Ellipses, elliptical arcs and rounded rectangles with unequal corners
  // are walked as the polyline the host makes of them.
  if (convert) {
    KDObjectHandle p = gSDK->ConvertToPolyline(h, true);
    if (!p) {
      k.m_object = h;
      return false;
    }
    const kanten_genauigkeit saved = k.m_option;
    if (!k.m_option.use) k.m_option = {true, 10.0};
    // The polyline stands in for the object during the walk; handle and option are put back
    // afterwards, whether or not the walk succeeded.
    k.m_object = p;
    const bool ok = k.polylinie_zerlegen();
    k.m_option = saved;
    // The polyline is deleted next, so m_discard must not keep its handle for a second deletion.
    if (k.m_discard == p) k.m_discard = nullptr;
    JD_DeleteObject(cb ? cb : Cb(), p, false);
    k.m_object = h;
    return ok;
  }
  if (type == kNurbs) return k.nurbs_zerlegen();
  switch (type) {
    case kLine:
    case kWall:
      return k.linie_zerlegen();
    case kRect:
      return k.rechteck_zerlegen();
    case kOval:
      return k.oval_zerlegen();
    case kPolygon:
      return k.polygon_zerlegen();
    case kArc:
      return k.bogen_zerlegen(false);
    case kRoundRect:
      return k.rundrechteck_zerlegen();
    case kRoundWall:
      return k.bogen_zerlegen(true);
    case kPolyline:
      return k.polylinie_zerlegen();
    default:
      // The outline's own rule writes the diagnostic line first and then
      // notifies the host; the walls' callers list the notice first. The two
      // differ, and the outline's rule holds.
      kx_debug_output(TXString("!!!!Inkonsistenz in set_obj\n"));
      if (gSDK) gSDK->SignalFailure(3);
      return false;
  }
}

// ---- output and point questions ----

namespace {

constexpr const char* kKXErrorFile = kKXErrors;

void CopyAttributes(CallBackBlock* cb, KDObjectHandle from, KDObjectHandle to) {
  if (!from || !to) return;
  objattrkram14 a;
  a.set_all_used(1);
  // Nothing is applied unless the attributes could be read, so the new object otherwise keeps its
  // own.
  if (a.read_from_object(cb, from)) a.apply_to_object(cb, to);
}

// The segment's own distance: an arc of 359.99 degrees or more counts as a
// full circle, and a point just below the 0 degree direction is measured to
// a shorter arc's ends (see `segmentdaten::abstand`).
double Distance(const segmentdaten& s, const WorldPt& p) { return s.abstand(p); }

}  // namespace

KDObjectHandle kanten::objekt_aus_segment(const segmentdaten& s) {
  KDObjectHandle h = nullptr;
  if (s.kind == kx_segment_line) {
    h = gSDK->CreateLine(s.start_point, s.end_point);
  } else if (s.is_arc()) {
    h = gSDK->CreateArc(WorldRect{s.top, s.left, s.bottom, s.right}, s.start_angle, s.sweep);
  } else if (s.kind == kx_segment_bezier || s.kind == kx_segment_spline) {
    h = gSDK->CreatePolyline();
    if (!h) return nullptr;
    gSDK->SetPolyClosed(h, false);
    // A run's vertex indices count in the polyline the walk read: the
    // auxiliary copy when there is one, which has midpoints inserted and may
    // start at another vertex. Read in the object itself they would name
    // other vertices (a run through the wrong points), so the copy is read
    // for every caller, a piece between two cut points as much as the
    // decomposition into objects.
    const KDObjectHandle source = m_auxiliary ? m_auxiliary : m_object;
    const int16_t n = m_vertex_count > 0 ? m_vertex_count : gSDK->GetVertexCount(source);
    // Steps through the run and wraps from the last vertex to the first: with 6 vertices, a run
    // from 5 to 2 takes 5, 6, 1, 2. The guard ends the loop after n + 1 steps if last_vertex is
    // not met.
    for (int16_t b = s.first_vertex, guard = 0; guard <= n; ++guard) {
      WorldPt p;
      int16_t kind = 0;
      double radius = 0;
      gSDK->GetPolylineVertex(source, b, p, kind, radius);
      const bool end = b == s.first_vertex || b == s.last_vertex;
      // The two ends are written as plain corner vertices, whatever kind they have in the source;
      // the vertices between them keep kind and radius.
      gSDK->AddPolylineVertex(h, p, end ? 0 : kind, end ? 0 : radius, true);
      if (b == s.last_vertex) break;
      b = b >= n ? int16_t(1) : int16_t(b + 1);
    }
    gSDK->ResetObject(h);
    gSDK->SetPolyClosed(h, false);
    return h;
  }
  if (h) gSDK->ResetObject(h);
  return h;
}

void kanten::in_objekte_zerlegen(objattrkram14 attributes, bool recordForUndo, bool select) {
  if (!m_error.is_ok() || !m_segments) return;
  CallBackBlock* cb = Cb();
  auto finish = [&](KDObjectHandle h) {
    // A segment that yielded no object is passed over, and the others are still made.
    if (!h) return;
    attributes.apply_to_object(cb, h);
    gSDK->SetObjectSelected(h, select);
    if (recordForUndo) gSDK->RecordNewObjectForUndo(h);
  };
  // An outline of curves alone is not taken apart: the object is duplicated whole and inserted at
  // the original.
  if (m_only_curves) {
    KDObjectHandle copy = gSDK->DuplicateObject(m_object);
    if (copy) gSDK->InsertObjectAt(m_object, copy);
    finish(copy);
    return;
  }
  for (int16_t i = 0; i < anzahl(); ++i) {
    segmentdaten s;
    if (segment_holen(i, s)) finish(objekt_aus_segment(s));
  }
  // Deleted only after the loop, because objekt_aus_segment reads the vertices of curve runs from
  // it.
  if (m_auxiliary) {
    gSDK->DeleteObject(m_auxiliary, false);
    m_auxiliary = nullptr;
  }
}

void kanten::segment_in_polylinie(const segmentdaten& s, bool cutStart, WorldPt start, bool cutEnd, WorldPt end,
                                  KDObjectHandle p, kxerror& error) {
  CallBackBlock* cb = Cb();
  // Only the first segment adds its start point; each later one continues from the end vertex
  // already there.
  const bool empty = JD_GetPolyVertexCount(cb, p) == 0;
  auto add = [&](const WorldPt& q, int32_t kind, double radius) { JD_AddPolyVertex(cb, p, q, kind, radius, true); };
  switch (s.kind) {
    case kx_segment_line: {
      const WorldPt a = cutStart ? start : s.start_point, b = cutEnd ? end : s.end_point;
      if (empty) add(a, 0, 0);
      add(b, 0, 0);
      return;
    }
    case kx_segment_bezier:
    case kx_segment_spline: {
      // A curve run is taken over whole; a cut inside it is reported through error and adds
      // nothing.
      if (cutStart || cutEnd) {
        error.set(kKXErrorFile, 30);
        error.add_param("polylinie_erzeugen_von_bis");
        return;
      }
      KDObjectHandle run = objekt_aus_segment(s);
      if (!run) return;
      append_poly(p, run);
      // The run was only a carrier for its vertices and is removed once they are appended.
      JD_DeleteObject(cb, run, true);
      return;
    }
    case kx_segment_arc: {
      const WorldPt m = s.mittelpunkt();
      const double r = (s.right - s.left) / 2;
      // A cut point is moved onto the circle in its own direction from the centre: one 9.9 away
      // with a radius of 10 ends up 10 away.
      if (cutStart) start = kx_polar_point(m, kx_direction_angle(m, start), r);
      if (cutEnd) end = kx_polar_point(m, kx_direction_angle(m, end), r);
      const WorldPt a = cutStart ? start : s.start_point, f = cutEnd ? end : s.end_point;
      WorldPt vertex;
      bool parallel = false, within = false;
      // The arc vertex lies where the tangents at both ends cross. For a quarter circle of radius
      // 10 that is the corner 10 away from each end.
      kx_line_intersection_2d(a, kx_polar_point(a, kx_direction_angle(m, a) + kx_pi / 2, 100), f,
                              kx_polar_point(f, kx_direction_angle(m, f) + kx_pi / 2, 100), parallel, within, vertex);
      if (empty) add(a, 0, 0);
      add(vertex, 3, r);
      add(f, 0, 0);
      return;
    }
    case kx_segment_radius_arc:
      if (empty) add(s.start_point, 0, 0);
      // This kind brings its own control vertex, so no tangents are crossed; the radius is half
      // the box width.
      add(s.control_vertex, 4, (s.right - s.left) / 2);
      add(s.end_point, 0, 0);
      return;
    default:
      return;
  }
}

double kanten::naechster_punkt(const WorldPt& p, WorldPt& nearest) const {
  double best = 1e13;
  bool found = false;
  nearest = kx_point(-9876.0, -9876.0);
  for (int16_t i = 0; i < anzahl(); ++i) {
    segmentdaten s;
    if (!segment_holen(i, s) || !s.ist_geometrisch()) continue;
    WorldPt n;
    s.naechster_punkt(p, n);
    const double d = kx_distance_2d(p, n);
    // The strict comparison keeps the first of several equally near segments.
    if (d >= 0 && d < best) best = d, nearest = n, found = true;
  }
  // Without a usable segment the distance is -9876, and nearest keeps its preset of the same
  // value.
  return found ? best : -9876.0;
}

bool kanten::naechstes_segment(const WorldPt& p, double tolerance, int16_t& index, segmentdaten& record,
                               WorldPt& nearest) const {
  index = -1;
  if (!m_error.is_ok() || !m_segments || !m_segments->list_error().is_ok()) return false;
  for (int16_t i = 0; i < anzahl(); ++i) {
    segmentdaten s;
    if (!segment_holen(i, s) || !s.ist_geometrisch()) continue;
    const double d = Distance(s, p);
    // Each later hit replaces the earlier one, so the last segment within tolerance wins, not the
    // nearest. At a corner shared by segments 1 and 2 the index is 2.
    if (d >= 0 && d <= tolerance) index = i;
  }
  if (index < 0) return false;
  segment_holen(index, record);
  record.naechster_punkt(p, nearest);
  return true;
}

bool kanten::segment_an_punkt(double tolerance, const WorldPt& p, kanten_treffer& hit) const {
  if (!m_error.is_ok() || !m_segments || !m_segments->list_error().is_ok()) return false;
  for (int16_t i = 0; i < anzahl(); ++i) {
    segmentdaten s;
    // Stops at the first hit, whereas naechstes_segment goes on to the last.
    if (segment_holen(i, s) && s.punkt_auf_segment(tolerance, p, hit)) return true;
  }
  return false;
}

KDObjectHandle polylinie_erzeugen_von_bis(kanten& k, int16_t a, const WorldPt& ps, int16_t b, const WorldPt& pe,
                                          kxerror& e) {
  e = kxerror();
  if (!k.m_segments) {
    e.set(kKXErrorFile, 6);
    e.add_param("polylinie_erzeugen_von_bis");
    return nullptr;
  }
  // Kept from before the limiting, because the arc case below must know whether the caller really
  // named segment 0.
  const int16_t givenA = a, givenB = b;
  const int16_t n = k.anzahl();
  // A negative end means the last segment and a negative start the first: -1 and -1 with 4
  // segments give 0 to 3.
  if (b < 0 || b >= n) b = int16_t(n - 1);
  if (a < 0) a = 0;
  if (a >= n) a = int16_t(n - 1);
  if (b < a) {
    e.set(kKXErrorFile, 28);
    e.add_param("polylinie_erzeugen_von_bis");
    e.add_param("ind_seg_start");
    e.add_param(">ind_seg_end");
    return nullptr;
  }
  // A point of -9876 stands for "no cut", and the segment is then used up to its own end.
  const bool cutStart = kx_point_is_defined(ps), cutEnd = kx_point_is_defined(pe);
  CallBackBlock* cb = Cb();
  // An arc object stays an arc with new angles instead of becoming a polyline.
  if (a == 0 && b == 0 && n == 1 && TypeOf(k.m_object) == kArc) {
    segmentdaten s;
    if (!k.fehler().is_ok() || !k.segment_holen(0, s)) return nullptr;
    const WorldPt c = s.mittelpunkt();
    const double start = cutStart && givenA == 0 ? kx_direction_angle_deg(c, ps) : s.start_angle;
    const double end = cutEnd && givenB == 0 ? kx_direction_angle_deg(c, pe) : s.endwinkel();
    double from = start, sweep = 0;
    if (s.reversed) {
      // A reversed arc is created from its end angle: start 90 and end 0 give a sweep of 90 from
      // 0. Passing zero adds a turn: start 10 and end 350 give 10 - 350 + 360 = 20.
      sweep = start - end + (end >= start ? 360 : 0);
      from = end;
    } else {
      // Start 350 and end 10 give 10 + 360 - 350 = 20; equal angles give a full 360.
      sweep = end + (end <= start ? 360 : 0) - start;
    }
    KDObjectHandle arc = kx_create_arc(cb, c, s.is_arc() ? (s.right - s.left) / 2 : 0, from, sweep);
    CopyAttributes(cb, k.m_object, arc);
    return arc;
  }
  KDObjectHandle p = JD_CreatePolygon(cb);
  if (!p) {
    e.set(kKXErrorFile, 29);
    e.add_param("polylinie_erzeugen_von_bis");
    return nullptr;
  }
  JD_SetPolyClosed(cb, p, false);
  for (int16_t i = a; i <= b && e.is_ok(); ++i) {
    segmentdaten s;
    if (!k.segment_holen(i, s)) continue;
    // The start cut applies to the first segment and the end cut to the last; with a equal to b
    // both fall on the same one.
    k.segment_in_polylinie(s, cutStart && i == a, ps, cutEnd && i == b, pe, p, e);
  }
  JD_SetPolyClosed(cb, p, false);
  CopyAttributes(cb, k.m_object, p);
  return p;
}

kxerror objekt_an_punkt_zerschneiden(KDObjectHandle h, const WorldPt& x, KDObjectHandle& o1, KDObjectHandle& o2,
                                     bool f1, bool f2) {
  kxerror result;
  o1 = o2 = nullptr;
  if (!h) {
    result.set(kKXFileErrors, 55);
    result.add_param("objekt_an_punkt_zerschneiden");
    result.add_param("h");
    result.add_param("NULL");
    return result;
  }
  auto* k = new (std::nothrow) kanten;
  if (!k) {
    result.set(kKXErrorFile, 5);
    result.add_param("objekt_an_punkt_zerschneiden");
    result.add_param("k");
    return result;
  }
  CallBackBlock* cb = Cb();
  k->zuruecksetzen();
  int16_t index = -1;
  segmentdaten record;
  WorldPt y;
  const WorldPt none = kx_point(-9876.0, -9876.0);
  // If this fails, the outline's own error is what the caller gets.
  if (!set_obj(*k, cb, h, nullptr)) {
    result = k->fehler();
  } else if (!k->naechstes_segment(x, 1e-7, index, record, y)) {
    result.set(kKXMiscErrors, 37);
    result.add_param("objekt_an_punkt_zerschneiden");
  } else {
    kxerror e1, e2;
    // Both pieces include the segment at index: the first runs from the beginning to y, the second
    // from y to the end.
    o1 = polylinie_erzeugen_von_bis(*k, -1, none, index, y, e1);
    o2 = polylinie_erzeugen_von_bis(*k, index, y, -1, none, e2);
    if (o1 && f1) kx_copy_attached_records(h, o1, false);
    if (o2 && f2) kx_copy_attached_records(h, o2, false);
    // If both pieces fail, the error of the first is reported.
    if (!o1 && result.is_ok()) result = e1;
    if (!o2 && result.is_ok()) result = e2;
  }
  // Reached on success and failure alike, and before the delete, since the destructor frees only
  // the list.
  k->hilfsobjekte_loeschen(false, true);
  delete k;
  return result;
}

double naechster_punkt_auf_objekt(const WorldPt& p, KDObjectHandle object, WorldPt& nearest) {
  nearest = kx_point(-9876.0, -9876.0);
  if (!object) return -9876.0;
  kanten k;
  double d = -9876.0;
  if (set_obj(k, Cb(), object, nullptr)) d = k.naechster_punkt(p, nearest);
  // Also needed after a failed set_obj, which may have left helper objects behind; the distance is
  // then -9876.
  k.hilfsobjekte_loeschen(false, true);
  return d;
}
