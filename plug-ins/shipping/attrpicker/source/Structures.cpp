// Walls, slabs and roofs: thickness, component data and style, moved only
// from a kind to the same kind. Styled sources are collected per kind and
// styled in one host request after the put-down; styled targets keep their
// thickness and components.
#include <cstdint>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "StyleRequestBlock.h"

namespace Attrpicker {

namespace {

// Carries wall, slab and roof data from a picked object into the shared state and out again to
// each target. PickUpStructure fills the record. ApplyStructure then either queues a target for
// its style or writes thickness and components at once, duplicating the stored component data so
// that one pick-up serves many targets. RunStyleRequests has to follow the put-down, since queued
// targets get their style only there.
constexpr int16_t kComponentData = 69;

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

// A copy of the object attached to owner that belongs to nobody: the
// duplicate lands in the owner's attached list, so it is taken out again.
KDObjectHandle DetachedCopy(KDObjectHandle aux, KDObjectHandle owner) {
  KDObjectHandle copy = aux ? gSDK->DuplicateObject(aux) : nullptr;
  if (copy && owner) gSDK->DetachAuxObject(copy, owner);
  return copy;
}

void Free(KDObjectHandle& h) {
  if (h) gSDK->DeleteObject(h, false);
  h = nullptr;
}

// The kind is told by address, so it must be the wall, slab or roof member of this very p; a copy
// of p.wall would match neither test and be read as a roof. 0 stands for unstyled.
int32_t StyleOf(KDObjectHandle h, const StructurePick& kind, const PickedRecord& p) {
  if (&kind == &p.wall) {
    int32_t style = 0;
    return gSDK->GetWallStyle(h, style) ? style : 0;
  }
  return &kind == &p.slab ? gSDK->GetSlabStyle(h) : gSDK->GetRoofStyle(h);
}

void MakeUnstyled(KDObjectHandle h, const StructurePick& kind, const PickedRecord& p) {
  if (&kind == &p.wall)
    gSDK->SetWallUnstyled(h);
  else if (&kind == &p.slab)
    gSDK->SetSlabUnstyled(h);
  else
    gSDK->SetRoofUnstyled(h);
}

// The service of the kind, bound to the object; empty when there is none
// or it does not take the object.
YCOMPtr<IComponentList> Bound(StructureKind kind, KDObjectHandle object) {
  YCOMPtr<IComponentList> service;
  if (kind == StructureKind::Wall) {
    service.Attach(QueryHostInterface<IWallComponents>(IID_IWallComponents).Detach());
  } else if (kind == StructureKind::Roof) {
    service.Attach(QueryHostInterface<IComponentObject>(IID_IComponentObject).Detach());
  } else {
    // A slab can be served by either of two services, and HandlesObject decides between them. Both
    // must be there, or the result stays empty even if the one needed was found.
    YCOMPtr<IComponentObject> objects = QueryHostInterface<IComponentObject>(IID_IComponentObject);
    YCOMPtr<ISlabComponents> slabs = QueryHostInterface<ISlabComponents>(IID_ISlabComponents);
    if (objects && slabs) {
      if (objects->HandlesObject(object))
        service.Attach(objects.Detach());
      else
        service.Attach(slabs.Detach());
    }
  }
  if (service && !service->Bind(object)) service.Reset();
  return service;
}

// The target's own component data removed; true when it had some.
bool RemoveComponentData(KDObjectHandle target) {
  KDObjectHandle own = gSDK->FindAuxObjectOfType(target, kComponentData);
  if (!own) return false;
  gSDK->DetachAuxObject(own, target);
  Free(own);
  return true;
}

void AttachComponentData(KDObjectHandle target, const StructurePick& kind) {
  KDObjectHandle copy = kind.componentData ? gSDK->DuplicateObject(kind.componentData) : nullptr;
  if (copy) gSDK->AttachAuxObject(copy, target);
}

// Objects the host marks keep their components from the tool.
bool ProtectsComponents(KDObjectHandle h) { return gSDK->ProtectsTexturesAndComponents(h); }

}  // namespace

// Empties out first, so a failed bind leaves no components of an earlier source. An unreadable
// component ends the list but not the call: with a count of 4 and a failure at index 2, out holds
// two entries and the answer is true.
bool ReadComponents(StructureKind kind, KDObjectHandle object, std::vector<StructureComponent>& out) {
  out.clear();
  YCOMPtr<IComponentList> service = Bound(kind, object);
  if (!service) return false;
  const int16_t count = gSDK->GetComponentCount(object);
  for (int16_t i = 0; i < count; ++i) {
    StructureComponent c;
    if (!service->GetComponent(i, c)) break;
    out.push_back(c);
  }
  return true;
}

bool ReplaceComponents(StructureKind kind, KDObjectHandle object, const std::vector<StructureComponent>& list) {
  YCOMPtr<IComponentList> service = Bound(kind, object);
  // The service takes a 16-bit count, so a list above 32767 entries is refused rather than cut. An
  // empty list goes as null with count 0, which is how ApplyStructure clears a target's
  // components.
  if (!service || list.size() > size_t(INT16_MAX)) return false;
  if (!service->ReplaceComponents(list.empty() ? nullptr : list.data(), int16_t(list.size()))) return false;
  service->SetListSetting(service->GetListSetting());
  return service->Commit();
}

void FreeStructurePicks(PickedRecord& p) {
  for (StructurePick* k : {&p.wall, &p.slab, &p.roof}) {
    Free(k->componentData);
    k->components.clear();
  }
}

void PickUpStructure(KDObjectHandle source, EyedropperState& state) {
  PickedRecord& p = state.picked;
  const bool kinds[3] = {IsWallObject(source), IsSlabObject(source), IsRoofObject(source)};
  StructurePick* picks[3] = {&p.wall, &p.slab, &p.roof};
  const StructureKind services[3] = {StructureKind::Wall, StructureKind::Slab, StructureKind::Roof};
  for (int k = 0; k < 3; ++k) {
    StructurePick& kind = *picks[k];
    if (!kinds[k]) {
      kind.picked = 0;
      continue;
    }
    Free(kind.componentData);
    kind.componentData = DetachedCopy(gSDK->FindAuxObjectOfType(source, kComponentData), source);
    ReadComponents(services[k], source, kind.components);
    kind.style = StyleOf(source, kind, p);
    kind.picked = 1;
  }
  if (kinds[0]) gSDK->GetWallThickness(source, p.wallThickness);
}

void ApplyStructure(KDObjectHandle target, EyedropperState& state) {
  PickedRecord& p = state.picked;
  StructurePick* kind = nullptr;
  if (p.wall.picked && IsWallObject(target))
    kind = &p.wall;
  else if (p.slab.picked && IsSlabObject(target))
    kind = &p.slab;
  else if (p.roof.picked && IsRoofObject(target))
    kind = &p.roof;
  if (!kind) return;
  const bool styles = IsStyleTransferEnabled(state);
  // A styled source only queues the target; nothing of its thickness or components is written,
  // whatever those options say.
  if (styles && kind->style != 0) {
    kind->styleTargets.push_back(target);
    return;
  }
  // An unstyled source with style transfer on strips the target's style first, so that the check
  // below can let thickness and components through. With style transfer off, a styled target is
  // left as it is and only the alert is raised.
  if (styles) MakeUnstyled(target, *kind, p);
  if (StyleOf(target, *kind, p) != 0) {
    state.styledObjectAlert = 1;
    return;
  }
  const bool thickness = On(state, kWallSlabRoofThickness), components = On(state, kWallSlabRoofComponents);
  if (kind == &p.wall) {
    // Either option removes the wall's component data, and its component list with it, before the
    // new thickness is set; a wall without such data skips this.
    if ((thickness || components) && RemoveComponentData(target)) {
      gSDK->HostRequest(1026, &target, nullptr);
      ReplaceComponents(StructureKind::Wall, target, {});
    }
    if (thickness) gSDK->SetWallThickness(target, p.wallThickness);
    // The stored component data is the gate: a source without it gives the wall no components,
    // even if its component list was read.
    if (components && !ProtectsComponents(target) && kind->componentData) {
      AttachComponentData(target, *kind);
      gSDK->HostRequest(1026, &target, nullptr);
      ReplaceComponents(StructureKind::Wall, target, kind->components);
    }
    return;
  }
  // A slab's or roof's thickness follows from its components.
  if (thickness && !components) {
    (kind == &p.slab ? state.slabThicknessAlert : state.roofThicknessAlert) = 1;
    return;
  }
  if (!components) return;
  const StructureKind service = kind == &p.slab ? StructureKind::Slab : StructureKind::Roof;
  // The target's own components go first, so a source without component data leaves a slab or roof
  // with none.
  if (RemoveComponentData(target)) ReplaceComponents(service, target, {});
  if (kind->componentData) {
    AttachComponentData(target, *kind);
    gSDK->HostRequest(kind == &p.slab ? 1027 : 1028, &target, nullptr);
    ReplaceComponents(service, target, kind->components);
  }
}

void RunStyleRequests(KDObjectHandle clicked, EyedropperState& state) {
  PickedRecord& p = state.picked;
  const bool styles = IsStyleTransferEnabled(state);
  const struct {
    StructurePick* kind;
    bool is;
    int16_t request;
  } kinds[3] = {{&p.wall, IsWallObject(clicked), 1015}, {&p.slab, IsSlabObject(clicked), 1016},
                {&p.roof, IsRoofObject(clicked), 1017}};
  // At most one request goes out, for the kind of the clicked object: with a wall clicked, the
  // queued walls are styled together.
  for (const auto& k : kinds)
    if (k.kind->picked && styles && k.is && !k.kind->styleTargets.empty()) {
      StyleRequestBlock block;
      block.objects = k.kind->styleTargets.data();
      block.count = int32_t(k.kind->styleTargets.size());
      block.style = k.kind->style;
      int16_t result = 0;
      gSDK->HostRequest(k.request, &block, &result);
      break;
    }
  // All three queues are emptied whether or not a request was sent, so no handle from this
  // put-down reaches the next.
  for (StructurePick* k : {&p.wall, &p.slab, &p.roof}) k->styleTargets.clear();
}

}  // namespace Attrpicker
