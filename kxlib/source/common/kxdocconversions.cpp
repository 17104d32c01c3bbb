// Conversions through the document's unit size, the host's length
// conversions 82 and 553, and paper lengths at the layer scale.
#include <cmath>

#include "HostRoutines.h"
#include "HostUnits.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxheightref.h"
#include "kx/kxhostvars.h"
#include "kx/kxlayerscale.h"
#include "kx/kxnumeric.h"
#include "kx/kxunit.h"

namespace {

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

// Without the SDK the size is 1, so the conversions below hand values through unchanged.
double UnitSize() { return gSDK ? gSDK->DocumentUnitInMillimetres() : 1.0; }

// Shared by the whole module: kx_set_page_mm_factor changes it, and later kx_page_mm_to_world
// results follow until it is set again.
double PageFactor = 1.0;

// The scale of a layer, 1 when it has none.
double ScaleOf(CallBackBlock* doc, KDObjectHandle layer) {
  // Starting from 0 makes a missing layer, an unanswered query and a scale of 0 end alike in 1, so
  // callers can divide by the result.
  double s = 0;
  if (layer) JD_GetLayerScale(Cb(doc), layer, &s);
  return s > 0 ? s : 1.0;
}

constexpr int16_t kLayerType = 31;
constexpr double kMm2PerSquareInch = 645.16;

double UnitsPerInch(CallBackBlock* doc) {
  HostUnitsRecord units;
  JD_GetUnits(Cb(doc), &units);
  return units.unitsPerInch;
}

}  // namespace

// With a unit of 10 mm, 25 mm become 2.5 units, and kx_document_units_to_mm turns 2.5 back into
// 25. Undefined input stays -9876 in both directions.
double kx_mm_to_document_units(double v) { return kx_is_undefined(v) ? -9876.0 : v / UnitSize(); }
double kx_layer_value_to_document(CallBackBlock*, double v) { return kx_is_undefined(v) ? -9876.0 : v * (1.0 / UnitSize()); }
double kx_document_units_to_mm(double v) { return kx_is_undefined(v) ? -9876.0 : v * UnitSize(); }
double kx_document_units_to_metres(double v) {
  return kx_is_undefined(v) ? -9876.0 : kx_divide_by_1000(v * UnitSize());
}
double kx_metres_to_document_units(double v) {
  if (kx_is_undefined(v)) return -9876.0;
  const double mm = kx_scale_by_1000(v);
  return kx_is_undefined(mm) ? -9876.0 : mm / UnitSize();
}

void kx_mm_to_document_point3d(const WorldPt3& in, WorldPt3& out) {
  // One undefined coordinate makes the whole point undefined, so no half-converted point gets out.
  // Input and output may be the same point, as each coordinate is read before it is written.
  if (kx_is_undefined(in.x) || kx_is_undefined(in.y) || kx_is_undefined(in.z)) {
    out.x = out.y = out.z = -9876.0;
    return;
  }
  const double f = UnitSize();
  out.x = in.x / f;
  out.y = in.y / f;
  out.z = in.z / f;
}

double kx_length_host82(CallBackBlock* doc, const double& v) {
  if (kx_is_undefined(v)) return -9876.0;
  double out = 0;
  // From 2147483647, the largest signed 32-bit number, the value itself is not passed on. One
  // million is converted and scaled up, so 4e9 gives 4000 times that answer; this relies on the
  // conversion being proportional.
  if (v >= 2147483647.0) {
    JD_Routine82(Cb(doc), 1000000.0, &out);
    return out * (v / 1000000.0);
  }
  JD_Routine82(Cb(doc), v, &out);
  return out;
}

double kx_length_by_host82_factor(CallBackBlock* doc, const double& v) {
  if (kx_is_undefined(v)) return -9876.0;
  // The factor is measured on 100000 and then applied to v. If the host turns 100000 into 100, the
  // factor is 0.001 and 2500 gives 2.5.
  return kx_length_host82(doc, 100000.0) / 100000.0 * v;
}

double kx_area_by_host82_factor(CallBackBlock* doc, const double& v) {
  if (kx_is_undefined(v)) return -9876.0;
  const double k = kx_length_host82(doc, 100000.0) / 100000.0;
  // An area takes the length factor twice; with a factor of 0.001, an area of 2000000 gives 2.
  return k * k * v;
}

void kx_point_by_host82_factor(CallBackBlock* doc, const WorldPt& in, WorldPt& out) {
  out.x = kx_length_by_host82_factor(doc, in.x);
  out.y = kx_length_by_host82_factor(doc, in.y);
}

double kx_mm_to_host553(CallBackBlock* doc, const double& v) {
  if (kx_is_undefined(v)) return -9876.0;
  double out = 0;
  JD_Routine553(Cb(doc), v / 25.4, &out);
  // Times the KX length scale factor (initially 1.0). The document
  // conversions give this result as the host's answer times a fixed 1.0; the
  // module-wide length scale factor is multiplied into the results of this
  // conversion by name, as into every KX use of routine 553. The factor's
  // own rule decides what multiplies the result, and at its initial value
  // the two agree.
  return out * kx_get_length_scale();
}

