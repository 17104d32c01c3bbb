#include "FittingsTransformer.h"

#include <algorithm>

#include <cmath>

#include "CabinetPartFittings.h"
#include "DrawerPartsLocator.h"
#include "ISDK.h"
#include "ObjectCollectors.h"
#include "Objects.h"
#include "StoredObjects.h"
#include "ModuleLink.h"

namespace Shelving {

void FittingsTransformer::MoveOnce(KDObjectHandle object, const RJTransformMatrix& m) {
  if (!object || std::find(fDone.begin(), fDone.end(), object) != fDone.end()) return;
  if (gSDK) gSDK->RecordObjectBeforeChange(object);
  RJObjectWithMatrix(object).ApplyMatrix(m);
  fDone.push_back(object);
  // An object already listed as moved is listed once more for this move.
  if (std::find(fMoved.begin(), fMoved.end(), object) != fMoved.end()) fMoved.push_back(object);
}

void FittingsTransformer::ListMoved(KDObjectHandle h) {
  if (std::find(fMoved.begin(), fMoved.end(), h) == fMoved.end()) fMoved.push_back(h);
}

namespace {
RJTransformMatrix Shift(const YDPoint3D& offset) {
  RJTransformMatrix m;
  m.SetOffset(offset);
  return m;
}
}  // namespace

void FittingsTransformer::MoveDrawer(KDObjectHandle drawer, const FittingsTransformData& data,
                                     const RJTransformMatrix& m) {
  DrawerPartsLocator parts(drawer);
  const bool separate = data.GetFlag() != 0;
  const YDPoint3D runner = data.Offset(11);
  const YDPoint3D box = data.Offset(12);
  std::vector<KDObjectHandle> runners(parts.GroupsBegin(), parts.GroupsEnd());
  if (!runners.empty()) MoveOnce(runners[0], Shift(runner));
  // The second runner stays when kind 11 does not move.
  const bool runnerStays = separate ? std::fabs(runner.x) <= 1e-6 : std::fabs(runner.y) <= 1e-13;
  if (runners.size() > 1 && !runnerStays) MoveOnce(runners[1], Shift(runner));
  if (separate && parts.GetInnerGroup()) {
    RJTransformMatrix boxMove = m;
    if (std::fabs(box.x) > 1e-6) {
      YDPoint3D o = m.GetOffset();
      o.y += box.y;
      boxMove.SetOffset(o);
    }
    MoveOnce(parts.GetInnerGroup(), boxMove);
  }
  if (parts.GetDrawer()) {
    if (gSDK) gSDK->RecordObjectBeforeChange(parts.GetDrawer());
    parts.SetDrawerWidth(parts.GetDrawerWidth() + box.x);
  }
  ListMoved(drawer);
}

void FittingsTransformer::MoveSlave(const CabinetSlaveObject& slave, const FittingsTransformData& data) {
  const KDObjectHandle h = slave.GetHandle();
  if (!h) return;
  const RJTransformMatrix m = Shift(data.Offset(-1));
  if (IsCustomPart(h)) {
    // A custom part hangs on several part names of the cabinet (a drawer's
    // front on the front and on the side, say); moving it each time one of
    // them is reached would carry it the offset twice and put it where no
    // part of the cabinet is. It moves once per pass.
    if (std::find(fDone.begin(), fDone.end(), h) != fDone.end()) return;
    if (gSDK) gSDK->RecordObjectBeforeChange(h);
    RJObjectWithMatrix(h).ApplyMatrix(m);
    fDone.push_back(h);
    ListMoved(h);
    return;
  }
  if (IsFittingType20(h)) {
    MoveDrawer(h, data, m);
    return;
  }
  const KDObjectHandle parent = FindEnclosingFittingGroup(h);
  MoveOnce(parent ? parent : h, m);
}

void FittingsTransformer::TransformNamed(const FittingsTransformData& data, const TXStringArray& names) {
  if (fSlaves)
    for (const CabinetSlaveObject& slave : SlavesWithParts(*fSlaves, names)) MoveSlave(slave, data);
  ClearDone();
}

void FittingsTransformer::RecordAndTransformNamed(const FittingsTransformData& data, const TXStringArray& names) {
  AddPending(data.Offset(-1), names);
  TransformNamed(data, names);
}

void FittingsTransformer::ReplayPending() {
  const std::vector<Pending> pending = std::move(fPending);
  fPending.clear();
  for (const Pending& p : pending) TransformNamed(FittingsTransformData(p.offset), p.names);
}

}  // namespace Shelving
