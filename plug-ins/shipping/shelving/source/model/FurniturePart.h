// The boards a furniture generates (corpus sides, shelves, partitions, back,
// plinth, scribe, doors, drawer fronts) and its fittings (handles, legs): a
// part is a placed profile extruded by its material's thickness, with its
// edge treatment, name, part ID and material; a fitting is a placed symbol
// whose placement strategy says how it follows the corpus.
#pragma once

#include <memory>
#include <vector>

#include "EdgesConfiguration.h"
#include "Fittings.h"
#include "Material.h"
#include "PartShape.h"
#include "YDTypes.h"

namespace Shelving {

// One groove or rabbet the back asks to be cut into a corpus board, and the
// items corpus parts carry: length, width, depth and a placement.
struct MachiningRecord {
  double length = 0;
  double width = 0;
  double depth = 0;
  RJTransformMatrix placement;
  void Translate(double dx, double dy, double dz) { placement.Translate(dx, dy, dz); }
};
using MachiningList = std::vector<MachiningRecord>;

class FurniturePart {
 public:
  FurniturePart(const PartShape& shape, const EdgesConfiguration& edges, const TXString& name, int32_t partID,
                const Material& material, const MachiningList& attached = {})
      : fShape(shape), fEdges(edges), fName(name), fPartID(partID), fMaterial(material), fAttached(attached) {}
  virtual ~FurniturePart() = default;
  // The part's outline in the front view (x, z).
  virtual YDPolygon2D GetOutline() const = 0;

  // An extrusion of the profile by the material's absolute total thickness,
  // placed; the part records it (the drawing owns it).
  KDObjectHandle BuildSolid();
  KDObjectHandle GetSolid() const { return fSolid; }
  void SetSolid(KDObjectHandle h) { fSolid = h; }
  int32_t GetPartID() const { return fPartID; }
  const TXString& GetName() const { return fName; }
  const EdgesConfiguration& GetEdges() const { return fEdges; }
  const Material& GetMaterial() const { return fMaterial; }
  const PartShape& GetShape() const { return fShape; }
  const MachiningList& GetAttachedItems() const { return fAttached; }
  void Translate(double dx, double dy, double dz);
  void GetRangeX(double& min, double& max) const { fShape.GetRangeX(min, max); }
  void GetRangeZ(double& min, double& max) const { fShape.GetRangeZ(min, max); }
  // The part is the record a fitting standing on it carries: the host's
  // answer when that fitting's members were placed goes here.
  bool GetFittingPlaced() const { return fFittingPlaced; }
  void SetFittingPlaced(bool placed) { fFittingPlaced = placed; }

