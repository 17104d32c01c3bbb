// The KX object builder: a parametric object's recalculation computes its
// geometry in its own coordinates and units and turns every line,
// rectangle, arc, polygon, 3D face, body, text and locus into one host
// object inside the object under construction through pio_erzeugen_par.
//
// Conventions of every add operation: an error value that already holds an
// error makes it return at once (null, nothing created); a null container
// gives null without an error; a caller point (x, y[, z]) becomes the host
// point convert(x + origin_x), ...; convert(v) is v in host units
// (input_units 2) and v * 1000 otherwise, the undefined marker -9876
// staying -9876. A host that refuses an object gives error 54 of the KX
// error file with the operation's name and the code of the failed object.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxaxisrotation.h"
#include "kx/kxerror.h"
#include "kx/kxtextobjects.h"
#include "kx/kxwp3array.h"

struct CallBackBlock;

// One vertex of add_polyline: the point, the host's vertex kind, the arc
// radius and one spare value.
struct polyline_vertex {
  WorldPt pt{};
  int32_t kind = 0;
  double radius = 0;
  double spare = 0;
};

class pio_erzeugen_par {
 public:
  pio_erzeugen_par();
  ~pio_erzeugen_par();  // free_buffer
  // Releases the storage of the list of created objects.
  void free_buffer();
  pio_erzeugen_par(const pio_erzeugen_par&) = delete;
  pio_erzeugen_par& operator=(const pio_erzeugen_par&) = delete;

  // Every field but the error back to its default; the error is marked ok
  // (its parameters stay) and the list of created objects is emptied. Also
  // called pio_erzeugen_par::init where the railing's, grade's and plant's
  // account speaks of it; the two texts differ, and the builder's own
  // routines name it reset, which holds.
  void reset();
  int16_t use_metres();      // with use_host_units: its callers' set_mode
  int16_t use_host_units();
  void set_align_start_edge(bool on) { align_start_edge = on; }
  void set_error(const kxerror& e) { error = e; }
  void set_origin(double x, double y, double z);  // its callers' set_position
  bool set_reference_point(double x, double y);
  void set_record_tag(int32_t tag) { record_tag = tag; }
  int32_t get_record_tag() const { return record_tag; }
  void begin_nested() { ++nesting_depth; }
  void end_nested() { --nesting_depth; }
  bool is_nested() const { return nesting_depth > 0; }

  WorldPt to_host_point(const WorldPt& p) const;
  WorldPt to_host_point(double x, double y) const;
  double to_host_length(double v) const;
  WorldPt3 to_host_point_3d(const WorldPt3& p) const;
  WorldPt3 to_host_point_3d_placed(const WorldPt3& p, const kx_axis_rotation* placement) const;
  bool polygon_has_area(const WorldPt* points, int32_t count) const;
  void mark_3d(KDObjectHandle h) const;

  // 2D primitives.
  KDObjectHandle add_group(CallBackBlock* cb, KDObjectHandle container, kxerror& err);
  KDObjectHandle add_arc(CallBackBlock* cb, KDObjectHandle container, const WorldPt& centre, double radius,
                         double start, double sweep, kxerror& err);
  KDObjectHandle add_circle(CallBackBlock* cb, KDObjectHandle container, const WorldPt& centre, double radius,
                            kxerror& err);
  KDObjectHandle add_rect(CallBackBlock* cb, KDObjectHandle container, double x1, double y1, double x2, double y2,
                          kxerror& err);
  KDObjectHandle add_rect(CallBackBlock* cb, KDObjectHandle container, const WorldPt& c1, const WorldPt& c2,
                          kxerror& err);
  KDObjectHandle add_rect(CallBackBlock* cb, KDObjectHandle container, const WorldRect& r, kxerror& err);
  KDObjectHandle add_line(CallBackBlock* cb, KDObjectHandle container, const WorldPt& a, const WorldPt& b,
                          kxerror& err);
  KDObjectHandle add_line(CallBackBlock* cb, KDObjectHandle container, double x1, double y1, double x2, double y2,
                          kxerror& err);
  KDObjectHandle add_polygon(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points, int32_t count,
                             bool closed, kxerror& err);
  KDObjectHandle add_polygon_2_punkte(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points,
                                      int32_t count, bool closed, kxerror& err);
  KDObjectHandle add_polyline(CallBackBlock* cb, KDObjectHandle container, const polyline_vertex* vertices,
                              int32_t count, bool closed, kxerror& err);
  bool add_vertex(CallBackBlock* cb, KDObjectHandle polygon, const WorldPt& p, int32_t kind, double radius);
  bool add_corner_vertex(CallBackBlock* cb, KDObjectHandle polygon, const WorldPt& p);

