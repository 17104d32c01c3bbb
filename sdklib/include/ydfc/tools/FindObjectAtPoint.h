// The pick test: every object of a drawing container, at any depth, that
// lies within a tolerance of a point. Loci, lines, rectangles, polygons and
// polylines (with their holes), arcs, symbol instances, parametric objects
// and texts are tested; every shape test runs after a bounding-box test
// grown by the tolerance. The class only reads the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "YDTypes.h"
#include "ydfc/math/YDPoint3D.h"

namespace YDFC::Tools {

class CFindObjectAtPoint {
 public:
  // filter: 0 all, 1 visible, 2 selected, 3 unlocked, anything else none.
  enum EFilter : int32_t { kAll = 0, kVisible = 1, kSelected = 2, kUnlocked = 3 };

  // A null container searches the active layer.
  explicit CFindObjectAtPoint(KDObjectHandle within);
  virtual ~CFindObjectAtPoint() = default;

  // mode 1 descends into groups; a group itself is never a hit. A distance
  // counts only when it is strictly below the tolerance.
  void Find(int32_t filter, int32_t mode, const Math::YDPoint3D& point, double tolerance);
  size_t GetCount() const { return results.size(); }
  KDObjectHandle GetObject(size_t index) const { return index < results.size() ? results[index] : nullptr; }
  bool Is3DView() const { return is3DView; }

 private:
  void ScanContainer(KDObjectHandle container, std::vector<KDObjectHandle>& list, int32_t filter, int32_t mode,
                     const Math::YDPoint3D& point, double tolerance);
  void ScanMember(KDObjectHandle member, std::vector<KDObjectHandle>& list, int32_t filter, int32_t mode,
                  const Math::YDPoint3D& point, double tolerance);
  bool HitTestObject(KDObjectHandle object, const Math::YDPoint3D& point, double tolerance);

  KDObjectHandle container = nullptr;
  std::vector<KDObjectHandle> results;
  bool is3DView = false;
};

}  // namespace YDFC::Tools
