// The height of the highest surface under a plan point: of one object, of
// the objects of a layer, or of the visible design layers. Site models
// answer through the site-model library's two routines; every other 3D
// object is turned into plane faces, and the faces over the point are met by
// the vertical line through it.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Elevation.h"
#include "GeomkitRoutines.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "SystemRoutines.h"
#include "TaggedValueRecord.h"
#include "mathutils/mathutils.h"
#include "ydfc/math/YDPolygon3D.h"

namespace Geomkit {

using YDFC::ExtensionSupport::PluginLibraryValueRecord;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon3D;

namespace {

// The host's walk over a 3D polygon's vertices (routine 677).
void JD_ForEach3DPolyVertex(KDObjectHandle poly3D, YD3DVertexCallback fn, void* context) {
  JD_Routine677(gHostCallBack, poly3D, fn, context);
}

// Shared by the vertex clean-up, the duplicate and point-in-face tests and the check for upright
// faces.
constexpr double kTol = 1e-7;

// Opens the argument table as raw records, so that values can be written back into them. The
// site-model routines leave their yes or no in record 11.
PluginLibraryValueRecord* Records(YDPluginLibraryArgTable& t) {
  return static_cast<PluginLibraryValueRecord*>(t.GetData());
}

// Whether a parametric object is a site model; false when the site-model
// library is not there.
bool IsSiteModel(KDObjectHandle obj) {
  YDPluginLibraryArgTable block;
  PluginLibraryValueRecord* r = Records(block);
  r[0].type = YDFC::ExtensionSupport::kArgHandle;
  r[0].value.handle = obj;
  r[11].type = YDFC::ExtensionSupport::kArgBool;
  r[11].value.boolean = false;
  // Record 11 is preset to false and read only after a successful call.
  return JD_CallPluginLibrary(gHostCallBack, "DTM6_IsDTM6Object", block.GetData(), 0) && r[11].value.boolean;
}

// The site model's height at (x, y); z goes in as the current value.
// False when the call fails; otherwise the routine's own answer.
bool SiteModelZ(KDObjectHandle obj, double x, double y, double& z, bool& called) {
  YDPluginLibraryArgTable block;
  PluginLibraryValueRecord* r = Records(block);
  r[0].type = YDFC::ExtensionSupport::kArgHandle;
  r[0].value.handle = obj;
  r[1].type = YDFC::ExtensionSupport::kArgShort;
  r[1].value.shortValue = 0;
  r[2].type = YDFC::ExtensionSupport::kArgReal;
  r[2].value.real = x;
  r[3].type = YDFC::ExtensionSupport::kArgReal;
  r[3].value.real = y;
  r[4].type = YDFC::ExtensionSupport::kArgRealOut;
  r[4].value.real = z;
  r[11].type = YDFC::ExtensionSupport::kArgBool;
  r[11].value.boolean = false;
  called = JD_CallPluginLibrary(gHostCallBack, "DTM6_GetZatXY", block.GetData(), 0);
  if (!called) return false;
  // z is overwritten even when the routine answers no, so callers have to look at the return value
  // before using it.
  z = r[4].value.real;
  return r[11].value.boolean;
}

bool Vertex3D(const WorldPt3& p, void* env) {
  auto& face = *static_cast<YDPolygon3D*>(env);
  // Coordinates smaller than 1e-7 in size become plain zero: -3e-8 turns into 0, while 2e-7 is
  // kept.
  auto clean = [](double v) { return std::fabs(v) < kTol ? 0.0 : v; };
  face.AddVertex(clean(p.x), clean(p.y), clean(p.z));
  return false;
}

// The ends count as inside, with a little tolerance, so a point on the edge of an object's cube is
// not lost to rounding.
bool Within(double v, double lo, double hi) {
  return (v >= lo || MathUtils::AreNearlyEqual(v, lo)) && (v <= hi || MathUtils::AreNearlyEqual(v, hi));
}

}  // namespace

// Appends the faces of obj to the list, going down into groups and into the polygons made from
// other 3D objects. An invisible object adds nothing, nor does anything inside an invisible group.
// x and y matter only to site models, which answer for a single point.
void CollectFaces(KDObjectHandle obj, double zOffset, double x, double y, std::vector<YDPolygon3D>& faces) {
  if (!obj || !JD_IsObjectVisible(gHostCallBack, obj)) return;
  const int16_t type = gSDK->GetObjectType(obj);
  switch (type) {
    case 11:
      for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, obj); m; m = JD_NextObject(gHostCallBack, m))
        CollectFaces(m, zOffset, x, y, faces);
      return;
    case 25: {
      YDPolygon3D face;
      JD_ForEach3DPolyVertex(obj, &Vertex3D, &face);
      face.RemoveDuplicateVertices(kTol);
      // ZFromFaces reads vertices 0 to 2 of each face, so a polygon with fewer than three distinct
      // ones must not enter the list.
      if (!face.HasThreeDistinctVertices(kTol)) return;
      if (std::fabs(zOffset) > kTol) face.MoveBy(0, 0, zOffset);
      face.SetClosed(true);
      faces.push_back(face);
      return;
    }
    case 86:
      if (IsSiteModel(obj)) {
        double z = 0;
        bool called = false;
        if (SiteModelZ(obj, x, y, z, called) && called) {
          // The height is stored as a face shrunk to one point at (x, y, z). Its z range is flat,
          // so ZFromFaces takes its height without needing a plane.
          YDPolygon3D point(YDPoint3D(x, y, z), YDPoint3D(x, y, z), YDPoint3D(x, y, z));
          faces.push_back(point);
        }
        return;
      }
      [[fallthrough]];
    case 15:
    case 24:
    case 34:
    case 38:
    case 40:
    case 68:
    case 71:
    case 83:
    case 84:
    case 89:
    case 95:
    case 113:
    case 114: {
      const int32_t c = JD_GetObjectClass(gHostCallBack, obj);
      // The class's value is saved, set to 1 for the conversion and put back at the end. The
      // recursion has to run before it is restored, since it tests the visibility of the converted
      // polygons. Nested objects of the same class save and restore the 1, so the outer value
      // survives.
      const int32_t saved = JD_Selector266(gHostCallBack, c);
      const bool valid = JD_IsValidClassIndex(gHostCallBack, c);
      if (valid) JD_Selector267(gHostCallBack, c, 1);
      if (KDObjectHandle p = JD_ConvertTo3DPolygons(gHostCallBack, obj, true)) {
        CollectFaces(p, zOffset, x, y, faces);
        // The polygons are temporary; their faces have been copied into the list by now.
        JD_DeleteObject(gHostCallBack, p, true);
      }
      if (valid) JD_Selector267(gHostCallBack, c, saved);
      return;
    }
    default:
      return;
  }
}