double kx_mm_to_host553_whole_points(CallBackBlock* doc, const double& v) {
  if (kx_is_undefined(v)) return -9876.0;
  const double point = 25.4 / 72;
  const int32_t whole = kx_round(v / point);
  // The marker from a failed rounding must be caught here, or it would be converted as -9876
  // points.
  if (whole == -9876) return -9876.0;
  // The length is snapped to whole points before the conversion: 10 mm are 28.35 points, so 28
  // points, about 9.88 mm, are converted.
  return kx_mm_to_host553(doc, whole * point);
}

double kx_mm_to_host553_at_active_layer(CallBackBlock* doc, const double& v) {
  return kx_divide_by_1000(kx_mm_to_host553(doc, v)) / kx_active_layer_scale(doc);
}

double kx_page_mm_to_world(CallBackBlock*, double mm) {
  const double world = gSDK ? gSDK->PageToWorldLength(mm / 25.4) : 0.0;
  return world * PageFactor;
}

void kx_set_page_mm_factor(double factor) { PageFactor = factor; }

double kx_get_active_layer_scale(CallBackBlock* doc) { return ScaleOf(doc, JD_GetActiveLayer(Cb(doc))); }

double kx_drawing_mm_at_layer_scale(CallBackBlock* doc, double mm) {
  return kx_page_mm_to_world(doc, mm) * 0.001 / kx_get_active_layer_scale(doc);
}

double kx_length_at_layer_to_mm(CallBackBlock* doc, double v) {
  if (kx_is_undefined(v)) return -9876.0;
  // Without the SDK the value comes back unconverted.
  if (!gSDK) return v;
  double s = 1.0;
  KDObjectHandle c = gSDK->GetCurrentContainer();
  if (!c) {
    gSDK->ReportProblem(3);
  } else {
    // The search climbs from the current container to the nearest layer, so a group being edited
    // takes the scale of the layer around it. The guard ends the climb after 1000 steps should the
    // parents form a loop. If no layer turns up, the scale stays 1.
    for (int guard = 0; c && guard < 1000; ++guard, c = gSDK->GetParentObject(c)) {
      if (gSDK->GetObjectType(c) == kLayerType) {
        s = ScaleOf(doc, c);
        break;
      }
    }
  }
  double inches = 0;
  gSDK->LengthToInches(v / s, inches);
  return inches * 25.4 * s;
}

// The point is lifted from the active plane into world space and projected back to two
// coordinates. On the ground plane, without the SDK or when the lift fails, it keeps its old
// value, and the caller is not told.
void kx_point_to_active_plane(WorldPt& point) {
  if (!gSDK) return;
  const int32_t ref = gSDK->GetActivePlanarRef();
  if (gSDK->IsGroundPlanarRef(ref)) return;
  WorldPt3 world;
  if (!gSDK->PlanarPointToWorld(ref, point, world)) return;
  gSDK->ProjectWorldPoint(world, point);
}

void kx_get_tool_points(WorldPt& first, WorldPt& cursor) {
  // Both points are zeroed first, so they are defined even when the tool has no point yet. Later
  // both take the same plane conversion and stay comparable.
  first = WorldPt{};
  cursor = WorldPt{};
  if (!gSDK || gSDK->GetToolPointCount() < 1) return;
  gSDK->GetToolPoint(0, first);
  gSDK->GetCursorPoint(cursor);
  kx_point_to_active_plane(first);
  kx_point_to_active_plane(cursor);
}

void kx_mm2_to_document_area(CallBackBlock*, double& v) {
  if (kx_is_undefined(v) || v < 1e-21) return;
  kxunit units;
  units.load_document_units();
  // The area goes through square inches: 645.16 is 25.4 squared. Values below 1e-21, negative ones
  // included, were left unconverted above.
  v = v / kMm2PerSquareInch * units.get_area_units_per_square_inch();
}
double kx_document_area_to_mm2(double v) {
  if (kx_is_undefined(v)) return -9876.0;
  const double u = UnitsPerInch(nullptr);
  // Units per inch are squared for an area. At 2.54 units per inch, 6.4516 square units give
  // 645.16 mm2, and kx_mm2_to_document_area_u reverses this.
  return v * kMm2PerSquareInch / (u * u);
}
double kx_mm2_to_document_area_u(double v) {
  if (kx_is_undefined(v)) return -9876.0;
  const double u = UnitsPerInch(nullptr);
  return u * u * v / kMm2PerSquareInch;
}

void kx_inch_to_document_at_layer(CallBackBlock* doc, double& a, double& b) {
  const double u = UnitsPerInch(doc);
  // A unit factor of 0 is skipped, as it would wipe out both lengths. At 2.54 units per inch and a
  // layer scale of 50, 1 becomes 127; without an active layer it stays at 2.54.
  if (u != 0) a *= u, b *= u;
  if (KDObjectHandle layer = JD_GetActiveLayer(Cb(doc))) {
    double s = 0;
    JD_GetLayerScale(Cb(doc), layer, &s);
    a *= s, b *= s;
  }
}
