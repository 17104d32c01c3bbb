// A container's members copied into a new group that carries the
// container's attributes, optionally reduced to what one detail level shows.
#pragma once

#include <cstdint>

#include "YDTypes.h"

struct CallBackBlock;

// The group made (null without a container or when none could be made).
// With a level of 0 or more the members hidden at that level are deleted
// from the copy and an empty copy goes again (the result is then null); no
// level keeps every member.
KDObjectHandle kx_copy_members_for_level(CallBackBlock* cb, KDObjectHandle container, const int32_t* level);
