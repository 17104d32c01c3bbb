/* The polygon clipper's C interface: a polygon is a list of contours, each
 * flagged as a hole or not; clipping combines a subject and a clip polygon by
 * an operation code into a result polygon whose arrays the caller releases
 * with gpc_free_polygon.
 *
 * Both inputs are read with the even-odd rule, whatever their hole flags and
 * orientations. The result is written in a fixed order:
 *   - every outer contour is followed directly by the holes it encloses
 *     (hole flag 1), outer contours flag 0;
 *   - outer contours are ordered by their lowest vertex (smallest y, then
 *     smallest x), and so are the holes of one outer contour;
 *   - each contour starts at its lowest vertex (smallest y, then smallest x);
 *     outer contours run counter-clockwise and holes clockwise (in a plane
 *     whose y axis points up);
 *   - vertices on a straight line between their neighbours are dropped.
 * Coordinates are computed on an integer grid fitted to the inputs' extent
 * (2^50 steps across the largest coordinate), so results are exact to about
 * 1e-15 of that extent. */
#ifndef YD_GPC_H
#define YD_GPC_H

#ifdef __cplusplus
extern "C" {
#endif

// C++ gives the operation an int's range, as C does, so that a value
// outside the four (which the clip answers with an empty result) is no
// undefined behaviour on its way in.
#ifdef __cplusplus
#define YD_GPC_OP_BASE : int
#else
#define YD_GPC_OP_BASE
#endif
typedef enum YD_GPC_OP_BASE { GPC_DIFF = 0, GPC_INT = 1, GPC_XOR = 2, GPC_UNION = 3 } gpc_op;
#undef YD_GPC_OP_BASE

typedef struct {
  double x;
  double y;
} gpc_vertex;

typedef struct {
  int num_vertices;
  gpc_vertex* vertex;
} gpc_vertex_list;

typedef struct {
  int num_contours;
  int* hole;
  gpc_vertex_list* contour;
} gpc_polygon;

/* Appends a copy of the contour; hole is its hole flag. Allocation failure
 * leaves the polygon as it was. */
void gpc_add_contour(gpc_polygon* polygon, gpc_vertex_list* contour, int hole);

/* Overwrites result (without releasing what it held) with subject <op> clip.
 * An operation code outside the four gives an empty result. */
void gpc_polygon_clip(gpc_op set_operation, gpc_polygon* subject_polygon, gpc_polygon* clip_polygon,
                      gpc_polygon* result_polygon);

/* Releases the polygon's arrays and leaves it empty. */
void gpc_free_polygon(gpc_polygon* polygon);

#ifdef __cplusplus
}
#endif

#endif
