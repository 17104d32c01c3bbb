// Picking the target of a tag placed in a viewport's annotations, where the
// user points at objects drawn through the viewport's view: the convex hull
// of an object's corner points, whether a point lies in it, the object under
// the cursor and its outline, and the collection of the objects a tag may be
// tied to.
#pragma once

#include <utility>
#include <vector>

#include "HostTypes.h"
#include "IPickService.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/utilities/EligibleObjects.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Datamark {

// The convex hull of the points, counter-clockwise, into the polygon; false
// without points.
bool ComputeConvexHull(const std::vector<YDFC::Math::YDPoint2D>& points, YDFC::Math::YDPolygon2D& hull);
// Inside or on the hull, within the tolerance.
bool HullContains(const YDFC::Math::YDPolygon2D& hull, const YDFC::Math::YDPoint2D& p, double tolerance);
// The object of the first candidate, in their order, whose outline (the
// hull of its corner points, seen from above) holds the point; null when
// none does.
using OutlineCandidate = std::pair<KDObjectHandle, std::vector<YDFC::Math::YDPoint3D>>;
// The hull of the corner points, seen from above, holds the point.
bool OutlineHolds(const std::vector<YDFC::Math::YDPoint3D>& corners, const YDFC::Math::YDPoint2D& p);
template <class Candidates>
KDObjectHandle PickFirstOutline(const Candidates& candidates, const YDFC::Math::YDPoint2D& p) {
  for (const auto& [object, corners] : candidates)
    if (OutlineHolds(corners, p)) return object;
  return nullptr;
}

// Feedback lines of the active tool between the points: with four points
// the quadrilateral 0-1, 1-3, 3-2, 2-0, with eight the twelve edges of the
// box (the lower four first); any other count draws nothing.
void DrawObjectOutline(const std::vector<YDFC::Math::YDPoint3D>& points);
// Of the candidates under the cursor, seen through the view of the viewport
// whose annotations are edited, the one that the criteria accept and whose
// outline is the smallest (ties keep the earlier); its outline is drawn when
// it differs from the previous pick. Null outside a viewport's annotations
// or when none is under the cursor.
KDObjectHandle PickObjectUnderCursor(const std::vector<KDObjectHandle>& candidates,
                                     const Data::CTagData& criteria, KDObjectHandle previous);
// Its callers' list of data tag services names this CollectEligibleObjects; the data tag's own text
// names it CollectTaggableObjects, with the scope given as flags. The two texts differ and the data
// tag's defines it.
// Runs one taggable-object collection for the criteria and style index with
// the region test (which may be null), the flags (the scope with or without
// eCheckStyle) and the list, to which it adds. Answers whether it
// searched through a viewport; rejected is set only when that answer is
// false and an object was refused for property sets its IFC entity lacks.
bool CollectTaggableObjects(Utilities::IViewRegionTest* viewMatrix, const Data::CTagData& criteria, int16_t flags,
                            std::vector<KDObjectHandle>& out, int32_t styleIndex, bool& rejected);
// The host's pick service as a collection's region test: whether a model
// point lies in the region a viewport shows. Test() is null without the
// service. Lives on the caller's stack for one collection.
class PickRegionTest final : public Utilities::IViewRegionTest {
 public:
  explicit PickRegionTest(Yardlow::Extension::IPickService* pick) : fPick(pick) {}
  Utilities::IViewRegionTest* Test() { return fPick ? this : nullptr; }
  uint32_t AddRef() override { return fPick->AddRef(); }
  uint32_t Release() override { return fPick->Release(); }
  bool Contains(KDObjectHandle viewport, const YDFC::Math::YDPoint3D& point) override;

 private:
  Yardlow::Extension::IPickService* fPick;
};
// The collection adds a null entry when the style alone passes the tag's
// criteria; it names no object, and the tool's lists of objects to tag and
// to outline leave it out.
void DropStyleAloneEntry(std::vector<KDObjectHandle>& list);

}  // namespace Datamark