  // 3D polygons, faces and surfaces.
  KDObjectHandle add_polygon3d(CallBackBlock* cb, KDObjectHandle container, const wp3_array& points, bool closed,
                               const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_polygon3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt3* points, int32_t count,
                               bool closed, const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_nurbs_flaeche(CallBackBlock* cb, KDObjectHandle container, const wp3_array& points, bool closed,
                                   const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_nurbs_flaeche(CallBackBlock* cb, KDObjectHandle container, const WorldPt3* points,
                                   int32_t count, bool closed, const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_face_3d(CallBackBlock* cb, KDObjectHandle container, const wp3_array& points, bool closed,
                             const kx_axis_rotation* placement, kxerror& err, KDObjectHandle* second = nullptr,
                             KDObjectHandle* middle = nullptr, KDObjectHandle* end = nullptr);
  KDObjectHandle add_face_3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt3* points, int32_t count,
                             bool closed, const kx_axis_rotation* placement, kxerror& err,
                             KDObjectHandle* second = nullptr, KDObjectHandle* middle = nullptr,
                             KDObjectHandle* end = nullptr);
  KDObjectHandle add_polygon_saeule_3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points,
                                       int32_t count, double floor, double top, double unused, kxerror& err);
  KDObjectHandle add_circle_saeule_3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt& centre,
                                      double floor, double top, double radius, int32_t vertices, double unused,
                                      kxerror& err);
  void start_at_axis_edge(wp3_array& points, int32_t count, bool tryX, bool tryY, bool tryZ, bool reverse,
                          int32_t depth) const;
  void copy_points_out(wp3_array& list, WorldPt3* out, int32_t count) const;
  void copy_points_in(wp3_array& list, const WorldPt3* in, int32_t count) const;

