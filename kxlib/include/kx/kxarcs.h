// The circle or ellipse behind an arc-like host object (oval, arc, round
// wall, quarter arc): centre, radii, start and sweep normalised to a
// counter-clockwise arc, and its boxes; the arc turned into the vertices of
// a polyline of arc vertices; and whether an object is circular or has
// curves at all.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;

struct kx_arc_extent {
  double start;  // degrees, [0, 360)
  double sweep;  // degrees, positive
  double start_rad;
  double sweep_rad;
  WorldPt centre;
  double radius_x;
  double radius_y;
  WorldPt second_point;
  WorldRect full_box;
  WorldRect object_box;
  bool reversed;  // the host gave a clockwise sweep

  kx_arc_extent() { reset(); }
  void reset();
  // By the object's type: 4 oval, 6 arc, 89 round wall, 12 quarter arc.
  void read_object(CallBackBlock* cb, KDObjectHandle h);
  double read_arc(CallBackBlock* cb, KDObjectHandle h);
  double read_oval(CallBackBlock* cb, KDObjectHandle h);
  void read_quarter_arc(CallBackBlock* cb, KDObjectHandle h);
  void update_radians();
  double update_box();
  bool is_full_circle() const;
  bool is_defined() const;
};

// At most 13 vertices: the start as a corner, then per piece an arc vertex
// and the piece's end as a corner.
class kx_arc_vertices {
 public:
  kx_arc_vertices();
  // Pieces smaller than 90 degrees; radius x only (a circular arc). A
  // negative direction lists the vertices from the arc's end.
  void build(const kx_arc_extent& arc, int16_t direction);
  void get(int index, WorldPt& pt, int32_t& type, double& radius) const;
  int16_t count() const { return fCount; }
  void clear() { fCount = 0; }

 private:
  void append(const WorldPt& pt, int32_t type, double radius);
  std::vector<WorldPt> fPoints;
  std::vector<int32_t> fTypes;
  std::vector<double> fRadii;
  int16_t fCount = 0;
};

// A new open polyline, selected, in no container; null when the host
// makes no polygon.
KDObjectHandle kx_arc_to_polyline(CallBackBlock* cb, const kx_arc_extent& arc, int16_t direction);
bool kx_object_is_circular(CallBackBlock* cb, KDObjectHandle h);
// A polyline with a Bezier or cubic-spline vertex (arc and radius vertices
// do not count).
bool kx_has_curve_vertices(CallBackBlock* cb, KDObjectHandle h);
bool kx_object_has_curves(CallBackBlock* cb, KDObjectHandle h);
