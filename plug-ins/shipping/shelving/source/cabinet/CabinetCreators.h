// Drawn outlines turned into cabinets: a rectangle (turned at any angle) is
// a cabinet's plan; any other outline is an angled cabinet read as its front
// view, or as its right side view when Shift is held.
#pragma once

#include <memory>
#include <vector>

#include "CabinetPluginObject.h"
#include "ClassModel.h"
#include "FurnitureModel.h"
#include "Geometry.h"
#include "HostTypes.h"
#include "PartIDRegistry.h"

namespace Shelving {
namespace CabinetCreator {

// A placed outline and the height of the object it came from (an extrusion's;
// 0 for a flat outline).
class CabinetShapeGeometry : public Path2DGeometry {
 public:
  CabinetShapeGeometry(const YDPolygon2D& outline, const YDTransformMatrix& m, double height)
      : Path2DGeometry(outline, m), fHeight(height) {}
  double GetHeight() const { return fHeight; }

 private:
  double fHeight;
};

class PrivateCabinetCreator {
 public:
  virtual ~PrivateCabinetCreator() = default;
  virtual void ApplyShape(FurnitureModel& model) = 0;
  virtual void PlaceObject() = 0;

  // Binds the plug-in object, fills the model from the shape and writes it.
  void BuildInto(KDObjectHandle object);
  CabinetPluginObject& Object() { return fObject; }
  FurnitureModel& Model() { return fModel; }

 protected:
  FurnitureClassModel fClassModel;
  EmptyPartIDRegistry fRegistry;
  FurnitureModel fModel;
  CabinetPluginObject fObject;
};

class RectangularCabinetCreator : public PrivateCabinetCreator {
 public:
  explicit RectangularCabinetCreator(const CabinetShapeGeometry& geometry) : fGeometry(geometry) {}
  void ApplyShape(FurnitureModel& model) override;
  void PlaceObject() override;
  const CabinetShapeGeometry& Geometry() const { return fGeometry; }

 private:
  CabinetShapeGeometry fGeometry;
};

class FrontAngularCabinetCreator : public PrivateCabinetCreator {
 public:
  explicit FrontAngularCabinetCreator(const Path2DGeometry& geometry) : fGeometry(geometry) {}
  void ApplyShape(FurnitureModel& model) override;
  void PlaceObject() override;

 private:
  Path2DGeometry fGeometry;
};

class RightAngularCabinetCreator : public PrivateCabinetCreator {
 public:
  explicit RightAngularCabinetCreator(const Path2DGeometry& geometry) : fGeometry(geometry) {}
  void ApplyShape(FurnitureModel& model) override;
  void PlaceObject() override;

 private:
  Path2DGeometry fGeometry;
};

// The outline of a polygon, rectangle or extrusion in the plan, its box's
// bottom-left corner taken as the placement's origin so that the outline
// starts at (0, 0); empty for any other object.
CabinetShapeGeometry OutlineGeometryOf(KDObjectHandle object);
// Whether the object's outline can become a cabinet: a (turned) rectangle,
// or a plan with usable cuts unless the object is an extrusion.
bool IsUsableCabinetPlan(KDObjectHandle object);
// The same for a list: true at the first usable plan.
bool AnyUsableCabinetPlan(const std::vector<KDObjectHandle>& objects);
// Null for an object without a usable outline (fewer than three distinct
// vertices): such an object is left as it is. A small outline still becomes
// a cabinet of its size.
std::unique_ptr<PrivateCabinetCreator> MakeCreator(bool rightAngle, KDObjectHandle object);
// The command: each selected outline becomes an "RJ Cabinet" in the same
// place and the outline is deleted, both in the current undo step. Answers
// the new cabinets in selection order.
std::vector<KDObjectHandle> ConvertToCabinets(bool rightAngle, const std::vector<KDObjectHandle>& selection);

}  // namespace CabinetCreator
}  // namespace Shelving
