// What the furniture objects ask of the host beyond the document's own
// routines: whether an object is a parametric format, preparing the
// definition of a named object kind (showing its default settings when
// asked), the outline group kept for each
// object (its auxiliary group tagged 'outl', replaced at each hand-over and
// shown in the dump), the proxy group of a plug-in object (kept among its
// members, tagged 'prxy'), and the drilling markers of fittings, recorded in
// the order handed over.
#include <string>
#include <vector>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/FurnitureObjects.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
// StakeObject.cpp: a parametric type's default-settings dialog; false when
// the user cancels or the type has no format.
bool EditObjectDefaults(Host& host, const TXString& universalName);
namespace {

using namespace routines;

struct DrillingMarkers {
  std::vector<ObjectId> handed;
};

DrillingMarkers& Markers(Host& host) { return PartStateOf<DrillingMarkers>(host, "furniture.drilling-markers"); }

std::vector<FittingPlacementCall>& Placements(Host& host) {
  return PartStateOf<std::vector<FittingPlacementCall>>(host, "furniture.fitting-placements");
}

// Routine 1458: a fitting's placed members, a null-ended list of handles,
// with a value of the fitting's record. The host keeps the call and answers
// whether every member is an object of the document; a list read stops at
// its null end or at the cap, whichever comes first.
constexpr size_t kMaxPlacedMembers = 100000;

bool PlaceFittingMembers(void* list, int32_t value) {
  Host* host = Host::Current();
  if (!host || !list) return false;
  FittingPlacementCall call;
  call.value = value;
  bool known = true;
  const KDObjectHandle* members = static_cast<const KDObjectHandle*>(list);
  for (size_t i = 0; i < kMaxPlacedMembers && members[i]; ++i) {
    const bool live = host->Doc().IsValid(members[i]);
    if (!live) known = false;
    call.members.push_back(live ? Document::IdOf(members[i]) : ObjectId{});
  }
  Placements(*host).push_back(call);
  return known && !call.members.empty();
}

const uint32_t kOutlineTag = MakeOSType("outl");

void SetOutlineGroup(KDObjectHandle object, KDObjectHandle group) {
  Document& doc = Doc();
  Object* o = Obj(object);
  Object* g = Obj(group);
  if (!o || !g || g->type != kGroupNode || g->id == o->id) return;
  const ObjectId owner = o->id, groupId = g->id;
  for (ObjectId aux : doc.ListOf(owner, ListKind::Aux)) {
    const Object* a = doc.Find(aux);
    if (a && a->type == kGroupNode && a->tag == kOutlineTag && aux != groupId) doc.Delete(aux);
  }
  doc.Unlink(groupId);
  doc.LinkAtEnd(groupId, owner, ListKind::Aux);
  doc.Change(groupId).tag = kOutlineTag;
}

// A plug-in object's proxy geometry: the group stays among the object's
// members (a group made while the object regenerates is one already), drawn
// with it, and is marked as the object's proxy; an earlier proxy group of
// the object goes.
void SetProxyGroup(KDObjectHandle object, KDObjectHandle group) {
  Document& doc = Doc();
  Object* o = Obj(object);
  Object* g = Obj(group);
  if (!o || !g || g->type != kGroupNode || g->id == o->id) return;
  const ObjectId owner = o->id, groupId = g->id;
  for (ListKind list : {ListKind::Members, ListKind::Aux})
    for (ObjectId id : doc.ListOf(owner, list)) {
      const Object* a = doc.Find(id);
      if (a && a->type == kGroupNode && a->tag == kProxyGroupTag && id != groupId) doc.Delete(id);
    }
  if (g->links.owner != owner || g->links.list != ListKind::Members) {
    doc.Unlink(groupId);
    doc.LinkAtEnd(groupId, owner, ListKind::Members);
  }
  doc.Change(groupId).tag = kProxyGroupTag;
}

void InstallFurnitureObjects(Host& host) {
  auto& sdk = host.SDK();
  auto parametric = [](KDObjectHandle h) {
    const Object* o = Obj(h);
    return o && o->type == kFormatNode && o->format && o->format->parametric;
  };
  sdk.On<YDFC::SDKOps::IsParametricFormat>(parametric);
  sdk.On<YDFC::SDKOps::IsParametricRecordFormat>(parametric);
  // This host's test behind slot 249: a plug-in object's parameter format,
  // which holds no data of the user's own.
  sdk.On<YDFC::SDKOps::TestObject249>(parametric);
  // One operation under three names. The object-kind account
  // (PrepareObjectKind) makes the kind ready for creation, its definition
  // existing afterwards, and is called with false; the hybrid account
  // (GetParametricTypeFormat) answers the type's format; the map tools'
  // account (EditObjectDefaults) shows the type's default-settings dialog,
  // non-zero when the user confirms, and is called with true. All three
  // hold: the format is made and answered, the dialog runs only when the
  // flag is set, and a cancelled dialog answers null.
  sdk.On<YDFC::SDKOps::PrepareObjectKind>([&host](const TXString& name, bool showDefaults) -> KDObjectHandle {
    KDObjectHandle format = Extensions::Of(host).DefineParametric(Text(name));
    if (!format || (showDefaults && !EditObjectDefaults(host, name))) return nullptr;
    return format;
  });
  sdk.On<YDFC::SDKOps::SetObjectOutlineGroup>(&SetOutlineGroup);
  sdk.On<YDFC::SDKOps::SetObjectProxyGroup>(&SetProxyGroup);
  sdk.On<YDFC::SDKOps::HandOverDrillingMarker>([&host](KDObjectHandle marker) {
    if (Object* m = Obj(marker)) Markers(host).handed.push_back(m->id);
  });
  YD_ROUTINE_SET(host, Routine1458, PlaceFittingMembers);
}

HostPart partFurnitureObjects("furniture objects", &InstallFurnitureObjects, 2);

// drilling-markers: the markers handed over so far, one id a line.
int CmdDrillingMarkers(Session& s, const std::vector<std::string>& args) {
  if (!args.empty() && args[0] == "clear") {
    Markers(s.host).handed.clear();
    return 0;
  }
  for (ObjectId id : Markers(s.host).handed) s.out << "drilling marker " << id << "\n";
  return 0;
}
SessionCommand drillingMarkersCmd("drilling-markers", "drilling-markers [clear]  the drilling markers handed over",
                                  &CmdDrillingMarkers);

}  // namespace

const std::vector<ObjectId>& HandedOverDrillingMarkers(Host& host) { return Markers(host).handed; }

const std::vector<FittingPlacementCall>& FittingPlacementCalls(Host& host) { return Placements(host); }

}  // namespace ydhost
