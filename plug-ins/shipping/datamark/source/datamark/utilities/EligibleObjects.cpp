#include "datamark/utilities/EligibleObjects.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/TagAlignment.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;

constexpr int16_t kLocusType = 90, kSheetLayerKind = 2;

struct Walk {
  const Data::CTagData* requirements = nullptr;
  KDObjectHandle tagOrStyle = nullptr;
  EEligibleScope scope = eRefreshScope;
  KDObjectHandle style = nullptr;
  std::vector<KDObjectHandle>* out = nullptr;
};

void Offer(KDObjectHandle h, Walk& walk) {
  const int16_t type = Data::TypeOf(h);
  if (type == 0 || type == kLocusType || Data::IsDatamark(h)) return;
  Data::CAssociatedObj association(h);
  const bool accepted = walk.scope == ePlacingScope
                            ? association.IsValid(*walk.requirements, true, false) && !HasTagOfStyle(h, walk.style)
                            : association.IsValidIncludingTag(*walk.requirements, walk.tagOrStyle, false, false);
  if (accepted) walk.out->push_back(h);
}

// An object, and the members its extension names components.
void OfferWithComponents(KDObjectHandle h, Walk& walk) {
  Offer(h, walk);
  ForEachComponent(h, [](KDObjectHandle m, uint64_t, void* env) { Offer(m, *static_cast<Walk*>(env)); }, &walk);
}

void OfferActiveLayerObject(KDObjectHandle h, CallBackBlock*, void* env) {
  OfferWithComponents(h, *static_cast<Walk*>(env));
}

// What a viewport shows: the objects of the model's (non-sheet) layers.
void OfferLayer(KDObjectHandle layer, CallBackBlock*, void* env) {
  if (!layer || YDFC::YDObjects::YDLayerObj(layer).GetLayerType() == kSheetLayerKind) return;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(layer); h; h = gSDK->GetNextObject(h))
    OfferWithComponents(h, *static_cast<Walk*>(env));
}

}  // namespace

bool HasTagOfStyle(KDObjectHandle object, KDObjectHandle style) {
  if (!style || !object) return false;
  for (KDObjectHandle tag : Data::TagsLinkedTo(object))
    if (YDFC::YDObjects::YDParametricObj(tag).GetPluginStyle() == style) return true;
  return false;
}

bool CollectEligibleObjects(const Data::CTagData& requirements, KDObjectHandle tagOrStyle, EEligibleScope scope,
                            int32_t styleIndex, std::vector<KDObjectHandle>& out) {
  out.clear();
  if (!gSDK) return false;
  Walk walk;
  walk.requirements = &requirements;
  walk.tagOrStyle = tagOrStyle;
  walk.scope = scope;
  walk.style = styleIndex > 0 ? gSDK->GetObjectByIndex(styleIndex) : nullptr;
  walk.out = &out;
  const bool inViewport = IsViewportAnnotationGroup(gSDK->GetCurrentContainer());
  if (inViewport)
    JD_ForEachLayer(gHostCallBack, &OfferLayer, &walk);
  else
    JD_ForEachObject(gHostCallBack, 2, &OfferActiveLayerObject, &walk);
  return inViewport;
}

KDObjectHandle FindAcceptedEligibleObject(const std::vector<KDObjectHandle>& eligible,
                                          const Data::CTagData& requirements, KDObjectHandle tag,
                                          KDObjectHandle current) {
  for (KDObjectHandle h : eligible)
    if (h && h != current && h != tag && Data::CAssociatedObj(h).IsValidIncludingTag(requirements, tag, true, false))
      return h;
  return nullptr;
}

void HighlightInViewport(KDObjectHandle object, const YDTransformMatrix& transform, bool topView,
                         std::vector<YDPoint3D>* corners, bool draw) {
  GetBoundingCorners(object, transform, topView, corners, draw);
}

}  // namespace Datamark::Utilities