// Takes the highest face over the point. z is left as it was when no face covers it.
bool ZFromFaces(const std::vector<YDPolygon3D>& faces, double x, double y, double& z) {
  bool any = false;
  double best = -std::numeric_limits<double>::infinity();
  for (const YDPolygon3D& f : faces) {
    // The x and y ranges start reversed, so a face that reports no extent fails the range test for
    // every point.
    double x0 = 0, x1 = -1, y0 = 0, y1 = -1, z0 = 0, z1 = 0;
    f.GetXRange(x0, x1);
    f.GetYRange(y0, y1);
    if (x < x0 || x > x1 || y < y0 || y > y1) continue;
    if (!f.IsPointInsideOrOnXY(x, y, kTol)) continue;
    f.GetZRange(z0, z1);
    double h;
    if (MathUtils::AreNearlyEqual(z0, z1)) {
      h = z1;
    } else {
      const YDPoint3D& v0 = f.GetVertexAt(0);
      const YDPoint3D& v1 = f.GetVertexAt(1);
      const YDPoint3D& v2 = f.GetVertexAt(2);
      // Twice the area, seen from above, of the triangle of the first three vertices: (0,0),
      // (10,0), (10,5) give 50. For an upright face it is zero, and so would be c, the divisor in
      // the plane formula below.
      const double cross = (v2.x - v1.x) * (v0.y - v1.y) - (v2.y - v1.y) * (v0.x - v1.x);
      if (f.GetVertexCount() >= 3 && std::fabs(cross) < kTol) {
        h = z1;  // a face standing upright answers its top
      } else {
        double a = 0, b = 0, c = 0, d = 0;
        if (!f.GetPlaneEquation(a, b, c, d)) continue;
        // The plane equation solved for z. With a = -1, b = 0, c = 2, d = 0 and x = 4 the height
        // is 2.
        h = -(a * x + b * y + d) / c;
      }
    }
    if (h > best) best = h;
    any = true;
  }
  if (any) z = best;
  return any;
}

