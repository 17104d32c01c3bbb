// Moves a cabinet's loose fittings and custom parts after one of its parts
// moved. Each object moves at most once per pass (the done list), so a
// fitting reached through several part names is not moved twice.
#pragma once

#include <vector>

#include "CabinetSlaves.h"
#include "FittingsTransformData.h"
#include "ObjectTransform.h"

namespace Shelving {

class FittingsTransformer {
 public:
  explicit FittingsTransformer(CabinetSlaveList* slaves = nullptr) : fSlaves(slaves) {}

  // Records the object for undo, applies the matrix after its own and lists
  // it as done, and once more as moved when it is listed as moved already;
  // an object already done (or a null one) is left alone.
  void MoveOnce(KDObjectHandle object, const RJTransformMatrix& m);
  // Moves one slave by the data: a custom part by the offset for all kinds
  // (listed as moved once); a drawer fitting (type 20) part by part, its
  // runners by the offset of kind 11 and its box by the offset for all
  // kinds, shifted along y by kind 12's y and widened by kind 12's x; any
  // other fitting, or the fitting group that holds a nested one, by the
  // offset for all kinds, once.
  void MoveSlave(const CabinetSlaveObject& slave, const FittingsTransformData& data);
  // Moves every slave that belongs to one of the named parts by the data's
  // offset for all kinds, then ends the pass.
  void TransformNamed(const FittingsTransformData& data, const TXStringArray& names);
  // The same, after the move (the offset for all kinds) is remembered as a
  // pending one.
  void RecordAndTransformNamed(const FittingsTransformData& data, const TXStringArray& names);
  // Remembers a move to run later with ReplayPending.
  void AddPending(const YDPoint3D& offset, const TXStringArray& names) { fPending.push_back({offset, names}); }
  void ReplayPending();
  size_t PendingCount() const { return fPending.size(); }
  // Ends a pass: later moves may move the same objects again.
  void ClearDone() { fDone.clear(); }

  const std::vector<KDObjectHandle>& Done() const { return fDone; }
  const std::vector<KDObjectHandle>& Moved() const { return fMoved; }

 private:
  void MoveDrawer(KDObjectHandle drawer, const FittingsTransformData& data, const RJTransformMatrix& m);
  void ListMoved(KDObjectHandle h);

 public:

 private:
  CabinetSlaveList* fSlaves;
  std::vector<KDObjectHandle> fDone;
  std::vector<KDObjectHandle> fMoved;
  struct Pending {
    YDPoint3D offset;
    TXStringArray names;
  };
  std::vector<Pending> fPending;
  // The placement the transformer was made for (none by default).
  RJObjectWithMatrix fPlacement;
};

}  // namespace Shelving
