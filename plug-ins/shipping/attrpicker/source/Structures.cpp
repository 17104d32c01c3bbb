// Walls, slabs and roofs: thickness, component data and style, moved only
// from a kind to the same kind. Styled sources are collected per kind and
// styled in one host request after the put-down; styled targets keep their
// thickness and components.
#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "StyleRequestBlock.h"
#include "ydfc/objects/YDWallObj.h"

namespace Attrpicker {

namespace {

constexpr int16_t kComponentData = 69;

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

// A copy of the object attached to owner that belongs to nobody: the
// duplicate lands in the owner's attached list, so it is taken out again.
KDObjectHandle DetachedCopy(KDObjectHandle aux, KDObjectHandle owner) {
  KDObjectHandle copy = aux ? gSDK->DuplicateObject(aux) : nullptr;
  if (copy && owner) JD_DetachAuxObject(gHostCallBack, copy, owner);
  return copy;
}

void Free(KDObjectHandle& h) {
  if (h) gSDK->DeleteObject(h, false);
  h = nullptr;
}

int32_t StyleOf(KDObjectHandle h, const StructurePick& kind, const PickedRecord& p) {
  if (&kind == &p.wall) {
    int32_t style = 0;
    return gSDK->GetWallStyle(h, style) ? style : 0;
  }
  return &kind == &p.slab ? gSDK->GetSlabStyle(h) : gSDK->GetRoofStyle(h);
}

void MakeUnstyled(KDObjectHandle h, const StructurePick& kind, const PickedRecord& p) {
  if (&kind == &p.wall)
    gSDK->ClearWallStyle(h);
  else if (&kind == &p.slab)
    gSDK->SetSlabUnstyled(h);
  else
    gSDK->SetRoofUnstyled(h);
}

using YDFC::YDObjects::WallComponentRecord;

void ReplaceWallComponents(KDObjectHandle wall, const std::vector<WallComponentRecord>& list) {
  YDFC::YDObjects::YDWallObj w(wall);
  for (int16_t i = int16_t(w.GetComponentCount() - 1); i >= 0; --i) w.DeleteComponent(i);
  for (size_t i = 0; i < list.size(); ++i) w.InsertComponent(int16_t(i), list[i]);
}

// The target's own component data removed; true when it had some.
bool RemoveComponentData(KDObjectHandle target) {
  KDObjectHandle own = gSDK->FindAuxObjectOfType(target, kComponentData);
  if (!own) return false;
  JD_DetachAuxObject(gHostCallBack, own, target);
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

void FreeStructurePicks(PickedRecord& p) {
  for (StructurePick* k : {&p.wall, &p.slab, &p.roof}) Free(k->componentData);
}

void PickUpStructure(KDObjectHandle source, EyedropperState& state) {
  PickedRecord& p = state.picked;
  const bool kinds[3] = {IsWallObject(source), IsSlabObject(source), IsRoofObject(source)};
  StructurePick* picks[3] = {&p.wall, &p.slab, &p.roof};
  for (int k = 0; k < 3; ++k) {
    StructurePick& kind = *picks[k];
    if (!kinds[k]) {
      kind.picked = 0;
      continue;
    }
    Free(kind.componentData);
    kind.componentData = DetachedCopy(gSDK->FindAuxObjectOfType(source, kComponentData), source);
    kind.style = StyleOf(source, kind, p);
    kind.picked = 1;
  }
  if (kinds[0]) {
    JD_GetWallThickness(gHostCallBack, source, &p.wallThickness);
    p.wallComponents.clear();
    YDFC::YDObjects::YDWallObj w(source);
    for (int16_t i = 0; i < w.GetComponentCount(); ++i) p.wallComponents.push_back(w.GetComponent(i));
  }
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
  const bool styles = On(state, kWallSlabRoofStyle);
  if (styles && kind->style != 0) {
    kind->styleTargets.push_back(target);
    return;
  }
  if (styles) MakeUnstyled(target, *kind, p);
  if (StyleOf(target, *kind, p) != 0) {
    state.styledObjectAlert = 1;
    return;
  }
  const bool thickness = On(state, kWallSlabRoofThickness), components = On(state, kWallSlabRoofComponents);
  if (kind == &p.wall) {
    if ((thickness || components) && RemoveComponentData(target)) {
      gSDK->HostRequest(1026, &target, nullptr);
      ReplaceWallComponents(target, {});
    }
    if (thickness) JD_SetWallThickness(gHostCallBack, target, p.wallThickness);
    if (components && !ProtectsComponents(target) && kind->componentData) {
      AttachComponentData(target, *kind);
      gSDK->HostRequest(1026, &target, nullptr);
      ReplaceWallComponents(target, p.wallComponents);
    }
    return;
  }
  // A slab's or roof's thickness follows from its components.
  if (thickness && !components) {
    (kind == &p.slab ? state.slabThicknessAlert : state.roofThicknessAlert) = 1;
    return;
  }
  if (!components) return;
  RemoveComponentData(target);
  if (kind->componentData) {
    AttachComponentData(target, *kind);
    gSDK->HostRequest(kind == &p.slab ? 1027 : 1028, &target, nullptr);
  }
}

void RunStyleRequests(KDObjectHandle clicked, EyedropperState& state) {
  PickedRecord& p = state.picked;
  const bool styles = On(state, kWallSlabRoofStyle);
  const struct {
    StructurePick* kind;
    bool is;
    int16_t request;
  } kinds[3] = {{&p.wall, IsWallObject(clicked), 1015}, {&p.slab, IsSlabObject(clicked), 1016},
                {&p.roof, IsRoofObject(clicked), 1017}};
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
  for (StructurePick* k : {&p.wall, &p.slab, &p.roof}) k->styleTargets.clear();
}

}  // namespace Attrpicker
