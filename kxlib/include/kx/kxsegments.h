// The KX outline segment and segment list: the outline of a 2D object as an
// ordered list of straight lines, circular arcs (also arcs through a radius
// vertex) and runs of curve vertices taken over from a polyline, with the
// geometric queries on one segment (centre, end points, directions, length,
// distance, nearest point, on-segment and inside tests, equality, reversal)
// and the list's gap closing.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "kx/kxarray.h"

// Kinds of a segment.
inline constexpr int32_t kx_segment_line = 0, kx_segment_bezier = 1, kx_segment_spline = 2,
                         kx_segment_arc = 3, kx_segment_radius_arc = 4;

struct kanten_treffer;

class segmentdaten {
 public:
  segmentdaten();

  int32_t kind;
  int16_t first_vertex, last_vertex;
  double top, left, bottom, right;  // the full circle's box of an arc
  double start_angle, sweep;        // degrees
  bool reversed;
  WorldPt start_point, end_point;
  double length;
  WorldPt control_vertex;

  bool is_arc() const { return kind == kx_segment_arc || kind == kx_segment_radius_arc; }
  WorldPt mittelpunkt() const;
  void endpunkte_berechnen(WorldPt& start, WorldPt& end) const;
  double radius() const;
  double endwinkel() const;
  double startrichtung() const;
  double richtung_an_punkt(const WorldPt& p) const;
  void laenge();
  double laenge_zwischen(const WorldPt& a, const WorldPt& b) const;
  double abstand(const WorldPt& p) const;
  double abstand_oder_null(const WorldPt& p) const;
  bool naechster_punkt(const WorldPt& p, WorldPt& result) const;
  // A hit fills the edge hit record: the end points, and for an arc its
  // start and sweep (radians), radius and centre; the rest stays.
  bool punkt_auf_segment(double tolerance, const WorldPt& p, kanten_treffer& hit) const;
  bool punkt_innen(const WorldPt& p) const;
  bool ist_gleich(const segmentdaten* other) const;
  void umdrehen();
  bool ist_geometrisch() const { return kind == kx_segment_line || is_arc(); }
  WorldPt startpunkt() const { return start_point; }
  WorldPt endpunkt() const { return end_point; }
};

class segmentdatenarray : public kxarray<segmentdaten> {
 public:
  segmentdatenarray();
  ~segmentdatenarray() override;
  // The template's empty second slot, empty here too.
  void spare1() override {}
  // The list's own operation after the template's: clears the items, resets
  // the error, grow step 100.
  virtual void reset();
  // Inserts a line at the first place where a segment does not start where
  // the one before it ended, and walks again (at most 2000 walks); only for
  // lists of three segments or more.
  void luecken_schliessen();
};
