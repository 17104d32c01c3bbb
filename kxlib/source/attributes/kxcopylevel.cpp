// Copying a container's members for a detail level.
#include "kx/kxcopylevel.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxmembers.h"
#include "kx/kxobjattr14.h"
#include "kx/kxobjecttree.h"

// Builds a new group from the container's attributes and duplicates of its members, then thins it
// out if a level of 0 or more is given. Null comes back without a container, a host or a new
// group.
KDObjectHandle kx_copy_members_for_level(CallBackBlock* cb, KDObjectHandle container, const int32_t* level) {
  if (!container || !gSDK) return nullptr;
  CallBackBlock* c = cb ? cb : gHostCallBack;
  objattrkram14 attributes;
  attributes.read_from_object(c, container);
  KDObjectHandle group = gSDK->CreateGroup();
  if (!group) return nullptr;
  attributes.apply_to_object(c, group);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    if (gSDK->GetObjectType(m) == 0) continue;
    if (KDObjectHandle copy = gSDK->DuplicateObject(m)) gSDK->AddObjectToContainer(copy, group);
  }
  const int32_t at = level ? *level : -1;
  if (at >= 0) {
    // Hidden members go first, because removing them can leave groups empty.
    kx_delete_hidden_members(at, c, group);
    kx_delete_empty_groups(group, true);
  }
  return group;
}
