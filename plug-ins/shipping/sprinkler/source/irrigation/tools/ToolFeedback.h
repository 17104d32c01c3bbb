// Tool feedback drawing: the irrigation tools show temporary arcs, lines and
// outlines through the host's set of feedback objects. Arcs take the
// indices 1, 2, ..., lines 101, 102, ..., polygons 201, 202, ...; the
// counters only grow while the module is loaded.
#pragma once

#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Irrigation::Tools {

void ClearToolFeedback();
// Through the host's interactive-draw interface, when it has one: the
// preview starts again and every temporary object goes.
void ResetAndClearPreview();
void AddFeedbackArc(const YDFC::Math::YDArc2D& arc);
void AddFeedbackLine(const YDFC::Math::YDLine2D& line);
void AddFeedbackPolygon(const YDFC::Math::YDPolygon2D& polygon);

}  // namespace Irrigation::Tools
