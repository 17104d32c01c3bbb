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
                  kLayerType = 31, kSheetLayerKind = 2, kModelLayerKind = 1;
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

// Whether the container lies inside the definition of the default data
// tag style (that style's layout is being edited).
bool IsEditingDefaultStyle(KDObjectHandle container) {
  int32_t index = 0;
  if (!gSDK || !gSDK->GetPluginDefaultStyle(TXString(Data::kDatamarkName), index) || index < 1) return false;
  KDObjectHandle style = gSDK->GetObjectByIndex(index);
  int depth = 0;
  for (KDObjectHandle c = container; style && c && depth < 64; c = gSDK->GetParentObject(c), ++depth)
    if (c == style) return true;
  return false;
}

// One collection: what the walk needs and the viewport state it applies.
struct Collector {
  const Data::CTagData* requirements = nullptr;
  KDObjectHandle tagOrStyle = nullptr;
  KDObjectHandle styleObject = nullptr;
  bool skipTagged = false;
  bool inViewport = false;
  KDObjectHandle viewport = nullptr;
  bool hasCrop = false;
  YDPolygon2D cropPolygon;
  YDTransformMatrix viewToSheet;
  bool regionMode = false, bottomMode = false;
  IViewRegionTest* regionTest = nullptr;
  bool rejectedSet = false, rejectedFlag = false;
  TXString commonEntity;
  std::vector<KDObjectHandle>* out = nullptr;

