// The host's view of a viewport, reached through its general request: a
// counted view reference acquired for a viewport and released after use,
// the view's two matrices and two codes.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Utilities {

using ViewReference = uint64_t;  // 0: none

// Null (0) when the host gives none.
ViewReference AcquireViewportView(KDObjectHandle viewport);
void ReleaseViewportView(ViewReference view);
// Carries points between the viewport's model and the sheet.
YDFC::Math::YDTransformMatrix GetViewMatrix(ViewReference view);
YDFC::Math::YDTransformMatrix GetViewSecondMatrix(ViewReference view);
// The low 16 bits the host answers, or -1 (0xFFFF) when it does not carry
// the request out.
int16_t GetViewCode11(ViewReference view);
int16_t GetViewProjectionCode(ViewReference view);

// Acquires a viewport's view for one scope and releases it on every path.
class ScopedViewportView {
 public:
  explicit ScopedViewportView(KDObjectHandle viewport) : fView(AcquireViewportView(viewport)) {}
  ~ScopedViewportView() {
    if (fView) ReleaseViewportView(fView);
  }
  ScopedViewportView(const ScopedViewportView&) = delete;
  ScopedViewportView& operator=(const ScopedViewportView&) = delete;
  ViewReference Get() const { return fView; }

 private:
  ViewReference fView;
};

}  // namespace Datamark::Utilities
