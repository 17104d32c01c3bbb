// The host requests of the path extrusion objects and the path objects they
// are made as:
//   3470 a curve of an object: the curve behind ConvertToNURBS, kept by the
//        host out of the drawing (the caller works on a duplicate);
//   3476 whether a profile may be scaled along a curve: yes for an open
//        curve, no for a closed one (a scaled profile would not meet itself);
//   3474 one profile swept along a curve: a surface (node type 113) whose
//        one member is the solid of the sweep behind ExtrudeAlongPath
//        (PathSolids.cpp), or nothing when the host cannot sweep it.
// Every request record is logged for tests. CreatePathObject and its
// fixed-profile form make a path-based parametric object of the named type
// with the given path and profile group and regenerate it.
#include <cmath>
#include <cstring>
#include <sstream>

#include "CurveRequests.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/SolidMeshes.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {

namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

using CurveRecord = PathCurveRequest;
struct ScalingRecord {
  KDObjectHandle curve;
  uint8_t answer;
};
struct SweepRecord {
  KDObjectHandle path;
  KDObjectHandle profile;
  KDObjectHandle result;
  uint8_t exponential;
  double factor;
  uint8_t lock;
  uint8_t fix;
};
static_assert(offsetof(ScalingRecord, answer) == 8);
static_assert(sizeof(SweepRecord) == 48 && offsetof(SweepRecord, result) == 16 &&
              offsetof(SweepRecord, exponential) == 24 && offsetof(SweepRecord, factor) == 32 &&
              offsetof(SweepRecord, lock) == 40 && offsetof(SweepRecord, fix) == 41);

struct SweepState {
  std::vector<ObjectId> curves;  // the host's own curves, out of the drawing
  std::vector<std::string> log;
};
SweepState& State() { return PartStateOf<SweepState>(*Host::Current(), "document.path-sweep-requests"); }

std::string Id(KDObjectHandle h) { return h ? std::to_string(Document::IdOf(h)) : "null"; }

bool CurveRequest(Host& host, void* in) {
  auto* r = static_cast<CurveRecord*>(in);
  if (!r) return false;
  r->result = nullptr;
  const auto* convert = host.SDK().Get<Op::ConvertToNURBS>();
  if (convert && Obj(r->object)) r->result = (*convert)(r->object, false);
  if (r->result) {
    Document& doc = Doc();
    const ObjectId id = Document::IdOf(r->result);
    doc.Unlink(id);
    State().curves.push_back(id);
  }
  State().log.push_back("3470 object " + Id(r->object) + " result " + Id(r->result));
  return r->result != nullptr;
}

bool ScalingRequest(void* in) {
  auto* r = static_cast<ScalingRecord*>(in);
  const Object* c = r ? Obj(r->curve) : nullptr;
  if (!c || !c->curve) return false;
  bool closed = false;
  for (const CurvePiece& piece : *c->curve)
    if (piece.points.size() > 2) {
      const WorldPt3& a = piece.points.front();
      const WorldPt3& b = piece.points.back();
      closed = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) <= 1e-9;
    }
  r->answer = closed ? 0 : 1;
  State().log.push_back("3476 curve " + Id(r->curve) + " answer " + std::to_string(r->answer));
  return true;
}

