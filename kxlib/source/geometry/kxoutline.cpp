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
#include "kx/kxobjectqueries.h"

namespace {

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
  s.endpunkte_berechnen(s.start_point, s.end_point);
  return s;
}

}  // namespace

kanten::kanten() { zuruecksetzen(); }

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

kanten::~kanten() { liste_freigeben(); }

void kanten::zuruecksetzen() {
  m_closed = m_only_curves = m_needs_conversion = false;
  m_vertex_count = 0;
  m_object = m_auxiliary = m_discard = nullptr;
  m_error = kxerror();
  liste_freigeben();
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
  m_segments = nullptr;
}

bool kanten::segment_anhaengen(const segmentdaten& s) {
  if (!m_error.is_ok() || !m_segments) return false;
  return m_segments->add_item(&s);
}

bool kanten::linie_anhaengen(const WorldPt& a, const WorldPt& b) {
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
  start = s.start_point, end = s.end_point;
  return found;
}

bool kanten::segment_setzen(int16_t index, const segmentdaten& s) { return m_segments && m_segments->set_item(index, &s); }

int16_t kanten::anzahl() const { return m_segments ? int16_t(m_segments->size()) : 0; }

void kanten::anzahl_setzen(int16_t count) {
  if (m_segments && count >= 0) m_segments->set_size(count);
}

void kanten::fehler_melden(int16_t index) {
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
    if (auxiliaryWithUndo) gSDK->RecordObjectBeforeDelete(m_auxiliary);
    gSDK->DeleteObject(m_auxiliary, auxiliaryWithUndo);
  }
  if (m_discard && m_discard != m_auxiliary) {
    if (otherWithUndo) gSDK->RecordObjectBeforeDelete(m_discard);
    gSDK->DeleteObject(m_discard, otherWithUndo);
  }
  m_auxiliary = m_discard = nullptr;
}

bool kanten::linie_zerlegen() {
  m_closed = false;
  m_vertex_count = 2;
  WorldPt a, b;
  JD_GetEndPoints(Cb(), m_object, &a, &b);
  return linie_anhaengen(a, b);
}

bool kanten::rechteck_zerlegen() {
  m_closed = true;
  WorldPt c[4];
  if (!kx_get_object_corners(m_object, c)) return false;
  bool ok = true;
  for (int i = 0; i < 4; ++i) ok = linie_anhaengen(c[i], c[(i + 1) % 4]) && ok;
  return ok;
}

bool kanten::oval_zerlegen() {
  m_closed = true;
  WorldRect box{};
  kx_get_object_bounds(Cb(), m_object, box, false);
  bool ok = true;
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
  const double rx = dx / 2, ry = dy / 2;
  const double T = b.top, L = b.left, B = b.bottom, R = b.right;
  bool ok = true;
  ok = linie_anhaengen(kx_point(L, T - ry), kx_point(L, B + ry)) && ok;
  ok = segment_anhaengen(QuarterArc(B + dy, L, B, L + dx, 180)) && ok;
  ok = linie_anhaengen(kx_point(L + rx, B), kx_point(R - rx, B)) && ok;
  ok = segment_anhaengen(QuarterArc(B + dy, R - dx, B, R, 270)) && ok;
  ok = linie_anhaengen(kx_point(R, B + ry), kx_point(R, T - ry)) && ok;
  ok = segment_anhaengen(QuarterArc(T, R - dx, T - dy, R, 0)) && ok;
  ok = linie_anhaengen(kx_point(R - rx, T), kx_point(L + rx, T)) && ok;
  ok = segment_anhaengen(QuarterArc(T, L, T - dy, L + dx, 90)) && ok;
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
  WorldPt c;
  JD_GetArcInfo(Cb(), m_object, &start, &sweep, &c, &rx, &ry);
  segmentdaten s;
  s.kind = kx_segment_arc;
  s.top = c.y + ry, s.bottom = c.y - ry, s.left = c.x - rx, s.right = c.x + rx;
  s.start_angle = start;
  s.sweep = sweep;
  if (roundWall) s.reversed = !kx_get_object_variable_bool(Cb(), m_object, kRoundWallVariable);
  s.endpunkte_berechnen(s.start_point, s.end_point);
  m_closed = std::fabs(s.start_point.x - s.end_point.x) <= 1e-8 && std::fabs(s.start_point.y - s.end_point.y) <= 1e-8;
  return segment_anhaengen(s);
}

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
  bool convert = kx_get_preference_bool(cb ? cb : Cb(), kComputedBoundsPreference) && (type == kOval || type == kRoundRect);
  if (!convert && (type == kOval || type == kArc || type == kQuarterArc || type == kRoundRect)) {
    double rx = 0, ry = 0;
    if (type == kRoundRect) {
      JD_GetRoundRectDiameters(cb ? cb : Cb(), h, &rx, &ry);
    } else {
      kx_arc_extent e;
      e.read_object(cb ? cb : Cb(), h);
      rx = e.radius_x, ry = e.radius_y;
    }
    if (std::fabs(rx - ry) > 1e-10) convert = k.m_needs_conversion = true;
  }
  // Objects that go through a polyline need the polyline walk, which this
  // outline does not have: they count as unsupported.
  if (convert || type == kPolyline || type == kNurbs) {
    k.fehler_melden(36);
    return false;
  }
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
    default:
      kx_debug_output(TXString("!!!!Inkonsistenz in set_obj\n"));
      if (gSDK) gSDK->SignalFailure(3);
      return false;
  }
}
