// When the host generates a line object (a pipe or a drip line) from existing
// irrigation objects, the new object takes over what lay at its ends: the
// connections of the sources whose ends meet its ends, and the elevations
// there (interpolated along a source pipe where an end is free).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "network/NetworkUpdater.h"

namespace Irrigation::Extensions {

// The details the host hands with a generation: the internal indices of the
// source objects (a 64-bit count at byte 16, a pointer at byte 32).
struct SGenerationDetails {
  uint8_t reserved[16] = {};
  int64_t count = 0;
  uint8_t reserved2[8] = {};
  const int32_t* indices = nullptr;
};
static_assert(offsetof(SGenerationDetails, count) == 16 && offsetof(SGenerationDetails, indices) == 32);

class CConnectedObjGenerationUpdater : public CConnectedObjUpdater {
 public:
  explicit CConnectedObjGenerationUpdater(KDObjectHandle h) : CConnectedObjUpdater(h) {}
  ~CConnectedObjGenerationUpdater() override = default;

  // The sources of the details; nothing without any.
  void LinkGeneratedObjects(const SGenerationDetails* details);
  void UpdateFromSources(const std::vector<int32_t>& sources);
  void TakeOverFromSource(int32_t index);
  void TakeOverFromSources(const std::vector<int32_t>& sources);
  // This object's list of one side becomes the neighbours of the source's
  // list of a side that list the source; they list this object in turn.
  void CopyConnections(bool toStart, bool fromStart, CObjConnected& source);
  void TakeOverEndConnections(const YDFC::Math::YDPoint2D& start, const YDFC::Math::YDPoint2D& end,
                              CObjConnected& source);

  // With a single source pipe that has pairs within itself: this pipe keeps
  // its items on its extent of the source, and the source's pairs that the
  // extent cuts become pairs between the two.
  void TakeOverItemsOnExtent(Data::CObjPipe& source);

  bool StartElevationTaken() const { return fStartElevationTaken; }
  bool EndElevationTaken() const { return fEndElevationTaken; }

 private:
  bool fStartElevationTaken = false;
  bool fEndElevationTaken = false;
};

}  // namespace Irrigation::Extensions
