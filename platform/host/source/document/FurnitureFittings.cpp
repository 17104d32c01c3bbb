// The wide-interface operations behind fittings placed from symbols: a
// surface found in a copied symbol content becomes a plain 3D polygon over
// its four corners (the surface itself is taken out of its container and
// deleted, so that a walk over the container does not meet it again), the
// converted object is finished before it is inserted, and placed fittings
// go into the active layer.
#include <algorithm>

#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Host.h"
#include "ydhost/ObjectUpdates.h"

namespace ydhost {
namespace {

using namespace routines;

constexpr int16_t kSurfaceNode = 113;

bool SamePoint(const WorldPt3& a, const WorldPt3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Null when the surface has no area to give (fewer than three distinct
// corners): the caller deletes it.
KDObjectHandle ConvertSurface(KDObjectHandle h, bool) {
  Object* o = ObjOf(h, {kSurfaceNode});
  if (!o || o->verts3.size() != 4) return nullptr;
  // Corners (0,0), (0,1), (1,1), (1,0) of the patch, in loop order.
  const std::vector<WorldPt3> loop{o->verts3[0], o->verts3[1], o->verts3[3], o->verts3[2]};
  std::vector<WorldPt3> distinct;
  for (const WorldPt3& p : loop)
    if (std::none_of(distinct.begin(), distinct.end(), [&](const WorldPt3& q) { return SamePoint(p, q); }))
      distinct.push_back(p);
  if (distinct.size() < 3) return nullptr;
  Document& doc = Doc();
  const ObjectId source = o->id;
  Object& polygon = doc.NewObject(kPoly3DNode);
  polygon.verts3 = distinct;
  polygon.closed = true;
  const ObjectId id = polygon.id;
  doc.Unlink(id);
  doc.Delete(source);
  return H(id);
}

void InstallFurnitureFittings(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::ConvertSurfaceObject>(&ConvertSurface);
  sdk.On<YDFC::SDKOps::FinishConvertedObject>([&host](KDObjectHandle h) {
    if (host.Doc().IsValid(h)) ReportObjectChanged(host, Document::IdOf(h), 0);
  });
  sdk.On<YDFC::SDKOps::GetFittingsContainer>([]() { return H(Doc().State().activeLayer); });
}

HostPart partFurnitureFittings("furniture fitting operations", &InstallFurnitureFittings, 2);

}  // namespace
}  // namespace ydhost
