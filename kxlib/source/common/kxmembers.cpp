// Walks over the members of containers.
#include "kx/kxmembers.h"

#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"

namespace {

constexpr int16_t kGroup = 11, kSymbolDefinition = 16, kKept90 = 90;

int16_t TypeOf(KDObjectHandle h) { return gSDK ? gSDK->GetObjectType(h) : 0; }

// The members in order, read before any is changed.
std::vector<KDObjectHandle> Members(KDObjectHandle container) {
  std::vector<KDObjectHandle> out;
  if (!container || !gSDK) return out;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(container); h; h = gSDK->GetNextObject(h)) out.push_back(h);
  return out;
}

void Delete(KDObjectHandle h, bool withUndo, bool record) {
  if (record && withUndo) gSDK->RecordObjectBeforeDelete(h);
  gSDK->DeleteObject(h, withUndo);
}

}  // namespace

bool kx_group_is_empty(KDObjectHandle group) {
  if (!group || TypeOf(group) != kGroup) return false;
  for (KDObjectHandle m : Members(group)) {
    int16_t type = TypeOf(m);
    if (type == 0 || type == kKept90) continue;
    if (type == kGroup && kx_group_is_empty(m)) continue;
    return false;
  }
  return true;
}

void kx_delete_empty_groups(KDObjectHandle& object, bool withUndo) {
  if (!object || TypeOf(object) != kGroup) return;
  for (KDObjectHandle m : Members(object)) kx_delete_empty_groups(m, withUndo);
  if (kx_group_is_empty(object)) {
    gSDK->DeleteObject(object, withUndo);
    object = nullptr;
  }
}

void kx_delete_empty_groups(KDObjectHandle& object) { kx_delete_empty_groups(object, true); }

void kx_delete_group_members(KDObjectHandle container, bool withUndo) {
  for (KDObjectHandle m : Members(container)) {
    int16_t type = TypeOf(m);
    if (type == 0 || type == kSymbolDefinition || type == kKept90) continue;
    Delete(m, withUndo, true);
  }
}

void kx_delete_members_keep(KDObjectHandle& container, KDObjectHandle keep, bool withUndo) {
  for (KDObjectHandle m : Members(container)) {
    int16_t type = TypeOf(m);
    if (type == 0 || type == kGroup || m == keep) continue;
    Delete(m, withUndo, false);
  }
  kx_delete_empty_groups(container, withUndo);
}

void kx_delete_members(KDObjectHandle container, bool withUndo) {
  for (KDObjectHandle m : Members(container))
    if (TypeOf(m) != 0) Delete(m, withUndo, false);
}

void kx_duplicate_members(KDObjectHandle source, KDObjectHandle target) {
  if (!target) return;
  for (KDObjectHandle m : Members(source)) {
    if (TypeOf(m) == 0) continue;
    if (KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, m)) JD_AddObjectToContainer(gHostCallBack, copy, target);
  }
}

void kx_move_members(KDObjectHandle container, double dx, double dy, bool skip) {
  if (skip) return;
  for (KDObjectHandle m : Members(container)) {
    if (TypeOf(m) == 0) continue;
    JD_MoveObject(gHostCallBack, m, dx, dy);
    JD_ResetObject(gHostCallBack, m);
  }
}

void kx_mark_tree(KDObjectHandle object) {
  if (!object) return;
  if (TypeOf(object) != 0) kx_set_object_variable_bool(gHostCallBack, object, 704, true);
  for (KDObjectHandle m : Members(object)) kx_mark_tree(m);
}

void kx_set_object_name_parts(KDObjectHandle object, const TXString& first, const TXString& second) {
  if (!object) return;
  TXString name = first;
  name += second;
  JD_SetObjectName(gHostCallBack, object, name);
}

void kx_rgb16_to_rgb8(RGBColor& color) {
  kx_color_16_to_8(color.red);
  kx_color_16_to_8(color.green);
  kx_color_16_to_8(color.blue);
}

int16_t kx_swap_black_white(int16_t* index) {
  if (!index) return 256;
  if (*index == 257) {
    *index = 256;
    return 257;
  }
  if (*index == 256) {
    *index = 257;
    return 257;
  }
  return 256;
}
