// Moves a cabinet's loose fittings and custom parts after one of its parts
// moved. Each object moves at most once per pass (the done list), so a
// fitting reached through several part names is not moved twice.
#pragma once

#include <vector>

#include "CabinetSlaves.h"
#include "ObjectTransform.h"

namespace Shelving {

class FittingsTransformer {
 public:
  explicit FittingsTransformer(CabinetSlaveList* slaves = nullptr) : fSlaves(slaves) {}

  // Records the object for undo, applies the matrix after its own and lists
  // it as done; an object already done (or a null one) is left alone.
  void MoveOnce(KDObjectHandle object, const RJTransformMatrix& m);
  // Ends a pass: later moves may move the same objects again.
  void ClearDone() { fDone.clear(); }

  const std::vector<KDObjectHandle>& Done() const { return fDone; }
  const std::vector<KDObjectHandle>& Moved() const { return fMoved; }

 private:
  CabinetSlaveList* fSlaves;
  std::vector<KDObjectHandle> fDone;
  std::vector<KDObjectHandle> fMoved;
};

}  // namespace Shelving