  void Prepare(KDObjectHandle container) {
    inViewport = IsViewportAnnotationGroup(container);
    if (!inViewport) return;
    viewport = GetAnnotationViewport(container);
    YDFC::YDObjects::YDViewportObj vp(viewport);
    KDObjectHandle crop = nullptr;
    if (gSDK->GetViewportCropObject(viewport, crop) && crop) {
      // The crop's outline through a copy converted to a polygon; the copy
      // leaves no trace in the undo.
      KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, crop);
      if (copy && std::fabs(vp.GetScale()) > 1e-13) {
        KDObjectHandle polygon = gSDK->ConvertToPolygon(copy, false);
        if (polygon) {
          YDFC::YDObjects::YDPolygon2DObj(polygon).GetPolygon(cropPolygon);
          if (polygon != copy) gSDK->DeleteObject(polygon, false);
        }
      }
      if (copy) gSDK->DeleteObject(copy, false);
      hasCrop = true;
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
  bool TryAdd(KDObjectHandle o, bool visibilityTest, const uint64_t* component = nullptr) {
    if (o && (Data::TypeOf(o) == kLocusType || Data::IsDatamark(o))) return false;
    Data::CAssociatedObj association(o);
    const bool passed = skipTagged ? association.IsValid(*requirements, true, false)
                                   : association.IsValidIncludingTag(*requirements, tagOrStyle, false, false);
    if (passed) {
      if (o && !(skipTagged && HasTagOfStyle(o, styleObject, component)) && !(visibilityTest && !IsVisibleInView(o)))
        out->push_back(o);
    } else if (!skipTagged && !rejectedSet && association.HasInvalidPSets()) {
      rejectedSet = rejectedFlag = true;
    }
    return passed;
  }

  void CollectInContainer(KDObjectHandle container, bool visibilityTest) {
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
        std::pair<Collector*, bool> env(this, visibilityTest);
        ForEachComponent(
            m,
            [](KDObjectHandle s, uint64_t id, void* e) {
              // A component tagged through its container counts as tagged.
              auto* self = static_cast<std::pair<Collector*, bool>*>(e);
              self->first->TryAdd(s, self->second, &id);
            },
            &env);
      }
    }
  }

  bool RegionContains(KDObjectHandle o, const YDPoint3D& p, const YDTransformMatrix& containerMatrix) {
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

  bool IsVisibleInView(KDObjectHandle o) {
    const int32_t classIndex = JD_GetObjectClass(gHostCallBack, o);
    if (!inViewport) return JD_Routine963(gHostCallBack, classIndex) == 0;
    int16_t visibility = 0;
    if (!gSDK->GetViewportClassVisibility(viewport, classIndex, visibility) || visibility != 0) return false;
    const WorldCube box = BoxOf(o);
    const bool empty = box.minX > box.maxX;
    YDPoint3D p = empty ? YDPoint3D(0, 0, 0)
                        : YDPoint3D((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
    YDTransformMatrix containerMatrix;
    KDObjectHandle container = gSDK->GetParentObject(o);
    if (container && Data::TypeOf(container) == Data::kParametricType && !IsSlab(container)) {
      containerMatrix = MatrixOf(container);
      p = containerMatrix.TransformPoint(p);
    }
    if (bottomMode && !empty) p.z = containerMatrix.TransformPoint(YDPoint3D(box.minX, box.minY, box.minZ)).z;
    if (regionMode && (IsPluginObjectNamed(o, "HRX_ArchSection") || !RegionContains(o, p, containerMatrix))) return false;
    if (hasCrop) {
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
  void CollectInLayers(int16_t containerLayerKind) {
    std::vector<KDObjectHandle> layers;
    JD_ForEachLayer(
        gHostCallBack, [](KDObjectHandle layer, CallBackBlock*, void* env) {
          static_cast<std::vector<KDObjectHandle>*>(env)->push_back(layer);
        },
        &layers);
    for (KDObjectHandle layer : layers) {
      int16_t option = 0;
      gSDK->GetHostVariable(kLayerOptionVariable, &option);
      YDFC::YDObjects::YDLayerObj l(layer);
      bool take = false;
      if (inViewport) {
        int16_t state = -1;
        take = l.GetLayerType() == kModelLayerKind && gSDK->GetViewportLayerState(viewport, layer, state) && state == 0;
      } else if (option == kLayerOptionOthersSnappable && containerLayerKind != kSheetLayerKind) {
        take = JD_IsObjectVisible(gHostCallBack, layer) || l.GetLayerShortA() == 0;
      } else {
        take = JD_IsObjectVisible(gHostCallBack, layer);
      }
      if (take) CollectInContainer(layer, true);
    }
  }
};

}  // namespace

bool HasTagOfStyle(KDObjectHandle object, KDObjectHandle style, const uint64_t* component) {
  if (!object || !gSDK) return false;
  const int32_t styleIndex = style ? gSDK->GetObjectInternalIndex(style) : 0;
  auto styleOf = [](KDObjectHandle tag) {
    int32_t index = 0;
    return gSDK->GetPluginStyleIndex(tag, index) ? index : 0;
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
      if (plane > 1 || (IsHorizontalPlaneMatrix(GetObjectPlaneMatrix(tag)) &&
                        IsHorizontalPlaneMatrix(GetObjectPlaneMatrix(JD_GetActiveLayer(gHostCallBack))))) {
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

bool CollectEligibleObjects(const Data::CTagData& requirements, KDObjectHandle tagOrStyle, EEligibleScope scope,
                            int32_t styleIndex, std::vector<KDObjectHandle>& out, IViewRegionTest* regionTest,
                            bool* rejected, bool checkStyle) {
  out.clear();
  if (rejected) *rejected = false;
  if (!gSDK) return false;
  Collector c;
  c.requirements = &requirements;
  c.skipTagged = scope == ePlacingScope;
  c.styleObject = styleIndex > 0 ? gSDK->GetObjectByIndex(styleIndex) : nullptr;
  c.tagOrStyle = tagOrStyle ? tagOrStyle : c.styleObject;
  c.commonEntity = GetCommonIfcEntity(requirements);
  c.out = &out;
  c.regionTest = regionTest;
  if (regionTest) regionTest->AddRef();
  const KDObjectHandle container = gSDK->GetCurrentContainer();
  c.Prepare(container);
  const bool isLayer = container && Data::TypeOf(container) == kLayerType;
  int16_t layerKind = 0;
  if (isLayer) {
    layerKind = YDFC::YDObjects::YDLayerObj(container).GetLayerType();
  } else if (container && !(checkStyle && IsEditingDefaultStyle(container))) {
    c.CollectInContainer(container, false);
  }
  if (isLayer || c.inViewport) c.CollectInLayers(layerKind);
  // The style alone can serve the tag: that only decides the rejected flag.
  if (!c.skipTagged && c.styleObject) c.TryAdd(nullptr, false);
  if (regionTest) regionTest->Release();
  if (rejected) *rejected = c.rejectedFlag;
  return c.inViewport;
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
