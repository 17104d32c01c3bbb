/*
 * Works out the opening of a column or box from the furniture model and tests gaps against it. The
 * column and box functions run the same steps: find the opening, the front kind and the element's
 * current gap, then hand them to FrontGap's fit rules. Nothing here changes the model; callers get
 * a size, a gap or a yes or no.
 */
#include "FrontGapChoice.h"

#include "FurnitureModel.h"
#include "Geometry.h"
#include "PickedElements.h"
#include "SectionModel.h"

namespace Shelving {

namespace {

constexpr double kTolerance = 1e-13;

// A missing section model yields 0 in the functions below, so it ends in the same fallback as a
// size that is really zero.
double OrFallback(double value, double fallback) { return RJCompare::IsZero(value, kTolerance) ? fallback : value; }

const SectionModel* Section(const FurnitureModel& model) { return model.GetSectionModel(); }

template <class Element>
FrontGap CurrentGap(const FurnitureModel& model, const Element& element) {
  const SectionBoxBase* e = ResolveElement(Section(model), element);
  // An element that cannot be resolved counts as having the default gap, with joints of 3 and a
  // distance of 1.5.
  return e ? e->GetFrontGap() : FrontGap();
}

template <class Element>
int32_t KindOf(const FurnitureModel& model, const Element& element) {
  return GetFrontKind(Section(model), element);
}

}  // namespace

FrontSize ColumnFrontSize(const FurnitureModel& model, int32_t column) {
  const SectionModel* s = Section(model);
  const double width = s ? s->GetColumnWidth(column) : 0;
  return FrontSize{OrFallback(width, model.GetWidth()), OrFallback(model.GetCorpusHeight(), model.GetHeight())};
}

FrontSize BoxFrontSize(const FurnitureModel& model, const BoxAddress& box) {
  const SectionModel* s = Section(model);
  const double width = s ? s->GetColumnWidth(box.GetColumn()) : 0;
  const double height = s ? s->GetBoxHeight(box) : 0;
  return FrontSize{OrFallback(width, model.GetWidth()), OrFallback(height, model.GetHeight())};
}

FrontGap GapForColumn(const FurnitureModel& model, int32_t column, const FrontGap& gap) {
  // The current gap is returned without being tested itself, so the result may still not fit;
  // ColumnGapFits answers that.
  return ChooseFittingGap(gap, CurrentGap(model, column), ColumnFrontSize(model, column), KindOf(model, column));
}

FrontGap GapForBox(const FurnitureModel& model, const BoxAddress& box, const FrontGap& gap) {
  return ChooseFittingGap(gap, CurrentGap(model, box), BoxFrontSize(model, box), KindOf(model, box));
}

bool ColumnGapFits(const FurnitureModel& model, int32_t column) {
  return CurrentGap(model, column).FitsInto(ColumnFrontSize(model, column), KindOf(model, column));
}

bool BoxGapFits(const FurnitureModel& model, const BoxAddress& box) {
  return CurrentGap(model, box).FitsInto(BoxFrontSize(model, box), KindOf(model, box));
}

}  // namespace Shelving
