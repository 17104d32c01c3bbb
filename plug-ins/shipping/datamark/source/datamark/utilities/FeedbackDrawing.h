// The temporary feedback a tag shows while its handles are dragged or the
// tool places it: lines and outlines in the host's pool of feedback objects,
// each on the working plane of the object it belongs to.
#pragma once

#include <memory>
#include <vector>

#include "YDTypes.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Datamark::Utilities {

// One outline of a group member with the member's attributes.
struct CMemberOutline {
  YDFC::Math::YDPolygon2D outline;
  YDFC::YDObjects::YDObjectAttr attributes;
};
using CMemberOutlines = std::vector<CMemberOutline>;

void ClearFeedbackObjects();
// Its callers' list of data tag services names this DrawLeaderFeedback; the data tag's own text
// names it DrawFeedbackLine. The two texts differ and the data tag's defines it.
// Nothing is drawn for a line of zero length or an empty polygon; their
// index counters then stay where they are.
void DrawFeedbackLine(KDObjectHandle object, const YDFC::Math::YDPoint3D& start, const YDFC::Math::YDPoint3D& end,
                      const YDFC::YDObjects::YDObjectAttr& attributes);
// Its callers' list of data tag services names this DrawPolygonFeedback; the data tag's own text
// names it DrawFeedbackPolygon2D and DrawFeedbackPolygon3D. The two texts differ and the data tag's
// defines it.
// The polygon in the object's plane coordinates.
void DrawFeedbackPolygon2D(KDObjectHandle object, const YDFC::Math::YDPolygon2D& polygon,
                           const YDFC::YDObjects::YDObjectAttr& attributes);
// The polygon in world coordinates.
void DrawFeedbackPolygon3D(KDObjectHandle object, const YDFC::Math::YDPolygon3D& polygon,
                           const YDFC::YDObjects::YDObjectAttr& attributes);
// Texts give their boxes, nested groups their members, every other member
// the flattened outline of its polyline form; loci are skipped.
void CollectGroupOutlines(KDObjectHandle group, CMemberOutlines& outlines);
// Its callers' list of data tag services names this DrawBodyFeedback; the data tag's own text names
// it DrawTagLayoutFeedback. The two texts differ and the data tag's defines it.
// The outlines of the tag's drawn body, mirrored in the tag's x by mirrorX
// and placed by the matrix; the reference point is added before the matrix
// (addReferenceFirst) or after it.
void DrawTagLayoutFeedback(KDObjectHandle tag, const YDFC::Math::YDTransformMatrix& matrix, int32_t mirrorX,
                           const YDFC::Math::YDPoint3D& reference, bool addReferenceFirst);

// The tool's live preview: the pool's object of a kind (2 lines, 21
// polygons) and slot, so that each movement of the cursor redraws the same
// objects. Zero-length lines and empty polygons leave their slot alone.
void DrawPreviewLine(int32_t slot, const YDFC::Math::YDPoint3D& start, const YDFC::Math::YDPoint3D& end);
void DrawPreviewPolygon(int32_t slot, const YDFC::Math::YDPolygon2D& polygon,
                        const YDFC::YDObjects::YDObjectAttr& attributes);

// The index the next feedback object of each kind would take.
struct FeedbackCounters {
  int32_t lines, polygons2D, polygons3D;
};
FeedbackCounters GetFeedbackCounters();

}  // namespace Datamark::Utilities
