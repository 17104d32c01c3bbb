// The host's answers to the KX object services: the length of an object
// along its path (a closed one all round; in 3D for 3D polygons when asked),
// the flag update of one wall break, the pairs of records handed to objects,
// and importing for an object from a library file: the file's resource of
// the object's name and type comes in, replacing the object when asked and
// beside it under a free name otherwise.
#include <cmath>
#include <cstring>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/KxObjectRecords.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"

namespace ydhost {

KxRecordPairs& KxRecordPairsOf(Host& host) { return PartStateOf<KxRecordPairs>(host, "kx record pairs"); }

namespace {

using namespace YDFC::SDKOps;
using namespace routines;

double PathLength(const std::vector<WorldPt3>& points, bool closed) {
  double sum = 0;
  for (size_t i = 1; i < points.size(); ++i)
    sum += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y, points[i].z - points[i - 1].z);
  if (closed && points.size() > 2) {
    const WorldPt3 &a = points.back(), &b = points.front();
    sum += std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
  }
  return sum;
}

bool HostLength(KDObjectHandle h, double& length, bool threeD) {
  const Object* o = Obj(h);
  if (!o) return false;
  std::vector<WorldPt3> points;
  bool closed = false;
  if (threeD && o->type == kPoly3DNode) {
    points = o->verts3;
    closed = o->closed;
  } else {
    const geom::Path path = geom::Outline(Doc(), *o);
    for (const WorldPt& p : path.points) points.push_back(WorldPt3{p.x, p.y, 0});
    closed = path.closed;
  }
  if (points.size() < 2) return false;
  length = PathLength(points, closed);
  return true;
}

// The break of the record's index takes the record's offset and data and
// keeps its kind, through the host's own break routine.
bool SetBreakFlags(KDObjectHandle wall, const void* record) {
  const Object* w = ObjOf(wall, {kWallNode, kRoundWallNode});
  if (!w || !w->wall || !record) return false;
  int64_t index = 0;
  double offset = 0;
  uint8_t data[32];
  std::memcpy(&index, record, sizeof index);
  std::memcpy(&offset, static_cast<const uint8_t*>(record) + 8, sizeof offset);
  std::memcpy(data, static_cast<const uint8_t*>(record) + 16, sizeof data);
  if (index < 0 || size_t(index) >= w->wall->breaks.size() || !std::isfinite(offset)) return false;
  auto set = reinterpret_cast<YDFC::Routines::Info::SetWallBreak::Fn>(
      Host::Current()->Routines().Find(YDFC::Routines::Info::SetWallBreak::selector));
  if (!set) return false;
  const int16_t kind = w->wall->breaks[size_t(index)].kind;
  set(wall, int16_t(index), &offset, kind, data);
  return true;
}

bool ImportFor(KDObjectHandle h, Yardlow::Filing::IFileIdentifier* file, bool replace) {
  const Object* o = Obj(h);
  if (!o || !file || o->name.empty()) return false;
  const std::filesystem::path path = PathOf(file);
  Host& host = *Host::Current();
  if (!IsLibraryFile(path)) return false;
  Document library;
  std::string error;
  if (!LoadLibraryFile(path, library, error)) {
    SetLibraryError(host, error);
    return false;
  }
  SetLibraryError(host, {});
  const std::u16string name = o->name;
  const int16_t type = o->type;
  for (const LibraryEntry& entry : LibraryResources(library, type)) {
    if (entry.name != name) continue;
    if (replace) {
      Doc().Delete(o->id);
      return CopyResource(library, entry.object, Doc(), name) != 0;
    }
    std::u16string free;
    for (int n = 2; free.empty() || Doc().FindNamed(free); ++n) free = name + u"-" + FromUtf8(std::to_string(n));
    return CopyResource(library, entry.object, Doc(), free) != 0;
  }
  return false;
}

void InstallKxObjectExtras(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<GetHostLength>(&HostLength);
  sdk.On<SetWallBreakFlags>(&SetBreakFlags);
  sdk.On<SetObjectRecordPair>([&host](KDObjectHandle h, const ObjectPairRecord& first, const ObjectPairRecord& second) {
    const Object* o = Obj(h);
    if (!o) return false;
    KxRecordPairsOf(host)[o->id] = {first, second};
    return true;
  });
  sdk.On<ImportFromFile>(&ImportFor);
}

HostPart partKxObjectExtras("KX object extras", &InstallKxObjectExtras);

}  // namespace
}  // namespace ydhost
