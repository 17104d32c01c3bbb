// The KX outline object: one 2D object of the drawing taken apart into the
// segment list (lines, walls, rectangles, rounded rectangles, circles,
// arcs, round walls, polygons). Polylines, NURBS curves and the objects the
// host must first convert into polylines need the polyline walk, which this
// outline does not have yet: it refuses them as unsupported.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "kx/kxerror.h"
#include "kx/kxsegments.h"

struct CallBackBlock;

// The caller's conversion option: whether to use the precision.
struct kanten_genauigkeit {
  bool use = false;
  double precision = 20.0;
};

class kanten {
 public:
  kanten();
  kanten(const kanten& other);
  kanten& operator=(const kanten&) = delete;
  virtual ~kanten();

  void zuruecksetzen();
  bool linie_anhaengen(const WorldPt& a, const WorldPt& b);
  bool segment_anhaengen(const segmentdaten& s);
  bool segment_holen(int16_t index, segmentdaten& out) const;
  bool segment_endpunkte(int16_t index, WorldPt& start, WorldPt& end) const;
  bool segment_setzen(int16_t index, const segmentdaten& s);
  int16_t anzahl() const;
  void anzahl_setzen(int16_t count);
  const kxerror& fehler() const { return m_error; }
  void fehler_setzen(const kxerror& e) { m_error = e; }
  void fehler_melden(int16_t index);
  bool typ_unterstuetzt() const;
  void luecken_schliessen();
  void hilfsobjekte_loeschen(bool auxiliaryWithUndo, bool otherWithUndo);
  void liste_freigeben();

  bool linie_zerlegen();
  bool rechteck_zerlegen();
  bool oval_zerlegen();
  bool rundrechteck_zerlegen();
  bool polygon_zerlegen();
  bool bogen_zerlegen(bool roundWall);

  KDObjectHandle m_object = nullptr;
  KDObjectHandle m_auxiliary = nullptr;
  KDObjectHandle m_discard = nullptr;
  kxerror m_error;
  segmentdatenarray* m_segments = nullptr;
  bool m_closed = false;
  int16_t m_vertex_count = 0;
  bool m_only_curves = false;
  bool m_needs_conversion = false;
  kanten_genauigkeit m_option;
};

// Fills the outline's segment list from the object; the option, when
// given, replaces the outline's.
bool set_obj(kanten& outline, CallBackBlock* cb, KDObjectHandle object, const kanten_genauigkeit* option);
