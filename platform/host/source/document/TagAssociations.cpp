// The host's associations between objects: the request that ties a tag
// label to the object it tags (and unties it again), and the count and
// look-up through which plug-ins read them. Associations live in the objects'
// data, so undo restores them with the objects; one whose object has gone
// (deleted, or created in an event that was undone) is no longer reported.
#include <algorithm>
#include <vector>

#include "HostArgumentTable.h"
#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
namespace {

using namespace YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;
using Association = ObjectData::Association;
using routines::Doc;
using routines::Obj;

// The associations of an object whose objects still exist, in the order made.
std::vector<Association> LiveAssociations(const Object& o) {
  std::vector<Association> live;
  for (const Association& a : o.associations)
    if (a.object && Doc().Find(a.object)) live.push_back(a);
  return live;
}

bool Holds(const Object& o, int16_t kind, ObjectId other) {
  return std::any_of(o.associations.begin(), o.associations.end(),
                     [&](const Association& a) { return a.kind == kind && a.object == other; });
}

void Drop(ObjectId id, int16_t kind, ObjectId other) {
  Object* o = Doc().Find(id);
  if (!o || !Holds(*o, kind, other)) return;
  auto& list = Doc().Change(id).associations;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Association& a) { return a.kind == kind && a.object == other; }),
             list.end());
}

// A dialog layout's control and one of its link objects (cells: control, 4, link).
constexpr int16_t kControlLinkAssociation = 4;

// Operation 19 or 20 over (tagged, 17, label), or over (control, 4, link). Anything else, an object that
// does not exist, or a label tied to itself, is refused.
bool TagRequest(Host& host, void* in) {
  auto* table = static_cast<HostArgumentTable*>(in);
  if (!table) return false;
  const int16_t op = table->operation;
  if (op != kAssociateOperation && op != kDissociateOperation) {
    host.Unimplemented("association request operation " + std::to_string(op));
    return false;
  }
  Object* tagged = Obj(table->cells[0].Handle());
  Object* label = Obj(table->cells[2].Handle());
  const int16_t kind = int16_t(table->cells[1].value);
  if (!tagged || !label || tagged == label || (kind != kTaggedByAssociation && kind != kControlLinkAssociation))
    return false;
  const ObjectId t = tagged->id, l = label->id;
  if (kind == kControlLinkAssociation) {
    // A dialog control holds the links it starts; the link holds nothing back.
    if (op == kAssociateOperation && !Holds(*tagged, kind, l)) Doc().Change(t).associations.push_back({kind, l});
    if (op == kDissociateOperation) Drop(t, kind, l);
    return true;
  }
  if (op == kAssociateOperation) {
    // A pair is held once, however often it is asked for.
    if (!Holds(*tagged, kTaggedByAssociation, l))
      Doc().Change(t).associations.push_back({kTaggedByAssociation, l});
    if (!Holds(*Doc().Find(l), kTagsAssociation, t)) Doc().Change(l).associations.push_back({kTagsAssociation, t});
  } else {
    Drop(t, kTaggedByAssociation, l);
    Drop(l, kTagsAssociation, t);
  }
  return true;
}

// The objects under the tool cursor, front-most first: the top-level
// members of the active layer whose bounds hold the cursor.
int32_t PickAtCursor(Host& host, KDObjectHandle* out, int32_t capacity) {
  ToolState& tool = ToolState::Of(host);
  auto bounds = host.Routines().Get<Info::GetObjectBounds>();
  if (!out || capacity <= 0 || !tool.hasCurrent || !bounds) return 0;
  constexpr double kTolerance = 1.0;
  int32_t n = 0;
  std::vector<ObjectId> members = Doc().ListOf(Doc().State().activeLayer, ListKind::Members);
  for (auto it = members.rbegin(); it != members.rend() && n < capacity; ++it) {
    WorldRect box;
    if (!bounds(routines::H(*it), &box)) continue;
    const double x = tool.current.x, y = tool.current.y;
    if (x >= std::min(box.left, box.right) - kTolerance && x <= std::max(box.left, box.right) + kTolerance &&
        y >= std::min(box.top, box.bottom) - kTolerance && y <= std::max(box.top, box.bottom) + kTolerance)
      out[n++] = routines::H(*it);
  }
  return n;
}

struct DrawFlag {
  bool on = false;
};

void InstallTagAssociations(Host& host) {
  auto& sdk = host.SDK();
  // A feedback line shares the request number: what is not an association
  // operation goes to the handler installed before this one.
  HostRequestHandler shared = host.Requests()[kTagAssociationRequest];
  host.Requests()[kTagAssociationRequest] = [&host, shared](void* in, void* out) {
    const int16_t op = in ? static_cast<const HostArgumentTable*>(in)->operation : 0;
    if (shared && op != kAssociateOperation && op != kDissociateOperation) return shared(in, out);
    return TagRequest(host, in);
  };
  sdk.On<GetAssociationCount>([](KDObjectHandle object) -> int16_t {
    Object* o = Obj(object);
    return o ? int16_t(std::min<size_t>(LiveAssociations(*o).size(), INT16_MAX)) : int16_t(0);
  });
  sdk.On<GetAssociation>([](KDObjectHandle object, int16_t index, int16_t& kind, int16_t& value) -> KDObjectHandle {
    Object* o = Obj(object);
    if (!o || index < 0) return nullptr;
    std::vector<Association> live = LiveAssociations(*o);
    if (size_t(index) >= live.size()) return nullptr;
    kind = live[size_t(index)].kind;
    value = 0;
    return routines::H(live[size_t(index)].object);
  });
  sdk.On<PickObjectsAtCursor>(
      [&host](KDObjectHandle* out, int32_t capacity) { return PickAtCursor(host, out, capacity); });
  sdk.On<GetInteractiveDrawFlag>([&host]() { return PartStateOf<DrawFlag>(host, "interactive draw").on; });
  sdk.On<SetInteractiveDrawFlag>([&host](bool on) { PartStateOf<DrawFlag>(host, "interactive draw").on = on; });
}

HostPart partTagAssociations("tag associations", &InstallTagAssociations);

}  // namespace
}  // namespace ydhost
