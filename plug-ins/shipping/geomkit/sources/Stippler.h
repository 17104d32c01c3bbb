// Stippling: small random shapes that cover a share of a profile's area,
// collected in a new group.
#pragma once

#include <memory>
#include <vector>

#include "HostTypes.h"
#include "mathutils/mathutils.h"

namespace Geomkit {

using Holes = std::vector<std::unique_ptr<MathUtils::CPolygon3D>>;

class IStippleObject {
 public:
  virtual ~IStippleObject() = default;
  virtual double GetArea() const = 0;
  virtual KDObjectHandle CreateObject() = 0;
  virtual KDObjectHandle CreateClippedObject(const MathUtils::CPolygon3D& profile, const Holes& holes) = 0;
  virtual bool IsInsideRegion(const MathUtils::CPolygon3D& profile, const Holes& holes) const;
  virtual bool HasVertexInRegion(const MathUtils::CPolygon3D& profile, const Holes& holes) const;

  MathUtils::CPolygon3D outline;

 protected:
  // The outline cut to the profile, minus the holes it crosses; null when
  // fewer than minPoints remain.
  KDObjectHandle ClipOutline(const MathUtils::CPolygon3D& profile, const Holes& holes, size_t minPoints);
};

class CLineStipple : public IStippleObject {
 public:
  double GetArea() const override;
  KDObjectHandle CreateObject() override;
  KDObjectHandle CreateClippedObject(const MathUtils::CPolygon3D& profile, const Holes& holes) override;
  WorldPt start, end;
};

class CRectStipple : public IStippleObject {
 public:
  double GetArea() const override;
  KDObjectHandle CreateObject() override;
  KDObjectHandle CreateClippedObject(const MathUtils::CPolygon3D& profile, const Holes& holes) override;
  WorldPt corner1, corner2;
  double rotation = 0;
};

class COvalStipple : public IStippleObject {
 public:
  double GetArea() const override;
  KDObjectHandle CreateObject() override;
  KDObjectHandle CreateClippedObject(const MathUtils::CPolygon3D& profile, const Holes& holes) override;
  void BuildOutline();
  WorldPt centre;
  double rx = 0, ry = 0, rotation = 0;
};

class CPolyStipple : public IStippleObject {
 public:
  double GetArea() const override;
  KDObjectHandle CreateObject() override;
  KDObjectHandle CreateClippedObject(const MathUtils::CPolygon3D& profile, const Holes& holes) override;
  double rotation = 0;
};

class CStippler {
 public:
  // Seeds the run-time generator with the current time.
  CStippler();
  void Configure(int16_t shapeType, int16_t density, int32_t clipToProfile, double minSize, double maxSize,
                 double minAspect, double maxAspect, bool randomRotate);
  bool LoadProfile(KDObjectHandle h);
  std::unique_ptr<IStippleObject> MakeShape(double areaBudget);
  std::unique_ptr<IStippleObject> MakeFallbackShape();
  void BuildRandomPolygon(CPolyStipple& shape, double& width, double& height);
  void Fill();
  KDObjectHandle CreateGroup();

  const MathUtils::CPolygon3D& GetProfile() const { return profile; }
  const Holes& GetHoles() const { return holes; }
  size_t GetShapeCount() const { return shapes.size(); }
  int32_t GetClipMode() const { return clipMode; }

 private:
  // One try of the kind's values; null for another kind, or a line below
  // the least size when checked.
  std::unique_ptr<IStippleObject> Draw(bool checkLineSize, bool* stop, double* boxW = nullptr,
                                       double* boxH = nullptr);

  KDObjectHandle profileObject = nullptr;
  int16_t shapeKind = 0;
  int16_t density = 0;
  int16_t sides = 3;
  int32_t clipMode = 0;
  double minSize = 0, maxSize = 0, minAspect = 0, maxAspect = 0;
  bool randomRotate = false;
  MathUtils::CPolygon3D profile;
  Holes holes;
  std::vector<std::unique_ptr<IStippleObject>> shapes;
};

}  // namespace Geomkit
