// Copying object contents into groups.
#include "kx/kxcopies.h"

#include <cfloat>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxobjects.h"

namespace {

// Duplicates the members of a symbol definition or parametric object into a new group, handed back
// to the caller, or null when nothing could be copied. The source keeps its own members, since
// only duplicates are put into the group. A symbol's group is then moved by its matrix offset, a
// parametric object's until the bounding boxes meet at left and top.
constexpr int16_t kGroup = 11, kSymbol = 15, kSymbolDefinition = 16, kParametric = 86;

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }
WorldRect Preset() { return WorldRect{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX}; }

// The container's members (type not 0) duplicated into a new deselected
// group; null (nothing left behind) when none was.
KDObjectHandle CopyMembers(CallBackBlock* cb, KDObjectHandle container) {
  KDObjectHandle group = JD_CreateGroup(cb);
  if (!group) return nullptr;
  JD_SetObjectSelected(cb, group, false);
  int copied = 0;
  for (KDObjectHandle m = JD_FirstMemberObject(cb, container); m; m = JD_NextObject(cb, m)) {
    if (TypeOf(m) == 0) continue;
    if (KDObjectHandle d = JD_DuplicateObject(cb, m)) {
      JD_AddObjectToContainer(cb, d, group);
      ++copied;
    }
  }
  if (copied == 0) {
    JD_DeleteObject(cb, group, true);
    return nullptr;
  }
  kx_reset_object(cb, group);
  return group;
}

KDObjectHandle ParametricToGroup(CallBackBlock* cb, KDObjectHandle object, bool computed) {
  KDObjectHandle group = CopyMembers(cb, object);
  if (!group) return nullptr;
  // Both boxes start with the same values, so if neither is filled in, the move below comes to 0.
  WorldRect objectBox = Preset(), groupBox = Preset();
  kx_get_object_bounds(cb, object, objectBox, computed);
  kx_get_object_bounds(cb, group, groupBox, computed);
  // With the object's left at 10 and the group's at 4, the group moves by 6.
  JD_MoveObject(cb, group, objectBox.left - groupBox.left, objectBox.top - groupBox.top);
  kx_reset_object(cb, group);
  return group;
}

}  // namespace

// Looks at direct members only, without descending into nested groups; a handle of another type is
// left alone.
void kx_delete_locked_members(KDObjectHandle group) {
  if (!gSDK || TypeOf(group) != kGroup) return;
  KDObjectHandle m = gSDK->GetFirstMemberObject(group);
  while (m) {
    // Fetched before the deletion, because a deleted member can no longer lead to its successor.
    KDObjectHandle next = gSDK->GetNextObject(m);
    if (TypeOf(m) != 0 && gSDK->IsObjectLocked(m)) gSDK->DeleteObject(m, false);
    m = next;
  }
}

KDObjectHandle kx_symbol_definition_to_group(CallBackBlock* cb, KDObjectHandle definition, bool skipLocked) {
  if (!definition || !gSDK || TypeOf(definition) != kSymbolDefinition) return nullptr;
  KDObjectHandle group = gSDK->CreateGroup();
  if (!group) return nullptr;
  gSDK->SetObjectSelected(group, false);
  int copied = 0;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(definition); m; m = gSDK->GetNextObject(m)) {
    if (TypeOf(m) == 0) continue;
    if (skipLocked && gSDK->IsObjectLocked(m)) continue;
    KDObjectHandle d = gSDK->DuplicateObject(m);
    if (!d) continue;
    // Locked members are removed from the duplicate, so the definition keeps its own. A group
    // emptied this way still counts as copied.
    if (skipLocked && TypeOf(d) == kGroup) kx_delete_locked_members(d);
    gSDK->AddObjectToContainer(d, group);
    ++copied;
  }
  if (copied == 0) {
    gSDK->DeleteObject(group, false);
    return nullptr;
  }
  kx_reset_object(cb, group);
  return group;
}

KDObjectHandle kx_object_contents_to_group(CallBackBlock* cb, KDObjectHandle object, bool parametric) {
  if (!object) return nullptr;
  int16_t type = TypeOf(object);
  // Without the parametric flag, such an object falls through to the symbol check and gives null.
  if (type == kParametric && parametric) return ParametricToGroup(cb, object, true);
  if (type != kSymbol) return nullptr;
  KDObjectHandle definition = JD_GetDefinition(cb, object);
  if (!definition) return nullptr;
  TransformMatrix m;
  // gSDK is set here: TypeOf answers 0 without it, which would have failed the symbol check.
  gSDK->GetObjectMatrix(object, m);
  KDObjectHandle group = CopyMembers(cb, definition);
  if (!group) return nullptr;
  JD_MoveObject(cb, group, m.mat[3][0], m.mat[3][1]);
  kx_reset_object(cb, group);
  return group;
}

KDObjectHandle kx_symbol_to_group(CallBackBlock* cb, KDObjectHandle object) {
  return kx_object_contents_to_group(cb, object, false);
}

// Unlike kx_object_contents_to_group, which fixes the flag at true, this lets the caller choose
// how both bounding boxes are obtained.
KDObjectHandle kx_parametric_to_group(CallBackBlock* cb, KDObjectHandle object, bool computedBounds) {
  if (!object || TypeOf(object) != kParametric) return nullptr;
  return ParametricToGroup(cb, object, computedBounds);
}
