// Object measures by host object type.
#include "kx/kxobjectmeasures.h"

#include <cmath>

#include "HostRoutines.h"
#include "HostTypes.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjectqueries.h"
#include "kx/kxobjecttree.h"
#include "kx/kxslabtype.h"

namespace {

// Measures one object at a time by switching on the host's object type number and choosing between
// a closed formula, the host's own measure and a walk over the vertices. The value -9876 is the
// common answer for "no measure" and is returned instead of zero or an error. Length and perimeter
// lean on each other: an unfilled arc's perimeter is its length, and a plug-in object's length
// starts from its perimeter. Plug-in objects answer from a stored value first and otherwise from
// their path object, by recursion. Areas pass through kx_object_can_have_area before anything is
// read and are converted to document units as the last step.
constexpr double kUndefined = -9876.0;
constexpr double kPi = 3.14159265358979323846;
// Set, the host wants circles measured by their polygons.
constexpr int16_t kNoExactCircles = 92;
constexpr int16_t kPlugInObject = 86;
constexpr int16_t kPlugInArea = 801, kPlugInPerimeter = 802;

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
int16_t TypeOf(KDObjectHandle h) { return gSDK->GetObjectType(h); }
bool ExactCircles(CallBackBlock* cb) { return kx_get_preference_char(cb, kNoExactCircles) == 0; }
bool Filled(KDObjectHandle h) { return gSDK->GetFillPattern(h) != 0; }

struct Arc {
  double start = 0, sweep = 0, rx = 0, ry = 0;
  WorldPt centre{0, 0};
};
Arc ArcOf(CallBackBlock* cb, KDObjectHandle h) {
  Arc a;
  JD_GetArcInfo(Cb(cb), h, &a.start, &a.sweep, &a.centre, &a.rx, &a.ry);
  return a;
}
// Takes the share of the full circumference from rx alone, so a caller must first have found rx
// and ry equal. The sign of the sweep drops out: radius 10 and sweep -90 give 15.708.
double ArcLength(const Arc& a) { return std::fabs(a.rx * 2 * kPi * a.sweep / 360); }

double HostLength(KDObjectHandle h) {
  double length = 0;
  gSDK->GetHostLength(h, length, false);
  return length;
}
double HostOrVertexPerimeter(CallBackBlock* cb, KDObjectHandle h) {
  const double l = HostLength(h);
  // A host length of zero is taken as no answer, and the vertices are measured instead.
  return kx_is_zero(l) ? kx_vertex_perimeter(cb, h) : l;
}
double HostOrVertexLength(CallBackBlock* cb, KDObjectHandle h) {
  const double l = HostLength(h);
  return kx_is_zero(l) ? kx_vertex_length(cb, h) : l;
}
double EndpointDistance(KDObjectHandle h) {
  WorldPt a{0, 0}, b{0, 0};
  gSDK->GetLineEndpoints(h, a, b);
  return kx_distance_2d(a, b);
}
WorldRect Bounds(KDObjectHandle h) {
  WorldRect r;
  gSDK->GetObjectBounds(h, r);
  return r;
}
KDObjectHandle PathOf(CallBackBlock* cb, KDObjectHandle h) { return JD_GetCustomObjectPath(Cb(cb), h); }

// A piecewise curve from its first parameter to its last.
double CurveLength(KDObjectHandle curve) {
  const int32_t segments = gSDK->GetCurveSegmentCount(curve);
  // Without a segment the index below would become -1.
  if (segments <= 0) return 0;
  // Segment and vertex indexes count from zero here: 3 segments make 2 the last one, and its 4
  // vertices make 3 the last vertex index.
  const int32_t lastSegment = segments - 1;
  const int32_t vertices = gSDK->GetCurveSegmentVertexCount(curve, lastSegment);
  double first = 0, last = 0;
  gSDK->GetCurveParameterRange(curve, lastSegment, vertices - 1, first, last);
  return gSDK->GetCurveLength(curve, first, 0, last, lastSegment);
}

}  // namespace

