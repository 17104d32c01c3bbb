#include "datamark/utilities/EligibleObjects.h"

#include <algorithm>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/utilities/ObjectComponents.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/TagAlignment.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/objects/YDDocument.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDViewportObj.h"
#include "ydfc/objects/YDWallObj.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;

constexpr int16_t kLocusType = 90, kGroupType = 11, kWallType = 68, kRoundWallType = 89, kSymbolType = 15,
                  kLayerType = 31, kSymbolDefinitionType = 16, kSheetLayerKind = 2, kModelLayerKind = 1;
// The host's layer option under which layers that are not shown may still
// be snapped to (their objects offered when their variable 153 is 0).
constexpr int16_t kLayerOptionVariable = 506, kLayerOptionOthersSnappable = 5;
constexpr double kMax = 1.7976931348623157e308;

using Data::IsPluginObjectNamed;
using Data::IsSlab;
using Data::MatrixOf;

// The object's 3D box, preset empty (minimum above maximum).
WorldCube BoxOf(KDObjectHandle h) {
  WorldCube box;
  box.minX = box.minY = box.minZ = kMax;
  box.maxX = box.maxY = box.maxZ = -kMax;
  gSDK->GetObjectCube(h, box);
  return box;
}

}  // namespace

bool IsEditingDefaultStyle() {
  if (!gSDK) return false;
  KDObjectHandle c = gSDK->GetCurrentContainer();
  if (!c || Data::TypeOf(c) == kLayerType) return false;
  while (c && Data::TypeOf(c) != kSymbolDefinitionType) c = gSDK->GetParentObject(c);
  if (!c) return false;
  int32_t index = 0;
  return gSDK->GetPluginDefaultStyle(TXString(Data::kDatamarkName), index) && index > 0 &&
         index == gSDK->GetObjectInternalIndex(c);
}

TaggableObjectCollector::~TaggableObjectCollector() {
  if (regionTest) regionTest->Release();
}

void TaggableObjectCollector::Init(const Data::CTagData& refs, int32_t index, std::vector<KDObjectHandle>& list) {
  inViewport = regionMode = bottomMode = skipTagged = rejectedFlag = false;
  viewport = cropObject = nullptr;
  cropPolygon.Clear();
  references = &refs;
  styleIndex = index;
  styleObject = gSDK && index > 0 ? gSDK->GetObjectByIndex(index) : nullptr;
  out = &list;
}

void TaggableObjectCollector::Prepare(KDObjectHandle container) {
  inViewport = IsViewportAnnotationGroup(container);
  if (!inViewport) return;
  viewport = GetAnnotationViewport(container);
  YDFC::YDObjects::YDViewportObj vp(viewport);
  KDObjectHandle crop = nullptr;
  if (gSDK->GetViewportCropObject(viewport, crop) && crop) {
    cropObject = crop;
    // The crop's outline through a copy converted to a polygon; the copy
    // leaves no trace in the undo. The copy goes on every path, and so does
    // the polygon when the conversion made a new object: a copy or polygon
    // left behind (when the scale is too small to convert, or the polygon
    // beside a kept duplicate) would stay in the drawing as a stray object
    // each time the collector looks at the viewport.
    KDObjectHandle copy = gSDK->DuplicateObject(crop);
    if (copy && std::fabs(vp.GetScale()) > 1e-13) {
      KDObjectHandle polygon = gSDK->ConvertToPolygon(copy, false);
      if (polygon) {
        YDFC::YDObjects::YDPolygon2DObj(polygon).GetPolygon(cropPolygon);
        if (polygon != copy) gSDK->DeleteObject(polygon, false);
      }
    }
    if (copy) gSDK->DeleteObject(copy, false);
    // The model is shown turned by the view first and carried onto the
    // sheet after (the order every other placement through a viewport
    // uses). The sheet's matrix applied first would test the crop against
    // points turned about the wrong place: objects inside the crop would be
    // left out and objects outside it offered.
    viewToSheet = GetViewportViewMatrix(viewport) * GetViewportSheetMatrix(viewport);
  }
  bool drawnWhole = true;
  if (vp.GetProperty1034() && vp.GetProperty1043(drawnWhole) && !drawnWhole) {
    regionMode = true;
    bottomMode = vp.IsTopPlanView();
  }
}

// The association test for the object (with a component id v when it is
// a component), and the list entry when it passes and is visible.
bool TaggableObjectCollector::TryAdd(KDObjectHandle o, bool visibilityTest, const uint64_t* component) {
  Data::CAssociatedObj association(o);
  const bool passed = skipTagged ? association.IsValid(*references, true, false)
                                 : association.IsValidIncludingTag(*references, styleObject, false, false);
  if (passed) {
    if (!(skipTagged && HasTagOfStyle(o, styleIndex, component)) && !(visibilityTest && !IsVisibleInView(o)))
      out->push_back(o);
  } else if (!skipTagged && !rejectedFlag) {
    // HasInvalidPSets is the association's flag byte, also known as get.
    rejectedFlag = association.HasInvalidPSets();
  }
  return passed;
}

