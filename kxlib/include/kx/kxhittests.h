// Hit tests at a point of the drawing: whether a point lies on one of an
// object's edges, on a vertex, on an arc's rim or in its sector, or on a side
// of a box, and which one. The answer is the edge hit record. A tolerance of
// 0 or less is replaced by the host's own pick distances (host values 6 for
// edges, boxes and objects, 5 for vertices and arc-vertex polylines).
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;

// The edge hit record. Angles in radians; -9876 marks a straight edge.
struct kanten_treffer {
  double start_angle = -9876.0;
  double sweep = -9876.0;
  int16_t index = 0;  // 1-based edge, vertex or side; 0 for none
  double radius = -9876.0;
  // The KX undefined point (-9876.0 in both coordinates) until a test sets them.
  WorldPt start_point{-9876.0, -9876.0}, end_point{-9876.0, -9876.0};
  WorldPt centre{-9876.0, -9876.0};  // arcs: the centre; loci: the position
  KDObjectHandle object = nullptr;
  bool in_wall = false;
  KDObjectHandle wall = nullptr;
  bool in_parametric = false;
  KDObjectHandle parametric = nullptr;
  int16_t object_type = -1;

  // Everything back to the reset values.
  void zuruecksetzen();
  // The geometry only; object, wall, parametric object and type stay.
  void geometrie_zuruecksetzen();
  bool ist_bogen() const { return start_angle >= 0; }
};

namespace treffer {
// The point of the hit's edge nearest to x: the locus, the point on the
// arc's circle towards x, or the foot on the edge's infinite line.
void naechster_punkt(const kanten_treffer& hit, const WorldPt& x, WorldPt& result);
bool ist_gleich(const kanten_treffer& hit, const kanten_treffer* other);
}  // namespace treffer

// The host's pick distances in document units.
double kx_host_pick_distance(CallBackBlock* cb, int16_t which);

bool punkt_nahe_strecke(double tolerance, const WorldPt& a, const WorldPt& b, const WorldPt& x);
bool punkt_nahe_punkt(double tolerance, const WorldPt& a, const WorldPt& b);

bool kante_an_punkt(KDObjectHandle h, double tolerance, const WorldPt& x, kanten_treffer& hit);
bool ecke_an_punkt(KDObjectHandle h, const WorldPt& x, kanten_treffer& hit);
bool segment_kante_an_punkt(KDObjectHandle h, const WorldPt& x, double tolerance, kanten_treffer& hit);

// Box sides: 1 top, 2 right, 3 bottom, 4 left. Answers 1 with a side, 0
// without, -9984 outside the grown box, -9983 when sides are not tested.
int16_t rahmen_seite(const WorldRect& box, const WorldPt& x, double tolerance, bool testSides, int16_t& side);
int16_t rahmen_kante_an_punkt(KDObjectHandle h, const WorldPt& x, double tolerance, bool testSides, int16_t& side);

// Sector and rim tests; angles in degrees, the second radius used between 45
// and 135 and between 225 and 315 degrees when it differs.
bool bogen_flaeche_an_punkt(const WorldPt& centre, double start, double sweep, double radius1, double radius2,
                            const WorldPt& x, kanten_treffer& hit);
bool bogenrand_an_punkt(const WorldPt& centre, double start, double sweep, double radius1, double radius2,
                        const WorldPt& x, double tolerance, kanten_treffer& hit);
// The same with the geometry of an oval, an arc or a quarter arc.
bool bogen_an_punkt(KDObjectHandle h, const WorldPt& x, kanten_treffer& hit);
bool bogenrand_an_punkt(KDObjectHandle h, const WorldPt& x, double tolerance, kanten_treffer& hit);
bool punkt_im_bogenwinkel(KDObjectHandle h, const WorldPt& x);

bool wand_kante_an_punkt(KDObjectHandle wall, double tolerance, const WorldPt& x);
bool gruppe_63_an_punkt(KDObjectHandle h, double tolerance, const WorldPt& x);
bool text_an_punkt(KDObjectHandle h, const WorldPt& x, kanten_treffer& hit);
bool objekt_kante_an_punkt(KDObjectHandle h, double tolerance, const WorldPt& x, kanten_treffer& hit);

// The visible ends of polyline edge d (vertex d to d + 1, wrapping) when
// its vertices may be arc, curve or radius vertices.
bool polylinien_kante(KDObjectHandle h, int16_t edge, kanten_treffer& hit);
