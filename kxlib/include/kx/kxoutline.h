// The KX outline object: one 2D object of the drawing taken apart into the
// segment list (lines, walls, rectangles, rounded rectangles, circles,
// arcs, round walls, polygons, polylines and NURBS curves through the
// polyline walk). Ellipses and other objects the host converts into
// polylines first are walked as that polyline. From the
// segments it makes objects again, a polyline between two cut points, the
// two pieces of an object cut at a point, and answers nearest points.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "kx/kxerror.h"
#include "kx/kxhittests.h"
#include "kx/kxobjattr14.h"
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
  bool nurbs_zerlegen();
  // The polyline walk and its pieces.
  bool polylinie_zerlegen();
  void hilfsobjekt_erzeugen();
  bool kurvenlauf_anhaengen(int32_t kind, int16_t first, int16_t last);
  bool radiusbogen_anhaengen(KDObjectHandle object, int16_t before, int16_t radiusVertex, int16_t after);
  bool ausrundung_anhaengen(const WorldPt& candidate, const WorldPt& pen, const WorldPt& arcVertex, double radius,
                            const WorldPt& next, bool trailingLine, WorldPt& end);

  // Output and point questions.
  KDObjectHandle objekt_aus_segment(const segmentdaten& s);
  void in_objekte_zerlegen(objattrkram14 attributes, bool recordForUndo, bool select);
  void segment_in_polylinie(const segmentdaten& s, bool cutStart, WorldPt start, bool cutEnd, WorldPt end,
                            KDObjectHandle polyline, kxerror& error);
  // The nearest point of the outline's lines and arcs; -9876 when none.
  double naechster_punkt(const WorldPt& p, WorldPt& nearest) const;
  // The last line or arc within the tolerance of the point.
  bool naechstes_segment(const WorldPt& p, double tolerance, int16_t& index, segmentdaten& record,
                         WorldPt& nearest) const;
  // The first segment the point lies on, into the edge hit record.
  bool segment_an_punkt(double tolerance, const WorldPt& p, kanten_treffer& hit) const;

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

// Converts the outline's object through a NURBS curve into a polyline with
// arc vertices, kept as its auxiliary object (and as the result to discard).
kxerror objekt_in_polylinie_mit_kreisbogen_umwandeln(kanten& outline);

// A polyline (or, for a single arc, an arc) along the outline from segment
// first to segment last, cut at the defined points.
KDObjectHandle polylinie_erzeugen_von_bis(kanten& outline, int16_t first, const WorldPt& start, int16_t last,
                                          const WorldPt& end, kxerror& error);
// The object cut at the point into the piece before it and the piece after.
kxerror objekt_an_punkt_zerschneiden(KDObjectHandle object, const WorldPt& point, KDObjectHandle& first,
                                     KDObjectHandle& second, bool recordsToFirst, bool recordsToSecond);
double naechster_punkt_auf_objekt(const WorldPt& p, KDObjectHandle object, WorldPt& nearest);

// Fills the outline's segment list from the object; the option, when
// given, replaces the outline's.
bool set_obj(kanten& outline, CallBackBlock* cb, KDObjectHandle object, const kanten_genauigkeit* option);