void TaggableObjectCollector::CollectInContainer(KDObjectHandle container, bool visibilityTest) {
  const TXString commonEntity = GetCommonIfcEntity(*references);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    const int16_t t = Data::TypeOf(m);
    if (t == 0 || t == kLocusType) continue;
    const bool added = TryAdd(m, visibilityTest);
    const bool descend = t == kGroupType || t == kWallType || t == kRoundWallType || IsSlab(m);
    if (descend) {
      if (added && !commonEntity.EqualNoCase(TXString("IfcElement")) && skipTagged) continue;
      for (KDObjectHandle m2 = gSDK->GetFirstMemberObject(m); m2; m2 = gSDK->GetNextObject(m2)) {
        const int16_t t2 = Data::TypeOf(m2);
        if (t == kGroupType || t2 == Data::kParametricType || t2 == kSymbolType) TryAdd(m2, visibilityTest);
      }
    } else if (t == Data::kParametricType) {
      CollectFromProvider(m, visibilityTest);
    }
  }
}

void TaggableObjectCollector::CollectFromProvider(KDObjectHandle object, bool visibilityTest) {
  std::pair<TaggableObjectCollector*, bool> env(this, visibilityTest);
  ForEachComponent(
      object,
      [](KDObjectHandle s, uint64_t id, void* e) {
        // A component tagged through its container counts as tagged.
        auto* self = static_cast<std::pair<TaggableObjectCollector*, bool>*>(e);
        self->first->TryAdd(s, self->second, &id);
      },
      &env);
}