  // Texts, loci and the error placeholder.
  KDObjectHandle add_text(CallBackBlock* cb, KDObjectHandle container, const WorldPt& p, int32_t anchor,
                          const TXString& text, kxerror& err);
  KDObjectHandle add_text(CallBackBlock* cb, KDObjectHandle container, double x, double y, int32_t anchor,
                          const TXString& text, kxerror& err);
  KDObjectHandle add_fitted_text(CallBackBlock* cb, KDObjectHandle container, const WorldPt& p, int32_t anchor,
                                 int32_t fit, double width, const TXString& text, kxerror& err);
  KDObjectHandle add_locus(CallBackBlock* cb, KDObjectHandle container, const WorldPt& p, kxerror& err);
  KDObjectHandle add_locus(CallBackBlock* cb, KDObjectHandle container, double x, double y, kxerror& err);
  kxerror add_locus(CallBackBlock* cb, KDObjectHandle container, double x, double y, bool flag);
  KDObjectHandle add_locus3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt3& p, kxerror& err);
  KDObjectHandle add_locus3d(CallBackBlock* cb, KDObjectHandle container, double x, double y, double z,
                             kxerror& err);
  kxerror add_locus3d_marked(CallBackBlock* cb, KDObjectHandle container, double x, double y, double z, bool flag);
  // The text objects of a plain or composite text at the record's position
  // (converted for the call); the first text object made, or null.
  KDObjectHandle add_text_objects(CallBackBlock* cb, const TXString* text, textobjekt_parameter* par, kxerror& err);
  KDObjectHandle add_complex_text_objects(CallBackBlock* cb, const se_complex_string* text, textobjekt_parameter* par,
                                          kxerror& err);
  // Also called add_error_marker where the plant's account speaks of it; the
  // two texts differ, and the builder's routines name it add_error_text.
  KDObjectHandle add_error_text(CallBackBlock* cb, KDObjectHandle container, double x, double y, kxerror shown);

  // Extrudes, bodies and solid operations.
  KDObjectHandle add_extrude(CallBackBlock* cb, KDObjectHandle container, double h1, double h2, kxerror& err);
  KDObjectHandle add_prism(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points, int32_t count,
                           double h1, double h2, bool closed, kxerror& err);
  KDObjectHandle add_cylinder(CallBackBlock* cb, KDObjectHandle container, const WorldPt& centre, double radius,
                              double h1, double h2, kxerror& err);
  // Also called add_box_3d (two plan corners and a height) where the grade's
  // account speaks of it; the two texts differ, and the builder's routines
  // define add_cube over two 3D corners and a placement, which holds.
  KDObjectHandle add_cube(CallBackBlock* cb, KDObjectHandle container, const WorldPt3& c1, const WorldPt3& c2,
                          const kx_axis_rotation* placement, kxerror& err);
  void add_box_faces(CallBackBlock* cb, KDObjectHandle container, const WorldPt3& c1, const WorldPt3& c2,
                     const kx_axis_rotation* placement, kxerror& err);
  // A trapezoid in plan (edge y1 from xa1 to xb1, edge y2 from xa2 to xb2)
  // between two heights, as six faces; a box when the two edges agree. The
  // a ends come with y1 and z1, the b ends with y2 and z2, as the two
  // corners of a box.
  void add_trapezoid_prism_faces(CallBackBlock* cb, KDObjectHandle container, double xa1, double xa2, double y1,
                                 double z1, double xb1, double xb2, double y2, double z2,
                                 const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_box_body_y(CallBackBlock* cb, KDObjectHandle container, const WorldPt& c1, const WorldPt& c2,
                                double h1, double h2, const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_box_body(CallBackBlock* cb, KDObjectHandle container, const WorldPt& c1, const WorldPt& c2,
                              double h1, double h2, const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_prism_body(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points, int32_t count,
                                double h1, double h2, const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_cylinder_body(CallBackBlock* cb, KDObjectHandle container, const WorldPt& centre,
                                   double radius, double h1, double h2, const kx_axis_rotation* placement,
                                   kxerror& err);
  KDObjectHandle add_prism_body_y(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points, int32_t count,
                                  double h1, double h2, const kx_axis_rotation* placement, kxerror& err);
  // Bodies along x: the profile's x and y are the body's y and z, from
  // height 1 to height 2 along x.
  KDObjectHandle add_box_body_x(CallBackBlock* cb, KDObjectHandle container, const WorldPt& c1, const WorldPt& c2,
                                double h1, double h2, const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_prism_body_x(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points, int32_t count,
                                  double h1, double h2, const kx_axis_rotation* placement, kxerror& err);
  KDObjectHandle add_cylinder_body_x(CallBackBlock* cb, KDObjectHandle container, const WorldPt& centre,
                                     double radius, double h1, double h2, const kx_axis_rotation* placement,
                                     kxerror& err);
  void lay_along_x(CallBackBlock* cb, KDObjectHandle body, double h1, double h2, double minX, double minY) const;
  void tilt_upright(CallBackBlock* cb, KDObjectHandle body) const;
  void apply_placement(CallBackBlock* cb, KDObjectHandle h, const kx_axis_rotation* placement,
                       const kxerror& err) const;
  KDObjectHandle convert_to_solid(CallBackBlock* cb, KDObjectHandle h, kxerror& err);
  bool in_free_container(CallBackBlock* cb, KDObjectHandle container) const;
  KDObjectHandle unite_solids(CallBackBlock* cb, KDObjectHandle container, KDObjectHandle a, KDObjectHandle b,
                              kxerror& err);
  KDObjectHandle subtract_solids(CallBackBlock* cb, KDObjectHandle container, KDObjectHandle a, KDObjectHandle b,
                                 kxerror& err);
  KDObjectHandle add_horizontal_extrude(CallBackBlock* cb, KDObjectHandle container, const WorldPt* profile,
                                        int32_t count, double yStart, double yEnd, int32_t tag, kxerror& err);
  KDObjectHandle merge_with_tagged_solid(CallBackBlock* cb, KDObjectHandle body, KDObjectHandle container,
                                         int32_t tag, kxerror& err);

  // Cuts an object by a profile: an extrude takes the closed polygon of the
  // points as its new profile; any other object loses a prism body along y
  // of the profile between the heights. The object itself when nothing is
  // done.
  KDObjectHandle cut_profile(CallBackBlock* cb, KDObjectHandle object, const WorldPt* points, int32_t count,
                             double h1, double h2, const kx_axis_rotation* placement, kxerror& err);

  int16_t input_units;
  kxerror error;
  double origin_x, origin_y, origin_z;
  bool align_start_edge;
  bool cube_as_faces;
  double ref_x, ref_y, ref_host_x, ref_host_y;
  bool open_3d_as_segments;
  bool rect_as_polygon;
  bool faces_as_nurbs;
  double slope_angle, slope_direction;
  int32_t slope_ref_vertex;
  bool bodies_to_solids;
  bool merge_same_tag;
  bool reset_new_rects;
  bool split_sloped_bands;
  bool band_split_busy;
  int32_t nesting_depth;
  int32_t record_tag;
  std::vector<std::pair<int32_t, KDObjectHandle>> created_objects;

 private:
  void defaults();
  double convert(double v) const;
  KDObjectHandle polygon_from(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points,
                              const polyline_vertex* vertices, int32_t count, bool closed, bool skipUndefined,
                              const char* name, kxerror& err);
  KDObjectHandle band_split(CallBackBlock* cb, KDObjectHandle container, const wp3_array& p,
                            const kx_axis_rotation* placement, kxerror& err, KDObjectHandle* second,
                            KDObjectHandle* middle, KDObjectHandle* end, bool& made);
  KDObjectHandle place_solid(CallBackBlock* cb, KDObjectHandle container, KDObjectHandle result,
                             KDObjectHandle neighbour, KDObjectHandle a, KDObjectHandle b);
};

// The red error placeholder: a frame of the given size centred on
// (centreX, 0) with a cross (or a plus) and the error's message.
kxerror fehlerobjekt_2d_erzeugen(CallBackBlock* cb, pio_erzeugen_par& builder, double width, double height,
                                 double centreX, KDObjectHandle container, const kxerror& shown, bool plus);
kxerror fehlerobjekt_2d_erzeugen(CallBackBlock* cb, pio_erzeugen_par& builder, double width, double height,
                                 double centreX, KDObjectHandle container, const kxerror& shown);
