// What the host's coverage split of the wide interface takes and answers: one
// region per face of the boundary cut by every coverage polygon, with the
// 1-based numbers of the coverages holding it ({0} when none does).
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"

namespace Yardlow {
struct SCoverageRegion {
  KDObjectHandle region = nullptr;
  std::vector<int64_t> coverages;
};
using CoverageRegions = std::vector<SCoverageRegion>;
// Called while the host works, with the step and the number of steps; true
// asks the host to stop.
using CoverageProgressFn = bool (*)(int64_t index, int64_t total, void* env);
}  // namespace Yardlow
