// The host's interactive drawing of the current tool: temporary preview
// objects that a drag or a tool shows while the user moves the cursor,
// numbered by the caller and made by the host on first use. They are not
// part of the drawing.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// Slots: 0 destructor, 1 AddRef, 2 Release, then the operations in order.
class YD_EXPORT_TYPE IInteractiveDraw : public IYDUnknown {
 public:
  // The preview starts again: what it showed is taken away, and nothing
  // stays hidden.
  virtual void ResetPreview() = 0;
  // Every temporary object is taken away.
  virtual void ClearPreview() = 0;
  // The temporary object of a host object type (21 polygon, 6 arc, 2 line)
  // and number; null when the host makes none.
  virtual KDObjectHandle GetPreviewPolygon(int16_t kind, int32_t number) = 0;
  // The temporary line of a number (kind 103).
  virtual KDObjectHandle GetPreviewLine(int16_t kind, int32_t number) = 0;
  // One temporary object stops showing until the next reset.
  virtual void HidePreviewObject(int16_t kind, int32_t number) = 0;
};

}  // namespace Yardlow::Extension
