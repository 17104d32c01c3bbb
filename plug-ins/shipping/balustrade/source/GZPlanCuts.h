// The angled cuts at the two ends of an open railing: its plan outlines
// (the handrail and infill bands, the end posts and the wall attachments),
// subtracted through the host's polygon services, and its solids.
#pragma once

#include <vector>

#include "GZPositions.h"
#include "GZSettings.h"
#include "HostTypes.h"

// The undefined point: no cut at an end given it.
inline constexpr WorldPt kGZNoPoint{1e100, 1e100};

// A polygon's or polyline's vertices, in order.
std::vector<WorldPt> gz_poly_vertices(KDObjectHandle h);

// The size of the cutting shape (drawing units): four handrail widths for
// angles above 75 degrees, else two.
double gz_cut_shape_size(const gelaender_zaun& s, double angle);

// The cutter of one end: p the end point, into a point towards the inside
// along the end edge; the rotation is 90 - angle at the start and angle - 90
// at the end. A closed quadrilateral outside the end.
std::vector<WorldPt> gz_end_cutter(const WorldPt& p, const WorldPt& into, double rotation, double J);

// Whether one band's ends are cut, and its end points before it was
// lengthened (undefined where it is not cut).
struct gz_end_cuts {
  bool start = false, end = false;
  WorldPt start_pt = kGZNoPoint, end_pt = kGZNoPoint;
};

// The cut decision of a band on an open path (never on a closed one): no
// cut at an end whose angle is 0, nor where the band stops at a post that
// is not there (handrail: on posts, with the handrail but not the infill
// ending at posts; infill: the infill but not the handrail ending at posts).
void gz_band_cut_decision(const gelaender_zaun& s, bool handrail, bool closed, gz_end_cuts& cuts);

// A band's path lengthened by two handrail widths at each end that will be
// cut (a corner on the extension of the end edge), after its end points
// were taken as the cut points.
void gz_lengthen_for_cuts(const gelaender_zaun& s, gz_path& band, gz_end_cuts& cuts);

// Cuts an outline at the angled ends of the object's open railing, through
// start and end (an undefined one, or one switched off, is not cut), the
// cut turned from square to the direction of the path's first edge (at the
// end: from the end point back towards the last vertex but one), the path
// as the host converts it. Plan mode: a polygon or polyline loses what the
// cutters cover, through the host's polygon subtraction (other objects, and
// an outline the subtraction fails on, stay as they are); solid mode: a
// solid loses an extruded cutter. The pieces replace the outline in its
// container. Answers the last piece, or the outline when nothing was cut.
KDObjectHandle gz_cut_ends(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle outline,
                           const WorldPt& start, const WorldPt& end, bool solid, bool noStartCut,
                           bool noEndCut);
