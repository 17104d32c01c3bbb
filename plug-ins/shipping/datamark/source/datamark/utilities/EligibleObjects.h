// The objects a tag of a style may be tied to, and how an object outside a
// viewport is shown while the viewport's annotations are edited: its box
// seen through the viewport.
#pragma once

#include <vector>

#include "YDTypes.h"
#include "datamark/data/ObjDatamark.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Utilities {

enum EEligibleScope : int16_t {
  // Objects a tag (or style) could serve, checks off.
  eRefreshScope = 0,
  // Objects a new tag may be placed on: the data check on, and none that
  // already carries a tag of the style.
  ePlacingScope = 1,
};

// While a viewport's annotations are edited the objects of the model's
// layers (what the viewport shows), else those of the active layer; data
// tags themselves are never eligible. Answers whether it searched through
// a viewport.
bool CollectEligibleObjects(const Data::CTagData& requirements, KDObjectHandle tagOrStyle, EEligibleScope scope,
                            int32_t styleIndex, std::vector<KDObjectHandle>& out);
// Whether a data tag of the style (a style definition) is tied to the object.
bool HasTagOfStyle(KDObjectHandle object, KDObjectHandle style);
// The first object of the list, other than the current tagged object, that
// the requirements accept for the tag; null when none.
KDObjectHandle FindAcceptedEligibleObject(const std::vector<KDObjectHandle>& eligible,
                                          const Data::CTagData& requirements, KDObjectHandle tag,
                                          KDObjectHandle current);
// The corners of the object's box through the transform (its plan rectangle
// for a top view); drawn as highlight lines with draw, stored with a list.
void HighlightInViewport(KDObjectHandle object, const YDFC::Math::YDTransformMatrix& transform, bool topView,
                         std::vector<YDFC::Math::YDPoint3D>* corners, bool draw);

}  // namespace Datamark::Utilities
