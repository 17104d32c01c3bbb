// The members of a container (group, layer, symbol definition, plug-in
// object): emptiness of groups, deleting, duplicating, moving and marking
// them, their names; and the small colour-index helpers beside them. A null
// handle does nothing; the next member is fetched before the current one is
// deleted or moved.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

// A group whose members are all of type 0 or 90 or such empty groups.
bool kx_group_is_empty(KDObjectHandle group);
// Depth first; an empty group is deleted and the handle nulled.
void kx_delete_empty_groups(KDObjectHandle& object, bool withUndo);
void kx_delete_empty_groups(KDObjectHandle& object);
// Every member but those of type 0, 16 and 90; with undo each is recorded
// first.
void kx_delete_group_members(KDObjectHandle container, bool withUndo);
// Every member of a type other than 0 and 11 but the kept one, then the
// empty groups (the container too when it ends as one).
void kx_delete_members_keep(KDObjectHandle& container, KDObjectHandle keep, bool withUndo);
// Every member of a non-zero type.
void kx_delete_members(KDObjectHandle container, bool withUndo);
void kx_duplicate_members(KDObjectHandle source, KDObjectHandle target);
void kx_move_members(KDObjectHandle container, double dx, double dy, bool skip);
// Object variable 704 set on the object and everything below it.
void kx_mark_tree(KDObjectHandle object);
void kx_set_object_name_parts(KDObjectHandle object, const TXString& first, const TXString& second);

// Each component to 8 bits (0..255).
void kx_rgb16_to_rgb8(RGBColor& color);
// 256 and 257 trade places (answer 257 when they did); any other index
// stays (answer 256); null answers 256.
int16_t kx_swap_black_white(int16_t* index);
