// The railing's swept bodies: the handrail along the (trimmed, extended)
// path, and the posts and wall brackets, each cut by a copy of the handrail.
#pragma once

#include "GZPositions.h"
#include "GZSettings.h"
#include "kx/kxerror.h"

// The axis the handrail body follows, in millimetres: trimmed at the outer
// posts' faces, extended before an angled end and, on a sloped railing, one
// straight run with its extensions. pts is the axis as straight edges (arcs
// as the host's polygon conversion draws them), which the post and bracket
// cuts and the end cuts measure along; a level railing's body is swept along
// plan, a copy of the path itself whose arcs and curves stay the host's
// (its new end points corners). Exposed for tests.
struct gz_handrail_axis {
  std::vector<WorldPt3> pts;
  gz_path plan;  // the level axis with its vertex kinds; empty when sloped
  bool closed = false;
  bool square_start = true, square_end = true;
  WorldPt axis_start{}, axis_end{};  // where the angled cuts sit
  WorldPt start_into{}, end_into{};  // a point along the rail from each of them
};
// Its ends at the outer faces of the start and end posts, where given; the
// list's first and last post, where it holds any.
gz_handrail_axis gz_make_handrail_axis(const gelaender_zaun& s, KDObjectHandle object, const WorldPt* startPost,
                                       const WorldPt* endPost);
gz_handrail_axis gz_make_handrail_axis(const gelaender_zaun& s, KDObjectHandle object, tag_positionen_class* posts);

// An open path cut back (or carried on) to the outer faces of the first
// post S and the last post E, h half a post's width: the edge that holds S
// starts h before it, the edge that holds E ends h beyond it; the vertices
// outside go.
void gz_trim_at_posts(std::vector<WorldPt>& g, const WorldPt& S, const WorldPt& E, double h);
// The same on a path, the kinds and radii of the vertices that stay kept
// (the moved ends corners).
void gz_trim_at_posts(gz_path& g, const WorldPt& S, const WorldPt& E, double h);

// A post or bracket swept from the profile (closed, in place at the path's
// start once both are lifted by their heights) along the 3D path; both
// inputs are deleted. With a cutter (taken and deleted) the body loses what
// the cutter holds; null when nothing is left.
KDObjectHandle gz_sweep_cut(KDObjectHandle path, KDObjectHandle profile, double pathLift, double profileLift,
                            KDObjectHandle cutter);

// A body cut at the free ends of the object's open path by the end angles
// through the axis ends (a square end, or one skipped, is not cut); answers
// the cut body.
KDObjectHandle gz_cut_free_ends(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle body,
                                const gz_handrail_axis& axis, bool skipStart, bool skipEnd);

// A solid cut at one end: the end's cutter (gz_end_cutter of p, into, the
// rotation and the size J) extruded from z0 to z1 and taken from the body;
// the body itself when nothing could be cut.
KDObjectHandle gz_cut_solid_end(const gelaender_zaun& s, KDObjectHandle body, const WorldPt& p, const WorldPt& into,
                                double rotation, double J, double z0, double z1);

// The base height of a sloped railing at q (millimetres): between the height
// points p1 and p2 over x, or over y when the run from v1 to v2 points along
// y (90 or 270 degrees).
double gz_slope_height(const gelaender_zaun& s, const WorldPt& p1, const WorldPt& p2, const WorldPt& v1,
                       const WorldPt& v2, const WorldPt& q);

// The first member of the model handrail group when it is a solid (kind 84).
KDObjectHandle gz_handrail_solid(KDObjectHandle group);