bool GetObjectZ(KDObjectHandle obj, double x, double y, double& z) {
  if (!obj) return false;
  if (gSDK->GetObjectType(obj) == 86 && IsSiteModel(obj)) {
    bool called = false;
    // Works on a copy, so a failed call leaves the caller's z alone.
    double v = z;
    const bool found = SiteModelZ(obj, x, y, v, called);
    if (!called) return false;
    z = v;
    return found;
  }
  std::vector<YDPolygon3D> faces;
  CollectFaces(obj, 0, x, y, faces);
  return ZFromFaces(faces, x, y, z);
}

bool GetLayerZ(KDObjectHandle layer, double x, double y, double& z) {
  bool any = false;
  double best = -std::numeric_limits<double>::infinity();
  for (KDObjectHandle o = JD_FirstMemberObject(gHostCallBack, layer); o; o = JD_NextObject(gHostCallBack, o)) {
    WorldCube cube;
    // The cube starts reversed, so an object for which the host fills in nothing is skipped. The
    // plan test on the cube then spares most distant objects the costly conversion to polygons.
    cube.minX = cube.minY = cube.minZ = std::numeric_limits<double>::max();
    cube.maxX = cube.maxY = cube.maxZ = -std::numeric_limits<double>::max();
    JD_GetObjectCube(gHostCallBack, o, &cube);
    if (cube.minX > cube.maxX || cube.minY > cube.maxY || cube.minZ > cube.maxZ) continue;
    if (!Within(x, cube.minX, cube.maxX) || !Within(y, cube.minY, cube.maxY)) continue;
    double h = 0;
    // Starting from minus infinity lets heights below zero win as well.
    if (GetObjectZ(o, x, y, h) && h > best) best = h, any = true;
  }
  if (any) z = best;
  return any;
}

void GetZatXY(CGeomkitRoutines&, YDPluginLibraryArgTable& t) {
  // Set first, so that the early return without gSDK also reports failure.
  t.GetResult().SetBool(false);
  if (!gSDK) return;
  KDObjectHandle h = t.GetArgument(0).GetHandle();
  PluginLibraryValueRecord* r = Records(t);
  const double x = DocumentToMillimetres(r[1].value.real), y = DocumentToMillimetres(r[2].value.real);
  double z = 0;
  bool found = false;
  if (h) {
    // Type 31 is a layer. One passed in directly is searched even when it is hidden; the
    // visibility test below applies only to the walk over the whole document.
    found = gSDK->GetObjectType(h) == 31 ? GetLayerZ(h, x, y, z) : GetObjectZ(h, x, y, z);
  } else {
    double best = -std::numeric_limits<double>::infinity();
    KDObjectHandle header = JD_GetDocumentHeader(gHostCallBack);
    for (KDObjectHandle layer = header ? JD_FirstMemberObject(gHostCallBack, header) : nullptr; layer;
         layer = JD_NextObject(gHostCallBack, layer)) {
      if (gSDK->GetObjectType(layer) != 31 || !JD_IsObjectVisible(gHostCallBack, layer)) continue;
      TaggedValueRecord kind;
      if (!JD_GetObjectVariable(gHostCallBack, layer, 154, &kind)) continue;
      int32_t k = 0;
      // The host may deliver this value as a short or a long, so it is copied out by the size its
      // type tells. Other types skip the layer, and only layers with the value 1 are searched.
      if (kind.type == kTaggedShort) {
        int16_t s = 0;
        std::memcpy(&s, kind.value, sizeof s);
        k = s;
      } else if (kind.type == kTaggedLong) {
        std::memcpy(&k, kind.value, sizeof k);
      } else {
        continue;
      }
      double lz = 0;
      if (k == 1 && GetLayerZ(layer, x, y, lz) && lz > best) best = lz, found = true;
    }
    if (found) z = best;
  }
  // The height goes back in document units, and the caller's fourth argument keeps its value when
  // nothing was found.
  if (found) r[3].value.real = MillimetresToDocument(z);
  t.GetResult().SetBool(found);
}

}  // namespace Geomkit