 protected:
  PartShape fShape;
  KDObjectHandle fSolid = nullptr;
  EdgesConfiguration fEdges;
  TXString fName;
  int32_t fPartID;
  Material fMaterial;
  MachiningList fAttached;
  bool fFittingPlaced = false;
};

// Boards of the carcass, shelves, partitions, back, plinth and scribe: the
// front view shows the face of the profile's first edge across the thickness.
class FurnitureCorpusPart : public FurniturePart {
 public:
  FurnitureCorpusPart(const PartShape& shape, const EdgesConfiguration& edges, const MachiningList& attached,
                      const TXString& name, int32_t partID, const Material& material)
      : FurniturePart(shape, edges, name, partID, material, attached) {}
  YDPolygon2D GetOutline() const override;
};

// Door and drawer fronts: the placed profile itself.
class FurnitureFrontPart : public FurniturePart {
 public:
  FurnitureFrontPart(const PartShape& shape, const EdgesConfiguration& edges, const TXString& name, int32_t partID,
                     const Material& material)
      : FurniturePart(shape, edges, name, partID, material) {}
  YDPolygon2D GetOutline() const override { return fShape.GetFrontViewPolygon(); }
};

class IPartCreator;
class IPartFrontPreviewCreator;

class FurniturePartList : public std::vector<std::unique_ptr<FurniturePart>> {
 public:
  void DeleteAll();
  // Every part, in list order, to the creator's part operation.
  void AddAllTo(IPartCreator& creator);
  // Every part's front-view outline, in order, filled (DrawOutlines) or
  // outlined only (DrawOutlinesSecondary).
  void DrawOutlines(IPartFrontPreviewCreator& preview) const;
  void DrawOutlinesSecondary(IPartFrontPreviewCreator& preview) const;
  void RaiseAll(double dz);
  // Of parts with the same front-view outline (same cyclic order) the first stays.
  void RemoveDuplicates();
  std::vector<YDPolygon2D> Outlines() const;
};

// How a fitting follows when the corpus is lifted onto its plinth. The
// fitting holds its placement as the strategy family's base: the fitting
// placement's own description makes every fitting own one object of that
// family (relative to the corpus or absolute to the floor), where the parts
// and fittings name only the corpus-relative one, which is what every
// fitting made here gets.
class FittingPlacementBase {
 public:
  virtual ~FittingPlacementBase() = default;
  virtual void Apply(YDTransformMatrix& transform, double lift) const {}
};
class FittingPlacementAbsolutToFloor : public FittingPlacementBase {};
class FittingPlacementRelativeToCorpus : public FittingPlacementBase {
 public:
  void Apply(YDTransformMatrix& transform, double lift) const override;
};

// A fitting of a generated furniture: the placement of a symbol with its
// kind, the part it sits on and how it follows the carcass.
class FurnitureFitting : public Fitting {
 public:
  FurnitureFitting(const YDTransformMatrix& matrix, const TXString& symbolName,
                   std::unique_ptr<FittingPlacementBase> placement, int32_t kind, const void* data = nullptr)
      : Fitting(matrix, symbolName), fPlacement(std::move(placement)), fKind(kind), fData(data) {}
  void SetMatrix(const YDTransformMatrix& m) { SetFittingMatrix(m); }
  int32_t GetFittingKind() const { return fKind; }
  const void* GetData() const { return fData; }
  double GetValue() const { return fValue; }
  void SetValue(double v) { fValue = v; }
  void ApplyPlacement(double lift);
  void MoveUp(double distance) { ApplyPlacement(distance); }
  const FittingPlacementBase* GetPlacement() const { return fPlacement.get(); }
  // The object that already stands for the fitting in the drawing, if any
  // (null for a fitting that was only computed).
  KDObjectHandle GetObject() const { return fObject; }
  void SetObject(KDObjectHandle object) { fObject = object; }

 private:
  std::unique_ptr<FittingPlacementBase> fPlacement;
  int32_t fKind;
  const void* fData;
  double fValue = 0;
  KDObjectHandle fObject = nullptr;
};

// What draws the parts and fittings in the settings preview: a board
// filled or outlined, a leg into the front area of its symbol (moved by dx
// across and by its height plus 2 dy down), a handle where it sits on its
// front.
class IPartFrontPreviewCreator {
 public:
  virtual ~IPartFrontPreviewCreator() = default;
  virtual void DrawFilledPart(const YDPolygon2D& polygon) = 0;
  virtual void DrawPartOutline(const YDPolygon2D& polygon) = 0;
  virtual void DrawLeg(const YDRectangle2D& area, double dx, double dy) = 0;
  virtual void DrawHandle(const FurnitureFitting& handle) = 0;
};

class FurnitureFittingList : public std::vector<std::unique_ptr<FurnitureFitting>> {
 public:
  void DeleteFittings() {
    clear();
    shrink_to_fit();
  }
  void ApplyPlacementToFittings(double lift);
  // Each fitting, in order, to the geometry creator's fitting operation.
  void AddFittingsTo(IPartCreator& creator);
  // Each fitting as a leg: its symbol's front area, no move across, and the
  // depth its symbol reaches below its origin.
  void DrawFittingsAsLegs(IPartFrontPreviewCreator& preview) const;
  void DrawFittingsAsHandles(IPartFrontPreviewCreator& preview) const;
};

}  // namespace Shelving
