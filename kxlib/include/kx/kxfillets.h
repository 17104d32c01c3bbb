// The arc behind a polyline's arc vertex (a corner where two straight legs
// meet, with a radius; 0 asks for the largest arc the legs allow): its
// centre, radius, start and sweep, as numbers or as an outline segment, and
// whether a point lies on it; and the small polyline utilities the outline
// code shares (joining two polylines, repeated vertices, the first corner,
// finite coordinates). Angles are radians unless a name says otherwise.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

class segmentdaten;

// The fillet at V between the legs V-A and V-C: false for collinear points.
bool ausrundung_berechnen(const WorldPt& a, const WorldPt& v, const WorldPt& c, WorldPt& centre, double& radius,
                          double& start, double& sweep);
// The second construction: the start angle in degrees and the signed sweep
// in degrees (also the answer), the shorter way round.
double ausrundung_mit_radius(const WorldPt& a, const WorldPt& v, const WorldPt& c, WorldPt& centre, double& radius,
                             double& start, double& sweep);
// The centre of the circle touching V-P at P and V-Q at Q; false when the
// normals are parallel.
bool kreismittelpunkt_aus_tangenten(const WorldPt& v, const WorldPt& p, const WorldPt& q, WorldPt& centre);
// The fillet as a segment: an arc, or the line V-C for collinear points.
bool ausrundung_als_segment(const WorldPt& a, const WorldPt& v, double& radius, const WorldPt& c, segmentdaten& out);
bool punkt_auf_ausrundung(const WorldPt& x, const WorldPt& a, const WorldPt& v, const WorldPt& c, double& radius,
                          WorldPt& centre, double& start, double& sweep, double tolerance);
// An arc vertex (3) beside a curve vertex (1 or 2).
bool bogen_neben_kurve(int16_t kind1, int16_t kind2);

// 1-based index of the first corner vertex (kind 0); -1 when none.
int16_t erster_eckpunkt(KDObjectHandle polygon);
bool polylinie_ist_endlich(KDObjectHandle polyline);
// Repeated consecutive vertices of a 2D polygon or polyline (same point
// within 1e-10 and same kind) or of a 3D polygon, and a closing vertex that
// repeats the first (1e-8), go; then the host regenerates the object.
void doppelte_punkte_entfernen(KDObjectHandle polygon);
void doppelte_punkte_entfernen_3d(KDObjectHandle polygon);
// Appends the second polygon's vertices to the first, leaving out those that
// repeat the first's last vertex.
kxerror append_poly(KDObjectHandle first, KDObjectHandle second);
