// The services through which other modules reach cabinet objects: the
// tracked production data of cabinets and their custom parts, read-only
// answers about one cabinet's model, and a cabinet's surfaces in drawing
// coordinates. Another module calls them directly, not through this
// module's entry, so every operation runs under the call-back the service
// was made with and puts the caller's back on return.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CabinetUpdater.h"
#include "FrontGap.h"
#include "Geometry.h"
#include "IYDSingletonUnknown.h"
#include "Material.h"
#include "Objects.h"
#include "ObjectTransform.h"
#include "Surfaces.h"
#include "TXStringArray.h"

namespace Shelving {

class FurnitureModel;
class FurnitureModelHolder;
class BackModel;

class ICabinetDataTracker : public IYDSingletonUnknown {
 public:
  virtual int32_t GetTrackingText(const KDObjectHandles& objects, TXString& text) = 0;
  virtual int32_t GetTrackingTexts(const KDObjectHandles& objects, TXStringArray& texts) = 0;
  virtual int32_t GetCustomPartTexts(KDObjectHandle object, TXStringArray& texts) = 0;
  virtual int32_t Track(const KDObjectHandles& objects) = 0;
  virtual int32_t TrackOne(KDObjectHandle object) = 0;
  virtual int32_t MarkForTracking(KDObjectHandle object) = 0;
};

class CCabinetDataTracker : public RJYCOMDefines<ICabinetDataTracker> {
 public:
  explicit CCabinetDataTracker(CallBackBlock* callBack) : fCallBack(callBack) {}
  virtual ~CCabinetDataTracker() = default;
  int32_t GetTrackingText(const KDObjectHandles& objects, TXString& text) override;
  int32_t GetTrackingTexts(const KDObjectHandles& objects, TXStringArray& texts) override;
  int32_t GetCustomPartTexts(KDObjectHandle object, TXStringArray& texts) override;
  int32_t Track(const KDObjectHandles& objects) override;
  int32_t TrackOne(KDObjectHandle object) override;
  int32_t MarkForTracking(KDObjectHandle object) override;

 private:
  CallBackBlock* fCallBack;
};

class ICabinetReader : public IYDUnknown {
 public:
  virtual void Bind(KDObjectHandle object) = 0;
  virtual void GetOutline(YDPolygon2D& outline) = 0;
  virtual YDPoint2D GetLeftCut() = 0;
  virtual YDPoint2D GetRightCut() = 0;
  virtual Path2DGeometry GetSideOutlineGeometry() = 0;
  virtual void GetMatrix(YDTransformMatrix& matrix) = 0;
  virtual YDPoint3D GetDimensions() = 0;
  virtual void GetCustomParts(KDObjectHandles& parts) = 0;
  virtual double GetUsableHeight() = 0;
  virtual double GetModelDepth() = 0;
  virtual double GetModelWidth() = 0;
  virtual double GetPlinthHeight() = 0;
  virtual double GetScribeHeight() = 0;
  // The corpus board material of that index (0 or 1), as its details.
  virtual MaterialDetails GetCorpusMaterial(int32_t index) = 0;
  virtual int32_t GetModelKind() = 0;
  // The sum of the section's column widths.
  virtual double GetSectionValue() = 0;
  virtual bool GetBackKindFlag() = 0;
  virtual int32_t GetBackKind() = 0;
  // The back's gap (left 0, right 1, top 2, bottom 3) and groove depth
  // (left 0, right 1) of its active detail.
  virtual double GetBackGap(int32_t side) = 0;
  virtual double GetBackDepth(int32_t side) = 0;
  virtual double GetBackDetailDepth() = 0;
  // The clearance the active detail leaves behind the back.
  virtual double GetBackRearClearance() = 0;
  // The active detail's own answer to its depth query for the left (0) and
  // the right (1) side.
  virtual double GetBackDetailDepthLeft() = 0;
  virtual double GetBackDetailDepthRight() = 0;
  // The gap of the first front in the first or last column, the column's
  // own gap when none of its boxes has a front.
  virtual FrontGap GetFirstColumnFrontGap() = 0;
  virtual FrontGap GetLastColumnFrontGap() = 0;
  // The board thickness of a corpus side: left 0, right 1, top 2, bottom 3.
  virtual double GetCorpusSideValue(int32_t side) = 0;
  // The back's setback; 0 without a back.
  virtual double GetBackOffset() = 0;
};

// Holds the model of the object it was last bound to; the model is shared
// and released on the next Bind or with the reader. Like the tracker, it
// runs every operation under the call-back it was made with: its answers
// come from host calls too. The reader and the surfaces are given a single
// pointer that they keep and do not use, while the module's rule for every
// object the host or another module calls outside the module entry is to
// keep the call-back it was made with and install it for each call; that
// rule holds, so both keep the call-back beside the pointer they are given.
class CCabinetReader : public RJYCOMDefines<ICabinetReader> {
 public:
  CCabinetReader(CallBackBlock* callBack, void* owner = nullptr) : fCallBack(callBack), fOwner(owner) {}
  virtual ~CCabinetReader();
  void Bind(KDObjectHandle object) override;
  void GetOutline(YDPolygon2D& outline) override;
  YDPoint2D GetLeftCut() override;
  YDPoint2D GetRightCut() override;
  Path2DGeometry GetSideOutlineGeometry() override;
  void GetMatrix(YDTransformMatrix& matrix) override;
  YDPoint3D GetDimensions() override;
  void GetCustomParts(KDObjectHandles& parts) override;
  double GetUsableHeight() override;
  double GetModelDepth() override;
  double GetModelWidth() override;
  double GetPlinthHeight() override;
  double GetScribeHeight() override;
  MaterialDetails GetCorpusMaterial(int32_t index) override;
  int32_t GetModelKind() override;
  double GetSectionValue() override;
  bool GetBackKindFlag() override;
  int32_t GetBackKind() override;
  double GetBackGap(int32_t side) override;
  double GetBackDepth(int32_t side) override;
  double GetBackDetailDepth() override;
  double GetBackRearClearance() override;
  double GetBackDetailDepthLeft() override;
  double GetBackDetailDepthRight() override;
  FrontGap GetFirstColumnFrontGap() override;
  FrontGap GetLastColumnFrontGap() override;
  double GetCorpusSideValue(int32_t side) override;
  double GetBackOffset() override;

