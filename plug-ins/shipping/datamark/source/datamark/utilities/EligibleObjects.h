// The objects a tag of a style may be tied to, and how an object outside a
// viewport is shown while the viewport's annotations are edited: its box
// seen through the viewport.
#pragma once

#include <vector>

#include "IYDUnknown.h"
#include "YDTypes.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/utilities/FieldReferences.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Utilities {

// How a collection runs (combined as flags).
enum EEligibleScope : int16_t {
  // Objects a tag (or style) could serve, checks off.
  eRefreshScope = 0,
  // Objects a new tag may be placed on: the data check on, and none that
  // already carries a tag of the style.
  ePlacingScope = 1,
  // Nothing is collected in the current container while it lies inside the
  // definition of the default data tag style.
  eCheckStyle = 2,
};

// A caller's test whether a model point lies in the region a viewport
// shows (held for one collection).
class IViewRegionTest : public IYDUnknown {
 public:
  virtual bool Contains(KDObjectHandle viewport, const YDFC::Math::YDPoint3D& point) = 0;
};

// One run over the drawing around the current container (the active layer
// or group, or a viewport's annotation group): every object a tag with the
// field references can be associated with and that is visible where the
// tag is placed. Group, wall and "Slab" members are offered one level deep,
// a plug-in object's components through its provider. Lives on the caller's
// stack for one collection.
class TaggableObjectCollector {
 public:
  TaggableObjectCollector() = default;
  TaggableObjectCollector(const TaggableObjectCollector&) = delete;
  TaggableObjectCollector& operator=(const TaggableObjectCollector&) = delete;
  ~TaggableObjectCollector();

  void Init(const Data::CTagData& references, int32_t styleIndex, std::vector<KDObjectHandle>& list);
  // Answers whether the current container is a viewport's annotation group.
  bool Collect(IViewRegionTest* regionTest, bool checkStyle, std::vector<KDObjectHandle>& list, bool skipTagged);
  bool GetRejectedFlag() const { return rejectedFlag; }

 private:
  void Prepare(KDObjectHandle container);
  bool TryAdd(KDObjectHandle o, bool visibilityTest, const uint64_t* component = nullptr);
  void CollectInContainer(KDObjectHandle container, bool visibilityTest);
  void CollectFromProvider(KDObjectHandle object, bool visibilityTest);
  bool RegionContains(KDObjectHandle o, const YDFC::Math::YDPoint3D& p,
                      const YDFC::Math::YDTransformMatrix& containerMatrix);
  bool IsVisibleInView(KDObjectHandle o);
  void CollectInLayers(int16_t containerLayerKind);

  bool inViewport = false;
  KDObjectHandle viewport = nullptr;
  KDObjectHandle cropObject = nullptr;
  YDFC::Math::YDPolygon2D cropPolygon;
  bool regionMode = false, bottomMode = false;
  bool skipTagged = false;
  IViewRegionTest* regionTest = nullptr;
  const Data::CTagData* references = nullptr;
  int32_t styleIndex = 0;
  KDObjectHandle styleObject = nullptr;
  bool rejectedFlag = false;
  // The viewport's view then sheet matrix, for the crop test.
  YDFC::Math::YDTransformMatrix viewToSheet;
  std::vector<KDObjectHandle>* out = nullptr;
};

// Whether a data tag of the style (its index; 0: tags without a style) is
// tied to the object in the current annotation context and plane, or, for
// a component, to the object's container for that component.
bool HasTagOfStyle(KDObjectHandle object, int32_t styleIndex, const uint64_t* component = nullptr);
// Whether the user edits inside the symbol definition that is the default
// style of the data tag.
bool IsEditingDefaultStyle();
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
