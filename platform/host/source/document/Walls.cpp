// Host routines on walls: thickness, heights, breaks and components.
#include <algorithm>
#include <cstring>

#include "ISDK.h"
#include "document/Routines.h"

namespace ydhost {
namespace {
using namespace routines;

Object* Wall(KDObjectHandle h) { return ObjOf(h, {kWallNode, kRoundWallNode}); }
WallData& ChangeWall(Object* w) { return Own(Change(w).wall); }

void GetWallThickness(KDObjectHandle wall, double* thickness) {
  Object* w = Wall(wall);
  if (w && w->wall) Put(thickness, w->wall->thickness);
}
bool SetWallThickness(KDObjectHandle wall, double* thickness) {
  Object* w = Wall(wall);
  if (!w || !thickness || !WallData::ValidThickness(*thickness)) return false;
  ChangeWall(w).thickness = *thickness;
  return true;
}
// Routine 826 keeps the 64 bits of its second argument as the wall's value;
// routine 828 takes only the wall and hands nothing back.
void SetWallValue(KDObjectHandle wall, void* value) {
  if (Object* w = Wall(wall)) ChangeWall(w).value = int64_t(reinterpret_cast<intptr_t>(value));
}
void ReadWallValue(KDObjectHandle) {}
void GetWallHeights(KDObjectHandle wall, double* h1, double* h2, double* h3, double* h4) {
  Object* w = Wall(wall);
  if (!w || !w->wall) return;
  Put(h1, w->wall->heights[0]);
  Put(h2, w->wall->heights[1]);
  Put(h3, w->wall->heights[2]);
  Put(h4, w->wall->heights[3]);
}
bool SetWallHeights(KDObjectHandle wall, double* h1, double* h2, double* h3, double* h4) {
  Object* w = Wall(wall);
  if (!w || !h1 || !h2 || !h3 || !h4) return false;
  WallData& d = ChangeWall(w);
  d.heights[0] = *h1, d.heights[1] = *h2, d.heights[2] = *h3, d.heights[3] = *h4;
  return true;
}

// The overall heights of a wall: its highest top and its lowest bottom.
void GetWallOverallHeights(KDObjectHandle wall, double& top, double& bottom) {
  Object* w = Wall(wall);
  if (!w || !w->wall) return;
  const auto& h = w->wall->heights;
  top = std::max(h[0], h[2]);
  bottom = std::min(h[1], h[3]);
}

// Breaks, kept in the order of their offsets along the wall. The data
// record of a kind has a fixed size.
size_t BreakDataSize(int16_t kind) {
  switch (kind) {
    case 1:
      return 32;
    case 2:
      return 24;
    case 3:
      return 16;
    case 4:
      return 32;
    default:
      return 0;
  }
}
int16_t AddWallBreak(KDObjectHandle wall, double* offset, int16_t kind, void* data) {
  Object* w = Wall(wall);
  size_t size = BreakDataSize(kind);
  if (!w || !offset || !size) return -1;
  WallBreak brk{*offset, kind, std::vector<uint8_t>(size)};
  if (data) std::memcpy(brk.data.data(), data, size);
  auto& breaks = ChangeWall(w).breaks;
  auto at = std::upper_bound(breaks.begin(), breaks.end(), *offset,
                             [](double o, const WallBreak& b) { return o < b.offset; });
  int16_t index = int16_t(at - breaks.begin());
  breaks.insert(at, std::move(brk));
  return index;
}
void SetWallBreak(KDObjectHandle wall, int16_t index, double* offset, int16_t kind, void* data) {
  Object* w = Wall(wall);
  size_t size = BreakDataSize(kind);
  if (!w || !w->wall || !offset || !size || index < 0 || size_t(index) >= w->wall->breaks.size()) return;
  auto& breaks = ChangeWall(w).breaks;
  WallBreak brk{*offset, kind, std::vector<uint8_t>(size)};
  if (data) std::memcpy(brk.data.data(), data, size);
  breaks.erase(breaks.begin() + index);
  auto at = std::upper_bound(breaks.begin(), breaks.end(), brk.offset,
                             [](double o, const WallBreak& b) { return o < b.offset; });
  breaks.insert(at, std::move(brk));
}
void DeleteWallBreak(KDObjectHandle wall, int16_t index) {
  Object* w = Wall(wall);
  if (!w || !w->wall || index < 0 || size_t(index) >= w->wall->breaks.size()) return;
  auto& breaks = ChangeWall(w).breaks;
  breaks.erase(breaks.begin() + index);
}
// The walk works on a copy: a call-back may change the breaks.
void ForEachWallBreak(KDObjectHandle wall, YDWallBreakCallback fn, void* env, CallBackBlock* block) {
  Object* w = Wall(wall);
  if (!w || !w->wall || !fn) return;
  std::vector<WallBreak> breaks = w->wall->breaks;
  for (size_t i = 0; i < breaks.size(); ++i)
    if (fn(wall, int32_t(i), breaks[i].offset, breaks[i].kind, breaks[i].data.data(), block, env)) break;
}

// Walls, wall styles (127), slab styles (107) and slabs (71) keep their
// components in their wall data.
Object* ComponentOwner(KDObjectHandle h) { return ObjOf(h, {kWallNode, kRoundWallNode, 127, 107, 71}); }

// Components by 0-based index.
const WallComponent* Component(KDObjectHandle wall, int16_t index) {
  Object* w = ComponentOwner(wall);
  if (!w || !w->wall || index < 0 || size_t(index) >= w->wall->components.size()) return nullptr;
  return &w->wall->components[size_t(index)];
}
WallComponent* ChangeComponent(KDObjectHandle wall, int16_t index) {
  if (!Component(wall, index)) return nullptr;
  return &ChangeWall(ComponentOwner(wall)).components[size_t(index)];
}
bool GetNumberOfComponents(KDObjectHandle obj, int16_t* count) {
  Object* w = ComponentOwner(obj);
  if (!w) return false;
  Put(count, int16_t(w->wall ? w->wall->components.size() : 0));
  return true;
}
// Takes component 'index' out of the wall; false when there is none.
bool DeleteComponent(KDObjectHandle wall, int16_t index) {
  if (!Component(wall, index)) return false;
  auto& list = ChangeWall(Wall(wall)).components;
  list.erase(list.begin() + index);
  return true;
}
bool GetComponentWidth(KDObjectHandle wall, int16_t index, double* value) {
  auto* c = Component(wall, index);
  if (c) Put(value, c->width);
  return c;
}
bool SetComponentWidth(KDObjectHandle wall, int16_t index, double* value) {
  auto* c = value ? ChangeComponent(wall, index) : nullptr;
  if (c) c->width = *value;
  return c;
}
bool GetComponentValue1405(KDObjectHandle wall, int16_t index, int32_t* value) {
  auto* c = Component(wall, index);
  if (c) Put(value, c->value1405);
  return c;
}
bool SetComponentValue1405(KDObjectHandle wall, int16_t index, int32_t value) {
  auto* c = ChangeComponent(wall, index);
  if (c) c->value1405 = value;
  return c;
}
bool GetComponentValue1419(KDObjectHandle wall, int16_t index, uint8_t* value) {
  auto* c = Component(wall, index);
  if (c) Put(value, c->value1419);
  return c;
}
bool SetComponentValue1419(KDObjectHandle wall, int16_t index, uint8_t value) {
  auto* c = ChangeComponent(wall, index);
  if (c) c->value1419 = value;
  return c;
}
bool GetComponentFill(KDObjectHandle wall, int16_t index, int32_t* fill) {
  auto* c = Component(wall, index);
  if (c) Put(fill, c->fill);
  return c;
}
bool SetComponentFill(KDObjectHandle wall, int16_t index, int32_t fill) {
  auto* c = ChangeComponent(wall, index);
  if (c) c->fill = fill;
  return c;
}
bool GetComponentFillColors(KDObjectHandle wall, int16_t index, int16_t* fore, int16_t* back) {
  auto* c = Component(wall, index);
  if (c) Put(fore, c->fillFore), Put(back, c->fillBack);
  return c;
}
bool SetComponentFillColors(KDObjectHandle wall, int16_t index, int16_t fore, int16_t back) {
  auto* c = ChangeComponent(wall, index);
  if (c) c->fillFore = fore, c->fillBack = back;
  return c;
}
bool GetComponentPenColors(KDObjectHandle wall, int16_t index, int16_t* lf, int16_t* lb, int16_t* rf, int16_t* rb) {
  auto* c = Component(wall, index);
  if (c) Put(lf, c->pens[0]), Put(lb, c->pens[1]), Put(rf, c->pens[2]), Put(rb, c->pens[3]);
  return c;
}
bool SetComponentPenColors(KDObjectHandle wall, int16_t index, int16_t lf, int16_t lb, int16_t rf, int16_t rb) {
  auto* c = ChangeComponent(wall, index);
  if (c) c->pens[0] = lf, c->pens[1] = lb, c->pens[2] = rf, c->pens[3] = rb;
  return c;
}
bool GetSides1422(KDObjectHandle wall, int16_t index, uint8_t* left, uint8_t* right) {
  auto* c = Component(wall, index);
  if (c) Put(left, c->sides1422[0]), Put(right, c->sides1422[1]);
  return c;
}
bool SetSides1422(KDObjectHandle wall, int16_t index, uint8_t left, uint8_t right) {
  auto* c = ChangeComponent(wall, index);
  if (c) c->sides1422[0] = left, c->sides1422[1] = right;
  return c;
}
bool GetSides1085(KDObjectHandle wall, int16_t index, uint8_t* left, uint8_t* right) {
  auto* c = Component(wall, index);
  if (c) Put(left, c->sides1085[0]), Put(right, c->sides1085[1]);
  return c;
}
bool SetSides1085(KDObjectHandle wall, int16_t index, uint8_t left, uint8_t right) {
  auto* c = ChangeComponent(wall, index);
  if (c) c->sides1085[0] = left, c->sides1085[1] = right;
  return c;
}

void InstallWalls(Host& host) {
  YD_ROUTINE_SET(host, GetWallThickness, GetWallThickness);
  YD_ROUTINE_SET(host, SetWallThickness, SetWallThickness);
  YD_ROUTINE_SET(host, Routine826, SetWallValue);
  YD_ROUTINE_SET(host, Routine828, ReadWallValue);
  YD_ROUTINE_SET(host, GetWallHeights, GetWallHeights);
  YD_ROUTINE_SET(host, SetWallHeights, SetWallHeights);
  host.SDK().On<YDFC::SDKOps::GetWallHeightValues>(
      [](KDObjectHandle wall, double& a, double& b, double& c, double& d) { GetWallHeights(wall, &a, &b, &c, &d); });
  host.SDK().On<YDFC::SDKOps::GetWallOverallHeights>(&GetWallOverallHeights);
  YD_ROUTINE_SET(host, AddWallBreak, AddWallBreak);
  YD_ROUTINE_SET(host, SetWallBreak, SetWallBreak);
  YD_ROUTINE_SET(host, DeleteWallBreak, DeleteWallBreak);
  YD_ROUTINE_SET(host, ForEachWallBreak, ForEachWallBreak);
  YD_ROUTINE_SET(host, GetNumberOfComponents, GetNumberOfComponents);
  YD_ROUTINE_SET(host, Routine1078, DeleteComponent);
  YD_ROUTINE_SET(host, Routine1083, GetComponentWidth);
  YD_ROUTINE_SET(host, Routine1077, SetComponentWidth);
  YD_ROUTINE_SET(host, Routine1405, GetComponentValue1405);
  YD_ROUTINE_SET(host, Routine1406, SetComponentValue1405);
  YD_ROUTINE_SET(host, Routine1419, GetComponentValue1419);
  YD_ROUTINE_SET(host, Routine1420, SetComponentValue1419);
  YD_ROUTINE_SET(host, GetComponentFill, GetComponentFill);
  YD_ROUTINE_SET(host, SetComponentFill, SetComponentFill);
  YD_ROUTINE_SET(host, GetComponentFillColors, GetComponentFillColors);
  YD_ROUTINE_SET(host, SetComponentFillColors, SetComponentFillColors);
  YD_ROUTINE_SET(host, GetComponentPenColors, GetComponentPenColors);
  YD_ROUTINE_SET(host, SetComponentPenColors, SetComponentPenColors);
  YD_ROUTINE_SET(host, Routine1422, GetSides1422);
  YD_ROUTINE_SET(host, Routine1421, SetSides1422);
  YD_ROUTINE_SET(host, Routine1085, GetSides1085);
  YD_ROUTINE_SET(host, Routine1081, SetSides1085);
}

HostPart partWalls("document walls", &InstallWalls);

}  // namespace
}  // namespace ydhost
