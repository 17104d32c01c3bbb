// The polyline walk of the outline object: corners give lines, arc vertices
// their fillets, radius vertices arcs through the vertex, and runs of Bezier
// or spline vertices curve-run records. A polyline the host cannot keep is
// first converted through a NURBS curve; otherwise a duplicate separates arc
// vertices from curve vertices and makes a closed polyline start at a corner.
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxfillets.h"
#include "kx/kxgeom2d.h"
#include "kx/kxarcs.h"
#include "kx/kxlines.h"
#include "kx/kxoutline.h"
#include "ydfc/tools/NumberUtils.h"

namespace {

constexpr int16_t kCorner = 0, kBezier = 1, kSpline = 2, kArcVertex = 3, kRadiusVertex = 4;
constexpr const char* kConvertName = "objekt_in_polylinie_mit_kreisbogen_umwandeln";

bool IsCurve(int16_t k) { return k == kBezier || k == kSpline; }

struct PV {
  WorldPt p;
  int16_t kind = kCorner;
  double radius = 0;
};
PV Read(KDObjectHandle h, int16_t i) {
  PV v;
  gSDK->GetPolylineVertex(h, i, v.p, v.kind, v.radius);
  return v;
}
WorldPt Mid(const WorldPt& a, const WorldPt& b) { return kx_point((a.x + b.x) / 2, (a.y + b.y) / 2); }

// Zero, normal or subnormal: neither infinite nor a NaN.
bool Finite(const WorldPt& p) {
  auto ok = [](double v) {
    const int c = YDFC::Tools::ClassifyDouble(v);
    return c == 0 || c == -1 || c == -2;
  };
  return ok(p.x) && ok(p.y);
}

// The KX side test (`kx_point_right_of_line`, known to the outline's
// callers as `kx_side_of_line`), as the fillets take it: true when p lies
// to the right of the directed line a-b (a clockwise turn a-b-p), false on
// the line.
bool RightOf(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  bool onLine = false;
  const bool right = kx_point_right_of_line(p, a, b, onLine);
  return !onLine && right;
}

}  // namespace

// Two host conversions, object to NURBS curve and curve to polyline with arcs, leave the result in
// both m_auxiliary and m_discard. The object itself is not replaced; the caller walks m_auxiliary
// instead.
kxerror objekt_in_polylinie_mit_kreisbogen_umwandeln(kanten& k) {
  kxerror e;
  if (!k.m_object) return e;
  KDObjectHandle n = gSDK->ConvertToNURBS(k.m_object, true);
  if (!n) {
    e.set(kKXErrors, 29);
    e.add_param(kConvertName);
    return e;
  }
  gSDK->ResetObject(n);
  KDObjectHandle p = gSDK->ConvertNurbsToPolylineArcs(n, k.m_option.precision, true);
  k.m_auxiliary = p;
  if (!p) {
    e.set(kKXErrors, 29);
    e.add_param(kConvertName);
  } else {
    // One infinite or NaN vertex rejects the whole result. The polyline is then deleted and both
    // handles are cleared, so the walk cannot pick up a deleted object.
    bool finite = true;
    const int16_t count = gSDK->GetVertexCount(p);
    for (int16_t i = 1; i <= count && finite; ++i) finite = Finite(Read(p, i).p);
    if (!finite) {
      e.set(kKXErrors, 31);
      e.add_param(kConvertName);
      e.add_param("ConvertNurbsToPolylineArcs");
      JD_DeleteObject(gHostCallBack, p, false);
      k.m_auxiliary = k.m_discard = nullptr;
    } else {
      gSDK->ResetObject(p);
      k.m_discard = p;
    }
  }
  gSDK->RecordObjectBeforeDelete(n);
  gSDK->DeleteObject(n, true);
  return e;
}

