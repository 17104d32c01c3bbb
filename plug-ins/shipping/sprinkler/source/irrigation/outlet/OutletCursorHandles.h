// The outlet's own handles: the coverage arc's start, end and middle or the
// strip's width and length (the outlet record reshapes it, snapping to its
// catalogue family), and the two label points. The connection and warning
// points are the base provider's.
#pragma once

#include <memory>

#include "data/DataOutlet.h"
#include "network/CursorHandles.h"

namespace Irrigation::Extensions {

class CProviderOutletCursorHandles : public CProviderCursorHandles {
 public:
  CProviderOutletCursorHandles(IYDUnknown* owner, const int16_t* alongKinds, const int16_t* endKinds);

  int32_t GetHandleMode(KDObjectHandle object, int32_t id) override;
  TXString GetHandleName(int32_t id) override;
  bool OnHandleGrab(KDObjectHandle object, int32_t id) override;
  bool OnHandleTrack(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
  bool OnHandleRelease(KDObjectHandle object, int32_t id, const YDFC::Math::YDPoint3D& cursor) override;
  void OnHandleTrackEnd(KDObjectHandle object, int32_t id) override;
  void OnHandleDataBar(const Yardlow::Extension::CursorHandleMessage& m,
                       const Yardlow::Extension::DataBarEvent& event) override;

 private:
  std::unique_ptr<Data::CDataOutlet> fRecord;
};

}  // namespace Irrigation::Extensions