bool SweepRequest(Host& host, void* in) {
  auto* r = static_cast<SweepRecord*>(in);
  if (!r) return false;
  r->result = nullptr;
  const auto* sweep = host.SDK().Get<Op::ExtrudeAlongPath>();
  KDObjectHandle profile = Obj(r->profile) ? r->profile : nullptr;
  // A profile with no geometry (no points, no extent) has nothing to sweep:
  // it is refused before any copy of it is made.
  WorldRect box{};
  if (profile && !geom::Bounds(Doc(), *Obj(profile), box)) profile = nullptr;
  // A profile that is not fixed where it lies is set square onto the path's
  // start by its centre: the sweep takes a copy moved there. The copy sits
  // next to the original in its list, so it never outlives the request.
  ObjectId centred = 0;
  if (profile && !r->fix) {
    Document& doc = Doc();
    if (Object* copy = doc.Duplicate(Document::IdOf(profile))) {
      centred = copy->id;
      if (geom::Bounds(doc, *copy, box)) {
        geom::Move(doc, centred, -(box.left + box.right) / 2, -(box.top + box.bottom) / 2, 0);
        profile = H(centred);
      } else {
        profile = nullptr;
      }
    }
  }
  KDObjectHandle solid = sweep && Obj(r->path) && profile
                             ? (*sweep)(r->path, profile, r->exponential != 0, r->factor, r->lock != 0, r->fix != 0)
                             : nullptr;
  if (centred) Doc().Delete(centred);
  if (solid) {
    Document& doc = Doc();
    const ObjectId solidId = Document::IdOf(solid);
    Object& surface = doc.NewObject(kNurbsSurfaceNode);
    const ObjectId id = surface.id;
    doc.Unlink(solidId);
    doc.LinkAtEnd(solidId, id, ListKind::Members);
    r->result = H(id);
  }
  std::ostringstream line;
  line << "3474 path " << Id(r->path) << " profile " << Id(r->profile) << " exponential " << int(r->exponential)
       << " factor " << r->factor << " lock " << int(r->lock) << " fix " << int(r->fix) << " result "
       << Id(r->result);
  State().log.push_back(line.str());
  return r->result != nullptr;
}

KDObjectHandle PathObject(Host& host, const TXString& name, KDObjectHandle path, KDObjectHandle profile, bool fixed) {
  const std::u16string universal(name.GetData(), name.GetLength());
  Extensions& ext = Extensions::Of(host);
  if (!ext.DefineParametric(universal)) return nullptr;
  auto create = host.Routines().Get<Info::Routine658>();
  KDObjectHandle object = create ? create(name, path, nullptr, true) : nullptr;
  if (!object) return nullptr;
  if (profile)
    if (auto set = host.Routines().Get<Info::SetCustomObjectProfileGroup>()) set(object, profile);
  State().log.push_back(std::string(fixed ? "path object fixed " : "path object ") + Id(object));
  ext.Recalculate(object);
  return object;
}

void InstallPathSweepRequests(Host& host) {
  host.Requests()[3470] = [&host](void* in, void*) { return CurveRequest(host, in); };
  host.Requests()[3476] = [](void* in, void*) { return ScalingRequest(in); };
  host.Requests()[3474] = [&host](void* in, void*) { return SweepRequest(host, in); };
  host.SDK().On<Op::CreatePathObject>([&host](const TXString& name, KDObjectHandle path, KDObjectHandle profile) {
    return PathObject(host, name, path, profile, false);
  });
  host.SDK().On<Op::CreatePathObjectFixedProfile>(
      [&host](const TXString& name, KDObjectHandle path, KDObjectHandle profile) {
        return PathObject(host, name, path, profile, true);
      });
}

HostPart partPathSweepRequests("path sweep requests", &InstallPathSweepRequests, 2);

// path-requests: the request records of the path objects so far.
int CmdPathRequests(Session& s, const std::vector<std::string>&) {
  for (const std::string& line : State().log) s.out << line << "\n";
  return 0;
}
SessionCommand pathRequestsCmd("path-requests", "path-requests  the curve, scaling and sweep requests so far",
                               &CmdPathRequests);

}  // namespace

YDHOST_API const std::vector<std::string>& PathSweepRequestLog() { return State().log; }

}  // namespace ydhost

namespace ydhost {
// For tests: the faces of a swept solid (the member of a sweep's surface).
YDHOST_API bool SweptSolidFaces(const Document& doc, ObjectId solid, std::vector<WorldPt3>& vertices,
                                std::vector<std::vector<uint32_t>>& faces) {
  const Object* o = doc.Find(solid);
  return o && SweptSurface(doc, *o, vertices, faces);
}
}  // namespace ydhost
