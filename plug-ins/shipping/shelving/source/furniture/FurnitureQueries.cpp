// What the settings dialog and the reshape hot spots ask of the furniture
// seen from the front: the fronts of a column or box, the vertical corpus
// elements, the column, box or shelf under a point and the outlines to draw.
// Every answer is laid out afresh; nothing is kept between calls.
#include "FurnitureModel.h"

#include <algorithm>

namespace Shelving {

namespace {

// Points on the boundary count as hits, so neighbours sharing an edge both match there and the
// caller's order of testing decides.
bool Hits(const YDPolygon2D& outline, const YDPoint2D& point) { return outline.IsPointInsideOrOnBoundary(point); }

// An empty list gives false, which lets ClassifyPointInFront pass over an absent corpus or section
// model.
bool AnyHits(const FurniturePartList& parts, const YDPoint2D& point) {
  for (const auto& part : parts)
    if (Hits(part->GetOutline(), point)) return true;
  return false;
}

// The section model takes its query points as (height, horizontal position).
YDPoint2D SectionQueryPoint(const YDPoint2D& front) { return YDPoint2D(front.y, front.x); }

}  // namespace

void FurnitureModel::CreateCorpusAndPartitionParts(FurniturePartList& parts, FurnitureFittingList& fittings) {
  // The corpus model's and the section model's partition generation make
  // no fittings: the list the preview hands in stays as it came.
  (void)fittings;
  if (const CorpusModel* corpus = GetCorpusModel()) corpus->GenerateParts(parts, fRegistry, GetBackModel());
  if (SectionModel* section = GetSectionModel()) section->CreatePartitionParts(GetCorpusSpace(), parts);
}

void FurnitureModel::CreatePreviewOutlinedParts(FurniturePartList& outlined) {
  // The built boards come from CreateCorpusAndPartitionParts and the
  // column shelf boards; only the placeholders are kept here.
  FurniturePartList built;
  if (const CorpusModel* corpus = GetCorpusModel())
    corpus->GeneratePreviewParts(built, outlined, fRegistry, GetBackModel());
  if (SectionModel* section = GetSectionModel()) section->CreateSectionPartsWithGhosts(GetCorpusSpace(), built, outlined);
}

// Moves the outlines in place: a plinth of 80 turns a range of 0 to 2000 into 80 to 2080. A second
// call on the same outlines would lift them again.
void FurnitureModel::RaiseOutlinesByPlinth(std::vector<YDPolygon2D>& outlines) const {
  const double lift = GetPlinthHeight();
  if (lift == 0) return;
  for (YDPolygon2D& outline : outlines) outline.MoveBy(0, lift);
}

FrontDescription FurnitureModel::GetColumnFront(int32_t column) const {
  const SectionModel* section = GetSectionModel();
  return section ? section->GetColumnFrontDescription(column, GetCorpusSpace()) : FrontDescription();
}

FrontDescription FurnitureModel::GetBoxFront(const BoxAddress& cell) const {
  const SectionModel* section = GetSectionModel();
  return section ? section->GetBoxFrontDescriptionInColumn(cell, GetCorpusSpace()) : FrontDescription();
}

// The order left side, partitions, right side defines the index that FindCorpusElementAt returns
// and GetElementOutlines takes. Both must list through here with the same space, or an index would
// name another element. With one part for each side and two partitions, the left side is 0, the
// partitions 1 and 2, the right side 3.
void FurnitureModel::ListCorpusElements(const CorpusSpace& space, FurniturePartList& elements) {
  FurniturePartList list;
  const CorpusModel* corpus = GetCorpusModel();
  if (corpus) corpus->GenerateLeftSide(list, fRegistry, GetBackModel());
  if (SectionModel* section = GetSectionModel()) section->CreatePartitionParts(space, list);
  if (corpus) corpus->GenerateRightSide(list, fRegistry, GetBackModel());
  // Removing duplicates shortens the list, so it has to happen before a caller counts positions.
  list.RemoveDuplicates();
  RaiseByPlinth(list);
  // Parts are appended behind whatever the caller's list holds; both callers here pass an empty
  // list, so indices start at 0.
  for (auto& part : list) elements.push_back(std::move(part));
}

int32_t FurnitureModel::FindCorpusElementAt(const YDPoint2D& point) {
  FurniturePartList elements;
  ListCorpusElements(GetCorpusSpace(), elements);
  // The first hit wins, so on a shared edge the element listed earlier is returned; -1 means none
  // was hit.
  for (size_t i = 0; i < elements.size(); ++i)
    if (Hits(elements[i]->GetOutline(), point)) return int32_t(i);
  return -1;
}

int32_t FurnitureModel::FindColumnAt(const YDPoint2D& point) const {
  const SectionModel* section = GetSectionModel();
  // The front point (300, 900) is asked as (900, 300). The space above the plinth is passed in, so
  // the point itself needs no correction for the plinth.
  return section ? section->FindColumnAt(SectionQueryPoint(point), GetCorpusSpaceAbovePlinth()) : -1;
}

BoxAddress FurnitureModel::FindBoxAt(const YDPoint2D& point) const {
  const SectionModel* section = GetSectionModel();
  return section ? section->FindBoxAt(SectionQueryPoint(point), GetCorpusSpaceAbovePlinth()) : BoxAddress(-1, -1);
}

std::vector<YDPolygon2D> FurnitureModel::GetElementOutlines(const std::vector<int32_t>& indices) {
  FurniturePartList elements;
  ListCorpusElements(GetCorpusSpace(), elements);
  std::vector<YDPolygon2D> out;
  // Indices out of range are skipped, so the result can be shorter than the request and positions
  // in the two need not match: {0, 9} with four elements gives one outline.
  for (int32_t i : indices)
    if (i >= 0 && size_t(i) < elements.size()) out.push_back(elements[size_t(i)]->GetOutline());
  return out;
}

std::vector<YDPolygon2D> FurnitureModel::GetColumnOutlines(const std::vector<int32_t>& columns) const {
  std::vector<YDPolygon2D> out;
  const SectionModel* section = GetSectionModel();
  if (!section) return out;
  // Unlike the parts laid out in GetCorpusSpace, these outlines get no RaiseByPlinth; the space
  // above the plinth is passed in instead.
  const CorpusSpace space = GetCorpusSpaceAbovePlinth();
  for (int32_t c : columns)
    if (c >= 0 && c < section->GetColumnCount()) out.push_back(section->GetColumnOpeningOutline(c, space));
  return out;
}

std::vector<YDPolygon2D> FurnitureModel::GetBoxOutlines(const std::vector<BoxAddress>& cells) const {
  std::vector<YDPolygon2D> out;
  const SectionModel* section = GetSectionModel();
  if (!section) return out;
  const CorpusSpace space = GetCorpusSpaceAbovePlinth();
  for (const BoxAddress& a : cells)
    if (a.GetColumn() < section->GetColumnCount() && section->GetBox(a))
      out.push_back(section->GetBoxOpeningOutline(a, space));
  return out;
}

// Gives one outline or none. The board is generated again from the selection, and just the first
// part's outline is used when the corpus makes several.
std::vector<YDPolygon2D> FurnitureModel::GetSelectionOutline(const TopBottomShelfSelection& selection) const {
  FurniturePartList parts;
  const CorpusModel* corpus = GetCorpusModel();
  const SectionModel* section = GetSectionModel();
  if (selection.IsTop() && corpus) {
    corpus->GenerateTop(parts, nullptr, GetBackModel());
  } else if (selection.IsBottom() && corpus) {
    corpus->GenerateBottom(parts, nullptr, GetBackModel());
  } else if (selection.IsShelf() && section) {
    const BoxAddress& cell = selection.GetCell();
    if (cell.GetColumn() >= 0 && cell.GetColumn() < section->GetColumnCount()) {
      FurniturePartList shelves;
      section->CreateColumnShelfBoards(cell.GetColumn(), GetCorpusSpace(), shelves);
      // The row picks a shelf board, in the numbering FindShelfAt returns: a column of four boxes
      // has rows 0 to 2.
      if (cell.GetRow() >= 0 && size_t(cell.GetRow()) < shelves.size())
        parts.push_back(std::move(shelves[size_t(cell.GetRow())]));
    }
  }
  // No selection, a missing model or an index out of range ends up here with an empty list, on
  // which front() must not be called.
  if (parts.empty()) return {};
  RaiseByPlinth(parts);
  return {parts.front()->GetOutline()};
}

TopBottomShelfSelection FurnitureModel::ClassifyPointInFront(const YDPoint2D& point) const {
  TopBottomShelfSelection answer;
  FurniturePartList top, bottom, shelves;
  const CorpusModel* corpus = GetCorpusModel();
  if (corpus) {
    corpus->GenerateTop(top, nullptr, GetBackModel());
    corpus->GenerateBottom(bottom, nullptr, GetBackModel());
  }
  if (const SectionModel* section = GetSectionModel()) {
    const CorpusSpace space = GetCorpusSpace();
    // The boards of all columns go into one list, which is enough to tell a hit but not which
    // column it belongs to.
    for (int32_t c = 0; c < section->GetColumnCount(); ++c) section->CreateColumnShelfBoards(c, space, shelves);
  }
  RaiseByPlinth(top);
  RaiseByPlinth(bottom);
  RaiseByPlinth(shelves);
  // The order of the tests settles overlaps: top before bottom, bottom before shelves.
  if (AnyHits(top, point)) {
    answer.SetTop();
  } else if (AnyHits(bottom, point)) {
    answer.SetBottom();
  } else if (AnyHits(shelves, point)) {
    // The combined list has lost the column, so the point is looked up again column by column. If
    // that finds no address, the answer stays unset.
    const BoxAddress cell = FindShelfAt(point);
    if (cell.IsValid()) answer.SetShelf(cell);
  }
  return answer;
}

BoxAddress FurnitureModel::FindShelfAt(const YDPoint2D& point) const {
  const SectionModel* section = GetSectionModel();
  if (!section) return BoxAddress(-1, -1);
  for (int32_t c = 0; c < section->GetColumnCount(); ++c) {
    FurniturePartList shelves;
    section->CreateColumnShelfBoards(c, GetCorpusSpace(), shelves);
    RaiseByPlinth(shelves);
    // Between n boxes there are n - 1 boards, so three boxes try rows 0 and 1. The size test
    // covers a column for which fewer boards were made.
    for (int32_t r = 0; r + 1 < section->GetBoxCount(c) && size_t(r) < shelves.size(); ++r)
      if (Hits(shelves[size_t(r)]->GetOutline(), point)) return BoxAddress(c, r);
  }
  return BoxAddress(-1, -1);
}

double FurnitureModel::SumOfColumnWidths(int32_t first, int32_t last) const {
  const SectionModel* section = GetSectionModel();
  double sum = 0;
  // Both ends are clamped: with four columns, -2 to 9 sums columns 0 to 3, and first above last
  // gives 0. The section test stands first so that a missing model ends the loop before its column
  // count is asked.
  for (int32_t c = std::max(first, 0); section && c <= last && c < section->GetColumnCount(); ++c)
    sum += section->GetColumnWidth(c);
  return sum;
}

double FurnitureModel::SumOfAllColumnWidths() const {
  const SectionModel* section = GetSectionModel();
  // The last index is inclusive, hence the - 1; with no columns it becomes -1 and the sum is 0.
  return section ? SumOfColumnWidths(0, section->GetColumnCount() - 1) : 0;
}

double FurnitureModel::SumOfBoxHeights(int32_t column) const {
  const SectionModel* section = GetSectionModel();
  double sum = 0;
  for (int32_t r = 0; section && r < section->GetBoxCount(column); ++r) sum += section->GetBoxHeight(BoxAddress(column, r));
  return sum;
}

}  // namespace Shelving
