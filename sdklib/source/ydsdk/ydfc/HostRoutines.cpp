// The JD_ stubs, expanded from the routine table, and the named routines
// that go through the wide interface.
#include "ISDK.h"
#include "ModuleLink.h"

#include "HostRoutineStubs.h"

#include "AllRoutines.def"

bool JD_JoinWalls(CallBackBlock* block, KDObjectHandle first, KDObjectHandle second, const WorldPt& firstPoint,
                  const WorldPt& secondPoint, int16_t mode, bool flag1, bool flag2) {
  return block && gSDK && gSDK->JoinWalls(first, second, firstPoint, secondPoint, mode, flag1, flag2);
}

void JD_EnableModeBarGroup(CallBackBlock* block, int32_t group, bool enabled) {
  if (block && gSDK) gSDK->EnableModeBarGroup(group, enabled);
}
