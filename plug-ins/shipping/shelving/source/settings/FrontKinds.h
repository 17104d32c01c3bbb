// What a front kind code of a column or box means: 0 no front, 1 to 3 the
// door layouts (2 placed from the right, 3 the double door with leaf 0 on
// the left), 4 to 8 one to five stacked drawers.
#pragma once

#include <cstdint>
#include <vector>

#include "ConstructionGroup.h"

namespace Shelving {

std::vector<int32_t> DoorKinds();
std::vector<int32_t> DrawerKinds();
inline int32_t DrawerKindCount() { return 5; }
bool IsDoorKind(int32_t kind);
bool IsDrawerKind(int32_t kind);
bool IsRightSingleDoor(int32_t kind);
bool IsDoubleDoor(int32_t kind);
bool IsDoubleDoorLeftLeaf(int32_t kind, int16_t leaf);
bool IsDoubleDoorRightLeaf(int32_t kind, int16_t leaf);
bool IsPlacedFromRight(int32_t kind, int16_t leaf);
// 6 doors, 7 drawers, -1 for every other code.
ConstructionGroup GetFrontConstructionGroup(int32_t kind);
int32_t GetPieceCount(int32_t kind);
bool HasSeveralPieces(int32_t kind);
// The leaves the front parts are cut into: 1 for every code without several.
int16_t FrontPieceCount(int32_t kind);

}  // namespace Shelving