  KDObjectHandle GetObject() const { return fObject; }
  FurnitureModel* GetModel() const { return fModel; }
  void* GetOwner() const { return fOwner; }

 private:
  CallBackBlock* fCallBack;
  void* fOwner;
  KDObjectHandle fObject = nullptr;
  FurnitureModel* fModel = nullptr;
  std::shared_ptr<FurnitureModel> fShared;
  FrontGap ColumnFrontGap(int32_t column) const;
  const BackModel* Back() const;
};

class ICabinetSurfaces : public IYDUnknown {
 public:
  virtual int32_t GetSurfacePairs(KDObjectHandle object, SurfacePairList& pairs) = 0;
  virtual int32_t GetSurfaces(KDObjectHandle object, SurfaceList& surfaces) = 0;
  virtual int32_t GetSideSurfaces(KDObjectHandle object, SurfaceList& surfaces) = 0;
};

// The surfaces of a cabinet taken to drawing coordinates; nothing for an
// object of another kind. Every operation runs under its own call-back.
class CCabinetSurfaces : public RJYCOMDefines<ICabinetSurfaces> {
 public:
  CCabinetSurfaces(CallBackBlock* callBack, void* owner = nullptr) : fCallBack(callBack), fOwner(owner) {}
  virtual ~CCabinetSurfaces() = default;
  int32_t GetSurfacePairs(KDObjectHandle object, SurfacePairList& pairs) override;
  int32_t GetSurfaces(KDObjectHandle object, SurfaceList& surfaces) override;
  int32_t GetSideSurfaces(KDObjectHandle object, SurfaceList& surfaces) override;

 private:
  CallBackBlock* fCallBack;
  void* fOwner;
};

// The surfaces of a furniture model in its own coordinates (x along the
// width, y the depth from the front, z up): the faces of the opening between
// the carcass boards (left, right, bottom, top, back, each facing into the
// opening), the opposite pairs of those faces (left with right, bottom with
// top), and the outer faces of the two sides.
SurfaceList ModelSurfaces(const FurnitureModel& model);
SurfacePairList ModelSurfacePairs(const FurnitureModel& model);
SurfaceList ModelSideSurfaces(const FurnitureModel& model);

}  // namespace Shelving
