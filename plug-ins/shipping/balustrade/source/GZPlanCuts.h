// The angled cuts at the two ends of an open railing's plan outlines (the
// handrail and infill bands, the end posts and the wall attachments),
// subtracted through the host's polygon services.
#pragma once

#include <vector>

#include "GZSettings.h"
#include "HostTypes.h"

// A polygon's or polyline's vertices, in order.
std::vector<WorldPt> gz_poly_vertices(KDObjectHandle h);

// The size of the cutting shape (drawing units): four handrail widths for
// angles above 75 degrees, else two.
double gz_cut_shape_size(const gelaender_zaun& s, double angle);

// The cutter of one end: p the band's end point, into a point towards the
// inside along the end edge; the rotation is 90 - angle at the start and
// angle - 90 at the end. A closed quadrilateral outside the end.
std::vector<WorldPt> gz_end_cutter(const WorldPt& p, const WorldPt& into, double rotation, double J);

// Where and whether one band's ends are cut.
struct gz_end_cuts {
  bool start = false, end = false;
  WorldPt start_pt{}, start_into{}, end_pt{}, end_into{};
};

// The cut decision of a band on an open path (never on a closed one): no
// cut at an end whose angle is 0, nor where the band stops at a post that
// is not there (handrail: on posts, with the handrail but not the infill
// ending at posts; infill: the infill but not the handrail ending at posts).
void gz_band_cut_decision(const gelaender_zaun& s, bool handrail, bool closed, gz_end_cuts& cuts);

// A band's path lengthened by two handrail widths at each end that will be
// cut, after its end points were taken as the cut points.
void gz_lengthen_for_cuts(const gelaender_zaun& s, std::vector<WorldPt>& pts, gz_end_cuts& cuts);

// Cuts a plan outline (a polygon or polyline) at the ends the record asks
// for; the pieces replace the outline in its container. Other objects, and
// an outline the subtraction fails on, stay as they are. Answers the last
// piece, or the outline itself when nothing was cut.
KDObjectHandle gz_cut_ends(const gelaender_zaun& s, KDObjectHandle outline, const gz_end_cuts& cuts);
