// The host's site-model service {1C3A2856-EDC2-4CDB-BDFF-417CECF6B365}:
// whether the site model takes part in editing, the notice that an object
// was made or deleted (so the model can follow), the model's edge under the
// cursor, and the site models of the document: which one covers a point and
// the data {7ACCEC1A-0387-4B01-A8A2-DE03C6B01747} of its existing and
// proposed surfaces: heights, the plan boundary and paths draped over them.
#pragma once

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "YDTypes.h"

class IPolygonDefinition;

namespace Yardlow::Extension {

inline constexpr YDIID IID_IDTMData = YDIID::FromString("{7ACCEC1A-0387-4B01-A8A2-DE03C6B01747}");

// The kinds of a notice.
inline constexpr int16_t kDTMNoticeNew = 1;
inline constexpr int16_t kDTMNoticeDeleted = 4;

// The two surfaces of a site model.
inline constexpr int32_t kDTMExisting = 1;
inline constexpr int32_t kDTMProposed = 2;

// One surface of a site model. Heights are in millimetres.
class YD_EXPORT_TYPE IDTMData : public IYDUnknown {
 public:
  // The surface's height at (x, y); false outside the surface.
  virtual bool GetHeightAt(const WorldPt3& at, double& height) = 0;
  // The number of corners of the surface's plan boundary; 0 for a surface
  // without area.
  virtual int32_t GetBoundaryCount() { return 0; }
  // The boundary's corners counter-clockwise into points[0 .. count - 1];
  // false (nothing written) when count is not the boundary's.
  virtual bool GetBoundary(WorldPt* points, int32_t count) {
    (void)points, (void)count;
    return false;
  }
  // Replaces the 3D polyline held by the definition by its projection onto
  // the surface: a vertex at each of its own vertices and at every crossing
  // of a triangle edge, each at the surface's height there; a vertex outside
  // the surface keeps z 0. False when the definition holds no polyline.
  virtual bool DrapePolyline(IPolygonDefinition* polyline) {
    (void)polyline;
    return false;
  }
};

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 on in the order below.
class YD_EXPORT_TYPE IDTMSupport : public IYDUnknown {
 public:
  virtual bool IsEnabled() = 0;
  virtual void NotifyObject(KDObjectHandle object, int16_t kind) = 0;
  virtual bool HasSiteModel() = 0;
  // The model's edge nearest the cursor within the tolerance: its model
  // object (may be null), end points a and b; false when none is that near.
  virtual bool PickEdgeAtCursor(double tolerance, KDObjectHandle& model, WorldPt3& a, WorldPt3& b) = 0;
  // The first site model whose surfaces cover the point (z not read); null
  // when none does.
  virtual KDObjectHandle GetSiteModelAt(const WorldPt3& at) = 0;
  // Whether the object is a site model whose surfaces cover the point.
  virtual bool IsSiteModelAt(KDObjectHandle object, const WorldPt3& at) = 0;
  // The surface of the model (kDTMExisting or kDTMProposed) with one
  // reference for the caller; null when the object is no site model.
  virtual IDTMData* GetModelData(KDObjectHandle model, int32_t kind) = 0;
  // An interface of a site-model object (its settings, IID_IDTMSettings),
  // with one reference for the caller; 1 and null when the object has none.
  virtual int32_t GetObjectInterface(KDObjectHandle object, const YDIID& iid, IYDUnknown** out) {
    (void)object, (void)iid;
    if (out) *out = nullptr;
    return 1;
  }
  // The site model whose surfaces serve the path held by the definition
  // (the first whose surfaces cover one of its vertices); null when none
  // does.
  virtual KDObjectHandle GetSiteModelForPath(IPolygonDefinition* path) {
    (void)path;
    return nullptr;
  }
};

}  // namespace Yardlow::Extension
