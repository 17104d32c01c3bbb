/*
 * Sorts front kind codes into doors and drawers and derives piece counts, sides and construction
 * groups from them by plain range tests. The other front code relies on these ranges, so a new
 * code has to be added to the lists, the range tests and GetPieceCount together.
 */
#include "FrontKinds.h"

namespace Shelving {

std::vector<int32_t> DoorKinds() { return {1, 2, 3}; }
std::vector<int32_t> DrawerKinds() { return {4, 5, 6, 7, 8}; }
bool IsDoorKind(int32_t kind) { return kind >= 1 && kind <= 3; }
bool IsDrawerKind(int32_t kind) { return kind >= 4 && kind <= 8; }
bool IsRightSingleDoor(int32_t kind) { return kind == 2; }
bool IsDoubleDoor(int32_t kind) { return kind == 3; }
bool IsDoubleDoorLeftLeaf(int32_t kind, int16_t leaf) { return kind == 3 && leaf == 0; }
bool IsDoubleDoorRightLeaf(int32_t kind, int16_t leaf) { return kind == 3 && leaf == 1; }
bool IsPlacedFromRight(int32_t kind, int16_t leaf) { return kind == 2 || IsDoubleDoorRightLeaf(kind, leaf); }
ConstructionGroup GetFrontConstructionGroup(int32_t kind) {
  if (IsDoorKind(kind)) return ConstructionGroup::Door;
  if (IsDrawerKind(kind)) return ConstructionGroup::Drawer;
  return ConstructionGroup::NoGroup;
}
int32_t GetPieceCount(int32_t kind) {
  if (IsDoorKind(kind)) return kind == 3 ? 2 : 1;
  // Kind 4 gives one drawer, kind 8 gives five.
  if (IsDrawerKind(kind)) return kind - 3;
  return 0;
}
bool HasSeveralPieces(int32_t kind) { return GetPieceCount(kind) > 1; }
// Kind 0 has a piece count of 0 but still yields one leaf here, so loops over the leaves run once.
int16_t FrontPieceCount(int32_t kind) { return HasSeveralPieces(kind) ? int16_t(GetPieceCount(kind)) : int16_t(1); }

}  // namespace Shelving
