// The objects a tag of a style may be tied to, and how an object outside a
// viewport is shown while the viewport's annotations are edited: its box
// seen through the viewport.
#pragma once

#include <vector>

#include "IYDUnknown.h"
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

// A caller's test whether a model point lies in the region a viewport
// shows (held for one collection).
class IViewRegionTest : public IYDUnknown {
 public:
  virtual bool Contains(KDObjectHandle viewport, const YDFC::Math::YDPoint3D& point) = 0;
};

// The objects a tag of the style can be tied to and that are visible where
// the tag is placed: inside a group being edited its members; on a layer
// the visible layers; while a viewport's annotations are edited the model
// layers the viewport shows, with the viewport's class visibility, crop and
// region test applied. Group, wall and "Slab" members are offered one level
// deep, a plug-in object's components through its provider; data tags
// themselves are never eligible. Answers whether it searched through a
// viewport; rejected is set (when given) to the association flag of the
// first rejected object that reports property sets invalid for its IFC
// entity, in the refresh scope.
bool CollectEligibleObjects(const Data::CTagData& requirements, KDObjectHandle tagOrStyle, EEligibleScope scope,
                            int32_t styleIndex, std::vector<KDObjectHandle>& out,
                            IViewRegionTest* regionTest = nullptr, bool* rejected = nullptr,
                            bool checkStyle = true);
// Whether a data tag of the style (a style definition; null: tags without a
// style) is tied to the object in the current annotation context and plane,
// or, for a component, to the object's container for that component.
bool HasTagOfStyle(KDObjectHandle object, KDObjectHandle style, const uint64_t* component = nullptr);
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