double kx_object_length(CallBackBlock* cb, KDObjectHandle h) {
  if (!h || !gSDK) return kUndefined;
  switch (TypeOf(h)) {
    case 2:
    case 68:
      return EndpointDistance(h);
    case 6: {
      const Arc a = ArcOf(cb, h);
      // The formula holds for circular arcs; an elliptical one leaves the switch and gets the host
      // or vertex length at the end.
      if (kx_is_equal(a.rx, a.ry)) return ArcLength(a);
      break;
    }
    case 12: {
      const WorldRect r = Bounds(h);
      const double w = r.right - r.left, ht = r.top - r.bottom;
      // The box side of a quarter circle is its radius, so the length is a quarter of 2 * pi * w:
      // a side of 10 gives 15.708. Unequal sides fall through to the host's length.
      if (ExactCircles(cb) && kx_is_equal(std::fabs(w), std::fabs(ht))) return std::fabs(w * kPi / 2);
      break;
    }
    case kPlugInObject: {
      const double p = kx_object_perimeter(cb, h);
      // A perimeter of -9876 also fails this test, and then the path is measured as a length. A
      // null path ends in the guard at the top and gives -9876.
      if (p > 0) return p;
      return kx_object_length(cb, PathOf(cb, h));
    }
    case 3:
    case 4:
    case 9:
    case 10:
    case 17:
      // Rectangles and ovals (3 and 4) get a perimeter from kx_object_perimeter but have no
      // length.
      return kUndefined;
    case 111:
      return CurveLength(h);
    default:
      break;
  }
  return HostOrVertexLength(cb, h);
}

double kx_object_perimeter(CallBackBlock* cb, KDObjectHandle h) {
  if (!h || !gSDK) return kUndefined;
  const int16_t type = TypeOf(h);
  switch (type) {
    case kPlugInObject: {
      const double stored = kx_get_object_variable_real(cb, h, kPlugInPerimeter);
      // Zero, negative numbers and -9876 all count as "nothing stored".
      if (stored > 0) return stored;
      return kx_object_perimeter(cb, PathOf(cb, h));
    }
    case 2:
      return EndpointDistance(h);
    case 3: {
      WorldPt c[4];
      if (!kx_get_object_corners(h, c)) return kUndefined;
      double sum = 0;
      // The modulo joins corner 3 back to corner 0; a 2 by 5 rectangle gives 14.
      for (int i = 0; i < 4; ++i) sum += kx_distance_2d(c[i], c[(i + 1) % 4]);
      return sum;
    }
    case 9:
    case 10:
    case 17:
    case 68:
    case 89:
      return kUndefined;
    case 4: {
      const WorldRect r = Bounds(h);
      const double hw = (r.right - r.left) / 2, hh = (r.top - r.bottom) / 2;
      // With equal half sides this is 2 * pi * r: half sides of 5 give 31.416.
      if (ExactCircles(cb) && kx_is_equal(std::fabs(hw), std::fabs(hh))) return (std::fabs(hw) + std::fabs(hh)) * kPi;
      return HostOrVertexPerimeter(cb, h);
    }
    case 5:
    case 8:
    case 21: {
      const double l = HostLength(h);
      if (l > 0 && !kx_is_zero(l)) return l;
      // Just an outline both open and unfilled is measured as a path; being closed or filled is
      // enough to have it measured as a perimeter.
      if (!gSDK->IsPolyClosed(h) && !Filled(h)) return kx_vertex_length(cb, h);
      return kx_vertex_perimeter(cb, h);
    }
    case 6: {
      if (JD_GetFillPattern(Cb(cb), h) == 0) return kx_object_length(cb, h);
      const Arc a = ArcOf(cb, h);
      if (kx_is_equal_1e8(a.rx, a.ry)) {
        const double length = ArcLength(a);
        // A filled arc is a sector, so its two radii belong to the edge: radius 10 and sweep 90
        // give 20 + 15.708 = 35.708. From 359.999 degrees on it counts as a full circle, without
        // radii.
        return (a.sweep > -359.999 && a.sweep < 359.999) ? 2 * a.rx + length : length;
      }
      return HostOrVertexPerimeter(cb, h);
    }
    case 12: {
      if (!Filled(h)) return kx_object_length(cb, h);
      const WorldRect r = Bounds(h);
      const double w = std::fabs(r.right - r.left), ht = std::fabs(r.top - r.bottom);
      // The curve plus the two straight sides: sides of 10 give 15.708 + 20 = 35.708.
      if (ExactCircles(cb) && kx_is_equal_1e8(w, ht)) return w * kPi / 2 + ht + w;
      return HostOrVertexPerimeter(cb, h);
    }
    case kx_slab_type::kSlabType: {
      kx_slab_type slab;
      slab.read_from_object(cb, h);
      // The order matters: the object is read, then measured, and edge_length is taken last.
      slab.compute_measures(cb);
      return slab.edge_length;
    }
    case 111:
      return kx_object_length(cb, h);
    default:
      return kx_vertex_perimeter(cb, h);
  }
}

