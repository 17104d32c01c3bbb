// Wide-interface operations of the geographic export and objects: the volume
// of a solid (from its triangle surface), the text of a colour-table index,
// the 3D locus position, the class range, the plain text alert, a plug-in
// object's path polygon and the text size that spans a drawing length.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Host.h"
#include "ydhost/SolidMeasure.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

using namespace routines;

// The volume the closed triangle surface encloses (divergence theorem);
// extrudes by their base area and height.
double Volume(Host& host, KDObjectHandle h) {
  std::vector<WorldPt3> vertices;
  std::vector<uint32_t> triangles;
  if (!SolidSurfaceOf(host, h, vertices, triangles)) return 0;
  double six = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const WorldPt3& a = vertices[triangles[i]];
    const WorldPt3& b = vertices[triangles[i + 1]];
    const WorldPt3& c = vertices[triangles[i + 2]];
    six += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
  }
  return std::fabs(six) / 6.0;
}

// The host type of an object placed by a single 3D point.
constexpr int16_t kPoint3DPlacedType = 81;

// Points per millimetre of paper: a length in the drawing at scale 1.
constexpr double kPointsPerMM = 72.0 / 25.4;

void InstallGeographicOps(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetObjectVolume>([&host](KDObjectHandle h) -> double { return Volume(host, h); });
  sdk.On<YDFC::SDKOps::GetColorIndexText>([](int16_t index, TXString& out) {
    SetText(out, FromUtf8(std::to_string(index)));
  });
  // A 3D locus and an object placed by one 3D point (type 81) answer their
  // location; setting it moves the object there.
  sdk.On<YDFC::SDKOps::GetObjectLocation3D>([](KDObjectHandle h, WorldPt3& out) {
    Object* o = ObjOf(h, {kLocus3DNode, kPoint3DPlacedType});
    if (!o) return false;
    out = o->location;
    return true;
  });
  sdk.On<YDFC::SDKOps::SetObjectLocation3D>([](KDObjectHandle h, const WorldPt3& at) {
    Object* o = ObjOf(h, {kLocus3DNode, kPoint3DPlacedType});
    if (!o || !std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return false;
    Doc().Change(o->id).location = at;
    return true;
  });
  sdk.On<YDFC::SDKOps::GetFirstClassIndex>([]() -> int32_t { return 1; });
  sdk.On<YDFC::SDKOps::GetLastClassIndex>([]() -> int32_t { return Doc().LastClassIndex(); });
  sdk.On<YDFC::SDKOps::ShowTextAlert>([&host](const TXString& text) {
    UIModel::Of(host).Alert(UIAlert{"inform", {Text(text)}, 0});
  });
  // Text sizes are document lengths here (what JD_GetTextSize answers), so
  // the size that fits a length is that length; a message size is in points.
  sdk.On<YDFC::SDKOps::LengthToTextSize>([](double length) -> double { return length; });
  sdk.On<YDFC::SDKOps::LengthToMessageTextSize>([](double length) -> double { return length * kPointsPerMM; });
}
HostPart partGeographicOps("geographic operations", &InstallGeographicOps);

}  // namespace
}  // namespace ydhost
