/*
 * Keeps the size, the design and the four boards of a carcass, reads and writes them, and turns
 * them into parts. For each side MakeCorpusSideModel picks a side model, which works out profiles
 * and placement from the corpus and its design; CreateGenerator packs these into a generator,
 * which produces the parts for the board's kind. The side number indexes the boards throughout,
 * and the stream, the saved materials and the geometry record follow the same order. Kinds, member
 * widths and the design go through the stream, the materials into the object's data record.
 */
#include "CorpusModel.h"

#include "BackModel.h"
#include "PartIDRegistry.h"

namespace Shelving {

CorpusModel::CorpusModel() : CorpusModel(1000.0, 2000.0, 300.0) {}

CorpusModel::CorpusModel(double width, double height, double depth)
    : SubModel(kCorpusModelTag), fWidth(width), fHeight(height), fDepth(depth) {
  // Each side needs a board of its own from the start, because the accessors check the side number
  // but not the pointer.
  for (auto& board : fBoards) board = std::make_shared<CorpusBoard>();
}

CorpusModel::CorpusModel(const CorpusModel& other) : SubModel(other) { *this = other; }

// The boards are copied, not shared; with shared pointers alone, a change to one corpus would show
// in the other. The boards held before are replaced, so a pointer taken earlier from GetBoard no
// longer belongs to this corpus.
CorpusModel& CorpusModel::operator=(const CorpusModel& other) {
  if (this == &other) return *this;
  SubModel::operator=(other);
  fWidth = other.fWidth, fHeight = other.fHeight, fDepth = other.fDepth;
  fDesign = other.fDesign;
  fLegacyDepth = other.fLegacyDepth;
  for (int i = 0; i < 4; ++i) fBoards[i] = std::make_shared<CorpusBoard>(*other.fBoards[i]);
  return *this;
}

// Builds a new design model on each call, tied to this corpus by pointer. An unknown design gives
// null, which CorpusSideModel replaces by continuous sides.
std::shared_ptr<CorpusDesignModel> CorpusModel::MakeDesignModel() const {
  switch (fDesign) {
    case CorpusDesign::ContinuousSides: return std::make_shared<ContinuousSidesModel>(this);
    case CorpusDesign::ContinuousTop: return std::make_shared<ContinuousTopModel>(this);
    case CorpusDesign::ContinuousBottom: return std::make_shared<ContinuousBottomModel>(this);
    case CorpusDesign::ContinuousTopBottom: return std::make_shared<ContinuousTopBottomModel>(this);
    default: return nullptr;
  }
}

// This and the accessors below tolerate a number that is no side: the setters do nothing and the
// getters return a fixed fallback, here 0.
int32_t CorpusModel::GetBoardKind(int32_t side) const { return IsSide(side) ? fBoards[side]->kind : 0; }
void CorpusModel::SetBoardKind(int32_t side, int32_t kind) {
  if (IsSide(side)) fBoards[side]->kind = kind;
}
double CorpusModel::GetFrontMemberWidth(int32_t side) const {
  return IsSide(side) ? fBoards[side]->frontMemberWidth : -0.0;
}
double CorpusModel::GetBackMemberWidth(int32_t side) const {
  return IsSide(side) ? fBoards[side]->backMemberWidth : -0.0;
}
void CorpusModel::SetFrontMemberWidth(int32_t side, double w) {
  if (IsSide(side)) fBoards[side]->frontMemberWidth = w;
}
void CorpusModel::SetBackMemberWidth(int32_t side, double w) {
  if (IsSide(side)) fBoards[side]->backMemberWidth = w;
}
Material CorpusModel::GetBoardMaterial(int32_t side) const {
  return IsSide(side) ? fBoards[side]->material : Material(20.0);
}
void CorpusModel::SetBoardMaterial(int32_t side, const Material& m) {
  if (IsSide(side)) fBoards[side]->material = m;
}
bool CorpusModel::HasFrontMember(int32_t side) const { return IsSide(side) && fBoards[side]->HasFrontMember(); }
bool CorpusModel::HasBackMember(int32_t side) const { return IsSide(side) && fBoards[side]->HasBackMember(); }
double CorpusModel::GetBoardThickness(int32_t side) const {
  return IsSide(side) ? fBoards[side]->material.GetTotalThickness() : -0.0;
}
// A side without a board takes up no room, though its material still has a thickness;
// GetBoardThickness reports that one regardless of the kind.
double CorpusModel::GetSideThickness(int32_t side) const {
  return GetBoardKind(side) == CorpusBoardKind::None ? 0 : GetBoardThickness(side);
}
std::shared_ptr<CorpusBoard> CorpusModel::GetBoard(int32_t side) const {
  return IsSide(side) ? fBoards[side] : nullptr;
}

// Swaps the contents and leaves the pointers in place, so a board obtained from GetBoard still
// belongs to the same side and shows the new values.
void CorpusModel::SwapLeftAndRight() { std::swap(*fBoards[CorpusSideID::Left], *fBoards[CorpusSideID::Right]); }

YDPolygon2D CorpusModel::GetOuterPolygon() const {
  YDPolygon2D p;
  p.AddVertex(0, 0), p.AddVertex(0, fHeight), p.AddVertex(fWidth, fHeight), p.AddVertex(fWidth, 0);
  p.SetClosed(true);
  return p;
}

// The left and right limits depend on which side boards exist, so they come from the calculator;
// the vertical limits are plain subtractions. At a height of 2000 with 20 thick boards, the inside
// runs from 20 to 1980.
YDPolygon2D CorpusModel::GetInnerPolygon() const {
  const StartEndPointCalculator range(GetBoardKind(CorpusSideID::Left), GetBoardKind(CorpusSideID::Right));
  const double x0 = range.StartPointFor(GetLeftThickness());
  const double x1 = range.EndPointFor(fWidth, GetRightThickness());
  const double y0 = GetBottomThickness(), y1 = fHeight - GetTopThickness();
  YDPolygon2D p;
  p.AddVertex(x0, y0), p.AddVertex(x0, y1), p.AddVertex(x1, y1), p.AddVertex(x1, y0);
  p.SetClosed(true);
  return p;
}

void CorpusModel::FillCorpusGeometry(CorpusGeometry& record) const {
  record.outer = GetOuterPolygon();
  record.inner = GetInnerPolygon();
  record.depth = fDepth;
  for (int side = 0; side < 4; ++side) {
    record.thickness[side] = GetSideThickness(side);
    record.kind[side] = GetBoardKind(side);
  }
}

// Hands the depth over once after a version 1 record was read. Without the flag the caller's value
// is untouched, and clearing the flag makes a second call do nothing.
void CorpusModel::TakeLegacyDepth(double& depth) {
  if (!fLegacyDepth) return;
  depth = fDepth;
  fLegacyDepth = false;
}

void CorpusModel::GenerateSide(int32_t side, FurniturePartList& parts, IPartIDRegistry* registry,
                               const BackModel* back) const {
  // The side model is only needed until the generator exists. A missing board goes in with
  // thickness 0, and the kind passed below tells the generator what to produce.
  const auto model = MakeCorpusSideModel(*this, side);
  auto generator = model->CreateGenerator(registry, GetSideThickness(side), back, GetFrontMemberWidth(side),
                                          GetBackMemberWidth(side), model->MakeEdgesConfiguration(side));
  generator->GenerateSide(side, GetBoardKind(side), parts, back);
}

// Handing the preview the right side's thickness negated, and the top and
// the bottom through each other's operations with each other's names, would
// draw the right side outside the corpus and swap the names of top and
// bottom: the preview draws what it gets. Every preview board gets its own
// thickness, positive, and its own operation, and lies where the built
// board lies.
void CorpusModel::GeneratePreviewSide(int32_t side, FurniturePartList& parts, FurniturePartList& placeholders,
                                      IPartIDRegistry* registry, const BackModel* back) const {
  const auto model = MakeCorpusSideModel(*this, side);
  auto generator = model->CreateGenerator(registry, model->GetThickness(), back, GetFrontMemberWidth(side),
                                          GetBackMemberWidth(side), model->MakeEdgesConfiguration(side));
  generator->GenerateSideWithGhost(side, GetBoardKind(side), parts, placeholders);
}

void CorpusModel::GenerateParts(FurniturePartList& parts, IPartIDRegistry* registry, const BackModel* back) const {
  for (int32_t side : {CorpusSideID::Left, CorpusSideID::Right, CorpusSideID::Top, CorpusSideID::Bottom})
    GenerateSide(side, parts, registry, back);
}

void CorpusModel::GeneratePreviewParts(FurniturePartList& parts, FurniturePartList& placeholders,
                                       IPartIDRegistry* registry, const BackModel* back) const {
  GeneratePreviewLeftSide(parts, placeholders, registry, back);
  GeneratePreviewRightSide(parts, placeholders, registry, back);
  GeneratePreviewTop(parts, placeholders, registry, back);
  GeneratePreviewBottom(parts, placeholders, registry, back);
}

// One board speaks for its pair: the top for group 0, the left side for any other group. If the
// two boards of a pair differ, the other one's material is not reported.
Material CorpusModel::GetConstructionGroupMaterial(int32_t group) const {
  return fBoards[group == 0 ? CorpusSideID::Top : CorpusSideID::Left]->material;
}

// Writes both boards of the pair, so that the getter's single board stands for both. A group other
// than 0 or 1 changes nothing.
void CorpusModel::SetConstructionGroupMaterial(int32_t group, const Material& m) {
  if (group == 1) fBoards[CorpusSideID::Left]->material = m, fBoards[CorpusSideID::Right]->material = m;
  if (group == 0) fBoards[CorpusSideID::Top]->material = m, fBoards[CorpusSideID::Bottom]->material = m;
}

// ReadFields takes the values back in exactly this order and with these widths, so a change here
// needs a new version there. Width, height and depth are not among the fields.
void CorpusModel::WriteFields(YDDataObjectStreamer& s) {
  for (const auto& board : fBoards) {
    s.WriteInt16(board->kind);
    s.WriteDouble(board->frontMemberWidth);
    s.WriteDouble(board->backMemberWidth);
  }
  s.WriteInt32(fDesign);
}

// The kind is stored in 16 bits and so passes through a local of that size; if reading fails, the
// board keeps the kind it had.
void CorpusModel::ReadBoard(YDDataObjectReader& r, CorpusBoard& board) {
  int16_t kind = int16_t(board.kind);
  r.ReadInt16(kind);
  if (!r.Failed()) board.kind = kind;
  r.ReadDouble(board.frontMemberWidth);
  r.ReadDouble(board.backMemberWidth);
}

// Versions 1 and 2 hold just the kinds of the left and right boards. Version 3 holds all four
// boards but no design, and any other version ends with the design.
void CorpusModel::ReadFields(YDDataObjectReader& r) {
  const int version = r.GetVersion();
  if (version == 1 || version == 2) {
    for (int32_t side : {CorpusSideID::Left, CorpusSideID::Right}) {
      int16_t kind = int16_t(fBoards[side]->kind);
      r.ReadInt16(kind);
      if (!r.Failed()) fBoards[side]->kind = kind;
    }
    // These records say nothing about top and bottom, so both are set to full panels and not left
    // at whatever kind the model held.
    fBoards[CorpusSideID::Top]->kind = CorpusBoardKind::Panel;
    fBoards[CorpusSideID::Bottom]->kind = CorpusBoardKind::Panel;
    if (version == 1) {
      // Added to the depth the model already holds, since the record carries none: 300 becomes
      // 321.5. The flag lets TakeLegacyDepth pass the new depth on.
      fDepth += 21.5;
      fLegacyDepth = true;
    } else {
      fLegacyDepth = false;
    }
    return;
  }
  for (const auto& board : fBoards) ReadBoard(r, *board);
  if (version == 3) {
    fDesign = CorpusDesign::ContinuousSides;
    return;
  }
  r.ReadInt32(fDesign);
}

void CorpusModel::SaveToObject(KDObjectHandle owner) {
  MaterialList materials;
  for (const auto& board : fBoards) materials.push_back(board->material);
  // The base class saves first, so that a record it adds is there for the lookup. Without a record
  // the materials are not stored.
  SubModel::SaveToObject(owner);
  if (KDObjectHandle record = FindDataBlob(owner)) materials.SaveTo(record);
}

bool CorpusModel::LoadFromObject(KDObjectHandle owner) {
  const bool read = SubModel::LoadFromObject(owner);
  KDObjectHandle record = FindDataBlob(owner);
  if (!record) return read;
  MaterialList materials;
  materials.LoadFrom(record);
  // The materials are taken over all four or not at all; a shorter list leaves the present ones in
  // place. The result only tells whether the base class could read its fields.
  if (materials.size() < 4) return read;
  for (int i = 0; i < 4; ++i) fBoards[i]->material = materials[i];
  return read;
}

// ---- side models ----

CorpusSideModel::CorpusSideModel(const CorpusModel& corpus, int32_t side)
    : fCorpus(corpus), fSide(side), fDesign(corpus.MakeDesignModel()) {
  // The methods below use the design without checking it, so it must never stay null.
  if (!fDesign) fDesign = std::make_shared<ContinuousSidesModel>(&corpus);
}

// Top and bottom have separate calculators because a design can let one of them run across the
// sides while the other stays between them. Any side but the top is treated as the bottom.
double CorpusSideModel::BoardStart() const {
  const int32_t l = fCorpus.GetBoardKind(CorpusSideID::Left), r = fCorpus.GetBoardKind(CorpusSideID::Right);
  if (fSide == CorpusSideID::Top)
    return TopStartEndPointCalculator(l, r, fDesign).StartPointFor(fCorpus.GetLeftThickness());
  return BottomStartEndPointCalculator(l, r, fDesign).StartPointFor(fCorpus.GetLeftThickness());
}

double CorpusSideModel::BoardEnd() const {
  const int32_t l = fCorpus.GetBoardKind(CorpusSideID::Left), r = fCorpus.GetBoardKind(CorpusSideID::Right);
  const double w = fCorpus.GetWidth(), t = fCorpus.GetRightThickness();
  if (fSide == CorpusSideID::Top) return TopStartEndPointCalculator(l, r, fDesign).EndPointFor(w, t);
  return BottomStartEndPointCalculator(l, r, fDesign).EndPointFor(w, t);
}

// The base versions serve the upright boards, whose length comes from the design. Top and bottom
// override them with the length of their own board.
YDPolygon2D CorpusSideModel::GetPanelProfile(const BackModel*) const {
  return RectanglePolygon(fDesign->GetSideLength(), fCorpus.GetDepth());
}
YDPolygon2D CorpusSideModel::GetFrontMemberProfile(double width) const {
  return RectanglePolygon(fDesign->GetSideLength(), width);
}
YDPolygon2D CorpusSideModel::GetBackMemberProfile(const BackModel*, double width) const {
  return RectanglePolygon(fDesign->GetSideLength(), width);
}

std::shared_ptr<EdgesConfiguration> CorpusSideModel::MakeEdgesConfiguration(int32_t side) const {
  if (fDesign->IsContinuous(side)) return std::make_shared<EdgesConfigurationContiniousUnitshelf>();
  return std::make_shared<EdgesConfiguration>();
}

// Moves the front placement back along the depth, which the turns about y leave unchanged. A
// member 80 wide in a depth of 300 is shifted by 220.
YDTransformMatrix CorpusSideModel::GetBackMemberPlacement(double backWidth) const {
  YDTransformMatrix m = GetPlacement();
  m.Translate(0, fCorpus.GetDepth() - backWidth, 0);
  return m;
}

std::unique_ptr<CorpusSideGenerator> CorpusSideModel::CreateGenerator(
    IPartIDRegistry* registry, double t, const BackModel* back, double frontWidth, double backWidth,
    std::shared_ptr<EdgesConfiguration> edges) const {
  // All three shapes are prepared whatever the board's kind, because the kind is not known here;
  // it reaches the generator in the later generate call.
  const PartShape front(GetFrontMemberProfile(frontWidth), GetPlacement(), t);
  const PartShape backMember(GetBackMemberProfile(back, backWidth), GetBackMemberPlacement(backWidth), t);
  const PartShape panel(GetPanelProfile(back), GetPlacement(), t);
  return std::make_unique<CorpusSideGenerator>(front, backMember, panel, registry,
                                               CorpusModel::GetConstructionGroupOfSide(fSide), std::move(edges),
                                               fCorpus.GetBoardMaterial(fSide));
}

YDTransformMatrix CorpusLeftSideModel::GetPlacement() const {
  RJTransformMatrix m;
  m.RotateWorldY(90);
  m.Translate(0, 0, fDesign->GetLeftSideTopZ());
  return m;
}
// Turned the opposite way from the left board, so the length runs up from the bottom z where the
// left one runs down from its top z. The thickness of both points into the corpus.
YDTransformMatrix CorpusRightSideModel::GetPlacement() const {
  RJTransformMatrix m;
  m.RotateWorldY(-90);
  m.Translate(fCorpus.GetWidth(), 0, fDesign->GetRightSideBottomZ());
  return m;
}
// The half turn reverses x as well as z: the board is anchored at its right end and runs back
// towards its start, and its thickness goes down from the full height.
YDTransformMatrix CorpusTopSideModel::GetPlacement() const {
  RJTransformMatrix m;
  m.RotateWorldY(180);
  m.Translate(BoardEnd(), 0, fCorpus.GetHeight());
  return m;
}
// Only the top gives way to the back panel, by a reduced depth; without a back model it keeps the
// full depth. The bottom's profiles ignore the back.
YDPolygon2D CorpusTopSideModel::GetPanelProfile(const BackModel* back) const {
  const double d = fCorpus.GetDepth();
  return RectanglePolygon(BoardLength(), back ? back->GetReducedTopDepth(d) : d);
}
YDPolygon2D CorpusTopSideModel::GetFrontMemberProfile(double width) const {
  return RectanglePolygon(BoardLength(), width);
}
YDPolygon2D CorpusTopSideModel::GetBackMemberProfile(const BackModel* back, double width) const {
  return RectanglePolygon(BoardLength(), back ? back->GetReducedTopDepth(width) : width);
}
YDTransformMatrix CorpusBottomSideModel::GetPlacement() const {
  RJTransformMatrix m;
  m.Translate(BoardStart(), 0, 0);
  return m;
}
YDPolygon2D CorpusBottomSideModel::GetPanelProfile(const BackModel*) const {
  return RectanglePolygon(BoardLength(), fCorpus.GetDepth());
}
YDPolygon2D CorpusBottomSideModel::GetFrontMemberProfile(double width) const {
  return RectanglePolygon(BoardLength(), width);
}
YDPolygon2D CorpusBottomSideModel::GetBackMemberProfile(const BackModel*, double width) const {
  return RectanglePolygon(BoardLength(), width);
}

// Any number other than left, right or top yields the bottom model, so the result is never null.
std::unique_ptr<CorpusSideModel> MakeCorpusSideModel(const CorpusModel& corpus, int32_t side) {
  switch (side) {
    case CorpusSideID::Left: return std::make_unique<CorpusLeftSideModel>(corpus);
    case CorpusSideID::Right: return std::make_unique<CorpusRightSideModel>(corpus);
    case CorpusSideID::Top: return std::make_unique<CorpusTopSideModel>(corpus);
    default: return std::make_unique<CorpusBottomSideModel>(corpus);
  }
}

}  // namespace Shelving