bool TaggableObjectCollector::RegionContains(KDObjectHandle o, const YDPoint3D& p, const YDTransformMatrix& containerMatrix) {
  if (regionTest && regionTest->Contains(viewport, p)) return true;
  const int16_t t = Data::TypeOf(o);
  if (!regionTest || (t != kWallType && t != kRoundWallType && t != Data::kParametricType)) return false;
  const WorldCube box = BoxOf(o);
  const bool empty = box.minX > box.maxX;
  YDPolygon2D footprint;
  double z = 0;
  YDTransformMatrix matrix;
  if (t == Data::kParametricType) {
    YDFC::YDObjects::YDParametricObj plugin(o);
    if (KDObjectHandle path = plugin.GetPathObject()) {
      YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(footprint);
      matrix = MatrixOf(o) * containerMatrix;
      z = matrix.GetOffset().z;
    } else if (!empty) {
      footprint.AddVertex(box.minX, box.minY);
      footprint.AddVertex(box.maxX, box.maxY);
    }
  } else {
    YDFC::YDObjects::YDWallObj(o).GetOutlinePolygon(footprint);
    z = empty ? 0 : (box.minZ + box.maxZ) / 2;
  }
  if (footprint.GetVertexCount() < 2) return false;
  double minX = kMax, minY = kMax, maxX = -kMax, maxY = -kMax;
  for (size_t i = 0; i < footprint.GetVertexCount(); ++i) {
    const YDPoint2D& v = footprint.GetVertexAt(i);
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  for (const YDPoint2D c : {YDPoint2D(minX, minY), YDPoint2D(maxX, minY), YDPoint2D(maxX, maxY), YDPoint2D(minX, maxY)})
    if (regionTest->Contains(viewport, matrix.TransformPoint(YDPoint3D(c.x, c.y, z)))) return true;
  return false;
}

bool TaggableObjectCollector::IsVisibleInView(KDObjectHandle o) {
  const int32_t classIndex = gSDK->GetObjectClass(o);
  if (!inViewport) return JD_Routine963(gHostCallBack, classIndex) == 0;
  int16_t visibility = 0;
  if (!gSDK->GetClassVisibilityInViewport(viewport, classIndex, visibility) || visibility != 0) return false;
  const WorldCube box = BoxOf(o);
  const bool empty = box.minX > box.maxX;
  YDPoint3D p = empty ? YDPoint3D(0, 0, 0)
                      : YDPoint3D((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
  YDTransformMatrix containerMatrix;
  KDObjectHandle container = gSDK->GetParentObject(o);
  if (container && Data::TypeOf(container) == Data::kParametricType && !IsSlab(container)) {
    // The container's matrix as the host's GetObjectMatrix (operation 106)
    // answers it, its own matrix composed in.
    TransformMatrix m;
    gSDK->GetObjectMatrix(container, m);
    containerMatrix = YDTransformMatrix(m);
    p = containerMatrix.TransformPoint(p);
  }
  // The height of the box's minimum corner, even for an empty box (whose
  // minimum is the preset).
  if (bottomMode) p.z = containerMatrix.TransformPoint(YDPoint3D(box.minX, box.minY, box.minZ)).z;
  if (regionMode && (IsPluginObjectNamed(o, "HRX_ArchSection") || !RegionContains(o, p, containerMatrix))) return false;
  if (cropObject) {
    const YDPoint3D q = viewToSheet.TransformPoint(p);
    if (cropPolygon.IsPointInside(q.x, q.y)) return true;
    if (skipTagged) return false;
    std::vector<YDPoint3D> corners;
    GetBoundingCorners(o, viewToSheet, false, &corners, false);
    for (const YDPoint3D& c : corners)
      if (cropPolygon.IsPointInside(c.x, c.y)) return true;
    return false;
  }
  return true;
}

// Every layer whose objects the drawing around the tag shows.
void TaggableObjectCollector::CollectInLayers(int16_t containerLayerKind) {
  // From the document's first layer on, each layer's next.
  std::vector<KDObjectHandle> layers;
  for (KDObjectHandle layer = YDFC::YDObjects::YDDocument().GetFirstLayer(); layer; layer = gSDK->GetNextObject(layer))
    layers.push_back(layer);
  for (KDObjectHandle layer : layers) {
    int16_t option = 0;
    gSDK->GetHostVariable(kLayerOptionVariable, &option);
    YDFC::YDObjects::YDLayerObj l(layer);
    bool take = false;
    if (inViewport) {
      int16_t state = -1;
      take = l.GetLayerType() == kModelLayerKind && gSDK->GetLayerVisibilityInViewport(viewport, layer, state) && state == 0;
    } else if (option == kLayerOptionOthersSnappable && containerLayerKind != kSheetLayerKind) {
      take = JD_IsObjectVisible(gHostCallBack, layer) || l.GetLayerShortA() == 0;
    } else {
      take = JD_IsObjectVisible(gHostCallBack, layer);
    }
    if (take) CollectInContainer(layer, true);
  }
}


bool HasTagOfStyle(KDObjectHandle object, int32_t styleIndex, const uint64_t* component) {
  if (!object || !gSDK) return false;
  auto styleOf = [](KDObjectHandle tag) {
    int32_t index = 0;
    return gSDK->GetObjectStyleIndex(tag, index) ? index : 0;
  };
  // A tag counts only in its own annotation context: inside the viewport
  // whose annotations are edited, or outside every viewport.
  const KDObjectHandle context = GetAnnotationViewport(nullptr);
  bool answer = false;
  for (KDObjectHandle tag : Data::TagsLinkedTo(object)) {
    if (Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false) != object) continue;
    if (GetAnnotationViewport(tag) != context) continue;
    if (context) answer = true;
    if (styleOf(tag) == styleIndex) {
      // Of this style and on this plane: a working plane of its own, or
      // both the tag's plane and the active layer's looking straight down.
      const int32_t plane = gSDK->GetPlanarRef(tag);
      TransformMatrix layerPlane;
      gSDK->GetLayerPlaneMatrix(gSDK->GetActiveLayer(), layerPlane);
      if (plane > 1 ||
          (IsHorizontalPlaneMatrix(GetObjectPlaneMatrix(tag)) && IsHorizontalPlaneMatrix(YDTransformMatrix(layerPlane)))) {
        answer = true;
        break;
      }
    } else {
      answer = false;
    }
  }
  // A component is tagged through the object's container.
  if (!answer && component) {
    const KDObjectHandle container = gSDK->GetParentObject(object);
    for (KDObjectHandle tag : Data::TagsLinkedTo(container)) {
      uint64_t id = 0;
      if (Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false) == container &&
          Data::CObjDatamark(tag).GetComponentID(id) && id == *component)
        return true;
    }
  }
  return answer;
}

bool TaggableObjectCollector::Collect(IViewRegionTest* test, bool checkStyle, std::vector<KDObjectHandle>& list,
                                      bool skip) {
  out = &list;
  if (!gSDK || !references) return false;
  const KDObjectHandle container = gSDK->GetCurrentContainer();
  regionMode = bottomMode = false;
  skipTagged = skip;
  if (test) test->AddRef();
  if (regionTest) regionTest->Release();
  regionTest = test;
  Prepare(container);
  const bool isLayer = container && Data::TypeOf(container) == kLayerType;
  int16_t layerKind = 0;
  if (isLayer) {
    layerKind = YDFC::YDObjects::YDLayerObj(container).GetLayerType();
  } else if (container && !(checkStyle && IsEditingDefaultStyle())) {
    CollectInContainer(container, false);
  }
  if (isLayer || inViewport) CollectInLayers(layerKind);
  // The style alone can serve the tag: its entry is a null one.
  if (!skipTagged && styleObject) TryAdd(nullptr, false);
  if (regionTest) regionTest->Release();
  regionTest = nullptr;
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
