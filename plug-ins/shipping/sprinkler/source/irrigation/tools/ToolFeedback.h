// Tool feedback drawing: the irrigation tools show temporary arcs, lines and
// outlines through the host's set of feedback objects. Arcs take the
// indices 1, 2, ..., lines 101, 102, ..., polygons 201, 202, ...; the
// counters only grow while the module is loaded.
#pragma once

#include <cstdint>

#include "YDTypes.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Yardlow::Extension {
class IInteractiveDraw;
}

namespace Irrigation::Tools {

void ClearToolFeedback();
// Through the host's interactive-draw interface, when it has one: the
// preview starts again and every temporary object goes.
void ResetAndClearPreview();
void AddFeedbackArc(const YDFC::Math::YDArc2D& arc);
void AddFeedbackLine(const YDFC::Math::YDLine2D& line);
void AddFeedbackPolygon(const YDFC::Math::YDPolygon2D& polygon);

// A drag's preview through the host's interactive drawing: started again
// (reset and cleared) when made, its temporary polygons and lines numbered
// from 1 with one counter and put on the working plane of the dragged
// object; without the host's interface nothing is drawn. Released with it.
class CDragPreview {
 public:
  explicit CDragPreview(KDObjectHandle dragged);
  ~CDragPreview();
  CDragPreview(const CDragPreview&) = delete;
  CDragPreview& operator=(const CDragPreview&) = delete;
  void AddPolygon(const YDFC::Math::YDPolygon2D& world);
  void AddLine(const YDFC::Math::YDLine2D& world);

 private:
  Yardlow::Extension::IInteractiveDraw* fDraw = nullptr;
  int32_t fPlane = 0;
  int32_t fNext = 1;
};

}  // namespace Irrigation::Tools