// Also covers a null handle and an absent SDK for kx_object_area, which uses both without a check
// of its own.
bool kx_object_can_have_area(KDObjectHandle h) {
  if (!h || !gSDK) return false;
  switch (TypeOf(h)) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 12:
    case 13:
    case 21:
    case 24:
    case kx_slab_type::kSlabType:
      return true;
    case kPlugInObject:
      if (kx_get_object_variable_real(nullptr, h, kPlugInArea) > 0) return true;
      return kx_object_can_have_area(PathOf(nullptr, h));
    default:
      return false;
  }
}

double kx_object_area(CallBackBlock* cb, KDObjectHandle h) {
  if (!kx_object_can_have_area(h)) return kUndefined;
  const int16_t type = TypeOf(h);
  double x = kUndefined;
  bool given = false;
  if (type == kPlugInObject) {
    const double stored = kx_get_object_variable_real(cb, h, kPlugInArea);
    // The path's area comes back already in document units, so it is returned directly and does
    // not reach the conversion below. A stored value does reach it.
    if (!(stored > 0)) return kx_object_area(cb, PathOf(cb, h));
    x = stored;
    given = true;
  }
  const bool filled = Filled(h);
  // An unfilled arc encloses an area only as a nearly full circle: a sweep of 270 gives -9876, one
  // of 360 goes on.
  if (type == 6 && !filled && gSDK->GetArcSweep(h) <= 359.8) return kUndefined;
  if (!filled && (type == 12 || ((type == 5 || type == 8 || type == 21) && !gSDK->IsPolyClosed(h))))
    return kUndefined;
  if (!given) x = gSDK->GetObjectArea(h);
  // Type 24 has three sources, tried in turn while the result is practically zero: the object
  // area, the host area, and the sum over the members.
  if (type == 24 && !(x >= 1e-10) && kx_is_zero(x)) {
    x = gSDK->GetHostArea(h);
    if (!(x > 1e-10) && !(x < 0)) x = kx_members_area_sum(cb, h);
  }
  // Tested before the conversion, so that the unit factor has no influence on what counts as zero.
  if (kx_is_zero(x)) return kUndefined;
  kx_mm2_to_document_area(cb, x);
  return x;
}

double kx_object_volume(CallBackBlock*, KDObjectHandle h) {
  if (!h || !gSDK) return kUndefined;
  const double v = gSDK->GetHostVolume(h);
  return v > 0 ? v : kUndefined;
}

double kx_slab_thickness_value(CallBackBlock* cb, KDObjectHandle h) {
  if (!h) return kUndefined;
  return kx_get_object_variable_real(cb, h, kx_slab_type::kThickness);
}

double kx_members_area_sum(CallBackBlock* cb, KDObjectHandle container) {
  if (!container || !gSDK) return kUndefined;
  double sum = 0;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    double a = kUndefined;
    JD_Routine282(Cb(cb), m, &a);
    // Members without an area are left out; adding their -9876 would falsify the sum. An empty
    // container gives 0, which kx_object_area reports as undefined.
    if (!kx_is_undefined(a) && a > 0) sum += a;
  }
  return sum;
}