// Prepares a polyline that was not converted. If it consists of curve vertices alone, just
// m_only_curves is set and the caller returns with no walk. Otherwise m_auxiliary changes only if
// a vertex must be inserted or the start must move.
void kanten::hilfsobjekt_erzeugen() {
  const int16_t n = m_vertex_count;
  const bool c = m_closed;
  bool allCurves = n > 0;
  for (int16_t i = 1; i <= n && allCurves; ++i) allCurves = IsCurve(Read(m_object, i).kind);
  if (allCurves) {
    m_only_curves = true;
    return;
  }
  // Runs backwards because an insertion at i + 1 shifts the later vertices: the numbers still to
  // come stay the same in m_object, which is read, and in the duplicate, which is changed. A
  // closed polyline begins with the edge from n to 1, an open one has no such edge.
  for (int16_t i = c ? n : int16_t(n - 1); i >= 1; --i) {
    const int16_t j = (i == n) ? int16_t(1) : int16_t(i + 1);
    const PV a = Read(m_object, i), b = Read(m_object, j);
    WorldPt pa = a.p, pb = b.p;
    gSDK->GetPolylineVertexPoint(m_object, i, pa);
    gSDK->GetPolylineVertexPoint(m_object, j, pb);
    if (!bogen_neben_kurve(a.kind, b.kind)) continue;
    if (!m_auxiliary) {
      m_auxiliary = gSDK->DuplicateObject(m_object);
      if (!m_auxiliary) {
        gSDK->SignalFailure(3);
        fehler_melden(32);
        kx_debug_output(TXString("!!!hilfobj nicht erzeugt!!!\n"));
        return;
      }
    }
    const WorldPt m = Mid(pa, pb);
    gSDK->InsertPolylineVertex(m_auxiliary, int16_t(i + 1), m, kCorner, 0, true);
    gSDK->SetPolylineVertex(m_auxiliary, int16_t(i + 1), m, kCorner, 0, true);
    gSDK->MarkPolylineVertex(m_auxiliary, int16_t(i + 1), true);
  }
  if (m_auxiliary) gSDK->ResetObject(m_auxiliary);
  if (c) {
    KDObjectHandle o = m_auxiliary ? m_auxiliary : m_object;
    const int16_t count = gSDK->GetVertexCount(o);
    const int16_t first = Read(o, 1).kind, last = Read(o, count).kind;
    if (IsCurve(first) || (first == kArcVertex && IsCurve(last))) {
      const int16_t k = erster_eckpunkt(o);
      if (k > 0) {
        // The turned order goes into a second duplicate because o is still being read. The older
        // auxiliary is deleted after the loop, as o may be that very object.
        KDObjectHandle d = gSDK->DuplicateObject(o);
        if (d) {
          for (int16_t g = 1; g <= count; ++g) {
            // Vertex g of the copy is vertex k + g - 1 of the source, wrapped past the end: with
            // count 5 and k = 3 the loop reads 3, 4, 5, 1, 2.
            const PV v = Read(o, int16_t((k + g - 2) % count + 1));
            gSDK->SetPolylineVertex(d, g, v.p, v.kind, v.radius, true);
          }
          gSDK->ResetObject(d);
          if (m_auxiliary) JD_DeleteObject(gHostCallBack, m_auxiliary, false);
          m_auxiliary = d;
        }
      }
    }
  }
  if (m_auxiliary) gSDK->ResetObject(m_auxiliary);
}

// The record names the run by its first and last vertex number in the auxiliary object, or in
// m_object without one. When a closed polyline is closed, last is 1 and so smaller than first.
bool kanten::kurvenlauf_anhaengen(int32_t kind, int16_t first, int16_t last) {
  KDObjectHandle o = m_auxiliary ? m_auxiliary : m_object;
  segmentdaten s;
  s.kind = kind;
  s.first_vertex = first, s.last_vertex = last;
  s.start_point = Read(o, first).p;
  s.end_point = Read(o, last).p;
  return segment_anhaengen(s);
}

// Builds the arc from vertex a to vertex c with b as its radius vertex. The side of the chord a-c
// on which b lies settles both centre and direction: on the right the arc runs counter-clockwise,
// otherwise clockwise.
bool kanten::radiusbogen_anhaengen(KDObjectHandle o, int16_t a, int16_t b, int16_t c) {
  WorldPt A, B, C;
  int16_t kind = 0;
  double ra = 0, r = 0, rc = 0;
  JD_GetPolyVertex(gHostCallBack, o, a, &A, &kind, &ra);
  JD_GetPolyVertex(gHostCallBack, o, b, &B, &kind, &r);
  JD_GetPolyVertex(gHostCallBack, o, c, &C, &kind, &rc);
  const WorldPt M = Mid(A, C);
  const double h = std::atan2(C.y - A.y, C.x - A.x);
  const bool s = RightOf(B, A, C);
  WorldPt centre;
  double radius;
  if (r > 0) {
    // The centre lies r from B, at right angles to the chord and towards it. For A (0, 0), C (8,
    // 0), B (4, -2) and r = 5, B is on the right, d is 90 degrees and the centre is (4, 3), 5 away
    // from all three points.
    const double d = s ? h + kx_pi / 2 : h - kx_pi / 2;
    centre = kx_point(B.x + r * std::cos(d), B.y + r * std::sin(d));
    radius = r;
  } else {
    centre = M;
    radius = kx_distance_2d(M, B);
  }
  auto deg = [&](const WorldPt& p) {
    double v = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / kx_pi;
    return v < 0 ? v + 360 : v;
  };
  const double o1 = deg(A), t = deg(C);
  segmentdaten seg;
  seg.kind = kx_segment_radius_arc;
  if (s) {
    // Sweeps are signed and wrap at 0 degrees: from 350 to 10 counter-clockwise is 370 - 350 = 20,
    // from 10 to 350 clockwise is -(360 - 350 + 10) = -20. Equal angles give a full turn.
    seg.sweep = (o1 < t ? t : t + 360) - o1;
    seg.reversed = false;
  } else {
    seg.sweep = o1 > t ? t - o1 : -(360 - t + o1);
    seg.reversed = true;
  }
  seg.first_vertex = a, seg.last_vertex = c;
  seg.top = centre.y + radius, seg.bottom = centre.y - radius;
  seg.left = centre.x - radius, seg.right = centre.x + radius;
  seg.start_angle = o1;
  seg.start_point = A, seg.end_point = C;
  seg.control_vertex = B;
  return segment_anhaengen(seg);
}

