// One element of the furniture (a corpus side, top or bottom, a shelf, a
// partition) is built of up to three pieces by its side configuration: 1
// none, 2 the panel, 3 front and back piece, 4 the front piece, 5 the back
// piece. The pieces not built have their registry entries reset, so stale
// names do not keep an ID; values outside 1..5 build and reset nothing.
#pragma once

#include <memory>

#include "BoxAddress.h"
#include "EdgesConfiguration.h"
#include "PartCreators.h"

namespace Shelving {

class BackModel;
class CorpusDesignModel;

enum SideConfiguration : int32_t {
  kSideNone = 1,
  kSidePanel = 2,
  kSideFrontAndBack = 3,
  kSideFrontOnly = 4,
  kSideBackOnly = 5,
};

class GeneralPartCreator {
 public:
  GeneralPartCreator(const PartShape& front, const PartShape& back, const PartShape& panel, IPartIDRegistry* registry,
                     int32_t partID, std::shared_ptr<EdgesConfiguration> edges, const Material& material);
  virtual ~GeneralPartCreator() = default;
  virtual TXString PanelName() const = 0;
  virtual TXString FrontPieceName() const = 0;
  virtual TXString BackPieceName() const = 0;
  virtual MachiningList ExtraProcessings() const { return {}; }

  void CreateElementParts(int32_t configuration, const Material& material, FurniturePartList& parts);
  // The same, and for configuration 1 a panel with part ID -1 in the ghost list.
  void CreatePartsWithGhost(int32_t configuration, const Material& material, FurniturePartList& parts,
                            FurniturePartList& ghosts);

 protected:
  struct Names {
    TXString panel, front, back;
  };
  void Generate(int32_t configuration, FurniturePartList& parts, const MachiningList& extra, const Names& names,
                int32_t partID);
  void GenerateWithGhost(int32_t configuration, FurniturePartList& parts, FurniturePartList& ghosts,
                         const Names& names);
  // The part's three names; empty without a registry, which alone reads them.
  Names PartNames() const;

  PartShape fFront, fBack, fPanel;
  std::shared_ptr<EdgesConfiguration> fEdges;
  IPartIDRegistry* fRegistry;
  int32_t fPartID;
  Material fMaterial;
};

class ShelfPartCreator : public GeneralPartCreator {
 public:
  ShelfPartCreator(const BoxAddress& shelf, const PartShape& front, const PartShape& back, const PartShape& panel,
                   IPartIDRegistry* registry);
  TXString PanelName() const override;
  TXString FrontPieceName() const override;
  TXString BackPieceName() const override;

 private:
  BoxAddress fShelf;
};

class PartitionPartCreator : public GeneralPartCreator {
 public:
  PartitionPartCreator(int32_t index, const PartShape& front, const PartShape& back, const PartShape& panel,
                       IPartIDRegistry* registry);
  TXString PanelName() const override;
  TXString FrontPieceName() const override;
  TXString BackPieceName() const override;

 private:
  int32_t fIndex;
};

// The corpus boards: names per side, and the back's grooves as machining of
// the panel (configuration 2) or of the back piece (configuration 3).
class CorpusSideGenerator : public GeneralPartCreator {
 public:
  using GeneralPartCreator::GeneralPartCreator;
  TXString PanelName() const override { return TXString(); }
  TXString FrontPieceName() const override { return TXString(); }
  TXString BackPieceName() const override { return TXString(); }
  // side: 0 left, 1 right, 2 top, 3 bottom.
  void GenerateSide(int32_t side, int32_t configuration, FurniturePartList& parts, const BackModel* back);
  void GenerateSideWithGhost(int32_t side, int32_t configuration, FurniturePartList& parts,
                             FurniturePartList& ghosts);
  static Names SideNames(int32_t side);
};

// Start and end along the width of a top or bottom board (or the back): a
// side of configuration 1 leaves its thickness to the board.
class StartEndPointCalculator {
 public:
  StartEndPointCalculator(int32_t leftConfiguration, int32_t rightConfiguration)
      : fLeft(leftConfiguration), fRight(rightConfiguration) {}
  virtual ~StartEndPointCalculator() = default;
  virtual double StartPoint(double value) const { return value; }
  virtual double EndPoint(double width, double value) const { return value; }
  double StartPointFor(double thickness) const { return StartPoint(fLeft == kSideNone ? 0 : thickness); }
  double EndPointFor(double width, double thickness) const {
    return EndPoint(width, fRight == kSideNone ? width : width - thickness);
  }

 private:
  int32_t fLeft, fRight;
};

class TopStartEndPointCalculator : public StartEndPointCalculator {
 public:
  TopStartEndPointCalculator(int32_t left, int32_t right, std::shared_ptr<CorpusDesignModel> design)
      : StartEndPointCalculator(left, right), fDesign(std::move(design)) {}
  double StartPoint(double value) const override;
  double EndPoint(double width, double value) const override;

 private:
  std::shared_ptr<CorpusDesignModel> fDesign;
};

class BottomStartEndPointCalculator : public StartEndPointCalculator {
 public:
  BottomStartEndPointCalculator(int32_t left, int32_t right, std::shared_ptr<CorpusDesignModel> design)
      : StartEndPointCalculator(left, right), fDesign(std::move(design)) {}
  double StartPoint(double value) const override;
  double EndPoint(double width, double value) const override;

 private:
  std::shared_ptr<CorpusDesignModel> fDesign;
};

}  // namespace Shelving
