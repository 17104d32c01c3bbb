// What a plug-in object needs of the host when it changes what it is: the
// object the host keeps beside a parametric object (attached by the session
// command `attached-object`), marking an object changed for the modules'
// update supports, and putting an object on its layer's plane, whichever
// working plane is active.
#include <map>

#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

struct AttachedObjects {
  std::map<ObjectId, ObjectId> of;  // parametric object -> attached object
};
AttachedObjects& AttachedOf(Host& host) { return DocumentStateOf<AttachedObjects>(host, "document.attached-objects"); }

void InstallObjectConversion(Host& host) {
  using namespace YDFC::SDKOps;
  auto& sdk = host.SDK();
  sdk.On<GetParametricAttachedObject>([&host](KDObjectHandle object) -> KDObjectHandle {
    const Object* o = host.Doc().IsValid(object) ? host.Doc().Get(object) : nullptr;
    if (!o || o->type != kParametricNode) return nullptr;
    const auto& of = AttachedOf(host).of;
    const auto it = of.find(o->id);
    // An attached object deleted since is no longer kept.
    return it != of.end() && host.Doc().Find(it->second) ? Document::HandleOf(it->second) : nullptr;
  });
  sdk.On<MarkObjectChanged>([&host](KDObjectHandle object) {
    if (host.Doc().IsValid(object)) ReportObjectChanged(host, Document::IdOf(object), 0);
  });
  // The object goes onto its layer's plane whichever working plane is
  // active: the base map's picture must lie in its layer, not in a plane
  // the user happened to have chosen for drawing.
  sdk.On<SetObjectPlanar>([&host](KDObjectHandle object) {
    if (!host.Doc().IsValid(object)) return;
    if (const auto* toLayer = host.SDK().Get<SetPlanarToLayerPlane>()) (*toLayer)(object);
  });
}

HostPart partObjectConversion("object conversion", &InstallObjectConversion);

// attached-object <object> <attached>: the host keeps <attached> beside the
// parametric object <object>.
int CmdAttachedObject(Session& s, const std::vector<std::string>& args) {
  const ObjectId object = args.size() == 2 ? SessionObject(s, args[0]) : 0;
  const ObjectId attached = args.size() == 2 ? SessionObject(s, args[1]) : 0;
  const Object* o = object ? s.host.Doc().Find(object) : nullptr;
  if (!o || o->type != kParametricNode || !attached || attached == object) {
    s.Fail("usage: attached-object <parametric object> <attached object>");
    return 1;
  }
  AttachedOf(s.host).of[object] = attached;
  s.out << "attached-object " << args[1] << " kept beside " << args[0] << "\n";
  return 0;
}

SessionCommand attachedObjectCmd("attached-object", "attached-object <parametric object> <attached object>",
                                 &CmdAttachedObject);

}  // namespace
}  // namespace ydhost