// The fillet is computed from candidate or pen, whichever is nearer to v. Between two arc vertices
// trailingLine is false, because the following fillet draws the line from end, which the caller
// takes as its new pen. Each path sets end, whatever the appends return.
bool kanten::ausrundung_anhaengen(const WorldPt& candidate, const WorldPt& pen, const WorldPt& v, double radius,
                                  const WorldPt& next, bool trailingLine, WorldPt& end) {
  const WorldPt start = kx_distance_2d(candidate, v) <= kx_distance_2d(pen, v) ? candidate : pen;
  WorldPt centre;
  double r = radius, a0 = 0, sw = 0;
  if (!ausrundung_berechnen(start, v, next, centre, r, a0, sw)) {
    end = next;
    return linie_anhaengen(v, next);
  }
  segmentdaten arc;
  // Set again so that the second call starts from the given radius, whatever the first one left in
  // r.
  r = radius;
  ausrundung_als_segment(start, v, r, next, arc);
  bool ok = linie_anhaengen(pen, arc.start_point);
  ok = ok && segment_anhaengen(arc);
  end = arc.end_point;
  if (trailingLine) ok = ok && linie_anhaengen(arc.end_point, next);
  return ok;
}

// Lets one of two preparations supply m_auxiliary, walks the vertices and appends the records.
// False means that an error was set or an append failed; a polyline without vertices, or with
// curve vertices alone, returns true and adds no records.
bool kanten::polylinie_zerlegen() {
  m_closed = gSDK->IsPolyClosed(m_object);
  m_vertex_count = gSDK->GetVertexCount(m_object);
  // A forced conversion puts its own values in m_option, where the conversion reads the precision.
  // The caller's options come back on the failing exit too.
  const kanten_genauigkeit savedOption = m_option;
  // 1. Conversion through a NURBS curve when the host asks for it.
  if (m_vertex_count > 0 && !m_needs_conversion && !gSDK->GetPolylineState(m_object, 0)) m_needs_conversion = true;
  if (m_needs_conversion && !m_option.use) m_option = {true, 10.0};
  bool converted = false;
  if (m_option.use && m_option.precision >= 0) {
    // Only Bezier and cubic-spline vertices ask for the conversion; arc and
    // radius vertices are walked as they are.
    const bool curves = m_vertex_count > 0 && kx_has_curve_vertices(gHostCallBack, m_object);
    if (curves || m_needs_conversion) {
      const kxerror e = objekt_in_polylinie_mit_kreisbogen_umwandeln(*this);
      if (!e.is_ok()) {
        m_error = e;
        m_option = savedOption;
        return false;
      }
      m_only_curves = false;
      converted = true;
    }
  }
  m_option = savedOption;
  // 2. Without conversion, the auxiliary duplicate.
  if (!converted) {
    // When the auxiliary copy cannot be made its error stays set, and the
    // object itself is walked.
    hilfsobjekt_erzeugen();
    if (m_only_curves) return true;
  }
  // 3. The auxiliary object is walked in place of the object.
  const KDObjectHandle original = m_object;
  // The append methods read vertices by number from m_object, so it must be the object the walk
  // counts in. Each later exit goes through restore, while m_closed and m_vertex_count keep the
  // values of the walked object.
  if (m_auxiliary) m_object = m_auxiliary;
  const bool c = gSDK->IsPolyClosed(m_object);
  const int16_t n = gSDK->GetVertexCount(m_object);
  m_closed = c;
  m_vertex_count = n;
  auto restore = [&](bool answer) {
    m_object = original;
    return answer;
  };
  if (n < 1) return restore(true);
  std::vector<PV> v(size_t(n) + 1);
  for (int16_t i = 1; i <= n; ++i) v[size_t(i)] = Read(m_object, i);
  auto P = [&](int i) { return v[size_t(i)].p; };
  auto K = [&](int i) { return v[size_t(i)].kind; };
  auto R = [&](int i) { return v[size_t(i)].radius; };
  // 4. How the polyline may start.
  if (IsCurve(K(1))) {
    // A curve run needs a corner to start from. A closed polyline can still get here if no start
    // vertex was found or the turned duplicate could not be made.
    fehler_melden(33);
    return restore(false);
  }
  if (!c && (K(1) == kArcVertex || K(1) == kRadiusVertex)) {
    fehler_melden(34);
    return restore(false);
  }
  // Once an append has failed no later one runs, not even within the same
  // vertex step: each step is handed over unevaluated.
  bool ok = true;
  auto append = [&](auto&& step) {
    if (ok) ok = step();
  };
  // 5. The start.
  WorldPt pen = P(1), firstStart = P(1), midpoint;
  bool haveMid = false, radiusAtStart = false;
  if (K(1) == kArcVertex || K(1) == kRadiusVertex) {
    WorldPt L = P(n), N = n >= 2 ? P(2) : P(1);
    if (K(n) != kCorner) {
      midpoint = Mid(P(n), P(1));
      haveMid = true;
    }
    // The edge to a neighbour without a radius of its own is shared in halves: with P(n) at (0, 0)
    // and P(1) at (10, 0), L is (5, 0).
    if (K(n) != kCorner && R(n) <= 0) L = Mid(P(n), P(1));
    if (n >= 2 && K(2) == kArcVertex && R(2) <= 0) N = Mid(P(1), P(2));
    if (K(1) == kArcVertex) {
      segmentdaten first;
      double r = R(1);
      WorldPt centre;
      double a0 = 0, sw = 0, rr = R(1);
      if (ausrundung_berechnen(L, P(1), N, centre, rr, a0, sw)) {
        ausrundung_als_segment(L, P(1), r, N, first);
      } else {
        first = segmentdaten();
        first.kind = kx_segment_line;
        first.start_point = L;
        first.end_point = N;
      }
      append([&] { return segment_anhaengen(first); });
      pen = first.end_point;
      firstStart = first.start_point;
    } else if (K(n) == kCorner) {
      radiusAtStart = true;
    }
  }
  // 6. The walk.
  bool pendingArc = false;
  double pendingRadius = 0;
  // A vertex number or run kind of 0 means nothing is pending. runStart is the last corner passed,
  // or -1 while there has been none.
  int pendingArcIndex = 0, pendingRadiusVertex = 0, pendingRun = 0, runStart = K(1) == kCorner ? 1 : -1;
  // Vertices other than corners are first just noted, since their segments depend on what follows.
  // A corner, a second arc vertex or the closing step appends them.
  for (int i = 2; i <= n; ++i) {
    if (!ok) break;
    // The midpoint of the two vertices before i, kept for an earlier arc's
    // fillet before step 1 replaces it.
    const WorldPt previousMid = midpoint;
    const bool havePreviousMid = haveMid;
    if (K(i - 1) != kCorner && K(i) != kCorner) {
      midpoint = Mid(P(i - 1), P(i));
      haveMid = true;
    }
    const int16_t k = K(i);
    if (k == kRadiusVertex) {
      pendingRadiusVertex = i;
    } else if (k == kCorner) {
      bool flushed = false;
      if (pendingRadiusVertex && runStart > 0) {
        append([&] { return radiusbogen_anhaengen(m_object, int16_t(runStart), int16_t(pendingRadiusVertex), int16_t(i)); });
        flushed = true;
      }
      if (pendingRun && runStart > 0) {
        append([&] { return kurvenlauf_anhaengen(pendingRun, int16_t(runStart), int16_t(i)); });
        flushed = true;
      }
      if (pendingArc) {
        WorldPt candidate = pen;
        const WorldPt A = P(pendingArcIndex);
        // The candidate moves to the middle of the edge from vertex i - 2 to A if the pen has not
        // got that far. With the two 10 apart, a pen 3 past the first moves it to 5; a pen already
        // at 5 stays, since 5 is not below 4.9995.
        if (i >= 3 && K(i - 2) == kArcVertex &&
            ((!c && i == n && pendingRadius == 0) ||
             kx_distance_2d(pen, P(i - 2)) < 0.49995 * kx_distance_2d(P(i - 2), A)))
          candidate = Mid(P(i - 2), A);
        WorldPt end = pen;
        append([&] { return ausrundung_anhaengen(candidate, pen, A, pendingRadius, P(i), true, end); });
        flushed = true;
      }
      if (!flushed) {
        if (radiusAtStart) {
          append([&] { return radiusbogen_anhaengen(m_object, n, 1, 2); });
          radiusAtStart = false;
        } else {
          append([&] { return linie_anhaengen(pen, P(i)); });
        }
      }
      pen = P(i);
      runStart = i;
      pendingArc = false;
      pendingRadiusVertex = 0;
      pendingRun = 0;
    } else if (IsCurve(k)) {
      pendingRun = k;
      pendingArc = false;
    } else if (k == kArcVertex) {
      // Two arc vertices in a row share their edge. With arc vertices 2, 3 and 4, i = 4 appends
      // the fillet at 3, aimed at the middle of 3-4 and starting from the middle of 2-3 unless the
      // pen is nearer.
      if (pendingArc) {
        const WorldPt start =
            (i >= 3 && K(i - 1) != kCorner && K(i - 2) != kCorner && havePreviousMid) ? previousMid : pen;
        WorldPt end = pen;
        append([&] { return ausrundung_anhaengen(start, pen, P(pendingArcIndex), pendingRadius, Mid(P(pendingArcIndex), P(i)),
                                    false, end); });
        pen = end;
      }
      pendingArc = true;
      pendingArcIndex = i;
      pendingRadius = R(i);
    }
  }
  // 7. Closing.
  if (ok && (K(1) == kArcVertex || K(1) == kRadiusVertex)) {
    if (pendingArc) {
      const WorldPt A = P(pendingArcIndex);
      const double half = kx_distance_2d(A, P(1)) / 2;
      WorldPt candidate = pen;
      const double d = kx_distance_2d(A, pen);
      // Holds the last fillet to half the closing edge on its incoming side. With A (10, 0), P(1)
      // (10, 8) and pen (0, 0), half is 4, d is 10 and the candidate is (6, 0).
      if (d > half && d > 0)
        candidate = kx_point(A.x + (pen.x - A.x) * half / d, A.y + (pen.y - A.y) * half / d);
      WorldPt end = pen;
      append([&] { return ausrundung_anhaengen(candidate, pen, A, pendingRadius, firstStart, false, end); });
      append([&] { return linie_anhaengen(end, firstStart); });
    } else if (!radiusAtStart && !pendingRadiusVertex && !pendingRun) {
      append([&] { return linie_anhaengen(P(n), firstStart); });
    }
  } else if (ok && c) {
    // Each pending item is closed towards vertex 1: the run, the radius
    // vertex, then the arc.
    bool closed = false;
    if (pendingRun && runStart > 0) {
      append([&] { return kurvenlauf_anhaengen(pendingRun, int16_t(runStart), 1); });
      closed = true;
    }
    if (pendingRadiusVertex && runStart > 0) {
      append([&] { return radiusbogen_anhaengen(m_object, int16_t(runStart), int16_t(pendingRadiusVertex), 1); });
      closed = true;
    }
    if (pendingArc) {
      WorldPt end = pen;
      // If vertex n - 1 is no corner either, midpoint still holds the middle of the edge from n -
      // 1 to n, set in the last step of the walk.
      append([&] { return ausrundung_anhaengen(haveMid && K(n - 1) != kCorner ? midpoint : pen, pen, P(pendingArcIndex),
                                  pendingRadius, P(1), true, end); });
      closed = true;
    }
    if (!closed) append([&] { return linie_anhaengen(P(n), P(1)); });
  }
  // 8. Duplicates where the end meets the start.
  if (m_segments && anzahl() > 1) {
    // Records count from 0. If the last two are equal the last goes, and if the first equals it
    // too, another goes from the end: S, A, S, S becomes S, A. The first is compared only after
    // such a pair was found.
    segmentdaten last, before, first;
    segment_holen(int16_t(anzahl() - 1), last);
    segment_holen(int16_t(anzahl() - 2), before);
    if (last.ist_gleich(&before)) {
      anzahl_setzen(int16_t(anzahl() - 1));
      if (anzahl() > 1 && segment_holen(0, first) && first.ist_gleich(&last)) anzahl_setzen(int16_t(anzahl() - 1));
    }
  }
  // 9. Gaps.
  luecken_schliessen();
  return restore(ok);
}
