// Doors and drawers through one strategy: how an opening is divided into
// leaves (doors side by side, at most two) or drawers (stacked), which gap
// lies at each edge of a leaf, a leaf's outline and placement and its part
// name; and on top of that the front parts with their handle fittings and the
// elevation symbols of the settings preview.
#pragma once

#include <vector>

#include "CorpusSpace.h"
#include "FrontGap.h"
#include "FurniturePart.h"
#include "PartIDRegistry.h"

namespace Shelving {

// extent 1 runs up, extent 2 across; the starts are y and x of the piece.
struct FrontDivision {
  double extent1 = 0, extent2 = 0, start1 = 0, start2 = 0;
};

// Gives a made part the name its front strategy chose for it.
class IFrontPartNamer {
 public:
  virtual ~IFrontPartNamer() = default;
  virtual void NamePart(FurniturePart& part, const TXString& name) = 0;
};

class FrontModel {
 public:
  virtual ~FrontModel() = default;
  virtual int32_t GetPartKind() const = 0;
  virtual TXStringArray GetPartNames() const = 0;
  // The leaf's part named through the namer with the strategy's part name.
  // context: the cell whose name the part takes (the front's own cell for
  // the furniture's parts).
  virtual void NameFrontPart(FurniturePart& part, const FrontDescription& front, int16_t leaf,
                             IFrontPartNamer& namer, const BoxAddress& context) const = 0;
  virtual int16_t DivideFront(FrontDivision& out, const YDPolygon2D& outline, int16_t count, int16_t index) const = 0;
  // "Column", the cell and the strategy's word for the leaf of that front.
  virtual TXString GetFrontPartName(const FrontDescription& front, const BoxAddress& context,
                                    int16_t leaf) const = 0;
  virtual void RegisterFrontPartIDs(IPartIDRegistry& registry) const = 0;
  virtual double GetLeftGap(const FrontGap& g, int16_t count, int16_t index) const = 0;
  virtual double GetRightGap(const FrontGap& g, int16_t count, int16_t index) const = 0;
  virtual double GetTopGap(const FrontGap& g, int16_t count, int16_t index) const = 0;
  virtual double GetBottomGap(const FrontGap& g, int16_t count, int16_t index) const = 0;
  virtual YDPolygon2D CreateFrontOutline(const YDRectangle2D& leaf) const = 0;
  virtual YDTransformMatrix GetFrontTransform(const YDRectangle2D& leaf, const FrontDescription& front,
                                              int16_t index) const = 0;

  YDRectangle2D GetLeafRectangle(const FrontDescription& front, int16_t count, int16_t index) const;
  YDPolygon2D GetLeafOutline(const FrontDescription& front, int16_t count, int16_t index) const {
    return CreateFrontOutline(GetLeafRectangle(front, count, index));
  }
  YDTransformMatrix GetLeafTransform(const FrontDescription& front, int16_t count, int16_t index) const {
    return GetFrontTransform(GetLeafRectangle(front, count, index), front, index);
  }
  // One part per leaf or drawer, registered, with a handle fitting on each
  // leaf that carries a handle that fits; each front keeps its last leaf's
  // profile.
  void CreateFrontParts(FurniturePartList& parts, FurnitureFittingList& fittings,
                        std::vector<FrontDescription>& fronts, IPartIDRegistry* registry) const;
  // The leaves' elevation outlines with the opening lines, lifted by lift.
  // conventionFlag: the apex of a door's opening line on its hinge side.
  std::vector<YDPolygon2D> CreateFrontSymbols(const FrontDescription& front, bool conventionFlag,
                                              double lift = 0) const;
};

class DoorModel : public FrontModel {
 public:
  int32_t GetPartKind() const override { return 6; }
  TXStringArray GetPartNames() const override;
  void NameFrontPart(FurniturePart& part, const FrontDescription& front, int16_t leaf, IFrontPartNamer& namer,
                     const BoxAddress& context) const override;
  int16_t DivideFront(FrontDivision& out, const YDPolygon2D& outline, int16_t count, int16_t index) const override;
  TXString GetFrontPartName(const FrontDescription& front, const BoxAddress& context, int16_t leaf) const override;
  void RegisterFrontPartIDs(IPartIDRegistry& registry) const override;
  double GetLeftGap(const FrontGap& g, int16_t count, int16_t index) const override;
  double GetRightGap(const FrontGap& g, int16_t count, int16_t index) const override;
  double GetTopGap(const FrontGap& g, int16_t, int16_t) const override { return g.Top(); }
  double GetBottomGap(const FrontGap& g, int16_t, int16_t) const override { return g.Bottom(); }
  YDPolygon2D CreateFrontOutline(const YDRectangle2D& leaf) const override;
  YDTransformMatrix GetFrontTransform(const YDRectangle2D& leaf, const FrontDescription& front,
                                      int16_t index) const override;
};

class DrawerModel : public FrontModel {
 public:
  int32_t GetPartKind() const override { return 7; }
  TXStringArray GetPartNames() const override { return TXStringArray{TXString("Drawer")}; }
  void NameFrontPart(FurniturePart& part, const FrontDescription& front, int16_t leaf, IFrontPartNamer& namer,
                     const BoxAddress& context) const override;
  int16_t DivideFront(FrontDivision& out, const YDPolygon2D& outline, int16_t count, int16_t index) const override;
  TXString GetFrontPartName(const FrontDescription& front, const BoxAddress& context, int16_t leaf) const override;
  void RegisterFrontPartIDs(IPartIDRegistry&) const override {}
  double GetLeftGap(const FrontGap& g, int16_t, int16_t) const override { return g.Left(); }
  double GetRightGap(const FrontGap& g, int16_t, int16_t) const override { return g.Right(); }
  double GetTopGap(const FrontGap& g, int16_t count, int16_t index) const override;
  double GetBottomGap(const FrontGap& g, int16_t count, int16_t index) const override;
  YDPolygon2D CreateFrontOutline(const YDRectangle2D& leaf) const override;
  YDTransformMatrix GetFrontTransform(const YDRectangle2D& leaf, const FrontDescription& front,
                                      int16_t index) const override;
};

// The handle fitting of one leaf: only when the front has a handle and the
// handle symbol fits on the leaf; registers "Handle" with kind 8.
void CreateHandleFitting(FurnitureFittingList& fittings, const FrontDescription& front, int16_t leaf,
                         IPartIDRegistry* registry, const FurniturePart& part);

}  // namespace Shelving
