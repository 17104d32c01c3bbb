/*
 * Turns a side configuration into corpus parts and matching registry entries. The public entry
 * points and the corpus side generator all end in Generate, which appends the chosen pieces to the
 * caller's list and resets the names of the others. Derived classes supply the names, while
 * shapes, edges, part ID and material are shared members. The start and end calculators at the end
 * stand apart: they pass board limits through an optional design model.
 */
#include "GeneralPartCreator.h"

#include "BackModel.h"
#include "CorpusModel.h"

namespace Shelving {

GeneralPartCreator::GeneralPartCreator(const PartShape& front, const PartShape& back, const PartShape& panel,
                                       IPartIDRegistry* registry, int32_t partID,
                                       std::shared_ptr<EdgesConfiguration> edges, const Material& material)
    : fFront(front), fBack(back), fPanel(panel), fEdges(std::move(edges)), fRegistry(registry), fPartID(partID),
      fMaterial(material) {
  // A null edge configuration is replaced because Generate dereferences fEdges without a check.
  if (!fEdges) fEdges = std::make_shared<EdgesConfiguration>(0);
}

void GeneralPartCreator::Generate(int32_t c, FurniturePartList& parts, const MachiningList& extra,
                                  const Names& names, int32_t partID) {
  CorpusPartCreator creator(fRegistry, &parts);
  auto reset = [this](const TXString& name) {
    if (fRegistry) fRegistry->Reset(name);
  };
  // Machining goes to the panel or the back piece; a front piece is always made without it.
  auto front = [&] { creator.CreateNamedPart(names.front, fFront, partID, fEdges->FrontMemberEdges(), fMaterial); };
  auto back = [&] {
    creator.CreateNamedPartWithMachining(names.back, fBack, partID, fEdges->PanelEdges(), fMaterial, extra);
  };
  // Configuration 4, for example, resets the panel and back names and appends one front piece.
  // Configuration 3 appends the front piece before the back piece, so the back piece ends up last
  // in the list.
  switch (c) {
    case kSidePanel:
      reset(names.front), reset(names.back);
      creator.CreateNamedPartWithMachining(names.panel, fPanel, partID, fEdges->PanelEdges(), fMaterial, extra);
      break;
    case kSideFrontAndBack: reset(names.panel), front(), back(); break;
    case kSideFrontOnly: reset(names.panel), front(); break;
    case kSideBackOnly: reset(names.panel), back(); break;
    case kSideNone: reset(names.panel), reset(names.front), reset(names.back); break;
    default: break;
  }
}

void GeneralPartCreator::GenerateWithGhost(int32_t c, FurniturePartList& parts, FurniturePartList& ghosts,
                                           const Names& names) {
  Generate(c, parts, {}, names, fPartID);
  // The ghost must come after Generate: configuration 1 has just reset the panel name, and
  // creating the ghost then records ID -1 under that same name. In the opposite order the reset
  // would hit the ghost's entry.
  if (c != kSideNone) return;
  CorpusPartCreator creator(fRegistry, &ghosts);
  creator.CreateNamedPart(names.panel, fPanel, -1, fEdges->PanelEdges(), fMaterial);
}

void GeneralPartCreator::CreateElementParts(int32_t c, const Material& material, FurniturePartList& parts) {
  // The material replaces the one from the constructor and stays set for later calls. The shapes
  // are not rebuilt, so they keep the thickness they were given.
  fMaterial = material;
  Generate(c, parts, ExtraProcessings(), PartNames(), fPartID);
}

void GeneralPartCreator::CreatePartsWithGhost(int32_t c, const Material& material, FurniturePartList& parts,
                                              FurniturePartList& ghosts) {
  fMaterial = material;
  GenerateWithGhost(c, parts, ghosts, PartNames());
}

// Only the registry reads the names: boards built without one (the shelf
// boards the fronts measure against, built again for every column) spare
// the three texts.
GeneralPartCreator::Names GeneralPartCreator::PartNames() const {
  return fRegistry ? Names{PanelName(), FrontPieceName(), BackPieceName()} : Names{};
}

// The 20.0 material is just a starting value, since CreateElementParts and CreatePartsWithGhost
// overwrite it. Names count rows from one, so row 0 gives number 1, while the column is passed on
// unshifted.
ShelfPartCreator::ShelfPartCreator(const BoxAddress& shelf, const PartShape& front, const PartShape& back,
                                   const PartShape& panel, IPartIDRegistry* registry)
    : GeneralPartCreator(front, back, panel, registry, 5, std::make_shared<EdgesConfiguration>(0), Material(20.0)),
      fShelf(shelf) {}
TXString ShelfPartCreator::PanelName() const { return ColumnPartName(fShelf.GetColumn(), "Shelf", fShelf.GetRow() + 1); }
TXString ShelfPartCreator::FrontPieceName() const {
  return ColumnPartName(fShelf.GetColumn(), "ShelfStretcherFront", fShelf.GetRow() + 1);
}
TXString ShelfPartCreator::BackPieceName() const {
  return ColumnPartName(fShelf.GetColumn(), "ShelfStretcherBack", fShelf.GetRow() + 1);
}

// Works like the shelf creator with part ID 10; index 0 is named with number 1.
PartitionPartCreator::PartitionPartCreator(int32_t index, const PartShape& front, const PartShape& back,
                                           const PartShape& panel, IPartIDRegistry* registry)
    : GeneralPartCreator(front, back, panel, registry, 10, std::make_shared<EdgesConfiguration>(0), Material(20.0)),
      fIndex(index) {}
TXString PartitionPartCreator::PanelName() const { return SeriesName(TXString("PartitionSide"), fIndex + 1); }
TXString PartitionPartCreator::FrontPieceName() const {
  return SeriesName(TXString("PartitionStileFront"), fIndex + 1);
}
TXString PartitionPartCreator::BackPieceName() const { return SeriesName(TXString("PartitionStileBack"), fIndex + 1); }

// Any side other than 0, 1 or 2 gets the bottom names.
GeneralPartCreator::Names CorpusSideGenerator::SideNames(int32_t side) {
  switch (side) {
    case 0: return {TXString("Left Side"), TXString("Left Front Stile"), TXString("Left Back Stile")};
    case 1: return {TXString("Right Side"), TXString("Right Front Stile"), TXString("Right Back Stile")};
    case 2: return {TXString("Top Side"), TXString("Top Front Stretcher"), TXString("Top Back Stretcher")};
    default: return {TXString("Bottom Side"), TXString("Bottom Front Stretcher"), TXString("Bottom Back Stretcher")};
  }
}

void CorpusSideGenerator::GenerateSide(int32_t side, int32_t c, FurniturePartList& parts, const BackModel* back) {
  MachiningList extra;
  // The corpus side models give a board of back members only the back's
  // machining too, but the side generator's corpus entry points compute the
  // back's processings only from the panel (2) or the back piece of both
  // members (3), none for a back member alone (5); the generator's entry
  // points hold.
  const PartShape* source = c == kSidePanel ? &fPanel : c == kSideFrontAndBack ? &fBack : nullptr;
  // The bounds are taken in the board's own plane, so the placement goes along to relate them to
  // the furniture. Without a back, or for a configuration with no source board, the machining list
  // stays empty.
  if (back && source) {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    source->GetProfile().GetBounds(minX, maxX, minY, maxY);
    extra = back->GetGrooves(side, minX, maxX, minY, maxY, source->GetThickness(), source->GetPlacement());
  }
  Generate(c, parts, extra, SideNames(side), fPartID);
}

void CorpusSideGenerator::GenerateSideWithGhost(int32_t side, int32_t c, FurniturePartList& parts,
                                                FurniturePartList& ghosts) {
  GenerateWithGhost(c, parts, ghosts, SideNames(side));
}

// The value arriving here already reflects the neighbouring side. With thickness 19 and width 800,
// StartPointFor passes 19 and EndPointFor passes 781; for a side of configuration 1 they pass 0
// and 800. Without a design the value is returned unchanged.
double TopStartEndPointCalculator::StartPoint(double v) const { return fDesign ? fDesign->AdjustTopStart(v) : v; }
double TopStartEndPointCalculator::EndPoint(double w, double v) const {
  return fDesign ? fDesign->AdjustTopEnd(w, v) : v;
}
double BottomStartEndPointCalculator::StartPoint(double v) const {
  return fDesign ? fDesign->AdjustBottomStart(v) : v;
}
double BottomStartEndPointCalculator::EndPoint(double w, double v) const {
  return fDesign ? fDesign->AdjustBottomEnd(w, v) : v;
}

}  // namespace Shelving
