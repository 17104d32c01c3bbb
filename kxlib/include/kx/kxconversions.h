// Lengths between millimetres, inches, metres, mils and points, lengths in
// document units, the document's line-weight table, and points between the
// host's internal and user coordinates. "Guarded" conversions give -9876 for
// the undefined marker; the others convert it like any number.
#pragma once

#include <cstdint>

#include "HostTypes.h"

struct CallBackBlock;

double kx_mm_per_point();
double kx_inch_to_mm_checked(const double& v);  // guarded
double kx_divide_by_1000(const double& v);      // guarded
double kx_identity(const double& v);            // guarded (the marker stays)
double kx_identity_unchecked(double v);
double kx_mils_to_mm(double v);
double kx_inch_to_metre(double v);  // the marker is returned unchanged
double kx_metre_to_inch(double v);
// Whole points of a weight in mils: below 1 gives 0, at least 1 otherwise.
int32_t kx_mils_to_points(int32_t mils);
int32_t kx_points_to_mils(int32_t points);
int32_t kx_points_real_to_mils(const double& points);
// In place through the document's units object; small values stay.
void kx_mm_to_document_length(CallBackBlock* doc, double& v);
void kx_mm3_to_document_volume(CallBackBlock* doc, double& v);

// Line weights in mils: mils * 0.0254 mm, mils * 0.072 points (at most 800;
// a result not above 0 becomes 1; below 1 mil gives 0). By host, weights up
// to 255 mils are the host's hundredths of a millimetre and sixteenths of a
// point instead.
double kx_line_weight_to_mm(int32_t mils, bool byHost);
double kx_line_weight_to_points(int32_t mils, bool byHost);
// The document's line-weight table (preference 51, read while preference
// 87 is at most 100), 0-based index or 1-based number.
int16_t kx_table_weight_preference(CallBackBlock* doc);
int32_t kx_table_weight_points(CallBackBlock* doc, int16_t index);
double kx_table_weight_mm(CallBackBlock* doc, int16_t index);
// The entry in the host's millimetres (its hundredths times 0.01); 0 for a
// negative index, the host's value for 0 when the table is not read.
double kx_table_weight_host(CallBackBlock* doc, int16_t index);
int32_t kx_table_weight_mils(CallBackBlock* doc, int16_t number);
int32_t kx_weight_or_table_mils(CallBackBlock* doc, int16_t weight, int16_t number);
int32_t kx_weight_or_table_points(CallBackBlock* doc, int16_t weight, int16_t number);

// Between internal and user coordinates; with the flag the user origin is
// taken off (or put back).
void kx_to_user_point(CallBackBlock* doc, WorldPt& p, bool subtractOrigin);
void kx_from_user_point(CallBackBlock* doc, WorldPt& p, bool addOrigin);

// Document lengths through the host's unit size f (millimetres per document
// unit); each guarded: the undefined marker stays undefined.
// (kx_to_document_units to some callers.)
double kx_mm_to_document_units(double v);
double kx_document_units_to_mm(double v);
// A layer value (an elevation, in millimetres) in document units: times the
// host's factor of document units per millimetre; undefined stays undefined.
double kx_layer_value_to_document(CallBackBlock* doc, double v);
// Areas between square millimetres and document area units: in place
// through the units object (values below 1e-21 and undefined ones stay), and
// through the units per inch u of the host's units record.
void kx_mm2_to_document_area(CallBackBlock* doc, double& v);
double kx_document_area_to_mm2(double v);
double kx_mm2_to_document_area_u(double v);
// Two inch lengths to document units at the active layer's scale.
void kx_inch_to_document_at_layer(CallBackBlock* doc, double& a, double& b);
double kx_document_units_to_metres(double v);
double kx_metres_to_document_units(double v);
// Each coordinate divided by f; all three -9876 when one is undefined.
void kx_mm_to_document_point3d(const WorldPt3& in, WorldPt3& out);
// The host's length conversion 82 (a value at or beyond 2147483647 is
// converted as 1000000 and scaled back), its factor applied to lengths,
// areas and points.
double kx_length_host82(CallBackBlock* doc, const double& v);
double kx_length_by_host82_factor(CallBackBlock* doc, const double& v);
double kx_area_by_host82_factor(CallBackBlock* doc, const double& v);
void kx_point_by_host82_factor(CallBackBlock* doc, const WorldPt& in, WorldPt& out);
// Millimetres through the host's conversion 553 (which takes inches).
double kx_mm_to_host553(CallBackBlock* doc, const double& v);
// The same after rounding to whole points (1/72 inch).
double kx_mm_to_host553_whole_points(CallBackBlock* doc, const double& v);
// In metres, divided by the drawing scale of the active layer (or of the
// container that owns the active layer object).
double kx_mm_to_host553_at_active_layer(CallBackBlock* doc, const double& v);

// Paper millimetres as a world length: v / 25.4 through the host's page-inch
// conversion, times the module factor (1 unless set).
double kx_page_mm_to_world(CallBackBlock* doc, double mm);
void kx_set_page_mm_factor(double factor);
// kx_page_mm_to_world of the value, times 0.001, over the active layer's
// scale.
double kx_drawing_mm_at_layer_scale(CallBackBlock* doc, double mm);
// The active layer's scale, 1 when there is none.
double kx_get_active_layer_scale(CallBackBlock* doc);
// A document length as millimetres at the scale s of the first layer around
// the current container: the host's inches of v / s, times 25.4 and s
// (s = 1 without a layer; without a current container problem 3 is
// reported). Guarded.
double kx_length_at_layer_to_mm(CallBackBlock* doc, double v);

// Text and font sizes between points, millimetres and world units through
// the host's conversions, with f the module's world-unit factor
// (kx_get_length_scale) and 25.4 / 72 millimetres per point. The point
// results are rounded to whole points.
double kx_points_to_world(CallBackBlock* doc, double points);
double kx_points_to_mm_via_world(CallBackBlock* doc, double points);
double kx_world_to_points(CallBackBlock* doc, double world);
double kx_world_to_mm(CallBackBlock* doc, double world);
double kx_mm_to_world(CallBackBlock* doc, double mm);
double kx_mm_to_points_via_world(CallBackBlock* doc, double mm);
double kx_mm_to_points(CallBackBlock* doc, double mm);
double kx_points_to_mm(CallBackBlock* doc, double points);

// A point on the active working plane as the plan shows it; unchanged on
// the ground plane.
void kx_point_to_active_plane(WorldPt& point);
// The first point of the running tool and the cursor point, each on the
// active working plane; both cleared while the tool has no point.
void kx_get_tool_points(WorldPt& first, WorldPt& cursor);
